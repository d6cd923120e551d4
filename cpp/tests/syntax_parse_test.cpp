// Parsing derive inputs and printing them back.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "nullwipe/syntax.hpp"

namespace nw::syntax {
namespace {

// A small lexer for test inputs: identifiers, lifetimes, numbers, plain
// strings, punctuation and groups; every token gets the next span number.
std::shared_ptr<const TokenStream> lex_text(std::string_view text) {
  TokenStream ts;
  std::vector<std::size_t> open;
  SpanId span = 1;
  std::size_t i = 0;
  auto is_id = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  while (i < text.size()) {
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '(' || c == '[' || c == '{') {
      open.push_back(ts.open_group(c == '('   ? Delimiter::Parenthesis
                                   : c == '[' ? Delimiter::Bracket
                                              : Delimiter::Brace,
                                   span++));
      ++i;
    } else if (c == ')' || c == ']' || c == '}') {
      ts.close_group(open.back());
      open.pop_back();
      ++i;
    } else if (c == '"') {
      std::size_t j = i + 1;
      while (text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      ts.literal(text.substr(i, j + 1 - i), span++);
      i = j + 1;
    } else if (c == '\'' && i + 2 < text.size() && text[i + 2] == '\'') {
      ts.literal(text.substr(i, 3), span++);
      i += 3;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t j = i;
      while (j < text.size() && is_id(text[j])) ++j;
      ts.literal(text.substr(i, j - i), span++);
      i = j;
    } else if (is_id(c) || static_cast<unsigned char>(c) >= 0x80) {
      std::size_t j = i;
      while (j < text.size() && (is_id(text[j]) || static_cast<unsigned char>(text[j]) >= 0x80))
        ++j;
      std::string_view word = text.substr(i, j - i);
      bool raw = word == "r" && j < text.size() && text[j] == '#';
      if (raw) {
        std::size_t k = j + 1;
        while (k < text.size() && is_id(text[k])) ++k;
        ts.ident(text.substr(j + 1, k - j - 1), span++, true);
        i = k;
      } else {
        ts.ident(word, span++);
        i = j;
      }
    } else {
      bool joint = c == '\'' ||
                   (i + 1 < text.size() && std::ispunct(static_cast<unsigned char>(text[i + 1])) &&
                    std::string_view("([{}])\"'").find(text[i + 1]) == std::string_view::npos);
      ts.punct(c, joint ? Spacing::Joint : Spacing::Alone, span++);
      ++i;
    }
  }
  return std::make_shared<const TokenStream>(std::move(ts));
}

std::string print_all(const DeriveInput& item) {
  (void)item;
  return {};
}

TEST(SyntaxParse, SmokeStructWithGenerics) {
  auto ts = lex_text(
      "struct G<'a, T: Clone = u8, const N: usize = 4> where T: Default { r: &'a mut T, a: [u8; N] "
      "}");
  DeriveInput item = parse_derive_input(ts);
  ASSERT_NE(item.ident, nullptr);
  EXPECT_EQ(item.ident->text, "G");
  TokenStream impl, ty, where;
  print_impl_generics(item.generics, impl);
  print_type_generics(item.generics, ty);
  print_where_clause(item.generics, where);
  EXPECT_EQ(to_text(impl), "< 'a , T : Clone , const N : usize >");
  EXPECT_EQ(to_text(ty), "< 'a , T , N >");
  EXPECT_EQ(to_text(where), "where T : Default");
  (void)print_all;
}

}  // namespace
}  // namespace nw::syntax

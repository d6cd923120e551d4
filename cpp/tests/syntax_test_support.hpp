// Test inputs for the syntax tests: text lexed into a token stream whose
// tokens carry distinct spans, so a test can tell where an error points.
#pragma once

#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nullwipe/tokens.hpp"
#include "test_support.hpp"

namespace nw::syntax::testing {

using nw::testing::arena;
using nw::testing::str;

using nw::testing::kept;

// Span of token i is i + 1; a group's close delimiter has its own number.
inline TokenStream renumber(TokenStream ts) {
  Vec<Token> tokens = ts.release();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    t.span = static_cast<SpanId>(i + 1);
    if (t.kind == TokenKind::Open) {
      t.span_open = t.span;
      t.span_close = static_cast<SpanId>(i + t.group_len);
    }
  }
  return TokenStream::from_tokens(std::move(tokens));
}

// The text of the token whose span is `span` (see renumber), or "<call site>".
inline std::string token_at(const TokenStream& ts, SpanId span) {
  if (span == kCallSite || span > ts.size()) return "<call site>";
  const Token& t = ts.tokens()[span - 1];
  switch (t.kind) {
    case TokenKind::Open:
      return str(to_text(TokenRange{&t, &t + t.group_len}).view().substr(0, 1));
    case TokenKind::Close:
      return t.delimiter == Delimiter::Parenthesis ? ")"
             : t.delimiter == Delimiter::Brace     ? "}"
             : t.delimiter == Delimiter::Bracket   ? "]"
                                                   : "<none>";
    case TokenKind::Punct:
      return std::string(1, t.ch);
    default:
      return str(t.ident_text());
  }
}

// A small lexer for test inputs: identifiers (`r#` raw ones too), lifetimes,
// numbers, plain strings and chars, punctuation, groups, and invisible groups
// written `⟦ ... ⟧` (what a `$t:ty` substitution gives a derive). nw::lex
// has no syntax for invisible groups, hence this one.
inline const TokenStream& lex_text(std::string_view source) {
  // The tokens' texts are views of the test arena's copy.
  const Str kept_text = arena().copy(source);
  const std::string_view text(kept_text.data(), kept_text.size());
  TokenStream ts;
  std::vector<std::size_t> open;
  SpanId span = 1;
  std::size_t i = 0;
  auto is_id = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  while (i < text.size()) {
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (text.substr(i, 3) == "⟦") {
      open.push_back(ts.open_group(Delimiter::None, span++));
      i += 3;
    } else if (text.substr(i, 3) == "⟧") {
      ts.close_group(open.back());
      open.pop_back();
      i += 3;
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
  return kept(renumber(std::move(ts)));
}

// Spans of the leaf tokens in order: what printing must keep.
inline std::vector<SpanId> leaf_spans(TokenRange range) {
  std::vector<SpanId> spans;
  for (const Token& t : range.tokens()) {
    if (t.kind != TokenKind::Open && t.kind != TokenKind::Close) spans.push_back(t.span);
  }
  return spans;
}

}  // namespace nw::syntax::testing

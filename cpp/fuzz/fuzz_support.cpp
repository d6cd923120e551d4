/*
 * Checks the parser and both derives against properties that must hold for whatever tokens come
 * in. A stream is parsed, printed and parsed again, and the two trees are compared through a
 * textual digest; then each derive runs and its output is parsed back as impls or as compile
 * errors, depending on whether the item parsed. Each broken property ends in a report on stderr
 * and an abort, so code after a failed check never runs. Running out of stack is tolerated in
 * rendering and in the derives, but not in the first parse.
 */
#include "fuzz_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

#include "nullwipe/expr.hpp"
#include "nullwipe/lex.hpp"
#include "nullwipe/stack_guard.hpp"
#include "nullwipe/syntax.hpp"

namespace nw::fuzz {

namespace sx = nw::syntax;

// The views need not end in a null byte, so both are printed with an explicit length.
void violated(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n*** invariant violated: %.*s\n", static_cast<int>(what.size()),
               what.data());
  if (!detail.empty()) {
    // Long streams are cut: the input file reproduces the rest.
    const std::size_t shown = detail.size() < 4000 ? detail.size() : 4000;
    // A detail of 5,000 bytes prints its first 4,000 and then the mark; one of exactly 4,000
    // prints whole, without it.
    std::fprintf(stderr, "%.*s%s\n", static_cast<int>(shown), detail.data(),
                 shown < detail.size() ? " [...]" : "");
  }
  std::abort();
}

namespace {

// Takes each sequence's length from its lead byte and then looks for that many bytes less one of
// the form 10xxxxxx. For C3 A9, C3 >> 5 is 6, so the length is 2, and A9 >> 6 is 2, so the pair
// passes.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80           ? 1
                      : (c >> 5) == 0x6  ? 2
                      : (c >> 4) == 0xe  ? 3
                      : (c >> 3) == 0x1e ? 4
                                         : 0;
    // Length 0 marks a byte that cannot lead, such as a stray 80. The bound is tested before the
    // loop below reads the following bytes.
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

// Keeps a stack of open tokens, so a close token is matched with the innermost group still open.
void check_well_formed(TokenRange range) {
  std::vector<const Token*> open;
  for (const Token* t = range.begin; t != range.end; ++t) {
    switch (t->kind) {
      case TokenKind::Open:
        require(t->group_len >= 2, "group shorter than its delimiters");
        // Group lengths count both delimiters, so `()` has length 2. With this bound, an open
        // token plus its length never points past the range.
        require(static_cast<std::size_t>(range.end - t) >= t->group_len,
                "group runs past the end of the stream");
        open.push_back(t);
        break;
      case TokenKind::Close: {
        require(!open.empty(), "close token without a group");
        const Token* o = open.back();
        open.pop_back();
        require(o->delimiter == t->delimiter, "group closed with another delimiter");
        // The distance between the delimiters must agree with the length stored on both: an open
        // at index 2 and its close at index 6 must each say 5.
        require(static_cast<std::size_t>(t - o) + 1 == o->group_len && t->group_len == o->group_len,
                "group length does not match its tokens");
        break;
      }
      case TokenKind::Punct:
        require(t->ch > ' ' && t->ch < 0x7f, "punctuation outside printable ASCII");
        break;
      case TokenKind::Ident:
        require(!t->text.empty() && valid_utf8(view(t->text)), "empty or invalid identifier");
        break;
      case TokenKind::Literal:
        require(!t->text.empty() && valid_utf8(view(t->text)), "empty or invalid literal");
        break;
    }
  }
  require(open.empty(), "group left open");
}

bool has_invisible_group(TokenRange range) {
  for (const Token& t : range.tokens()) {
    if (t.kind == TokenKind::Open && t.delimiter == Delimiter::None) return true;
  }
  return false;
}

namespace {

// Spacing counts only before another punctuation character that could join
// it: a joint `>` copied from the input next to an identifier, or a joint `<`
// moved before a lifetime's `'`, reads back as alone.
std::vector<Token> spacing_that_counts(TokenRange range) {
  // Works on a copy, so the stream under test keeps its own spacing for later checks.
  std::vector<Token> tokens(range.begin, range.end);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Punct) continue;
    // In `>` `>` `x` the first `>` keeps its spacing and the second is set to alone.
    const bool punct_follows =
        i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Punct && tokens[i + 1].ch != '\'';
    if (!punct_follows) tokens[i].spacing = Spacing::Alone;
  }
  return tokens;
}

bool same_up_to_spacing(TokenRange a, TokenRange b) {
  const std::vector<Token> x = spacing_that_counts(a);
  const std::vector<Token> y = spacing_that_counts(b);
  // The ranges only point into `x` and `y`, so both vectors are named and live through the
  // comparison.
  return same_tokens({x.data(), x.data() + x.size()}, {y.data(), y.data() + y.size()});
}

}  // namespace

void check_relexes(TokenRange range, bool exact_spacing) {
  const std::string text = str(to_text(range));
  Arena arena;
  LexResult again = lex(arena, text);
  // `require` is an ordinary function, so its detail is built even when the check holds. The error
  // is therefore read only when there is one.
  require(again.ok(), "printed tokens do not lex",
          text + "\n-- " + (again.ok() ? std::string() : str(again.error.message)));
  const bool same = exact_spacing ? same_tokens(range, again.tokens.range())
                                  : same_up_to_spacing(range, again.tokens.range());
  require(same, "printed tokens lex to other tokens",
          text + "\n-- relexed: " + str(to_text(again.tokens)));
}

// The message is written only on rejection; on success the caller's text is left as it was.
bool LexingHost::check_lex(Str text, Text& message) const {
  Arena arena;
  LexResult r = lex(arena, text);
  if (r.ok()) return true;
  message = r.error.message;
  return false;
}

namespace {

// ---------------------------------------------------------------------------
// A textual digest of a parsed item: equal digests mean equal trees, as far
// as the tree's shape and the tokens of each node go.

class Digest {
 public:
  // Moves the text out, so it is called once, after the item has been written.
  std::string take() { return std::move(out_); }

  // Writes one `key=value` line per fact, in tree order. Counts go before the lists of variants
  // and fields, so that a node moving from one list to another shows up in the digest.
  void input(const sx::DeriveInput& item) {
    attrs(item.attrs);
    vis(item.vis);
    word("ident", item.ident->ident_text());
    generics(item.generics);
    switch (item.data.kind) {
      case sx::Data::Kind::Struct:
        word("struct", item.data.semi ? ";" : "");
        fields(item.data.fields);
        break;
      case sx::Data::Kind::Enum:
        word("enum", std::to_string(item.data.variants.size()));
        for (const auto& entry : item.data.variants) {
          const sx::Variant& v = entry.value;
          attrs(v.attrs);
          word("variant", v.ident->ident_text());
          fields(v.fields);
          if (v.discriminant) word("discriminant", to_text(v.discriminant->tokens));
          word("variant_tokens", to_text(v.tokens));
        }
        break;
      case sx::Data::Kind::Union:
        word("union", "");
        fields(item.data.fields);
        break;
    }
  }

 private:
  void word(std::string_view key, std::string_view value) {
    out_.append(key).append("=").append(value).append("\n");
  }
  void word(std::string_view key, const std::string& value) { word(key, std::string_view(value)); }
  void word(std::string_view key, const char* value) { word(key, std::string_view(value)); }
  void word(std::string_view key, const Text& value) { word(key, view(value.view())); }

  static std::string text_of(TokenRange range) { return str(to_text(range)); }

  void attrs(const sx::List<sx::Attribute>& list) {
    for (const auto& entry : list) {
      const sx::Attribute& a = entry.value;
      word("attr", to_text(a.tokens));
      word("meta", std::to_string(static_cast<int>(a.meta->kind)) + " " + text_of(a.meta->tokens));
      word("path", to_text(a.meta->path.tokens));
      word("debug", sx::debug_render(a));
    }
  }

  void vis(const sx::Visibility& v) {
    word("vis", std::to_string(static_cast<int>(v.kind)) + " " + text_of(v.tokens));
  }

  void generics(const sx::Generics& g) {
    // Recorded apart from the parameters, so that an empty `<>` differs from no generics at all.
    word("lt", g.lt ? "<" : "");
    for (const auto& entry : g.params) {
      // The separator is part of the digest, so `<T,>` and `<T>` differ.
      word("param", std::to_string(static_cast<int>(entry.value.kind)) + " " +
                        text_of(entry.value.tokens) + " | " + text_of(entry.value.without_default) +
                        (entry.punct ? " ," : ""));
    }
    // A missing where clause writes no line, while one without predicates writes `where=0`.
    if (g.where_clause) {
      word("where", std::to_string(g.where_clause->predicates.size()));
      for (const auto& entry : g.where_clause->predicates) {
        word("predicate", std::to_string(static_cast<int>(entry.value.kind)) + " " +
                              text_of(entry.value.tokens) + (entry.punct ? " ," : ""));
      }
    }
  }

  void fields(const sx::Fields& f) {
    word("fields",
         std::to_string(static_cast<int>(f.kind)) + " " + std::to_string(f.fields.size()));
    for (const auto& entry : f.fields) {
      const sx::Field& field = entry.value;
      attrs(field.attrs);
      vis(field.vis);
      // A field without a name is written as `_`.
      word("field", field.ident ? str(field.ident->ident_text()) : std::string("_"));
      word("type",
           std::to_string(static_cast<int>(field.ty->kind)) + " " + text_of(field.ty->tokens));
      word("type_debug", sx::debug_render(*field.ty));
      word("field_tokens", to_text(field.tokens));
    }
  }

  std::string out_;
};

// Walks everything with the default visitor, which must reach every node
// without running out of stack.
class CountingVisitor : public sx::Visitor {
 public:
  // The base call goes on into the type's own parts; without it the walk would stop at the
  // outermost type and the count would miss nested ones.
  void visit_type(const sx::Type& node) override {
    ++types;
    Visitor::visit_type(node);
  }
  std::size_t types = 0;
};

// ---------------------------------------------------------------------------
// Expansion checks

void check_compile_error_run(sx::ParseStream& in) {
  // Reads one `::core::compile_error! { "..." }` and leaves the stream at whatever follows it. A
  // mismatch surfaces as the ParseError that check_output reports.
  in.expect_punct_seq("::");
  in.expect_keyword("core");
  in.expect_punct_seq("::");
  in.expect_keyword("compile_error");
  in.expect_punct('!');
  const Token* brace = in.expect_group(Delimiter::Brace);
  TokenRange inner = group_contents(brace);
  // Tested before the literal is decoded, since an empty group has no first token to read.
  require(inner.size() == 1 && inner.begin->kind == TokenKind::Literal,
          "compile_error! does not hold one literal", str(to_text(inner)));
  LiteralInfo lit;
  // The literal is decoded rather than compared as text, so `""` is caught as an empty message
  // although its token is two characters long.
  const bool decoded = parse_literal(inner.begin->text, lit);
  require(decoded && lit.kind == LiteralKind::Str && !lit.value.empty(),
          "compile_error! message is not a non-empty string", view(inner.begin->text));
}

// Reads one impl from its attributes to its closing brace. The body is taken as a single group,
// and its contents are not parsed here. The trait is read with the type parser, as a path is also
// a type.
void check_impl(sx::ParseStream& in) {
  sx::parse_outer_attributes(in);
  in.expect_keyword("impl");
  if (in.peek_punct('<')) sx::parse_generics(in);
  sx::parse_type(in);
  in.expect_keyword("for");
  sx::parse_type(in);
  sx::parse_where_clause(in);
  in.expect_group(Delimiter::Brace);
}

enum class Shape { CompileErrors, Impls };

// The pairing of groups is checked first, because the steps after it rely on group lengths. The
// output must then split into runs of the expected shape with nothing left over.
void check_output(const TokenStream& out, Shape shape) {
  check_well_formed(out.range());
  // Invisible groups vanish in printed text, so such an output could not lex back to the same
  // tokens and skips this check.
  if (!has_invisible_group(out.range())) check_relexes(out.range(), false);
  Arena arena;
  sx::ParseState state(arena);
  sx::ParseStream in(out.range(), state);
  std::size_t runs = 0;
  try {
    while (!in.at_end()) {
      if (shape == Shape::CompileErrors) {
        check_compile_error_run(in);
      } else {
        check_impl(in);
      }
      ++runs;
    }
  } catch (const sx::ParseError& e) {
    violated("expansion does not parse back", str(e.text()) + "\n-- " + str(to_text(out)));
  }
  // Read after the loop, once all the runs have been parsed, since a group that was entered but
  // not read to its end does not show in at_end().
  require(!state.has_unread_in_group, "expansion leaves tokens unread in a group",
          str(to_text(out)));
  // Empty output never enters the loop and would otherwise pass.
  require(runs > 0, "empty expansion");
}

void check_message(std::string_view message) {
  require(!message.empty() && valid_utf8(message), "failure without a valid message", message);
}

using DeriveFn = TokenStream (*)(Arena&, const TokenStream&, const Host&);

void run_derive(DeriveFn derive, const TokenStream& input, Shape shape) {
  LexingHost host;
  // Holds the item's tree and the expansion's own texts until it is checked.
  Arena arena;
  TokenStream out;
  try {
    out = derive(arena, input, host);
  } catch (const DeriveFailure& e) {
    // A derive may fail this way only on an item that parsed. For one that did not, it has to
    // return compile-error tokens instead of throwing.
    require(shape == Shape::Impls, "derive failed on an item that does not parse", e.what());
    check_message(e.what());
    return;
  } catch (const NestingTooDeep&) {
    // The ABI turns this into a failure message.
    return;
  } catch (const sx::ParseError& e) {
    violated("parse error escaped the derive", view(e.text().view()));
  } catch (const std::exception& e) {
    // Handlers are tried in order, so this broad one stands last and takes only what those above
    // did not.
    violated("unexpected exception from the derive", e.what());
  }
  check_output(out, shape);
}

// Everything the tree shows: its digest, its debug rendering and a walk.
std::string render(const sx::DeriveInput& item) {
  // The digest, the debug rendering and the number of types walked go into one string, so a single
  // comparison covers all three.
  Digest digest;
  digest.input(item);
  CountingVisitor visitor;
  visitor.visit_derive_input(item);
  return digest.take() + "\n" + str(sx::debug_render(item)) +
         "\ntypes walked: " + std::to_string(visitor.types);
}

}  // namespace

void exercise(const TokenStream& input) {
  check_well_formed(input.range());
  StackGuard guard;
  // In force until this function returns, so it covers both parses, the rendering and the two
  // derives.
  StackGuardScope scope(guard);

  // Holds both parses' trees and the compile errors' texts.
  Arena arena;
  std::optional<sx::DeriveInput> item;
  try {
    // On failure `item` stays empty, and that later selects the shape expected of the derives.
    item = sx::parse_derive_input(arena, input);
  } catch (const sx::ParseError& e) {
    require(!e.messages().empty(), "parse error without messages");
    for (const auto& m : e.messages()) check_message(view(m.text.view()));
    TokenStream errors = e.to_compile_error(arena);
    check_output(errors, Shape::CompileErrors);
  } catch (const NestingTooDeep&) {
    // The parser has to report exhausted stack as a ParseError of its own, so here, unlike in
    // run_derive, this exception is a violation.
    violated("stack exhaustion escaped the parser");
  } catch (const std::exception& e) {
    violated("unexpected exception from the parser", e.what());
  }

  if (item) {
    // Rendering and walking may run out of stack on an item that parsed:
    // they then throw, which the C interface reports as a failure.
    std::optional<std::string> digest;
    try {
      digest = render(*item);
    } catch (const NestingTooDeep&) {
    }
    TokenStream printed;
    sx::print(*item, printed);
    // Compared directly, without evening out the spacing: printing a parsed item must give back
    // its input tokens.
    require(same_tokens(printed.range(), input.range()), "printed item differs from its input",
            str(to_text(printed)) + "\n-- input: " + str(to_text(input)));
    // The second tree points into `printed`, which outlives it.
    std::optional<sx::DeriveInput> again;
    try {
      again = sx::parse_derive_input(arena, printed);
    } catch (const sx::ParseError& e) {
      violated("printed item does not parse", view(e.text().view()));
    }
    // Empty when the first rendering ran out of stack; the trees are then not compared, but the
    // printed item has still been parsed.
    if (digest) {
      const std::string second = render(*again);
      require(*digest == second, "printed item parses to another tree",
              *digest + "\n-- again:\n" + second);
    }
  }

  // Settled before the reset below, which empties `item`. An item that parsed must expand to
  // impls, any other to compile errors.
  const Shape shape = item ? Shape::Impls : Shape::CompileErrors;
  item.reset();
  run_derive(&derive_nullwipe, input, shape);
  run_derive(&derive_nullwipe_on_drop, input, shape);
}

}  // namespace nw::fuzz

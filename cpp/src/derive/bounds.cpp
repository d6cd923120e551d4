// The where-predicates of a `bound = "..."` text.
#include "derive/internal.hpp"
#include "nullwipe/lex.hpp"
#include "nullwipe/stack_guard.hpp"

namespace nw::derive {

namespace {

constexpr Str kDoesNotLex = "cannot parse string into token stream";

}  // namespace

Bounds Bounds::parse(syntax::ParseStream& input) {
  Bounds bounds;
  while (!input.at_end()) {
    bounds.predicates.push(input.arena(), syntax::parse_where_predicate(input));
    if (input.at_end()) break;
    bounds.predicates.back().punct = input.expect_punct(',');
  }
  return bounds;
}

Bounds parse_bounds_literal(Arena& arena, const Token& literal, const Host& host) {
  LiteralInfo info;
  const bool decoded = parse_literal(literal.text, info);
  const Str value = decoded ? info.value.view() : Str();
  const SpanId span = literal.span;

  // Our lexer first, then the host's, which rejects some texts ours accepts.
  LexResult lexed = lex(arena, value, span);
  if (!lexed.ok()) throw syntax::ParseError(kDoesNotLex, span, span);
  Text message;
  if (!host.check_lex(value, message)) throw syntax::ParseError(message, span, span);
  // Names in the list resolve, and are reported, at the literal.
  respan(lexed.tokens, span);
  const TokenRange tokens = keep_tokens(arena, lexed.tokens);

  syntax::ParseState state(arena);
  syntax::ParseStream input(tokens, state);
  Bounds bounds;
  try {
    bounds = Bounds::parse(input);
  } catch (const NestingTooDeep& error) {
    throw syntax::ParseError(error.what(), span, span);
  }
  state.throw_if_unread();
  if (decoded && !info.suffix.empty()) {
    throw syntax::ParseError(cat({"unexpected suffix `", info.suffix, "` on string literal"}), span,
                             span);
  }
  return bounds;
}

}  // namespace nw::derive

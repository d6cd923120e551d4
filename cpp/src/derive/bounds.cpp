// The where-predicates of a `bound = "..."` text.
#include <memory>
#include <string>
#include <utility>

#include "derive/internal.hpp"
#include "nullwipe/lex.hpp"
#include "nullwipe/stack_guard.hpp"

namespace nw::derive {

namespace {

constexpr std::string_view kDoesNotLex = "cannot parse string into token stream";

}  // namespace

Bounds Bounds::parse(syntax::ParseStream& input) {
  Bounds bounds;
  while (!input.at_end()) {
    bounds.predicates.pairs.push_back({syntax::parse_where_predicate(input), std::nullopt});
    if (input.at_end()) break;
    bounds.predicates.pairs.back().punct = *input.expect_punct(',');
  }
  return bounds;
}

Bounds parse_bounds_literal(const Token& literal, const Host& host) {
  const std::optional<LiteralInfo> info = parse_literal(literal.text);
  const std::string value = info ? info->value : std::string();
  const SpanId span = literal.span;

  // Our lexer first, then the host's, which rejects some texts ours accepts.
  LexResult lexed = lex(value, span);
  if (!lexed.ok()) throw syntax::ParseError(std::string(kDoesNotLex), span, span);
  if (std::optional<std::string> message = host.check_lex(value)) {
    throw syntax::ParseError(std::move(*message), span, span);
  }
  // Names in the list resolve, and are reported, at the literal.
  respan(lexed.tokens, span);
  const auto owner = std::make_shared<const TokenStream>(std::move(lexed.tokens));

  syntax::ParseState state;
  syntax::ParseStream input(owner->range(), state);
  Bounds bounds;
  try {
    bounds = Bounds::parse(input);
  } catch (const NestingTooDeep& error) {
    throw syntax::ParseError(error.what(), span, span);
  }
  state.throw_if_unread();
  if (info && !info->suffix.empty()) {
    throw syntax::ParseError("unexpected suffix `" + info->suffix + "` on string literal", span,
                             span);
  }
  for (auto& pair : bounds.predicates.pairs) pair.value.owner = owner;
  return bounds;
}

}  // namespace nw::derive

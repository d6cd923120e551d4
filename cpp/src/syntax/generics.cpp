// Lifetimes, generic parameters, bounds and where-clauses.
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

using detail::enter;

// Turns the tokens of Rust lifetimes, generic parameters, bounds and where-clauses into tree
// nodes. A parser here remembers the cursor's position, consumes its construct and stores the
// range read as the node's `tokens`; list items go into the stream's arena, with the separator
// kept in the `punct` of the item before it. Parameter lists and where-clauses both descend
// through `parse_bounds_until` to `parse_one_bound`, and a `for<...>` binder leads back into the
// parameter list. Optional constructs return null or an empty value without moving the cursor,
// while malformed ones throw through `fail`.
Lifetime parse_lifetime(ParseStream& input) {
  const Token* start = input.position();
  Lifetime lt;
  if (detail::is_grouped_lifetime(input.peek())) {
    // `next` steps over the whole invisible group, so the two tokens inside are reached by offset
    // from its opening token: +1 is the apostrophe, +2 the identifier.
    const Token* open = input.next();
    lt.apostrophe = open + 1;
    lt.ident = open + 2;
  } else {
    if (!input.peek_lifetime()) input.fail("expected lifetime");
    lt.apostrophe = input.next();
    lt.ident = input.next();
  }
  lt.tokens = input.since(start);
  return lt;
}

const BoundLifetimes* parse_bound_lifetimes(ParseStream& input) {
  // Both tokens are checked before either is consumed, so a caller may try this wherever a binder
  // is optional.
  if (!input.peek_ident("for") || !input.peek_punct('<', 1)) return nullptr;
  const Token* start = input.position();
  input.next();
  input.expect_punct('<');
  auto* binder = detail::make<BoundLifetimes>(input);
  binder->params = detail::parse_generic_params(input);
  input.expect_punct('>');
  binder->tokens = input.since(start);
  return binder;
}

namespace {

// Lifetimes joined by `+`, a trailing `+` allowed, up to a token that cannot
// continue them.
List<Lifetime> parse_lifetime_bounds(ParseStream& input) {
  List<Lifetime> bounds;
  while (input.peek_lifetime()) {
    bounds.push(input.arena(), parse_lifetime(input));
    if (!input.peek_punct('+')) break;
    bounds.back().punct = input.next();
  }
  return bounds;
}

// `?`, `~const`, `const`, `async`, `[const]`, `!`, in the order rustc takes
// them.
TokenRange parse_bound_modifier(ParseStream& input) {
  // The modifiers are optional, so the returned range is empty for a plain `Clone` and holds one
  // token for `?Sized`.
  const Token* start = input.position();
  if (input.peek_punct('~') && input.peek_ident("const", 1)) {
    input.next();
    input.next();
  } else if (input.peek_group(Delimiter::Bracket)) {
    const Token* open = input.peek();
    TokenRange inner = group_contents(open);
    // A bracket group counts only if `const` is its sole content, and then one `next` passes the
    // whole group. Otherwise it stays unread for the path parser that runs next.
    if (inner.size() == 1 && inner.begin->is_ident("const")) input.next();
  } else if (input.peek_ident("const")) {
    input.next();
  }
  if (input.peek_ident("async")) input.next();
  if (input.peek_punct('?') || input.peek_punct('!')) input.next();
  return input.since(start);
}

TraitBound parse_trait_bound(ParseStream& input) {
  TraitBound bound;
  bound.lifetimes = parse_bound_lifetimes(input);
  bound.modifier = parse_bound_modifier(input);
  // The binder may stand on either side of the modifier, as in `for<'a> ?Trait` or `?for<'a>
  // Trait`. The second attempt is made only if the first found nothing, so one bound never takes
  // two binders.
  if (bound.lifetimes == nullptr) bound.lifetimes = parse_bound_lifetimes(input);
  bound.path = parse_path(input, false);
  return bound;
}

TypeParamBound parse_one_bound(ParseStream& input) {
  // Needed because nested invisible groups make this function call itself.
  enter(input);
  const Token* start = input.position();
  TypeParamBound bound;
  if (input.peek_lifetime()) {
    bound.kind = TypeParamBound::Kind::Lifetime;
    bound.lifetime = parse_lifetime(input);
  } else if (input.peek_ident("use") && input.peek_punct('<', 1)) {
    input.next();
    input.next();
    bound.kind = TypeParamBound::Kind::PreciseCapture;
    // `use<>` gives no captures and a trailing comma is accepted. At the end of input neither
    // branch matches, so the loop ends in `fail` rather than spinning.
    while (!input.peek_punct('>')) {
      const Token* param = input.position();
      if (input.peek_lifetime()) {
        parse_lifetime(input);
      } else if (input.peek_any_ident()) {
        input.next();
      } else {
        input.fail("expected lifetime or identifier");
      }
      // A capture is kept as a token range, not a node: one token for `T`, two for an ungrouped
      // `'a`.
      bound.captures.push(input.arena(), input.since(param));
      if (input.peek_punct('>')) break;
      input.expect_punct(',');
    }
    input.expect_punct('>');
  } else if (input.peek_group(Delimiter::Parenthesis)) {
    ParseStream inner = input.group(input.next());
    bound.kind = TypeParamBound::Kind::Trait;
    bound.trait = parse_trait_bound(inner);
    bound.trait.paren = true;
    // Leftover tokens inside the parentheses are only recorded as an error, so parsing goes on
    // after the group.
    inner.finish_lazily();
  } else if (input.peek_group(Delimiter::None)) {
    // `T: $bound` with a `$b:path` or `$t:ty` substitution.
    ParseStream inner = input.group(input.next());
    const TypeParamBound grouped = parse_one_bound(inner);
    // The group must hold exactly one bound; a substitution such as `A + B` is rejected here at
    // once.
    inner.expect_end();
    bound = grouped;
  } else {
    bound.kind = TypeParamBound::Kind::Trait;
    bound.trait = parse_trait_bound(input);
  }
  // Set last, so that for an invisible group it replaces the inner bound's range with one that
  // includes the group's delimiters.
  bound.tokens = input.since(start);
  return bound;
}

// Decides whether the `+` just read was a trailing one. Any identifier counts, keywords included,
// so a keyword after `+` is parsed as a bound.
bool starts_bound(const ParseStream& input) {
  const Token* t = input.peek();
  if (t == nullptr) return false;
  return t->kind == TokenKind::Ident || input.peek_punct_seq("::") || t->is_punct('?') ||
         t->is_punct('~') || t->is_punct('!') || input.peek_lifetime() ||
         t->is_open(Delimiter::Parenthesis) || t->is_open(Delimiter::None) ||
         t->is_open(Delimiter::Bracket);
}

// Bounds joined by `+` up to a token that ends the list; a trailing `+` and
// an empty list are allowed, as after `T:` in generics and where-clauses.
List<TypeParamBound> parse_bounds_until(ParseStream& input,
                                        bool (*is_end)(const ParseStream& input)) {
  List<TypeParamBound> bounds;
  // The end test runs before each bound, which is what permits `T:` and `T: A +`. After a bound
  // without `+` the loop stops at whatever follows, leaving the caller to judge that token.
  while (!input.at_end() && !is_end(input)) {
    bounds.push(input.arena(), parse_one_bound(input));
    if (!input.peek_punct('+')) break;
    bounds.back().punct = input.next();
  }
  return bounds;
}

// Serves both the bounds of a predicate and the predicate list itself. `peek_colon` ignores `::`,
// so a bound like `::std::clone::Clone` does not end the list at its first token.
bool ends_where_bounds(const ParseStream& input) {
  return input.peek_group(Delimiter::Brace) || input.peek_punct(',') || input.peek_punct(';') ||
         detail::peek_colon(input) || detail::peek_eq(input);
}

bool ends_param_bounds(const ParseStream& input) {
  return input.peek_punct(',') || input.peek_punct('>') || detail::peek_eq(input);
}

GenericParam parse_generic_param(ParseStream& input) {
  enter(input);
  const Token* start = input.position();
  GenericParam param;
  param.attrs = parse_outer_attributes(input);
  if (input.peek_lifetime()) {
    param.kind = GenericParam::Kind::Lifetime;
    param.lifetime = parse_lifetime(input);
    if (detail::peek_colon(input)) {
      param.colon = input.next();
      param.lifetime_bounds = parse_lifetime_bounds(input);
    }
    // A lifetime parameter takes no default, so both ranges are the same.
    param.tokens = param.without_default = input.since(start);
    return param;
  }
  if (input.peek_ident("const")) {
    param.kind = GenericParam::Kind::Const;
    param.const_token = input.next();
    param.ident = input.expect_ident();
    param.colon = input.expect_punct(':');
    param.ty = parse_type(input);
    // Must be taken before `=` is consumed: for `const N: usize = 3` it covers `const N: usize`,
    // while `tokens` covers everything.
    param.without_default = input.since(start);
    if (detail::peek_eq(input)) {
      param.eq = input.next();
      param.default_value = parse_const_argument(input);
    }
    param.tokens = input.since(start);
    return param;
  }
  // This check lets keywords through; `expect_ident` below then rejects them with its own message.
  if (!input.peek_any_ident()) input.fail("expected one of: lifetime, identifier, `const`");
  param.kind = GenericParam::Kind::Type;
  param.ident = input.expect_ident();
  if (detail::peek_colon(input)) {
    param.colon = input.next();
    param.bounds = parse_bounds_until(input, ends_param_bounds);
  }
  param.without_default = input.since(start);
  if (detail::peek_eq(input)) {
    param.eq = input.next();
    param.default_type = parse_type(input);
  }
  param.tokens = input.since(start);
  return param;
}

}  // namespace

// Unlike `parse_bounds_until`, at least one bound is required. With `allow_plus` false exactly one
// is read and a following `+` stays in the stream.
List<TypeParamBound> parse_bounds(ParseStream& input, bool allow_plus) {
  List<TypeParamBound> bounds;
  for (;;) {
    bounds.push(input.arena(), parse_one_bound(input));
    if (!allow_plus || !input.peek_punct('+')) break;
    bounds.back().punct = input.next();
    if (!starts_bound(input)) break;
  }
  return bounds;
}

namespace detail {

// Testing for `>` both before and after a parameter admits `<>` and `<T,>`. Running out of input
// fails inside `parse_generic_param`.
List<GenericParam> parse_generic_params(ParseStream& input) {
  List<GenericParam> params;
  while (!input.peek_punct('>')) {
    params.push(input.arena(), parse_generic_param(input));
    if (input.peek_punct('>')) break;
    params.back().punct = input.expect_punct(',');
  }
  return params;
}

}  // namespace detail

Generics parse_generics(ParseStream& input) {
  Generics generics;
  // An item without `<` gets a default `Generics` and the cursor stays put.
  if (!input.peek_punct('<')) return generics;
  generics.lt = input.next();
  generics.params = detail::parse_generic_params(input);
  generics.gt = input.expect_punct('>');
  return generics;
}

WherePredicate parse_where_predicate(ParseStream& input) {
  enter(input);
  const Token* start = input.position();
  WherePredicate pred;
  if (input.peek_lifetime()) {
    const Lifetime lifetime = parse_lifetime(input);
    if (detail::peek_colon(input)) {
      pred.kind = WherePredicate::Kind::Lifetime;
      pred.lifetime = lifetime;
      input.next();
      while (!input.at_end() && !ends_where_bounds(input)) {
        // Anything but a lifetime is an error here, whereas `parse_lifetime_bounds` would quietly
        // stop at it.
        pred.lifetime_bounds.push(input.arena(), parse_lifetime(input));
        if (!input.peek_punct('+')) break;
        pred.lifetime_bounds.back().punct = input.next();
      }
      pred.tokens = input.since(start);
      return pred;
    }
    // Without a colon this is no lifetime predicate, so the cursor goes back and the tokens are
    // read again as a type.
    input.reset(start);
  }
  pred.kind = WherePredicate::Kind::Type;
  pred.lifetimes = parse_bound_lifetimes(input);
  pred.bounded_ty = parse_type(input);
  // `expect_punct(':')` would also accept the first half of `::`, hence the stricter test.
  if (!detail::peek_colon(input)) input.fail("expected `:`");
  input.next();
  pred.bounds = parse_bounds_until(input, ends_where_bounds);
  pred.tokens = input.since(start);
  return pred;
}

WhereClause* parse_where_clause(ParseStream& input) {
  if (!input.peek_ident("where")) return nullptr;
  auto* clause = detail::make<WhereClause>(input);
  clause->where_token = input.next();
  // A bare `where` yields a clause with no predicates, distinct from the null for no clause. In
  // `where T: A, {` the brace ends the loop after the comma.
  while (!input.at_end() && !ends_where_bounds(input)) {
    clause->predicates.push(input.arena(), parse_where_predicate(input));
    if (!input.peek_punct(',')) break;
    clause->predicates.back().punct = input.next();
  }
  return clause;
}

}  // namespace nw::syntax

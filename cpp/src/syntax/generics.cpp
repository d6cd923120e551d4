// Lifetimes, generic parameters, bounds and where-clauses.
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"
#include "syntax/node_members.hpp"

namespace nw::syntax {

// Defined here once rather than in every file that handles these nodes.
NW_DEFINE_SPECIAL_MEMBERS(BoundLifetimes)
NW_DEFINE_SPECIAL_MEMBERS(TraitBound)
NW_DEFINE_SPECIAL_MEMBERS(TypeParamBound)
NW_DEFINE_SPECIAL_MEMBERS(LifetimeParam)
NW_DEFINE_SPECIAL_MEMBERS(TypeParam)
NW_DEFINE_SPECIAL_MEMBERS(ConstParam)
NW_DEFINE_SPECIAL_MEMBERS(GenericParam)
NW_DEFINE_SPECIAL_MEMBERS(PredicateLifetime)
NW_DEFINE_SPECIAL_MEMBERS(PredicateType)
NW_DEFINE_SPECIAL_MEMBERS(WherePredicate)
NW_DEFINE_SPECIAL_MEMBERS(Generics)

using detail::enter;

Lifetime parse_lifetime(ParseStream& input) {
  const Token* start = input.position();
  Lifetime lt;
  if (detail::is_grouped_lifetime(input.peek())) {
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

std::optional<BoundLifetimes> parse_bound_lifetimes(ParseStream& input) {
  if (!input.peek_ident("for") || !input.peek_punct('<', 1)) return std::nullopt;
  const Token* start = input.position();
  input.next();
  input.expect_punct('<');
  BoundLifetimes binder;
  binder.params = detail::parse_generic_params(input);
  input.expect_punct('>');
  binder.tokens = input.since(start);
  return binder;
}

namespace {

// Lifetimes joined by `+`, a trailing `+` allowed, up to a token that cannot
// continue them.
Punctuated<Lifetime> parse_lifetime_bounds(ParseStream& input) {
  Punctuated<Lifetime> bounds;
  while (input.peek_lifetime()) {
    bounds.pairs.push_back({parse_lifetime(input), std::nullopt});
    if (!input.peek_punct('+')) break;
    bounds.pairs.back().punct = *input.next();
  }
  return bounds;
}

// `?`, `~const`, `const`, `async`, `[const]`, `!`, in the order rustc takes
// them.
TokenRange parse_bound_modifier(ParseStream& input) {
  const Token* start = input.position();
  if (input.peek_punct('~') && input.peek_ident("const", 1)) {
    input.next();
    input.next();
  } else if (input.peek_group(Delimiter::Bracket)) {
    const Token* open = input.peek();
    TokenRange inner = group_contents(open);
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
  if (!bound.lifetimes) bound.lifetimes = parse_bound_lifetimes(input);
  bound.path = parse_path(input, false);
  return bound;
}

TypeParamBound parse_one_bound(ParseStream& input) {
  enter(input);
  const Token* start = input.position();
  TypeParamBound bound;
  if (input.peek_lifetime()) {
    bound.bound = parse_lifetime(input);
  } else if (input.peek_ident("use") && input.peek_punct('<', 1)) {
    input.next();
    input.next();
    PreciseCapture capture;
    while (!input.peek_punct('>')) {
      const Token* param = input.position();
      if (input.peek_lifetime()) {
        parse_lifetime(input);
      } else if (input.peek_any_ident()) {
        input.next();
      } else {
        input.fail("expected lifetime or identifier");
      }
      capture.params.push_back(input.since(param));
      if (input.peek_punct('>')) break;
      input.expect_punct(',');
    }
    input.expect_punct('>');
    bound.bound = std::move(capture);
  } else if (input.peek_group(Delimiter::Parenthesis)) {
    ParseStream inner = input.group(input.next());
    TraitBound trait = parse_trait_bound(inner);
    trait.paren = true;
    inner.finish_lazily();
    bound.bound = std::move(trait);
  } else if (input.peek_group(Delimiter::None)) {
    // `T: $bound` with a `$b:path` or `$t:ty` substitution.
    ParseStream inner = input.group(input.next());
    TypeParamBound grouped = parse_one_bound(inner);
    inner.expect_end();
    bound.bound = std::move(grouped.bound);
  } else {
    bound.bound = parse_trait_bound(input);
  }
  bound.tokens = input.since(start);
  return bound;
}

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
template <class IsEnd>
Punctuated<TypeParamBound> parse_bounds_until(ParseStream& input, IsEnd is_end) {
  Punctuated<TypeParamBound> bounds;
  while (!input.at_end() && !is_end(input)) {
    bounds.pairs.push_back({parse_one_bound(input), std::nullopt});
    if (!input.peek_punct('+')) break;
    bounds.pairs.back().punct = *input.next();
  }
  return bounds;
}

bool ends_where_bounds(const ParseStream& input) {
  return input.peek_group(Delimiter::Brace) || input.peek_punct(',') || input.peek_punct(';') ||
         detail::peek_colon(input) || detail::peek_eq(input);
}

GenericParam parse_generic_param(ParseStream& input) {
  enter(input);
  const Token* start = input.position();
  GenericParam param;
  std::vector<Attribute> attrs = parse_outer_attributes(input);
  if (input.peek_lifetime()) {
    LifetimeParam lp;
    lp.attrs = std::move(attrs);
    lp.lifetime = parse_lifetime(input);
    if (detail::peek_colon(input)) {
      lp.colon = input.next();
      lp.bounds = parse_lifetime_bounds(input);
    }
    param.param = std::move(lp);
    param.tokens = param.without_default = input.since(start);
    return param;
  }
  if (input.peek_ident("const")) {
    ConstParam cp;
    cp.attrs = std::move(attrs);
    cp.const_token = input.next();
    cp.ident = input.expect_ident();
    cp.colon = input.expect_punct(':');
    cp.ty = parse_type(input);
    param.without_default = input.since(start);
    if (detail::peek_eq(input)) {
      cp.eq = input.next();
      cp.default_value = parse_const_argument(input);
    }
    param.param = std::move(cp);
    param.tokens = input.since(start);
    return param;
  }
  if (!input.peek_any_ident()) input.fail("expected one of: lifetime, identifier, `const`");
  TypeParam tp;
  tp.attrs = std::move(attrs);
  tp.ident = input.expect_ident();
  if (detail::peek_colon(input)) {
    tp.colon = input.next();
    tp.bounds = parse_bounds_until(input, [](const ParseStream& in) {
      return in.peek_punct(',') || in.peek_punct('>') || detail::peek_eq(in);
    });
  }
  param.without_default = input.since(start);
  if (detail::peek_eq(input)) {
    tp.eq = input.next();
    tp.default_type = parse_type(input);
  }
  param.param = std::move(tp);
  param.tokens = input.since(start);
  return param;
}

}  // namespace

Punctuated<TypeParamBound> parse_bounds(ParseStream& input, bool allow_plus) {
  Punctuated<TypeParamBound> bounds;
  for (;;) {
    bounds.pairs.push_back({parse_one_bound(input), std::nullopt});
    if (!allow_plus || !input.peek_punct('+')) break;
    const Token* plus = input.next();
    bounds.pairs.back().punct = *plus;
    if (!starts_bound(input)) break;
  }
  return bounds;
}

namespace detail {

Punctuated<GenericParam> parse_generic_params(ParseStream& input) {
  Punctuated<GenericParam> params;
  while (!input.peek_punct('>')) {
    params.pairs.push_back({parse_generic_param(input), std::nullopt});
    if (input.peek_punct('>')) break;
    params.pairs.back().punct = *input.expect_punct(',');
  }
  return params;
}

}  // namespace detail

Generics parse_generics(ParseStream& input) {
  Generics generics;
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
    Lifetime lifetime = parse_lifetime(input);
    if (detail::peek_colon(input)) {
      PredicateLifetime lp;
      lp.lifetime = lifetime;
      input.next();
      while (!input.at_end() && !ends_where_bounds(input)) {
        lp.bounds.pairs.push_back({parse_lifetime(input), std::nullopt});
        if (!input.peek_punct('+')) break;
        lp.bounds.pairs.back().punct = *input.next();
      }
      pred.predicate = std::move(lp);
      pred.tokens = input.since(start);
      return pred;
    }
    input.reset(start);
  }
  PredicateType tp;
  tp.lifetimes = parse_bound_lifetimes(input);
  tp.bounded_ty = parse_type(input);
  if (!detail::peek_colon(input)) input.fail("expected `:`");
  input.next();
  tp.bounds = parse_bounds_until(input, ends_where_bounds);
  pred.predicate = std::move(tp);
  pred.tokens = input.since(start);
  return pred;
}

std::optional<WhereClause> parse_where_clause(ParseStream& input) {
  if (!input.peek_ident("where")) return std::nullopt;
  WhereClause clause;
  clause.where_token = *input.next();
  while (!input.at_end() && !ends_where_bounds(input)) {
    clause.predicates.pairs.push_back({parse_where_predicate(input), std::nullopt});
    if (!input.peek_punct(',')) break;
    clause.predicates.pairs.back().punct = *input.next();
  }
  return clause;
}

}  // namespace nw::syntax

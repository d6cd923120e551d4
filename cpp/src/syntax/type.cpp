// Types.
#include <memory>

#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"
#include "syntax/node_members.hpp"

namespace nw::syntax {

// Defined here once rather than in every file that handles these nodes.
NW_DEFINE_SPECIAL_MEMBERS(TypeBareFn)
NW_DEFINE_SPECIAL_MEMBERS(Type)

using detail::enter;

namespace {

// The type's tokens are taken here, once `node` has been read: taken in the
// same call's argument list they could be taken first, as argument order is
// unspecified, and miss the whole node.
template <class Node>
Ptr<Type> make_type(Node node, const ParseStream& input, const Token* start) {
  auto type = std::make_shared<Type>();
  type->node = std::move(node);
  type->tokens = input.since(start);
  return type;
}

// `<X as Tr>::A` or `<X>::A`, from its `<`.
TypePath parse_qualified_path(ParseStream& input) {
  input.expect_punct('<');
  QSelf qself;
  qself.ty = parse_type(input);
  Path path;
  const Token* path_start = nullptr;
  if (input.peek_ident("as")) {
    input.next();
    qself.has_as = true;
    path_start = input.position();
    path = parse_path(input, false);
    qself.position = path.segments.size();
  }
  input.expect_punct('>');
  const Token* colon2 = input.expect_punct_seq("::");
  if (qself.has_as) {
    path.segments.pairs.back().punct = *colon2;
  } else {
    path_start = input.position();
  }
  detail::parse_path_segments(input, path, false);
  path.tokens = input.since(path_start);
  return TypePath{std::move(qself), std::move(path)};
}

TypeBareFn parse_bare_fn(ParseStream& input) {
  TypeBareFn fn;
  fn.lifetimes = parse_bound_lifetimes(input);
  if (input.peek_ident("unsafe")) {
    input.next();
    fn.unsafety = true;
  }
  if (input.peek_ident("extern")) {
    const Token* start = input.next();
    const Token* abi = input.peek();
    if (abi != nullptr && abi->kind == TokenKind::Literal) input.next();
    fn.abi = input.since(start);
  }
  input.expect_keyword("fn");
  ParseStream inner = input.group(input.expect_group(Delimiter::Parenthesis));
  while (!inner.at_end()) {
    const Token* start = inner.position();
    std::vector<Attribute> attrs = parse_outer_attributes(inner);
    const Token* name = nullptr;
    const Token* t = inner.peek();
    bool named = t != nullptr && t->kind == TokenKind::Ident && inner.peek_punct(':', 1) &&
                 !(inner.peek(1)->spacing == Spacing::Joint && inner.peek_punct(':', 2));
    if (named) {
      name = inner.next();
      inner.next();
    }
    if (inner.peek_punct_seq("...")) {
      inner.expect_punct_seq("...");
      fn.variadic = BareVariadic{std::move(attrs), name, inner.since(start)};
      if (inner.peek_punct(',')) inner.next();
      inner.expect_end();
      break;
    }
    if (name == nullptr && t != nullptr && t->is_punct('.')) inner.fail("expected type");
    fn.inputs.pairs.push_back({BareFnArg{std::move(attrs), name, parse_type(inner)}, std::nullopt});
    if (inner.at_end()) break;
    fn.inputs.pairs.back().punct = *inner.expect_punct(',');
  }
  if (input.peek_punct_seq("->")) {
    input.expect_punct_seq("->");
    fn.output = parse_type_no_plus(input);
  }
  return fn;
}

// A bare trait object whose first bound, a path (in parentheses when
// `paren`) from `start`, has already been read as a type: `Trait + Send`
// without `dyn`.
TypeTraitObject continue_trait_object(ParseStream& input, Path path, bool paren,
                                      const Token* start) {
  TraitBound bound;
  bound.paren = paren;
  bound.path = std::move(path);
  TypeParamBound first;
  first.bound = std::move(bound);
  first.tokens = input.since(start);
  TypeTraitObject object;
  object.bounds.pairs.push_back({std::move(first), std::nullopt});
  object.bounds.pairs.back().punct = *input.expect_punct('+');
  const Token* t = input.peek();
  if (t != nullptr && !input.peek_punct(',') && !input.peek_punct('>') && !input.peek_punct('=')) {
    Punctuated<TypeParamBound> rest = parse_bounds(input, true);
    for (auto& pair : rest.pairs) object.bounds.pairs.push_back(std::move(pair));
  }
  return object;
}

}  // namespace

namespace detail {

Ptr<Type> parse_type_with(ParseStream& input, bool allow_plus) {
  enter(input);
  const Token* start = input.position();
  const Token* t = input.peek();
  if (t == nullptr) input.fail("expected type");

  if (t->is_open(Delimiter::None)) {
    ParseStream inner = input.group(input.next());
    Ptr<Type> elem = parse_type(inner);
    inner.finish_lazily();
    return make_type(TypeGroup{std::move(elem)}, input, start);
  }
  if (t->is_open(Delimiter::Parenthesis)) {
    const Token* open = input.next();
    ParseStream inner = input.group(open);
    if (inner.at_end()) return make_type(TypeTuple{}, input, start);
    Ptr<Type> first = parse_type(inner);
    if (inner.peek_punct(',')) {
      TypeTuple tuple;
      tuple.elems.pairs.push_back({std::move(first), *inner.next()});
      while (!inner.at_end()) {
        tuple.elems.pairs.push_back({parse_type(inner), std::nullopt});
        if (inner.at_end()) break;
        tuple.elems.pairs.back().punct = *inner.expect_punct(',');
      }
      return make_type(std::move(tuple), input, start);
    }
    inner.finish_lazily();
    const auto* path = std::get_if<TypePath>(&first->node);
    if (allow_plus && input.peek_punct('+') && path != nullptr && !path->qself) {
      return make_type(continue_trait_object(input, path->path, true, start), input, start);
    }
    return make_type(TypeParen{std::move(first)}, input, start);
  }
  if (t->is_open(Delimiter::Bracket)) {
    ParseStream inner = input.group(input.next());
    Ptr<Type> elem = parse_type(inner);
    if (inner.peek_punct(';')) {
      inner.next();
      Ptr<Expr> len = parse_expr(inner);
      inner.finish_lazily();
      return make_type(TypeArray{std::move(elem), std::move(len)}, input, start);
    }
    inner.finish_lazily();
    return make_type(TypeSlice{std::move(elem)}, input, start);
  }
  if (t->is_punct('!')) {
    input.next();
    return make_type(TypeNever{}, input, start);
  }
  if (t->is_ident("_")) {
    input.next();
    return make_type(TypeInfer{}, input, start);
  }
  if (t->is_punct('*')) {
    input.next();
    TypePtr ptr;
    if (input.peek_ident("const")) {
      input.next();
      ptr.is_const = true;
    } else if (input.peek_ident("mut")) {
      input.next();
      ptr.mut = true;
    } else {
      input.fail("expected `mut` or `const` keyword in raw pointer type");
    }
    ptr.elem = parse_type_no_plus(input);
    return make_type(std::move(ptr), input, start);
  }
  if (t->is_punct('&')) {
    input.next();
    TypeReference ref;
    if (t->spacing == Spacing::Joint && input.peek_punct('&')) {
      // `&&T` is two references.
      ref.elem = parse_type_no_plus(input);
      return make_type(std::move(ref), input, start);
    }
    if (input.peek_lifetime()) ref.lifetime = parse_lifetime(input);
    if (input.peek_ident("mut")) {
      input.next();
      ref.mut = true;
    }
    ref.elem = parse_type_no_plus(input);
    return make_type(std::move(ref), input, start);
  }
  if (t->is_ident("fn") || t->is_ident("unsafe") || t->is_ident("extern")) {
    return make_type(parse_bare_fn(input), input, start);
  }
  if (t->is_ident("for") && input.peek_punct('<', 1)) {
    parse_bound_lifetimes(input);
    bool fn = input.peek_ident("fn") || input.peek_ident("unsafe") || input.peek_ident("extern");
    input.reset(start);
    if (fn) return make_type(parse_bare_fn(input), input, start);
    TypeTraitObject object{false, parse_bounds(input, allow_plus)};
    return make_type(std::move(object), input, start);
  }
  if (t->is_ident("impl")) {
    input.next();
    TypeImplTrait impl{parse_bounds(input, allow_plus)};
    return make_type(std::move(impl), input, start);
  }
  if (t->is_ident("dyn")) {
    input.next();
    TypeTraitObject object{true, parse_bounds(input, allow_plus)};
    return make_type(std::move(object), input, start);
  }
  if (t->is_punct('?') || input.peek_lifetime()) {
    TypeTraitObject object{false, parse_bounds(input, allow_plus)};
    return make_type(std::move(object), input, start);
  }
  if (t->is_punct('<')) {
    return make_type(parse_qualified_path(input), input, start);
  }
  if (t->kind == TokenKind::Ident || input.peek_punct_seq("::")) {
    Path path = parse_path(input, false);
    if (input.peek_punct('!') && !input.peek_punct_seq("!=")) {
      Macro mac = parse_macro(input, std::move(path));
      return make_type(TypeMacro{std::move(mac)}, input, start);
    }
    if (allow_plus && input.peek_punct('+')) {
      return make_type(continue_trait_object(input, std::move(path), false, start), input, start);
    }
    return make_type(TypePath{std::nullopt, std::move(path)}, input, start);
  }
  input.fail("expected type");
}

}  // namespace detail

Ptr<Type> parse_type(ParseStream& input) { return detail::parse_type_with(input, true); }

Ptr<Type> parse_type_no_plus(ParseStream& input) { return detail::parse_type_with(input, false); }

Macro parse_macro(ParseStream& input, Path path) {
  Macro mac;
  const Token* start = path.tokens.begin;
  mac.path = std::move(path);
  mac.bang = input.expect_punct('!');
  const Token* g = input.peek();
  if (g == nullptr || g->kind != TokenKind::Open || g->delimiter == Delimiter::None) {
    input.fail("expected one of: `(`, `[`, `{`");
  }
  mac.group = input.next();
  mac.tokens = TokenRange{start, input.position()};
  return mac;
}

}  // namespace nw::syntax

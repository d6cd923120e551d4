// Types.
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

using detail::enter;

namespace {

// A new type node of form `T`; `finish_type` records its tokens once it has
// been read.
template <class T>
T* new_type(const ParseStream& input) {
  // The kind comes from T itself, which keeps it in step with the node's real type;
  // Visitor::visit_type relies on that when it casts by kind.
  T* type = detail::make<T>(input);
  type->kind = T::kKind;
  return type;
}

// `start` must be saved before the type's first token is consumed, and this called after its last.
const Type* finish_type(Type* type, const ParseStream& input, const Token* start) {
  type->tokens = input.since(start);
  return type;
}

// `<X as Tr>::A` or `<X>::A`, from its `<`.
TypePath* parse_qualified_path(ParseStream& input) {
  // The trait's path and the segments after `>` end up in one Path. `<X as a::Tr>::A` gives the
  // segments `a`, `Tr`, `A` with `position` 2, the number that belong to the trait; X is kept
  // apart in the QSelf.
  input.expect_punct('<');
  auto* qself = detail::make<QSelf>(input);
  qself->ty = parse_type(input);
  auto* type = new_type<TypePath>(input);
  Path& path = type->path;
  const Token* path_start = nullptr;
  if (input.peek_ident("as")) {
    input.next();
    qself->has_as = true;
    path_start = input.position();
    path = parse_path(input, false);
    qself->position = path.segments.size();
  }
  input.expect_punct('>');
  const Token* colon2 = input.expect_punct_seq("::");
  if (qself->has_as) {
    // In the joined path the `::` after `>` sits between the trait's last segment and the next
    // one, so it is stored as the former's separator.
    path.segments.back().punct = colon2;
  } else {
    // Without a trait the path begins only after `>::`.
    path_start = input.position();
  }
  detail::parse_path_segments(input, path, false);
  // Replaces the run set by parse_path for the trait alone; with `as` the new run reaches from the
  // trait to the last segment and so includes the `>`.
  path.tokens = input.since(path_start);
  type->qself = qself;
  return type;
}

// Reads the parts in the order Rust fixes: `for<'a>`, `unsafe`, `extern`, `fn`, arguments, result.
TypeBareFn* parse_bare_fn(ParseStream& input) {
  auto* fn = new_type<TypeBareFn>(input);
  fn->lifetimes = parse_bound_lifetimes(input);
  if (input.peek_ident("unsafe")) {
    input.next();
    fn->unsafety = true;
  }
  if (input.peek_ident("extern")) {
    const Token* start = input.next();
    const Token* abi = input.peek();
    // The ABI string is optional: both `extern "C" fn()` and `extern fn()` pass.
    if (abi != nullptr && abi->kind == TokenKind::Literal) input.next();
    fn->abi = input.since(start);
  }
  input.expect_keyword("fn");
  ParseStream inner = input.group(input.expect_group(Delimiter::Parenthesis));
  while (!inner.at_end()) {
    const Token* start = inner.position();
    const List<Attribute> attrs = parse_outer_attributes(inner);
    const Token* name = nullptr;
    const Token* t = inner.peek();
    // An argument has a name when an identifier is followed by a single colon. In `a: u8` it has;
    // in `a::B` the first colon is joined to a second, so `a` starts a path. `a: ::B` is still
    // named because its first colon stands alone.
    bool named = t != nullptr && t->kind == TokenKind::Ident && inner.peek_punct(':', 1) &&
                 !(inner.peek(1)->spacing == Spacing::Joint && inner.peek_punct(':', 2));
    if (named) {
      name = inner.next();
      inner.next();
    }
    // `...` has to come last: one comma may follow it, then the group must end. Its run starts at
    // `start`, so it covers attributes and name.
    if (inner.peek_punct_seq("...")) {
      inner.expect_punct_seq("...");
      fn->variadic = input.arena().make<BareVariadic>({attrs, name, inner.since(start)});
      if (inner.peek_punct(',')) inner.next();
      inner.expect_end();
      break;
    }
    if (name == nullptr && t != nullptr && t->is_punct('.')) inner.fail("expected type");
    fn->inputs.push(input.arena(), BareFnArg{attrs, name, parse_type(inner)});
    if (inner.at_end()) break;
    fn->inputs.back().punct = inner.expect_punct(',');
  }
  if (input.peek_punct_seq("->")) {
    input.expect_punct_seq("->");
    // A `+` after the result is not part of it and stays for the caller.
    fn->output = parse_type_no_plus(input);
  }
  return fn;
}

// A bare trait object whose first bound, a path (in parentheses when
// `paren`) from `start`, has already been read as a type: `Trait + Send`
// without `dyn`.
TypeTraitObject* continue_trait_object(ParseStream& input, const Path& path, bool paren,
                                       const Token* start) {
  TypeParamBound first;
  first.kind = TypeParamBound::Kind::Trait;
  first.trait.paren = paren;
  first.trait.path = path;
  // Recorded before the `+` is consumed, so the bound's run stops short of it.
  first.tokens = input.since(start);
  auto* object = new_type<TypeTraitObject>(input);
  object->bounds.push(input.arena(), first, input.expect_punct('+'));
  const Token* t = input.peek();
  // The `+` may be the last token of the type, as in `Vec<Trait +>`; the object then has just the
  // one bound.
  if (t != nullptr && !input.peek_punct(',') && !input.peek_punct('>') && !input.peek_punct('=')) {
    for (const auto& item : parse_bounds(input, true)) {
      object->bounds.push(input.arena(), item.value, item.punct);
    }
  }
  return object;
}

// A trait object or `impl Trait` of the bounds ahead.
template <class T>
T* bounds_type(ParseStream& input, bool allow_plus) {
  auto* type = new_type<T>(input);
  type->bounds = parse_bounds(input, allow_plus);
  return type;
}

}  // namespace

namespace detail {

// Chooses the form from the first token, looking further only where that is not enough.
// `allow_plus` says whether `A + B` may be read as one type; when it is false the `+` is left
// unread for the caller.
const Type* parse_type_with(ParseStream& input, bool allow_plus) {
  enter(input);
  const Token* start = input.position();
  const Token* t = input.peek();
  if (t == nullptr) input.fail("expected type");

  // An invisible group, as a macro's `$t:ty` leaves behind, becomes its own node, so its boundary
  // is kept.
  if (t->is_open(Delimiter::None)) {
    ParseStream inner = input.group(input.next());
    auto* group = new_type<TypeGroup>(input);
    group->elem = parse_type(inner);
    inner.finish_lazily();
    return finish_type(group, input, start);
  }
  if (t->is_open(Delimiter::Parenthesis)) {
    const Token* open = input.next();
    ParseStream inner = input.group(open);
    // `()` is the tuple without elements.
    if (inner.at_end()) return finish_type(new_type<TypeTuple>(input), input, start);
    const Type* first = parse_type(inner);
    // The comma makes the tuple: `(A,)` has one element, while `(A)` is a parenthesized type.
    if (inner.peek_punct(',')) {
      auto* tuple = new_type<TypeTuple>(input);
      tuple->elems.push(input.arena(), first, inner.next());
      while (!inner.at_end()) {
        tuple->elems.push(input.arena(), parse_type(inner));
        if (inner.at_end()) break;
        tuple->elems.back().punct = inner.expect_punct(',');
      }
      return finish_type(tuple, input, start);
    }
    inner.finish_lazily();
    const TypePath* path = first->as<TypePath>();
    // `(Trait) + Send` is a bare trait object whose first bound was in parentheses. A qualified
    // path such as `<X>::A` cannot be a trait bound, hence the `qself` test.
    if (allow_plus && input.peek_punct('+') && path != nullptr && path->qself == nullptr) {
      return finish_type(continue_trait_object(input, path->path, true, start), input, start);
    }
    auto* paren = new_type<TypeParen>(input);
    paren->elem = first;
    return finish_type(paren, input, start);
  }
  if (t->is_open(Delimiter::Bracket)) {
    ParseStream inner = input.group(input.next());
    const Type* elem = parse_type(inner);
    // `[T; 4]` is an array and `[T]` a slice; the two differ only after the element type.
    if (inner.peek_punct(';')) {
      inner.next();
      auto* array = new_type<TypeArray>(input);
      array->elem = elem;
      array->len = parse_expr(inner);
      inner.finish_lazily();
      return finish_type(array, input, start);
    }
    inner.finish_lazily();
    auto* slice = new_type<TypeSlice>(input);
    slice->elem = elem;
    return finish_type(slice, input, start);
  }
  if (t->is_punct('!')) {
    input.next();
    return finish_type(new_type<TypeNever>(input), input, start);
  }
  if (t->is_ident("_")) {
    input.next();
    return finish_type(new_type<TypeInfer>(input), input, start);
  }
  if (t->is_punct('*')) {
    input.next();
    auto* ptr = new_type<TypePtr>(input);
    if (input.peek_ident("const")) {
      input.next();
      ptr->is_const = true;
    } else if (input.peek_ident("mut")) {
      input.next();
      ptr->mut = true;
    } else {
      // Rust has no plain `*T`, so one of the two keywords is required.
      input.fail("expected `mut` or `const` keyword in raw pointer type");
    }
    // Without plus, because a pointer binds tighter than `+`; the references below do the same.
    ptr->elem = parse_type_no_plus(input);
    return finish_type(ptr, input, start);
  }
  if (t->is_punct('&')) {
    input.next();
    auto* ref = new_type<TypeReference>(input);
    // Only the first `&` has been consumed here, so the recursive call begins at the second. In
    // `&&'a mut T` the lifetime and `mut` therefore belong to the inner reference.
    if (t->spacing == Spacing::Joint && input.peek_punct('&')) {
      // `&&T` is two references.
      ref->elem = parse_type_no_plus(input);
      return finish_type(ref, input, start);
    }
    if (input.peek_lifetime()) ref->lifetime = input.arena().make<Lifetime>(parse_lifetime(input));
    if (input.peek_ident("mut")) {
      input.next();
      ref->mut = true;
    }
    ref->elem = parse_type_no_plus(input);
    return finish_type(ref, input, start);
  }
  if (t->is_ident("fn") || t->is_ident("unsafe") || t->is_ident("extern")) {
    return finish_type(parse_bare_fn(input), input, start);
  }
  // `for<'a>` can open a function pointer or a trait bound. The binder is read once just to see
  // what follows, then the stream goes back to `start` so that the chosen parser reads it again as
  // its own.
  if (t->is_ident("for") && input.peek_punct('<', 1)) {
    parse_bound_lifetimes(input);
    bool fn = input.peek_ident("fn") || input.peek_ident("unsafe") || input.peek_ident("extern");
    input.reset(start);
    if (fn) return finish_type(parse_bare_fn(input), input, start);
    return finish_type(bounds_type<TypeTraitObject>(input, allow_plus), input, start);
  }
  if (t->is_ident("impl")) {
    input.next();
    return finish_type(bounds_type<TypeImplTrait>(input, allow_plus), input, start);
  }
  if (t->is_ident("dyn")) {
    // `dyn` is not part of any bound, so it is consumed first and kept as a flag on the object.
    input.next();
    auto* object = bounds_type<TypeTraitObject>(input, allow_plus);
    object->dyn = true;
    return finish_type(object, input, start);
  }
  // Trait objects that open with `?Trait` or with a lifetime. parse_generic_argument rewinds to
  // the lifetime so that `'a + Trait` arrives here.
  if (t->is_punct('?') || input.peek_lifetime()) {
    return finish_type(bounds_type<TypeTraitObject>(input, allow_plus), input, start);
  }
  if (t->is_punct('<')) {
    return finish_type(parse_qualified_path(input), input, start);
  }
  if (t->kind == TokenKind::Ident || input.peek_punct_seq("::")) {
    // A macro call, a bare trait object and a plain type all begin with a path, so it is read
    // first and the next token decides between them.
    const Path path = parse_path(input, false);
    // A `!` that begins `!=` belongs to a surrounding expression and does not make a macro.
    if (input.peek_punct('!') && !input.peek_punct_seq("!=")) {
      auto* mac = new_type<TypeMacro>(input);
      mac->mac = parse_macro(input, path);
      return finish_type(mac, input, start);
    }
    if (allow_plus && input.peek_punct('+')) {
      return finish_type(continue_trait_object(input, path, false, start), input, start);
    }
    auto* type = new_type<TypePath>(input);
    type->path = path;
    return finish_type(type, input, start);
  }
  input.fail("expected type");
}

}  // namespace detail

const Type* parse_type(ParseStream& input) { return detail::parse_type_with(input, true); }

const Type* parse_type_no_plus(ParseStream& input) { return detail::parse_type_with(input, false); }

// The path is already consumed, so the run is taken back to its first token and covers path, `!`
// and group. What is inside the group is kept as tokens and not parsed.
Macro parse_macro(ParseStream& input, const Path& path) {
  Macro mac;
  const Token* start = path.tokens.begin;
  mac.path = path;
  mac.bang = input.expect_punct('!');
  const Token* g = input.peek();
  // An invisible group does not count as a macro's delimiters; the call needs a visible pair.
  if (g == nullptr || g->kind != TokenKind::Open || g->delimiter == Delimiter::None) {
    input.fail("expected one of: `(`, `[`, `{`");
  }
  mac.group = input.next();
  mac.tokens = TokenRange{start, input.position()};
  return mac;
}

}  // namespace nw::syntax

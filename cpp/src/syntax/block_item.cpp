// Items declared inside blocks, and the associated and foreign items they
// hold.
// build: cold
#include "nullwipe/stack_guard.hpp"
#include "syntax/expr_internal.hpp"

namespace nw::syntax {
namespace detail {
namespace {

// Looks ahead only: `n` is a copy, so stepping it consumes nothing. Each qualifier is optional and
// tried once in the listed order. For `const unsafe extern "C" fn`, `n` goes 0, 1, 2, 3, 4 and
// `fn` is found at 4. A different order, such as `async const fn`, gives false.
bool is_fn_qualifier_run(const ParseStream& input, std::size_t n) {
  // `const`, `async`, `unsafe`, `safe`, `extern "abi"` in this order, then `fn`.
  constexpr Str kQualifiers[] = {"const", "async", "unsafe", "safe"};
  for (Str word : kQualifiers) {
    if (input.peek_ident(word, n)) ++n;
  }
  if (input.peek_ident("extern", n)) {
    ++n;
    const Token* abi = input.peek(n);
    // The ABI string is optional, so `extern fn` passes too. `extern "C" { ... }` ends at a group
    // instead of `fn` and gives false, which leaves it for the foreign block branch of
    // parse_item_rest.
    if (abi != nullptr && abi->kind == TokenKind::Literal) ++n;
  }
  return input.peek_ident("fn", n);
}

void where_into(ParseStream& input, Generics& generics) {
  // When no `where` is ahead, a clause stored by an earlier call stays in place. Callers depend on
  // this when they try two positions in one item.
  if (input.peek_ident("where")) generics.where_clause = parse_where_clause(input);
}

// The bounds live in their list items, in the arena.
void push_bounds(Arena& arena, Children& out, const List<TypeParamBound>& bounds) {
  // The loop variable must stay a reference. With a copy, the pushed address would point at the
  // loop variable and not at the arena.
  for (const auto& item : bounds) out.push(arena, &item.value);
}

// One argument of a function: `self` in its forms, `...`, or `pat: Type`.
Child fn_arg(ParseStream& input) {
  Arena& arena = input.arena();
  // Taken before the attributes are read, so that the argument's token range covers them.
  const Token* start = input.position();
  List<Attribute> attrs = parse_outer_attributes(input);
  // `&` can also begin a reference pattern and `mut` a plain binding, so the receiver is
  // recognised by lookahead before anything is consumed. A lifetime spans two tokens: for `&'a mut
  // self`, `n` goes 1, 3, 4 and `self` is found at 4.
  std::size_t n = 0;
  if (input.peek_punct('&')) {
    ++n;
    if (input.peek_lifetime(n)) n += 2;
  }
  if (input.peek_ident("mut", n)) ++n;
  // `self::` begins a path pattern and not a receiver, hence the check on the two tokens after it.
  if (input.peek_ident("self", n) && !colon2_at(input, n + 1)) {
    Item* item = arena.make<Item>();
    item->kind = ItemKind::SelfParam;
    push_attrs(arena, item->children, attrs);
    // The second walk over the same tokens, this time consuming them. The lookahead above has
    // settled that they end in `self`, so `mut` and the name can be taken without further checks.
    if (input.peek_punct('&')) {
      input.next();
      if (input.peek_lifetime()) {
        item->children.push(arena, arena.make<Lifetime>(parse_lifetime(input)));
      }
    }
    if (input.peek_ident("mut")) input.next();
    item->ident = input.next();
    // A typed receiver such as `self: Box<Self>`. The type comes after the attributes and any
    // lifetime among the children.
    if (input.peek_punct(':')) {
      input.next();
      item->children.push(arena, parse_type(input));
    }
    item->tokens = input.since(start);
    return item;
  }
  // Serves both variadic forms: a bare `...` passes the attributes alone, `args: ...` passes the
  // attributes and the pattern. The dots are consumed in here, so callers must only have peeked at
  // them.
  auto variadic = [&](const Children& children) {
    Item* item = arena.make<Item>();
    item->kind = ItemKind::Variadic;
    item->children = children;
    input.expect_punct_seq("...");
    item->tokens = input.since(start);
    return Child(item);
  };
  Children children;
  push_attrs(arena, children, attrs);
  if (input.peek_punct_seq("...")) return variadic(children);
  const Pat* pat = parse_pat_no_top(input);
  input.expect_punct(':');
  children.push(arena, pat);
  // Has to be tested before parse_type, since `...` after the colon takes the place of a type.
  if (input.peek_punct_seq("...")) return variadic(children);
  // An ordinary argument becomes a typed pattern whose children are the attributes, the pattern
  // and the type, in source order.
  Pat* typed = arena.make<Pat>();
  typed->kind = PatKind::Type;
  typed->children = children;
  typed->children.push(arena, parse_type(input));
  typed->tokens = input.since(start);
  return typed;
}

// The caller must have checked is_fn_qualifier_run at this position, because the loop below runs
// until it meets `fn`. Children are appended in a fixed order: generics, arguments, return type if
// written, body if present.
void fn_item(ParseStream& input, Item& item) {
  Arena& arena = input.arena();
  item.kind = ItemKind::Fn;
  while (!input.peek_ident("fn")) {
    if (input.peek_ident("extern")) {
      input.next();
      const Token* abi = input.peek();
      if (abi != nullptr && abi->kind == TokenKind::Literal) input.next();
    } else {
      input.next();  // const, async, unsafe, safe
    }
  }
  input.next();
  item.ident = input.expect_ident();
  Generics generics = parse_generics(input);
  const Token* open = input.expect_group(Delimiter::Parenthesis);
  // Arguments are collected apart because the generics node goes ahead of them among the children,
  // yet is complete only once the `where` clause after the return type has been read.
  Children args;
  {
    ParseStream inner = input.group(open);
    while (!inner.at_end()) {
      args.push(arena, fn_arg(inner));
      // Ends the list without a comma after the last argument. A trailing comma also works, since
      // the loop condition then sees the end.
      if (inner.at_end()) break;
      inner.expect_punct(',');
    }
    inner.expect_end();
  }
  const Type* output = nullptr;
  if (input.peek_punct_seq("->")) {
    // `->` is two punctuation tokens, so it takes two steps.
    input.next();
    input.next();
    output = parse_type(input);
  }
  where_into(input, generics);
  item.children.push(arena, arena.make<Generics>(generics));
  for (const auto& arg : args) item.children.push(arena, arg.value);
  if (output != nullptr) item.children.push(arena, output);
  // A signature without a body, as in traits and extern blocks, adds no block child.
  if (input.peek_punct(';')) {
    input.next();
  } else {
    item.children.push(arena, parse_block_in(input));
  }
}

// The fields live in their list items, in the arena.
void push_fields(Arena& arena, Children& out, const Fields& fields) {
  for (const auto& item : fields.fields) out.push(arena, &item.value);
}

void struct_item(ParseStream& input, Item& item) {
  // Read before the keyword is consumed, as `union` and `struct` share this function and differ in
  // which bodies they allow.
  bool is_union = input.peek_ident("union");
  item.kind = is_union ? ItemKind::Union : ItemKind::Struct;
  input.next();
  item.ident = input.expect_ident();
  Generics generics = parse_generics(input);
  where_into(input, generics);
  Fields fields;
  if (input.peek_group(Delimiter::Brace)) {
    fields = parse_named_fields(input);
  } else if (!is_union && input.peek_group(Delimiter::Parenthesis)) {
    fields = parse_unnamed_fields(input);
    // A tuple struct has its `where` clause after the parentheses, and the closing `;` comes after
    // that. The earlier call covers the brace and unit forms.
    where_into(input, generics);
    input.expect_punct(';');
  } else if (!is_union) {
    input.expect_punct(';');
  } else {
    // A union has neither a tuple nor a unit form, so braces are its one valid body.
    input.fail("expected `{`");
  }
  Arena& arena = input.arena();
  item.children.push(arena, arena.make<Generics>(generics));
  push_fields(arena, item.children, fields);
}

// Each variant becomes its own arena node under the item, following the generics node. The names,
// fields and discriminants are read from the stream over the brace group, while `input` already
// stands behind it.
void enum_item(ParseStream& input, Item& item) {
  item.kind = ItemKind::Enum;
  input.next();
  item.ident = input.expect_ident();
  Generics generics = parse_generics(input);
  where_into(input, generics);
  Arena& arena = input.arena();
  item.children.push(arena, arena.make<Generics>(generics));
  ParseStream inner = input.group(input.expect_group(Delimiter::Brace));
  while (!inner.at_end()) {
    const Token* start = inner.position();
    Variant variant;
    variant.attrs = parse_outer_attributes(inner);
    // The result is dropped. The call is there so that a written visibility does not stand where
    // the variant's name is expected.
    parse_visibility(inner);
    variant.ident = inner.expect_ident();
    if (inner.peek_group(Delimiter::Brace)) {
      variant.fields = parse_named_fields(inner);
    } else if (inner.peek_group(Delimiter::Parenthesis)) {
      variant.fields = parse_unnamed_fields(inner);
    }
    // A discriminant may follow any of the three shapes, so this test comes after the fields: `A =
    // 1`, `B(u8) = 2`.
    if (inner.peek_punct('=')) {
      variant.eq = inner.next();
      variant.discriminant = parse_expr_in(inner, {});
    }
    variant.tokens = inner.since(start);
    item.children.push(arena, arena.make<Variant>(variant));
    if (inner.at_end()) break;
    inner.expect_punct(',');
  }
  inner.expect_end();
}

// `const X: T = e;`, `static mut X: T = e;`; the value may be left out in
// traits and extern blocks.
void const_item(ParseStream& input, Item& item) {
  // The kind comes from the keyword, so any `safe` or `unsafe` in front must already be consumed,
  // as parse_item_rest does.
  item.kind = input.peek_ident("static") ? ItemKind::Static : ItemKind::Const;
  input.next();
  if (item.kind == ItemKind::Static && input.peek_ident("mut")) input.next();
  // `const _: T = e;` declares no name; the `_` token itself is then stored as the ident.
  item.ident = input.peek_ident("_") ? input.next() : input.expect_ident();
  Generics generics = parse_generics(input);
  input.expect_punct(':');
  const Type* ty = parse_type(input);
  const Expr* value = nullptr;
  if (input.peek_punct('=')) {
    input.next();
    value = parse_expr_in(input, {});
  }
  where_into(input, generics);
  input.expect_punct(';');
  Arena& arena = input.arena();
  item.children.push(arena, arena.make<Generics>(generics));
  item.children.push(arena, ty);
  // The value child exists only when written, so readers of the children must tell a missing value
  // from a present one.
  if (value != nullptr) item.children.push(arena, value);
}

// Covers aliases and associated types, where bounds, the `=` part and the `where` clause are all
// optional: `type A: Copy;` and `type A<T> = B<T> where T: C;` both parse.
void type_item(ParseStream& input, Item& item) {
  item.kind = ItemKind::Type;
  input.next();
  item.ident = input.expect_ident();
  Generics generics = parse_generics(input);
  Arena& arena = input.arena();
  // Holds bounds and type back until the last place for a `where` clause has been passed, so that
  // the finished generics node can be pushed ahead of them.
  Children rest;
  if (input.peek_punct(':')) {
    input.next();
    push_bounds(arena, rest, parse_bounds(input, true));
  }
  where_into(input, generics);
  if (input.peek_punct('=')) {
    input.next();
    rest.push(arena, parse_type(input));
  }
  // The clause may stand before the `=` or after the type, so both places are tried.
  where_into(input, generics);
  input.expect_punct(';');
  item.children.push(arena, arena.make<Generics>(generics));
  for (const auto& child : rest) item.children.push(arena, child.value);
}

void trait_item(ParseStream& input, Item& item) {
  item.kind = ItemKind::Trait;
  while (!input.peek_ident("trait")) input.next();  // unsafe, auto
  input.next();
  item.ident = input.expect_ident();
  Generics generics = parse_generics(input);
  Arena& arena = input.arena();
  Children rest;
  // `trait A = B + C;` is an alias: it has bounds and a `;` but no member list, and the kind set
  // above is replaced.
  if (input.peek_punct('=')) {
    item.kind = ItemKind::TraitAlias;
    input.next();
    push_bounds(arena, rest, parse_bounds(input, true));
    where_into(input, generics);
    input.expect_punct(';');
  } else {
    if (input.peek_punct(':')) {
      input.next();
      push_bounds(arena, rest, parse_bounds(input, true));
    }
    where_into(input, generics);
    ParseStream inner = input.group(input.expect_group(Delimiter::Brace));
    // Members are gathered after the supertrait bounds in the same list, which is then copied
    // behind the generics node.
    parse_item_list(inner, rest);
  }
  item.children.push(arena, arena.make<Generics>(generics));
  for (const auto& child : rest) item.children.push(arena, child.value);
}

// `impl A for B` and `impl A` look alike until `for`, so the first part is read as a type and
// turned into a trait path only if `for` follows. The children are generics, the trait if there is
// one, the self type, then the members.
void impl_item(ParseStream& input, Item& item) {
  item.kind = ItemKind::Impl;
  while (!input.peek_ident("impl")) input.next();  // unsafe
  input.next();
  Generics generics = parse_generics(input);
  if (input.peek_ident("const")) input.next();
  Arena& arena = input.arena();
  QPath* trait = nullptr;
  const Type* self_ty = nullptr;
  // For `impl !Send for T` the path is read directly, since after `!` it can only name a trait.
  // The `!` lies outside the stored path tokens.
  if (input.peek_punct('!')) {
    input.next();
    const Token* start = input.position();
    trait = arena.make<QPath>();
    trait->path = parse_path(input, false);
    trait->tokens = input.since(start);
    input.expect_keyword("for");
    self_ty = parse_type(input);
  } else {
    const Token* start = input.position();
    const Type* first = parse_type(input);
    if (input.peek_ident("for")) {
      const TypePath* path = first->as<TypePath>();
      // Something like `&T` or `<T as A>::B` is a valid type but cannot name a trait. The error
      // points at the start of that type, which has already been consumed.
      if (path == nullptr || path->qself != nullptr) input.fail_at(start, "expected a trait path");
      trait = arena.make<QPath>();
      trait->path = path->path;
      // Taken before `for` is consumed, so the range ends with the path.
      trait->tokens = input.since(start);
      input.next();
      self_ty = parse_type(input);
    } else {
      self_ty = first;
    }
  }
  where_into(input, generics);
  item.children.push(arena, arena.make<Generics>(generics));
  if (trait != nullptr) item.children.push(arena, trait);
  item.children.push(arena, self_ty);
  ParseStream inner = input.group(input.expect_group(Delimiter::Brace));
  // Members can go straight into the item because everything that precedes them has been pushed.
  parse_item_list(inner, item.children);
}

// `as name` or `as _` after an imported path or an extern crate.
void skip_rename(ParseStream& input) {
  if (!input.peek_ident("as")) return;
  input.next();
  if (input.peek_ident("_")) {
    input.next();
  } else {
    input.expect_ident();
  }
}

// Checks the tree and moves past it without building nodes, so a `use` item is described by its
// tokens alone. It calls itself for each entry of a brace group, hence the stack check. For
// `a::{b, c as d}` the loop takes `a` and `::`, then two nested calls read `b` and `c as d`.
void use_tree(ParseStream& input) {
  check_stack();
  if (input.peek_punct_seq("::")) input.expect_punct_seq("::");
  while (true) {
    if (input.peek_punct('*')) {
      input.next();
      return;
    }
    if (input.peek_group(Delimiter::Brace)) {
      ParseStream inner = input.group(input.next());
      while (!inner.at_end()) {
        use_tree(inner);
        if (inner.at_end()) break;
        inner.expect_punct(',');
      }
      inner.expect_end();
      // `*` and a brace group end the tree, so they leave without looking for a rename.
      return;
    }
    const Token* name = input.peek();
    if (name != nullptr && name->kind == TokenKind::Ident &&
        (name->is_ident("self") || name->is_ident("super") || name->is_ident("crate") ||
         name->is_ident("Self"))) {
      input.next();
    } else {
      input.expect_ident();
    }
    // Without another `::` the last name was the imported one, and only then may `as` follow.
    if (!input.peek_punct_seq("::")) break;
    input.expect_punct_seq("::");
  }
  skip_rename(input);
}

void macro_rules_item(ParseStream& input, Item& item) {
  item.kind = ItemKind::Macro;
  const Token* start = input.position();
  QPath* path = input.arena().make<QPath>();
  // `macro_rules` is read as an ordinary path, so the item gets the macro's path as a child and
  // the defined name as its ident.
  path->path = parse_path(input, false);
  path->tokens = input.since(start);
  item.children.push(input.arena(), path);
  input.expect_punct('!');
  item.ident = input.expect_ident();
  bool brace = input.peek_group(Delimiter::Brace);
  if (!brace && !input.peek_group(Delimiter::Parenthesis) &&
      !input.peek_group(Delimiter::Bracket)) {
    input.fail("expected `{`, `(` or `[`");
  }
  // Steps over the whole group; the rules inside are not parsed.
  input.next();
  // Only the brace form can do without a closing `;`.
  if (!brace) input.expect_punct(';');
}

// Looks for a path followed by `!`. A segment with its `::` is three tokens: for `a::b::c!`, `n`
// goes 0, 3, 6 and `!` is found at 7. A segment that is not an identifier, as in `a::<T>`, ends
// the search with false.
bool peek_macro_item(const ParseStream& input) {
  std::size_t n = 0;
  if (colon2_at(input, 0)) n = 2;
  while (input.peek_any_ident(n)) {
    if (input.peek_punct('!', n + 1)) return true;
    if (!colon2_at(input, n + 1)) return false;
    n += 3;
  }
  return false;
}

}  // namespace

// Tells whether an item starts here, using lookahead alone. Macro calls other than `macro_rules!`
// give false, although parse_item_rest accepts them as items.
bool peek_item(const ParseStream& input) {
  const Token* next = input.peek();
  // A raw identifier such as `r#fn` is a name, not a keyword.
  if (next == nullptr || next->kind != TokenKind::Ident || next->raw) return false;
  const Str word = next->text;
  if (word == "pub" || word == "fn" || word == "struct" || word == "enum" || word == "type" ||
      word == "trait" || word == "impl" || word == "mod" || word == "use" || word == "extern") {
    return true;
  }
  if (word == "macro_rules") return input.peek_punct('!', 1);
  // Both words are also ordinary names. `union U` starts an item, but `union = x` and `union as
  // u8` do not, because `=` is no identifier and `as` is reserved.
  if (word == "union" || word == "auto") {
    const Token* after = input.peek(1);
    return after != nullptr && after->kind == TokenKind::Ident && !is_reserved(*after) &&
           (word == "union" || after->is_ident("trait"));
  }
  if (word == "static") {
    // `static || x` and `static move || x` are closures, so a name or `mut` must follow.
    return input.peek_ident("mut", 1) || (input.peek_any_ident(1) && !input.peek_ident("move", 1));
  }
  if (word == "const") {
    if (is_fn_qualifier_run(input, 0)) return true;
    // Constant blocks `const { ... }` and closures such as `const move || x` are ruled out here.
    // peek_any_ident(1) must stay ahead of the dereference, since it establishes that a token is
    // there.
    return input.peek_ident("_", 1) || (input.peek_any_ident(1) && !is_reserved(*input.peek(1)) &&
                                        !input.peek_ident("move", 1));
  }
  if (word == "unsafe") {
    // `unsafe { ... }` matches none of these and stays an expression.
    return is_fn_qualifier_run(input, 0) || input.peek_ident("impl", 1) ||
           input.peek_ident("trait", 1) || input.peek_ident("auto", 1) ||
           input.peek_ident("extern", 1) || input.peek_ident("mod", 1);
  }
  // Likewise, `async { ... }` and `async move { ... }` have no `fn` and are not items.
  if (word == "async" || word == "safe") return is_fn_qualifier_run(input, 0);
  return false;
}

// Expects the outer attributes already consumed and passed in. Attributes and visibility come
// first among the children, and each branch appends its own parts behind them.
const Item* parse_item_rest(ParseStream& input, const List<Attribute>& attrs) {
  check_stack();
  Arena& arena = input.arena();
  // The item's range begins at its first attribute, which lies before the current position.
  const Token* start = attrs.empty() ? input.position() : attrs.front().value.tokens.begin;
  Item* item = arena.make<Item>();
  push_attrs(arena, item->children, attrs);
  item->children.push(arena, arena.make<Visibility>(parse_visibility(input)));
  // Dropped only when another identifier follows, so that a macro path beginning with `default` is
  // kept.
  if (input.peek_ident("default") && input.peek_any_ident(1)) input.next();

  // Must be tested first: `const`, `unsafe`, `safe` and `extern` also begin other items, and only
  // the full run up to `fn` tells them apart.
  if (is_fn_qualifier_run(input, 0)) {
    fn_item(input, *item);
  } else if (input.peek_ident("struct") || input.peek_ident("union")) {
    struct_item(input, *item);
  } else if (input.peek_ident("enum")) {
    enum_item(input, *item);
  } else if (input.peek_ident("const") || input.peek_ident("static") ||
             ((input.peek_ident("safe") || input.peek_ident("unsafe")) &&
              input.peek_ident("static", 1))) {
    // const_item reads the kind from the next token, so a leading `safe` or `unsafe` has to go
    // first.
    if (!input.peek_ident("const") && !input.peek_ident("static")) input.next();
    const_item(input, *item);
  } else if (input.peek_ident("type")) {
    type_item(input, *item);
  } else if (input.peek_ident("trait") || input.peek_ident("auto") ||
             (input.peek_ident("unsafe") &&
              (input.peek_ident("trait", 1) || input.peek_ident("auto", 1)))) {
    trait_item(input, *item);
  } else if (input.peek_ident("impl") ||
             (input.peek_ident("unsafe") && input.peek_ident("impl", 1))) {
    impl_item(input, *item);
  } else if (input.peek_ident("use")) {
    item->kind = ItemKind::Use;
    input.next();
    use_tree(input);
    input.expect_punct(';');
  } else if (input.peek_ident("mod") ||
             (input.peek_ident("unsafe") && input.peek_ident("mod", 1))) {
    item->kind = ItemKind::Mod;
    if (input.peek_ident("unsafe")) input.next();
    input.next();
    item->ident = input.expect_ident();
    if (input.peek_punct(';')) {
      input.next();
    } else {
      ParseStream inner = input.group(input.expect_group(Delimiter::Brace));
      parse_item_list(inner, item->children);
    }
  } else if (input.peek_ident("extern") && input.peek_ident("crate", 1)) {
    item->kind = ItemKind::ExternCrate;
    input.next();
    input.next();
    item->ident = input.peek_ident("self") ? input.next() : input.expect_ident();
    skip_rename(input);
    input.expect_punct(';');
  } else if (input.peek_ident("extern") ||
             (input.peek_ident("unsafe") && input.peek_ident("extern", 1))) {
    item->kind = ItemKind::ForeignMod;
    if (input.peek_ident("unsafe")) input.next();
    input.next();
    const Token* abi = input.peek();
    if (abi != nullptr && abi->kind == TokenKind::Literal) input.next();
    ParseStream inner = input.group(input.expect_group(Delimiter::Brace));
    parse_item_list(inner, item->children);
  } else if (input.peek_ident("macro_rules") && input.peek_punct('!', 1)) {
    macro_rules_item(input, *item);
  } else if (peek_macro_item(input)) {
    item->kind = ItemKind::Macro;
    Path path = parse_path(input, false);
    const Macro* mac = arena.make<Macro>(parse_macro(input, path));
    // As with `macro_rules!`, `m! { ... }` stands alone while `m!(...)` and `m![...]` need a `;`.
    bool brace = mac->delimiter() == Delimiter::Brace;
    item->children.push(arena, mac);
    if (!brace) input.expect_punct(';');
  } else {
    input.fail("expected an item");
  }
  item->tokens = input.since(start);
  return item;
}

// Reads to the end of the stream and appends to `out`, which may already hold the parent's own
// children. Inner attributes come first, since they can only stand at the top of a body.
void parse_item_list(ParseStream& input, Children& out) {
  Arena& arena = input.arena();
  push_attrs(arena, out, parse_inner_attributes(input));
  while (!input.at_end()) {
    // Stray semicolons between items are skipped and leave no node.
    if (input.peek_punct(';')) {
      input.next();
      continue;
    }
    List<Attribute> attrs = parse_outer_attributes(input);
    out.push(arena, parse_item_rest(input, attrs));
  }
}

}  // namespace detail

const Item* parse_item(ParseStream& input) {
  return detail::guarded(input, [&] {
    // Attributes are read here because parse_item_rest takes them as an argument; parse_item_list
    // does the same for nested items.
    List<Attribute> attrs = parse_outer_attributes(input);
    return detail::parse_item_rest(input, attrs);
  });
}

}  // namespace nw::syntax

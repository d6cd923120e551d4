// Attributes, meta items and visibility.
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

using detail::enter;

namespace {

// Reads a path, then lets the next token choose the form: `derive(Clone)` becomes a list, `path =
// "x"` a name-value pair, and a bare `test` keeps the default kind. The contents of a list are not
// parsed here; only its group token is recorded.
const Meta* parse_meta(ParseStream& input) {
  enter(input);
  // `$m:meta` substituted into a list or an attribute puts the meta item in
  // an invisible group, which reads as if its contents stood there.
  if (input.peek_group(Delimiter::None) && (input.peek(1) == nullptr || input.peek_punct(',', 1))) {
    // The group is unwrapped only when it makes up the whole item, that is, when the end or a
    // comma follows. Otherwise it may be just the start of one, such as a substituted path before
    // `=`. Nested groups are peeled off by the recursion.
    ParseStream grouped = input.group(input.next());
    const Meta* meta = parse_meta(grouped);
    grouped.finish_lazily();
    return meta;
  }
  const Token* start = input.position();
  auto* meta = detail::make<Meta>(input);
  meta->path = detail::parse_meta_path(input);
  const Token* t = input.peek();
  // An invisible group after the path is not a list body, so it is left unread here.
  if (t != nullptr && t->kind == TokenKind::Open && t->delimiter != Delimiter::None) {
    meta->kind = Meta::Kind::List;
    meta->group = input.next();
  } else if (detail::peek_eq(input)) {
    meta->kind = Meta::Kind::NameValue;
    meta->eq = input.next();
    // Checked before the expression parser runs, so `name =` and `name = ,` get the same message.
    if (input.at_end() || input.peek_punct(',')) input.fail("expected an expression");
    meta->value = parse_expr(input);
  }
  meta->tokens = input.since(start);
  return meta;
}

// `#` or `#!` already checked; reads through the brackets.
Attribute parse_attribute(ParseStream& input, bool inner) {
  const Token* start = input.position();
  Attribute attr;
  attr.pound = input.expect_punct('#');
  if (inner) attr.bang = input.expect_punct('!');
  attr.bracket = input.expect_group(Delimiter::Bracket);
  ParseStream content = input.group(attr.bracket);
  // `#[$m]` with a `$m:meta` substitution is read through by parse_meta.
  attr.meta = parse_meta(content);
  content.finish_lazily();
  attr.tokens = input.since(start);
  return attr;
}

}  // namespace

List<Attribute> parse_outer_attributes(ParseStream& input) {
  List<Attribute> attrs;
  // The bracket must directly follow the `#`, so `#![...]` ends the loop with nothing consumed and
  // is left to the caller.
  while (input.peek_punct('#') && input.peek_group(Delimiter::Bracket, 1)) {
    attrs.push(input.arena(), parse_attribute(input, false));
  }
  return attrs;
}

List<Attribute> parse_inner_attributes(ParseStream& input) {
  List<Attribute> attrs;
  while (input.peek_punct('#') && input.peek_punct('!', 1) &&
         input.peek_group(Delimiter::Bracket, 2)) {
    attrs.push(input.arena(), parse_attribute(input, true));
  }
  return attrs;
}

List<Meta> parse_meta_list(TokenRange inner, ParseState& state) {
  // Remembers whether the unread mark was already set on entry. Only a mark that appears during
  // this call is raised at the end.
  const bool was_clean = !state.has_unread_in_group;
  ParseStream input(inner, state);
  List<Meta> list;
  try {
    check_stack();
  } catch (const NestingTooDeep&) {
    // Turns the stack check's exception into a ParseError, so this failure reaches callers in the
    // same form as a syntax error.
    throw ParseError("nesting too deep", kCallSite, kCallSite);
  }
  while (!input.at_end()) {
    list.push(state.arena, *parse_meta(input));
    // A trailing comma is accepted: `a, b,` and `a, b` both give two items, but only the first
    // form records a `punct` on the last. In `a b` the missing comma is an error.
    if (input.at_end()) break;
    list.back().punct = input.expect_punct(',');
  }
  if (was_clean) state.throw_if_unread();
  return list;
}

Visibility parse_visibility(ParseStream& input) {
  const Token* start = input.position();
  Visibility vis;
  if (input.peek_group(Delimiter::None)) {
    // `$v:vis`: an empty group for no visibility, else the visibility inside.
    const Token* open = input.peek();
    // Looks inside without advancing `input`, so a group that holds something else, such as a
    // substituted type, is still there for the caller.
    ParseStream inner = input.group(open);
    if (inner.at_end()) {
      input.next();
      vis.tokens = input.since(start);
      return vis;
    }
    if (!inner.peek_ident("pub")) return vis;
    input.next();
    Visibility grouped = parse_visibility(inner);
    inner.expect_end();
    // Widens the range from the tokens inside to the whole invisible group as it stands in
    // `input`.
    grouped.tokens = input.since(start);
    return grouped;
  }
  if (!input.peek_ident("pub")) return vis;
  input.next();
  vis.kind = Visibility::Kind::Public;
  if (input.peek_group(Delimiter::Parenthesis)) {
    const Token* open = input.peek();
    TokenRange contents = group_contents(open);
    bool restricted = false;
    // Parentheses after `pub` may instead begin a tuple type, as in the field `pub (A, B)`.
    // Requiring a single token also leaves `pub (crate::A)` unread for the type parser.
    if (contents.size() == 1 &&
        (contents.begin->is_ident("crate") || contents.begin->is_ident("self") ||
         contents.begin->is_ident("super"))) {
      restricted = true;
    } else if (!contents.empty() && contents.begin->is_ident("in")) {
      restricted = true;
    }
    if (restricted) {
      ParseStream inner = input.group(input.next());
      // `pub(in a::b)` drops the `in` and keeps `a::b`, while `pub(crate)` is read directly as a
      // one-segment path.
      if (inner.peek_ident("in")) inner.next();
      vis.kind = Visibility::Kind::Restricted;
      vis.in_path = input.arena().make<Path>(detail::parse_mod_style_path(inner));
      inner.expect_end();
    }
  }
  vis.tokens = input.since(start);
  return vis;
}

}  // namespace nw::syntax

// Paths and their generic arguments.
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

using detail::enter;

// Reads Rust paths and their generic arguments out of a token stream and into arena-held nodes.
// parse_path takes an optional leading `::` and hands over to parse_path_segments, which loops
// over parse_path_segment. A segment's `<...>` goes through parse_angle_args to
// parse_generic_argument, which calls parse_type and so can come back to parse_path for nested
// types. Meta paths and mod-style paths skip generics and share parse_ident_path. Each node's
// `tokens` is the run from the position saved at its start to the current one, so it must be
// recorded after the node's last token is read.
bool Path::is_ident(Str word) const {
  const Token* ident = get_ident();
  return ident != nullptr && ident->is_ident(word);
}

// Null unless the path is one bare word: `debug` gives its token, while `::debug`, `a::b` and
// `Vec<u8>` all give null.
const Token* Path::get_ident() const {
  if (leading_colon != nullptr || segments.size() != 1) return nullptr;
  const PathSegment& segment = segments.front().value;
  if (segment.has_arguments()) return nullptr;
  return segment.ident;
}

namespace {

// Reserved words that Rust still lets stand as a path segment; parse_segment_ident takes them with
// next() before expect_ident gets a say.
bool is_path_keyword(const Token& t) {
  return t.is_ident("self") || t.is_ident("super") || t.is_ident("crate") || t.is_ident("Self");
}

const Token* parse_segment_ident(ParseStream& input) {
  const Token* t = input.peek();
  if (t != nullptr && is_path_keyword(*t)) return input.next();
  return input.expect_ident();
}

// A literal, `true`, `false`, a block or a negative literal: the start of a
// const generic argument rather than a type.
bool starts_const_argument(const ParseStream& input) {
  const Token* t = input.peek();
  if (t == nullptr) return false;
  if (t->kind == TokenKind::Literal || t->is_ident("true") || t->is_ident("false") ||
      t->is_open(Delimiter::Brace)) {
    return true;
  }
  // A minus sign alone decides nothing; a literal has to follow it, as in `-1`.
  if (t->is_punct('-')) {
    const Token* n = input.peek(1);
    return n != nullptr && n->kind == TokenKind::Literal;
  }
  // `$lit:literal` and `$e:expr` arrive as invisible groups.
  if (t->is_open(Delimiter::None) && t->group_len > 2) {
    // The length check above comes first so that this reads a token inside the group. A group that
    // starts with an ordinary identifier gives false and is left to the type parser.
    const Token& first = t[1];
    return first.kind == TokenKind::Literal || first.is_punct('-') ||
           first.is_open(Delimiter::Brace) || first.is_ident("true") || first.is_ident("false");
  }
  return false;
}

// Tries the forms in a fixed order: lifetime, constant, then type. A name before `=` or `:` looks
// like a type until the next token is seen, so `Item = u8` is first read as the type `Item` and
// then turned into a binding.
GenericArgument parse_generic_argument(ParseStream& input) {
  enter(input);
  const Token* start = input.position();
  GenericArgument arg;
  if (input.peek_lifetime()) {
    const Lifetime lt = parse_lifetime(input);
    if (!input.peek_punct('+')) {
      arg.kind = GenericArgument::Kind::Lifetime;
      arg.lifetime = lt;
      arg.tokens = input.since(start);
      return arg;
    }
    input.reset(start);  // `'a + Trait`: a bare trait object
  }
  if (input.peek_group(Delimiter::None) && starts_const_argument(input)) {
    // `$lit:literal` or `$e:expr`: the group is the whole argument.
    const Token* open = input.next();
    // The sub-stream spans the group with its delimiters, so parse_expr meets the group as one
    // operand and cannot run on into the `,` or `>` after it.
    ParseStream one(TokenRange{open, input.position()}, input.state());
    arg.kind = GenericArgument::Kind::Const;
    arg.value = parse_expr(one);
    arg.tokens = input.since(start);
    return arg;
  }
  if (starts_const_argument(input)) {
    arg.kind = GenericArgument::Kind::Const;
    arg.value = parse_const_argument(input);
    arg.tokens = input.since(start);
    return arg;
  }
  const Type* ty = parse_type(input);
  const TypePath* path = ty->as<TypePath>();
  // Only a single segment without a qualified self, leading `::` or parenthesized arguments can
  // name an associated item. Angle arguments are allowed, and for `Item<'a> = T` they move to
  // `arg.generics`.
  const bool plain = path != nullptr && path->qself == nullptr &&
                     path->path.leading_colon == nullptr && path->path.segments.size() == 1 &&
                     path->path.segments.front().value.parenthesized == nullptr;
  if (plain && (detail::peek_eq(input) || detail::peek_colon(input))) {
    const PathSegment& segment = path->path.segments.front().value;
    arg.ident = segment.ident;
    arg.generics = segment.angle;
    if (detail::peek_eq(input)) {
      input.next();
      // The token after `=` picks the kind: `N = 3` becomes AssocConst and `Item = u8` AssocType.
      if (starts_const_argument(input)) {
        arg.kind = GenericArgument::Kind::AssocConst;
        arg.value = parse_const_argument(input);
      } else {
        arg.kind = GenericArgument::Kind::AssocType;
        arg.ty = parse_type(input);
      }
    } else {
      input.next();
      arg.kind = GenericArgument::Kind::Constraint;
      // Reads one bound per turn and stores the `+` on the bound before it. The loop test also
      // lets the list be empty or end in `+`, as in `Item: Copy +>`.
      while (!input.at_end() && !input.peek_punct(',') && !input.peek_punct('>')) {
        const List<TypeParamBound> one = parse_bounds(input, false);
        arg.bounds.push(input.arena(), one.front().value);
        if (!input.peek_punct('+')) break;
        arg.bounds.back().punct = input.next();
      }
    }
    arg.tokens = input.since(start);
    return arg;
  }
  arg.kind = GenericArgument::Kind::Type;
  arg.ty = ty;
  arg.tokens = input.since(start);
  return arg;
}

// Reads the arguments of `Fn(A, B) -> C`. Empty parentheses leave `inputs` empty, and a trailing
// comma is accepted because the loop tests for the end again.
const ParenthesizedArgs* parse_parenthesized_args(ParseStream& input) {
  const Token* open = input.expect_group(Delimiter::Parenthesis);
  ParseStream inner = input.group(open);
  auto* args = detail::make<ParenthesizedArgs>(input);
  while (!inner.at_end()) {
    args->inputs.push(input.arena(), parse_type(inner));
    if (inner.at_end()) break;
    args->inputs.back().punct = inner.expect_punct(',');
  }
  if (input.peek_punct_seq("->")) {
    input.expect_punct_seq("->");
    // Without plus, so in `Fn() -> A + Send` the `+ Send` stays for the enclosing list of bounds.
    args->output = parse_type_no_plus(input);
  }
  return args;
}

}  // namespace

namespace detail {

// With `expr_style` set, a bare `<` is left alone because `a < b` is a comparison there; generics
// then need `::<`. Parentheses are likewise left to the caller, since `f(x)` is a call.
PathSegment parse_path_segment(ParseStream& input, bool expr_style) {
  enter(input);
  const Token* start = input.position();
  PathSegment segment;
  segment.ident = parse_segment_ident(input);
  if (!expr_style && detail::peek_lt(input)) {
    segment.angle = detail::parse_angle_args(input, nullptr);
  } else if (input.peek_punct_seq("::") && input.peek_punct('<', 2) &&
             !input.peek_punct_seq("::<=")) {
    // `::` is two tokens, which is why the test above looks for `<` at offset 2; nothing is
    // consumed until the whole `::<` is seen.
    const Token* colon2 = input.expect_punct_seq("::");
    segment.angle = detail::parse_angle_args(input, colon2);
  } else if (!expr_style && input.peek_group(Delimiter::Parenthesis)) {
    segment.parenthesized = parse_parenthesized_args(input);
  }
  segment.tokens = input.since(start);
  return segment;
}

// `colon2` is the `::` of `::<`, already consumed by the caller, or null when the list opens
// directly with `<`.
const AngleBracketedArgs* parse_angle_args(ParseStream& input, const Token* colon2) {
  auto* args = make<AngleBracketedArgs>(input);
  args->colon2 = colon2;
  input.expect_punct('<');
  while (!input.peek_punct('>')) {
    args->args.push(input.arena(), parse_generic_argument(input));
    // Ends the list when no comma follows the argument; the loop's own test covers `<>` and a
    // trailing comma as in `<A, B,>`.
    if (input.peek_punct('>')) break;
    args->args.back().punct = input.expect_punct(',');
  }
  input.expect_punct('>');
  return args;
}

namespace {

// Any identifier, keywords included: the words of a meta path.
const Token* parse_any_ident(ParseStream& input) {
  if (!input.peek_any_ident()) input.fail("expected identifier");
  return input.next();
}

// A path whose segments are bare identifiers, each read by `read_ident`.
Path parse_ident_path(ParseStream& input, const Token* (*read_ident)(ParseStream&)) {
  const Token* start = input.position();
  Path path;
  if (input.peek_punct_seq("::")) path.leading_colon = input.expect_punct_seq("::");
  for (;;) {
    PathSegment segment;
    segment.ident = read_ident(input);
    // Measured from the identifier itself, so the segment's run leaves out the `::` on either
    // side.
    segment.tokens = input.since(segment.ident);
    path.segments.push(input.arena(), segment);
    // Once a `::` is taken another word must follow, so a path cannot end in `::`.
    if (!input.peek_punct_seq("::")) break;
    path.segments.back().punct = input.expect_punct_seq("::");
  }
  path.tokens = input.since(start);
  return path;
}

}  // namespace

Path parse_meta_path(ParseStream& input) { return parse_ident_path(input, parse_any_ident); }

// Unlike a meta path, this admits only the keywords that parse_segment_ident knows.
Path parse_mod_style_path(ParseStream& input) {
  return parse_ident_path(input, parse_segment_ident);
}

// Appends to `path` rather than starting afresh: parse_qualified_path passes one that may already
// hold the trait's segments.
void parse_path_segments(ParseStream& input, Path& path, bool expr_style) {
  for (;;) {
    path.segments.push(input.arena(), parse_path_segment(input, expr_style));
    // A `::` directly before a parenthesis is left unread for the caller.
    if (!input.peek_punct_seq("::") || input.peek_group(Delimiter::Parenthesis, 2)) break;
    path.segments.back().punct = input.expect_punct_seq("::");
  }
}

}  // namespace detail

Path parse_path(ParseStream& input, bool expr_style) {
  enter(input);
  const Token* start = input.position();
  Path path;
  if (input.peek_punct_seq("::")) path.leading_colon = input.expect_punct_seq("::");
  detail::parse_path_segments(input, path, expr_style);
  path.tokens = input.since(start);
  return path;
}

}  // namespace nw::syntax

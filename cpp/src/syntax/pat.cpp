// Patterns.
// build: cold
#include "nullwipe/stack_guard.hpp"
#include "syntax/expr_internal.hpp"

namespace nw::syntax {
namespace detail {

// Parses Rust patterns into `Pat` nodes in the stream's arena. `parse_pat_top` splits alternatives
// at `|` and hands each to `parse_pat_no_top`, which chooses the kind from the leading tokens; the
// contents of groups go back to `parse_pat_top`, so alternatives may nest there. A node is created
// with its kind, filled with children, and closed by `finish_pat`, which records the tokens read
// since its start. `take_range_op` expects the cursor to be on a range operator, since it takes
// two tokens whenever it sees neither three-character form.
TokenRange take_range_op(ParseStream& input) {
  const Token* start = input.position();
  std::size_t length = input.peek_punct_seq("..=") || input.peek_punct_seq("...") ? 3 : 2;
  for (std::size_t i = 0; i < length; ++i) input.next();
  return input.since(start);
}

namespace {

Pat* make_pat(const ParseStream& input, PatKind kind) {
  Pat* pat = input.arena().make<Pat>();
  pat->kind = kind;
  return pat;
}

// Call this after the last token of the pattern is consumed, since the range ends at the current
// position.
const Pat* finish_pat(Pat* pat, const ParseStream& input, const Token* start) {
  pat->tokens = input.since(start);
  return pat;
}

// Matches `..=` and `...` too, as both begin with the same two joined dots.
bool peek_range_op(const ParseStream& input) { return input.peek_punct_seq(".."); }

bool peek_path_start(const ParseStream& input) {
  const Token* next = input.peek();
  return next != nullptr && (input.peek_punct('<') || input.peek_punct_seq("::") ||
                             (next->kind == TokenKind::Ident && !is_reserved(*next)));
}

// A literal, possibly negative: `1`, `-1`, `b'a'`.
const Pat* literal_pat(ParseStream& input) {
  const Token* start = input.position();
  Pat* pat = make_pat(input, PatKind::Lit);
  if (input.peek_punct('-')) input.next();
  if (!is_literal(input.peek())) input.fail("expected a literal");
  // The sign is not part of `lit`: `-1` stores the token `1` there, and the minus appears only in
  // `tokens`.
  pat->lit = input.next();
  return finish_pat(pat, input, start);
}

// Used for range ends, where a name such as `MAX` in `0..=MAX` must be a path and not a new
// binding.
const Pat* path_pat(ParseStream& input) {
  const Token* start = input.position();
  Pat* pat = make_pat(input, PatKind::Path);
  Arena& arena = input.arena();
  pat->children.push(arena, arena.make<QPath>(parse_qpath(input, true)));
  return finish_pat(pat, input, start);
}

// The end of `a..=b`: a literal or a path.
bool peek_range_end(const ParseStream& input) {
  return is_literal(input.peek()) || (input.peek_punct('-') && is_literal(input.peek(1))) ||
         peek_path_start(input);
}

const Pat* range_end(ParseStream& input) {
  return peek_path_start(input) ? path_pat(input) : literal_pat(input);
}

// `lo..=hi`, `lo...hi`, `lo..hi`, `lo..`, given the start.
const Pat* range_from(ParseStream& input, const Pat* lo) {
  Pat* pat = make_pat(input, PatKind::Range);
  pat->children.push(input.arena(), lo);
  pat->op = take_range_op(input);
  // A three-token operator needs an end, so `1..=` alone fails in `range_end`. `1..` is complete
  // with the start as its only child.
  bool needs_end = pat->op.size() == 3;
  if (needs_end || peek_range_end(input)) pat->children.push(input.arena(), range_end(input));
  // The start was consumed before this call, so the range takes its beginning from there.
  return finish_pat(pat, input, lo->tokens.begin);
}

// The contents of `(...)` or `[...]`: patterns separated by commas.
void pattern_list(ParseStream& input, const Token* open, Children& out, bool& trailing_comma) {
  ParseStream inner = input.group(open);
  // Reports whether the last element was followed by a comma, which is how the caller tells `(a)`
  // from `(a,)`. It is cleared after each pattern and set after each comma.
  trailing_comma = false;
  while (!inner.at_end()) {
    out.push(input.arena(), parse_pat_top(inner));
    trailing_comma = false;
    if (inner.at_end()) break;
    inner.expect_punct(',');
    trailing_comma = true;
  }
  inner.expect_end();
}

void struct_pat_fields(ParseStream& input, const Token* open, Pat& pat) {
  ParseStream inner = input.group(open);
  Arena& arena = input.arena();
  while (!inner.at_end()) {
    const Token* start = inner.position();
    List<Attribute> attrs = parse_outer_attributes(inner);
    if (inner.peek_punct_seq("..")) {
      const Token* dots = inner.position();
      inner.next();
      inner.next();
      pat.op = inner.since(dots);
      // `..` must come last: the jump leads to `expect_end`, which rejects anything after it, even
      // a comma. A filled `pat.op` marks its presence.
      break;
    }
    Pat* field = make_pat(inner, PatKind::FieldPat);
    push_attrs(arena, field->children, attrs);
    const Token* name = inner.peek();
    // The explicit form is `name: pattern`, or `0: pattern` for a tuple index, which is a literal
    // token. Anything else is read as the shorthand that binds a variable of the field's name.
    bool named_member = name != nullptr &&
                        (name->kind == TokenKind::Literal ||
                         (name->kind == TokenKind::Ident && !is_reserved(*name))) &&
                        inner.peek_punct(':', 1);
    if (named_member) {
      inner.next();
      inner.next();
      field->member = name->kind == TokenKind::Ident ? member_name(arena, *name) : name->text;
      field->children.push(arena, parse_pat_top(inner));
    } else {
      // `box` sets no flag and survives only in the field's tokens, unlike `ref` and `mut` below.
      if (inner.peek_ident("box")) inner.next();
      if (inner.peek_ident("ref")) {
        inner.next();
        field->by_ref = true;
      }
      if (inner.peek_ident("mut")) {
        inner.next();
        field->mut = true;
      }
      field->member = member_name(arena, *inner.expect_ident());
    }
    // `start` was taken before the attributes, so the field's tokens include them.
    pat.children.push(arena, finish_pat(field, inner, start));
    if (inner.at_end()) break;
    inner.expect_punct(',');
  }
  inner.expect_end();
}

}  // namespace

// Reads one pattern and leaves any `|` for `parse_pat_top`. The branches run from the most
// specific first tokens to paths, and the order matters: `_`, `box`, `ref` and `mut` are
// identifier tokens too and must be handled before the path and binding cases.
const Pat* parse_pat_no_top(ParseStream& input) {
  check_stack();
  Arena& arena = input.arena();
  const Token* start = input.position();
  const Token* next = input.peek();
  if (next == nullptr) input.fail("expected a pattern");

  if (next->is_open(Delimiter::None)) {
    Pat* pat = make_pat(input, PatKind::Group);
    const Token* open = input.next();
    ParseStream inner = input.group(open);
    // The substituted tokens may hold alternatives, so they are parsed from the top level and stay
    // together as one group.
    pat->children.push(arena, parse_pat_top(inner));
    inner.expect_end();
    return finish_pat(pat, input, start);
  }
  if (next->is_ident("_")) {
    input.next();
    return finish_pat(make_pat(input, PatKind::Wild), input, start);
  }
  if (peek_range_op(input)) {
    // Has to be read before `take_range_op` consumes the operator.
    bool inclusive = input.peek_punct_seq("..=");
    Pat* pat = make_pat(input, PatKind::Rest);
    pat->op = take_range_op(input);
    // A bare `..` stays `Rest`, while `..5` becomes a `Range` whose only child is the end. In
    // `range_from` a single child is the start instead; the two differ in whether `op` begins at
    // the pattern's first token.
    if (inclusive || peek_range_end(input)) {
      pat->kind = PatKind::Range;
      pat->children.push(arena, range_end(input));
    }
    return finish_pat(pat, input, start);
  }
  if (input.peek_punct('&')) {
    Pat* pat = make_pat(input, PatKind::Reference);
    input.next();
    if (input.peek_ident("mut")) input.next();
    pat->op = input.since(start);
    // Binds tighter than `|`, so `&a | b` is `&a` or `b`. One `&` is taken per call, which makes
    // `&&x` a reference inside a reference.
    pat->children.push(arena, parse_pat_no_top(input));
    return finish_pat(pat, input, start);
  }
  if (next->is_open(Delimiter::Parenthesis) || next->is_open(Delimiter::Bracket)) {
    bool slice = next->delimiter == Delimiter::Bracket;
    Pat* pat = make_pat(input, slice ? PatKind::Slice : PatKind::Tuple);
    bool trailing_comma = false;
    pattern_list(input, input.next(), pat->children, trailing_comma);
    // `(a)` is mere parentheses, but `(a,)`, `()` and `(..)` remain tuples.
    if (!slice && pat->children.size() == 1 && !trailing_comma &&
        pat->children.front().value.pat()->kind != PatKind::Rest) {
      pat->kind = PatKind::Paren;
    }
    return finish_pat(pat, input, start);
  }
  if (next->is_ident("box")) {
    Pat* pat = make_pat(input, PatKind::Box);
    input.next();
    pat->children.push(arena, parse_pat_no_top(input));
    return finish_pat(pat, input, start);
  }
  if (next->is_ident("const") && input.peek_group(Delimiter::Brace, 1)) {
    Pat* pat = make_pat(input, PatKind::ConstBlock);
    input.next();
    pat->children.push(arena, parse_block_expr(input, {}));
    return finish_pat(pat, input, start);
  }
  if (next->is_ident("ref") || next->is_ident("mut")) {
    Pat* pat = make_pat(input, PatKind::Ident);
    if (input.peek_ident("ref")) {
      input.next();
      pat->by_ref = true;
    }
    if (input.peek_ident("mut")) {
      input.next();
      pat->mut = true;
    }
    // `expect_ident` refuses keywords, so `self` is let through separately for `mut self`.
    const Token* name = input.peek_ident("self") ? input.next() : input.expect_ident();
    pat->member = member_name(arena, *name);
    if (input.peek_punct('@')) {
      input.next();
      // Only one pattern belongs to the binding: in `ref x @ 1 | 2` the `2` is a separate
      // alternative.
      pat->children.push(arena, parse_pat_no_top(input));
    }
    return finish_pat(pat, input, start);
  }
  if (is_literal(next) || (input.peek_punct('-') && is_literal(input.peek(1)))) {
    const Pat* lit = literal_pat(input);
    // What follows decides the kind: `1` is returned as it is, whereas in `1..=9` it becomes the
    // first child of a range.
    return peek_range_op(input) ? range_from(input, lit) : lit;
  }
  if (!peek_path_start(input)) input.fail("expected a pattern");

  // A lone identifier binds a name, unless a path, call, struct, macro or
  // range goes on from it.
  bool lone_ident = next->kind == TokenKind::Ident && !colon2_at(input, 1) &&
                    !input.peek_group(Delimiter::Parenthesis, 1) &&
                    !input.peek_group(Delimiter::Brace, 1) && !input.peek_punct('!', 1) &&
                    !input.peek_punct('.', 1);
  // These three name a path even when they stand alone, so they skip the binding case.
  if (lone_ident && !next->is_ident("Self") && !next->is_ident("super") &&
      !next->is_ident("crate")) {
    Pat* pat = make_pat(input, PatKind::Ident);
    pat->member = member_name(arena, *input.next());
    if (input.peek_punct('@')) {
      input.next();
      pat->children.push(arena, parse_pat_no_top(input));
    }
    return finish_pat(pat, input, start);
  }

  // The path is read first because only the token after it shows whether this is a macro, tuple
  // struct, struct or plain path.
  QPath qpath = parse_qpath(input, true);
  // A path with a qualified self type, as in `<T>::m`, cannot name a macro.
  if (qpath.qself == nullptr && input.peek_punct('!')) {
    Pat* pat = make_pat(input, PatKind::Macro);
    pat->children.push(arena, arena.make<Macro>(parse_macro(input, qpath.path)));
    return finish_pat(pat, input, start);
  }
  if (input.peek_group(Delimiter::Parenthesis)) {
    Pat* pat = make_pat(input, PatKind::TupleStruct);
    // The path is child 0 and the element patterns follow, so `Some(x)` has two children.
    pat->children.push(arena, arena.make<QPath>(qpath));
    bool trailing_comma = false;
    pattern_list(input, input.next(), pat->children, trailing_comma);
    return finish_pat(pat, input, start);
  }
  if (input.peek_group(Delimiter::Brace)) {
    Pat* pat = make_pat(input, PatKind::Struct);
    pat->children.push(arena, arena.make<QPath>(qpath));
    struct_pat_fields(input, input.next(), *pat);
    return finish_pat(pat, input, start);
  }
  Pat* path = make_pat(input, PatKind::Path);
  path->children.push(arena, arena.make<QPath>(qpath));
  const Pat* done = finish_pat(path, input, start);
  return peek_range_op(input) ? range_from(input, done) : done;
}

const Pat* parse_pat_top(ParseStream& input) {
  check_stack();
  const Token* start = input.position();
  // A leading `|` makes an `Or` node even for a single alternative: `| a` gives one child, plain
  // `a` gives none of this wrapping.
  bool leading = input.peek_punct('|') && !input.peek_punct_seq("||");
  if (leading) input.next();
  const Pat* first = parse_pat_no_top(input);
  auto peek_bar = [&] {
    // `||` and `|=` are operators of their own and stay unread for the caller.
    return input.peek_punct('|') && !input.peek_punct_seq("||") && !input.peek_punct_seq("|=");
  };
  if (!leading && !peek_bar()) return first;
  Pat* pat = make_pat(input, PatKind::Or);
  pat->children.push(input.arena(), first);
  while (peek_bar()) {
    input.next();
    pat->children.push(input.arena(), parse_pat_no_top(input));
  }
  return finish_pat(pat, input, start);
}

}  // namespace detail

const Pat* parse_pat(ParseStream& input) {
  // The recursive functions above call `check_stack` directly, without turning its exception into
  // a parse error as `enter` does, so outside callers come in through this wrapper.
  return detail::guarded(input, [&] { return detail::parse_pat_top(input); });
}

}  // namespace nw::syntax

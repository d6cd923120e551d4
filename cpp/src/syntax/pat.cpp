// Patterns.
#include <memory>

#include "nullwipe/stack_guard.hpp"
#include "syntax/expr_internal.hpp"

namespace nw::syntax {
namespace detail {

TokenRange take_range_op(ParseStream& input) {
  const Token* start = input.position();
  std::size_t length = input.peek_punct_seq("..=") || input.peek_punct_seq("...") ? 3 : 2;
  for (std::size_t i = 0; i < length; ++i) input.next();
  return input.since(start);
}

namespace {

std::shared_ptr<Pat> make(PatKind kind) {
  auto pat = std::make_shared<Pat>();
  pat->kind = kind;
  return pat;
}

Ptr<Pat> finish(std::shared_ptr<Pat> pat, const ParseStream& input, const Token* start) {
  pat->tokens = input.since(start);
  return pat;
}

bool peek_range_op(const ParseStream& input) { return input.peek_punct_seq(".."); }

bool peek_path_start(const ParseStream& input) {
  const Token* next = input.peek();
  return next != nullptr && (input.peek_punct('<') || input.peek_punct_seq("::") ||
                             (next->kind == TokenKind::Ident && !is_reserved(*next)));
}

// A literal, possibly negative: `1`, `-1`, `b'a'`.
Ptr<Pat> literal(ParseStream& input) {
  const Token* start = input.position();
  auto pat = make(PatKind::Lit);
  if (input.peek_punct('-')) input.next();
  if (!is_literal(input.peek())) input.fail("expected a literal");
  pat->lit = input.next();
  return finish(std::move(pat), input, start);
}

Ptr<Pat> path_pat(ParseStream& input) {
  const Token* start = input.position();
  auto pat = make(PatKind::Path);
  pat->children.push_back(parse_qpath(input, true));
  return finish(std::move(pat), input, start);
}

// The end of `a..=b`: a literal or a path.
bool peek_range_end(const ParseStream& input) {
  return is_literal(input.peek()) || (input.peek_punct('-') && is_literal(input.peek(1))) ||
         peek_path_start(input);
}

Ptr<Pat> range_end(ParseStream& input) {
  return peek_path_start(input) ? path_pat(input) : literal(input);
}

// `lo..=hi`, `lo...hi`, `lo..hi`, `lo..`, given the start.
Ptr<Pat> range_from(ParseStream& input, Ptr<Pat> lo) {
  auto pat = make(PatKind::Range);
  pat->children.push_back(lo);
  pat->op = take_range_op(input);
  bool needs_end = pat->op.size() == 3;
  if (needs_end || peek_range_end(input)) pat->children.push_back(range_end(input));
  return finish(std::move(pat), input, lo->tokens.begin);
}

// The contents of `(...)` or `[...]`: patterns separated by commas.
void pattern_list(ParseStream& input, const Token* open, std::vector<Child>& out,
                  bool& trailing_comma) {
  ParseStream inner = input.group(open);
  trailing_comma = false;
  while (!inner.at_end()) {
    out.push_back(parse_pat_top(inner));
    trailing_comma = false;
    if (inner.at_end()) break;
    inner.expect_punct(',');
    trailing_comma = true;
  }
  inner.expect_end();
}

void struct_fields(ParseStream& input, const Token* open, Pat& pat) {
  ParseStream inner = input.group(open);
  while (!inner.at_end()) {
    const Token* start = inner.position();
    std::vector<Attribute> attrs = parse_outer_attributes(inner);
    if (inner.peek_punct_seq("..")) {
      const Token* dots = inner.position();
      inner.next();
      inner.next();
      pat.op = inner.since(dots);
      break;
    }
    auto field = make(PatKind::FieldPat);
    push_attrs(field->children, std::move(attrs));
    const Token* name = inner.peek();
    bool named_member = name != nullptr &&
                        (name->kind == TokenKind::Literal ||
                         (name->kind == TokenKind::Ident && !is_reserved(*name))) &&
                        inner.peek_punct(':', 1);
    if (named_member) {
      inner.next();
      inner.next();
      field->member = name->kind == TokenKind::Ident ? name->ident_text() : name->text;
      field->children.push_back(parse_pat_top(inner));
    } else {
      if (inner.peek_ident("box")) inner.next();
      if (inner.peek_ident("ref")) {
        inner.next();
        field->by_ref = true;
      }
      if (inner.peek_ident("mut")) {
        inner.next();
        field->mut = true;
      }
      field->member = inner.expect_ident()->ident_text();
    }
    pat.children.push_back(finish(std::move(field), inner, start));
    if (inner.at_end()) break;
    inner.expect_punct(',');
  }
  inner.expect_end();
}

}  // namespace

Ptr<Pat> parse_pat_no_top(ParseStream& input) {
  check_stack();
  const Token* start = input.position();
  const Token* next = input.peek();
  if (next == nullptr) input.fail("expected a pattern");

  if (next->is_open(Delimiter::None)) {
    auto pat = make(PatKind::Group);
    const Token* open = input.next();
    ParseStream inner = input.group(open);
    pat->children.push_back(parse_pat_top(inner));
    inner.expect_end();
    return finish(std::move(pat), input, start);
  }
  if (next->is_ident("_")) {
    input.next();
    return finish(make(PatKind::Wild), input, start);
  }
  if (peek_range_op(input)) {
    bool inclusive = input.peek_punct_seq("..=");
    auto pat = make(PatKind::Rest);
    pat->op = take_range_op(input);
    if (inclusive || peek_range_end(input)) {
      pat->kind = PatKind::Range;
      pat->children.push_back(range_end(input));
    }
    return finish(std::move(pat), input, start);
  }
  if (input.peek_punct('&')) {
    auto pat = make(PatKind::Reference);
    input.next();
    if (input.peek_ident("mut")) input.next();
    pat->op = input.since(start);
    pat->children.push_back(parse_pat_no_top(input));
    return finish(std::move(pat), input, start);
  }
  if (next->is_open(Delimiter::Parenthesis) || next->is_open(Delimiter::Bracket)) {
    bool slice = next->delimiter == Delimiter::Bracket;
    auto pat = make(slice ? PatKind::Slice : PatKind::Tuple);
    bool trailing_comma = false;
    pattern_list(input, input.next(), pat->children, trailing_comma);
    if (!slice && pat->children.size() == 1 && !trailing_comma &&
        std::get<Ptr<Pat>>(pat->children[0])->kind != PatKind::Rest) {
      pat->kind = PatKind::Paren;
    }
    return finish(std::move(pat), input, start);
  }
  if (next->is_ident("box")) {
    auto pat = make(PatKind::Box);
    input.next();
    pat->children.push_back(parse_pat_no_top(input));
    return finish(std::move(pat), input, start);
  }
  if (next->is_ident("const") && input.peek_group(Delimiter::Brace, 1)) {
    auto pat = make(PatKind::ConstBlock);
    input.next();
    pat->children.push_back(parse_block_expr(input, {}));
    return finish(std::move(pat), input, start);
  }
  if (next->is_ident("ref") || next->is_ident("mut")) {
    auto pat = make(PatKind::Ident);
    if (input.peek_ident("ref")) {
      input.next();
      pat->by_ref = true;
    }
    if (input.peek_ident("mut")) {
      input.next();
      pat->mut = true;
    }
    const Token* name = input.peek_ident("self") ? input.next() : input.expect_ident();
    pat->member = name->ident_text();
    if (input.peek_punct('@')) {
      input.next();
      pat->children.push_back(parse_pat_no_top(input));
    }
    return finish(std::move(pat), input, start);
  }
  if (is_literal(next) || (input.peek_punct('-') && is_literal(input.peek(1)))) {
    Ptr<Pat> lit = literal(input);
    return peek_range_op(input) ? range_from(input, lit) : lit;
  }
  if (!peek_path_start(input)) input.fail("expected a pattern");

  // A lone identifier binds a name, unless a path, call, struct, macro or
  // range goes on from it.
  bool lone_ident = next->kind == TokenKind::Ident && !colon2_at(input, 1) &&
                    !input.peek_group(Delimiter::Parenthesis, 1) &&
                    !input.peek_group(Delimiter::Brace, 1) && !input.peek_punct('!', 1) &&
                    !input.peek_punct('.', 1);
  if (lone_ident && !next->is_ident("Self") && !next->is_ident("super") &&
      !next->is_ident("crate")) {
    auto pat = make(PatKind::Ident);
    pat->member = input.next()->ident_text();
    if (input.peek_punct('@')) {
      input.next();
      pat->children.push_back(parse_pat_no_top(input));
    }
    return finish(std::move(pat), input, start);
  }

  QPath qpath = parse_qpath(input, true);
  if (!qpath.qself && input.peek_punct('!')) {
    auto pat = make(PatKind::Macro);
    pat->children.push_back(parse_macro(input, std::move(qpath.path)));
    return finish(std::move(pat), input, start);
  }
  if (input.peek_group(Delimiter::Parenthesis)) {
    auto pat = make(PatKind::TupleStruct);
    pat->children.push_back(std::move(qpath));
    bool trailing_comma = false;
    pattern_list(input, input.next(), pat->children, trailing_comma);
    return finish(std::move(pat), input, start);
  }
  if (input.peek_group(Delimiter::Brace)) {
    auto pat = make(PatKind::Struct);
    pat->children.push_back(std::move(qpath));
    struct_fields(input, input.next(), *pat);
    return finish(std::move(pat), input, start);
  }
  auto path = make(PatKind::Path);
  path->children.push_back(std::move(qpath));
  Ptr<Pat> done = finish(std::move(path), input, start);
  return peek_range_op(input) ? range_from(input, done) : done;
}

Ptr<Pat> parse_pat_top(ParseStream& input) {
  check_stack();
  const Token* start = input.position();
  bool leading = input.peek_punct('|') && !input.peek_punct_seq("||");
  if (leading) input.next();
  Ptr<Pat> first = parse_pat_no_top(input);
  auto peek_bar = [&] {
    return input.peek_punct('|') && !input.peek_punct_seq("||") && !input.peek_punct_seq("|=");
  };
  if (!leading && !peek_bar()) return first;
  auto pat = make(PatKind::Or);
  pat->children.push_back(first);
  while (peek_bar()) {
    input.next();
    pat->children.push_back(parse_pat_no_top(input));
  }
  return finish(std::move(pat), input, start);
}

}  // namespace detail

Ptr<Pat> parse_pat(ParseStream& input) {
  return detail::guarded(input, [&] { return detail::parse_pat_top(input); });
}

}  // namespace nw::syntax

// What the expression, pattern, statement and block-item parsers share.
#pragma once

#include "nullwipe/expr.hpp"
#include "nullwipe/stack_guard.hpp"

namespace nw::syntax::detail {

// Where an expression stands, which changes how far it reaches.
struct ExprContext {
  // Conditions, `match` scrutinees and `for` iterators: `S { ... }` would
  // be taken for the body.
  bool no_struct = false;
  // `if` and `while` conditions and their `&&` chains.
  bool allow_let = false;
  // The start of a statement or match arm: a block-like expression ends it.
  bool statement = false;
};

const Expr* parse_expr_in(ParseStream& input, ExprContext context);
const Expr* parse_block_expr(ParseStream& input, const List<Attribute>& attrs);
const Pat* parse_pat_top(ParseStream& input);
const Pat* parse_pat_no_top(ParseStream& input);
// `<X as Tr>::a::b` or `a::b::<T>`, at `<`, `::` or an identifier.
QPath parse_qpath(ParseStream& input, bool expr_style);
const Block* parse_block_in(ParseStream& input);
// Whether the tokens ahead (after any outer attributes) begin an item.
bool peek_item(const ParseStream& input);
const Item* parse_item_rest(ParseStream& input, const List<Attribute>& attrs);
// Associated items of traits and impls and the items of extern blocks and
// inline modules, up to the end of `input`; inner attributes first.
void parse_item_list(ParseStream& input, Children& out);

// Reserved words that can never be a path segment or a binding name.
bool is_reserved(const Token& token);
// Whether `token` may begin an expression (operands that may be left out:
// `return`, `break`, the end of a range).
bool can_begin_expr(const ParseStream& input, bool no_struct);
bool is_block_like(const Expr& expr);
// `::` starting `n` steps ahead.
bool colon2_at(const ParseStream& input, std::size_t n);
inline bool is_literal(const Token* token) {
  return token != nullptr &&
         (token->kind == TokenKind::Literal || token->is_ident("true") || token->is_ident("false"));
}
// `..`, `..=` or `...`, the input being at `..`.
TokenRange take_range_op(ParseStream& input);

// Appends each attribute to `out` as a child.
void push_attrs(Arena& arena, Children& out, const List<Attribute>& attrs);
// The identifier's name as a member: its text, with `r#` when raw (made in
// the arena then).
Str member_name(Arena& arena, const Token& ident);

// Runs a parse step, turning running out of stack into a parse error at the
// current token.
template <class F>
auto guarded(ParseStream& input, F&& step) {
  try {
    return step();
  } catch (const NestingTooDeep&) {
    input.fail("nesting too deep");
  }
}

}  // namespace nw::syntax::detail

// Blocks and statements.
// build: cold
#include "nullwipe/stack_guard.hpp"
#include "syntax/expr_internal.hpp"

namespace nw::syntax {
namespace detail {
namespace {

// Parses blocks and the statements in them. parse_block_in opens a brace group and calls
// parse_stmt_in until the group is used up, and a statement can lead back to parse_block_in, as
// with `let ... else`. parse_block and parse_stmt are the outer entries and run under guarded(),
// while the inner functions call each other directly and check the stack on each entry. A
// statement's first tokens pick its kind: a lone `;`, then `let`, then an item, and an expression
// for the rest.
const Stmt* parse_stmt_in(ParseStream& input) {
  check_stack();
  Arena& arena = input.arena();
  const Token* start = input.position();
  Stmt* stmt = arena.make<Stmt>();
  if (input.peek_punct(';')) {
    stmt->semi = input.next();
    stmt->tokens = input.since(start);
    return stmt;
  }
  List<Attribute> attrs = parse_outer_attributes(input);
  if (input.peek_ident("let")) {
    stmt->kind = StmtKind::Local;
    push_attrs(arena, stmt->children, attrs);
    input.next();
    stmt->children.push(arena, parse_pat_top(input));
    if (input.peek_punct(':')) {
      input.next();
      stmt->children.push(arena, parse_type(input));
    }
    // `==` also starts with `=`, so it is ruled out before the initializer is read.
    if (input.peek_punct('=') && !input.peek_punct_seq("==")) {
      input.next();
      stmt->children.push(arena, parse_expr_in(input, {}));
      if (input.peek_ident("else")) {
        input.next();
        stmt->children.push(arena, parse_block_in(input));
      }
    }
    stmt->semi = input.expect_punct(';');
    stmt->tokens = input.since(start);
    return stmt;
  }
  if (peek_item(input)) {
    stmt->kind = StmtKind::Item;
    stmt->children.push(arena, parse_item_rest(input, attrs));
    stmt->tokens = input.since(start);
    return stmt;
  }
  // The expression reads its own attributes.
  input.reset(start);
  // Starts again from the saved position, so attributes scanned above are read a second time, now
  // as part of the expression.
  const Expr* expr = parse_expr_in(input, {false, false, true});
  stmt->kind = expr->kind == ExprKind::Macro ? StmtKind::Macro : StmtKind::Expr;
  stmt->children.push(arena, expr);
  if (input.peek_punct(';')) {
    stmt->semi = input.next();
  } else if (!input.at_end() && !is_block_like(*expr)) {
    input.fail("expected `;`");
  }
  stmt->tokens = input.since(start);
  return stmt;
}

}  // namespace

const Block* parse_block_in(ParseStream& input) {
  check_stack();
  const Token* start = input.position();
  if (!input.peek_group(Delimiter::Brace)) input.fail("expected `{`");
  const Token* open = input.next();
  ParseStream inner = input.group(open);
  Arena& arena = input.arena();
  Block* block = arena.make<Block>();
  // Inner attributes come first in the block, so they are read before the statement loop and
  // become its first children.
  push_attrs(arena, block->children, parse_inner_attributes(inner));
  while (!inner.at_end()) block->children.push(arena, parse_stmt_in(inner));
  block->tokens = input.since(start);
  return block;
}

const Expr* parse_block_expr(ParseStream& input, const List<Attribute>& attrs) {
  // The caller has already consumed the attributes, so the run begins at the first of them when
  // there are any.
  const Token* start = attrs.empty() ? input.position() : attrs.front().value.tokens.begin;
  Arena& arena = input.arena();
  Expr* expr = arena.make<Expr>();
  expr->kind = ExprKind::Block;
  push_attrs(arena, expr->children, attrs);
  expr->children.push(arena, parse_block_in(input));
  expr->tokens = input.since(start);
  return expr;
}

}  // namespace detail

const Block* parse_block(ParseStream& input) {
  return detail::guarded(input, [&] { return detail::parse_block_in(input); });
}

const Stmt* parse_stmt(ParseStream& input) {
  return detail::guarded(input, [&] { return detail::parse_stmt_in(input); });
}

}  // namespace nw::syntax

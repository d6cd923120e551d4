// Blocks and statements.
#include <memory>

#include "nullwipe/stack_guard.hpp"
#include "syntax/expr_internal.hpp"

namespace nw::syntax {
namespace detail {
namespace {

Ptr<Stmt> parse_stmt_in(ParseStream& input) {
  check_stack();
  const Token* start = input.position();
  auto stmt = std::make_shared<Stmt>();
  if (input.peek_punct(';')) {
    stmt->semi = input.next();
    stmt->tokens = input.since(start);
    return stmt;
  }
  std::vector<Attribute> attrs = parse_outer_attributes(input);
  if (input.peek_ident("let")) {
    stmt->kind = StmtKind::Local;
    push_attrs(stmt->children, std::move(attrs));
    input.next();
    stmt->children.push_back(parse_pat_top(input));
    if (input.peek_punct(':')) {
      input.next();
      stmt->children.push_back(parse_type(input));
    }
    if (input.peek_punct('=') && !input.peek_punct_seq("==")) {
      input.next();
      stmt->children.push_back(parse_expr_in(input, {}));
      if (input.peek_ident("else")) {
        input.next();
        stmt->children.push_back(parse_block_in(input));
      }
    }
    stmt->semi = input.expect_punct(';');
    stmt->tokens = input.since(start);
    return stmt;
  }
  if (peek_item(input)) {
    stmt->kind = StmtKind::Item;
    stmt->children.push_back(parse_item_rest(input, std::move(attrs)));
    stmt->tokens = input.since(start);
    return stmt;
  }
  // The expression reads its own attributes.
  input.reset(start);
  Ptr<Expr> expr = parse_expr_in(input, {false, false, true});
  stmt->kind = expr->kind == ExprKind::Macro ? StmtKind::Macro : StmtKind::Expr;
  stmt->children.push_back(expr);
  if (input.peek_punct(';')) {
    stmt->semi = input.next();
  } else if (!input.at_end() && !is_block_like(*expr)) {
    input.fail("expected `;`");
  }
  stmt->tokens = input.since(start);
  return stmt;
}

}  // namespace

Ptr<Block> parse_block_in(ParseStream& input) {
  check_stack();
  const Token* start = input.position();
  if (!input.peek_group(Delimiter::Brace)) input.fail("expected `{`");
  const Token* open = input.next();
  ParseStream inner = input.group(open);
  auto block = std::make_shared<Block>();
  push_attrs(block->children, parse_inner_attributes(inner));
  while (!inner.at_end()) block->children.push_back(parse_stmt_in(inner));
  block->tokens = input.since(start);
  return block;
}

Ptr<Expr> parse_block_expr(ParseStream& input, std::vector<Attribute> attrs) {
  const Token* start = attrs.empty() ? input.position() : attrs.front().tokens.begin;
  auto expr = std::make_shared<Expr>();
  expr->kind = ExprKind::Block;
  push_attrs(expr->children, std::move(attrs));
  expr->children.push_back(parse_block_in(input));
  expr->tokens = input.since(start);
  return expr;
}

}  // namespace detail

Ptr<Block> parse_block(ParseStream& input) {
  return detail::guarded(input, [&] { return detail::parse_block_in(input); });
}

Ptr<Stmt> parse_stmt(ParseStream& input) {
  return detail::guarded(input, [&] { return detail::parse_stmt_in(input); });
}

}  // namespace nw::syntax

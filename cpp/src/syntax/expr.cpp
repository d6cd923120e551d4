// Expressions: a first form that holds an expression as its run of tokens.
#include "nullwipe/expr.hpp"

#include <memory>

namespace nw::syntax {

Ptr<Expr> parse_expr(ParseStream& input) {
  const Token* start = input.position();
  // Groups are single steps of the stream, so separators inside them never
  // end the expression.
  while (!input.at_end() && !input.peek_punct(',') && !input.peek_punct(';')) input.next();
  if (input.position() == start) input.fail("expected an expression");
  auto expr = std::make_shared<Expr>();
  TokenRange tokens = input.since(start);
  if (tokens.size() == 1 && tokens.begin->kind == TokenKind::Literal) {
    expr->node = ExprLit{tokens.begin};
  } else if (tokens.size() == 1 &&
             (tokens.begin->is_ident("true") || tokens.begin->is_ident("false"))) {
    expr->node = ExprLit{tokens.begin};
  } else {
    expr->node = ExprVerbatim{};
  }
  expr->tokens = tokens;
  return expr;
}

Ptr<Expr> parse_const_argument(ParseStream& input) {
  const Token* start = input.position();
  const Token* first = input.peek();
  auto expr = std::make_shared<Expr>();
  if (first != nullptr &&
      (first->kind == TokenKind::Literal || first->is_ident("true") || first->is_ident("false"))) {
    input.next();
    expr->node = ExprLit{first};
  } else if (input.peek_punct('-') && input.peek(1) != nullptr &&
             input.peek(1)->kind == TokenKind::Literal) {
    input.next();
    input.next();
    expr->node = ExprVerbatim{};
  } else if (input.peek_group(Delimiter::Brace)) {
    input.next();
    expr->node = ExprVerbatim{};
  } else if (input.peek_any_ident() || input.peek_punct_seq("::")) {
    parse_path(input, true);
    expr->node = ExprVerbatim{};
  } else {
    input.fail("expected a literal, a block or a path");
  }
  expr->tokens = input.since(start);
  return expr;
}

const Token* expr_literal(const Expr& expr) {
  const auto* lit = std::get_if<ExprLit>(&expr.node);
  return lit != nullptr ? lit->lit : nullptr;
}

std::string debug_render(const Expr& node) {
  if (const Token* lit = expr_literal(node))
    return "Expr::Lit { attrs: [], lit: " + lit->text + " }";
  return "Expr::Verbatim(TokenStream [" + to_text(node.tokens) + "])";
}

void Visitor::visit_expr(const Expr&) {}
void Visitor::visit_pat(const Pat&) {}
void Visitor::visit_stmt(const Stmt&) {}
void Visitor::visit_block(const Block&) {}
void Visitor::visit_item(const Item&) {}

}  // namespace nw::syntax

// The entry point of the expression grammar. What items write after `=` and
// inside array brackets is nearly always one literal or one name (doc
// attributes, `[u8; 32]`, `[T; N]`, `A = 1,`): those are read here, as the
// precedence parser would read them, so that it runs only for longer
// expressions.
#include "syntax/expr_internal.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

namespace {

// Whether the input holds one literal, or one name that no rule of the
// grammar gives a meaning beyond a path (keywords are left to the parser),
// and then ends or goes on with a comma, which ends any expression.
bool is_lone_literal_or_name(const ParseStream& input, const Token*& token) {
  token = input.peek();
  if (token == nullptr) return false;
  const Token* after = input.peek(1);
  if (after != nullptr && !after->is_punct(',')) return false;
  if (detail::is_literal(token)) return true;
  return token->kind == TokenKind::Ident && (token->raw || !detail::is_keyword(token->text));
}

}  // namespace

const Expr* parse_expr(ParseStream& input) {
  const Token* token = nullptr;
  if (!is_lone_literal_or_name(input, token)) {
    return detail::guarded(input, [&] { return detail::parse_expr_in(input, {}); });
  }
  detail::enter(input);
  const Token* start = input.position();
  Expr* expr = input.arena().make<Expr>();
  if (detail::is_literal(token)) {
    expr->kind = ExprKind::Lit;
    expr->lit = input.next();
  } else {
    auto* qpath = input.arena().make<QPath>();
    qpath->path = parse_path(input, true);
    qpath->tokens = input.since(start);
    expr->kind = ExprKind::Path;
    expr->children.push(input.arena(), qpath);
  }
  expr->tokens = input.since(start);
  return expr;
}

}  // namespace nw::syntax

// Expressions, statements, patterns, blocks and the items declared inside
// blocks.
//
// Like the item-level nodes of syntax.hpp, every node records the tokens it
// was parsed from and prints as them.
#pragma once

#include <variant>
#include <vector>

#include "nullwipe/syntax.hpp"

namespace nw::syntax {

// A literal, `true` and `false` included.
struct ExprLit {
  const Token* lit = nullptr;
};
// Tokens held as they are, not yet given a tree.
struct ExprVerbatim {};

struct Expr {
  std::variant<ExprLit, ExprVerbatim> node;
  TokenRange tokens;
};

struct Pat {
  TokenRange tokens;
};
struct Stmt {
  TokenRange tokens;
};
struct Block {
  TokenRange tokens;
};
struct Item {
  TokenRange tokens;
};

// A whole expression, as after `=` of a discriminant or a meta item, or
// inside the brackets of an array length.
Ptr<Expr> parse_expr(ParseStream& input);
// A const generic argument or a const parameter's default: a literal, a
// negative literal, a block, or a path.
Ptr<Expr> parse_const_argument(ParseStream& input);

// The literal token when the expression is a literal expression, else null.
const Token* expr_literal(const Expr& expr);

}  // namespace nw::syntax

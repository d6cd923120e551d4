// Copy, move and destruction of the expression, pattern, statement, block and item nodes, compiled
// once here rather than inlined into every file that handles a tree.
#include "nullwipe/expr.hpp"

namespace nw::syntax {

// Only this file defines them, so the macro stays here.
#define NW_DEFAULT_SPECIAL_MEMBERS(Node)            \
  Node::Node(const Node&) = default;                \
  Node::Node(Node&&) noexcept = default;            \
  Node& Node::operator=(const Node&) = default;     \
  Node& Node::operator=(Node&&) noexcept = default; \
  Node::~Node() = default;

NW_DEFAULT_SPECIAL_MEMBERS(Expr)
NW_DEFAULT_SPECIAL_MEMBERS(Pat)
NW_DEFAULT_SPECIAL_MEMBERS(Stmt)
NW_DEFAULT_SPECIAL_MEMBERS(Block)
NW_DEFAULT_SPECIAL_MEMBERS(Item)

#undef NW_DEFAULT_SPECIAL_MEMBERS

}  // namespace nw::syntax

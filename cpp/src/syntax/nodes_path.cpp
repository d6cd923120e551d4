// Copy, move and destruction of the paths, generic arguments and macro invocations, compiled once
// here rather than inlined into every file that handles a tree.
#include "nullwipe/syntax.hpp"

namespace nw::syntax {

// Only this file defines them, so the macro stays here.
#define NW_DEFAULT_SPECIAL_MEMBERS(Node)            \
  Node::Node(const Node&) = default;                \
  Node::Node(Node&&) noexcept = default;            \
  Node& Node::operator=(const Node&) = default;     \
  Node& Node::operator=(Node&&) noexcept = default; \
  Node::~Node() = default;

NW_DEFAULT_SPECIAL_MEMBERS(Path)
NW_DEFAULT_SPECIAL_MEMBERS(PathSegment)
NW_DEFAULT_SPECIAL_MEMBERS(GenericArgument)
NW_DEFAULT_SPECIAL_MEMBERS(Macro)

#undef NW_DEFAULT_SPECIAL_MEMBERS

}  // namespace nw::syntax

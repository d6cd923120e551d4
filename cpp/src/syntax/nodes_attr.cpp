// Copy, move and destruction of the attributes, meta items and visibilities, compiled once here
// rather than inlined into every file that handles a tree.
#include "nullwipe/syntax.hpp"

namespace nw::syntax {

// Only this file defines them, so the macro stays here.
#define NW_DEFAULT_SPECIAL_MEMBERS(Node)            \
  Node::Node(const Node&) = default;                \
  Node::Node(Node&&) noexcept = default;            \
  Node& Node::operator=(const Node&) = default;     \
  Node& Node::operator=(Node&&) noexcept = default; \
  Node::~Node() = default;

NW_DEFAULT_SPECIAL_MEMBERS(MetaList)
NW_DEFAULT_SPECIAL_MEMBERS(MetaNameValue)
NW_DEFAULT_SPECIAL_MEMBERS(Meta)
NW_DEFAULT_SPECIAL_MEMBERS(Attribute)
NW_DEFAULT_SPECIAL_MEMBERS(Visibility)

#undef NW_DEFAULT_SPECIAL_MEMBERS

}  // namespace nw::syntax

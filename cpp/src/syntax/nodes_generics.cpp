// Copy, move and destruction of the generic parameters, bounds and where-clauses, compiled once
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

NW_DEFAULT_SPECIAL_MEMBERS(BoundLifetimes)
NW_DEFAULT_SPECIAL_MEMBERS(TraitBound)
NW_DEFAULT_SPECIAL_MEMBERS(TypeParamBound)
NW_DEFAULT_SPECIAL_MEMBERS(LifetimeParam)
NW_DEFAULT_SPECIAL_MEMBERS(TypeParam)
NW_DEFAULT_SPECIAL_MEMBERS(ConstParam)
NW_DEFAULT_SPECIAL_MEMBERS(GenericParam)
NW_DEFAULT_SPECIAL_MEMBERS(PredicateLifetime)
NW_DEFAULT_SPECIAL_MEMBERS(PredicateType)
NW_DEFAULT_SPECIAL_MEMBERS(WherePredicate)
NW_DEFAULT_SPECIAL_MEMBERS(Generics)

#undef NW_DEFAULT_SPECIAL_MEMBERS

}  // namespace nw::syntax

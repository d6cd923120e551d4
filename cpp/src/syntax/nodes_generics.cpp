// Copy, move and destruction of the generic parameters, bounds and where-clauses, compiled once
// here rather than inlined into every file that handles a tree.
#include "nullwipe/syntax.hpp"
#include "syntax/special_members.hpp"

namespace nw::syntax {

NW_DEFINE_SPECIAL_MEMBERS(BoundLifetimes)
NW_DEFINE_SPECIAL_MEMBERS(TraitBound)
NW_DEFINE_SPECIAL_MEMBERS(TypeParamBound)
NW_DEFINE_SPECIAL_MEMBERS(LifetimeParam)
NW_DEFINE_SPECIAL_MEMBERS(TypeParam)
NW_DEFINE_SPECIAL_MEMBERS(ConstParam)
NW_DEFINE_SPECIAL_MEMBERS(GenericParam)
NW_DEFINE_SPECIAL_MEMBERS(PredicateLifetime)
NW_DEFINE_SPECIAL_MEMBERS(PredicateType)
NW_DEFINE_SPECIAL_MEMBERS(WherePredicate)
NW_DEFINE_SPECIAL_MEMBERS(Generics)

}  // namespace nw::syntax

// Copy, move and destruction of the paths, generic arguments and macro invocations, compiled once
// here rather than inlined into every file that handles a tree.
#include "nullwipe/syntax.hpp"
#include "syntax/special_members.hpp"

namespace nw::syntax {

NW_DEFINE_SPECIAL_MEMBERS(Path)
NW_DEFINE_SPECIAL_MEMBERS(PathSegment)
NW_DEFINE_SPECIAL_MEMBERS(GenericArgument)
NW_DEFINE_SPECIAL_MEMBERS(Macro)

}  // namespace nw::syntax

// Copy, move and destruction of the types, compiled once here rather
// than inlined into every file that handles a tree.
#include "nullwipe/syntax.hpp"
#include "syntax/special_members.hpp"

namespace nw::syntax {

NW_DEFINE_SPECIAL_MEMBERS(TypeBareFn)
NW_DEFINE_SPECIAL_MEMBERS(Type)

}  // namespace nw::syntax

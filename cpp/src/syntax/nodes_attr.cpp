// Copy, move and destruction of the attributes, meta items and visibilities, compiled once here
// rather than inlined into every file that handles a tree.
#include "nullwipe/syntax.hpp"
#include "syntax/special_members.hpp"

namespace nw::syntax {

NW_DEFINE_SPECIAL_MEMBERS(MetaList)
NW_DEFINE_SPECIAL_MEMBERS(MetaNameValue)
NW_DEFINE_SPECIAL_MEMBERS(Meta)
NW_DEFINE_SPECIAL_MEMBERS(Attribute)
NW_DEFINE_SPECIAL_MEMBERS(Visibility)

}  // namespace nw::syntax

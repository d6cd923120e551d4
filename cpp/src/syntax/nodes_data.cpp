// Copy, move and destruction of the fields, variants and derive inputs, compiled once here rather
// than inlined into every file that handles a tree.
#include "nullwipe/syntax.hpp"
#include "syntax/special_members.hpp"

namespace nw::syntax {

NW_DEFINE_SPECIAL_MEMBERS(Field)
NW_DEFINE_SPECIAL_MEMBERS(Fields)
NW_DEFINE_SPECIAL_MEMBERS(Variant)
NW_DEFINE_SPECIAL_MEMBERS(DataStruct)
NW_DEFINE_SPECIAL_MEMBERS(DataEnum)
NW_DEFINE_SPECIAL_MEMBERS(DataUnion)
NW_DEFINE_SPECIAL_MEMBERS(DeriveInput)

}  // namespace nw::syntax

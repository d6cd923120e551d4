// Stand-in for the two derives until they are written; delete this file then.
#include "nullwipe/derive.hpp"

namespace nw {

TokenStream derive_nullwipe(TokenStream, const Host&) {
  throw DeriveFailure("nullwipe-derive: this item is not yet supported");
}

TokenStream derive_nullwipe_on_drop(TokenStream, const Host&) {
  throw DeriveFailure("nullwipe-derive: this item is not yet supported");
}

}  // namespace nw

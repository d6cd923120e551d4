// Stand-in until the syntax layer provides probe_reparse; delete this file
// when it does.
#include "abi/probe.hpp"

namespace nw {

TokenStream probe_reparse(TokenStream, const Host&) {
  throw DeriveFailure("nullwipe-derive: the reparse probe is not yet supported");
}

}  // namespace nw

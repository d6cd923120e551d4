// Test probes served through nw_probe. Built into every core, reachable
// from Rust only through the bridge's `test-probe` feature.
#pragma once

#include "nullwipe/derive.hpp"
#include "nullwipe/tokens.hpp"

namespace nw {

// Parses `item` as a derive input, prints it back and reparses the print.
// Returns an empty stream when the print parses to the same item; throws
// DeriveFailure naming the first difference otherwise. Serves the bridge's
// `__ProbeReparse` derive.
TokenStream probe_reparse(Arena& arena, const TokenStream& item, const Host& host);

}  // namespace nw

// Structure-aware input for the parser and the derives: turns fuzz bytes into
// the tokens of a mostly valid struct, enum or union, with random attributes
// (the `nullwipe` helper attribute in all its forms), generics, where-clauses,
// nested types, invisible groups and the odd stray token.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nullwipe/tokens.hpp"

namespace nw::fuzz {

// The tokens' texts are kept in `texts`.
TokenStream generate_item(Arena& texts, const std::uint8_t* data, std::size_t size);

}  // namespace nw::fuzz

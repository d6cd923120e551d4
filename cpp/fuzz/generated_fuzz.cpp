// The parser and both derives on structure-aware token streams: mostly valid
// items with random attributes, generics, nesting and invisible groups.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.hpp"
#include "item_generator.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nw::Arena texts;
  const nw::TokenStream item = nw::fuzz::generate_item(texts, data, size);
  // Tokens built by hand must print as text that lexes back to them.
  if (!nw::fuzz::has_invisible_group(item.range())) nw::fuzz::check_relexes(item.range());
  nw::fuzz::exercise(item);
  return 0;
}

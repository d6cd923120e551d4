// The parser and both derives on token streams lexed from arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.hpp"
#include "nullwipe/lex.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Holds the tokens' texts while the derives run.
  nw::Arena arena;
  nw::LexResult result = nw::lex(arena, text, 1);
  if (result.ok()) nw::fuzz::exercise(result.tokens);
  return 0;
}

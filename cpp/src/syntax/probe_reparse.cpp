// The reparse probe: an item must survive parse, print and parse unchanged.
// build: cold
#include "abi/probe.hpp"
#include "nullwipe/syntax.hpp"

namespace nw {

TokenStream probe_reparse(Arena& arena, const TokenStream& input, const Host&) {
  using namespace syntax;
  DeriveInput parsed;
  try {
    parsed = parse_derive_input(arena, input);
  } catch (const ParseError& e) {
    return e.to_compile_error(arena);
  }
  TokenStream printed;
  print(parsed, printed);
  if (!same_tokens(printed.range(), input.range())) {
    throw DeriveFailure(cat({"reparse probe: the item prints as `", to_text(printed),
                             "`, not as its input `", to_text(input), "`"}));
  }
  DeriveInput reparsed;
  try {
    reparsed = parse_derive_input(arena, printed);
  } catch (const ParseError& e) {
    throw DeriveFailure(cat({"reparse probe: the printed item does not parse: ", e.text()}));
  }
  const Text first = debug_render(parsed);
  const Text second = debug_render(reparsed);
  if (first != second) {
    throw DeriveFailure(
        cat({"reparse probe: the printed item parses differently:\n", first, "\n", second}));
  }
  // The default walk must reach the whole tree without failing.
  Visitor walk;
  walk.visit_derive_input(parsed);
  return TokenStream();
}

}  // namespace nw

// The reparse probe: an item must survive parse, print and parse unchanged.
#include <memory>

#include "abi/probe.hpp"
#include "nullwipe/syntax.hpp"

namespace nw {

TokenStream probe_reparse(TokenStream item, const Host&) {
  using namespace syntax;
  auto input = std::make_shared<const TokenStream>(std::move(item));
  DeriveInput parsed;
  try {
    parsed = parse_derive_input(input);
  } catch (const ParseError& e) {
    return e.to_compile_error();
  }
  auto printed = std::make_shared<TokenStream>();
  print(parsed, *printed);
  if (!same_tokens(printed->range(), input->range())) {
    throw DeriveFailure("reparse probe: the item prints as `" + to_text(*printed) +
                        "`, not as its input `" + to_text(*input) + "`");
  }
  DeriveInput reparsed;
  try {
    reparsed = parse_derive_input(printed);
  } catch (const ParseError& e) {
    throw DeriveFailure("reparse probe: the printed item does not parse: " + e.text());
  }
  std::string first = debug_render(parsed);
  std::string second = debug_render(reparsed);
  if (first != second) {
    throw DeriveFailure("reparse probe: the printed item parses differently:\n" + first + "\n" +
                        second);
  }
  // The default walk must reach the whole tree without failing.
  Visitor walk;
  walk.visit_derive_input(parsed);
  return TokenStream();
}

}  // namespace nw

// Checks of literal tokens that rustc makes once a literal has been scanned
// (escapes, digits, exponents, suffixes), and decoding of literal texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lex/scanner.hpp"
#include "nullwipe/lex.hpp"

namespace nw::lexing {

struct LiteralError {
  std::string message;
  std::size_t offset = 0;  // within the token
};

// Checks the literal `token` (its whole text) as scanned into `raw`; when
// `info` is given, fills it with the decoded value.
std::optional<LiteralError> check_literal(std::string_view token, const RawToken& raw,
                                          LiteralInfo* info = nullptr);

}  // namespace nw::lexing

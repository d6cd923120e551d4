// Checks of literal tokens that rustc makes once a literal has been scanned
// (escapes, digits, exponents, suffixes), and decoding of literal texts.
#pragma once

#include "lex/scanner.hpp"
#include "nullwipe/lex.hpp"

namespace nw::lexing {

struct LiteralError {
  Text message;
  std::size_t offset = 0;  // within the token
};

// Checks the literal `token` (its whole text) as scanned into `raw`; when
// `info` is given, fills it with the decoded value. Returns false, with
// `error` set, when rustc refuses the literal.
bool check_literal(Str token, const RawToken& raw, LiteralInfo* info, LiteralError& error);

}  // namespace nw::lexing

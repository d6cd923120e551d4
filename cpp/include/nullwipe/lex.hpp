// Lexer of Rust source text into the token model, giving the tokens that
// rustc itself hands to a procedural macro for the same text.
#pragma once

#include "nullwipe/tokens.hpp"

namespace nw {

struct LexError {
  Text message;
  std::size_t offset = 0;  // byte offset in the text where the fault lies
};

struct LexResult {
  TokenStream tokens;
  bool failed = false;  // the text does not lex; tokens is then empty
  LexError error;
  bool ok() const { return !failed; }
};

// Lexes `text`; every token gets `span`. The tokens' texts are kept in
// `arena` (the source itself is copied there), so `text` need not outlive
// them. Doc comments become `#[doc = ...]` (`#![doc = ...]` for inner ones)
// as rustc does; other comments and whitespace give no tokens.
LexResult lex(Arena& arena, Str text, SpanId span = kCallSite);

// What a literal token holds, decoded.
enum class LiteralKind : std::uint8_t { Str, ByteStr, CStr, Char, Byte, Int, Float, Bool, Unknown };

struct LiteralInfo {
  LiteralKind kind = LiteralKind::Unknown;
  bool raw = false;  // r"..", br"..", cr".."
  Text value;        // decoded contents (Str/ByteStr/CStr: escapes resolved)
  Text suffix;       // e.g. "u8", "x"; empty when none
};

// Classifies and decodes a literal token's text into `info`. Returns false
// when the text is not a well-formed literal.
bool parse_literal(Str text, LiteralInfo& info);

}  // namespace nw

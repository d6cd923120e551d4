// Lexer of Rust source text into the token model, giving the tokens that
// rustc itself hands to a procedural macro for the same text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nullwipe/tokens.hpp"

namespace nw {

struct LexError {
  std::string message;
  std::size_t offset = 0;  // byte offset in the text where the fault lies
};

struct LexResult {
  TokenStream tokens;
  std::optional<LexError> error;  // set when the text does not lex; tokens is then empty
  bool ok() const { return !error.has_value(); }
};

// Lexes `text`; every token gets `span`. Doc comments become `#[doc = ...]`
// (`#![doc = ...]` for inner ones) as rustc does; other comments and
// whitespace give no tokens.
LexResult lex(std::string_view text, SpanId span = kCallSite);

// What a literal token holds, decoded.
enum class LiteralKind : std::uint8_t { Str, ByteStr, CStr, Char, Byte, Int, Float, Bool, Unknown };

struct LiteralInfo {
  LiteralKind kind = LiteralKind::Unknown;
  bool raw = false;    // r"..", br"..", cr".."
  std::string value;   // decoded contents (Str/ByteStr/CStr: escapes resolved)
  std::string suffix;  // e.g. "u8", "x"; empty when none
};

// Classifies and decodes a literal token's text. Returns nullopt when the
// text is not a well-formed literal.
std::optional<LiteralInfo> parse_literal(std::string_view text);

}  // namespace nw

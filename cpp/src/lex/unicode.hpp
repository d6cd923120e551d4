// Character classes of Rust source text, UTF-8 decoding and encoding, and
// the escapes of characters in messages.
#pragma once

#include "nullwipe/support.hpp"

namespace nw::lexing {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// A sorted table of disjoint ranges.
struct CodeTable {
  const CodeRange* ranges;
  std::size_t size;
};

CodeTable xid_start_table();
CodeTable xid_continue_table();
CodeTable debug_escaped_table();

bool in_table(CodeTable table, char32_t c);

// rustc's identifier classes: `_` may start an identifier.
inline bool is_id_start(char32_t c) {
  if (c < 0x80) return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return in_table(xid_start_table(), c);
}
inline bool is_id_continue(char32_t c) {
  if (c < 0x80) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  return in_table(xid_continue_table(), c);
}

// Pattern_White_Space, which is what Rust treats as whitespace.
inline bool is_whitespace(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == ' ' || c == 0x85 || c == 0x200e || c == 0x200f ||
         c == 0x2028 || c == 0x2029;
}

// One decoded character; `len` is 0 for a malformed sequence.
struct Utf8Char {
  char32_t ch = 0;
  std::uint8_t len = 0;
};

// Decodes the character at `pos` (which must be < text.size()).
Utf8Char decode_utf8(Str text, std::size_t pos);

// The offset of the first byte that does not start a well-formed character,
// or Str::npos when the whole text is UTF-8.
std::size_t first_invalid_utf8(Str text);
void append_utf8(Text& out, char32_t c);

// Appends `c` the way Rust's `char::escape_debug` writes it.
void append_escape_debug(Text& out, char32_t c);

// `c` as rustc shows it inside a message: printable ASCII as it is, anything
// else as `char::escape_default` writes it (`\n`, `\u{20ac}`).
Text escaped_char(char32_t c);

}  // namespace nw::lexing

// Splits source text into raw tokens, one at a time, the way rustc's lexer
// does before any token is checked: a raw token knows its extent and form,
// and whether it was terminated, but nothing is rejected here.
#pragma once

#include "nullwipe/support.hpp"

namespace nw::lexing {

enum class RawKind : std::uint8_t {
  Whitespace,
  LineComment,
  BlockComment,
  Ident,
  RawIdent,               // r#name
  UnknownPrefix,          // name directly before ' " or #
  Lifetime,               // 'name, also '0name
  RawLifetime,            // 'r#name
  UnknownPrefixLifetime,  // 'name#
  Literal,
  Punct,
  Open,
  Close,
  Unknown,  // a character that begins no token
};

enum class DocStyle : std::uint8_t { None, Outer, Inner };

enum class LitForm : std::uint8_t {
  Int,
  Float,
  Char,
  Byte,
  Str,
  ByteStr,
  CStr,
  RawStr,
  RawByteStr,
  RawCStr,
};

enum class Base : std::uint8_t { Binary = 2, Octal = 8, Decimal = 10, Hexadecimal = 16 };

enum class RawStrError : std::uint8_t { None, InvalidStarter, NoTerminator, TooManyHashes };

struct RawToken {
  RawKind kind = RawKind::Unknown;
  std::size_t len = 0;
  // Comments.
  DocStyle doc = DocStyle::None;
  bool terminated = true;  // also quoted literals
  // Literals.
  LitForm form = LitForm::Int;
  std::size_t suffix_start = 0;  // offset of the suffix within the token
  Base base = Base::Decimal;
  bool empty_int = false;
  bool empty_exponent = false;
  std::uint32_t hashes = 0;  // raw strings
  RawStrError raw_error = RawStrError::None;
  std::size_t raw_error_offset = 0;  // within the token
  // Lifetimes.
  bool starts_with_number = false;
};

// Scans the raw token that starts at `pos` (< text.size()).
RawToken scan_token(Str text, std::size_t pos);

// A character that begins a punctuation token (delimiters are not
// punctuation).
bool is_punct_char(char32_t c);

// Raw strings may not have more hash marks than this.
inline constexpr std::uint32_t kMaxRawHashes = 255;

}  // namespace nw::lexing

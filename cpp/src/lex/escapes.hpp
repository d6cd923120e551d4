// Reading the contents of quoted literals: escape sequences, line
// continuations and the characters each kind of literal refuses, with
// rustc's rules and messages.
#pragma once

#include "nullwipe/support.hpp"

namespace nw::lexing {

enum class QuoteMode { Char, Byte, Str, ByteStr, CStr, RawStr, RawByteStr, RawCStr };

struct EscapeError {
  Text message;
  std::size_t offset = 0;  // within the contents
};

// Checks `contents` (the text between the quotes) and, when `out` is given,
// appends the value: UTF-8 text for Char/Str, bytes for Byte/ByteStr/CStr
// (C strings without their terminating NUL). Returns false, with `error`
// set, when the contents are refused.
bool unescape(Str contents, QuoteMode mode, Text* out, EscapeError& error);

}  // namespace nw::lexing

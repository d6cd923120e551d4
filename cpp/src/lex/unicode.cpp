#include "lex/unicode.hpp"

namespace nw::lexing {

// Binary search, so the ranges must be sorted and disjoint. With ranges 10-20 and 30-40, looking
// up 25 settles on the second range, which starts above 25, so the result is false.
bool in_table(CodeTable table, char32_t c) {
  // First range whose end is not below c.
  std::size_t low = 0;
  std::size_t high = table.size;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (table.ranges[mid].last < c) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // `low` equals the table size when `c` lies past the last range or the table is empty, so the
  // bound is tested before the read.
  return low < table.size && table.ranges[low].first <= c;
}

Utf8Char decode_utf8(Str text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) return {b0, 1};
  std::size_t len;
  char32_t c;
  // The smallest value that needs this length. The bytes C0 80 decode to 0, which is below 0x80,
  // and are refused as overlong.
  char32_t min;
  if ((b0 & 0xe0) == 0xc0) {
    len = 2, c = b0 & 0x1f, min = 0x80;
  } else if ((b0 & 0xf0) == 0xe0) {
    len = 3, c = b0 & 0x0f, min = 0x800;
  } else if ((b0 & 0xf8) == 0xf0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return {};
  }
  if (pos + len > text.size()) return {};
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xc0) != 0x80) return {};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20ac.
    c = (c << 6) | (b & 0x3f);
  }
  // Overlong forms, surrogates and values past the last code point are not
  // UTF-8.
  if (c < min || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return {};
  return {c, static_cast<std::uint8_t>(len)};
}

std::size_t first_invalid_utf8(Str text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char u = decode_utf8(text, i);
    if (u.len == 0) return i;
    i += u.len;
  }
  return Str::npos;
}

void append_utf8(Text& out, char32_t c) {
  char bytes[4];
  std::size_t n;
  if (c < 0x80) {
    bytes[0] = static_cast<char>(c);
    n = 1;
  } else if (c < 0x800) {
    bytes[0] = static_cast<char>(0xc0 | (c >> 6));
    bytes[1] = static_cast<char>(0x80 | (c & 0x3f));
    n = 2;
  } else if (c < 0x10000) {
    bytes[0] = static_cast<char>(0xe0 | (c >> 12));
    bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    bytes[2] = static_cast<char>(0x80 | (c & 0x3f));
    n = 3;
  } else {
    bytes[0] = static_cast<char>(0xf0 | (c >> 18));
    bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    bytes[3] = static_cast<char>(0x80 | (c & 0x3f));
    n = 4;
  }
  out.append(Str(bytes, n));
}

namespace {

void append_unicode_escape(Text& out, char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  char digits[8];
  std::size_t count = 0;
  // Digits are filled in from the end of the buffer, lowest first, so 0x20ac reads `20ac` without
  // leading zeros. Zero produces no digit here and is written as `0` below.
  for (char32_t v = c; v != 0; v >>= 4) digits[sizeof digits - 1 - count++] = kHex[v & 0xf];
  out += "\\u{";
  out += count == 0 ? Str("0") : Str(digits + sizeof digits - count, count);
  out += '}';
}

}  // namespace

Text escaped_char(char32_t c) {
  Text s;
  if (c >= 0x20 && c <= 0x7e) {
    s += static_cast<char>(c);
  } else if (c == '\t') {
    s += "\\t";
  } else if (c == '\r') {
    s += "\\r";
  } else if (c == '\n') {
    s += "\\n";
  } else {
    append_unicode_escape(s, c);
  }
  return s;
}

void append_escape_debug(Text& out, char32_t c) {
  switch (c) {
    case '\0':
      out += "\\0";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\'':
      out += "\\'";
      return;
    case '"':
      out += "\\\"";
      return;
    default:
      break;
  }
  const bool printable = c < 0x80 ? (c >= 0x20 && c < 0x7f) : !in_table(debug_escaped_table(), c);
  if (printable) {
    append_utf8(out, c);
    return;
  }
  append_unicode_escape(out, c);
}

}  // namespace nw::lexing

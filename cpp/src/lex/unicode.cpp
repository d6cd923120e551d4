#include "lex/unicode.hpp"

#include <algorithm>

namespace nw::lexing {

bool in_table(std::span<const CodeRange> table, char32_t c) {
  // First range whose end is not below c.
  auto it = std::lower_bound(table.begin(), table.end(), c,
                             [](const CodeRange& r, char32_t v) { return r.last < v; });
  return it != table.end() && it->first <= c;
}

Utf8Char decode_utf8(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) return {b0, 1};
  std::size_t len;
  char32_t c;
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
    c = (c << 6) | (b & 0x3f);
  }
  // Overlong forms, surrogates and values past the last code point are not
  // UTF-8.
  if (c < min || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return {};
  return {c, static_cast<std::uint8_t>(len)};
}

std::optional<std::size_t> first_invalid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char u = decode_utf8(text, i);
    if (u.len == 0) return i;
    i += u.len;
  }
  return std::nullopt;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

namespace {

void append_unicode_escape(std::string& out, char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits;
  for (char32_t v = c; v != 0; v >>= 4) digits.insert(digits.begin(), kHex[v & 0xf]);
  out += "\\u{";
  out += digits.empty() ? "0" : digits;
  out += '}';
}

}  // namespace

std::string escaped_char(char32_t c) {
  std::string s;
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

void append_escape_debug(std::string& out, char32_t c) {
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

// build: cold
#include "lex/escapes.hpp"

#include "lex/unicode.hpp"

namespace nw::lexing {

namespace {

// Walks the text between a literal's quotes one code point at a time, refuses what the literal's
// mode forbids and, when an output is given, appends the decoded value. Unescaper::run reads a
// character and hands it to escape() after a backslash in a non-raw mode, or to plain() otherwise.
// These steps share pos_, which next() moves past each character read, and they report trouble
// through fail(), whose false travels back up to unescape(). The mode predicates overlap:
// RawByteStr is both raw and byte.
bool is_raw(QuoteMode m) {
  return m == QuoteMode::RawStr || m == QuoteMode::RawByteStr || m == QuoteMode::RawCStr;
}
bool is_byte(QuoteMode m) {
  return m == QuoteMode::Byte || m == QuoteMode::ByteStr || m == QuoteMode::RawByteStr;
}
bool is_c(QuoteMode m) { return m == QuoteMode::CStr || m == QuoteMode::RawCStr; }
bool is_single(QuoteMode m) { return m == QuoteMode::Char || m == QuoteMode::Byte; }

int hex_value(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// The default case stands for RawByteStr: plain() asks for a message only when is_byte(m) holds,
// which leaves no other mode.
const char* non_ascii_message(QuoteMode m) {
  switch (m) {
    case QuoteMode::Byte:
      return "non-ASCII character in byte literal";
    case QuoteMode::ByteStr:
      return "non-ASCII character in byte string literal";
    default:
      return "non-ASCII character in raw byte string literal";
  }
}

constexpr const char* kNulInCStr = "null characters in C string literals are not supported";

class Unescaper {
 public:
  Unescaper(Str text, QuoteMode mode, Text* out, EscapeError& error)
      : text_(text), mode_(mode), out_(out), error_(error) {}

  // units matters only for Char and Byte, which need exactly one character: a second one is
  // refused before it is examined, and having none is refused after the loop. An empty string is
  // accepted.
  bool run() {
    std::size_t units = 0;
    while (pos_ < text_.size()) {
      const std::size_t start = pos_;
      const char32_t c = next();
      if (bad_utf8_) return fail("invalid UTF-8", start);
      if (is_single(mode_) && units == 1) {
        return fail("character literal may only contain one codepoint", start);
      }
      if (c == '\\' && !is_raw(mode_)) {
        // In a Char or Byte literal there is no line continuation: the backslash goes to escape(),
        // which refuses the line break as an unknown escape.
        if (!is_single(mode_) && peek() == '\n') {
          skip_line_continuation();
          continue;
        }
        if (!escape(start)) return false;
      } else if (!plain(c, start)) {
        return false;
      }
      ++units;
    }
    if (is_single(mode_) && units == 0) return fail("empty character literal", 0);
    return true;
  }

 private:
  // A malformed byte still moves pos_ by one, and bad_utf8_ tells the zero returned for it from a
  // real NUL character.
  char32_t next() {
    const Utf8Char u = decode_utf8(text_, pos_);
    if (u.len == 0) {
      bad_utf8_ = true;
      ++pos_;
      return 0;
    }
    pos_ += u.len;
    return u.ch;
  }
  // Zero means either the end or a NUL character, so tests that must tell the two apart use
  // at_end().
  char32_t peek() const {
    if (pos_ >= text_.size()) return 0;
    return decode_utf8(text_, pos_).ch;
  }
  bool at_end() const { return pos_ >= text_.size(); }

  bool fail(Text message, std::size_t offset) {
    error_.message = static_cast<Text&&>(message);
    error_.offset = offset;
    return false;
  }

  void emit_char(char32_t c) {
    if (out_ != nullptr) append_utf8(*out_, c);
  }
  void emit_byte(std::uint32_t b) {
    if (out_ != nullptr) out_->push(static_cast<char>(b));
  }

  bool plain(char32_t c, std::size_t start) {
    // Comes before the general CR test, so that a CR in a Char or Byte literal gets the message
    // for constants.
    if (is_single(mode_) && (c == '\n' || c == '\t' || c == '\'' || c == '\r')) {
      const char* what = mode_ == QuoteMode::Byte ? "byte" : "character";
      return fail(cat({what, " constant must be escaped: `", escaped_char(c), "`"}), start);
    }
    if (c == '\r') {
      return fail(is_raw(mode_) ? "bare CR not allowed in raw string"
                                : "bare CR not allowed in string, use `\\r` instead",
                  start);
    }
    if (is_byte(mode_) && c >= 0x80) return fail(non_ascii_message(mode_), start);
    if (is_c(mode_) && c == 0) return fail(kNulInCStr, start);
    emit_char(c);
    return true;
  }

  // A backslash at the end of a line skips the line break and the blanks
  // after it.
  void skip_line_continuation() {
    while (!at_end()) {
      const char ch = text_[pos_];
      if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r') break;
      ++pos_;
    }
  }

  bool escape(std::size_t start) {
    if (at_end()) return fail("invalid trailing slash in literal", start);
    // An unknown escape is reported at this offset, the character after the backslash, and not at
    // start, which is the backslash itself.
    const std::size_t at = pos_;
    const char32_t c = next();
    char simple = 0;
    switch (c) {
      case 'n':
        simple = '\n';
        break;
      case 'r':
        simple = '\r';
        break;
      case 't':
        simple = '\t';
        break;
      case '\\':
        simple = '\\';
        break;
      case '\'':
        simple = '\'';
        break;
      case '"':
        simple = '"';
        break;
      case '0':
        if (is_c(mode_)) return fail(kNulInCStr, start);
        emit_byte(0);
        return true;
      case 'x':
        return hex_escape(start);
      case 'u':
        return unicode_escape(start);
      default: {
        const char* what =
            is_byte(mode_) ? "unknown byte escape: `" : "unknown character escape: `";
        return fail(cat({what, escaped_char(c), "`"}), at);
      }
    }
    // The simple escapes are ASCII, so one byte is also their UTF-8 form and serves text and byte
    // modes alike.
    emit_byte(static_cast<unsigned char>(simple));
    return true;
  }

  bool hex_escape(std::size_t start) {
    int value = 0;
    for (int i = 0; i < 2; ++i) {
      if (at_end()) return fail("numeric character escape is too short", start);
      const std::size_t at = pos_;
      const char32_t d = next();
      const int v = hex_value(d);
      if (v < 0) {
        return fail(cat({"invalid character in numeric character escape: `", escaped_char(d), "`"}),
                    at);
      }
      value = value * 16 + v;
    }
    // In text modes the value goes out as one byte, which is valid UTF-8 only up to 0x7f: `\x7f`
    // is 7 * 16 + 15 = 127 and passes, `\x80` is 128 and is refused. Byte and C literals take
    // values up to 0xff.
    if (!is_byte(mode_) && !is_c(mode_) && value > 0x7f) {
      return fail("out of range hex escape", start);
    }
    if (is_c(mode_) && value == 0) return fail(kNulInCStr, start);
    emit_byte(static_cast<std::uint32_t>(value));
    return true;
  }

  bool unicode_escape(std::size_t start) {
    if (at_end() || peek() != '{') return fail("incorrect unicode escape sequence", start);
    next();
    if (at_end()) return fail("unterminated unicode escape", start);
    std::size_t at = pos_;
    char32_t d = next();
    if (d == '_') return fail("invalid start of unicode escape: `_`", at);
    if (d == '}') return fail("empty unicode escape", start);
    if (hex_value(d) < 0)
      return fail(cat({"invalid character in unicode escape: `", escaped_char(d), "`"}), at);
    std::uint32_t value = static_cast<std::uint32_t>(hex_value(d));
    int digits = 1;
    for (;;) {
      if (at_end()) return fail("unterminated unicode escape", start);
      at = pos_;
      d = next();
      if (d == '_') continue;
      if (d == '}') break;
      const int v = hex_value(d);
      if (v < 0) {
        return fail(cat({"invalid character in unicode escape: `", escaped_char(d), "`"}), at);
      }
      // Past six digits the value is wrong already; stop before it overflows.
      if (++digits <= 6) value = value * 16 + static_cast<std::uint32_t>(v);
    }
    if (digits > 6) return fail("overlong unicode escape", start);
    // Tested after the syntax, so a malformed escape in a byte literal is reported for its form
    // first.
    if (is_byte(mode_)) return fail("unicode escape in byte string", start);
    // Surrogates and values above 0x10ffff are not Unicode scalar values and have no valid UTF-8
    // encoding.
    if (value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
      return fail("invalid unicode character escape", start);
    }
    if (is_c(mode_) && value == 0) return fail(kNulInCStr, start);
    emit_char(value);
    return true;
  }

  Str text_;
  QuoteMode mode_;
  Text* out_;
  EscapeError& error_;
  std::size_t pos_ = 0;
  bool bad_utf8_ = false;
};

}  // namespace

// Text already in out is kept. A refusal partway leaves the part decoded so far behind it, so out
// is meaningful only after true.
bool unescape(Str contents, QuoteMode mode, Text* out, EscapeError& error) {
  return Unescaper(contents, mode, out, error).run();
}

}  // namespace nw::lexing

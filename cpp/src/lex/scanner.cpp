// build: cold
#include "lex/scanner.hpp"

#include "lex/unicode.hpp"

namespace nw::lexing {

namespace {

// Cuts one raw token off the text at a given position and tells its kind and length. Scanner::scan
// takes the first character and picks a routine from it and a little lookahead; that routine moves
// the shared Cursor to the token's end, where the length is recorded. Malformed input does not
// stop the scan: findings such as terminated, raw_error and empty_int are left in the RawToken for
// later checks to refuse. kEof has the value of a NUL character, so loops that may meet one in the
// text also ask at_end().
constexpr char32_t kEof = 0;

// Reads characters of the token being scanned; past the end it reads kEof.
class Cursor {
 public:
  Cursor(Str text, std::size_t pos) : text_(text), start_(pos), pos_(pos) {}

  bool at_end() const { return pos_ >= text_.size(); }
  // Counted in bytes, not characters, like the lengths and offsets in RawToken.
  std::size_t consumed() const { return pos_ - start_; }

  char32_t first() const { return at(pos_); }
  // Steps over the first character by its own width; adding one byte could land inside a
  // multi-byte character.
  char32_t second() const {
    if (at_end()) return kEof;
    return at(pos_ + width(pos_));
  }
  char32_t third() const {
    if (at_end()) return kEof;
    const std::size_t p = pos_ + width(pos_);
    if (p >= text_.size()) return kEof;
    return at(p + width(p));
  }

  char32_t bump() {
    if (at_end()) return kEof;
    const char32_t c = at(pos_);
    pos_ += width(pos_);
    return c;
  }
  template <class Pred>
  void eat_while(Pred pred) {
    while (!at_end() && pred(first())) bump();
  }
  // Searches for a byte without decoding, which works for ASCII because such bytes do not occur
  // inside a multi-byte UTF-8 character. The byte found is left unread; if there is none, the
  // cursor goes to the end.
  void eat_until(char byte) {
    const std::size_t found = text_.find(byte, pos_);
    pos_ = found == Str::npos ? text_.size() : found;
  }

 private:
  // A malformed byte reads as U+FFFD, one byte wide, so scanning always
  // advances; the lexer reports it.
  char32_t at(std::size_t p) const {
    if (p >= text_.size()) return kEof;
    const Utf8Char u = decode_utf8(text_, p);
    return u.len == 0 ? char32_t{0xfffd} : u.ch;
  }
  std::size_t width(std::size_t p) const {
    const Utf8Char u = decode_utf8(text_, p);
    return u.len == 0 ? 1 : u.len;
  }

  Str text_;
  std::size_t start_;
  std::size_t pos_;
};

}  // namespace

// The single quote is left out on purpose of joint_after in the lexer, which must not take a
// following lifetime for punctuation. The slash is included, so scan() rules out comments before
// it returns one as Punct.
bool is_punct_char(char32_t c) {
  switch (c) {
    case ';':
    case ',':
    case '.':
    case '@':
    case '#':
    case '~':
    case '?':
    case ':':
    case '$':
    case '=':
    case '!':
    case '<':
    case '>':
    case '-':
    case '&':
    case '|':
    case '+':
    case '*':
    case '/':
    case '^':
    case '%':
      return true;
    default:
      return false;
  }
}

namespace {

bool is_decimal(char32_t c) { return c >= '0' && c <= '9'; }
bool is_hex(char32_t c) {
  return is_decimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

class Scanner {
 public:
  Scanner(Str text, std::size_t pos) : c_(text, pos) {}

  // The start must lie before the end of the text: at the end nothing is consumed and the token
  // has length zero, which would not move a caller that advances by lengths.
  RawToken scan() {
    const char32_t first = c_.bump();
    switch (first) {
      case '/':
        if (c_.first() == '/') return line_comment();
        if (c_.first() == '*') return block_comment();
        return simple(RawKind::Punct);
      case 'r':
        // Tried before raw strings, which may also begin with `r#`: `r#ab` is a raw identifier
        // because a name starts after the mark, while `r#"ab"#` falls through to raw_string.
        if (c_.first() == '#' && is_id_start(c_.second())) {
          c_.bump();
          c_.eat_while(is_id_continue);
          return simple(RawKind::RawIdent);
        }
        if (c_.first() == '#' || c_.first() == '"') return raw_string(LitForm::RawStr);
        return ident_or_prefix();
      case 'b':
        return prefixed_literal(true, LitForm::Byte, LitForm::ByteStr, LitForm::RawByteStr);
      // has_single is false here, so the Byte form passed along is not used, and `c'x'` ends as an
      // UnknownPrefix token holding `c`.
      case 'c':
        // c'x' is no literal: C strings have no single-quoted form.
        return prefixed_literal(false, LitForm::Byte, LitForm::CStr, LitForm::RawCStr);
      case '\'':
        return lifetime_or_char();
      case '"': {
        RawToken t;
        t.terminated = double_quoted();
        return literal(t, LitForm::Str);
      }
      case '(':
      case '[':
      case '{':
        return simple(RawKind::Open);
      case ')':
      case ']':
      case '}':
        return simple(RawKind::Close);
      default:
        break;
    }
    if (is_decimal(first)) return number(first);
    if (is_whitespace(first)) {
      c_.eat_while(is_whitespace);
      return simple(RawKind::Whitespace);
    }
    if (is_id_start(first)) return ident_or_prefix();
    if (is_punct_char(first)) return simple(RawKind::Punct);
    return simple(RawKind::Unknown);
  }

 private:
  // Must be called after the last bump, since the length is whatever the cursor has consumed so
  // far.
  RawToken simple(RawKind kind) {
    RawToken t;
    t.kind = kind;
    t.len = c_.consumed();
    return t;
  }

  // suffix_start is taken before the suffix is eaten: `"a"x` gives suffix_start 3 and length 4.
  // Without a suffix the two are equal, and check_literal then finds an empty one.
  RawToken literal(RawToken t, LitForm form) {
    // A suffix follows only a literal that was closed.
    t.suffix_start = c_.consumed();
    if (t.terminated) eat_suffix();
    t.kind = RawKind::Literal;
    t.form = form;
    t.len = c_.consumed();
    return t;
  }

  void eat_suffix() {
    if (!is_id_start(c_.first())) return;
    c_.bump();
    c_.eat_while(is_id_continue);
  }

  RawToken line_comment() {
    c_.bump();
    RawToken t;
    // Four or more slashes make a plain comment, hence the look at the character after the third.
    if (c_.first() == '!') {
      t.doc = DocStyle::Inner;
    } else if (c_.first() == '/' && c_.second() != '/') {
      t.doc = DocStyle::Outer;
    }
    // The line break stays out of the token and is scanned next as whitespace.
    c_.eat_until('\n');
    t.kind = RawKind::LineComment;
    t.len = c_.consumed();
    return t;
  }

  RawToken block_comment() {
    c_.bump();
    RawToken t;
    if (c_.first() == '!') {
      t.doc = DocStyle::Inner;
    } else if (c_.first() == '*' && c_.second() != '*' && c_.second() != '/') {
      t.doc = DocStyle::Outer;
    }
    // Block comments nest; the depth is a counter, not recursion.
    std::size_t depth = 1;
    while (!c_.at_end()) {
      const char32_t ch = c_.bump();
      if (ch == '/' && c_.first() == '*') {
        c_.bump();
        ++depth;
      } else if (ch == '*' && c_.first() == '/') {
        c_.bump();
        if (--depth == 0) break;
      }
    }
    t.kind = RawKind::BlockComment;
    t.terminated = depth == 0;
    t.len = c_.consumed();
    return t;
  }

  // A name directly followed by `#` or a quote is a prefix that no literal form accepted, as in
  // `z"x"`. The token holds just the `z`, which the lexer quotes in its message.
  RawToken ident_or_prefix() {
    c_.eat_while(is_id_continue);
    const char32_t next = c_.first();
    return simple(next == '#' || next == '"' || next == '\'' ? RawKind::UnknownPrefix
                                                             : RawKind::Ident);
  }

  // b'x' b"x" br"x", or c"x" cr"x".
  RawToken prefixed_literal(bool has_single, LitForm single, LitForm quoted, LitForm raw) {
    if (has_single && c_.first() == '\'') {
      c_.bump();
      RawToken t;
      t.terminated = single_quoted();
      return literal(t, single);
    }
    if (c_.first() == '"') {
      c_.bump();
      RawToken t;
      t.terminated = double_quoted();
      return literal(t, quoted);
    }
    // Looks beyond the `r`, so that a name such as `bread` stays an identifier.
    if (c_.first() == 'r' && (c_.second() == '"' || c_.second() == '#')) {
      c_.bump();
      return raw_string(raw);
    }
    return ident_or_prefix();
  }

  RawToken raw_string(LitForm form) {
    RawToken t;
    std::uint32_t opening = 0;
    while (c_.first() == '#') {
      ++opening;
      c_.bump();
    }
    t.hashes = opening;
    if (c_.first() != '"') {
      t.raw_error = RawStrError::InvalidStarter;
      // Taken before the bump, so it points at the offending character; the bump then brings that
      // character into the token, where check_raw_delimiters reads it for the message.
      t.raw_error_offset = c_.consumed();
      t.terminated = false;
      if (!c_.at_end()) c_.bump();
      return raw_literal(t, form);
    }
    c_.bump();
    // A quote closes the string only with as many hashes as opened it: in `r##"a"#b"##` the quote
    // after `a` has one hash of two and is content, and the one after `b` ends the string.
    // Backslashes have no meaning here.
    for (;;) {
      c_.eat_until('"');
      if (c_.at_end()) {
        t.raw_error = RawStrError::NoTerminator;
        t.terminated = false;
        return raw_literal(t, form);
      }
      c_.bump();
      std::uint32_t closing = 0;
      // Stops at the opening count: in `r#"a"##` the last `#` is left for the next token.
      while (c_.first() == '#' && closing < opening) {
        ++closing;
        c_.bump();
      }
      if (closing == opening) break;
    }
    // Set only once the end is found, so an unterminated string keeps NoTerminator however many
    // hashes it has.
    if (opening > kMaxRawHashes) t.raw_error = RawStrError::TooManyHashes;
    return raw_literal(t, form);
  }

  RawToken raw_literal(RawToken t, LitForm form) {
    // A delimiter fault counts as unterminated, which keeps literal() from reading a suffix.
    t.terminated = t.raw_error == RawStrError::None;
    return literal(t, form);
  }

  bool double_quoted() {
    while (!c_.at_end()) {
      const char32_t ch = c_.bump();
      if (ch == '"') return true;
      // The pair is skipped as a whole: in `"a\\"` the second backslash would otherwise seem to
      // escape the closing quote. Other escapes cannot hide a quote and are judged by unescape().
      if (ch == '\\' && (c_.first() == '\\' || c_.first() == '"')) c_.bump();
    }
    return false;
  }

  bool single_quoted() {
    // One character with a quote right behind it is taken at once, even a slash or a quote: the
    // loop below would give up on `'/'` and would end `'''` after two quotes. A backslash is left
    // to the loop, since in `'\''` the quote after it belongs to the escape.
    if (c_.second() == '\'' && c_.first() != '\\' && !c_.at_end()) {
      c_.bump();
      c_.bump();
      return true;
    }
    for (;;) {
      if (c_.at_end()) return false;
      const char32_t ch = c_.first();
      if (ch == '\'') {
        c_.bump();
        return true;
      }
      // A comment or a line break without a closing quote after it ends an
      // unterminated literal early, as rustc does.
      if (ch == '/') return false;
      if (ch == '\n' && c_.second() != '\'') return false;
      if (ch == '\\') {
        c_.bump();
        c_.bump();
      } else {
        c_.bump();
      }
    }
  }

  RawToken lifetime_or_char() {
    // `'a'` is a character because a quote follows the `a`; `'a` and `'ab` are read as names. A
    // digit is let in so that `'1a` can be refused with a message about lifetimes.
    const bool can_be_lifetime =
        c_.second() != '\'' && (is_id_start(c_.first()) || is_decimal(c_.first()));
    if (!can_be_lifetime) {
      RawToken t;
      t.terminated = single_quoted();
      return literal(t, LitForm::Char);
    }
    if (c_.first() == 'r' && c_.second() == '#' && is_id_start(c_.third())) {
      c_.bump();
      c_.bump();
      // Takes the first character of the name, already tested as a valid start.
      c_.bump();
      c_.eat_while(is_id_continue);
      return simple(RawKind::RawLifetime);
    }
    const bool starts_with_number = is_decimal(c_.first());
    c_.bump();
    c_.eat_while(is_id_continue);
    if (c_.first() == '\'') {
      // 'ab': a character literal of several characters, refused later. No
      // suffix is read after it.
      c_.bump();
      RawToken t;
      t.kind = RawKind::Literal;
      t.form = LitForm::Char;
      t.len = c_.consumed();
      t.suffix_start = t.len;
      return t;
    }
    // With a leading digit the token stays a Lifetime, so the lexer reports the number and not an
    // unknown prefix.
    if (c_.first() == '#' && !starts_with_number) return simple(RawKind::UnknownPrefixLifetime);
    RawToken t = simple(RawKind::Lifetime);
    t.starts_with_number = starts_with_number;
    return t;
  }

  // Digits and `_` separators; whether any digit was among them.
  bool eat_digits(bool (*is_digit)(char32_t)) {
    // Underscores are consumed but do not count, so `0x_` has no digits and is marked empty_int.
    bool has_digits = false;
    for (;;) {
      const char32_t ch = c_.first();
      if (ch == '_') {
        c_.bump();
      } else if (is_digit(ch)) {
        has_digits = true;
        c_.bump();
      } else {
        return has_digits;
      }
    }
  }

  bool eat_decimal_digits() { return eat_digits(is_decimal); }

  // `1e-3` gives true; `1e+` and `1e_` consume their characters and give false, which number()
  // turns into empty_exponent.
  bool eat_exponent() {
    if (c_.first() == '-' || c_.first() == '+') c_.bump();
    return eat_decimal_digits();
  }

  RawToken number(char32_t first) {
    RawToken t;
    t.base = Base::Decimal;
    bool done = false;
    if (first == '0') {
      const char32_t next = c_.first();
      if (next == 'b' || next == 'o') {
        t.base = next == 'b' ? Base::Binary : Base::Octal;
        c_.bump();
        // Decimal digits are taken for both bases, so `0b12` stays one token and check_number can
        // point at the `2`. With no digit at all, done skips the float test below.
        if (!eat_decimal_digits()) t.empty_int = true, done = true;
      } else if (next == 'x') {
        t.base = Base::Hexadecimal;
        c_.bump();
        if (!eat_digits(is_hex)) t.empty_int = true, done = true;
      } else if (is_decimal(next) || next == '_') {
        // A leading zero does not mean octal: `007` is a decimal literal.
        eat_decimal_digits();
      } else if (next != '.' && next != 'e' && next != 'E') {
        done = true;
      }
    } else {
      eat_decimal_digits();
    }
    LitForm form = LitForm::Int;
    if (!done) {
      const char32_t next = c_.first();
      // The point belongs to the number unless another point or a name follows: `1..2` and `1.foo`
      // both start with the Int `1`, while `1.` and `1.5` are floats.
      if (next == '.' && c_.second() != '.' && !is_id_start(c_.second())) {
        c_.bump();
        form = LitForm::Float;
        if (is_decimal(c_.first())) {
          eat_decimal_digits();
          if (c_.first() == 'e' || c_.first() == 'E') {
            c_.bump();
            t.empty_exponent = !eat_exponent();
          }
        }
      } else if (next == 'e' || next == 'E') {
        // A hexadecimal `e` does not get here, having been eaten as a digit: `0x1e3` is an Int.
        c_.bump();
        form = LitForm::Float;
        t.empty_exponent = !eat_exponent();
      }
    }
    return literal(t, form);
  }

  Cursor c_;
};

}  // namespace

// Keeps nothing between calls: the lexer goes on at pos plus the returned length, and
// parse_literal compares that length with its whole text.
RawToken scan_token(Str text, std::size_t pos) { return Scanner(text, pos).scan(); }

}  // namespace nw::lexing

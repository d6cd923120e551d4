// build: cold
#include "lex/literals.hpp"

#include "lex/escapes.hpp"
#include "lex/unicode.hpp"

namespace nw::lexing {

namespace {

// Judges a literal that the scanner has already cut out and, on request, splits it into kind,
// value and suffix. check_literal works from the flags and offsets in the RawToken: numbers go to
// check_number, while quoted forms have their delimiters checked and their contents passed to
// unescape(). The delimiters must come first, because the position of the contents is computed
// from them. parse_literal runs the scanner itself on a lone text and applies the same checks,
// adding booleans and a leading minus sign, but gives its caller no error message.
struct QuotedForm {
  QuoteMode mode;
  std::size_t prefix;  // characters before the opening quote or hash marks
  bool raw;
  const char* unterminated;
};

// check_literal never asks for Int or Float, which have no quotes; the value after the switch
// merely completes the function.
QuotedForm quoted_form(LitForm form) {
  switch (form) {
    case LitForm::Char:
      return {QuoteMode::Char, 0, false, "unterminated character literal"};
    case LitForm::Byte:
      return {QuoteMode::Byte, 1, false, "unterminated byte constant"};
    case LitForm::Str:
      return {QuoteMode::Str, 0, false, "unterminated double quote string"};
    case LitForm::ByteStr:
      return {QuoteMode::ByteStr, 1, false, "unterminated double quote byte string"};
    case LitForm::CStr:
      return {QuoteMode::CStr, 1, false, "unterminated C string"};
    case LitForm::RawStr:
      return {QuoteMode::RawStr, 1, true, "unterminated raw string"};
    case LitForm::RawByteStr:
      return {QuoteMode::RawByteStr, 2, true, "unterminated raw string"};
    case LitForm::RawCStr:
      return {QuoteMode::RawCStr, 2, true, "unterminated raw string"};
    case LitForm::Int:
    case LitForm::Float:
      break;
  }
  return {QuoteMode::Str, 0, false, ""};
}

// A raw form maps to the same kind as its escaped form; LiteralInfo::raw keeps the difference.
LiteralKind kind_of(LitForm form) {
  switch (form) {
    case LitForm::Int:
      return LiteralKind::Int;
    case LitForm::Float:
      return LiteralKind::Float;
    case LitForm::Char:
      return LiteralKind::Char;
    case LitForm::Byte:
      return LiteralKind::Byte;
    case LitForm::Str:
    case LitForm::RawStr:
      return LiteralKind::Str;
    case LitForm::ByteStr:
    case LitForm::RawByteStr:
      return LiteralKind::ByteStr;
    case LitForm::CStr:
    case LitForm::RawCStr:
      return LiteralKind::CStr;
  }
  return LiteralKind::Unknown;
}

bool fail(LiteralError& error, Text message, std::size_t offset) {
  error.message = static_cast<Text&&>(message);
  error.offset = offset;
  return false;
}

bool check_raw_delimiters(Str token, const RawToken& raw, LiteralError& error) {
  switch (raw.raw_error) {
    case RawStrError::None:
      return true;
    case RawStrError::InvalidStarter: {
      const std::size_t at = raw.raw_error_offset;
      // There may be no offending character: `r##` at the end of the text puts the offset at the
      // token's size, and zero is used instead.
      const char32_t c = at < token.size() ? decode_utf8(token, at).ch : 0;
      return fail(error,
                  cat({"found invalid character; only `#` is allowed in raw string delimitation: ",
                       escaped_char(c)}),
                  at);
    }
    case RawStrError::NoTerminator:
      return fail(error, "unterminated raw string", 0);
    case RawStrError::TooManyHashes:
      return fail(error,
                  cat({"too many `#` symbols: raw strings may be delimited by up to 255 `#` "
                       "symbols, but found ",
                       number_text(raw.hashes)}),
                  0);
  }
  return true;
}

bool check_number(Str token, const RawToken& raw, LiteralError& error) {
  const Str digits = token.substr(0, raw.suffix_start);
  if (raw.form == LitForm::Int) {
    if (raw.empty_int) return fail(error, "no valid digits found for number", 0);
    if (raw.base == Base::Binary || raw.base == Base::Octal) {
      const char limit = raw.base == Base::Binary ? '1' : '7';
      // The scanner takes decimal digits after `0b` and `0o`, so their range is tested here:
      // `0b12` fails at index 3 because '2' > '1'. Starting at 2 skips the prefix, and `_` is let
      // through by name since its code lies above the digits. Hexadecimal needs no loop, as the
      // scanner stops at the first character that is not a hex digit.
      for (std::size_t i = 2; i < digits.size(); ++i) {
        if (digits[i] != '_' && digits[i] > limit) {
          return fail(error,
                      raw.base == Base::Binary ? "invalid digit for a base 2 literal"
                                               : "invalid digit for a base 8 literal",
                      i);
        }
      }
    }
    return true;
  }
  if (raw.empty_exponent) return fail(error, "expected at least one digit in exponent", 0);
  // Another base gets here when a point or an exponent follows the digits, as in `0b1.5` or
  // `0x1.5`.
  switch (raw.base) {
    case Base::Binary:
      return fail(error, "binary float literal is not supported", 0);
    case Base::Octal:
      return fail(error, "octal float literal is not supported", 0);
    case Base::Hexadecimal:
      return fail(error, "hexadecimal float literal is not supported", 0);
    case Base::Decimal:
      break;
  }
  return true;
}

bool is_float_suffix(Str s) { return s == "f16" || s == "f32" || s == "f64" || s == "f128"; }

}  // namespace

bool check_literal(Str token, const RawToken& raw, LiteralInfo* info, LiteralError& error) {
  const Str suffix = token.substr(raw.suffix_start);
  Text value;
  if (raw.form == LitForm::Int || raw.form == LitForm::Float) {
    if (!check_number(token, raw, error)) return false;
    // The number is kept as written, with base prefix and underscores: `1_000u8` gives the value
    // `1_000` and the suffix `u8`.
    if (info != nullptr) value = Text(token.substr(0, raw.suffix_start));
  } else {
    const QuotedForm q = quoted_form(raw.form);
    if (q.raw) {
      if (!check_raw_delimiters(token, raw, error)) return false;
    } else if (!raw.terminated) {
      return fail(error, q.unterminated, 0);
    }
    // For `br##"ab"##` open is 2 + 2 + 1 = 5 and, with suffix_start 10, close is 10 - 1 - 2 = 7,
    // which leaves the two characters `ab`. The checks above make sure that a closing quote
    // exists; without one the subtraction could wrap around.
    const std::size_t open = q.prefix + (q.raw ? raw.hashes : 0) + 1;
    const std::size_t close = raw.suffix_start - 1 - (q.raw ? raw.hashes : 0);
    const Str contents = token.substr(open, close - open);
    EscapeError escape;
    if (!unescape(contents, q.mode, info != nullptr ? &value : nullptr, escape)) {
      // Escape offsets count from the contents; adding open turns them into offsets within the
      // token.
      return fail(error, static_cast<Text&&>(escape.message), open + escape.offset);
    }
  }
  if (suffix == "_") {
    return fail(error, "underscore literal suffix is not allowed", raw.suffix_start);
  }
  // info is written only after the last check, so a refused literal leaves it as it was.
  if (info != nullptr) {
    info->kind = kind_of(raw.form);
    // Limited to decimal: in `0x1f32` the `f32` is part of the digits, and `0b1f32` stays an Int
    // with that suffix.
    if (raw.form == LitForm::Int && raw.base == Base::Decimal && is_float_suffix(suffix)) {
      info->kind = LiteralKind::Float;  // 1f32 is a float
    }
    info->raw = raw.form == LitForm::RawStr || raw.form == LitForm::RawByteStr ||
                raw.form == LitForm::RawCStr;
    info->value = static_cast<Text&&>(value);
    info->suffix = Text(suffix);
  }
  return true;
}

}  // namespace nw::lexing

namespace nw {

bool parse_literal(Str text, LiteralInfo& info) {
  // Handled before scanning, because the scanner would read these words as identifiers.
  if (text == "true" || text == "false") {
    info.kind = LiteralKind::Bool;
    info.raw = false;
    info.value = Text(text);
    info.suffix = Text();
    return true;
  }
  // Literals made by macros may carry a minus sign: `-1`, `-1.5f32`.
  const bool negative = text.size() > 1 && text[0] == '-' && text[1] >= '0' && text[1] <= '9';
  const Str body = negative ? text.substr(1) : text;
  if (body.empty() || lexing::first_invalid_utf8(body) != Str::npos) return false;
  const lexing::RawToken raw = lexing::scan_token(body, 0);
  // The whole text must be one literal: `1 + 2` scans as a literal of length 1 out of 5 and is
  // refused, and so is a literal with blanks around it.
  if (raw.kind != lexing::RawKind::Literal || raw.len != body.size()) return false;
  lexing::LiteralError error;
  if (!lexing::check_literal(body, raw, &info, error)) return false;
  if (negative) {
    if (info.kind != LiteralKind::Int && info.kind != LiteralKind::Float) return false;
    // `-1.5f32` was scanned as `1.5f32`, which gives the value `1.5`; the sign is put back to make
    // `-1.5`.
    info.value.insert_front("-");
  }
  return true;
}

}  // namespace nw

// The lexer proper: raw tokens become the token model, with the checks
// rustc makes at lex time, rustc's joint/alone marking of punctuation,
// doc comments as attributes, and delimited groups.
#include <algorithm>
#include <vector>

#include "lex/literals.hpp"
#include "lex/scanner.hpp"
#include "lex/unicode.hpp"
#include "nullwipe/lex.hpp"

namespace nw {

namespace {

using lexing::DocStyle;
using lexing::RawKind;
using lexing::RawToken;

// rustc reads sources with a leading byte-order mark dropped and every CRLF
// turned into LF; tokens are made from that text. Offsets in errors refer to
// the text as given.
class SourceText {
 public:
  explicit SourceText(std::string_view original) {
    if (original.starts_with("\xEF\xBB\xBF")) {
      original.remove_prefix(3);
      bom_ = 3;
    }
    if (original.find("\r\n") == std::string_view::npos) {
      text_ = original;
      return;
    }
    normalized_.reserve(original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
      if (original[i] == '\r' && i + 1 < original.size() && original[i + 1] == '\n') {
        removed_.push_back(normalized_.size());
        continue;
      }
      normalized_ += original[i];
    }
    text_ = normalized_;
  }

  std::string_view text() const { return text_; }

  std::size_t original_offset(std::size_t offset) const {
    const auto before =
        std::lower_bound(removed_.begin(), removed_.end(), offset) - removed_.begin();
    return offset + bom_ + static_cast<std::size_t>(before);
  }

 private:
  std::string normalized_;
  std::string_view text_;
  std::vector<std::size_t> removed_;  // where a CR was dropped, in text_
  std::size_t bom_ = 0;
};

bool can_be_raw(std::string_view name) {
  return name != "_" && name != "crate" && name != "self" && name != "Self" && name != "super";
}

Delimiter delimiter_of(char c) {
  switch (c) {
    case '(':
    case ')':
      return Delimiter::Parenthesis;
    case '[':
    case ']':
      return Delimiter::Bracket;
    default:
      return Delimiter::Brace;
  }
}

struct OpenGroup {
  std::size_t index;  // of the Open token
  Delimiter delimiter;
  std::size_t offset;
};

class Lexer {
 public:
  Lexer(std::string_view text, SpanId span) : source_(text), text_(source_.text()), span_(span) {}

  LexResult run() {
    LexResult result;
    if (auto bad = lexing::first_invalid_utf8(text_)) {
      fail("invalid UTF-8", *bad);
    } else {
      lex_all();
    }
    if (error_) {
      error_->offset = source_.original_offset(error_->offset);
      result.error = std::move(error_);
    } else {
      result.tokens = std::move(out_);
    }
    return result;
  }

 private:
  void fail(std::string message, std::size_t offset) {
    if (!error_) error_ = LexError{std::move(message), offset};
  }

  void lex_all() {
    std::size_t pos = 0;
    while (pos < text_.size() && !error_) {
      const RawToken raw = lexing::scan_token(text_, pos);
      token(raw, pos);
      pos += raw.len;
    }
    if (error_) return;
    if (!open_.empty()) fail("this file contains an unclosed delimiter", open_.back().offset);
  }

  void token(const RawToken& raw, std::size_t pos) {
    const std::string_view text = text_.substr(pos, raw.len);
    switch (raw.kind) {
      case RawKind::Whitespace:
        return;
      case RawKind::LineComment:
        if (raw.doc != DocStyle::None) doc_comment(raw, text.substr(3), pos, "doc-comment");
        return;
      case RawKind::BlockComment:
        if (!raw.terminated) return fail("unterminated block comment", pos);
        if (raw.doc != DocStyle::None) {
          doc_comment(raw, text.substr(3, text.size() - 5), pos, "block doc-comment");
        }
        return;
      case RawKind::Ident:
        out_.ident(text, span_);
        return;
      case RawKind::RawIdent:
        return raw_name(text.substr(2), pos, "identifier");
      case RawKind::UnknownPrefix:
      case RawKind::UnknownPrefixLifetime:
        return fail("prefix `" + std::string(text) + "` is unknown", pos);
      case RawKind::Lifetime:
        if (raw.starts_with_number) return fail("lifetimes cannot start with a number", pos);
        out_.punct('\'', Spacing::Joint, span_);
        out_.ident(text.substr(1), span_);
        return;
      case RawKind::RawLifetime:
        // rustc reads 'r#ab' as a character literal of several characters.
        if (pos + raw.len < text_.size() && text_[pos + raw.len] == '\'') {
          return fail("character literal may only contain one codepoint", pos);
        }
        out_.punct('\'', Spacing::Joint, span_);
        return raw_name(text.substr(3), pos, "lifetime");
      case RawKind::Literal:
        if (auto e = lexing::check_literal(text, raw)) return fail(e->message, pos + e->offset);
        out_.literal(text, span_);
        return;
      case RawKind::Punct:
        out_.punct(text[0], joint_after(pos + 1) ? Spacing::Joint : Spacing::Alone, span_);
        return;
      case RawKind::Open:
        open_.push_back(
            {out_.open_group(delimiter_of(text[0]), span_), delimiter_of(text[0]), pos});
        return;
      case RawKind::Close:
        return close(text[0], pos);
      case RawKind::Unknown:
        return fail(
            "unknown start of token: " + lexing::escaped_char(lexing::decode_utf8(text, 0).ch),
            pos);
    }
  }

  // A punctuation character is joint when the next character, with nothing
  // between, begins another punctuation token; a comment there counts as
  // whitespace, and a lifetime's quote is not punctuation.
  bool joint_after(std::size_t next) const {
    if (next >= text_.size() || !lexing::is_punct_char(static_cast<unsigned char>(text_[next]))) {
      return false;
    }
    if (text_[next] == '/' && next + 1 < text_.size()) {
      const char after = text_[next + 1];
      if (after == '/' || after == '*') return false;
    }
    return true;
  }

  void raw_name(std::string_view name, std::size_t pos, const char* what) {
    if (!can_be_raw(name)) {
      return fail("`" + std::string(name) + "` cannot be a raw " + what, pos);
    }
    out_.ident(name, span_, /*raw=*/true);
  }

  // `/// text` is `#[doc = " text"]` and `//! text` is `#![doc = " text"]`,
  // the text written as an ordinary string literal, as rustc hands them to a
  // procedural macro.
  void doc_comment(const RawToken& raw, std::string_view contents, std::size_t pos,
                   const char* what) {
    if (const std::size_t cr = contents.find('\r'); cr != std::string_view::npos) {
      return fail(std::string("bare CR not allowed in ") + what, pos + 3 + cr);
    }
    std::string literal = "\"";
    for (std::size_t i = 0; i < contents.size();) {
      const lexing::Utf8Char u = lexing::decode_utf8(contents, i);
      lexing::append_escape_debug(literal, u.ch);
      i += u.len;
    }
    literal += '"';
    out_.punct('#', Spacing::Alone, span_);
    if (raw.doc == DocStyle::Inner) out_.punct('!', Spacing::Alone, span_);
    GroupWriter group(out_, Delimiter::Bracket, span_);
    out_.ident("doc", span_);
    out_.punct('=', Spacing::Alone, span_);
    out_.literal(literal, span_);
  }

  void close(char c, std::size_t pos) {
    const Delimiter d = delimiter_of(c);
    if (open_.empty()) {
      return fail(std::string("unexpected closing delimiter: `") + c + "`", pos);
    }
    if (open_.back().delimiter != d) {
      return fail(std::string("mismatched closing delimiter: `") + c + "`", pos);
    }
    out_.close_group(open_.back().index);
    open_.pop_back();
  }

  SourceText source_;
  std::string_view text_;
  SpanId span_;
  TokenStream out_;
  std::vector<OpenGroup> open_;
  std::optional<LexError> error_;
};

}  // namespace

LexResult lex(std::string_view text, SpanId span) { return Lexer(text, span).run(); }

}  // namespace nw

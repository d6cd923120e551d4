// The lexer proper: raw tokens become the token model, with the checks
// rustc makes at lex time, rustc's joint/alone marking of punctuation,
// doc comments as attributes, and delimited groups.
// build: cold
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
// turned into LF; tokens are made from that text, copied into the arena so
// that the tokens' texts outlive the caller's. Offsets in errors refer to the
// text as given.
class SourceText {
 public:
  SourceText(Arena& arena, Str original) {
    if (original.starts_with("\xEF\xBB\xBF")) {
      original = original.substr(3);
      bom_ = 3;
    }
    if (original.find("\r\n") == Str::npos) {
      text_ = arena.copy(original);
      return;
    }
    Text normalized;
    for (std::size_t i = 0; i < original.size(); ++i) {
      if (original[i] == '\r' && i + 1 < original.size() && original[i + 1] == '\n') {
        removed_.push_back(normalized.size());
        continue;
      }
      normalized += original[i];
    }
    text_ = arena.copy(normalized);
  }

  Str text() const { return text_; }

  std::size_t original_offset(std::size_t offset) const {
    // Removed CRs before `offset`.
    std::size_t before = 0;
    while (before < removed_.size() && removed_[before] < offset) ++before;
    return offset + bom_ + before;
  }

 private:
  Str text_;
  Vec<std::size_t> removed_;  // where a CR was dropped, in text_
  std::size_t bom_ = 0;
};

bool can_be_raw(Str name) {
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
  Lexer(Arena& arena, Str text, SpanId span)
      : arena_(arena), source_(arena, text), text_(source_.text()), span_(span) {}

  LexResult run() {
    LexResult result;
    if (const std::size_t bad = lexing::first_invalid_utf8(text_); bad != Str::npos) {
      fail("invalid UTF-8", bad);
    } else {
      lex_all();
    }
    if (failed_) {
      result.failed = true;
      result.error = static_cast<LexError&&>(error_);
      result.error.offset = source_.original_offset(result.error.offset);
    } else {
      result.tokens = static_cast<TokenStream&&>(out_);
    }
    return result;
  }

 private:
  void fail(Text message, std::size_t offset) {
    if (failed_) return;
    failed_ = true;
    error_.message = static_cast<Text&&>(message);
    error_.offset = offset;
  }

  void lex_all() {
    std::size_t pos = 0;
    while (pos < text_.size() && !failed_) {
      const RawToken raw = lexing::scan_token(text_, pos);
      token(raw, pos);
      pos += raw.len;
    }
    if (failed_) return;
    if (!open_.empty()) fail("this file contains an unclosed delimiter", open_.back().offset);
  }

  void token(const RawToken& raw, std::size_t pos) {
    const Str text = text_.substr(pos, raw.len);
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
        return fail(cat({"prefix `", text, "` is unknown"}), pos);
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
      case RawKind::Literal: {
        lexing::LiteralError error;
        if (!lexing::check_literal(text, raw, nullptr, error)) {
          return fail(static_cast<Text&&>(error.message), pos + error.offset);
        }
        out_.literal(text, span_);
        return;
      }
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
        return fail(cat({"unknown start of token: ",
                         lexing::escaped_char(lexing::decode_utf8(text, 0).ch)}),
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

  void raw_name(Str name, std::size_t pos, const char* what) {
    if (!can_be_raw(name)) return fail(cat({"`", name, "` cannot be a raw ", what}), pos);
    out_.ident(name, span_, /*raw=*/true);
  }

  // `/// text` is `#[doc = " text"]` and `//! text` is `#![doc = " text"]`,
  // the text written as an ordinary string literal, as rustc hands them to a
  // procedural macro.
  void doc_comment(const RawToken& raw, Str contents, std::size_t pos, const char* what) {
    if (const std::size_t cr = contents.find('\r'); cr != Str::npos) {
      return fail(cat({"bare CR not allowed in ", what}), pos + 3 + cr);
    }
    Text literal = "\"";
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
    out_.literal(arena_.copy(literal), span_);
  }

  void close(char c, std::size_t pos) {
    const Delimiter d = delimiter_of(c);
    if (open_.empty()) {
      return fail(cat({"unexpected closing delimiter: `", Str(&c, 1), "`"}), pos);
    }
    if (open_.back().delimiter != d) {
      return fail(cat({"mismatched closing delimiter: `", Str(&c, 1), "`"}), pos);
    }
    out_.close_group(open_.back().index);
    open_.pop_back();
  }

  Arena& arena_;
  SourceText source_;
  Str text_;
  SpanId span_;
  TokenStream out_;
  Vec<OpenGroup> open_;
  bool failed_ = false;
  LexError error_;
};

}  // namespace

LexResult lex(Arena& arena, Str text, SpanId span) { return Lexer(arena, text, span).run(); }

}  // namespace nw

/*
 * Builds, renders, respans and compares flat runs of tokens, in which a group is an Open token,
 * its contents and a Close token side by side. open_group hands back an index that close_group
 * needs once the contents are in; the length then stored on both ends lets group_contents find the
 * inside without a scan. That layout also lets rendering, respanning and comparing run as plain
 * loops with no recursion.
 */
#include "nullwipe/tokens.hpp"

namespace nw {

Text Token::ident_text() const {
  Text out;
  if (raw) out += "r#";
  out += text;
  return out;
}

Token make_ident(Str text, SpanId span, bool raw) {
  Token t;
  t.kind = TokenKind::Ident;
  t.raw = raw;
  t.span = span;
  t.text = text;
  return t;
}

Token make_punct(char ch, Spacing spacing, SpanId span) {
  Token t;
  t.kind = TokenKind::Punct;
  t.ch = ch;
  t.spacing = spacing;
  t.span = span;
  return t;
}

Token make_literal(Str text, SpanId span) {
  Token t;
  t.kind = TokenKind::Literal;
  t.span = span;
  t.text = text;
  return t;
}

// group_len counts both delimiters: a group of 8 opening at index 6 closes at 13, and its contents
// are 7 up to but not including 13. The group must have been closed, since close_group sets the
// length.
TokenRange group_contents(const Token* open) { return {open + 1, open + open->group_len - 1}; }

void TokenStream::append(TokenRange range) {
  // group_len is relative, so a balanced run copies without fix-ups.
  const std::size_t n = range.size();
  if (n == 0) return;
  const Token* data = tokens_.data();
  if (data != nullptr && range.begin >= data && range.begin < data + tokens_.size()) {
    // A run of this very stream: growing would move it under our feet.
    const std::size_t offset = static_cast<std::size_t>(range.begin - data);
    // The old size is where the copy lands. The source is found again from the offset after
    // resize, because range.begin may then point into released storage.
    const std::size_t size = tokens_.size();
    tokens_.resize(size + n);
    std::memmove(static_cast<void*>(tokens_.data() + size), tokens_.data() + offset,
                 n * sizeof(Token));
    return;
  }
  tokens_.append(range.begin, n);
}

std::size_t TokenStream::open_group(Delimiter delimiter, SpanId span) {
  Token t;
  t.kind = TokenKind::Open;
  t.delimiter = delimiter;
  t.span = span;
  t.span_open = span;
  t.span_close = span;
  tokens_.push_back(t);
  // An index stays valid while the contents are appended, which a pointer might not.
  return tokens_.size() - 1;
}

void TokenStream::close_group(std::size_t open_index) {
  Token& open = tokens_[open_index];
  // The Close is not stored yet, hence the + 1: an Open at 9 with one token inside gives size 11
  // and length 3.
  const auto len = static_cast<std::uint32_t>(tokens_.size() - open_index + 1);
  open.group_len = len;
  // Filled from open before push_back, which may move the storage and leave that reference
  // dangling.
  Token t;
  t.kind = TokenKind::Close;
  t.delimiter = open.delimiter;
  t.span = open.span_close;
  t.group_len = len;
  tokens_.push_back(t);
}

TokenStream TokenStream::from_tokens(Vec<Token> tokens) {
  TokenStream ts;
  ts.tokens_ = static_cast<Vec<Token>&&>(tokens);
  return ts;
}

namespace {

Str open_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "(";
    case Delimiter::Brace:
      return "{";
    case Delimiter::Bracket:
      return "[";
    case Delimiter::None:
      return "⟦";
  }
  return "?";
}

Str close_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return ")";
    case Delimiter::Brace:
      return "}";
    case Delimiter::Bracket:
      return "]";
    case Delimiter::None:
      return "⟧";
  }
  return "?";
}

void append_token_text(Text& out, const Token& t) {
  switch (t.kind) {
    case TokenKind::Ident:
      if (t.raw) out += "r#";
      out += t.text;
      break;
    case TokenKind::Punct:
      out += t.ch;
      break;
    case TokenKind::Literal:
      out += t.text;
      break;
    case TokenKind::Open:
      out += open_text(t.delimiter);
      break;
    case TokenKind::Close:
      out += close_text(t.delimiter);
      break;
  }
}

Text render(TokenRange range, bool with_spans) {
  Text out;
  bool glue = true;  // no blank before the first token
  for (const Token& t : range.tokens()) {
    if (!glue) out += ' ';
    append_token_text(out, t);
    if (with_spans) {
      // An Open prints both ends of its group, so its Close prints no span.
      if (t.kind == TokenKind::Open) {
        out.push('@').append_number(t.span_open).push(',').append_number(t.span_close);
      } else if (t.kind != TokenKind::Close) {
        out.push('@').append_number(t.span);
      }
    }
    glue = t.kind == TokenKind::Punct && t.spacing == Spacing::Joint;
  }
  return out;
}

}  // namespace

Text to_text(TokenRange range) { return render(range, false); }

Text to_text_with_spans(TokenRange range) { return render(range, true); }

void respan(TokenStream& ts, SpanId span) {
  // Flat storage: every token at any depth is visited by one loop.
  for (Token& t : ts.mutable_tokens()) {
    t.span = span;
    t.span_open = span;
    t.span_close = span;
    t.origin = kNoOrigin;
  }
}

// Spans and origins do not count, but the spacing of punctuation does. Comparing group_len makes
// the nesting agree as well as the delimiters.
bool same_tokens(TokenRange a, TokenRange b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Token& x = a.begin[i];
    const Token& y = b.begin[i];
    if (x.kind != y.kind) return false;
    switch (x.kind) {
      case TokenKind::Ident:
        if (x.raw != y.raw || x.text != y.text) return false;
        break;
      case TokenKind::Punct:
        if (x.ch != y.ch || x.spacing != y.spacing) return false;
        break;
      case TokenKind::Literal:
        if (x.text != y.text) return false;
        break;
      case TokenKind::Open:
      case TokenKind::Close:
        if (x.delimiter != y.delimiter || x.group_len != y.group_len) return false;
        break;
    }
  }
  return true;
}

}  // namespace nw

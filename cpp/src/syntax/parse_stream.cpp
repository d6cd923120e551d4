// The parse cursor and its error reporting.
#include <algorithm>
#include <iterator>
#include <string>

#include "syntax/internal.hpp"

namespace nw::syntax {

namespace detail {

void enter(const ParseStream& input) {
  try {
    check_stack();
  } catch (const NestingTooDeep&) {
    const Token* at = input.peek();
    SpanId span = at != nullptr ? at->span : kCallSite;
    throw ParseError("nesting too deep", span, span);
  }
}

bool is_keyword(std::string_view word) {
  // Sorted, for binary search.
  static constexpr std::string_view kKeywords[] = {
      "Self",    "_",     "abstract", "as",     "async",  "await",  "become",  "box",
      "break",   "const", "continue", "crate",  "do",     "dyn",    "else",    "enum",
      "extern",  "false", "final",    "fn",     "for",    "if",     "impl",    "in",
      "let",     "loop",  "macro",    "match",  "mod",    "move",   "mut",     "override",
      "priv",    "pub",   "ref",      "return", "self",   "static", "struct",  "super",
      "trait",   "true",  "try",      "type",   "typeof", "unsafe", "unsized", "use",
      "virtual", "where", "while",    "yield"};
  return std::binary_search(std::begin(kKeywords), std::end(kKeywords), word);
}

bool is_grouped_lifetime(const Token* token) {
  if (token == nullptr || !token->is_open(Delimiter::None) || token->group_len != 4) return false;
  const Token* inner = token + 1;
  return inner[0].is_punct('\'') && inner[0].spacing == Spacing::Joint &&
         inner[1].kind == TokenKind::Ident;
}

bool peek_colon(const ParseStream& input) {
  return input.peek_punct(':') && !input.peek_punct_seq("::");
}

bool peek_eq(const ParseStream& input) {
  return input.peek_punct('=') && !input.peek_punct_seq("==") && !input.peek_punct_seq("=>");
}

bool peek_lt(const ParseStream& input) {
  return input.peek_punct('<') && !input.peek_punct_seq("<=");
}

}  // namespace detail

namespace {

std::string describe(char c) { return std::string("expected `") + c + "`"; }

std::string describe_close(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "expected `)`";
    case Delimiter::Brace:
      return "expected `}`";
    case Delimiter::Bracket:
      return "expected `]`";
    case Delimiter::None:
      break;
  }
  return "expected end of group";
}

// The error text for a token left unread before `close`, the group's closing
// token (null outside any group).
std::string unread_token_text(const Token* close) {
  const Delimiter d = close != nullptr ? close->delimiter : Delimiter::None;
  return d == Delimiter::None ? "unexpected token" : "unexpected token, " + describe_close(d);
}

}  // namespace

const Token* ParseStream::peek(std::size_t n) const {
  const Token* at = pos_;
  for (; n > 0 && at != end_; --n) at = detail::step(at);
  return at == end_ ? nullptr : at;
}

bool ParseStream::peek_punct(char c, std::size_t n) const {
  const Token* t = peek(n);
  return t != nullptr && t->is_punct(c);
}

bool ParseStream::peek_punct_seq(std::string_view seq) const {
  if (static_cast<std::size_t>(end_ - pos_) < seq.size()) return false;
  for (std::size_t i = 0; i < seq.size(); ++i) {
    const Token& t = pos_[i];
    if (!t.is_punct(seq[i])) return false;
    if (i + 1 < seq.size() && t.spacing != Spacing::Joint) return false;
  }
  return true;
}

bool ParseStream::peek_ident(std::string_view word, std::size_t n) const {
  const Token* t = peek(n);
  return t != nullptr && t->is_ident(word);
}

bool ParseStream::peek_any_ident(std::size_t n) const {
  const Token* t = peek(n);
  return t != nullptr && t->kind == TokenKind::Ident;
}

bool ParseStream::peek_lifetime(std::size_t n) const {
  const Token* t = peek(n);
  if (t == nullptr) return false;
  if (detail::is_grouped_lifetime(t)) return true;
  if (!t->is_punct('\'') || t->spacing != Spacing::Joint) return false;
  const Token* ident = t + 1;
  return ident != end_ && ident->kind == TokenKind::Ident;
}

bool ParseStream::peek_group(Delimiter d, std::size_t n) const {
  const Token* t = peek(n);
  return t != nullptr && t->is_open(d);
}

const Token* ParseStream::next() {
  if (pos_ == end_) fail("expected a token");
  const Token* t = pos_;
  pos_ = detail::step(pos_);
  return t;
}

const Token* ParseStream::expect_punct(char c) {
  if (!peek_punct(c)) fail(describe(c));
  return next();
}

const Token* ParseStream::expect_punct_seq(std::string_view seq) {
  if (!peek_punct_seq(seq)) fail("expected `" + std::string(seq) + "`");
  const Token* first = pos_;
  pos_ += seq.size();
  return first;
}

const Token* ParseStream::expect_keyword(std::string_view word) {
  if (!peek_ident(word)) fail("expected `" + std::string(word) + "`");
  return next();
}

const Token* ParseStream::expect_ident() {
  const Token* t = peek();
  if (t == nullptr || t->kind != TokenKind::Ident || (!t->raw && detail::is_keyword(t->text))) {
    fail("expected identifier");
  }
  return next();
}

const Token* ParseStream::expect_group(Delimiter d) {
  if (!peek_group(d)) {
    switch (d) {
      case Delimiter::Parenthesis:
        fail("expected parentheses");
      case Delimiter::Brace:
        fail("expected curly braces");
      case Delimiter::Bracket:
        fail("expected square brackets");
      case Delimiter::None:
        fail("expected invisible group");
    }
  }
  return next();
}

ParseStream ParseStream::group(const Token* open) const {
  return ParseStream(group_contents(open), *state_, open + open->group_len - 1);
}

void ParseStream::finish_lazily() {
  if (at_end() || state_->unread_in_group) return;
  state_->unread_in_group = ErrorMessage{unread_token_text(close_), pos_->span, pos_->span};
}

void ParseStream::expect_end() const {
  if (at_end()) return;
  fail_at(pos_, unread_token_text(close_));
}

void ParseStream::fail(std::string_view message) const { fail_at(peek(), message); }

void ParseStream::fail_at(const Token* token, std::string_view message) const {
  if (token == nullptr) {
    SpanId span = close_ != nullptr ? close_->span : kCallSite;
    throw ParseError("unexpected end of input, " + std::string(message), span, span);
  }
  throw ParseError(std::string(message), token->span, token->span);
}

}  // namespace nw::syntax

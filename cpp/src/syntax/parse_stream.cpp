// The parse cursor and its error reporting.
#include "syntax/internal.hpp"

namespace nw::syntax {

namespace detail {

// Implements the cursor that the grammar functions read from, along with keyword lookup and error
// reporting. Tokens lie in one flat run in which a group's opening token knows the group's length,
// so `peek` and `next` treat a group as a single step and `group` opens a second cursor on its
// contents. Peeking never moves and yields null or false at the end, while `next` and the
// `expect_` functions advance or throw `ParseError`. Cursors made by `group` share one state,
// where `finish_lazily` leaves the first unread-token error.
void enter(const ParseStream& input) {
  try {
    check_stack();
  } catch (const NestingTooDeep&) {
    const Token* at = input.peek();
    // At the end of the stream there is no token to point at, so the call site stands in.
    SpanId span = at != nullptr ? at->span : kCallSite;
    throw ParseError("nesting too deep", span, span);
  }
}

bool is_keyword(Str word) {
  // By first letter: every identifier the parser reads comes through here.
  if (word.empty()) return false;
  switch (word[0]) {
    case 'S':
      return word == "Self";
    case '_':
      // Only the lone underscore is reserved; `_x` starts with the same letter but is a plain
      // identifier.
      return word == "_";
    case 'a':
      return word == "abstract" || word == "as" || word == "async" || word == "await";
    case 'b':
      return word == "become" || word == "box" || word == "break";
    case 'c':
      return word == "const" || word == "continue" || word == "crate";
    case 'd':
      return word == "do" || word == "dyn";
    case 'e':
      return word == "else" || word == "enum" || word == "extern";
    case 'f':
      return word == "false" || word == "final" || word == "fn" || word == "for";
    case 'i':
      return word == "if" || word == "impl" || word == "in";
    case 'l':
      return word == "let" || word == "loop";
    case 'm':
      return word == "macro" || word == "match" || word == "mod" || word == "move" || word == "mut";
    case 'o':
      return word == "override";
    case 'p':
      return word == "priv" || word == "pub";
    case 'r':
      return word == "ref" || word == "return";
    case 's':
      return word == "self" || word == "static" || word == "struct" || word == "super";
    case 't':
      return word == "trait" || word == "true" || word == "try" || word == "type" ||
             word == "typeof";
    case 'u':
      return word == "unsafe" || word == "unsized" || word == "use";
    case 'v':
      return word == "virtual";
    case 'w':
      return word == "where" || word == "while";
    case 'y':
      return word == "yield";
    default:
      return false;
  }
}

bool is_grouped_lifetime(const Token* token) {
  // The length counts the delimiters: open, apostrophe, identifier and close make 4.
  if (token == nullptr || !token->is_open(Delimiter::None) || token->group_len != 4) return false;
  const Token* inner = token + 1;
  return inner[0].is_punct('\'') && inner[0].spacing == Spacing::Joint &&
         inner[1].kind == TokenKind::Ident;
}

bool peek_colon(const ParseStream& input) {
  // `peek_punct_seq` wants the two colons joined, so in `T: ::a` the first colon, followed by a
  // space, still counts as a single one.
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

Str describe_close(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "expected `)`";
    case Delimiter::Brace:
      return "expected `}`";
    case Delimiter::Bracket:
      return "expected `]`";
    case Delimiter::None:
      // An invisible delimiter has no character to name, so it gets the general text below.
      break;
  }
  return "expected end of group";
}

// The error text for a token left unread before `close`, the group's closing
// token (null outside any group).
Text unread_token_text(const Token* close) {
  const Delimiter d = close != nullptr ? close->delimiter : Delimiter::None;
  return d == Delimiter::None ? Text("unexpected token")
                              : cat({"unexpected token, ", describe_close(d)});
}

}  // namespace

const Token* ParseStream::peek(std::size_t n) const {
  const Token* at = pos_;
  // Counts whole groups: on `(a b) c`, `peek(1)` is `c`. The equality test against `end_` relies
  // on a group never reaching past the end of the range.
  for (; n > 0 && at != end_; --n) at = detail::step(at);
  return at == end_ ? nullptr : at;
}

bool ParseStream::peek_punct(char c, std::size_t n) const {
  const Token* t = peek(n);
  return t != nullptr && t->is_punct(c);
}

bool ParseStream::peek_punct_seq(Str seq) const {
  // Guards the raw indexing below, which bypasses `peek`.
  if (static_cast<std::size_t>(end_ - pos_) < seq.size()) return false;
  for (std::size_t i = 0; i < seq.size(); ++i) {
    const Token& t = pos_[i];
    if (!t.is_punct(seq[i])) return false;
    // The last token's spacing is not examined, so `..` also matches the start of `..=`. Callers
    // that must tell them apart have to test the longer form as well.
    if (i + 1 < seq.size() && t.spacing != Spacing::Joint) return false;
  }
  return true;
}

bool ParseStream::peek_ident(Str word, std::size_t n) const {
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
  // `t` is a punctuation token here, so the next token is directly behind it; it may be the last
  // one, hence the check against `end_`.
  const Token* ident = t + 1;
  return ident != end_ && ident->kind == TokenKind::Ident;
}

bool ParseStream::peek_group(Delimiter d, std::size_t n) const {
  const Token* t = peek(n);
  return t != nullptr && t->is_open(d);
}

// For a group the opening token is returned, ready to be passed to `group`, and the cursor lands
// after the closing one.
const Token* ParseStream::next() {
  if (pos_ == end_) fail("expected a token");
  const Token* t = pos_;
  pos_ = detail::step(pos_);
  return t;
}

const Token* ParseStream::expect_punct(char c) {
  // Spacing is ignored, so the `>>` closing `A<B<C>>` can be taken one `>` at a time.
  if (!peek_punct(c)) fail(cat({"expected `", Str(&c, 1), "`"}));
  return next();
}

const Token* ParseStream::expect_punct_seq(Str seq) {
  if (!peek_punct_seq(seq)) fail(cat({"expected `", seq, "`"}));
  const Token* first = pos_;
  // One token per character, so the string's length is also the token count.
  pos_ += seq.size();
  return first;
}

const Token* ParseStream::expect_keyword(Str word) {
  if (!peek_ident(word)) fail(cat({"expected `", word, "`"}));
  return next();
}

const Token* ParseStream::expect_ident() {
  const Token* t = peek();
  // The raw flag is looked at before the keyword table, which lets `r#type` through as a name.
  if (t == nullptr || t->kind != TokenKind::Ident || (!t->raw && detail::is_keyword(t->text))) {
    fail("expected identifier");
  }
  return next();
}

const Token* ParseStream::expect_group(Delimiter d) {
  if (!peek_group(d)) {
    // `fail` throws in every case, so no case runs on into the next.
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
  // For `(a b)` the length is 4 and the closing token sits at `open + 3`. The new cursor keeps it
  // to name the missing delimiter and to give end-of-input errors a place. This cursor does not
  // move.
  return ParseStream(group_contents(open), *state_, open + open->group_len - 1);
}

void ParseStream::finish_lazily() {
  // Only the first leftover in the shared state is kept; later ones are dropped so that the
  // earliest recorded error survives.
  if (at_end() || state_->has_unread_in_group) return;
  state_->has_unread_in_group = true;
  state_->unread_in_group = ErrorMessage{unread_token_text(close_), pos_->span, pos_->span};
}

// The strict counterpart of `finish_lazily`: it throws at the first unread token.
void ParseStream::expect_end() const {
  if (at_end()) return;
  fail_at(pos_, unread_token_text(close_));
}

void ParseStream::fail(Str message) const { fail_at(peek(), message); }

void ParseStream::fail_at(const Token* token, Str message) const {
  if (token == nullptr) {
    // Running out inside a group is reported at its closing delimiter, outside any group at the
    // call site.
    SpanId span = close_ != nullptr ? close_->span : kCallSite;
    throw ParseError(cat({"unexpected end of input, ", message}), span, span);
  }
  throw ParseError(Text(message), token->span, token->span);
}

}  // namespace nw::syntax

// Token model shared by every layer of the core.
//
// A token stream is stored flat: a group is an `Open` token, its contents and
// a matching `Close` token. The open token records how many tokens the whole
// group spans, so a cursor can step over a group in constant time and any
// subrange that starts at a group's open token and ends after its close token
// can be copied as a unit without fixing up indices.
//
// Tokens are plain values: a token's text is a view of memory that outlives
// it, the decoded input or lexed source held by the call's arena, or a
// constant of the program. Copying a token never copies its text.
#pragma once

#include "nullwipe/support.hpp"

namespace nw {

// Spans are opaque to the core. The bridge numbers the spans of the input
// tokens from 1; 0 is the call-site span of the derive.
using SpanId = std::uint32_t;
inline constexpr SpanId kCallSite = 0;

// Index of a token in the stream handed to the core by the host. Output
// tokens that are unchanged copies of input tokens keep it, so the bridge can
// hand back a clone of the original tree.
using Origin = std::uint32_t;
inline constexpr Origin kNoOrigin = 0xffffffffu;

enum class TokenKind : std::uint8_t { Ident, Punct, Literal, Open, Close };
enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : std::uint8_t { Alone, Joint };

struct Token {
  // Ident: the identifier without any `r#` prefix. Literal: the literal as
  // written in the source, suffix included. Empty for the other kinds.
  Str text;
  // Ident, Punct, Literal: the token's span. Open: the span of the whole
  // group, which is what the host uses when it builds a group. Close: the
  // span of the closing delimiter.
  SpanId span = kCallSite;
  // Open only: spans of the opening and closing delimiters as the host gave
  // them (both equal `span` for groups the core writes itself).
  SpanId span_open = kCallSite;
  SpanId span_close = kCallSite;
  // Open: number of tokens of the group, the Open and Close tokens included.
  // Close: the same count, so a group can be found from either end.
  std::uint32_t group_len = 0;
  Origin origin = kNoOrigin;
  TokenKind kind = TokenKind::Ident;
  // Ident: written as `r#text`.
  bool raw = false;
  // Punct only.
  Spacing spacing = Spacing::Alone;
  // Open and Close only.
  Delimiter delimiter = Delimiter::None;
  // Punct only: the ASCII punctuation character.
  char ch = 0;

  bool is_punct(char c) const { return kind == TokenKind::Punct && ch == c; }
  // A non-raw identifier with exactly this text (keywords are identifiers).
  bool is_ident(Str word) const { return kind == TokenKind::Ident && !raw && text == word; }
  bool is_open(Delimiter d) const { return kind == TokenKind::Open && delimiter == d; }
  // The identifier as written, with its `r#` prefix when raw.
  Text ident_text() const;
};

// `text` must outlive the token (see Token).
Token make_ident(Str text, SpanId span = kCallSite, bool raw = false);
Token make_punct(char ch, Spacing spacing, SpanId span = kCallSite);
Token make_literal(Str text, SpanId span = kCallSite);

// A half-open run [begin, end) of tokens inside some stream. Ranges handed
// around by the syntax tree always start and end on group boundaries.
struct TokenRange {
  const Token* begin = nullptr;
  const Token* end = nullptr;

  bool empty() const { return begin == end; }
  std::size_t size() const { return static_cast<std::size_t>(end - begin); }

  // For range-for over the tokens.
  struct Tokens {
    const Token* first;
    const Token* last;
    const Token* begin() const { return first; }
    const Token* end() const { return last; }
  };
  Tokens tokens() const { return {begin, end}; }
};

// Contents of a group, given its Open token: the tokens strictly between the
// two delimiters.
TokenRange group_contents(const Token* open);

class TokenStream {
 public:
  TokenStream() = default;

  const Vec<Token>& tokens() const { return tokens_; }
  std::size_t size() const { return tokens_.size(); }
  bool empty() const { return tokens_.empty(); }
  TokenRange range() const { return {tokens_.data(), tokens_.data() + tokens_.size()}; }
  const Token* begin() const { return tokens_.begin(); }
  const Token* end() const { return tokens_.end(); }
  const Token& operator[](std::size_t i) const { return tokens_[i]; }

  void reserve(std::size_t n) { tokens_.reserve(n); }

  // Appends one leaf token (Ident, Punct or Literal).
  void push(const Token& token) { tokens_.push_back(token); }
  // `text` must outlive the stream's tokens.
  void ident(Str text, SpanId span = kCallSite, bool raw = false) {
    tokens_.push_back(make_ident(text, span, raw));
  }
  void punct(char ch, Spacing spacing, SpanId span = kCallSite) {
    tokens_.push_back(make_punct(ch, spacing, span));
  }
  void literal(Str text, SpanId span = kCallSite) { tokens_.push_back(make_literal(text, span)); }

  // Appends a copy of a balanced run of tokens, origins kept; the run may be
  // part of this very stream.
  void append(TokenRange range);
  void append(const TokenStream& other) { append(other.range()); }

  // Groups are written between open_group and close_group; the returned
  // index identifies the group being closed. GroupWriter does both.
  std::size_t open_group(Delimiter delimiter, SpanId span = kCallSite);
  void close_group(std::size_t open_index);

  // Takes the tokens out, leaving the stream empty.
  Vec<Token> release() { return static_cast<Vec<Token>&&>(tokens_); }
  static TokenStream from_tokens(Vec<Token> tokens);
  // Direct access for code that rewrites tokens in place (spans, origins).
  Vec<Token>& mutable_tokens() { return tokens_; }

 private:
  Vec<Token> tokens_;
};

// RAII writer of one group: opens it on construction, closes it on
// destruction.
class GroupWriter {
 public:
  GroupWriter(TokenStream& out, Delimiter delimiter, SpanId span = kCallSite)
      : out_(out), open_(out.open_group(delimiter, span)) {}
  GroupWriter(const GroupWriter&) = delete;
  GroupWriter& operator=(const GroupWriter&) = delete;
  ~GroupWriter() { out_.close_group(open_); }

 private:
  TokenStream& out_;
  std::size_t open_;
};

// Canonical text of a token stream, for tests and messages. Tokens are
// separated by one blank, except that a joint punctuation character is
// followed directly by the next token; groups print their delimiters and an
// invisible group prints as `⟦ ... ⟧`. Raw identifiers print with `r#`.
Text to_text(TokenRange range);
inline Text to_text(const TokenStream& ts) { return to_text(ts.range()); }

// The same text with every token's span appended as `@N`, groups as
// `(@open,close ... )`. Lets tests compare spans token by token.
Text to_text_with_spans(TokenRange range);
inline Text to_text_with_spans(const TokenStream& ts) { return to_text_with_spans(ts.range()); }

// Gives every token and group in the stream the same span, at any depth, and
// clears origins, since the result no longer matches the input.
void respan(TokenStream& ts, SpanId span);

// Structural equality: kinds, texts, rawness, spacing and delimiters, but not
// spans or origins.
bool same_tokens(TokenRange a, TokenRange b);

}  // namespace nw

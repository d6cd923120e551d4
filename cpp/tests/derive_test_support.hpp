// Fixtures shared by the derive tests: items lexed with a span per token,
// canonical text of expected code, and failure capture.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "derive/internal.hpp"
#include "nullwipe/derive.hpp"
#include "nullwipe/lex.hpp"
#include "nullwipe/syntax.hpp"

namespace nw::derive_test {

// Lexes Rust text and numbers the spans as the bridge does: token i gets
// span i + 1 (0 stays the call site), a group's close delimiter the span of
// its own position.
inline TokenStream lex_spanned(std::string_view text) {
  LexResult lexed = lex(text);
  EXPECT_TRUE(lexed.ok()) << text;
  std::vector<Token> tokens = lexed.tokens.release();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& token = tokens[i];
    token.span = static_cast<SpanId>(i + 1);
    token.origin = static_cast<Origin>(i);
    if (token.kind == TokenKind::Open) {
      token.span_open = token.span;
      token.span_close = static_cast<SpanId>(i + token.group_len);
    }
  }
  return TokenStream::from_tokens(std::move(tokens));
}

// Expected code, in the form to_text gives the tokens that rustc would lex.
inline std::string canon(std::string_view text) {
  LexResult lexed = lex(text);
  EXPECT_TRUE(lexed.ok()) << text;
  return to_text(lexed.tokens);
}

inline syntax::DeriveInput parse_item(std::string_view text) {
  return syntax::parse_derive_input(std::make_shared<const TokenStream>(lex_spanned(text)));
}

// The message of the DeriveFailure that `run` throws, or nullopt.
template <class Run>
std::optional<std::string> failure_of(Run&& run) {
  try {
    run();
  } catch (const DeriveFailure& failure) {
    return std::string(failure.what());
  }
  return std::nullopt;
}

inline std::string expand_nullwipe(std::string_view item, const Host& host = NoHost()) {
  return to_text(derive_nullwipe(lex_spanned(item), host));
}

inline std::string expand_on_drop(std::string_view item) {
  return to_text(derive_nullwipe_on_drop(lex_spanned(item), NoHost()));
}

// A host whose lexer refuses every text.
class RejectingHost final : public Host {
 public:
  explicit RejectingHost(std::string message) : message_(std::move(message)) {}
  std::optional<std::string> check_lex(std::string_view) const override { return message_; }

 private:
  std::string message_;
};

}  // namespace nw::derive_test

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
#include "test_support.hpp"

namespace nw::derive_test {

using nw::testing::arena;
using nw::testing::str;

using nw::testing::kept;

// Lexes Rust text and numbers the spans as the bridge does: token i gets
// span i + 1 (0 stays the call site), a group's close delimiter the span of
// its own position.
inline TokenStream lex_spanned(std::string_view text) {
  LexResult lexed = nw::testing::lex(text);
  EXPECT_TRUE(lexed.ok()) << text;
  Vec<Token> tokens = lexed.tokens.release();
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
  LexResult lexed = nw::testing::lex(text);
  EXPECT_TRUE(lexed.ok()) << text;
  return str(to_text(lexed.tokens));
}

// The item parsed from `text` (spanned as lex_spanned does), its tokens kept
// for the life of the test program.
inline syntax::DeriveInput parse_item(std::string_view text) {
  return syntax::parse_derive_input(arena(), kept(lex_spanned(text)));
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
  return str(to_text(derive_nullwipe(arena(), lex_spanned(item), host)));
}

inline std::string expand_on_drop(std::string_view item) {
  return str(to_text(derive_nullwipe_on_drop(arena(), lex_spanned(item), NoHost())));
}

// A host whose lexer refuses every text.
class RejectingHost final : public Host {
 public:
  explicit RejectingHost(std::string message) : message_(std::move(message)) {}
  bool check_lex(Str, Text& message) const override {
    message = Str(message_);
    return false;
  }

 private:
  std::string message_;
};

}  // namespace nw::derive_test

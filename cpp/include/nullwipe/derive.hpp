// The two derives. Each takes the item's tokens and returns the expansion;
// a failing check ends the call with DeriveFailure, which the bridge turns
// into a panic carrying exactly its message.
#pragma once

#include "nullwipe/tokens.hpp"

namespace nw {

class DeriveFailure : public std::exception {
 public:
  explicit DeriveFailure(Text message) : message_(static_cast<Text&&>(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const Text& message() const { return message_; }

 private:
  Text message_;
};

// Services of the host that the derives use: its lexer, which rejects some
// texts that ours accepts.
class Host {
 public:
  virtual ~Host() = default;
  // Lexes `text` with the host's lexer. Returns true when it lexes; false
  // with the host's message in `message` when it does not (a host failure
  // without a message gives "cannot parse string into token stream").
  virtual bool check_lex(Str text, Text& message) const = 0;
};

// A host whose lexer accepts whatever ours accepts (tests, fuzzing).
class NoHost final : public Host {
 public:
  bool check_lex(Str, Text&) const override { return true; }
};

// The expansions. The output's tokens point into `input` and `arena`, which
// must outlive it; `arena` also holds the item's syntax tree.
TokenStream derive_nullwipe(Arena& arena, const TokenStream& input, const Host& host);
TokenStream derive_nullwipe_on_drop(Arena& arena, const TokenStream& input, const Host& host);

}  // namespace nw

// The two derives. Each takes the item's tokens and returns the expansion;
// a failing check ends the call with DeriveFailure, which the bridge turns
// into a panic carrying exactly its message.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "nullwipe/tokens.hpp"

namespace nw {

class DeriveFailure : public std::runtime_error {
 public:
  explicit DeriveFailure(const std::string& message) : std::runtime_error(message) {}
};

// Services of the host that the derives use: its lexer, which rejects some
// texts that ours accepts.
class Host {
 public:
  virtual ~Host() = default;
  // Lexes `text` with the host's lexer. Returns nullopt when it lexes, the
  // host's message when it does not; a host failure without a message gives
  // "cannot parse string into token stream".
  virtual std::optional<std::string> check_lex(std::string_view text) const = 0;
};

// A host whose lexer accepts whatever ours accepts (tests, fuzzing).
class NoHost final : public Host {
 public:
  std::optional<std::string> check_lex(std::string_view) const override { return std::nullopt; }
};

TokenStream derive_nullwipe(TokenStream input, const Host& host);
TokenStream derive_nullwipe_on_drop(TokenStream input, const Host& host);

// The same for a caller that still needs the input after the call (the C
// entry points compare the expansion with it): shared, not copied.
TokenStream derive_nullwipe(std::shared_ptr<const TokenStream> input, const Host& host);
TokenStream derive_nullwipe_on_drop(std::shared_ptr<const TokenStream> input, const Host& host);

}  // namespace nw

// The C entry points. Each call installs a stack guard, runs the core and
// turns every exception into a failure reply: nothing thrown here may
// unwind into the Rust bridge.
#include "nullwipe/abi.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "abi/probe.hpp"
#include "abi/wire.hpp"
#include "nullwipe/derive.hpp"
#include "nullwipe/lex.hpp"
#include "nullwipe/stack_guard.hpp"

namespace nw {

namespace {

// Copies `texts` into one buffer owned by the reply. Must not throw: it
// builds the reply of last resort. Without memory for the message it gives a
// failure without data, which the bridge reports as running out of memory.
nw_reply make_reply(nw_status status, std::initializer_list<std::string_view> texts) noexcept {
  std::size_t len = 0;
  for (std::string_view text : texts) len += text.size();
  auto* data = static_cast<std::uint8_t*>(std::malloc(len == 0 ? 1 : len));
  if (data == nullptr) return {NW_FAILURE, nullptr, 0};
  std::size_t at = 0;
  for (std::string_view text : texts) {
    if (!text.empty()) std::memcpy(data + at, text.data(), text.size());
    at += text.size();
  }
  return {status, data, len};
}

nw_reply ok_reply(const std::vector<std::uint8_t>& bytes) noexcept {
  return make_reply(NW_OK,
                    {std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
}

nw_reply failure(std::string_view message) noexcept { return make_reply(NW_FAILURE, {message}); }

constexpr std::string_view kInternal = "nullwipe-derive internal error: ";

// Runs `body` (which returns the reply bytes) with a stack guard in place
// and maps every exception to its failure message.
template <typename Body>
nw_reply guarded(Body&& body) noexcept {
  try {
    const StackGuard guard;
    const StackGuardScope scope(guard);
    return ok_reply(body());
  } catch (const DeriveFailure& e) {
    return failure(e.what());
  } catch (const std::bad_alloc&) {
    return failure("nullwipe-derive: out of memory");
  } catch (const NestingTooDeep&) {
    return failure("nullwipe-derive: the item is nested too deeply to expand");
  } catch (const wire::WireError& e) {
    return make_reply(NW_FAILURE,
                      {kInternal, "malformed token buffer from the bridge: ", e.what()});
  } catch (const std::exception& e) {
    return make_reply(NW_FAILURE, {kInternal, e.what()});
  } catch (...) {
    return make_reply(NW_FAILURE, {kInternal, "unknown exception"});
  }
}

// The host's lexer, reached through the bridge's callback.
class BridgeHost final : public Host {
 public:
  explicit BridgeHost(nw_host host) : host_(host) {}

  std::optional<std::string> check_lex(std::string_view text) const override {
    if (host_.lex == nullptr) return std::nullopt;
    const std::uint8_t* message = nullptr;
    std::size_t message_len = 0;
    const int status = host_.lex(host_.context, reinterpret_cast<const std::uint8_t*>(text.data()),
                                 text.size(), &message, &message_len);
    if (status == 0) return std::nullopt;
    if (message == nullptr || message_len == 0) return "cannot parse string into token stream";
    return std::string(reinterpret_cast<const char*>(message), message_len);
  }

 private:
  nw_host host_;
};

std::span<const std::uint8_t> bytes_of(const std::uint8_t* data, std::size_t len) {
  if (data == nullptr) return {};
  return {data, len};
}

// Runs one transformation of a decoded item and encodes its result, handing
// unchanged trees back as clones of the input. The transformation shares the
// input rather than taking a copy: encoding compares the output with it.
template <typename Transform>
std::vector<std::uint8_t> transform_item(std::span<const std::uint8_t> input,
                                         Transform&& transform) {
  const auto item = std::make_shared<const TokenStream>(wire::decode(input));
  const TokenStream output = transform(item);
  return wire::encode(output, item.get());
}

}  // namespace
}  // namespace nw

extern "C" nw_reply nw_expand(int32_t derive, const uint8_t* input, size_t input_len,
                              nw_host host) {
  return nw::guarded([&] {
    const nw::BridgeHost bridge_host(host);
    return nw::transform_item(nw::bytes_of(input, input_len), [&](const auto& item) {
      switch (derive) {
        case NW_DERIVE_NULLWIPE:
          return nw::derive_nullwipe(item, bridge_host);
        case NW_DERIVE_NULLWIPE_ON_DROP:
          return nw::derive_nullwipe_on_drop(item, bridge_host);
        default:
          throw std::logic_error("unknown derive " + std::to_string(derive));
      }
    });
  });
}

extern "C" nw_reply nw_probe(int32_t op, const uint8_t* input, size_t input_len, nw_host host) {
  using nw::wire::ProbeOp;
  return nw::guarded([&] {
    const std::span<const std::uint8_t> bytes = nw::bytes_of(input, input_len);
    switch (static_cast<ProbeOp>(op)) {
      case ProbeOp::Roundtrip:
        return nw::wire::encode(nw::wire::decode(bytes));
      case ProbeOp::RoundtripCloned:
        return nw::transform_item(bytes, [](const auto& item) { return *item; });
      case ProbeOp::Lex: {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        nw::LexResult lexed = nw::lex(text, nw::kCallSite);
        if (!lexed.ok()) {
          throw nw::DeriveFailure("lex error at byte " + std::to_string(lexed.error->offset) +
                                  ": " + lexed.error->message);
        }
        return nw::wire::encode(lexed.tokens);
      }
      case ProbeOp::Reparse: {
        const nw::BridgeHost bridge_host(host);
        return nw::transform_item(
            bytes, [&](const auto& item) { return nw::probe_reparse(*item, bridge_host); });
      }
    }
    throw std::logic_error("unknown probe operation " + std::to_string(op));
  });
}

extern "C" void nw_reply_free(nw_reply reply) { std::free(reply.data); }

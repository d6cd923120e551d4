// The C entry points. Each call installs a stack guard, runs the core and
// turns every exception into a failure reply: nothing thrown here may
// unwind into the Rust bridge.
#include "nullwipe/abi.h"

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
nw_reply make_reply(nw_status status, std::initializer_list<Str> texts) noexcept {
  std::size_t len = 0;
  for (Str text : texts) len += text.size();
  auto* data = static_cast<std::uint8_t*>(std::malloc(len == 0 ? 1 : len));
  if (data == nullptr) return {NW_FAILURE, nullptr, 0};
  std::size_t at = 0;
  for (Str text : texts) {
    if (!text.empty()) std::memcpy(data + at, text.data(), text.size());
    at += text.size();
  }
  return {status, data, len};
}

nw_reply ok_reply(const Vec<std::uint8_t>& bytes) noexcept {
  return make_reply(NW_OK, {Str(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
}

nw_reply failure(Str message) noexcept { return make_reply(NW_FAILURE, {message}); }

constexpr Str kInternal = "nullwipe-derive internal error: ";

// Runs `body` (which returns the reply bytes) with a stack guard in place
// and maps every exception to its failure message.
template <typename Body>
nw_reply guarded(Body&& body) noexcept {
  try {
    const StackGuard guard;
    const StackGuardScope scope(guard);
    return ok_reply(body());
  } catch (const DeriveFailure& e) {
    return failure(e.message());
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

  bool check_lex(Str text, Text& message) const override {
    if (host_.lex == nullptr) return true;
    const std::uint8_t* reply = nullptr;
    std::size_t reply_len = 0;
    const int status = host_.lex(host_.context, reinterpret_cast<const std::uint8_t*>(text.data()),
                                 text.size(), &reply, &reply_len);
    if (status == 0) return true;
    if (reply == nullptr || reply_len == 0) {
      message = "cannot parse string into token stream";
    } else {
      message = Str(reinterpret_cast<const char*>(reply), reply_len);
    }
    return false;
  }

 private:
  nw_host host_;
};

// What the bridge hands over; no data at a null pointer.
wire::Bytes bytes_of(const std::uint8_t* data, std::size_t len) {
  if (data == nullptr) return {};
  return {data, len};
}

// `n` in decimal, with its sign.
Text signed_text(std::int32_t n) {
  if (n >= 0) return number_text(static_cast<std::uint64_t>(n));
  return cat({"-", number_text(static_cast<std::uint64_t>(-static_cast<std::int64_t>(n)))});
}

// Runs one transformation of a decoded item and encodes its result, handing
// unchanged trees back as clones of the input.
template <typename Transform>
Vec<std::uint8_t> transform_item(wire::Bytes input, Transform&& transform) {
  Arena arena;
  const TokenStream item = wire::decode(arena, input);
  const TokenStream output = transform(arena, item);
  return wire::encode(output, &item);
}

}  // namespace
}  // namespace nw

extern "C" nw_reply nw_expand(int32_t derive, const uint8_t* input, size_t input_len,
                              nw_host host) {
  return nw::guarded([&] {
    const nw::BridgeHost bridge_host(host);
    return nw::transform_item(
        nw::bytes_of(input, input_len), [&](nw::Arena& arena, const auto& item) {
          switch (derive) {
            case NW_DERIVE_NULLWIPE:
              return nw::derive_nullwipe(arena, item, bridge_host);
            case NW_DERIVE_NULLWIPE_ON_DROP:
              return nw::derive_nullwipe_on_drop(arena, item, bridge_host);
            default:
              throw nw::InternalError(nw::cat({"unknown derive ", nw::signed_text(derive)}));
          }
        });
  });
}

extern "C" nw_reply nw_probe(int32_t op, const uint8_t* input, size_t input_len, nw_host host) {
  using nw::wire::ProbeOp;
  return nw::guarded([&] {
    const nw::wire::Bytes bytes = nw::bytes_of(input, input_len);
    switch (static_cast<ProbeOp>(op)) {
      case ProbeOp::Roundtrip: {
        nw::Arena arena;
        return nw::wire::encode(nw::wire::decode(arena, bytes));
      }
      case ProbeOp::RoundtripCloned:
        return nw::transform_item(bytes, [](nw::Arena&, const auto& item) { return item; });
      case ProbeOp::Lex: {
        nw::Arena arena;
        const nw::Str text(reinterpret_cast<const char*>(bytes.data), bytes.size);
        nw::LexResult lexed = nw::lex(arena, text, nw::kCallSite);
        if (!lexed.ok()) {
          throw nw::DeriveFailure(
              nw::cat({"lex error at byte ", nw::number_text(lexed.error.offset), ": ",
                       lexed.error.message}));
        }
        return nw::wire::encode(lexed.tokens);
      }
      case ProbeOp::Reparse: {
        const nw::BridgeHost bridge_host(host);
        return nw::transform_item(bytes, [&](nw::Arena& arena, const auto& item) {
          return nw::probe_reparse(arena, item, bridge_host);
        });
      }
    }
    throw nw::InternalError(nw::cat({"unknown probe operation ", nw::signed_text(op)}));
  });
}

extern "C" void nw_reply_free(nw_reply reply) { std::free(reply.data); }

// The C ABI on arbitrary buffers. The first byte picks the call: the two
// derives through nw_expand, or the wire codec on its own. Every call must
// give a well-formed reply: tokens whose Clone records name input trees, or
// a non-empty UTF-8 message, never an internal error for a buffer that
// decodes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "abi/wire.hpp"
#include "fuzz_support.hpp"
#include "nullwipe/abi.h"
#include "nullwipe/lex.hpp"

namespace {

using namespace nw;

// Our lexer as the host's.
int host_lex(void* context, const std::uint8_t* text, std::size_t len, const std::uint8_t** message,
             std::size_t* message_len) {
  // The context is the address of the string that check_expand puts in nw_host, so it is valid for
  // as long as nw_expand runs.
  auto* keep = static_cast<std::string*>(context);
  // The arena and the lexer's result end with this call, so a rejection's message is copied into
  // the caller's string first. The pointer handed back stays good until that string changes.
  Arena arena;
  LexResult r = lex(arena, Str(reinterpret_cast<const char*>(text), len));
  // Zero accepts the text and leaves the message pointers untouched; one rejects it and sets both.
  if (r.ok()) return 0;
  *keep = fuzz::str(r.error.message);
  *message = reinterpret_cast<const std::uint8_t*>(keep->data());
  *message_len = keep->size();
  return 1;
}

// Reads a reply buffer, resolving Clone records against the input. The
// tokens' texts are kept in `texts`.
class ReplyReader {
 public:
  // The arena, the bytes and the input are held by reference, so all three must outlive the
  // reader.
  ReplyReader(Arena& texts, std::span<const std::uint8_t> bytes, const TokenStream& input)
      : texts_(texts), bytes_(bytes), input_(input) {}

  // One pass over the records, rebuilding the tokens in order. The wire gives no group lengths for
  // Open and Close records, so each is worked out when its group closes.
  TokenStream read() {
    // Positions in tokens_ of the groups still open. They are indices because a push may move the
    // vector's storage and leave pointers dangling.
    std::vector<std::size_t> open;
    while (at_ < bytes_.size()) {
      const auto tag = static_cast<wire::Tag>(u8());
      switch (tag) {
        case wire::Tag::Ident: {
          const bool raw = (u8() & 1) != 0;
          // The span precedes the text on the wire and both reads move the cursor. C++ leaves the
          // order of argument evaluation open, so the span gets a statement of its own.
          const SpanId span = u32();
          tokens_.push_back(make_ident(text(), span, raw));
          break;
        }
        case wire::Tag::Punct: {
          const char ch = static_cast<char>(u8());
          const Spacing spacing = u8() != 0 ? Spacing::Joint : Spacing::Alone;
          tokens_.push_back(make_punct(ch, spacing, u32()));
          break;
        }
        case wire::Tag::Literal: {
          const SpanId span = u32();
          tokens_.push_back(make_literal(text(), span));
          break;
        }
        case wire::Tag::Open: {
          const std::uint8_t d = u8();
          // Checked before the cast below, so that only the values 0 to 3 become a Delimiter.
          fuzz::require(d <= 3, "reply: bad delimiter");
          Token t;
          t.kind = TokenKind::Open;
          t.delimiter = static_cast<Delimiter>(d);
          t.span = u32();
          t.span_open = u32();
          t.span_close = u32();
          open.push_back(tokens_.size());
          tokens_.push_back(std::move(t));
          break;
        }
        case wire::Tag::Close: {
          fuzz::require(!open.empty(), "reply: close without open");
          Token& o = tokens_[open.back()];
          open.pop_back();
          // The close token is not pushed yet, hence the + 1. An open at index 2 with three tokens
          // after it gives 6 - 2 + 1 = 5. The reference `o` is last used before the push, which
          // may move the storage.
          const auto len = static_cast<std::uint32_t>(tokens_.size() - (&o - tokens_.data()) + 1);
          o.group_len = len;
          Token t;
          t.kind = TokenKind::Close;
          t.delimiter = o.delimiter;
          t.span = o.span_close;
          t.group_len = len;
          tokens_.push_back(std::move(t));
          break;
        }
        case wire::Tag::Clone: {
          const std::uint32_t origin = u32();
          // An origin is an index into the input's tokens, which is why check_codec insists that
          // decoding numbers them that way.
          const auto& tokens = input_.tokens();
          fuzz::require(origin < tokens.size(), "reply: clone of a token past the input");
          const Token* first = &tokens[origin];
          fuzz::require(first->kind != TokenKind::Close, "reply: clone of a close token");
          // Cloning an open token brings its whole group, both delimiters included, with lengths
          // already filled in, so the copy bypasses the stack of open groups. A close token on its
          // own would break the pairing and is refused above.
          const std::size_t len = first->kind == TokenKind::Open ? first->group_len : 1;
          tokens_.insert(tokens_.end(), first, first + len);
          break;
        }
        default:
          fuzz::violated("reply: unknown tag");
      }
    }
    fuzz::require(open.empty(), "reply: group left open");
    Vec<Token> tokens;
    tokens.append(tokens_.data(), tokens_.size());
    return TokenStream::from_tokens(std::move(tokens));
  }

 private:
  // Fixed-size reads all go through here, so a record cut short is reported instead of read past
  // the end.
  std::uint8_t u8() {
    fuzz::require(at_ < bytes_.size(), "reply: truncated");
    return bytes_[at_++];
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    // Least significant byte first: 01 02 00 00 gives 1 + 2 * 256 = 513.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  Str text() {
    const std::uint32_t len = u32();
    // The cursor never passes the end, so the subtraction cannot wrap, and a huge length is
    // refused before any byte is read.
    fuzz::require(len <= bytes_.size() - at_, "reply: text past the end");
    const Str s = texts_.copy(Str(reinterpret_cast<const char*>(bytes_.data() + at_), len));
    at_ += len;
    return s;
  }

  Arena& texts_;
  std::span<const std::uint8_t> bytes_;
  const TokenStream& input_;
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
};

// Turns only a WireError, the refusal of a malformed buffer, into an empty result. Another
// exception passes through and ends the run.
std::optional<TokenStream> try_decode(Arena& texts, std::span<const std::uint8_t> bytes) {
  try {
    return wire::decode(texts, wire::Bytes{bytes.data(), bytes.size()});
  } catch (const wire::WireError&) {
    return std::nullopt;
  }
}

std::span<const std::uint8_t> bytes_of(const Vec<std::uint8_t>& bytes) {
  return {bytes.data(), bytes.size()};
}

// Sends a decoded stream through the codec twice, once written out in full and once with the
// stream itself as the input to clone from. Both must give back the same tokens and spans. A
// buffer that does not decode ends the check.
void check_codec(std::span<const std::uint8_t> bytes) {
  // Holds the texts of every stream read here.
  Arena arena;
  std::optional<TokenStream> decoded = try_decode(arena, bytes);
  if (!decoded) return;
  fuzz::check_well_formed(decoded->range());
  for (std::size_t i = 0; i < decoded->size(); ++i) {
    fuzz::require(decoded->tokens()[i].origin == i, "decoded token without its index as origin");
  }
  const Vec<std::uint8_t> plain = wire::encode(*decoded);
  std::optional<TokenStream> again = try_decode(arena, bytes_of(plain));
  fuzz::require(again.has_value(), "encoded stream does not decode");
  fuzz::require(to_text_with_spans(again->range()) == to_text_with_spans(decoded->range()),
                "codec round trip changes the tokens",
                fuzz::str(to_text_with_spans(decoded->range())));
  const Vec<std::uint8_t> cloned = wire::encode(*decoded, &*decoded);
  TokenStream resolved = ReplyReader(arena, bytes_of(cloned), *decoded).read();
  fuzz::require(to_text_with_spans(resolved.range()) == to_text_with_spans(decoded->range()),
                "cloned round trip changes the tokens",
                fuzz::str(to_text_with_spans(resolved.range())));
}

void check_expand(std::int32_t derive, std::span<const std::uint8_t> bytes) {
  std::string host_message;
  const nw_host host{&host_message, &host_lex};
  const nw_reply reply = nw_expand(derive, bytes.data(), bytes.size(), host);
  // A null pointer gives an empty span, whatever length came with it.
  const std::span<const std::uint8_t> data(reply.data, reply.data ? reply.len : 0);
  Arena arena;
  // Decoded apart from nw_expand, for two uses: to resolve the reply's Clone records, and to tell
  // whether a failure can be blamed on the buffer.
  std::optional<TokenStream> input = try_decode(arena, bytes);
  if (reply.status == NW_OK) {
    fuzz::require(input.has_value(), "expansion of a buffer that does not decode");
    TokenStream out = ReplyReader(arena, data, *input).read();
    fuzz::check_well_formed(out.range());
  } else {
    fuzz::require(reply.status == NW_FAILURE, "unknown reply status");
    fuzz::require(reply.data != nullptr && reply.len > 0, "failure without a message");
    const std::string_view message(reinterpret_cast<const char*>(reply.data), reply.len);
    if (input) {
      fuzz::require(!message.starts_with("nullwipe-derive internal error"),
                    "internal error on a well-formed buffer", message);
    }
  }
  // Freed last, because `data` and `message` point into the reply.
  nw_reply_free(reply);
}

}  // namespace

// The selector is taken modulo 3, so 0 and 3 both reach the first derive and 5 reaches the codec.
// The remaining bytes are the buffer under test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      check_expand(NW_DERIVE_NULLWIPE, bytes);
      break;
    case 1:
      check_expand(NW_DERIVE_NULLWIPE_ON_DROP, bytes);
      break;
    default:
      check_codec(bytes);
      break;
  }
  return 0;
}

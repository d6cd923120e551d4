/*
 * Pins down the byte format that carries token streams across the C boundary, and the replies of
 * the two entry points built on it. Buffer writes records by hand, so the expected bytes do not
 * come from the encoder under test; most tests decode such a buffer, perhaps change the tokens,
 * and compare the encoded result byte for byte. sample_item supplies the shared input, whose token
 * positions 0 to 13 recur as origins and clone numbers. The last tests go through nw_expand and
 * nw_probe, and release each reply after reading it.
 */
#include "nullwipe/abi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "abi/wire.hpp"
#include "test_support.hpp"

namespace nw::wire {
namespace {

using nw::testing::arena;
using nw::testing::str;

using ByteVector = std::vector<std::uint8_t>;

// The input as the core reads it; its texts stay in `texts`.
TokenStream decode_bytes(Arena& texts, const ByteVector& bytes) {
  return decode(texts, Bytes{bytes.data(), bytes.size()});
}
TokenStream decode_bytes(const ByteVector& bytes) { return decode_bytes(arena(), bytes); }

// A reply's bytes, for comparison.
ByteVector encoded(const TokenStream& output, const TokenStream* input = nullptr) {
  // Without an input each token is written out in full. With one, trees that still match it shrink
  // to clone records.
  const Vec<std::uint8_t> bytes = encode(output, input);
  return ByteVector(bytes.begin(), bytes.end());
}

// Writes records the way the bridge does.
class Buffer {
 public:
  // The order of the fields is the format: tag, flag, span, then the length and the text. A
  // literal has the same layout without the flag.
  Buffer& ident(std::string_view text, std::uint32_t span, bool raw = false) {
    tag(Tag::Ident).byte(raw ? 1 : 0).u32(span);
    return text_of(text);
  }
  Buffer& punct(char ch, bool joint, std::uint32_t span) {
    return tag(Tag::Punct).byte(static_cast<std::uint8_t>(ch)).byte(joint ? 1 : 0).u32(span);
  }
  Buffer& literal(std::string_view text, std::uint32_t span) {
    tag(Tag::Literal).u32(span);
    return text_of(text);
  }
  // A group of the input takes three spans in a row; one the core writes
  // has the call-site span throughout.
  Buffer& open(std::uint8_t delimiter, std::uint32_t span) {
    // Spans 7, 8 and 9 come from open(1, 7): the whole group, its opening and its closing
    // delimiter. The call-site span gets no increments and is repeated three times.
    const std::uint32_t next = span == kCallSite ? 0 : 1;
    return tag(Tag::Open).byte(delimiter).u32(span).u32(span + next).u32(span + 2 * next);
  }
  Buffer& close() { return tag(Tag::Close); }
  Buffer& clone(std::uint32_t origin) { return tag(Tag::Clone).u32(origin); }
  Buffer& byte(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  Buffer& u32(std::uint32_t value) {
    // Lowest byte first, whatever the machine's own order: 50 becomes 50, 0, 0, 0.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    return *this;
  }

  // Public so that a test can take the finished bytes straight from a chain of calls.
  ByteVector bytes;

 private:
  Buffer& tag(Tag tag) { return byte(static_cast<std::uint8_t>(tag)); }
  Buffer& text_of(std::string_view text) {
    // The length counts bytes, not characters, which matters for identifiers outside ASCII.
    u32(static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
};

// `struct r#S<'a> { f: ⟦u8⟧ }` with spans numbered as the bridge numbers
// them.
Buffer sample_item() {
  // Positions used by the tests below: 0 to 5 are the tokens before the brace, 6 the brace, 7 and
  // 8 `f` and `:`, 9 to 11 the invisible group around `u8`, 12 the literal and 13 the closing
  // brace. Adding a token here shifts those numbers.
  Buffer b;
  b.ident("struct", 1).ident("S", 2, true).punct('<', false, 3).punct('\'', true, 4);
  b.ident("a", 5).punct('>', false, 6).open(1, 7).ident("f", 10).punct(':', false, 11);
  b.open(3, 12).ident("u8", 15).close().literal("b\"\\xff\"", 16).close();
  return b;
}

TEST(WireTest, DecodesTokensWithOriginsAndGroupLengths) {
  const TokenStream ts = decode_bytes(sample_item().bytes);
  EXPECT_EQ(str(to_text(ts)), "struct r#S < 'a > { f : ⟦ u8 ⟧ b\"\\xff\" }");
  const auto& t = ts.tokens();
  ASSERT_EQ(t.size(), 14u);
  // An origin is the token's index in the decoded stream, counting tokens inside groups and closes
  // too.
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].origin, i);
  // The brace at 6 and its close at 13 span 8 tokens, delimiters included, and both ends carry
  // that length.
  EXPECT_EQ(t[6].group_len, 8u);
  EXPECT_EQ(t[13].group_len, 8u);
  EXPECT_EQ(t[13].span, 9u);  // a group's close carries the closing span
  EXPECT_EQ(t[9].group_len, 3u);
  EXPECT_EQ(t[9].delimiter, Delimiter::None);
  EXPECT_EQ(t[6].span_open, 8u);
  EXPECT_TRUE(t[1].raw);
  EXPECT_EQ(t[3].spacing, Spacing::Joint);
}

TEST(WireTest, EncodesWhatItDecoded) {
  const ByteVector bytes = sample_item().bytes;
  EXPECT_EQ(encoded(decode_bytes(bytes)), bytes);
}

TEST(WireTest, RejectsMalformedBuffers) {
  // Each buffer is meant to break one rule. The helpers are used where they can express the
  // damage; raw byte calls build what they cannot, such as a flag of 2 or a length of 50 with a
  // single byte following.
  const struct {
    const char* name;
    ByteVector bytes;
  } cases[] = {
      {"unknown tag", Buffer().byte(9).bytes},
      {"truncated span", Buffer().byte(0).byte(0).byte(1).bytes},
      {"text longer than the buffer", Buffer().byte(2).u32(0).u32(50).byte('1').bytes},
      {"empty identifier", Buffer().ident("", 1).bytes},
      {"identifier flags", Buffer().byte(0).byte(2).u32(1).u32(1).byte('x').bytes},
      {"not UTF-8", Buffer().ident("\xC3\x28", 1).bytes},
      {"overlong UTF-8", Buffer().literal("\xC0\xAF", 1).bytes},
      {"surrogate", Buffer().ident("\xED\xA0\x80", 1).bytes},
      {"identifier starting with a digit", Buffer().ident("1a", 1).bytes},
      {"identifier with a space", Buffer().ident("a b", 1).bytes},
      {"identifier with punctuation", Buffer().ident("a-b", 1).bytes},
      {"non-identifier character", Buffer().ident("a\xE2\x82\xAC", 1).bytes},
      {"raw self", Buffer().ident("self", 1, true).bytes},
      {"raw underscore", Buffer().ident("_", 1, true).bytes},
      {"raw $crate", Buffer().ident("$crate", 1, true).bytes},
      {"letter as punctuation", Buffer().punct('a', false, 1).bytes},
      {"nul as punctuation", Buffer().punct('\0', false, 1).bytes},
      {"spacing", Buffer().byte(1).byte('+').byte(2).u32(1).bytes},
      {"delimiter", Buffer().open(4, 1).close().bytes},
      {"close without open", Buffer().ident("x", 1).close().bytes},
      {"group left open", Buffer().open(0, 1).open(1, 4).close().bytes},
      {"clone in the input", Buffer().clone(0).bytes},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(decode_bytes(c.bytes), WireError) << c.name;
  }
}

// Whatever the damage, the decoder either rejects the buffer or accepts one
// that encodes back to the same bytes.
TEST(WireTest, DamagedBuffersAreRejectedOrExact) {
  const ByteVector original = sample_item().bytes;
  // The fixed seed makes each run repeat the same edits, so a failure can be reproduced.
  std::mt19937 random(12345);
  for (int round = 0; round < 20000; ++round) {
    ByteVector bytes = original;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = static_cast<std::uint8_t>(random());
          break;
        case 1:
          bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        default:
          bytes.resize(at);
          break;
      }
      // An erase or a cut may leave nothing, and the next edit would then take a remainder by
      // zero.
      if (bytes.empty()) break;
    }
    // A round's texts go with its own arena.
    Arena texts;
    try {
      // The comparison sits inside the try because decoding may throw. Only WireError counts as a
      // rejection; another exception fails the test.
      EXPECT_EQ(encoded(decode_bytes(texts, bytes)), bytes);
    } catch (const WireError&) {
    }
  }
}

TEST(WireTest, UnchangedTreesTravelAsClones) {
  const TokenStream input = decode_bytes(sample_item().bytes);
  // Seven clones cover all 14 tokens: number 6 stands for the whole brace group, so nothing inside
  // it is listed.
  EXPECT_EQ(encoded(input, &input),
            Buffer().clone(0).clone(1).clone(2).clone(3).clone(4).clone(5).clone(6).bytes);
}

TEST(WireTest, ChangedGroupIsWrittenOutWithItsUnchangedParts) {
  const TokenStream input = decode_bytes(sample_item().bytes);
  Vec<Token> tokens = input.tokens();
  // The origin of this token stays 10, so the encoder must notice the new text itself. The change
  // also keeps both groups around it from being cloned: 6 and 9 are written out, while 7, 8 and 12
  // remain clones.
  tokens[10].text = "u16";  // inside the invisible group inside the braces
  const TokenStream output = TokenStream::from_tokens(tokens);
  Buffer expected;
  expected.clone(0).clone(1).clone(2).clone(3).clone(4).clone(5);
  expected.open(1, 7).clone(7).clone(8).open(3, 12).ident("u16", 15).close().clone(12).close();
  EXPECT_EQ(encoded(output, &input), expected.bytes);
}

TEST(WireTest, OnlyExactCopiesAreCloned) {
  const TokenStream input = decode_bytes(sample_item().bytes);
  // A group copied elsewhere is still the input's tree.
  TokenStream moved;
  moved.ident("x");
  // The end is exclusive: tokens 9, 10 and 11 are copied, close included, and travel as the single
  // clone 9.
  moved.append(TokenRange{&input.tokens()[9], &input.tokens()[12]});
  EXPECT_EQ(encoded(moved, &input), Buffer().ident("x", 0).clone(9).bytes);

  // A respanned token is not.
  Vec<Token> tokens = input.tokens();
  // One token gets a new span and one a new spacing, with their origins kept. Either change is
  // enough to have the token written out, while token 1 is untouched and still cloned.
  tokens[0].span = kCallSite;
  tokens[3].spacing = Spacing::Alone;
  const TokenStream changed = TokenStream::from_tokens({tokens[0], tokens[3], tokens[1]});
  EXPECT_EQ(encoded(changed, &input),
            Buffer().ident("struct", 0).punct('\'', false, 4).clone(1).bytes);

  // Tokens of a group that come from different places: the group is
  // rebuilt, each leaf still cloned.
  TokenStream mixed;
  {
    // The inner scope matters: the group is closed when the writer is destroyed, which has to
    // happen before the stream is encoded.
    GroupWriter group(mixed, Delimiter::Parenthesis);
    mixed.push(input.tokens()[4]);
    mixed.push(input.tokens()[1]);
  }
  EXPECT_EQ(encoded(mixed, &input), Buffer().open(0, 0).clone(4).clone(1).close().bytes);
}

TEST(WireTest, TakesEveryIdentifierTheHostGives) {
  // Unlike the raw forms rejected above, plain `$crate`, `_` and `self` are accepted, and so are a
  // raw keyword and letters outside ASCII.
  const ByteVector bytes = Buffer()
                               .ident("$crate", 1)
                               .ident("_", 2)
                               .ident("self", 3)
                               .ident("fn", 4, true)
                               .ident("\xC3\xA9t\xC3\xA9", 5)
                               .ident("_0", 6)
                               .bytes;
  EXPECT_EQ(encoded(decode_bytes(bytes)), bytes);
}

// The host would panic with its own message on these: the core must fail
// with an internal error instead.
TEST(WireTest, RefusesToWriteWhatIsNoIdentifier) {
  // The first entry names its type so that the list's element type can be deduced; the others
  // convert to it.
  for (const auto& [text, raw] :
       {std::pair{"", false}, {"1a", false}, {"a::b", false}, {"self", true}, {"$crate", true}}) {
    TokenStream output;
    output.ident(text, kCallSite, raw);
    EXPECT_THROW(encode(output), InternalError) << text;
  }
}

std::string failure_text(const nw_reply& reply) {
  // The text is copied out by length, so it outlives the reply but must be taken before
  // nw_reply_free.
  EXPECT_EQ(reply.status, NW_FAILURE);
  return std::string(reinterpret_cast<const char*>(reply.data), reply.len);
}

TEST(AbiTest, ReportsMalformedInputAsInternalError) {
  // One open record is 14 bytes: a tag, a delimiter and three spans of four bytes. The error is
  // noticed at the end of the buffer, hence byte 14 in the message.
  const ByteVector bytes = Buffer().open(0, 1).bytes;
  const nw_reply reply = nw_expand(NW_DERIVE_NULLWIPE, bytes.data(), bytes.size(), {});
  EXPECT_EQ(failure_text(reply),
            "nullwipe-derive internal error: malformed token buffer from the bridge: group left "
            "open at byte 14");
  nw_reply_free(reply);
}

TEST(AbiTest, ReportsUnknownCodesAsInternalErrors) {
  // Well-formed input, so that the unknown code is the only thing left to complain about.
  const ByteVector bytes = sample_item().bytes;
  nw_reply reply = nw_expand(7, bytes.data(), bytes.size(), {});
  EXPECT_EQ(failure_text(reply), "nullwipe-derive internal error: unknown derive 7");
  nw_reply_free(reply);
  reply = nw_probe(-1, bytes.data(), bytes.size(), {});
  EXPECT_EQ(failure_text(reply), "nullwipe-derive internal error: unknown probe operation -1");
  nw_reply_free(reply);
}

TEST(AbiTest, RoundtripProbeGivesTheInputBack) {
  const ByteVector bytes = sample_item().bytes;
  const nw_reply reply =
      nw_probe(static_cast<std::int32_t>(ProbeOp::Roundtrip), bytes.data(), bytes.size(), {});
  // Stops here on failure, since a failed reply holds message text rather than token bytes.
  ASSERT_EQ(reply.status, NW_OK);
  EXPECT_EQ(ByteVector(reply.data, reply.data + reply.len), bytes);
  nw_reply_free(reply);
}

}  // namespace
}  // namespace nw::wire

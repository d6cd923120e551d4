// Wire format of token streams between the Rust bridge and the core.
//
// A buffer is a sequence of records and nothing else: no header, no count.
// Every record starts with a one-byte tag; integers are unsigned 32-bit
// little-endian; texts are UTF-8 without terminator.
//
//   tag 0  Ident    flags:u8 (bit 0: raw)   span:u32  len:u32  text[len]
//                   text without any `r#` prefix; an identifier the host
//                   takes (`$crate` included), checked at both ends
//   tag 1  Punct    ch:u8  spacing:u8 (0 alone, 1 joint)  span:u32
//   tag 2  Literal  span:u32  len:u32  text[len]   the literal as written:
//                   the host's own or one our lexer scanned, so one the host
//                   takes
//   tag 3  Open     delimiter:u8 (0 ( ), 1 { }, 2 [ ], 3 invisible)
//                   span:u32  span_open:u32  span_close:u32
//   tag 4  Close    (no payload) closes the innermost open group
//   tag 5  Clone    origin:u32   replies only: the input token tree that
//                   starts at input token `origin` (a leaf, or a whole group),
//                   to be handed back as the host's original
//
// Spans: 0 is the call-site span of the expansion; the bridge numbers every
// other span of the input from 1, in the order it writes them. Input tokens
// are numbered from 0 in record order (an Open and its Close each count
// one); the core keeps that number as `Token::origin`, and a Clone record
// refers to it.
//
// Calls (abi.h): nw_expand takes a buffer and gives one back (status NW_OK)
// or a UTF-8 failure message (NW_FAILURE); a failure reply without data
// means the core ran out of memory even for the message. nw_probe serves the
// bridge's test probes with the operations of `ProbeOp`.
#pragma once

#include "nullwipe/tokens.hpp"

namespace nw::wire {

enum class Tag : std::uint8_t { Ident = 0, Punct = 1, Literal = 2, Open = 3, Close = 4, Clone = 5 };

// Operation codes of nw_probe.
enum class ProbeOp : std::int32_t {
  // Decode the item and encode it again as plain records: every token is
  // rebuilt by the bridge.
  Roundtrip = 0,
  // The same, but unchanged trees travel back as Clone records.
  RoundtripCloned = 1,
  // The input is source text, not records: lex it with our lexer and reply
  // with its tokens (all with the call-site span), or fail with the lexer's
  // message.
  Lex = 2,
  // Decode the item and hand it to `probe_reparse` (probe.hpp); reply with
  // what it returns, unchanged trees as Clone records.
  Reparse = 3,
};

// A buffer that breaks the format. Only a fault of the bridge produces one.
class WireError : public std::exception {
 public:
  WireError(Str what, std::size_t offset)
      : message_(cat({what, " at byte ", number_text(offset)})) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Text message_;
};

// Bytes handed over by the bridge.
struct Bytes {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// Decodes the bridge's input; the tokens' texts are kept in `arena`.
// Origins are input token indices and group lengths are set. Rejects every
// malformed buffer with WireError: unknown tags or values, truncated records,
// texts that are empty or not UTF-8, identifiers that are not ones,
// characters that are not punctuation, unbalanced groups and Clone records.
TokenStream decode(Arena& arena, Bytes bytes);

// Encodes `output`. When `input` is given, every subtree of `output` that is
// an unchanged copy of an input subtree (same origins, same content and
// spans) goes out as one Clone record. Throws InternalError when `output`
// itself is not well formed or holds an identifier the host would not take.
Vec<std::uint8_t> encode(const TokenStream& output, const TokenStream* input = nullptr);

}  // namespace nw::wire

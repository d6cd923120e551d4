#include "abi/wire.hpp"

#include "lex/unicode.hpp"

namespace nw::wire {
namespace {

constexpr Str kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

// Whether the host takes `text` as an identifier: the host panics with a
// message of its own on one it could not have lexed, so the bridge sends
// only identifiers and the core only writes identifiers.
bool is_identifier(Str text, bool raw) {
  if (text == "$crate") return !raw;
  if (raw &&
      (text == "_" || text == "crate" || text == "self" || text == "super" || text == "Self")) {
    return false;
  }
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (!(i == 0 ? lexing::is_id_start(byte) : lexing::is_id_continue(byte))) return false;
      ++i;
      continue;
    }
    const lexing::Utf8Char u = lexing::decode_utf8(text, i);
    if (u.len == 0) return false;
    if (!(i == 0 ? lexing::is_id_start(u.ch) : lexing::is_id_continue(u.ch))) return false;
    i += u.len;
  }
  return true;
}

class Reader {
 public:
  // `bytes` is the arena's copy of the buffer: texts are views into it.
  explicit Reader(Bytes bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ == bytes_.size; }
  std::size_t offset() const { return pos_; }

  std::uint8_t byte() {
    need(1);
    return bytes_.data[pos_++];
  }

  std::uint32_t u32() {
    need(4);
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) {
      value = (value << 8) | bytes_.data[pos_ + static_cast<std::size_t>(k)];
    }
    pos_ += 4;
    return value;
  }

  // A length-prefixed text that must be non-empty UTF-8.
  Str text() {
    const std::size_t at = pos_;
    const std::uint32_t len = u32();
    need(len);
    const Str text(reinterpret_cast<const char*>(bytes_.data + pos_), len);
    pos_ += len;
    if (text.empty()) throw WireError("empty text", at);
    if (lexing::first_invalid_utf8(text) != Str::npos) throw WireError("text is not UTF-8", at);
    return text;
  }

 private:
  void need(std::size_t n) const {
    if (bytes_.size - pos_ < n) throw WireError("truncated record", pos_);
  }

  Bytes bytes_;
  std::size_t pos_ = 0;
};

Delimiter delimiter_from(std::uint8_t code, std::size_t at) {
  switch (code) {
    case 0:
      return Delimiter::Parenthesis;
    case 1:
      return Delimiter::Brace;
    case 2:
      return Delimiter::Bracket;
    case 3:
      return Delimiter::None;
    default:
      throw WireError("unknown delimiter", at);
  }
}

std::uint8_t delimiter_code(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      return 0;
    case Delimiter::Brace:
      return 1;
    case Delimiter::Bracket:
      return 2;
    case Delimiter::None:
      return 3;
  }
  throw InternalError("token with an unknown delimiter");
}

// Writes records into one buffer: each record first makes room for its
// fixed part, then fills it in place.
class Writer {
 public:
  explicit Writer(std::size_t expected) { bytes_.reserve(expected); }

  // Room for `n` more bytes at the end, to be filled at once.
  std::uint8_t* room(std::size_t n) { return bytes_.extend(n); }
  static std::uint8_t* put_u32(std::uint8_t* at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(value >> (8 * k));
    return at + 4;
  }
  // The text's length (at `at`, which room() made) and then the text.
  void text(std::uint8_t* at, Str text) {
    if (text.size() > 0xffffffffu) throw InternalError("token text too long for the wire");
    put_u32(at, static_cast<std::uint32_t>(text.size()));
    bytes_.append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  Vec<std::uint8_t> take() { return static_cast<Vec<std::uint8_t>&&>(bytes_); }

 private:
  Vec<std::uint8_t> bytes_;
};

void write_token(Writer& out, const Token& token) {
  switch (token.kind) {
    case TokenKind::Ident: {
      if (!is_identifier(token.text, token.raw)) {
        throw InternalError(cat({"output identifier `", token.ident_text(), "` is not one"}));
      }
      std::uint8_t* at = out.room(10);
      at[0] = static_cast<std::uint8_t>(Tag::Ident);
      at[1] = token.raw ? 1 : 0;
      Writer::put_u32(at + 2, token.span);
      out.text(at + 6, token.text);
      return;
    }
    case TokenKind::Punct: {
      std::uint8_t* at = out.room(7);
      at[0] = static_cast<std::uint8_t>(Tag::Punct);
      at[1] = static_cast<std::uint8_t>(token.ch);
      at[2] = token.spacing == Spacing::Joint ? 1 : 0;
      Writer::put_u32(at + 3, token.span);
      return;
    }
    case TokenKind::Literal: {
      std::uint8_t* at = out.room(9);
      at[0] = static_cast<std::uint8_t>(Tag::Literal);
      Writer::put_u32(at + 1, token.span);
      out.text(at + 5, token.text);
      return;
    }
    case TokenKind::Open: {
      std::uint8_t* at = out.room(14);
      at[0] = static_cast<std::uint8_t>(Tag::Open);
      at[1] = delimiter_code(token.delimiter);
      at = Writer::put_u32(at + 2, token.span);
      at = Writer::put_u32(at, token.span_open);
      Writer::put_u32(at, token.span_close);
      return;
    }
    case TokenKind::Close:
      *out.room(1) = static_cast<std::uint8_t>(Tag::Close);
      return;
  }
  throw InternalError("token of an unknown kind");
}

// Everything that the host would see of a token, origin aside.
bool same_token(const Token& a, const Token& b) {
  return a.kind == b.kind && a.raw == b.raw && a.spacing == b.spacing &&
         a.delimiter == b.delimiter && a.ch == b.ch && a.span == b.span &&
         a.span_open == b.span_open && a.span_close == b.span_close && a.group_len == b.group_len &&
         a.text == b.text;
}

// Marks the output tokens that may travel as Clone records: a leaf equal to
// the input token it came from, or an Open whose whole group is an unchanged
// input group. One pass: a token only has to be checked against its
// innermost group, since that group's own position is checked against its
// parent in turn. Also checks that the output is balanced.
Vec<bool> find_clones(const Vec<Token>& out, const Vec<Token>& in) {
  struct Frame {
    std::size_t open;
    bool unchanged;
  };
  Vec<bool> clone;
  clone.resize(out.size());
  Vec<Frame> frames;
  auto copied = [&](std::size_t i) {
    const Token& token = out[i];
    return token.origin < in.size() && same_token(token, in[token.origin]);
  };
  // Whether token `i` sits at the same offset from its group's start as in
  // the input.
  auto in_place = [&](std::size_t i) {
    if (frames.empty()) return true;
    const Token& open = out[frames.back().open];
    return open.origin != kNoOrigin && out[i].origin == open.origin + (i - frames.back().open);
  };
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Token& token = out[i];
    const bool same = copied(i);
    if (!frames.empty() && !(same && in_place(i))) frames.back().unchanged = false;
    switch (token.kind) {
      case TokenKind::Open:
        frames.push_back({i, same});
        break;
      case TokenKind::Close: {
        if (frames.empty()) throw InternalError("output closes a group that is not open");
        const Frame frame = frames.back();
        frames.pop_back();
        if (out[frame.open].delimiter != token.delimiter) {
          throw InternalError("output closes a group with another delimiter");
        }
        clone[frame.open] = frame.unchanged;
        if (!frames.empty() && !frame.unchanged) frames.back().unchanged = false;
        break;
      }
      default:
        clone[i] = same;
        break;
    }
  }
  if (!frames.empty()) throw InternalError("output leaves a group open");
  return clone;
}

}  // namespace

TokenStream decode(Arena& arena, Bytes bytes) {
  // One copy of the whole buffer: the tokens' texts are views into it.
  const Str kept = arena.copy(Str(reinterpret_cast<const char*>(bytes.data), bytes.size));
  Reader in(Bytes{reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size()});
  Vec<Token> tokens;
  Vec<std::size_t> open_groups;
  while (!in.at_end()) {
    const std::size_t at = in.offset();
    if (tokens.size() >= kNoOrigin) throw WireError("too many tokens", at);
    Token token;
    token.origin = static_cast<Origin>(tokens.size());
    const std::uint8_t tag = in.byte();
    switch (static_cast<Tag>(tag)) {
      case Tag::Ident: {
        const std::uint8_t flags = in.byte();
        if (flags > 1) throw WireError("unknown identifier flags", at);
        token.kind = TokenKind::Ident;
        token.raw = flags == 1;
        token.span = in.u32();
        token.text = in.text();
        if (!is_identifier(token.text, token.raw)) throw WireError("not an identifier", at);
        break;
      }
      case Tag::Punct: {
        const std::uint8_t ch = in.byte();
        const std::uint8_t spacing = in.byte();
        if (kPunctChars.find(static_cast<char>(ch)) == Str::npos || ch == 0) {
          throw WireError("not a punctuation character", at);
        }
        if (spacing > 1) throw WireError("unknown spacing", at);
        token.kind = TokenKind::Punct;
        token.ch = static_cast<char>(ch);
        token.spacing = spacing == 1 ? Spacing::Joint : Spacing::Alone;
        token.span = in.u32();
        break;
      }
      case Tag::Literal:
        token.kind = TokenKind::Literal;
        token.span = in.u32();
        token.text = in.text();
        break;
      case Tag::Open:
        token.kind = TokenKind::Open;
        token.delimiter = delimiter_from(in.byte(), at);
        token.span = in.u32();
        token.span_open = in.u32();
        token.span_close = in.u32();
        open_groups.push_back(tokens.size());
        break;
      case Tag::Close: {
        if (open_groups.empty()) throw WireError("close without an open group", at);
        Token& open = tokens[open_groups.back()];
        open_groups.pop_back();
        const auto len = static_cast<std::uint32_t>(tokens.size() - open.origin + 1);
        open.group_len = len;
        token.kind = TokenKind::Close;
        token.delimiter = open.delimiter;
        token.span = open.span_close;
        token.group_len = len;
        break;
      }
      case Tag::Clone:
        throw WireError("clone record in the input", at);
      default:
        throw WireError(cat({"unknown record tag ", number_text(tag)}), at);
    }
    tokens.push_back(token);
  }
  if (!open_groups.empty()) throw WireError("group left open", in.offset());
  return TokenStream::from_tokens(static_cast<Vec<Token>&&>(tokens));
}

Vec<std::uint8_t> encode(const TokenStream& output, const TokenStream* input) {
  const Vec<Token> no_input;
  const Vec<Token>& out = output.tokens();
  const Vec<bool> clone = find_clones(out, input != nullptr ? input->tokens() : no_input);
  // Most records take under 16 bytes; texts are mostly short.
  Writer writer(out.size() * 16);
  for (std::size_t i = 0; i < out.size();) {
    const Token& token = out[i];
    if (clone[i]) {
      std::uint8_t* at = writer.room(5);
      at[0] = static_cast<std::uint8_t>(Tag::Clone);
      Writer::put_u32(at + 1, token.origin);
      i += token.kind == TokenKind::Open ? token.group_len : 1;
    } else {
      write_token(writer, token);
      ++i;
    }
  }
  return writer.take();
}

}  // namespace nw::wire

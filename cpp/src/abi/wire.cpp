#include "abi/wire.hpp"

#include <string_view>
#include <utility>

#include "lex/unicode.hpp"

namespace nw::wire {
namespace {

constexpr std::string_view kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

// Whether the host takes `text` as an identifier: the host panics with a
// message of its own on one it could not have lexed, so the bridge sends
// only identifiers and the core only writes identifiers.
bool is_identifier(std::string_view text, bool raw) {
  if (text == "$crate") return !raw;
  if (raw &&
      (text == "_" || text == "crate" || text == "self" || text == "super" || text == "Self")) {
    return false;
  }
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size();) {
    const lexing::Utf8Char u = lexing::decode_utf8(text, i);
    if (u.len == 0) return false;
    if (!(i == 0 ? lexing::is_id_start(u.ch) : lexing::is_id_continue(u.ch))) return false;
    i += u.len;
  }
  return true;
}

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ == bytes_.size(); }
  std::size_t offset() const { return pos_; }

  std::uint8_t byte() {
    need(1);
    return bytes_[pos_++];
  }

  std::uint32_t u32() {
    need(4);
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = (value << 8) | bytes_[pos_ + static_cast<std::size_t>(k)];
    pos_ += 4;
    return value;
  }

  // A length-prefixed text that must be non-empty UTF-8.
  std::string text() {
    const std::size_t at = pos_;
    const std::uint32_t len = u32();
    need(len);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), len);
    pos_ += len;
    if (text.empty()) throw WireError("empty text", at);
    if (lexing::first_invalid_utf8(text)) throw WireError("text is not UTF-8", at);
    return text;
  }

 private:
  void need(std::size_t n) const {
    if (bytes_.size() - pos_ < n) throw WireError("truncated record", pos_);
  }

  std::span<const std::uint8_t> bytes_;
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
  throw std::logic_error("token with an unknown delimiter");
}

class Writer {
 public:
  void tag(Tag tag) { bytes_.push_back(static_cast<std::uint8_t>(tag)); }
  void byte(std::uint8_t value) { bytes_.push_back(value); }
  void u32(std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
  }
  void text(std::string_view text) {
    if (text.size() > UINT32_MAX) throw std::logic_error("token text too long for the wire");
    u32(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

void write_token(Writer& out, const Token& token) {
  switch (token.kind) {
    case TokenKind::Ident:
      if (!is_identifier(token.text, token.raw)) {
        throw std::logic_error("output identifier `" + token.ident_text() + "` is not one");
      }
      out.tag(Tag::Ident);
      out.byte(token.raw ? 1 : 0);
      out.u32(token.span);
      out.text(token.text);
      return;
    case TokenKind::Punct:
      out.tag(Tag::Punct);
      out.byte(static_cast<std::uint8_t>(token.ch));
      out.byte(token.spacing == Spacing::Joint ? 1 : 0);
      out.u32(token.span);
      return;
    case TokenKind::Literal:
      out.tag(Tag::Literal);
      out.u32(token.span);
      out.text(token.text);
      return;
    case TokenKind::Open:
      out.tag(Tag::Open);
      out.byte(delimiter_code(token.delimiter));
      out.u32(token.span);
      out.u32(token.span_open);
      out.u32(token.span_close);
      return;
    case TokenKind::Close:
      out.tag(Tag::Close);
      return;
  }
  throw std::logic_error("token of an unknown kind");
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
std::vector<bool> find_clones(const std::vector<Token>& out, const std::vector<Token>& in) {
  struct Frame {
    std::size_t open;
    bool unchanged;
  };
  std::vector<bool> clone(out.size(), false);
  std::vector<Frame> frames;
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
        if (frames.empty()) throw std::logic_error("output closes a group that is not open");
        const Frame frame = frames.back();
        frames.pop_back();
        if (out[frame.open].delimiter != token.delimiter) {
          throw std::logic_error("output closes a group with another delimiter");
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
  if (!frames.empty()) throw std::logic_error("output leaves a group open");
  return clone;
}

}  // namespace

TokenStream decode(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  std::vector<Token> tokens;
  std::vector<std::size_t> open_groups;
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
        if (kPunctChars.find(static_cast<char>(ch)) == std::string_view::npos || ch == 0) {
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
        throw WireError("unknown record tag " + std::to_string(tag), at);
    }
    tokens.push_back(std::move(token));
  }
  if (!open_groups.empty()) throw WireError("group left open", in.offset());
  return TokenStream::from_tokens(std::move(tokens));
}

std::vector<std::uint8_t> encode(const TokenStream& output, const TokenStream* input) {
  static const std::vector<Token> kNoInput;
  const std::vector<Token>& out = output.tokens();
  const std::vector<bool> clone = find_clones(out, input ? input->tokens() : kNoInput);
  Writer writer;
  for (std::size_t i = 0; i < out.size();) {
    const Token& token = out[i];
    if (clone[i]) {
      writer.tag(Tag::Clone);
      writer.u32(token.origin);
      i += token.kind == TokenKind::Open ? token.group_len : 1;
    } else {
      write_token(writer, token);
      ++i;
    }
  }
  return writer.take();
}

}  // namespace nw::wire

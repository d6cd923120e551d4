// Parse errors, and parse errors as the tokens of `compile_error!` invocations.
// build: cold
#include "nullwipe/syntax.hpp"

namespace nw::syntax {

namespace {

// Returns raw storage that the caller owns: it must destroy the elements and then release the
// block with `::operator delete`, as the destructor does.
ErrorMessage* copy_messages(const ErrorMessage* from, std::size_t count) {
  auto* messages = static_cast<ErrorMessage*>(::operator new(count * sizeof(ErrorMessage)));
  // Counts the finished copies. If the third one throws, `made` is 2, so elements 1 and 0 are
  // destroyed, in that order, before the storage is freed and the exception goes on.
  std::size_t made = 0;
  try {
    for (; made < count; ++made) new (&messages[made]) ErrorMessage(from[made]);
  } catch (...) {
    while (made > 0) messages[--made].~ErrorMessage();
    ::operator delete(messages);
    throw;
  }
  return messages;
}

}  // namespace

ParseError::ParseError(Text text, SpanId start, SpanId end) : count_(1) {
  const ErrorMessage message{static_cast<Text&&>(text), start, end};
  messages_ = copy_messages(&message, 1);
}

ParseError::ParseError(std::initializer_list<ErrorMessage> messages)
    : messages_(copy_messages(messages.begin(), messages.size())), count_(messages.size()) {}

// Copies the array and not the pointer, because each ParseError destroys its own messages.
ParseError::ParseError(const ParseError& other)
    : std::exception(other),
      messages_(copy_messages(other.messages_, other.count_)),
      count_(other.count_) {}

ParseError::~ParseError() {
  for (std::size_t i = count_; i > 0; --i) messages_[i - 1].~ErrorMessage();
  ::operator delete(messages_);
}

void ParseState::throw_if_unread() const {
  if (has_unread_in_group) throw ParseError({unread_in_group});
}

namespace {

// The text as a Rust string literal, escaped the way `{:?}` escapes a str.
Text string_literal(Str text) {
  Text out = "\"";
  for (char ch : text) {
    // Where `char` is signed, a UTF-8 byte of 0x80 or above would be negative and pass the `c <
    // 0x20` test below. As unsigned it falls through and is copied unchanged.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u{";
          if (c >= 0x10) out += kHex[c >> 4];
          out += kHex[c & 0xf];
          out += '}';
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

TokenStream ParseError::to_compile_error(Arena& arena) const {
  TokenStream out;
  // Ten tokens a message: seven for `::core::compile_error!`, two for the braces and one for the
  // literal.
  out.reserve(count_ * 10);
  for (const ErrorMessage& m : messages()) {
    out.punct(':', Spacing::Joint, m.start);
    out.punct(':', Spacing::Alone, m.start);
    out.ident("core", m.start);
    out.punct(':', Spacing::Joint, m.start);
    out.punct(':', Spacing::Alone, m.start);
    out.ident("compile_error", m.start);
    out.punct('!', Spacing::Alone, m.start);
    // The path carries the start span and the group the end span, so the compiler's report can
    // cover the whole range from `start` to `end`.
    GroupWriter brace(out, Delimiter::Brace, m.end);
    // `string_literal` returns a temporary, so the token is given a copy held by the arena.
    out.literal(arena.copy(string_literal(m.text)), m.end);
  }
  return out;
}

}  // namespace nw::syntax

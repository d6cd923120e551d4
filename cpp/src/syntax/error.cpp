// Parse errors as the tokens of `compile_error!` invocations.
#include <cstdio>
#include <string>

#include "nullwipe/syntax.hpp"

namespace nw::syntax {

ParseError::ParseError(std::string text, SpanId start, SpanId end)
    : messages_{{std::move(text), start, end}} {}
ParseError::ParseError(std::vector<ErrorMessage> messages) : messages_(std::move(messages)) {}

void ParseState::throw_if_unread() const {
  if (unread_in_group) throw ParseError(std::vector<ErrorMessage>{*unread_in_group});
}

namespace {

// The text as a Rust string literal, escaped the way `{:?}` escapes a str.
std::string string_literal(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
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
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

TokenStream ParseError::to_compile_error() const {
  TokenStream out;
  out.reserve(messages_.size() * 10);
  for (const ErrorMessage& m : messages_) {
    out.punct(':', Spacing::Joint, m.start);
    out.punct(':', Spacing::Alone, m.start);
    out.ident("core", m.start);
    out.punct(':', Spacing::Joint, m.start);
    out.punct(':', Spacing::Alone, m.start);
    out.ident("compile_error", m.start);
    out.punct('!', Spacing::Alone, m.start);
    GroupWriter brace(out, Delimiter::Brace, m.end);
    out.literal(string_literal(m.text), m.end);
  }
  return out;
}

}  // namespace nw::syntax

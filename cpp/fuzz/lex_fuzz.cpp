// The lexer on arbitrary bytes: it either reports an error inside the text
// or gives a well-formed stream whose printed text lexes back to the same
// tokens, every literal of which decodes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.hpp"
#include "nullwipe/lex.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nw;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr SpanId kSpan = 7;
  Arena arena;
  LexResult result = lex(arena, text, kSpan);
  if (!result.ok()) {
    fuzz::require(!result.error.message.empty(), "lex error without a message");
    fuzz::require(result.error.offset <= size, "lex error offset past the text");
    return 0;
  }
  const TokenRange range = result.tokens.range();
  fuzz::check_well_formed(range);
  for (const Token& t : range.tokens()) {
    fuzz::require(t.span == kSpan, "token without the lexed span");
    if (t.kind == TokenKind::Literal) {
      LiteralInfo info;
      fuzz::require(parse_literal(t.text, info), "lexed literal does not decode",
                    fuzz::view(t.text));
    }
  }
  // The lexer reads CRLF as LF, as rustc reads sources, so a text whose
  // literals keep a CR before a LF reads differently a second time.
  if (!to_text(range).view().contains("\r\n")) fuzz::check_relexes(range);
  return 0;
}

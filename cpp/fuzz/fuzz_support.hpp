// Invariants shared by the fuzz targets. A violated invariant aborts with a
// description, which libFuzzer reports as a crash and keeps the input.
#pragma once

#include <string>
#include <string_view>

#include "nullwipe/derive.hpp"
#include "nullwipe/tokens.hpp"

namespace nw::fuzz {

// The core's texts as the standard library's.
inline std::string_view view(Str s) { return {s.data(), s.size()}; }
inline std::string str(Str s) { return std::string(s.data(), s.size()); }
inline std::string str(const Text& s) { return str(s.view()); }

[[noreturn]] void violated(std::string_view what, std::string_view detail = {});

inline void require(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) violated(what, detail);
}

// Open and close tokens pair up with matching delimiters and lengths.
void check_well_formed(TokenRange range);

// True when the stream holds an invisible group, which has no source text.
bool has_invisible_group(TokenRange range);

// The stream's text lexes back to the same tokens; without `exact_spacing`,
// the spacing of a punctuation character that no other one follows may
// differ.
void check_relexes(TokenRange range, bool exact_spacing = true);

// A host that rejects exactly what our own lexer rejects.
class LexingHost final : public Host {
 public:
  bool check_lex(Str text, Text& message) const override;
};

// Parses the stream as a derive input and runs both derives on it, checking
// that each ends in expanded items, compile-error tokens or a failure with a
// message, and that a parsed item prints and parses back to the same tree.
void exercise(const TokenStream& input);

}  // namespace nw::fuzz

// What every test of the core shares: an arena that lives as long as the
// test program, conversions to standard strings, and printers that let
// GoogleTest show the core's texts in failure messages.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "nullwipe/lex.hpp"
#include "nullwipe/support.hpp"
#include "nullwipe/tokens.hpp"

namespace nw {

// GoogleTest finds these by argument-dependent lookup.
inline void PrintTo(const Str& s, std::ostream* os) {
  *os << '"' << std::string(s.data(), s.size()) << '"';
}
inline void PrintTo(const Text& s, std::ostream* os) { PrintTo(s.view(), os); }
inline std::ostream& operator<<(std::ostream& os, const Str& s) {
  return os << std::string(s.data(), s.size());
}
inline std::ostream& operator<<(std::ostream& os, const Text& s) { return os << s.view(); }

namespace testing {

// The arena of the test program: trees and texts made by tests live until it
// exits, so a test may keep what it parsed or lexed as long as it likes.
inline Arena& arena() {
  static Arena* program_arena = new Arena();
  return *program_arena;
}

inline std::string str(Str s) { return std::string(s.data(), s.size()); }
inline std::string str(const Text& s) { return str(s.view()); }

// A copy of `text` in the test arena: for views that must outlive a
// temporary standard string.
inline Str keep(const std::string& text) { return arena().copy(text); }

// Keeps `ts` alive until the test program exits, so that trees parsed from
// it may be kept as long as a test likes.
inline const TokenStream& kept(TokenStream ts) {
  static std::vector<std::unique_ptr<TokenStream>> streams;
  streams.push_back(std::make_unique<TokenStream>(std::move(ts)));
  return *streams.back();
}

// Lexes with the test arena; the text need not outlive the tokens.
inline LexResult lex(Str text, SpanId span = kCallSite) { return nw::lex(arena(), text, span); }

}  // namespace testing
}  // namespace nw

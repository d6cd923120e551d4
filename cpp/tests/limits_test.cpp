// Limits that must hold whatever the input and whatever stack the host left
// us: deep nesting ends in a parse error or a failure message (never a
// crash), and cost grows linearly with the input.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "abi/wire.hpp"
#include "nullwipe/abi.h"
#include "nullwipe/derive.hpp"
#include "nullwipe/lex.hpp"
#include "nullwipe/stack_guard.hpp"
#include "nullwipe/syntax.hpp"

namespace nw {
namespace {

std::string text_of(Str s) { return std::string(s.data(), s.size()); }

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string nested(std::string_view open, std::string_view inner, std::string_view close,
                   std::size_t levels) {
  return repeat(open, levels) + std::string(inner) + repeat(close, levels);
}

int host_lex(void*, const std::uint8_t* text, std::size_t len, const std::uint8_t** message,
             std::size_t* message_len) {
  static thread_local std::string kept;
  Arena arena;
  LexResult r = lex(arena, Str(reinterpret_cast<const char*>(text), len));
  if (r.ok()) return 0;
  kept = text_of(r.error.message.view());
  *message = reinterpret_cast<const std::uint8_t*>(kept.data());
  *message_len = kept.size();
  return 1;
}

// What one call through the C ABI gave.
struct Expansion {
  nw_status status = NW_FAILURE;
  std::string message;  // failure message, or the output as text
};

// Runs a derive as the bridge does: the item's text lexed, its spans
// numbered, encoded, expanded through nw_expand.
Expansion expand(std::string_view text, nw_derive derive) {
  // The tokens' texts live in `arena` until they are encoded.
  Arena arena;
  LexResult lexed = lex(arena, text);
  if (!lexed.ok()) return {NW_FAILURE, "lex: " + text_of(lexed.error.message.view())};
  Vec<Token> tokens = lexed.tokens.release();
  SpanId next = 1;
  for (Token& t : tokens) t.span = t.span_open = t.span_close = next++;
  const Vec<std::uint8_t> bytes = wire::encode(TokenStream::from_tokens(std::move(tokens)));
  const nw_reply reply = nw_expand(derive, bytes.data(), bytes.size(), nw_host{nullptr, &host_lex});
  Expansion out;
  out.status = static_cast<nw_status>(reply.status);
  if (reply.status == NW_FAILURE && reply.data != nullptr) {
    out.message.assign(reinterpret_cast<const char*>(reply.data), reply.len);
  }
  nw_reply_free(reply);
  return out;
}

// ---------------------------------------------------------------------------
// Nesting

struct DeepCase {
  const char* name;
  std::string text;
  // The item parser descends into this nesting (types, bounds, paths), so
  // it must stop with a parse error; other nesting it may hold as tokens.
  bool parser_descends = false;
};

std::vector<DeepCase> deep_cases(std::size_t levels) {
  return {
      {"parens in a field type", "struct S { a: " + nested("(", "u8", ")", levels) + " }", true},
      {"parens in an array length", "struct S { a: [u8; " + nested("(", "1", ")", levels) + "] }"},
      {"nested arrays", "struct S(" + nested("[", "u8", "; 1]", levels) + ");", true},
      {"references", "struct S<'a> { a: " + repeat("&'a ", levels) + "u8 }", true},
      {"generic arguments", "struct S { a: " + nested("Vec<", "u8", ">", levels) + " }", true},
      {"tuple types", "struct S { a: " + nested("(", "u8", ",)", levels) + " }", true},
      {"braces in a discriminant", "enum E { A = " + nested("{", "1", "}", levels) + " }"},
      {"unary minus in a discriminant", "enum E { A = " + repeat("-", levels) + "1 }"},
      {"groups in a nullwipe list", "#[nullwipe(" + nested("(", "", ")", levels) + ")] struct S;"},
      {"attribute arguments", "struct S { #[a" + nested("(", "", ")", levels) + "] a: u8 }"},
      {"bound text",
       "#[nullwipe(bound = \"T: " + nested("Tr<", "u8", ">", levels) + "\")] struct S<T>(T);"},
      {"fn pointer results", "struct S { a: " + repeat("fn() -> ", levels) + "u8 }", true},
      {"qualified paths", "struct S { a: " + nested("<", "u8", " as Tr>::A", levels) + " }", true},
      {"macro arguments", "struct S { a: m!" + nested("(", "", ")", levels) + " }"},
      // Chains the parser builds in a loop: as deep a tree, no recursion.
      {"binary operators", "enum E { A = " + repeat("1 + ", levels) + "1 }"},
      {"method calls", "struct S { a: [u8; x" + repeat(".f()", levels) + "] }"},
      {"casts", "enum E { A = 1" + repeat(" as u8", levels) + " }"},
      {"where clause", "struct S<T> where T: " + nested("Tr<", "u8", ">", levels) + " { a: T }",
       true},
  };
}

// Every derive, on every deep case, ends in tokens or a message.
void expand_deep_cases(std::size_t levels, std::vector<std::string>& faults) {
  for (const DeepCase& c : deep_cases(levels)) {
    for (nw_derive d : {NW_DERIVE_NULLWIPE, NW_DERIVE_NULLWIPE_ON_DROP}) {
      const Expansion e = expand(c.text, d);
      if (e.status == NW_FAILURE &&
          (e.message.empty() || e.message.starts_with("nullwipe-derive internal error"))) {
        faults.push_back(std::string(c.name) + ": " + e.message);
      }
    }
  }
}

// The parser alone, on 100,000 levels: a parse error, not a crash.
void parse_deep_cases(std::size_t levels, std::vector<std::string>& faults) {
  const StackGuard guard;
  const StackGuardScope scope(guard);
  for (const DeepCase& c : deep_cases(levels)) {
    // The tokens and the tree live as long as this case.
    Arena arena;
    LexResult lexed = lex(arena, c.text);
    if (!lexed.ok()) {
      faults.push_back(std::string(c.name) +
                       ": does not lex: " + text_of(lexed.error.message.view()));
      continue;
    }
    try {
      syntax::parse_derive_input(arena, lexed.tokens);
      if (c.parser_descends) faults.push_back(std::string(c.name) + ": parsed");
    } catch (const syntax::ParseError&) {
      // expected
    } catch (const std::exception& e) {
      faults.push_back(std::string(c.name) + ": " + e.what());
    }
  }
}

struct ThreadJob {
  std::function<void()> body;
};

void* run_job(void* arg) {
  static_cast<ThreadJob*>(arg)->body();
  return nullptr;
}

void on_thread(std::size_t stack_size, std::function<void()> body) {
  ThreadJob job{std::move(body)};
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, stack_size), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, run_job, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// Uses up stack down to about `keep` bytes above the thread's lowest
// address, then runs `body`: the host calls us with an unknown part of its
// stack already used.
void with_stack_used(std::size_t keep, const std::function<void()>& body) {
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  void* low = nullptr;
  std::size_t size = 0;
  pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  const auto floor = reinterpret_cast<std::uintptr_t>(low) + keep;
  std::function<void(int)> descend = [&](int depth) {
    volatile char pad[4096];
    std::memset(const_cast<char*>(pad), depth, sizeof pad);
    if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > floor + sizeof pad * 2) {
      descend(depth + 1);
    } else {
      body();
    }
    (void)pad[depth % sizeof pad];
  };
  descend(0);
}

constexpr std::size_t kDeep = 100'000;
constexpr std::size_t kSmallStack = 256 * 1024;
constexpr std::size_t kLargeStack = 512 * 1024 * 1024;

TEST(Limits, DeepNestingIsAParseErrorOnTheMainThread) {
  std::vector<std::string> faults;
  parse_deep_cases(kDeep, faults);
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST(Limits, DeepNestingIsAParseErrorOnASmallThreadStack) {
  std::vector<std::string> faults;
  on_thread(kSmallStack, [&] { parse_deep_cases(kDeep, faults); });
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

// Depths a real stack takes whole, and depths it cannot: 5,000 levels
// already exceed a small stack, 100,000 any stack.
class DeepThroughAbi : public testing::TestWithParam<std::size_t> {};

TEST_P(DeepThroughAbi, NeverCrashes) {
  const std::size_t levels = GetParam();
  std::vector<std::string> faults;
  expand_deep_cases(levels, faults);
  if (levels < kDeep) on_thread(kSmallStack, [&] { expand_deep_cases(levels, faults); });
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Limits, DeepThroughAbi, testing::Values(50, 1'000, 5'000, kDeep));

TEST(Limits, DeepNestingWithMostOfTheStackAlreadyUsed) {
  std::vector<std::string> faults;
  on_thread(1024 * 1024, [&] {
    // Less than the guard's margin left, then a little more than it.
    for (std::size_t keep :
         {StackGuard::kDefaultMargin / 2, StackGuard::kDefaultMargin + 64 * 1024}) {
      with_stack_used(keep, [&] { expand_deep_cases(1'000, faults); });
    }
  });
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST(Limits, ThousandLevelsExpandOnTheMainThread) {
  // What rustc itself accepts must expand, not fail.
  for (const char* name : {"parens in a field type", "parens in an array length"}) {
    for (const DeepCase& c : deep_cases(1'000)) {
      if (c.name != std::string_view(name)) continue;
      for (nw_derive d : {NW_DERIVE_NULLWIPE, NW_DERIVE_NULLWIPE_ON_DROP}) {
        EXPECT_EQ(expand(c.text, d).status, NW_OK) << name;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Linear cost

using Clock = std::chrono::steady_clock;

// Seconds that both derives take on `text`.
double time_of(const std::string& text) {
  const auto start = Clock::now();
  const Expansion a = expand(text, NW_DERIVE_NULLWIPE);
  const Expansion b = expand(text, NW_DERIVE_NULLWIPE_ON_DROP);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_TRUE(a.status == NW_OK || !a.message.empty());
  EXPECT_TRUE(b.status == NW_OK || !b.message.empty());
  return seconds;
}

std::string fields(std::size_t n) {
  std::string s = "struct S<T, U> { ";
  for (std::size_t i = 0; i < n; ++i)
    s += "f" + std::to_string(i) + (i % 2 ? ": T, " : ": [U; 4], ");
  return s + "}";
}

std::string variants(std::size_t n) {
  std::string s = "enum E<T> { ";
  for (std::size_t i = 0; i < n; ++i) s += "V" + std::to_string(i) + "(T, u8), ";
  return s + "}";
}

struct GrowthCase {
  const char* name;
  std::size_t base;  // a size whose expansion takes about a millisecond
  std::function<std::string(std::size_t)> make;
};

const std::vector<GrowthCase>& growth_cases() {
  static const std::vector<GrowthCase> cases = {
      {"fields", 50, fields},
      {"variants", 30, variants},
      {"type parameters", 50,
       [](std::size_t n) {
         std::string s = "struct S<";
         for (std::size_t i = 0; i < n; ++i) s += "T" + std::to_string(i) + ", ";
         s += "> { ";
         for (std::size_t i = 0; i < n; ++i)
           s += "f" + std::to_string(i) + ": &T" + std::to_string(i) + ", ";
         return s + "}";
       }},
      {"lifetimes after type parameters", 100,
       [](std::size_t n) {
         std::string s = "struct S<T, ";
         for (std::size_t i = 0; i < n; ++i) s += "'a" + std::to_string(i) + ", ";
         return s + "> { a: T }";
       }},
      {"where predicates", 100,
       [](std::size_t n) { return "struct S<T> where " + repeat("T: Clone, ", n) + " { a: T }"; }},
      {"bound text", 100,
       [](std::size_t n) {
         return "#[nullwipe(bound = \"" + repeat("T: Clone + ", n) + "T: Copy\")] struct S<T>(T);";
       }},
      {"string literal", 10'000,
       [](std::size_t n) { return "#[doc = \"" + repeat("x\\\"", n) + "\"] struct S;"; }},
      {"identifier", 10'000,
       [](std::size_t n) { return "struct S { " + repeat("a", n) + ": u8 }"; }},
      {"macro tokens", 1'000,
       [](std::size_t n) { return "struct S { a: m!(" + repeat("x + ", n) + ") }"; }},
      {"discriminant", 1'000,
       [](std::size_t n) { return "enum E { A = " + repeat("1 + ", n) + "1 }"; }},
      {"bounds on a parameter", 300,
       [](std::size_t n) { return "struct S<T: " + repeat("Clone + ", n) + "Copy>(T);"; }},
      {"nesting in a where clause", 20,
       [](std::size_t n) {
         return "struct S<T> where T: " + nested("Tr<", "u8", ">", n) + " { a: T }";
       }},
      {"nesting in a field type", 20,
       [](std::size_t n) { return "struct S<T> { a: " + nested("(", "T", ",)", n) + " }"; }},
      // The message renders the attribute's tokens, group in group.
      {"nesting in a rejected attribute", 300,
       [](std::size_t n) {
         return "struct S { #[nullwipe(skip, " + nested("(", "", ")", n) + ")] a: u8 }";
       }},
      {"attributes", 300,
       [](std::size_t n) { return repeat("#[nullwipe(drop)] ", n) + "struct S;"; }},
  };
  return cases;
}

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class Growth : public testing::TestWithParam<GrowthCase> {};

TEST_P(Growth, CostIsLinearInTheInput) {
  const GrowthCase& c = GetParam();
  const std::string inputs[] = {c.make(c.base), c.make(c.base * 10), c.make(c.base * 100)};
  // Fastest of five rounds; the sizes take turns, so a change of load on
  // the machine touches all three alike.
  // A large stack, so that deep cases measure their work and not an early
  // stop at the stack limit.
  double best[3] = {1e30, 1e30, 1e30};
  on_thread(kLargeStack, [&] {
    for (int round = 0; round < 5; ++round) {
      for (int i = 0; i < 3; ++i) best[i] = std::min(best[i], time_of(inputs[i]));
    }
  });
  // Linear growth gives about 10 and 100; a quadratic path 100 and 10,000.
  // The slack covers caches, the allocator and other tests that ctest runs
  // beside this one.
  EXPECT_LT(best[1] / best[0], 40) << best[0] << "s, " << best[1] << "s";
  EXPECT_LT(best[2] / best[0], 400) << best[0] << "s, " << best[2] << "s";
}

INSTANTIATE_TEST_SUITE_P(Limits, Growth, testing::ValuesIn(growth_cases()),
                         [](const testing::TestParamInfo<GrowthCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

TEST(Limits, HugeInputsExpandOrFailWithAMessage) {
  const std::string mib(1 << 20, 'x');
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"1 MiB bound string", "#[nullwipe(bound = \"" + mib + "\")] struct S<T>(T);"},
      {"1 MiB of predicates in a bound",
       "#[nullwipe(bound = \"" + repeat("T: C,", (1 << 20) / 5) + "\")] struct S<T>(T);"},
      {"10,000 fields", fields(10'000)},
  };
  for (const auto& [name, text] : cases) {
    const Expansion e = expand(text, NW_DERIVE_NULLWIPE);
    EXPECT_TRUE(e.status == NW_OK || !e.message.empty()) << name;
    EXPECT_FALSE(e.message.starts_with("nullwipe-derive internal error"))
        << name << ": " << e.message;
  }
}

}  // namespace
}  // namespace nw

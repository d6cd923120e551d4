// Time per token of each stage of the core on one item of 1, 10, 100 and
// 1,000 fields: lexing the source text, parsing the derive input, the two
// derives, encoding the reply, and the whole C entry point (decode, derive,
// encode). A cost per token that rises with the field count is a
// superlinear step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "abi/wire.hpp"
#include "nullwipe/abi.h"
#include "nullwipe/derive.hpp"
#include "nullwipe/lex.hpp"
#include "nullwipe/syntax.hpp"
#include "nullwipe/tokens.hpp"

namespace {

// Field types of the kinds users write, cycled through; T, 'a and N are the
// item's parameters.
constexpr const char* kFieldTypes[] = {
    "[u8; 32]", "&'a mut T", "Vec<T>",  "Option<Box<T>>",    "(u8, T)",       "fn(u8) -> u8",
    "[u8; N]",  "u64",       "Vec<u8>", "Option<Box<[u8]>>", "[[u32; 4]; N]", "(T, u16, bool)",
};

// The item as the derive receives it: doc comment and helper attributes
// included, the `#[derive]` itself removed.
std::string item_text(int fields) {
  std::string text =
      "/// Secret material that must not outlive its owner.\n"
      "pub struct Item<'a, T: Clone, const N: usize> where T: Default {\n";
  constexpr int kTypes = sizeof kFieldTypes / sizeof kFieldTypes[0];
  for (int i = 0; i < fields; ++i) {
    if (i % 7 == 3) text += "    /// Kept as is.\n    #[nullwipe(skip)]\n";
    text += "    pub f" + std::to_string(i) + ": " + kFieldTypes[i % kTypes] + ",\n";
  }
  // Every parameter used, whatever the field count.
  if (fields < 2) text += "    r: &'a mut T,\n    a: [u8; N],\n";
  text += "}\n";
  return text;
}

// The item's tokens with the spans the bridge would give them: numbered from
// 1 in stream order. Their texts are kept in `texts`.
nw::TokenStream item_tokens(nw::Arena& texts, int fields) {
  nw::LexResult lexed = nw::lex(texts, item_text(fields));
  if (!lexed.ok()) {
    throw std::runtime_error(std::string("item does not lex: ") + lexed.error.message.c_str());
  }
  nw::Vec<nw::Token> tokens = lexed.tokens.release();
  nw::SpanId next = 1;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    nw::Token& t = tokens[i];
    t.origin = static_cast<nw::Origin>(i);
    if (t.kind == nw::TokenKind::Open) {
      t.span_open = next++;
      t.span = t.span_open;
    } else if (t.kind == nw::TokenKind::Close) {
      t.span = next++;
    } else {
      t.span = next++;
    }
  }
  // Each group's close span, copied back to its open token.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == nw::TokenKind::Open) {
      tokens[i].span_close = tokens[i + tokens[i].group_len - 1].span;
    }
  }
  return nw::TokenStream::from_tokens(std::move(tokens));
}

void set_per_token(benchmark::State& state, std::size_t tokens) {
  state.counters["tokens"] = static_cast<double>(tokens);
  state.counters["time/token"] = benchmark::Counter(
      static_cast<double>(tokens),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Lex(benchmark::State& state) {
  const std::string text = item_text(static_cast<int>(state.range(0)));
  std::size_t tokens = 0;
  for (auto _ : state) {
    // The tokens' texts, freed with each iteration's tokens.
    nw::Arena arena;
    nw::LexResult lexed = nw::lex(arena, text);
    tokens = lexed.tokens.size();
    benchmark::DoNotOptimize(lexed);
  }
  set_per_token(state, tokens);
}

void BM_Parse(benchmark::State& state) {
  nw::Arena texts;
  const nw::TokenStream tokens = item_tokens(texts, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The tree, freed with each iteration.
    nw::Arena arena;
    nw::syntax::DeriveInput input = nw::syntax::parse_derive_input(arena, tokens);
    benchmark::DoNotOptimize(input);
  }
  set_per_token(state, tokens.size());
}

// A plain copy of the item's tokens: the floor that the stages' cost per
// token compares with.
void BM_Copy(benchmark::State& state) {
  nw::Arena texts;
  const nw::TokenStream tokens = item_tokens(texts, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    nw::TokenStream copy = tokens;
    benchmark::DoNotOptimize(copy);
  }
  set_per_token(state, tokens.size());
}

template <nw::TokenStream (*Derive)(nw::Arena&, const nw::TokenStream&, const nw::Host&)>
void BM_Expand(benchmark::State& state) {
  nw::Arena texts;
  const nw::TokenStream tokens = item_tokens(texts, static_cast<int>(state.range(0)));
  const nw::NoHost host;
  for (auto _ : state) {
    // The item's tree and the expansion's texts, freed with each iteration.
    nw::Arena arena;
    nw::TokenStream out = Derive(arena, tokens, host);
    benchmark::DoNotOptimize(out);
  }
  set_per_token(state, tokens.size());
}

void BM_Encode(benchmark::State& state) {
  nw::Arena texts;
  const nw::TokenStream tokens = item_tokens(texts, static_cast<int>(state.range(0)));
  const nw::NoHost host;
  const nw::TokenStream out = nw::derive_nullwipe(texts, tokens, host);
  for (auto _ : state) {
    nw::Vec<std::uint8_t> bytes = nw::wire::encode(out, &tokens);
    benchmark::DoNotOptimize(bytes);
  }
  set_per_token(state, tokens.size());
}

void BM_Decode(benchmark::State& state) {
  nw::Arena texts;
  const nw::TokenStream tokens = item_tokens(texts, static_cast<int>(state.range(0)));
  const nw::Vec<std::uint8_t> bytes = nw::wire::encode(tokens);
  for (auto _ : state) {
    // The decoded texts, freed with each iteration's tokens.
    nw::Arena arena;
    nw::TokenStream decoded = nw::wire::decode(arena, {bytes.data(), bytes.size()});
    benchmark::DoNotOptimize(decoded);
  }
  set_per_token(state, tokens.size());
}

// The whole call as the bridge makes it: decode, derive, encode, reply. On
// the process's main thread, as here, the entry point's stack guard reads
// /proc/self/maps (pthread_getattr_np), tens of microseconds a call; rustc
// runs derives on a spawned thread, where that query is cheap.
void BM_Abi(benchmark::State& state) {
  nw::Arena texts;
  const nw::TokenStream tokens = item_tokens(texts, static_cast<int>(state.range(0)));
  const nw::Vec<std::uint8_t> bytes = nw::wire::encode(tokens);
  for (auto _ : state) {
    nw_reply reply =
        nw_expand(NW_DERIVE_NULLWIPE, bytes.data(), bytes.size(), nw_host{nullptr, nullptr});
    if (reply.status != NW_OK) {
      state.SkipWithError("nw_expand failed");
      nw_reply_free(reply);
      break;
    }
    nw_reply_free(reply);
  }
  set_per_token(state, tokens.size());
}

void Fields(benchmark::internal::Benchmark* b) {
  for (int fields : {1, 10, 100, 1000}) b->Arg(fields);
  b->ArgName("fields");
}

BENCHMARK(BM_Lex)->Apply(Fields);
BENCHMARK(BM_Parse)->Apply(Fields);
BENCHMARK(BM_Copy)->Apply(Fields);
BENCHMARK(BM_Expand<nw::derive_nullwipe>)->Name("BM_ExpandNullwipe")->Apply(Fields);
BENCHMARK(BM_Expand<nw::derive_nullwipe_on_drop>)->Name("BM_ExpandNullwipeOnDrop")->Apply(Fields);
BENCHMARK(BM_Encode)->Apply(Fields);
BENCHMARK(BM_Decode)->Apply(Fields);
BENCHMARK(BM_Abi)->Apply(Fields);

}  // namespace

BENCHMARK_MAIN();

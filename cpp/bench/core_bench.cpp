// Time per token of each stage of the core on one item of 1, 10, 100 and
// 1,000 fields: lexing the source text, parsing the derive input, the two
// derives, encoding the reply, and the whole C entry point (decode, derive,
// encode). A cost per token that rises with the field count is a
// superlinear step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
// 1 in stream order.
nw::TokenStream item_tokens(int fields) {
  nw::LexResult lexed = nw::lex(item_text(fields));
  if (!lexed.ok()) throw std::runtime_error("item does not lex: " + lexed.error->message);
  std::vector<nw::Token> tokens = lexed.tokens.release();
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
    nw::LexResult lexed = nw::lex(text);
    tokens = lexed.tokens.size();
    benchmark::DoNotOptimize(lexed);
  }
  set_per_token(state, tokens);
}

void BM_Parse(benchmark::State& state) {
  auto tokens =
      std::make_shared<const nw::TokenStream>(item_tokens(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    nw::syntax::DeriveInput input = nw::syntax::parse_derive_input(tokens);
    benchmark::DoNotOptimize(input);
  }
  set_per_token(state, tokens->size());
}

// The derive takes its input by value: the copy is part of each iteration,
// as BM_Copy shows on its own.
void BM_Copy(benchmark::State& state) {
  const nw::TokenStream tokens = item_tokens(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    nw::TokenStream copy = tokens;
    benchmark::DoNotOptimize(copy);
  }
  set_per_token(state, tokens.size());
}

template <nw::TokenStream (*Derive)(nw::TokenStream, const nw::Host&)>
void BM_Expand(benchmark::State& state) {
  const nw::TokenStream tokens = item_tokens(static_cast<int>(state.range(0)));
  const nw::NoHost host;
  for (auto _ : state) {
    nw::TokenStream out = Derive(tokens, host);
    benchmark::DoNotOptimize(out);
  }
  set_per_token(state, tokens.size());
}

void BM_Encode(benchmark::State& state) {
  const nw::TokenStream tokens = item_tokens(static_cast<int>(state.range(0)));
  const nw::NoHost host;
  const nw::TokenStream out = nw::derive_nullwipe(tokens, host);
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = nw::wire::encode(out, &tokens);
    benchmark::DoNotOptimize(bytes);
  }
  set_per_token(state, tokens.size());
}

void BM_Decode(benchmark::State& state) {
  const nw::TokenStream tokens = item_tokens(static_cast<int>(state.range(0)));
  const std::vector<std::uint8_t> bytes = nw::wire::encode(tokens);
  for (auto _ : state) {
    nw::TokenStream decoded = nw::wire::decode(bytes);
    benchmark::DoNotOptimize(decoded);
  }
  set_per_token(state, tokens.size());
}

// The whole call as the bridge makes it: decode, derive, encode, reply. On
// the process's main thread, as here, the entry point's stack guard reads
// /proc/self/maps (pthread_getattr_np), tens of microseconds a call; rustc
// runs derives on a spawned thread, where that query is cheap.
void BM_Abi(benchmark::State& state) {
  const nw::TokenStream tokens = item_tokens(static_cast<int>(state.range(0)));
  const std::vector<std::uint8_t> bytes = nw::wire::encode(tokens);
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

// Writes seeds for abi_fuzz: each source file lexed, its spans numbered as
// the bridge numbers them, and encoded once per call of the target.
//   abi_seeds OUT_DIR FILE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "abi/wire.hpp"
#include "nullwipe/lex.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: abi_seeds OUT_DIR FILE...\n");
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nw::Arena arena;
    nw::LexResult lexed = nw::lex(arena, text);
    // A file that does not lex gives no seeds, and the run goes on with the next.
    if (!lexed.ok()) continue;
    nw::Vec<nw::Token> tokens = lexed.tokens.release();
    nw::SpanId next = 1;
    // An open token takes three numbers in a row, other tokens one: for `(a)` the open gets 1, 2
    // and 3, `a` gets 4 and the close gets 5.
    for (nw::Token& t : tokens) {
      t.span = next++;
      if (t.kind == nw::TokenKind::Open) {
        t.span_open = next++;
        t.span_close = next++;
      }
    }
    const nw::Vec<std::uint8_t> bytes =
        nw::wire::encode(nw::TokenStream::from_tokens(std::move(tokens)));
    const std::string stem = std::filesystem::path(argv[i]).stem().string();
    // The leading byte is the target's selector: 0 and 1 reach the two derives, 2 the codec. A
    // source `item.rs` gives item.0.bin, item.1.bin and item.2.bin.
    for (char call : {'\0', '\1', '\2'}) {
      std::ofstream out(out_dir / (stem + "." + std::to_string(int(call)) + ".bin"),
                        std::ios::binary);
      out.put(call);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
  }
  return 0;
}

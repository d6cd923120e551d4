// Feeds the same inputs to two builds of the core through the C interface and
// compares every reply byte for byte: the check that a change to the core
// (its representation, its compile flags) leaves every expansion, message and
// span as it was. scripts/compare-cores builds the two libraries and runs it.
//
//   compare_cores OLD.so NEW.so CUTS FILE...
//
// A FILE ending in .bin is a token buffer as the bridge sends it; any other
// is Rust source, lexed by OLD's lexer probe (whose replies are compared
// too), numbered with fresh spans and split into top-level items. Every
// buffer goes through both derives, the cloning round trip and the reparse
// probe; with CUTS > 0, each item also goes through them again with one
// token removed, at up to CUTS places, for the error paths.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Host {
  void* context;
  int (*lex)(void*, const std::uint8_t*, std::size_t, const std::uint8_t**, std::size_t*);
};
struct Reply {
  std::int32_t status;
  std::uint8_t* data;
  std::size_t len;
};
using EntryFn = Reply (*)(std::int32_t, const std::uint8_t*, std::size_t, Host);
using FreeFn = void (*)(Reply);

using Bytes = std::vector<std::uint8_t>;

class Core {
 public:
  explicit Core(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      std::cerr << dlerror() << "\n";
      std::exit(2);
    }
    expand_ = reinterpret_cast<EntryFn>(dlsym(library, "nw_expand"));
    probe_ = reinterpret_cast<EntryFn>(dlsym(library, "nw_probe"));
    free_ = reinterpret_cast<FreeFn>(dlsym(library, "nw_reply_free"));
    if (expand_ == nullptr || probe_ == nullptr || free_ == nullptr) {
      std::cerr << path << ": not a core\n";
      std::exit(2);
    }
  }

  // The reply as `status:bytes`.
  std::string call(bool probe, int op, const Bytes& input) const {
    const Reply reply = (probe ? probe_ : expand_)(op, input.data(), input.size(), Host{});
    std::string out = std::to_string(reply.status) + ":";
    if (reply.data != nullptr) out.append(reinterpret_cast<const char*>(reply.data), reply.len);
    free_(reply);
    return out;
  }

 private:
  EntryFn expand_;
  EntryFn probe_;
  FreeFn free_;
};

// Probe operations (cpp/src/abi/wire.hpp) and record tags of the buffers.
constexpr int kRoundtripCloned = 1;
constexpr int kLex = 2;
constexpr int kReparse = 3;
enum Tag : std::uint8_t { kIdent, kPunct, kLiteral, kOpen, kClose };

std::uint32_t u32_at(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

struct Record {
  std::size_t at;
  std::size_t len;
  std::uint8_t tag;
};

std::vector<Record> records(const Bytes& b) {
  std::vector<Record> out;
  for (std::size_t at = 0; at < b.size();) {
    const std::uint8_t tag = b[at];
    std::size_t len = 0;
    switch (tag) {
      case kIdent:
        len = 10 + u32_at(b, at + 6);
        break;
      case kPunct:
        len = 7;
        break;
      case kLiteral:
        len = 9 + u32_at(b, at + 5);
        break;
      case kOpen:
        len = 14;
        break;
      case kClose:
        len = 1;
        break;
      default:
        std::cerr << "unexpected record tag " << int{tag} << "\n";
        std::exit(2);
    }
    out.push_back({at, len, tag});
    at += len;
  }
  return out;
}

// Gives every span a number of its own, as the bridge does.
void number_spans(Bytes& b) {
  std::uint32_t next = 1;
  for (const Record& r : records(b)) {
    switch (r.tag) {
      case kIdent:
        put_u32(b, r.at + 2, next++);
        break;
      case kPunct:
        put_u32(b, r.at + 3, next++);
        break;
      case kLiteral:
        put_u32(b, r.at + 1, next++);
        break;
      case kOpen:
        for (std::size_t field = 2; field <= 10; field += 4) put_u32(b, r.at + field, next++);
        break;
    }
  }
}

Bytes slice(const Bytes& b, const std::vector<Record>& rs, std::size_t from, std::size_t to) {
  if (from >= to) return {};
  return Bytes(b.begin() + rs[from].at, b.begin() + rs[to - 1].at + rs[to - 1].len);
}

// Top-level items: each ends after a brace group or a `;` at depth 0.
std::vector<Bytes> items(const Bytes& b) {
  const std::vector<Record> rs = records(b);
  std::vector<Bytes> out;
  std::vector<bool> brace_open;
  std::size_t start = 0;
  for (std::size_t i = 0; i < rs.size(); ++i) {
    bool ends = false;
    if (rs[i].tag == kOpen) brace_open.push_back(b[rs[i].at + 1] == 1);
    if (rs[i].tag == kClose) {
      ends = brace_open.size() == 1 && brace_open.back();
      brace_open.pop_back();
    }
    if (brace_open.empty() && rs[i].tag == kPunct && b[rs[i].at + 1] == ';') ends = true;
    if (ends) {
      out.push_back(slice(b, rs, start, i + 1));
      start = i + 1;
    }
  }
  return out;
}

class Comparison {
 public:
  Comparison(const Core& old_core, const Core& new_core) : old_(old_core), new_(new_core) {}

  void compare(bool probe, int op, const Bytes& input, const std::string& where) {
    ++checks_;
    const std::string a = old_.call(probe, op, input);
    const std::string b = new_.call(probe, op, input);
    if (a == b) return;
    if (++mismatches_ <= 20) {
      std::cout << "differs: " << where << (probe ? " probe " : " derive ") << op
                << "\n  old: " << a.substr(0, 300) << "\n  new: " << b.substr(0, 300) << "\n";
    }
  }

  // Both derives, the cloning round trip and the reparse probe.
  void every_use(const Bytes& input, const std::string& where) {
    compare(false, 0, input, where);
    compare(false, 1, input, where);
    compare(true, kRoundtripCloned, input, where);
    compare(true, kReparse, input, where);
  }

  void item_with_cuts(const Bytes& item, std::size_t cuts, const std::string& where) {
    every_use(item, where);
    if (cuts == 0) return;
    const std::vector<Record> rs = records(item);
    for (std::size_t m = 0; m < rs.size(); m += rs.size() / cuts + 1) {
      if (rs[m].tag == kOpen || rs[m].tag == kClose) continue;
      Bytes cut = slice(item, rs, 0, m);
      const Bytes rest = slice(item, rs, m + 1, rs.size());
      cut.insert(cut.end(), rest.begin(), rest.end());
      every_use(cut, where + " without token " + std::to_string(m));
    }
  }

  long checks() const { return checks_; }
  long mismatches() const { return mismatches_; }

 private:
  const Core& old_;
  const Core& new_;
  long checks_ = 0;
  long mismatches_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: compare_cores OLD.so NEW.so CUTS FILE...\n";
    return 2;
  }
  const Core old_core(argv[1]);
  const Core new_core(argv[2]);
  const std::size_t cuts = std::strtoul(argv[3], nullptr, 10);
  Comparison comparison(old_core, new_core);
  for (int i = 4; i < argc; ++i) {
    const std::string name = argv[i];
    std::ifstream file(name, std::ios::binary);
    const Bytes content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) {
      comparison.every_use(content, name);
      continue;
    }
    comparison.compare(true, kLex, content, name);
    const std::string lexed = old_core.call(true, kLex, content);
    if (lexed.compare(0, 2, "0:") != 0) continue;
    Bytes tokens(lexed.begin() + 2, lexed.end());
    number_spans(tokens);
    comparison.every_use(tokens, name + " (whole)");
    std::size_t n = 0;
    for (const Bytes& item : items(tokens)) {
      comparison.item_with_cuts(item, cuts, name + " item " + std::to_string(n++));
    }
  }
  std::cout << comparison.checks() << " replies compared, " << comparison.mismatches()
            << " differ\n";
  return comparison.mismatches() == 0 ? 0 : 1;
}

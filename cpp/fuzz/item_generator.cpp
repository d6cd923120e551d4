/*
 * Walks Rust's item grammar from the top down, drawing a number from the fuzz bytes at each choice
 * and appending tokens as it goes. Nothing is taken back, so the order of the calls is the order
 * of the tokens. The helpers share one output stream, one input cursor, a span counter and a
 * nesting depth. Two brakes keep the recursion finite when the bytes run out or ask for too much:
 * the token limit turns counts into zero, and the depth limit makes types and expressions collapse
 * to a single token. Literal texts go to the caller's arena because some are built in local
 * strings.
 */
#include "item_generator.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nw::fuzz {

namespace {

// Past this size the generator stops adding optional parts, so an input
// cannot ask for an unbounded item.
constexpr std::size_t kMaxTokens = 50'000;
// Counts open groups, angle-bracket lists and nested types and expressions together. A struct's
// field type starts at depth 1, inside the braces, so at most five nested `&` fit before type()
// falls back to a plain name.
constexpr int kMaxDepth = 6;

// Entry 0 is what an exhausted input picks, so it should stay a plain name. path() joins these
// words at random, which puts keywords and the helper attribute's own words in places where a type
// name is expected.
constexpr std::array<std::string_view, 24> kTypeNames = {
    "T",   "U",           "V",    "u8",    "usize", "String", "Vec",   "Option",
    "Box", "PhantomData", "Self", "str",   "i32",   "self",   "crate", "super",
    "Rc",  "nullwipe",    "skip", "bound", "drop",  "Arc",    "変数",  "true"};
constexpr std::array<std::string_view, 12> kFieldNames = {
    "a", "b", "value", "r#type", "r#skip", "_x", "data", "inner", "nullwipe", "skip", "é", "f0"};
// Stored without the apostrophe, which lifetime() writes as a token of its own.
constexpr std::array<std::string_view, 6> kLifetimes = {"a", "b", "static", "_", "de", "r"};
constexpr std::array<std::string_view, 8> kParams = {"T", "U", "V", "N", "M", "r#T", "K", "Z"};
// Each entry is the source text of exactly one token, quotes and prefixes included. A negative
// number does not belong here: const_argument() writes its minus sign as a separate token.
constexpr std::array<std::string_view, 16> kLiterals = {
    "0",    "1u8",        "0o7",      "0x10",     "1.5",  "1e3",   "\"s\"",      "'c'",
    "b'b'", "b\"bytes\"", "r\"raw\"", "r#\"r\"#", "1i32", "'\\n'", "1_000usize", "c\"c\""};
constexpr std::array<std::string_view, 14> kBinaryOps = {"+",  "-",  "*",  "/",  "%", "<<", ">>",
                                                         "==", "<=", "&&", "||", "|", "^",  "&"};
// The array size must equal the number of words. Missing ones would become empty views, and word()
// reads the first character of whatever it gets.
constexpr std::array<std::string_view, 20> kStray = {
    ";",      ",",    ":",  "::", "<",  ">",  "=", "#", "!", "where",
    "struct", "enum", "fn", "..", "->", "=>", "$", "?", "@", "~"};

class Generator {
 public:
  Generator(Arena& texts, const std::uint8_t* data, std::size_t size)
      : in_(data, size), texts_(texts) {}

  // Empty input gives `struct Item {}`: each pick returns its low end and each chance fails. May
  // be called once per Generator, since the output is moved out at the end.
  TokenStream item() {
    attrs(true);
    if (chance(60)) vis();
    const int kind = pick(0, 9);
    // Out of ten values, 0 to 4 give a struct, 5 to 8 an enum and 9 a union.
    const std::string_view keyword = kind < 5 ? "struct" : kind < 9 ? "enum" : "union";
    ident(keyword);
    ident(chance(10) ? "r#Item" : "Item");
    if (chance(60)) generics();
    if (keyword == "struct") {
      const int shape = pick(0, 2);
      if (shape == 0) {
        maybe_where();
        named_fields();
      } else if (shape == 1) {
        // Rust puts the where-clause of a tuple struct after the parentheses, but that of a struct
        // with named fields before the braces, so the two shapes call maybe_where() at different
        // points.
        unnamed_fields();
        maybe_where();
        punct(";");
      } else {
        maybe_where();
        punct(";");
      }
    } else if (keyword == "enum") {
      maybe_where();
      group(Delimiter::Brace, [&] {
        const int n = count(6);
        for (int i = 0; i < n; ++i) {
          variant(i);
          if (i + 1 < n || chance(30)) punct(",");
        }
      });
    } else {
      maybe_where();
      named_fields();
    }
    // Rarely adds a token after the complete item, where the parser expects the end of input.
    if (chance(3)) stray();
    return std::move(out_);
  }

 private:
  // ---- choices: an exhausted input always takes the first, shortest one.
  bool chance(int percent) { return in_.ConsumeIntegralInRange<int>(0, 99) >= 100 - percent; }
  int pick(int lo, int hi) { return in_.ConsumeIntegralInRange<int>(lo, hi); }
  // Returns 0 once the token limit is passed, without consuming input, so lists that take their
  // length from here stop growing.
  int count(int most) { return full() ? 0 : pick(0, most); }
  template <std::size_t N>
  std::string_view any(const std::array<std::string_view, N>& words) {
    return words[in_.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
  }
  // A soft limit: it is tested between parts, so a part already begun, such as a deep run of
  // parentheses, can still carry the stream past it.
  bool full() const { return out_.size() > kMaxTokens; }
  // Must be tested before recursing. type(), expr(), path() and token_soup() do so; angle_args()
  // and bounds() rely on their callers and on the path() calls below them.
  bool deep() const { return depth_ >= kMaxDepth || full(); }

  // Gives each token or group a number of its own, counting up from 1.
  SpanId span() { return next_span_++; }

  // ---- tokens
  void ident(std::string_view word) {
    // The `r#` is not part of the identifier's text: `r#type` is passed on as `type` with the flag
    // set.
    if (word.starts_with("r#")) {
      out_.ident(word.substr(2), span(), true);
    } else {
      out_.ident(word, span());
    }
  }
  // A punctuation run, joint inside, alone at its end.
  void punct(std::string_view seq) {
    // For `...` the spacings are Joint, Joint, Alone. Operators of several characters must come in
    // one call, because two calls would leave an Alone mark between them.
    for (std::size_t i = 0; i < seq.size(); ++i) {
      out_.punct(seq[i], i + 1 < seq.size() ? Spacing::Joint : Spacing::Alone, span());
    }
  }
  void word(std::string_view w) {
    // The first character alone decides, so a word must not be empty or mix punctuation with
    // letters.
    if (std::string_view("!#$%&*+,-./:;<=>?@^|~").find(w.front()) != std::string_view::npos) {
      punct(w);
    } else {
      ident(w);
    }
  }
  // Literals are often made up on the spot: their texts go to the arena.
  // Identifiers all come from the constant tables.
  void literal(std::string_view text) { out_.literal(texts_.copy(text), span()); }
  void lifetime(std::string_view name) {
    // Joint ties the apostrophe to the name that follows, which makes the pair a lifetime.
    out_.punct('\'', Spacing::Joint, span());
    ident(name);
  }
  template <class Body>
  void group(Delimiter d, Body body) {
    // No explicit close follows: the group lasts as long as this writer, so everything the body
    // appends lands inside it.
    GroupWriter writer(out_, d, span());
    ++depth_;
    body();
    --depth_;
  }
  void stray() { word(any(kStray)); }

  // ---- attributes
  void attrs(bool item_level) {
    const int n = count(3);
    for (int i = 0; i < n; ++i) attr(item_level);
  }

  // Six forms in ten are the helper attribute. Of those, seven in ten have a parenthesised list;
  // the others have `= "..."`, the wrong delimiters or no arguments.
  void attr(bool item_level) {
    punct("#");
    if (chance(3)) punct("!");
    group(Delimiter::Bracket, [&] {
      const int form = pick(0, 9);
      if (form <= 5) {
        ident("nullwipe");
        const int args = pick(0, 9);
        if (args <= 6) {
          group(Delimiter::Parenthesis, [&] { nullwipe_metas(item_level); });
        } else if (args == 7) {
          punct("=");
          bound_string();
        } else if (args == 8) {
          group(chance(50) ? Delimiter::Brace : Delimiter::Bracket,
                [&] { nullwipe_metas(item_level); });
        }
      } else if (form == 6) {
        ident("doc");
        punct("=");
        literal("\" docs \\\" \"");
      } else if (form == 7) {
        ident("derive");
        group(Delimiter::Parenthesis, [&] { ident("Debug"); });
      } else if (form == 8) {
        ident("cfg");
        group(Delimiter::Parenthesis, [&] {
          ident("any");
          group(Delimiter::Parenthesis, [&] { ident("test"); });
        });
      } else {
        path(false);
        if (chance(50)) group(Delimiter::Parenthesis, [&] { token_soup(); });
      }
    });
  }

  void nullwipe_metas(bool item_level) {
    const int n = count(4);
    for (int i = 0; i < n; ++i) {
      nullwipe_meta(item_level);
      if (i + 1 < n || chance(20)) punct(",");
    }
    // Independent of the loop's trailing comma, so both a lone `,` in an empty list and a doubled
    // `,,` after the last entry can occur.
    if (chance(5)) punct(",");
  }

  void nullwipe_meta(bool item_level) {
    switch (pick(0, 11)) {
      case 0:
        ident("skip");
        break;
      case 1:
        ident("drop");
        break;
      case 2:
      case 3:
        ident("bound");
        punct("=");
        bound_string();
        break;
      case 4:
        ident("skip");
        punct("=");
        expr();
        break;
      case 5:
        // The level decides the word, so the parenthesised form is tried on `bound` for items and
        // on `skip` for fields, variants and generic parameters.
        ident(item_level ? "bound" : "skip");
        group(Delimiter::Parenthesis, [&] { token_soup(); });
        break;
      case 6:
        ident("r#skip");
        break;
      case 7:
        path(false);
        break;
      case 8:
        literal("\"skip\"");
        break;
      case 9:
        ident("bound");
        punct("=");
        literal(any(kLiterals));
        break;
      case 10:
        ident("Skip");
        break;
      default:
        ident("drop");
        punct("=");
        expr();
        break;
    }
  }

  // A `bound = "..."` text: usually where-predicates, as a cooked or raw
  // string, sometimes escaped, empty, broken or long.
  void bound_string() {
    std::string text;
    const int form = pick(0, 9);
    if (form <= 6) {
      // Form 6 draws its length directly and can join up to 200 predicates; forms 0 to 5 have at
      // most three, and with none the text may be empty.
      const int n = form == 6 ? pick(0, 200) : count(3);
      for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += predicate_text();
      }
      if (chance(10)) text += ",";
    } else if (form == 7) {
      text = "T: ";
    } else if (form == 8) {
      text = "\\u{54}: Clone\\n";
    } else {
      // Printable ASCII only: the literal must stay a valid token.
      for (char c : in_.ConsumeRandomLengthString(64)) {
        // Maps any byte to codes 32 to 126. Byte 200 gives 200 % 95 = 10, and 32 + 10 is `*`.
        text += static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
      }
    }
    // A raw string with one `#` ends at the first quote followed by `#`, so only a text without
    // quotes may take this form. Backslashes stay as written there, even those of form 8.
    if (text.find('"') == std::string::npos && chance(20)) {
      literal("r#\"" + text + "\"#");
      return;
    }
    std::string cooked = "\"";
    for (char c : text) {
      // Form 8 already holds escape sequences, so its backslashes are copied as they are.
      // Elsewhere a backslash is doubled, and `a\b` is written as `a\\b` between the quotes.
      if (c == '"' || (c == '\\' && form != 8)) cooked += '\\';
      if (c == '\n' || c == '\r' || c == '\t') {
        cooked += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        continue;
      }
      cooked += c;
    }
    cooked += "\"";
    literal(cooked);
  }

  std::string predicate_text() {
    switch (pick(0, 5)) {
      case 0:
        return std::string(any(kParams)) + ": " + std::string(any(kTypeNames));
      case 1:
        return "'a: 'b";
      case 2:
        return "for<'x> &'x T: Tr<'x>";
      case 3:
        return std::string(any(kTypeNames)) + "<" + std::string(any(kParams)) +
               ">: Clone + 'static";
      case 4:
        return "<T as Iterator>::Item: ::core::fmt::Debug";
      default:
        return "T: ?Sized";
    }
  }

  // ---- visibility, generics, where-clauses
  void vis() {
    ident("pub");
    switch (pick(0, 5)) {
      case 1:
        group(Delimiter::Parenthesis, [&] { ident("crate"); });
        break;
      case 2:
        group(Delimiter::Parenthesis, [&] { ident("self"); });
        break;
      case 3:
        group(Delimiter::Parenthesis, [&] { ident("super"); });
        break;
      case 4:
        group(Delimiter::Parenthesis, [&] {
          ident("in");
          path(false);
        });
        break;
      case 5:
        // `pub(x)` is none of Rust's restricted visibilities. Before a tuple field, the
        // parentheses can also be read as the start of the type.
        group(Delimiter::Parenthesis, [&] { ident("x"); });
        break;
      default:
        break;
    }
  }

  // Parameters come in any mix of kinds, so a lifetime may follow a type, and zero parameters give
  // `<>`.
  void generics() {
    punct("<");
    const int n = count(5);
    for (int i = 0; i < n; ++i) {
      generic_param();
      if (i + 1 < n || chance(20)) punct(",");
    }
    punct(">");
  }

  void generic_param() {
    if (chance(20)) attr(false);
    const int kind = pick(0, 2);
    if (kind == 0) {
      lifetime(any(kLifetimes));
      if (chance(40)) {
        punct(":");
        const int n = count(2);
        // Running to n inclusive writes one to three lifetimes, so the colon is followed by at
        // least one even when count() returns 0.
        for (int i = 0; i <= n; ++i) {
          if (i > 0) punct("+");
          lifetime(any(kLifetimes));
        }
      }
    } else if (kind == 1) {
      ident(any(kParams));
      if (chance(50)) {
        punct(":");
        bounds();
      }
      if (chance(20)) {
        punct("=");
        type();
      }
    } else {
      ident("const");
      ident(any(kParams));
      punct(":");
      type();
      if (chance(30)) {
        punct("=");
        const_argument();
      }
    }
  }

  void bounds() {
    // One to three bounds, as the loop includes n, with now and then a trailing `+`.
    const int n = count(2);
    for (int i = 0; i <= n; ++i) {
      if (i > 0) punct("+");
      bound();
    }
    if (chance(5)) punct("+");
  }

  void bound() {
    switch (pick(0, 6)) {
      case 0:
        lifetime(any(kLifetimes));
        break;
      case 1:
        punct("?");
        ident("Sized");
        break;
      case 2:
        group(Delimiter::Parenthesis, [&] { path(false); });
        break;
      case 3:
        ident("for");
        punct("<");
        lifetime("a");
        punct(">");
        path(false);
        break;
      case 4:
        ident("use");
        punct("<");
        lifetime("a");
        punct(",");
        ident("T");
        punct(">");
        break;
      case 5:
        punct("~");
        ident("const");
        path(false);
        break;
      default:
        path(false);
        break;
    }
  }

  void maybe_where() {
    if (!chance(40)) return;
    ident("where");
    // Zero predicates leave a bare `where`, which Rust accepts.
    const int n = count(3);
    for (int i = 0; i < n; ++i) {
      where_predicate();
      if (i + 1 < n || chance(30)) punct(",");
    }
  }

  void where_predicate() {
    if (chance(20)) {
      lifetime(any(kLifetimes));
      punct(":");
      lifetime(any(kLifetimes));
      return;
    }
    if (chance(15)) {
      ident("for");
      punct("<");
      lifetime("a");
      punct(">");
    }
    type();
    punct(":");
    bounds();
  }

  // ---- fields and variants
  void named_fields() {
    group(Delimiter::Brace, [&] {
      // The rare long list bypasses count() and its size check, which is why the loop below tests
      // full() before each field.
      const int n = chance(3) ? pick(0, 400) : count(6);
      for (int i = 0; i < n && !full(); ++i) {
        field(true);
        if (i + 1 < n || chance(40)) punct(",");
      }
    });
  }

  void unnamed_fields() {
    group(Delimiter::Parenthesis, [&] {
      const int n = count(5);
      for (int i = 0; i < n; ++i) {
        field(false);
        if (i + 1 < n || chance(30)) punct(",");
      }
    });
  }

  void field(bool named) {
    attrs(false);
    if (chance(30)) vis();
    if (named) {
      ident(any(kFieldNames));
      punct(":");
    }
    type();
    if (chance(1)) stray();
  }

  void variant(int index) {
    attrs(false);
    // Names alternate by index, so an enum with three or more variants repeats `A`.
    ident(index % 2 == 0 ? "A" : "r#B");
    const int shape = pick(0, 3);
    if (shape == 1) {
      named_fields();
    } else if (shape == 2) {
      unnamed_fields();
    }
    // A discriminant may follow any shape, variants with fields included.
    if (chance(20)) {
      punct("=");
      expr();
    }
  }

  // ---- paths and types
  void path(bool expr_style) {
    if (chance(15)) punct("::");
    const int n = count(2);
    // Writes one to three segments. An exhausted input gives the single name `T`.
    for (int i = 0; i <= n; ++i) {
      if (i > 0) punct("::");
      ident(any(kTypeNames));
      // This check also guards angle_args() and the bounds inside it, which do not test the depth
      // themselves. Without it, a path within a bound within a path could recurse for as long as
      // the input lasts.
      if (!deep() && chance(25)) {
        // In an expression, `<` after a name would read as a comparison, so the arguments need the
        // `::` in front.
        if (expr_style) punct("::");
        if (chance(85)) {
          angle_args();
        } else {
          group(Delimiter::Parenthesis, [&] {
            const int k = count(2);
            for (int j = 0; j < k; ++j) {
              if (j > 0) punct(",");
              type();
            }
          });
          if (chance(50)) {
            punct("->");
            type();
          }
        }
      }
    }
  }

  void angle_args() {
    // Angle brackets are plain punctuation rather than a group, so the depth that group() would
    // count is kept by hand.
    ++depth_;
    punct("<");
    const int n = count(3);
    for (int i = 0; i < n; ++i) {
      if (i > 0) punct(",");
      switch (pick(0, 5)) {
        case 0:
          lifetime(any(kLifetimes));
          break;
        case 1:
          const_argument();
          break;
        case 2:
          ident("Item");
          punct("=");
          type();
          break;
        case 3:
          ident("Item");
          punct(":");
          bounds();
          break;
        default:
          type();
          break;
      }
    }
    punct(">");
    --depth_;
  }

  void const_argument() {
    switch (pick(0, 3)) {
      case 0:
        literal(any(kLiterals));
        break;
      case 1:
        punct("-");
        literal("1");
        break;
      case 2:
        group(Delimiter::Brace, [&] { expr(); });
        break;
      default:
        ident(any(kParams));
        break;
    }
  }

  void type() {
    // Ends the recursion. An exhausted input picks case 0 each time, so the `&` chain stops only
    // here.
    if (deep()) {
      ident(any(kTypeNames));
      return;
    }
    ++depth_;
    // Values 15 to 17 have no case of their own and fall to a path, which makes paths three times
    // as likely as any other form.
    switch (pick(0, 17)) {
      case 0:
        punct("&");
        if (chance(50)) lifetime(any(kLifetimes));
        if (chance(50)) ident("mut");
        type();
        break;
      case 1:
        punct("*");
        ident(chance(50) ? "const" : "mut");
        type();
        break;
      case 2:
        group(Delimiter::Bracket, [&] { type(); });
        break;
      case 3:
        group(Delimiter::Bracket, [&] {
          type();
          punct(";");
          expr();
        });
        break;
      case 4:
        group(Delimiter::Parenthesis, [&] {
          const int n = count(3);
          for (int i = 0; i < n; ++i) {
            type();
            // A tuple of one needs its comma: `(T,)` is a tuple, while `(T)` is the parenthesised
            // type that case 5 makes.
            if (i + 1 < n || n == 1 || chance(20)) punct(",");
          }
        });
        break;
      case 5:
        group(Delimiter::Parenthesis, [&] { type(); });
        break;
      case 6:
        fn_pointer();
        break;
      case 7:
        ident("impl");
        bounds();
        break;
      case 8:
        ident("dyn");
        bounds();
        break;
      case 9:
        punct("!");
        break;
      case 10:
        ident("_");
        break;
      case 11:
        ident("m");
        punct("!");
        group(static_cast<Delimiter>(pick(0, 2)), [&] { token_soup(); });
        break;
      case 12:
        punct("<");
        type();
        if (chance(70)) {
          ident("as");
          path(false);
        }
        punct(">");
        punct("::");
        ident("Assoc");
        break;
      case 13:
        // An invisible group leaves no trace in printed text, so the fuzz entry point skips its
        // relex check for items that hold one.
        group(Delimiter::None, [&] { type(); });
        break;
      case 14:
        deep_parens();
        break;
      default:
        path(false);
        break;
    }
    --depth_;
  }

  // The optional parts follow Rust's order: `for<'a>`, `unsafe`, `extern "C"`, then `fn`.
  void fn_pointer() {
    if (chance(20)) {
      ident("for");
      punct("<");
      lifetime("a");
      punct(">");
    }
    if (chance(20)) ident("unsafe");
    if (chance(20)) {
      ident("extern");
      if (chance(50)) literal("\"C\"");
    }
    ident("fn");
    group(Delimiter::Parenthesis, [&] {
      const int n = count(3);
      for (int i = 0; i < n; ++i) {
        if (i > 0) punct(",");
        if (chance(30)) {
          ident(chance(50) ? "_" : "x");
          punct(":");
        }
        type();
      }
      if (chance(5)) {
        // The `...` comes last and needs a comma only after other arguments; with none the result
        // is `fn(...)`.
        if (n > 0) punct(",");
        punct("...");
      }
    });
    if (chance(40)) {
      punct("->");
      type();
    }
  }

  // Nesting far beyond what a recursive parser can take on a small stack:
  // parentheses around a type, or around an array length.
  void deep_parens() {
    // Nineteen times in twenty there are at most 64 levels, otherwise up to 5,000, which keeps
    // most inputs cheap.
    const int levels = pick(0, 19) < 19 ? pick(1, 64) : pick(1, 5'000);
    const bool in_length = chance(50);
    if (in_length) {
      group(Delimiter::Bracket, [&] {
        ident("u8");
        punct(";");
        nest(levels, Delimiter::Parenthesis, [&] { literal("1"); });
      });
    } else {
      nest(levels, chance(80) ? Delimiter::Parenthesis : Delimiter::None, [&] { ident("u8"); });
    }
  }

  // Opens and closes groups in loops, so the generator's own stack stays flat however many levels
  // are asked for. It leaves depth_ alone, so the depth limit does not cut the nesting short.
  template <class Body>
  void nest(int levels, Delimiter d, Body body) {
    std::vector<std::size_t> open;
    open.reserve(levels);
    for (int i = 0; i < levels; ++i) open.push_back(out_.open_group(d, span()));
    body();
    // Innermost first: groups must close in the reverse of the order they were opened.
    for (auto it = open.rbegin(); it != open.rend(); ++it) out_.close_group(*it);
  }

  // ---- expressions
  void expr() {
    if (deep()) {
      literal(any(kLiterals));
      return;
    }
    ++depth_;
    switch (pick(0, 10)) {
      // Both sides are written flat, without parentheses, so `1 + 2 * 3` leaves precedence to the
      // parser. If the input ends at a variant's discriminant, at depth 1, this case doubles down
      // to depth 6 and yields 32 literals joined by 31 `+`.
      case 0:
        expr();
        punct(any(kBinaryOps));
        expr();
        break;
      case 1:
        group(Delimiter::Parenthesis, [&] { expr(); });
        break;
      case 2:
        group(Delimiter::Brace, [&] {
          if (chance(30)) {
            ident("let");
            ident("x");
            punct("=");
            expr();
            punct(";");
          }
          expr();
        });
        break;
      case 3:
        path(true);
        break;
      case 4:
        punct(chance(50) ? "-" : "!");
        expr();
        break;
      case 5:
        path(true);
        group(Delimiter::Parenthesis, [&] { expr(); });
        break;
      case 6:
        expr();
        ident("as");
        type();
        break;
      case 7:
        group(Delimiter::Bracket, [&] {
          expr();
          punct(";");
          expr();
        });
        break;
      case 8:
        ident("m");
        punct("!");
        group(Delimiter::Parenthesis, [&] { token_soup(); });
        break;
      default:
        literal(any(kLiterals));
        break;
    }
    --depth_;
  }

  void token_soup() {
    const int n = count(6);
    for (int i = 0; i < n; ++i) {
      switch (pick(0, 4)) {
        case 0:
          literal(any(kLiterals));
          break;
        case 1:
          stray();
          break;
        case 2:
          // At the depth limit this choice writes nothing, so the soup may hold fewer than n
          // pieces.
          if (!deep()) group(static_cast<Delimiter>(pick(0, 3)), [&] { token_soup(); });
          break;
        default:
          ident(any(kTypeNames));
          break;
      }
    }
  }

  FuzzedDataProvider in_;
  // Held by reference: the arena must outlive the returned stream, whose literals point into it.
  Arena& texts_;
  TokenStream out_;
  SpanId next_span_ = 1;
  int depth_ = 0;
};

}  // namespace

// The result does not refer to `data`: its texts lie in the constant tables or in `texts`, so the
// input buffer is needed only during the call.
TokenStream generate_item(Arena& texts, const std::uint8_t* data, std::size_t size) {
  return Generator(texts, data, size).item();
}

}  // namespace nw::fuzz

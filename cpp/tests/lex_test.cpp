/*
 * Feeds Rust source text to the lexer and compares the tokens, their spacing, group lengths and
 * spans, or the message and offset of the error, with expected results. Literal text also goes
 * through parse_literal, which gives its kind, raw flag, decoded value and suffix. The two meet in
 * the random-text test, where a literal token the lexer returns must be one that parse_literal
 * accepts. Deep nesting is lexed on a thread of its own with a small stack, and the answer comes
 * back through a flag read after the join.
 */
#include "nullwipe/lex.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <random>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace nw {
namespace {

// Text of the tokens: a joint punctuation character is printed directly
// against the next token, so the expected texts show rustc's spacing.
std::string lexed(std::string_view text) {
  // Inside namespace nw the name `testing` finds nw::testing, not the GoogleTest namespace.
  LexResult r = testing::lex(text);
  if (!r.ok()) return "error: " + testing::str(r.error.message);
  return testing::str(to_text(r.tokens));
}

struct LexCase {
  std::string_view text;
  std::string_view tokens;
};

TEST(Lex, TokensAndSpacing) {
  // A dot after a number belongs to it unless a name or a second dot follows: `1.` is one token,
  // `1.foo()` and `1.e3` give `1 .`, and `1..2` keeps the range operator whole. A fraction is
  // taken once, so `0.0.0` gives `0.0 . 0`. Four slashes or three stars make a plain comment, not
  // a doc comment.
  const LexCase cases[] = {
      // Joint only before another punctuation character, with nothing between.
      {"a.b", "a . b"},
      {"x => y", "x => y"},
      {"::", "::"},
      {"..=", "..="},
      {"#[x]", "# [ x ]"},
      {"#!a", "#! a"},
      {"&&x", "&& x"},
      {"&'a T", "& 'a T"},
      {"-1", "- 1"},
      {"a<<=b", "a <<= b"},
      {"(a+)", "( a + )"},
      {"a+/*c*/=b", "a + = b"},
      {"a+//c\n=b", "a + = b"},
      {"a+/b", "a +/ b"},
      {"x-'a'", "x - 'a'"},
      // Lifetimes and labels: a joint quote, then the name.
      {"'a: loop {}", "'a : loop { }"},
      {"'static '_", "'static '_"},
      {"'r#a", "'r#a"},
      {"'fn 'self", "'fn 'self"},
      // Identifiers.
      {"r#x r#fn r#match", "r#x r#fn r#match"},
      {"r#a#", "r#a #"},
      {"_ __ _x x_y", "_ __ _x x_y"},
      {"é ℕ αβγ 日本", "é ℕ αβγ 日本"},
      {"a\u200eb\u2028c\u0085d\ve\ff\rg", "a b c d e f g"},
      {"$crate", "$ crate"},
      // Where numbers end.
      {"1.foo()", "1 . foo ( )"},
      {"1.", "1."},
      {"1..2", "1 .. 2"},
      {"1...", "1 ..."},
      {"0.0.0", "0.0 . 0"},
      {"1.0.a", "1.0 . a"},
      {"x.0.1", "x . 0.1"},
      {"1.e3", "1 . e3"},
      {"1._a", "1 . _a"},
      {"1.é", "1 . é"},
      {"1e10.5", "1e10 . 5"},
      {"0xE+1", "0xE + 1"},
      {"1E3e4 0xAp3 1u8x", "1E3e4 0xAp3 1u8x"},
      {"1.0'a", "1.0 'a"},
      // Comments give no tokens; block comments nest.
      {"/* a /* b */ c */ z // y", "z"},
      {"//// four\n/*** three */ /**/ /***/ x", "x"},
      {"", ""},
      {"\xEF\xBB\xBFx", "x"},
  };
  for (const LexCase& c : cases) EXPECT_EQ(lexed(c.text), c.tokens) << c.text;
}

TEST(Lex, LiteralsKeepTheirText) {
  // Numbers are not checked for range, as the long row of nines shows, and suffixes need not be
  // known ones: `"s"suf` is one token.
  const std::string_view literals[] = {
      R"("a\nb")",
      R"("a\
          b")",
      R"(r"x")",
      R"(r#"a"b"#)",
      R"(r##"x"#y"##)",
      R"(b"xy")",
      R"(br"z")",
      R"(br#"q"#)",
      R"(c"c")",
      R"(cr"r")",
      R"(cr#"s"#)",
      R"('c')",
      R"(b'x')",
      R"('\n')",
      R"('\'')",
      R"('"')",
      R"('\"')",
      R"(b'\x7f')",
      R"(b'\xff')",
      R"('\u{1F600}')",
      R"('\u{0_0_0_0_0_1}')",
      R"(c"\xff\u{e9}")",
      R"("\u{10FFFF}")",
      R"("s"suf)",
      R"(r"t"suf)",
      R"('c'suf)",
      R"("a"_b)",
      "1",
      "1e3",
      "1E+3",
      "1e-3",
      "1.5e10f64",
      "1f32",
      "0x1F",
      "0o17",
      "0b1010",
      "1_000u64",
      "0xffu8",
      "1.0_f32",
      "1_",
      "1e_3",
      "0x_1_",
      "00.5",
      "9999999999999999999999999999999999999999",
  };
  for (std::string_view text : literals) {
    LexResult r = testing::lex(text);
    ASSERT_TRUE(r.ok()) << text << ": " << r.error.message;
    // One token means that a suffix, an exponent's sign or an underscore was not split off.
    // Otherwise the test has to stop here, because the lines below index the first token.
    ASSERT_EQ(r.tokens.size(), 1u) << text;
    EXPECT_EQ(r.tokens.tokens()[0].kind, TokenKind::Literal) << text;
    EXPECT_EQ(r.tokens.tokens()[0].text, text);
  }
}

TEST(Lex, DocCommentsBecomeDocAttributes) {
  const LexCase cases[] = {
      {"/// outer\nx", R"(# [ doc = " outer" ] x)"},
      {"//! inner", R"(# ! [ doc = " inner" ])"},
      {"/** block */", R"(# [ doc = " block " ])"},
      {"/*! inner block */", R"(# ! [ doc = " inner block " ])"},
      {"///", R"(# [ doc = "" ])"},
      {"/** */", R"(# [ doc = " " ])"},
      {"/*!*/", R"(# ! [ doc = "" ])"},
      {"+///d\n", R"(+ # [ doc = "d" ])"},
      // The text is written as rustc's `escape_debug` writes it.
      {R"(/// "q" \ it's "#)", R"(# [ doc = " \"q\" \\ it\'s \"#" ])"},
      {"/// tab\there é \u0301x \u200b \x07 \u00a0",
       R"(# [ doc = " tab\there é \u{301}x \u{200b} \u{7} \u{a0}" ])"},
      {"/** multi\n * line\n */", R"(# [ doc = " multi\n * line\n " ])"},
      {"/// x\r\ny", R"(# [ doc = " x" ] y)"},
  };
  for (const LexCase& c : cases) EXPECT_EQ(lexed(c.text), c.tokens) << c.text;
}

TEST(Lex, CrLfReadsAsLf) {
  // The raw string matters as well: a CR without an LF after it is an error there (see Errors), so
  // the pair has to count as a plain line end.
  LexResult r = testing::lex("\"a\r\nb\" r\"c\r\nd\"");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.tokens.tokens()[0].text, "\"a\nb\"");
  EXPECT_EQ(r.tokens.tokens()[1].text, "r\"c\nd\"");
}

TEST(Lex, GroupsAndSpans) {
  LexResult r = testing::lex("f(a, [b]) {}", 9);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(to_text_with_spans(r.tokens), "f@9 (@9,9 a@9 ,@9 [@9,9 b@9 ] ) {@9,9 }");
  const auto& t = r.tokens.tokens();
  ASSERT_EQ(t.size(), 10u);
  // group_len counts both delimiters: `( a , [ b ] )` is 7 tokens, at indexes 1 to 7.
  EXPECT_EQ(t[1].group_len, 7u);
  // The closing token repeats the length, so its opener can be found by going back: 7 - 7 + 1 = 1.
  EXPECT_EQ(t[7].group_len, 7u);
  EXPECT_EQ(t[4].delimiter, Delimiter::Bracket);
  EXPECT_EQ(t[4].group_len, 3u);
  EXPECT_EQ(t[8].span, 9u);
  EXPECT_EQ(t[8].group_len, 2u);
}

struct ErrorCase {
  std::string_view text;
  std::string_view message;
  // Counted from 0 in the text passed in; the value may lie past the last character, as for `r#`,
  // where the end of input is reported at 2.
  std::size_t offset;
};

TEST(Lex, Errors) {
  // The offset depends on the kind of fault. Unterminated literals and unclosed delimiters point
  // at their start, wrong closers at themselves, as in `{ ( }` at 4. An escape that is wrong as a
  // whole points at its backslash, so `"\x80"` gives 1, while a wrong character inside one points
  // at that character, so `"\xg1"` gives 3. The row built with an explicit length of 7 holds a
  // NUL; without the length the view would end before it.
  const ErrorCase cases[] = {
      {"( ]", "mismatched closing delimiter: `]`", 2},
      {"{ ( }", "mismatched closing delimiter: `}`", 4},
      {"a )", "unexpected closing delimiter: `)`", 2},
      {"x (", "this file contains an unclosed delimiter", 2},
      {"x /* a /* b */", "unterminated block comment", 2},
      {"\"abc", "unterminated double quote string", 0},
      {"b\"abc", "unterminated double quote byte string", 0},
      {"c\"abc", "unterminated C string", 0},
      {"'", "unterminated character literal", 0},
      {"' ", "unterminated character literal", 0},
      {"'\\'", "unterminated character literal", 0},
      {"b'", "unterminated byte constant", 0},
      {"r#\"x\"", "unterminated raw string", 0},
      {"r##\"abc\"#", "unterminated raw string", 0},
      {"r#", "found invalid character; only `#` is allowed in raw string delimitation: \\u{0}", 2},
      {"br##x", "found invalid character; only `#` is allowed in raw string delimitation: x", 4},
      {"€", "unknown start of token: \\u{20ac}", 0},
      {"a \\", "unknown start of token: \\", 2},
      {"`", "unknown start of token: `", 0},
      {"x \xEF\xBB\xBF", "unknown start of token: \\u{feff}", 2},
      {"a\u00a0b", "unknown start of token: \\u{a0}", 1},
      {"😀", "unknown start of token: \\u{1f600}", 0},
      {"\xff", "invalid UTF-8", 0},
      {R"("\q")", "unknown character escape: `q`", 2},
      {R"(b"\q")", "unknown byte escape: `q`", 3},
      {"\"\\é\"", "unknown character escape: `\\u{e9}`", 2},
      {R"("\x80")", "out of range hex escape", 1},
      {R"('\x80')", "out of range hex escape", 1},
      {R"("\x4")", "numeric character escape is too short", 1},
      {R"("\xg1")", "invalid character in numeric character escape: `g`", 3},
      {R"('\u{110000}')", "invalid unicode character escape", 1},
      {R"("\u{D800}")", "invalid unicode character escape", 1},
      {R"("\u{}")", "empty unicode escape", 1},
      {R"("\u{_1}")", "invalid start of unicode escape: `_`", 4},
      {R"("\u{1234567}")", "overlong unicode escape", 1},
      {R"("\u41")", "incorrect unicode escape sequence", 1},
      {R"("\u{41")", "unterminated unicode escape", 1},
      {R"("\u{4g}")", "invalid character in unicode escape: `g`", 5},
      {R"(b'\u{41}')", "unicode escape in byte string", 2},
      {R"(b"\u{41}")", "unicode escape in byte string", 2},
      {R"(c"\0")", "null characters in C string literals are not supported", 2},
      {R"(c"\u{0}")", "null characters in C string literals are not supported", 2},
      {R"(c"\x00")", "null characters in C string literals are not supported", 2},
      {std::string_view("cr\"a\0b\"", 7), "null characters in C string literals are not supported",
       4},
      {"'ab'", "character literal may only contain one codepoint", 2},
      {"b'ab'", "character literal may only contain one codepoint", 3},
      {"''", "empty character literal", 1},
      {"b''", "empty character literal", 2},
      {"'\n'", "character constant must be escaped: `\\n`", 1},
      {"'\t'", "character constant must be escaped: `\\t`", 1},
      {"'''", "character constant must be escaped: `'`", 1},
      {"'\\\n'", "unknown character escape: `\\n`", 2},
      {"b\"é\"", "non-ASCII character in byte string literal", 2},
      {"b'é'", "non-ASCII character in byte literal", 2},
      {"br\"é\"", "non-ASCII character in raw byte string literal", 3},
      {"\"a\rb\"", "bare CR not allowed in string, use `\\r` instead", 2},
      {"r\"a\rb\"", "bare CR not allowed in raw string", 3},
      {"/// a\rb", "bare CR not allowed in doc-comment", 5},
      {"/** a\rb */", "bare CR not allowed in block doc-comment", 5},
      {"1e", "expected at least one digit in exponent", 0},
      {"1.0E+", "expected at least one digit in exponent", 0},
      {"0x", "no valid digits found for number", 0},
      {"0b__", "no valid digits found for number", 0},
      {"0b102", "invalid digit for a base 2 literal", 4},
      {"0o9", "invalid digit for a base 8 literal", 2},
      {"0x1.0", "hexadecimal float literal is not supported", 0},
      {"0b1.0", "binary float literal is not supported", 0},
      {"0o7e1", "octal float literal is not supported", 0},
      {R"("a"_)", "underscore literal suffix is not allowed", 3},
      {"1_u8 'a'_", "underscore literal suffix is not allowed", 8},
      {"r#_", "`_` cannot be a raw identifier", 0},
      {"r#crate", "`crate` cannot be a raw identifier", 0},
      {"r#self", "`self` cannot be a raw identifier", 0},
      {"r#Self", "`Self` cannot be a raw identifier", 0},
      {"r#super", "`super` cannot be a raw identifier", 0},
      {"'r#_", "`_` cannot be a raw lifetime", 0},
      {"'r#crate", "`crate` cannot be a raw lifetime", 0},
      {"'r#ab'", "character literal may only contain one codepoint", 0},
      {"'1a", "lifetimes cannot start with a number", 0},
      {R"(foo"x")", "prefix `foo` is unknown", 0},
      {"foo#x", "prefix `foo` is unknown", 0},
      {"c'x'", "prefix `c` is unknown", 0},
      {R"(rb"x")", "prefix `rb` is unknown", 0},
      {"br'x'", "prefix `br` is unknown", 0},
      {"k#x", "prefix `k` is unknown", 0},
      {"'a#", "prefix `'a` is unknown", 0},
      // Offsets refer to the text as given, before CRLF becomes LF.
      {"a\r\n\r\n)", "unexpected closing delimiter: `)`", 5},
  };
  for (const ErrorCase& c : cases) {
    LexResult r = testing::lex(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error.message, c.message) << c.text;
    EXPECT_EQ(r.error.offset, c.offset) << c.text;
    // An error must not leave a partial stream behind, even where tokens came before the fault, as
    // in `a )`.
    EXPECT_TRUE(r.tokens.empty()) << c.text;
  }
}

TEST(Lex, RawStringHashLimit) {
  const std::string hashes255(255, '#');
  EXPECT_TRUE(testing::lex("r" + hashes255 + "\"x\"" + hashes255).ok());
  const std::string hashes256(256, '#');
  LexResult r = testing::lex("r" + hashes256 + "\"x\"" + hashes256);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error.message,
            "too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols, but "
            "found 256");
}

// Deep nesting must not use stack in proportion to the depth: lex it on a
// thread with a small stack.
void* lex_deep(void* arg) {
  // The result goes out through the argument; the flag belongs to the test that starts the thread
  // and stays alive until the join.
  auto* ok = static_cast<bool*>(arg);
  constexpr std::size_t kDepth = 100'000;
  const std::string balanced = std::string(kDepth, '(') + std::string(kDepth, ')');
  LexResult r = testing::lex(balanced);
  // One closer short: the 99,999 closers pair with the inner openers, so the outermost one, at
  // offset 0, is reported.
  const std::string unclosed = std::string(kDepth, '[') + std::string(kDepth - 1, ']');
  // Below, the first token must span all 200,000 tokens, and the one at index 99,999, the
  // innermost opener, must have length 2.
  LexResult u = testing::lex(unclosed);
  *ok = r.ok() && r.tokens.size() == 2 * kDepth && r.tokens.tokens()[0].group_len == 2 * kDepth &&
        r.tokens.tokens()[kDepth - 1].group_len == 2 && !u.ok() && u.error.offset == 0;
  return nullptr;
}

TEST(Lex, DeepNestingNeedsNoStack) {
  bool ok = false;
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  // 128 KiB for 100,000 levels leaves about 1.3 bytes a level, so a lexer that recursed once per
  // level would overrun the stack.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 128 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, lex_deep, &ok), 0);
  // The join has to come before `ok` is read, and before it goes out of scope.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_TRUE(ok);
}

// Every Open token must find its Close at the far end of group_len, at any
// depth.
bool groups_consistent(const TokenStream& ts) {
  const auto& t = ts.tokens();
  // Indexes of the groups still open, innermost last.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind == TokenKind::Open) {
      open.push_back(i);
    } else if (t[i].kind == TokenKind::Close) {
      if (open.empty()) return false;
      const Token& o = t[open.back()];
      // An opener at 1 and its closer at 7 need a length of 7 - 1 + 1 = 7 on both.
      if (o.delimiter != t[i].delimiter || o.group_len != i - open.back() + 1 ||
          t[i].group_len != o.group_len) {
        return false;
      }
      open.pop_back();
    }
  }
  return open.empty();
}

// Arbitrary text, lexed: either an error or a well-formed stream, never a
// crash or a hang; and every literal the lexer gives back decodes.
TEST(Lex, ArbitraryTextGivesTokensOrAnError) {
  // Fragments such as quotes, literal prefixes, escapes, comment markers and delimiters, with a
  // byte that is not valid UTF-8 and a combining accent, so that joining a few can give text cut
  // off in the middle of a construct.
  const std::string_view pieces[] = {
      "a",  "r#",  "'",        "\"",  "b",  "c",  "r",    "#",  "0",    "1.", "e",  "x",
      "_",  "\\",  "/",        "*",   "(",  ")",  "[",    "]",  "{",    "}",  "\n", " ",
      "\r", "é",   "\xcc\x81", "u{",  "!",  ".",  "-",    "+",  "\xff", "\0", "//", "/*",
      "*/", "///", "//!",      "/**", "'a", "b'", "\"\\", "##", "\t",   ":",  "=",
  };
  // A fixed seed repeats the same texts from run to run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(1, 12);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += pieces[pick(rng)];
    LexResult r = testing::lex(text);
    if (!r.ok()) {
      // Equality is allowed, since a fault at the end of input has the text's size as its offset.
      EXPECT_LE(r.error.offset, text.size()) << text;
      continue;
    }
    ASSERT_TRUE(groups_consistent(r.tokens)) << text;
    for (const Token& t : r.tokens.tokens()) {
      if (t.kind == TokenKind::Literal) {
        LiteralInfo info;
        EXPECT_TRUE(parse_literal(t.text, info)) << t.text;
      }
    }
  }
}

struct LiteralCase {
  std::string_view text;
  LiteralKind kind;
  bool raw;
  // Strings and characters are decoded to bytes, while numbers keep their spelling: `0x1F` and
  // `1_000` stay as written, without the suffix.
  std::string_view value;
  std::string_view suffix;
};

TEST(ParseLiteral, Decodes) {
  using K = LiteralKind;
  // The suffix decides the kind of `1f32`, a Float with value `1`, whereas in `0x1f32` the f is a
  // hex digit and the whole is an Int. A backslash at a line end drops the break and the blanks
  // after it, further line breaks included, so `ab` comes out. The row with an explicit length of
  // 9 needs it because its value contains a NUL.
  const LiteralCase cases[] = {
      {R"("T: MyTrait")", K::Str, false, "T: MyTrait", ""},
      {R"("a\nb\r\t\\\0\'\"")", K::Str, false, std::string_view("a\nb\r\t\\\0'\"", 9), ""},
      {R"("\x7f\u{e9}\u{1F600}")", K::Str, false, "\x7f\u00e9\U0001F600", ""},
      {"\"a\\\n   \t b\"", K::Str, false, "ab", ""},
      {"\"a\\\n\n  b\"", K::Str, false, "ab", ""},
      {R"(r"a\n")", K::Str, true, R"(a\n)", ""},
      {R"(r#"a"b"#)", K::Str, true, R"(a"b)", ""},
      {R"("T"x)", K::Str, false, "T", "x"},
      {R"(r"T"suf)", K::Str, true, "T", "suf"},
      {R"(b"a\xff")", K::ByteStr, false, "a\xff", ""},
      {R"(br"\x")", K::ByteStr, true, R"(\x)", ""},
      {R"(c"\xff\u{e9}")", K::CStr, false, "\xff\u00e9", ""},
      {R"(cr"x")", K::CStr, true, "x", ""},
      {R"('\u{1F600}')", K::Char, false, "\U0001F600", ""},
      {"'é'", K::Char, false, "é", ""},
      {R"(b'\n')", K::Byte, false, "\n", ""},
      {R"(b'\xff'u8)", K::Byte, false, "\xff", "u8"},
      {"0x1Fu8", K::Int, false, "0x1F", "u8"},
      {"1_000", K::Int, false, "1_000", ""},
      {"-7i32", K::Int, false, "-7", "i32"},
      {"1.5e3f64", K::Float, false, "1.5e3", "f64"},
      {"1f32", K::Float, false, "1", "f32"},
      {"0x1f32", K::Int, false, "0x1f32", ""},
      {"2.", K::Float, false, "2.", ""},
      {"true", K::Bool, false, "true", ""},
      {"false", K::Bool, false, "false", ""},
  };
  for (const LiteralCase& c : cases) {
    LiteralInfo info;
    ASSERT_TRUE(parse_literal(c.text, info)) << c.text;
    EXPECT_EQ(info.kind, c.kind) << c.text;
    EXPECT_EQ(info.raw, c.raw) << c.text;
    EXPECT_EQ(info.value, c.value) << c.text;
    EXPECT_EQ(info.suffix, c.suffix) << c.text;
  }
}

TEST(ParseLiteral, RefusesMalformedText) {
  // The text has to be one literal from end to end: a leading blank, a second literal or a gap
  // after the minus is refused. A minus is accepted before a number, as in `-7i32`, but not before
  // a string.
  const std::string_view texts[] = {
      "",    "abc", "1 2", " 1", "\"abc",   R"("\q")",     "'ab'", R"("a"_)", "-\"x\"",
      "- 1", "-",   "0x",  "1e", "r#\"x\"", "\"a\" \"b\"", "'a",   "\xff",    "/// doc",
  };
  for (std::string_view text : texts) {
    LiteralInfo info;
    EXPECT_FALSE(parse_literal(text, info)) << text;
  }
}

}  // namespace
}  // namespace nw

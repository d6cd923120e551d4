// Expressions, statements, patterns and block items: parsing, precedence,
// errors and the visitor's walk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nullwipe/expr.hpp"
#include "nullwipe/lex.hpp"
#include "test_support.hpp"

namespace nw::syntax {
namespace {

using nw::testing::arena;
using nw::testing::str;

// Lexes `text`, giving token i the span i + 1 so errors can be placed.
std::shared_ptr<const TokenStream> tokens_of(std::string_view text) {
  LexResult lexed = nw::testing::lex(text);
  EXPECT_TRUE(lexed.ok()) << text;
  Vec<Token> tokens = lexed.tokens.release();
  // Spans start at 1 so that 0 stays free for the end of input, which is how ExprErrors tells the
  // two apart.
  for (std::size_t i = 0; i < tokens.size(); ++i) tokens[i].span = static_cast<SpanId>(i + 1);
  return std::make_shared<const TokenStream>(TokenStream::from_tokens(std::move(tokens)));
}

// Couples the tree with the tokens it points into. Copying or moving a Parsed leaves the stream at
// its address, since only the shared pointer changes hands; once the last copy is gone, the tree's
// pointers into the tokens dangle.
struct Parsed {
  std::shared_ptr<const TokenStream> tokens;
  const Expr* expr = nullptr;
};

Parsed parse_whole(std::string_view text) {
  Parsed out{tokens_of(text), nullptr};
  ParseState state(arena());
  ParseStream input(out.tokens->range(), state);
  out.expr = parse_expr(input);
  input.expect_end();
  // The state can hold a fault about tokens left unread inside a group that has not been thrown
  // yet. Asking last means that a fault from parse_expr or expect_end wins.
  if (state.has_unread_in_group) {
    throw ParseError(state.unread_in_group.text, state.unread_in_group.start,
                     state.unread_in_group.end);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Every form parses as one expression and prints back as its tokens.

class ExprRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(ExprRoundTrip, ParsesWholeAndPrintsBack) {
  Parsed parsed;
  try {
    parsed = parse_whole(GetParam());
  } catch (const ParseError& error) {
    FAIL() << GetParam() << ": " << error.text();
  }
  TokenStream printed;
  print(*parsed.expr, printed);
  EXPECT_TRUE(same_tokens(printed.range(), parsed.tokens->range()))
      << GetParam() << " printed as " << to_text(printed);
}

// Some rows depend on how text splits into tokens: `x.0.1` arrives with `0.1` as one number, which
// has to be read as two field accesses and printed as one token again. In `{ if a {} -1 }` Rust
// ends a statement after the `if`, so -1 is a new expression and not a subtraction, whereas `{
// match x {}.len() }` goes on with a method call.
INSTANTIATE_TEST_SUITE_P(
    Forms, ExprRoundTrip,
    ::testing::Values(
        // literals, paths, operators
        "1", "-1", "\"s\"", "b'a'", "true", "x", "::a::b", "a::<u8>::c", "<T as Tr>::LEN",
        "<Vec<u8>>::new", "Self::X", "crate::a", "!a", "*p", "&a", "&mut a", "&&a", "&raw const a",
        "&raw mut a", "a + b * c", "a = b = c", "a += 1", "a <<= 2", "x as u8 as u16",
        "x as *const u8", "&x as &dyn Tr", "a..b", "a..", "..b", "..", "a..=b", "..=b", "x = a..b",
        "(a..b).len()",
        // postfix
        "f(a, b,)", "x.f", "x.0", "x.0.1", "x.0.1.2", "x.f(1)", "x.f::<u8, T>(1)", "a[i][j]", "x?",
        "f()?.g", "x.await", "x.await?",
        // blocks and control flow
        "{}", "{ a }", "{ let x = 1; x }", "unsafe { f() }", "const { 3 }", "async { x }",
        "async move { x }", "'a: { break 'a 1; }", "loop { break; }", "'l: loop { continue 'l; }",
        "while x < 3 { x += 1; }", "while let Some(x) = it.next() { }",
        "for (i, x) in v.iter().enumerate() { }", "'o: for x in 0..n { break 'o; }",
        "if a { b } else if c { d } else { e }", "if let Some(x) = y && x > 1 && let 1 = x { }",
        "match x { 0 => a, 1 | 2 if y => { b } _ => c, }",
        "match x { Some(ref mut v) => (), None => {} }",
        // closures
        "|| 1", "|x| x + 1", "|x: u8, y| -> u8 { x }", "move |x| x", "async move |x| x",
        "for<'a> |x: &'a u8| -> &'a u8 { x }", "|&(a, b): &(u8, u8)| a",
        // literals of aggregates
        "S { a: 1, b, ..base }", "S { .. }", "S { 0: x }", "<S>::T { a }", "(a, b)", "(a,)", "()",
        "(a)", "[1, 2, 3]", "[0u8; N]", "[]",
        // macros and jumps
        "m!(a, b)", "m![x]", "a::m! { x }", "return", "return 1", "break 'a", "continue", "yield 1",
        "become f(x)", "_", "#[attr] x", "f(#[a] x)",
        // statements, patterns and items in blocks
        "{ let (a, [b, .., c], S { d, ref mut e, f: g @ 1..=9, .. }) = x; }",
        "{ let T(a, _, ..) | U { .. } = x else { return; }; }",
        "{ let 'a'..='z' | b'0'...b'9' | -5.. | ..=-1 = c; }",
        "{ let &mut x: &mut u8; let box y = b; let <T as Tr>::C = z; }", "{ m!{} m!(); ; x }",
        "{ if a {} -1 }", "{ match x {}.len() }",
        "{ fn f<T: Tr>(&self, mut a: T, (b, c): (u8, u8)) -> T where T: Copy { a } }",
        "{ const fn f() {} async unsafe fn g() {} extern \"C\" fn h() {} }",
        "{ pub(crate) struct S<T> where T: Tr { a: T } struct U(u8); struct V; }",
        "{ enum E { A, B(u8), C { x: u8 } = 3 } union W { a: u8 } }",
        "{ const C: u8 = 1; const _: () = (); static mut S: u8 = 0; type A<T> = Vec<T>; }",
        "{ trait Tr<T>: Copy where T: Tr { type A: Copy; const C: u8; fn f(&self); } }",
        "{ unsafe impl<T> !Send for S<T> {} impl<T> Tr for S<T> where T: Tr { fn f() {} } }",
        "{ impl S { pub const C: u8 = 1; } }",
        "{ use a::{b, c::*, d as _}; mod m; mod n { fn f() {} } extern crate alloc as a; }",
        "{ extern \"C\" { fn f(x: u8, ...); static S: u8; } macro_rules! m { () => {} } }"));

// ---------------------------------------------------------------------------
// ExprPrecedence and associativity, shown through the structural rendering.

struct Shape {
  const char* text;
  // Prefix form with the operator first: `a - b - c` gives `(- (- a b) c)`, which shows the left
  // grouping. `Paren` marks parentheses that were written in the source.
  const char* structure;
};

class ExprPrecedence : public ::testing::TestWithParam<Shape> {};

TEST_P(ExprPrecedence, GroupsAsRustDoes) {
  Parsed parsed = parse_whole(GetParam().text);
  EXPECT_EQ(render_structure(*parsed.expr), GetParam().structure) << GetParam().text;
}

// The rows pin down neighbouring levels: `as` above `*`, `*` above `+`, `&` above `^` above `|`,
// `&&` above `||`, and both of these above `..`. Assignment groups to the right, so `a = b += c`
// gives `(= a (+= b c))`, and postfix forms bind before a prefix operator, as in `-a.b()?`.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExprPrecedence,
    ::testing::Values(Shape{"a + b * (c as u8) << 2 == d && e || f..g",
                            "(.. (|| (&& (== (<< (+ a (* b (Paren (as c u8)))) 2) d) e) f) g)"},
                      Shape{"a + b * c as u8 == d", "(== (+ a (* b (as c u8))) d)"},
                      Shape{"a - b - c", "(- (- a b) c)"}, Shape{"a = b += c", "(= a (+= b c))"},
                      Shape{"-a.b()?", "(- (? (.b a)))"}, Shape{"-x as u8", "(as (- x) u8)"},
                      Shape{"&a[0] as *const u8", "(as (& (Index a 0)) * const u8)"},
                      Shape{"a | b ^ c & d", "(| a (^ b (& c d)))"},
                      Shape{"x = a..b", "(= x (.. a b))"}, Shape{"..a + b", "(.. (+ a b))"},
                      Shape{"a..b || c", "(.. a (|| b c))"},
                      Shape{"a || b && c", "(|| a (&& b c))"},
                      Shape{"|x| x + 1", "(Closure x (+ x 1))"}, Shape{"x.0.1", "(.1 (.0 x))"},
                      Shape{"!a == b", "(== (! a) b)"}, Shape{"*a.b", "(* (.b a))"},
                      Shape{"a.b::<T>(c)", "(.b a T c)"}, Shape{"return a + b", "(Return (+ a b))"},
                      Shape{"f(a)(b)", "(Call (Call f a) b)"}));

// ---------------------------------------------------------------------------
// Malformed expressions fail at the token that is wrong.

struct Malformed {
  const char* text;
  SpanId at;  // 1-based index of the faulty token; 0 for the end of input
};

class ExprErrors : public ::testing::TestWithParam<Malformed> {};

TEST_P(ExprErrors, FailAtTheFaultyToken) {
  try {
    parse_whole(GetParam().text);
    FAIL() << GetParam().text << " parsed";
  } catch (const ParseError& error) {
    // A ParseError can carry several messages; the start of the first one is what counts here.
    EXPECT_EQ(error.messages().front().start, GetParam().at)
        << GetParam().text << ": " << error.text();
  }
}

// Positions count punctuation by character, and delimiters too. In `a == b == c` the tokens are a
// 1, `==` 2 and 3, b 4, so the second comparison starts at 5. In `if S { x } { }` S is the whole
// condition and `{ x }` the body, which leaves the brace at 6 over.
INSTANTIATE_TEST_SUITE_P(
    Faults, ExprErrors,
    ::testing::Values(Malformed{"a +", 0}, Malformed{"a == b == c", 5}, Malformed{"a..b..c", 5},
                      Malformed{"if S { x } { }", 6}, Malformed{"a b", 2}, Malformed{"x.0u8", 3},
                      Malformed{"let x = 1", 1}, Malformed{"f(a b)", 4},
                      Malformed{"|x| -> u8 x", 7}, Malformed{"{ a b }", 3},
                      Malformed{"match x { 1 => a 2 => b }", 8},
                      // As with rustc, `<` after a cast's type opens generic arguments.
                      Malformed{"c as u8 << 2", 6}, Malformed{"a as u8 < b", 0},
                      Malformed{"x as", 0}, Malformed{"x.", 0}, Malformed{"fn", 1}));

// Expects ParseError for runs that nest the parser 200,000 deep, which calls for a depth limit
// that is reached before the stack runs out. The steps take different routes: a prefix operator, a
// borrow, a closure body and the right side of an assignment.
TEST(ExprNesting, DeepNestingIsAParseErrorNotACrash) {
  // Flat token runs, so only the parser nests.
  for (const char* step : {"-", "& ", "|x| ", "x = "}) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += step;
    text += "x";
    EXPECT_THROW(parse_whole(text), ParseError) << step;
  }
}

// The literal's text comes back as written, quotes and hashes included. `-1` gives null because it
// is a negation applied to the literal 1, and parentheses or a macro call around a string are
// enough to give null too.
TEST(ExprLiteral, OnlyALiteralExpressionGivesItsLiteral) {
  EXPECT_EQ(expr_literal(*parse_whole("\"T: Tr\"").expr)->text, "\"T: Tr\"");
  EXPECT_EQ(expr_literal(*parse_whole("r#\"x\"#").expr)->text, "r#\"x\"#");
  for (const char* text : {"(\"s\")", "m!(\"s\")", "a", "\"a\" + \"b\"", "-1"}) {
    EXPECT_EQ(expr_literal(*parse_whole(text).expr), nullptr) << text;
  }
}

TEST(ExprDebug, LiteralsRenderAsTheirKind) {
  EXPECT_EQ(debug_render(*parse_whole("\"a\"").expr),
            "Expr::Lit { attrs: [], lit: Lit::Str { token: \"a\" } }");
  EXPECT_EQ(debug_render(*parse_whole("3u8").expr),
            "Expr::Lit { attrs: [], lit: Lit::Int { token: 3u8 } }");
  // A bool renders its value where the string and integer rows render a token.
  EXPECT_EQ(debug_render(*parse_whole("false").expr),
            "Expr::Lit { attrs: [], lit: Lit::Bool { value: false } }");
}

// The parser takes one argument and leaves what follows to its caller, so the loop has to check
// at_end itself; with `N + 1` it stops after `N`.
TEST(ConstArgument, TakesLiteralsBlocksAndPathsOnly) {
  for (const char* text : {"3", "-3", "{ N + 1 }", "N", "a::B"}) {
    auto tokens = tokens_of(text);
    ParseState state(arena());
    ParseStream input(tokens->range(), state);
    parse_const_argument(input);
    EXPECT_TRUE(input.at_end()) << text;
  }
  auto tokens = tokens_of("N + 1");
  ParseState state(arena());
  ParseStream input(tokens->range(), state);
  parse_const_argument(input);
  EXPECT_TRUE(input.peek_punct('+'));
}

// ---------------------------------------------------------------------------
// The paths that the default walk hands over, in order.

class PathRecorder : public Visitor {
 public:
  std::vector<std::string> paths;
  // Segments joined by `::`, `<..>` marking a segment with arguments.
  void visit_path(const Path& path) override {
    std::string text;
    for (const auto& item : path.segments) {
      // A path written with a leading `::` is recorded without it, as the separator goes between
      // segments alone.
      if (!text.empty()) text += "::";
      text += str(item.value.ident->ident_text());
      if (item.value.has_arguments()) text += "<..>";
    }
    paths.push_back(text);
  }
};

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " | ") + part;
  return out;
}

struct Walk {
  // An array type whose length is an expression, so the walk crosses from types into expressions,
  // and from there into statements, patterns and items.
  const char* type;
  const char* paths;
};

class ExprLengthWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(ExprLengthWalk, HandsOverEveryPathInSourceOrder) {
  auto tokens = tokens_of(GetParam().type);  // the tree points into them
  const Type* ty = parse_type_from(arena(), *tokens);
  PathRecorder recorder;
  recorder.visit_type(*ty);
  EXPECT_EQ(joined(recorder.paths), GetParam().paths) << GetParam().type;
}

// `<T as Tr>::LEN` gives T first and then `Tr::LEN`. Names that bind or select, such as the `x` of
// a `let`, a method name or a field, are not handed over, and a macro gives its name but not its
// arguments. For a function the bounds and the where-clause come ahead of the parameters: `fn f<A:
// Tr>(a: A) -> B where A: C` gives Tr, A, C, A, B.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ExprLengthWalk,
    ::testing::Values(
        Walk{"[u8; <T as Tr>::LEN]", "u8 | T | Tr::LEN"},
        Walk{"[u8; size_of::<T>()]", "u8 | size_of<..>"}, Walk{"[T; N]", "T | N"},
        Walk{"[u8; { let x: T = A; x }]", "u8 | T | A | x"},
        Walk{"[u8; (|a: T| -> U { a })(B)]", "u8 | T | U | a | B"},
        Walk{"[u8; X as T]", "u8 | X | T"}, Walk{"[u8; x.f::<T, [U; M]>()]", "u8 | x | T | U | M"},
        Walk{"[u8; S { a: T::C, ..D }.a]", "u8 | S | T::C | D"},
        Walk{"[u8; { fn f<A: Tr>(a: A) -> B where A: C { a } 0 }]", "u8 | Tr | A | C | A | B | a"},
        Walk{"[u8; { #[m(T)] #[doc = X] 0 }]", "u8 | m | doc | X"},
        Walk{"[u8; { impl<A> Tr for S<A> {} pub(in a::b) struct Q; m!(T); 0 }]",
             "u8 | Tr | S<..> | a::b | m"},
        Walk{"[u8; match x { S(T) | U::V { w: W } => 1, _ => m!() }]", "u8 | x | S | U::V | m"}));

}  // namespace
}  // namespace nw::syntax

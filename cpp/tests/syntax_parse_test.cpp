// Parsing derive inputs: items print back to the same tokens, malformed ones
// fail with a clear message at the faulty token.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "nullwipe/syntax.hpp"
#include "syntax_test_support.hpp"

namespace nw::syntax {
namespace {

using testing::arena;
using testing::kept;
using testing::leaf_spans;
using testing::lex_text;
using testing::token_at;

// The element at `index`, or std::out_of_range.
template <class T>
const T& at(const List<T>& list, std::size_t index) {
  for (const auto& item : list) {
    if (index-- == 0) return item.value;
  }
  throw std::out_of_range("list index");
}

class RoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, PrintsBackTheSameTokensAndSpans) {
  const TokenStream& input = lex_text(GetParam());
  DeriveInput item = parse_derive_input(arena(), input);
  TokenStream printed;
  print(item, printed);
  EXPECT_TRUE(same_tokens(printed.range(), input.range())) << to_text(printed);
  EXPECT_EQ(leaf_spans(printed.range()), leaf_spans(input.range()));
  // The printed tokens parse to the same tree.
  const TokenStream& again = kept(std::move(printed));
  EXPECT_EQ(debug_render(parse_derive_input(arena(), again)), debug_render(item));
}

INSTANTIATE_TEST_SUITE_P(
    Items, RoundTrip,
    ::testing::Values(
        "struct S;", "struct S {}", "struct S();", "pub struct S { pub a: u8, b: u16, }",
        "pub(crate) struct S(pub(super) u8, pub(self) u8, pub(in a::b) u8);",
        "struct S(pub (u8, u16));", "#[doc = \"x\"] #[repr(C)] struct S { #[cfg(x)] a: u8 }",
        "struct S<T>(T) where T: X;", "struct S<T> where T: X { a: T }", "struct S<T> where T: X;",
        "struct S<T,>(T,) where T: Copy,;", "union U<'a> where 'a: 'a { a: &'a u8, b: u32 }",
        "enum E {}", "enum E { A, B(u8), C { x: u8 }, D = 1, E = 1 + 2, }",
        "enum E<T> where T: Clone { #[a] A(#[b] T) = 3 }",
        "struct S<'a, 'b: 'a + 'static, T: ?Sized + Clone + 'a = u8, const N: usize = 4>(&'a T);",
        "struct S<#[a] 'a, #[b] T, #[c] const N: u8 = { 1 + 2 }, const M: i8 = -1, const K: "
        "usize = N>;",
        "struct S<T: for<'a> Fn(&'a u8) -> u8 + Send, U: (Clone) + ~const Default + use<'a, T>>;",
        "struct S<T: Iterator<Item = u8> + Deref<Target: Clone>, U: Tr<N = 3, Gat<'a> = &'a u8>>;",
        "struct S { a: Vec<Vec<u8>>, b: ::std::vec::Vec::<u8>, c: <T as Tr>::A, d: <T>::B::C, e: "
        "<Vec<T> as ::a::Tr<u8>>::X<'a> }",
        "struct S { a: &'a mut T, b: &&T, c: *const T, d: *mut [T], e: [T; 4], f: (), g: (T,), h: "
        "(T, U), i: (T), j: ! , k: _ }",
        "struct S { a: fn(), b: unsafe extern \"C\" fn(a: u8, _: u16, ...) -> u8, c: for<'a> "
        "fn(&'a "
        "u8), d: extern fn(#[a] x: u8), e: unsafe extern \"C\" fn(u8, args: ...) }",
        "struct S { a: impl Tr + 'a, b: dyn Tr + Send + 'static, c: Box<dyn Fn(u8) -> u8 + Send>, "
        "d: Box<Tr + Send>, e: &dyn Tr, f: &(dyn Tr + Send) }",
        "struct S { a: m!(T), b: a::m![x y], c: m!{ 1 2 }, d: [u8; size_of::<T>()] }",
        "struct S { a: Foo<'a, T, 3, -1, { N }, true, 'b' > }",
        "struct r#S { r#type: u8, größe: u8, _: u8 }",
        "struct S<T> where for<'a> T: Tr<'a>, T: A +, [T; 2]: Copy, 'a: { }",
        "struct S { a: ⟦ Vec<u8> ⟧, b: & ⟦ 'a ⟧ u8 } ", "⟦ pub(crate) ⟧ struct S { ⟦ ⟧ a: u8 }",
        "#[ ⟦ doc = \"x\" ⟧ ] struct S<⟦ 'a ⟧, T: ⟦ std::fmt::Debug ⟧> where T: ⟦ Clone ⟧ { a: "
        "[u8; "
        "⟦ 1 + 2 ⟧], b: Foo<⟦ 5 ⟧> }",
        "enum E { A = ⟦ 1 + 2 ⟧, B = ⟦ 5 ⟧ }", "struct S(⟦ u8 ⟧);"));

struct Malformed {
  const char* input;
  const char* message;
  const char* at;  // text of the token the error points to
};

class Rejects : public ::testing::TestWithParam<Malformed> {};

TEST_P(Rejects, WithMessageAtToken) {
  const Malformed& c = GetParam();
  const TokenStream& input = lex_text(c.input);
  try {
    parse_derive_input(arena(), input);
    FAIL() << "parsed: " << c.input;
  } catch (const ParseError& e) {
    EXPECT_EQ(e.text(), c.message) << c.input;
    EXPECT_EQ(token_at(input, e.messages().front().start), c.at) << c.input;
    EXPECT_EQ(e.messages().front().start, e.messages().front().end);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, Rejects,
    ::testing::Values(
        Malformed{"", "unexpected end of input, expected one of: `struct`, `enum`, `union`",
                  "<call site>"},
        Malformed{"fn f() {}", "expected one of: `struct`, `enum`, `union`", "fn"},
        Malformed{"struct S {} struct T {}", "unexpected token", "struct"},
        Malformed{"struct S { a: u8 b: u8 }", "expected `,`", "b"},
        Malformed{"struct S { a u8 }", "expected `:`", "u8"},
        Malformed{"struct S { a: }", "unexpected end of input, expected type", "}"},
        Malformed{"struct S { 1: u8 }", "expected identifier", "1"},
        Malformed{"struct type;", "expected identifier", "type"},
        Malformed{"struct S",
                  "unexpected end of input, expected one of: `where`, parentheses, "
                  "curly braces, `;`",
                  "<call site>"},
        Malformed{"struct S(u8)", "unexpected end of input, expected `;`", "<call site>"},
        Malformed{"struct S<T> where T: X = 1;", "expected curly braces or `;`", "="},
        Malformed{"struct S<T (T);", "expected `,`", "("},
        Malformed{"struct S<'a: T>;", "expected `,`", "T"},
        Malformed{"struct S<1>;", "expected one of: lifetime, identifier, `const`", "1"},
        Malformed{"struct S<const N = 3>;", "expected `:`", "="},
        Malformed{"struct S<T> where T;", "expected `:`", ";"},
        Malformed{"struct S { a: (u8 u16) }", "unexpected token, expected `)`", "u16"},
        Malformed{"struct S { a: [u8 u16], b: }", "unexpected end of input, expected type", "}"},
        Malformed{"struct S { a: [u8 u16] }", "unexpected token, expected `]`", "u16"},
        Malformed{"#[a b] struct S;", "unexpected token, expected `]`", "b"},
        Malformed{"#[= 1] struct S;", "expected identifier", "="},
        Malformed{"#[a =] struct S;", "unexpected end of input, expected an expression", "]"},
        Malformed{"struct S { a: *u8 }", "expected `mut` or `const` keyword in raw pointer type",
                  "u8"},
        Malformed{"struct S { a: Vec<u8 }", "unexpected end of input, expected `,`", "}"},
        Malformed{"struct S { a: fn(u8 u8) }", "expected `,`", "u8"},
        Malformed{"struct S { a: m! }", "unexpected end of input, expected one of: `(`, `[`, `{`",
                  "}"},
        Malformed{"enum E { A B }", "expected `,`", "B"},
        Malformed{"enum E { A = }", "unexpected end of input, expected an expression", "}"},
        Malformed{"enum E;", "expected curly braces", ";"},
        Malformed{"union U(u8);", "expected curly braces", "("},
        Malformed{"struct S { a: <T as Tr>::, }", "expected identifier", ","}));

TEST(SyntaxParse, UnreadGroupIsReportedOnlyAfterTheRestParses) {
  // The group error is recorded first but a later hard error wins.
  const TokenStream* input = &lex_text("struct S { a: (u8 u16), b u8 }");
  try {
    parse_derive_input(arena(), *input);
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_EQ(e.text(), "expected `:`");
  }
  // Of two unfinished groups the first one read is reported.
  input = &lex_text("struct S { a: (u8 u16), b: [u8 u32] }");
  try {
    parse_derive_input(arena(), *input);
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_EQ(e.text(), "unexpected token, expected `)`");
    EXPECT_EQ(token_at(*input, e.messages().front().start), "u16");
  }
}

TEST(SyntaxParse, TupleStructWhereClauseGoesAfterTheFields) {
  const TokenStream& input = lex_text("struct S<T>(T) where T: Copy;");
  DeriveInput item = parse_derive_input(arena(), input);
  ASSERT_NE(item.generics.where_clause, nullptr);
  EXPECT_EQ(item.generics.where_clause->predicates.size(), 1u);
  ASSERT_EQ(item.data.kind, Data::Kind::Struct);
  const Data& data = item.data;
  EXPECT_EQ(data.fields.kind, Fields::Kind::Unnamed);
  EXPECT_NE(data.semi, nullptr);
}

TEST(SyntaxParse, VisibilityForms) {
  struct Case {
    const char* input;
    Visibility::Kind kind;
    const char* path;
  };
  for (const Case& c : {Case{"struct S(u8);", Visibility::Kind::Inherited, ""},
                        Case{"struct S(pub u8);", Visibility::Kind::Public, ""},
                        Case{"struct S(pub (u8));", Visibility::Kind::Public, ""},
                        Case{"struct S(pub(crate) u8);", Visibility::Kind::Restricted, "crate"},
                        Case{"struct S(pub(in a::b) u8);", Visibility::Kind::Restricted, "a :: b"},
                        Case{"struct S(⟦ pub(super) ⟧ u8);", Visibility::Kind::Restricted, "super"},
                        Case{"struct S(⟦ ⟧ u8);", Visibility::Kind::Inherited, ""}}) {
    const TokenStream& input = lex_text(c.input);
    DeriveInput item = parse_derive_input(arena(), input);
    ASSERT_EQ(item.data.kind, Data::Kind::Struct) << c.input;
    const Field& field = at(item.data.fields.fields, 0);
    EXPECT_EQ(field.vis.kind, c.kind) << c.input;
    EXPECT_EQ(field.vis.in_path ? to_text(field.vis.in_path->tokens) : "", c.path) << c.input;
  }
}

TEST(SyntaxParse, WherePredicateAndTypeEntryPoints) {
  const TokenStream& text = lex_text("for<'a> F: Fn(&'a u8) +");
  WherePredicate pred = parse_where_predicate(arena(), text);
  EXPECT_EQ(pred.kind, WherePredicate::Kind::Type);
  // The predicate's tokens are those of the stream it was read from, which
  // lex_text keeps alive.
  EXPECT_TRUE(pred.tokens.begin >= text.begin() && pred.tokens.end <= text.end());
  WherePredicate lifetime = parse_where_predicate(arena(), lex_text("'a: 'b + 'c"));
  ASSERT_EQ(lifetime.kind, WherePredicate::Kind::Lifetime);
  EXPECT_EQ(lifetime.lifetime_bounds.size(), 2u);
  EXPECT_THROW(parse_where_predicate(arena(), lex_text("T: A, U: B")), ParseError);
  EXPECT_THROW(parse_where_predicate(arena(), lex_text("T: (Foo Bar)")), ParseError);
  const TokenStream& ts = lex_text("Vec<T>");
  const Type* ty = parse_type_from(arena(), ts);
  EXPECT_NE(ty->as<TypePath>(), nullptr);
}

// A type's tokens run from its first token through its last, whatever form
// it takes; a range taken before the node was read would come out short.
TEST(SyntaxParse, TypeTokensCoverTheWholeType) {
  for (const char* text : {"u8",
                           "Vec<T>",
                           "fn(u8) -> u8",
                           "unsafe extern \"C\" fn()",
                           "for<'a> fn(&'a u8)",
                           "<T as A>::B",
                           "<T>::B",
                           "Trait + Send",
                           "(Trait) + Send",
                           "dyn A + B",
                           "impl A + B",
                           "&'a mut T",
                           "*const T",
                           "[u8; 4]",
                           "[u8]",
                           "(u8, u16)",
                           "()",
                           "!",
                           "_",
                           "m!(x)"}) {
    const TokenStream& ts = lex_text(text);
    const Type* ty = parse_type_from(arena(), ts);
    EXPECT_EQ(ty->tokens.begin, ts.range().begin) << text;
    EXPECT_EQ(to_text(ty->tokens), to_text(ts.range())) << text;
  }
}

TEST(SyntaxParse, PathIdentifierTest) {
  struct Case {
    const char* type;
    const char* word;
    bool equal;
  };
  for (const Case& c : {Case{"skip", "skip", true}, Case{"r#skip", "skip", false},
                        Case{"Skip", "skip", false}, Case{"::skip", "skip", false},
                        Case{"a::skip", "skip", false}, Case{"skip<u8>", "skip", false}}) {
    const TokenStream& ts = lex_text(c.type);
    const TypePath* type_path = parse_type_from(arena(), ts)->as<TypePath>();
    ASSERT_NE(type_path, nullptr) << c.type;
    const Path& path = type_path->path;
    EXPECT_EQ(path.is_ident(c.word), c.equal) << c.type;
    EXPECT_EQ(path.get_ident() != nullptr,
              c.equal || std::string(c.type) == "r#skip" || std::string(c.type) == "Skip")
        << c.type;
  }
}

}  // namespace
}  // namespace nw::syntax

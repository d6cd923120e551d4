// Whole expansions checked token by token: spacing, spans, header printing,
// messages and which check fails first when an item has several faults.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "derive_test_support.hpp"

namespace nw::derive_test {
namespace {

struct OutputCase {
  std::string_view item;
  std::string_view expected;
};

struct FailureCase {
  std::string_view item;
  std::string_view message;
};

// Every joint punctuation character that the derive writes itself (call-site
// span) starts `::` or `=>`; `#`, `&`, `.`, `;` and `,` stand alone.
TEST(ConformanceTest, OnlyOperatorsAreJoint) {
  const std::string_view items[] = {
      "#[nullwipe(drop)] struct S<'a, T> { a: &'a T, #[nullwipe(skip)] b: u8 }",
      "#[nullwipe(drop)] enum E<T> { A(T, u8), B { x: T }, C }",
      "#[nullwipe(bound = \"T: A, U: B\")] struct S<T, U>(T, U);",
  };
  for (std::string_view item : items) {
    for (const TokenStream& out :
         {derive_nullwipe(arena(), kept(lex_spanned(item)), NoHost()),
          derive_nullwipe_on_drop(arena(), kept(lex_spanned(item)), NoHost())}) {
      const auto& tokens = out.tokens();
      for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Punct || t.span != kCallSite) continue;
        if (t.spacing == Spacing::Alone) continue;
        ASSERT_LT(i + 1, tokens.size());
        const bool colons = t.ch == ':' && tokens[i + 1].is_punct(':');
        const bool arrow = t.ch == '=' && tokens[i + 1].is_punct('>');
        EXPECT_TRUE(colons || arrow)
            << item << ": joint `" << t.ch << "` at " << i << " in " << to_text(out);
      }
    }
  }
}

// A parameter whose `:` has no bounds after it prints without the colon in
// the implementation parameters; defaults are left off.
TEST(ConformanceTest, ImplParametersPrintAColonOnlyBeforeBounds) {
  const OutputCase cases[] = {
      {"struct S<'a:, T:> { a: &'a T }", "impl<'a, T> Drop for S<'a, T>"},
      {"struct S<T: = u8> { a: T }", "impl<T> Drop for S<T>"},
      {"struct S<'a: 'b, 'b, T: Clone + = u8, const N: usize = 3> { a: &'a T }",
       "impl<'a: 'b, 'b, T: Clone + , const N: usize> Drop for S<'a, 'b, T, N>"},
  };
  for (const OutputCase& c : cases) {
    const std::string text = expand_on_drop(c.item);
    const std::string expected = canon(c.expected);
    EXPECT_EQ(text.substr(0, expected.size()), expected) << c.item << "\n" << text;
  }
}

// Lifetimes print first; when the last of them had no comma, the one put
// between them and the type parameters is the derive's.
TEST(ConformanceTest, CommaAfterReorderedLifetimesIsTheDerives) {
  // struct@1 S@2 <@3 T@4 ,@5 '@6 a@7 >@8
  const std::string text = str(to_text_with_spans(derive_nullwipe_on_drop(
      arena(), kept(lex_spanned("struct S<T, 'a> { a: &'a T }")), NoHost())));
  EXPECT_EQ(text.substr(0, text.find(" {@")),
            "impl@0 <@3 '@6a@7 ,@0 T@4 ,@5 >@8 Drop@0 for@0 S@2 <@3 '@6a@7 ,@0 T@4 ,@5 >@8");
}

// `where` written by the derive when the item has none.
TEST(ConformanceTest, CreatedWhereCarriesTheCallSite) {
  const std::string text = str(to_text_with_spans(derive_nullwipe(
      arena(), kept(lex_spanned("#[nullwipe(bound = \"T: A\")] struct S { a: u8 }")), NoHost())));
  // #@1 [@2 nullwipe@3 (@4 bound@5 =@6 "T: A"@7 )@8 ]@9 struct@10 S@11
  EXPECT_NE(text.find("for@0 S@11 where@0 T@7 :@7 A@7 {@0,0"), std::string::npos) << text;
}

// One run of eight tokens per message: the first seven at the start of the
// error's range, the group and its literal at its end.
TEST(ConformanceTest, CompileErrorTokens) {
  const TokenStream out =
      derive_nullwipe(arena(), kept(lex_spanned("struct S { a: u8 } extra more")), NoHost());
  const auto& tokens = out.tokens();
  ASSERT_EQ(tokens.size(), 10u) << to_text(out);
  const SpanId start = tokens[0].span;
  EXPECT_NE(start, kCallSite);
  EXPECT_TRUE(tokens[0].is_punct(':') && tokens[0].spacing == Spacing::Joint);
  EXPECT_TRUE(tokens[1].is_punct(':') && tokens[1].spacing == Spacing::Alone);
  EXPECT_TRUE(tokens[2].is_ident("core"));
  EXPECT_TRUE(tokens[3].is_punct(':') && tokens[3].spacing == Spacing::Joint);
  EXPECT_TRUE(tokens[4].is_punct(':') && tokens[4].spacing == Spacing::Alone);
  EXPECT_TRUE(tokens[5].is_ident("compile_error"));
  EXPECT_TRUE(tokens[6].is_punct('!') && tokens[6].spacing == Spacing::Alone);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(tokens[i].span, start) << i;
  ASSERT_TRUE(tokens[7].is_open(Delimiter::Brace));
  const SpanId end = tokens[7].span;
  EXPECT_EQ(tokens[7].span_open, end);
  EXPECT_EQ(tokens[7].span_close, end);
  EXPECT_EQ(tokens[8].kind, TokenKind::Literal);
  EXPECT_EQ(tokens[8].span, end);
}

TEST(ConformanceTest, NullwipeOutput) {
  const OutputCase cases[] = {
      // Skipped fields are bound but not walked; fields of skipped variants
      // are walked all the same.
      {"enum E<T, U> { #[nullwipe(skip)] A(U), B(#[nullwipe(skip)] T) }",
       "impl<T, U> ::nullwipe::Nullwipe for E<T, U> where U: Nullwipe { fn nullwipe(&mut self) { "
       "match self { #[allow(unused_variables, unused_assignments)] E::B(__nullwipe_field_0) => {} "
       "_ => {} } } }"},
      // The qualified self is walked before the path; a macro's path counts.
      {"struct S<T, U, V> { a: <V as Tr<T>>::X, b: U!(), c: m!(T) }",
       "impl<T, U, V> ::nullwipe::Nullwipe for S<T, U, V> where V: Nullwipe, U: Nullwipe { "
       "fn nullwipe(&mut self) { match self { #[allow(unused_variables, unused_assignments)] "
       "S { a, b, c } => { a.nullwipe(); b.nullwipe(); c.nullwipe() } _ => {} } } }"},
      // Raw and plain names are different parameters.
      {"struct S<r#T, U> { a: T, b: r#T, c: U }",
       "impl<r#T, U> ::nullwipe::Nullwipe for S<r#T, U> where r#T: Nullwipe, U: Nullwipe { "
       "fn nullwipe(&mut self) { match self { #[allow(unused_variables, unused_assignments)] "
       "S { a, b, c } => { a.nullwipe(); b.nullwipe(); c.nullwipe() } _ => {} } } }"},
      // An empty text with a suffix is not read, so the suffix passes.
      {"#[nullwipe(bound = \"\"x)] struct S<T> { a: T }",
       "impl<T> ::nullwipe::Nullwipe for S<T> { fn nullwipe(&mut self) { match self { "
       "#[allow(unused_variables, unused_assignments)] S { a } => { a.nullwipe() } _ => {} } } }"},
      // Blanks only: read, and no predicate.
      {"#[nullwipe(bound = r#\" \"#, drop(x))] struct S<T> where T: A, { a: T }",
       "impl<T> ::nullwipe::Nullwipe for S<T> where T: A, { fn nullwipe(&mut self) { match self { "
       "#[allow(unused_variables, unused_assignments)] S { a } => { a.nullwipe() } _ => {} } } } "
       "#[doc(hidden)] impl<T> Drop for S<T> where T: A, { fn drop(&mut self) { self.nullwipe() } "
       "}"},
      // Only the bare word skips; other attributes and forms pass over.
      {"struct S { #[nullwipe(skip = true, skip(x))] #[nullwipe = \"skip\"] "
       "#[nullwipe] #[other(skip)] a: u8, #[nullwipe{skip}] b: u8, #[nullwipe[skip,]] c: u8, "
       "#[nullwipe(skip, skip = 1)] d: u8 }",
       "impl ::nullwipe::Nullwipe for S { fn nullwipe(&mut self) { match self { "
       "#[allow(unused_variables, unused_assignments)] S { a, b, c, d } => { a.nullwipe() } "
       "_ => {} } } }"},
  };
  for (const OutputCase& c : cases) EXPECT_EQ(expand_nullwipe(c.item), canon(c.expected)) << c.item;
}

TEST(ConformanceTest, OnDropIgnoresTheItemsAttributesAndKeywordsOtherThanSkip) {
  const OutputCase cases[] = {
      {"#[nullwipe(,)] #[nullwipe(skip, bound = 5, oops)] struct S<T> { "
       "#[nullwipe(drop, bound = \"T: A\", anything, ::skip, r#skip, skip = 1)] a: T }",
       "impl<T> Drop for S<T> { fn drop(&mut self) { use ::nullwipe::__internal::AssertNullwipe; "
       "use ::nullwipe::__internal::AssertNullwipeOnDrop; match self { "
       "#[allow(unused_variables, unused_assignments)] S { a } => { a.nullwipe_or_on_drop() } "
       "_ => {} } } } #[doc(hidden)] impl<T> ::nullwipe::NullwipeOnDrop for S<T> {}"},
      {"enum E { #[nullwipe(skip)] A(u8), B(u8, #[nullwipe(skip)] u8, u8) }",
       "impl Drop for E { fn drop(&mut self) { use ::nullwipe::__internal::AssertNullwipe; "
       "use ::nullwipe::__internal::AssertNullwipeOnDrop; match self { "
       "#[allow(unused_variables, unused_assignments)] "
       "E::B(__nullwipe_field_0, __nullwipe_field_1, __nullwipe_field_2) => { "
       "__nullwipe_field_0.nullwipe_or_on_drop(); __nullwipe_field_2.nullwipe_or_on_drop() } "
       "_ => {} } } } #[doc(hidden)] impl ::nullwipe::NullwipeOnDrop for E {}"},
  };
  for (const OutputCase& c : cases) EXPECT_EQ(expand_on_drop(c.item), canon(c.expected)) << c.item;
}

constexpr std::string_view kForm =
    "The #[nullwipe(bound)] attribute expects a name-value syntax with a string literal "
    "value.E.g. #[nullwipe(bound = \"T: MyTrait\")].";

TEST(ConformanceTest, NullwipeFirstFailingCheckWins) {
  const FailureCase cases[] = {
      // Duplicate before place.
      {"#[nullwipe(drop)] enum E { #[nullwipe(drop)] A }", "duplicate #[nullwipe] drop flags"},
      {"#[nullwipe(bound = \"\")] struct S { #[nullwipe(bound = 5)] a: u8 }",
       "duplicate #[nullwipe] bound flags"},
      // Field before variant; the word follows the variant.
      {"enum E { A(#[nullwipe(bound = 5)] u8) }",
       "The #[nullwipe(bound)] attribute is not allowed on enum fields. Use it on the containing "
       "enum instead."},
      {"struct S(#[nullwipe(bound)] u8);",
       "The #[nullwipe(bound)] attribute is not allowed on struct fields. Use it on the containing "
       "struct instead."},
      {"enum E { #[nullwipe(bound(x))] A }",
       "The #[nullwipe(bound)] attribute is not allowed on enum variants. Use it on the containing "
       "enum instead."},
      {"enum E { #[nullwipe(drop = 1)] A }",
       "The #[nullwipe(drop)] attribute is not allowed on enum variants. Use it on the containing "
       "enum instead."},
      // Form after the place tests, and only on the item.
      {"#[nullwipe(bound)] struct S;", kForm},
      {"#[nullwipe(bound(T: A))] struct S;", kForm},
      {"#[nullwipe(bound = b\"T: A\")] struct S;", kForm},
      {"#[nullwipe(bound = (\"T: A\"))] struct S;", kForm},
      {"#[nullwipe(bound = 'c')] struct S;", kForm},
      {"#[nullwipe(bound = true)] struct S;", kForm},
      // Skip on the item, in any form, also on a union.
      {"#[nullwipe(skip = \"x\")] union U { a: u8 }",
       "The #[nullwipe(skip)] attribute is not allowed on a `struct` or `enum`. Use it on a field "
       "or variant instead."},
      // A field's attributes are all read before its skip test.
      {"struct S { #[nullwipe(skip)] #[nullwipe(skip)] #[nullwipe(drop)] a: u8 }",
       "The #[nullwipe(drop)] attribute is not allowed on struct fields. Use it on the containing "
       "struct instead."},
      {"struct S { #[nullwipe(skip, skip)] a: u8, #[nullwipe(drop)] b: u8 }",
       "duplicate #[nullwipe] skip flags"},
      // The walk's checks come before the generator's variant checks.
      {"enum E { #[nullwipe(skip)] A(#[nullwipe(skip)] u8), B(#[nullwipe(drop)] u8) }",
       "The #[nullwipe(drop)] attribute is not allowed on enum fields. Use it on the containing "
       "enum instead."},
      {"enum E { #[nullwipe(skip)] #[nullwipe(skip)] A, B(#[nullwipe(skip)] u8) }",
       "duplicate #[nullwipe] skip flags"},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(failure_of([&] { expand_nullwipe(c.item); }), std::string(c.message)) << c.item;
  }
  // The union is refused after the item's attributes; its fields are never
  // read.
  const std::string message =
      *failure_of([] { expand_nullwipe("union U { #[nullwipe(oops)] a: u8 }"); });
  EXPECT_EQ(message.rfind("Unsupported untagged union ", 0), 0u) << message;
}

// Texts of the bound reading reach the message after the rendered literal.
TEST(ConformanceTest, BoundReadingErrors) {
  const struct {
    std::string_view literal;
    std::string_view text;
  } cases[] = {
      {"\"T: A; U: B\"", "expected `,`"},
      {"\"T: A U: B\"", "expected `,`"},
      {"\"T: (Foo Bar)\"", "unexpected token, expected `)`"},
      {"\"T: Foo<[A B]>\"", "unexpected token, expected `]`"},
      {"\"T: Foo<(>\"", "cannot parse string into token stream"},
      {"\"T: A\"sfx", "unexpected suffix `sfx` on string literal"},
  };
  for (const auto& c : cases) {
    const std::string item = "#[nullwipe(bound = " + std::string(c.literal) + ")] struct S;";
    EXPECT_EQ(
        failure_of([&] { expand_nullwipe(item); }),
        "error parsing bounds: " + str(syntax::debug_render_lit_str(make_literal(c.literal))) +
            " (" + std::string(c.text) + ")")
        << item;
  }
}

TEST(ConformanceTest, OnDropFailureOrder) {
  const FailureCase cases[] = {
      // Variants are all selected before any arm is built.
      {"enum E { A(#[nullwipe(x =)] u8), #[nullwipe(skip, skip)] B }",
       "duplicate #[nullwipe] skip flags"},
      // A skipped variant's fields are read up to the first skipped one.
      {"enum E { #[nullwipe(skip)] A(#[nullwipe(skip)] u8, #[nullwipe(,)] u8) }",
       "duplicate #[nullwipe] skip flags"},
      {"struct D { #[nullwipe(skip)] #[nullwipe(skip)] a: u8 }",
       "duplicate #[nullwipe] skip flags"},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(failure_of([&] { expand_on_drop(c.item); }), std::string(c.message)) << c.item;
  }
  // The scan goes on after the first skip.
  const std::string message = *failure_of(
      [] { expand_on_drop("struct S { #[nullwipe(skip)] #[nullwipe(skip skip)] a: u8 }"); });
  EXPECT_EQ(message.rfind("error parsing attribute: ", 0), 0u) << message;
}

}  // namespace
}  // namespace nw::derive_test

namespace nw::derive_test {
namespace {

// `#[nullwipe(bound = V)] struct S<T>(T);` with V written by `value`, as a
// macro's substitution would hand it over.
template <class WriteValue>
TokenStream item_with_bound_value(WriteValue value) {
  TokenStream item;
  item.punct('#', Spacing::Alone, 1);
  {
    GroupWriter bracket(item, Delimiter::Bracket, 2);
    item.ident("nullwipe", 3);
    GroupWriter parens(item, Delimiter::Parenthesis, 4);
    item.ident("bound", 5);
    item.punct('=', Spacing::Alone, 6);
    value(item);
  }
  item.append(lex_spanned("struct S<T>(T);"));
  return item;
}

// A literal substituted by a macro (`$b:literal`, `$b:expr`) arrives in an
// invisible group and is still a string literal.
TEST(ConformanceTest, BoundLiteralInInvisibleGroups) {
  const TokenStream once =
      derive_nullwipe(arena(), kept(item_with_bound_value([](TokenStream& out) {
                        GroupWriter none(out, Delimiter::None, 7);
                        out.literal("\"T: A\"", 8);
                      })),
                      NoHost());
  EXPECT_NE(str(to_text_with_spans(once)).find("where@0 T@8 :@8 A@8 {@0,0"), std::string::npos)
      << to_text_with_spans(once);

  const TokenStream twice =
      derive_nullwipe(arena(), kept(item_with_bound_value([](TokenStream& out) {
                        GroupWriter outer(out, Delimiter::None, 7);
                        GroupWriter inner(out, Delimiter::None, 7);
                        out.literal("r\"T: A\"", 8);
                      })),
                      NoHost());
  EXPECT_NE(str(to_text(twice)).find("where T : A {"), std::string::npos) << to_text(twice);

  // Anything but a lone literal inside stays refused.
  EXPECT_EQ(failure_of([] {
              derive_nullwipe(arena(), kept(item_with_bound_value([](TokenStream& out) {
                                GroupWriter none(out, Delimiter::None, 7);
                                GroupWriter parens(out, Delimiter::Parenthesis, 7);
                                out.literal("\"T: A\"", 8);
                              })),
                              NoHost());
            }),
            std::string(kForm));
}

}  // namespace
}  // namespace nw::derive_test

namespace nw::derive_test {
namespace {

// `#[nullwipe($m)]` with a `$m:meta` substitution: the meta item arrives in
// an invisible group and reads as if written there.
TEST(ConformanceTest, MetaItemInInvisibleGroup) {
  const auto item = [](std::string_view word, std::string_view rest) {
    TokenStream out;
    out.punct('#', Spacing::Alone, 1);
    {
      GroupWriter bracket(out, Delimiter::Bracket, 2);
      out.ident("nullwipe", 3);
      GroupWriter parens(out, Delimiter::Parenthesis, 4);
      GroupWriter none(out, Delimiter::None, 5);
      out.ident(word, 6);
    }
    out.append(lex_spanned(rest));
    return out;
  };
  // On the item: the drop flag.
  EXPECT_NE(str(to_text(derive_nullwipe(arena(), kept(item("drop", "struct S;")), NoHost())))
                .find("impl Drop for S"),
            std::string::npos);
  // On a field: skipped by both derives.
  TokenStream skipped;
  skipped.ident("struct", 1);
  skipped.ident("S", 2);
  {
    GroupWriter brace(skipped, Delimiter::Brace, 3);
    skipped.append(item("skip", "a: u8, b: u8"));
  }
  EXPECT_NE(str(to_text(derive_nullwipe(arena(), skipped, NoHost())))
                .find("S { a , b } => { b . nullwipe ( ) }"),
            std::string::npos)
      << to_text(derive_nullwipe(arena(), skipped, NoHost()));
  EXPECT_NE(str(to_text(derive_nullwipe_on_drop(arena(), skipped, NoHost())))
                .find("S { a , b } => { b . nullwipe_or_on_drop ( ) }"),
            std::string::npos);
}

}  // namespace
}  // namespace nw::derive_test

namespace nw::derive_test {
namespace {

// Inside an array length every path and type is reached, except what lies
// in a path's own arguments or between a macro's delimiters.
TEST(ConformanceTest, InferenceThroughLengthExpressions) {
  const struct {
    std::string_view field_type;
    std::string_view where;  // empty: no where-clause
  } cases[] = {
      {"[u8; size_of::<T>()]", ""},
      {"[u8; <T as Tr>::LEN]", "where T: Nullwipe"},
      {"[u8; x.f::<T>()]", "where T: Nullwipe"},
      {"[u8; 0 as T]", "where T: Nullwipe"},
      {"[u8; { let x: T = 0; 0 }]", "where T: Nullwipe"},
      {"[u8; m!(T)]", ""},
      {"[u8; |a: T| -> U { 0 }]", "where T: Nullwipe, U: Nullwipe"},
      {"(fn(U) -> T, dyn T, impl Fn(T) -> U)", "where U: Nullwipe, T: Nullwipe"},
      {"<T>::U", "where T: Nullwipe, U: Nullwipe"},
  };
  for (const auto& c : cases) {
    const std::string item = "struct S<T, U> { a: " + std::string(c.field_type) + " }";
    const std::string text = expand_nullwipe(item);
    const std::string header = text.substr(0, text.find(" { fn"));
    EXPECT_EQ(header, canon("impl<T, U> ::nullwipe::Nullwipe for S<T, U> " + std::string(c.where)))
        << item;
  }
}

}  // namespace
}  // namespace nw::derive_test

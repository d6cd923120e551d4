// NullwipeOnDrop from tokens to tokens: headers, the match it wraps, what it
// ignores, and its failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "derive_test_support.hpp"

namespace nw::derive_test {
namespace {

// The data of a union item.
const syntax::Data& union_data(const syntax::DeriveInput& item) {
  if (item.data.kind != syntax::Data::Kind::Union) throw std::runtime_error("not a union");
  // The reference points into `item`, so the caller has to keep the parsed item alive;
  // UnionRendersItsDataPart holds it in a local while it renders.
  return item.data;
}

// Both imports stand at the head of every expected drop body, in this order, since the comparison
// is token by token.
constexpr std::string_view kUses =
    "use ::nullwipe::__internal::AssertNullwipe; use ::nullwipe::__internal::AssertNullwipeOnDrop;";

// Builds the two impls from one set of parts, so a row states generics, type and where-clause once
// and the test still requires them to agree in both.
std::string on_drop_output(std::string_view impl_generics, std::string_view ty,
                           std::string_view where_clause, std::string_view match) {
  // The added space keeps `impl` and `Drop` apart when the generics are empty; without it they
  // would lex as the single name `implDrop`. Surplus spaces vanish when canon lexes the text.
  const std::string header = std::string(impl_generics) + " ";
  const std::string tail = " " + std::string(ty) + " " + std::string(where_clause);
  return canon("impl" + header + "Drop for" + tail + " { fn drop(&mut self) { " +
               std::string(kUses) + " " + std::string(match) + " } } #[doc(hidden)] impl" + header +
               "::nullwipe::NullwipeOnDrop for" + tail + " {}");
}

struct OutputCase {
  std::string_view item;
  // Generics as declared but without defaults: `T: Clone = u8` becomes `T: Clone`.
  std::string_view impl_generics;
  // The type with bare parameter names, such as `G<'a, T, N>`, where bounds and the `const`
  // keyword are gone.
  std::string_view ty;
  // The item's own predicates and nothing more: this derive adds no bound for T, unlike Nullwipe.
  std::string_view where_clause;
  std::string_view match;
};

TEST(NullwipeOnDropTest, Output) {
  // `enum E {}` still gets the wildcard arm, and a skipped variant falls to it because no arm of
  // its own is made. Empty `<>` and a bare `where` leave no tokens, while the trailing comma of
  // `<T,>` stays.
  const OutputCase cases[] = {
      {"struct S { a: A }", "", "S", "",
       "match self { #[allow(unused_variables, unused_assignments)] S { a } => "
       "{ a.nullwipe_or_on_drop() } _ => {} }"},
      {"struct G<'a, T: Clone = u8, const N: usize = 4> where T: Default { r: &'a mut T, a: [u8; "
       "N] "
       "}",
       "<'a, T: Clone, const N: usize>", "G<'a, T, N>", "where T: Default",
       "match self { #[allow(unused_variables, unused_assignments)] G { r, a } => "
       "{ r.nullwipe_or_on_drop(); a.nullwipe_or_on_drop() } _ => {} }"},
      {"struct S<T,> { a: T }", "<T,>", "S<T,>", "",
       "match self { #[allow(unused_variables, unused_assignments)] S { a } => "
       "{ a.nullwipe_or_on_drop() } _ => {} }"},
      {"struct S<> where { a: u8 }", "", "S", "",
       "match self { #[allow(unused_variables, unused_assignments)] S { a } => "
       "{ a.nullwipe_or_on_drop() } _ => {} }"},
      // The item's own attributes are never read, even malformed ones.
      {"#[nullwipe(drop)] #[nullwipe(bound = \"T: MyTrait\")] #[nullwipe(skip)] "
       "#[nullwipe(anything)] #[nullwipe(,)] struct S { a: A }",
       "", "S", "",
       "match self { #[allow(unused_variables, unused_assignments)] S { a } => "
       "{ a.nullwipe_or_on_drop() } _ => {} }"},
      // Only a bare skip counts on a field; other keywords pass silently.
      {"struct S { #[nullwipe(drop, bound = \"T: MyTrait\", anything)] a: A, "
       "#[nullwipe(skip = true)] b: B, #[nullwipe(skip(x))] c: C }",
       "", "S", "",
       "match self { #[allow(unused_variables, unused_assignments)] S { a, b, c } => "
       "{ a.nullwipe_or_on_drop(); b.nullwipe_or_on_drop(); c.nullwipe_or_on_drop() } _ => {} }"},
      {"enum E {}", "", "E", "", "match self { _ => {} }"},
      {"#[nullwipe(skip)] enum E<T> { A(T), #[nullwipe(skip)] B { x: u8 } }", "<T>", "E<T>", "",
       "match self { #[allow(unused_variables, unused_assignments)] E::A(__nullwipe_field_0) => "
       "{ __nullwipe_field_0.nullwipe_or_on_drop() } _ => {} }"},
      {"struct K { k: [u8; 16] }", "", "K", "",
       "match self { #[allow(unused_variables, unused_assignments)] K { k } => "
       "{ k.nullwipe_or_on_drop() } _ => {} }"},
  };
  for (const OutputCase& c : cases) {
    EXPECT_EQ(expand_on_drop(c.item),
              on_drop_output(c.impl_generics, c.ty, c.where_clause, c.match))
        << c.item;
  }
}

TEST(NullwipeOnDropTest, HeaderSpansAreTheItemsOwn) {
  // Tokens: struct@1 S@2 <@3 T@4 >@5 {@6 a@7 :@8 T@9 }@10
  const TokenStream out =
      derive_nullwipe_on_drop(arena(), kept(lex_spanned("struct S<T> { a: T }")), NoHost());
  const std::string text = str(to_text_with_spans(out));
  // The first brace opens the body of the Drop impl, so this is its whole header: the item's
  // tokens keep spans 2 to 5 and the added ones get 0, the call site.
  EXPECT_EQ(text.substr(0, text.find('{')), "impl@0 <@3 T@4 >@5 Drop@0 for@0 S@2 <@3 T@4 >@5 ");
  EXPECT_NE(text.find("#@0 [@0,0 doc@0 (@0,0 hidden@0 ) ] impl@0 <@3 T@4 >@5 :@0:@0 nullwipe@0 "
                      ":@0:@0 NullwipeOnDrop@0 for@0 S@2 <@3 T@4 >@5 {@0,0 }"),
            std::string::npos)
      << text;
}

struct FailureCase {
  std::string_view item;
  std::string_view message;
};

TEST(NullwipeOnDropTest, Failures) {
  // In the first row the malformed attribute inside A goes unreported because the duplicate on B
  // is found first. In the second, a skip on a field of a skipped variant counts as the duplicate,
  // ahead of the malformed attribute on the next field.
  const FailureCase cases[] = {
      // Every variant is selected before any arm is built.
      {"enum E { A(#[nullwipe(x =)] u8), #[nullwipe(skip, skip)] B }",
       "duplicate #[nullwipe] skip flags"},
      {"enum E { #[nullwipe(skip)] A(#[nullwipe(skip)] u8, #[nullwipe(,)] u8) }",
       "duplicate #[nullwipe] skip flags"},
      {"struct D { #[nullwipe(skip)] #[nullwipe(skip)] a: u8 }",
       "duplicate #[nullwipe] skip flags"},
      {"struct D { #[nullwipe(skip, skip)] a: u8 }", "duplicate #[nullwipe] skip flags"},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(failure_of([&] { expand_on_drop(c.item); }), std::string(c.message)) << c.item;
  }
}

TEST(NullwipeOnDropTest, UnionRendersItsDataPart) {
  const std::string_view item = "#[nullwipe(skip)] union U { a: u8 }";
  const syntax::DeriveInput parsed = parse_item(item);
  EXPECT_EQ(failure_of([&] { expand_on_drop(item); }),
            "Cannot generate fields for untagged union " +
                str(syntax::debug_render_union(union_data(parsed))));
}

TEST(NullwipeOnDropTest, ParseErrorBecomesCompileErrorTokens) {
  // #@1 [@2 nullwipe@3 (@4 skip@5 skip@6 )@7 ]@8 struct@9 S@10 {@11 a@12 :@13 u8@14 }@15
  // extra@16: the leftover token is the fault, and the malformed attribute
  // is never read.
  const std::string text = str(to_text_with_spans(derive_nullwipe_on_drop(
      arena(), kept(lex_spanned("#[nullwipe(skip skip)] struct S { a: u8 } extra")), NoHost())));
  // The added tokens carry span 16, that of `extra`, so the compiler's error lands on the leftover
  // token.
  const std::string head = ":@16:@16 core@16 :@16:@16 compile_error@16 !@16 {@16,16 \"";
  const std::string tail = "\"@16 }";
  // Head and tail must not overlap and some message has to lie between them; the check also keeps
  // the subtraction below from wrapping round.
  ASSERT_GT(text.size(), head.size() + tail.size()) << text;
  EXPECT_EQ(text.substr(0, head.size()), head) << text;
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

}  // namespace
}  // namespace nw::derive_test

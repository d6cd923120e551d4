// Nullwipe from tokens to tokens: the extended where-clause, the drop flag's
// `Drop` implementation, spans of what the derive adds, and failure order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "derive_test_support.hpp"

namespace nw::derive_test {
namespace {

// One row of the output table: Rust source for an item and the code the derive must give for it.
// `expected` may hold the placeholder MATCH, which with_arm fills in before the comparison.
struct OutputCase {
  std::string_view item;
  std::string_view expected;
};

// The data of a union item.
const syntax::Data& union_data(const syntax::DeriveInput& item) {
  if (item.data.kind != syntax::Data::Kind::Union) throw std::runtime_error("not a union");
  return item.data;
}

// The match for a struct S whose one field `a` is wiped, shared by the rows where the match itself
// is not the point. Rows with other names, more fields or a skipped field write their match out.
constexpr std::string_view kArmS =
    "match self { #[allow(unused_variables, unused_assignments)] S { a } => { a.nullwipe() } _ => "
    "{} }";

std::string with_arm(std::string_view templ) {
  std::string out(templ);
  const std::size_t at = out.find("MATCH");
  // Text without the placeholder comes back unchanged; passing npos on to replace would throw. The
  // 5 is the length of MATCH, and one occurrence is replaced, so a row may use it once.
  if (at != std::string::npos) out.replace(at, 5, kArmS);
  return out;
}

// Both sides are compared as to_text output: the derive's tokens directly, the expected code after
// canon has lexed it. Spaces and line breaks in the table therefore do not matter, but every token
// does, down to a trailing comma.
TEST(NullwipeTest, Output) {
  // Without a bound attribute, predicates follow the order in which the fields mention the type
  // parameters: `a: (B, A)` gives `B: Nullwipe, A: Nullwipe`, and a skipped field gives none. A
  // `bound` string takes their place, so an empty one leaves no where-clause. Both impls leave out
  // defaults such as `= 4`, which Rust does not allow there.
  const OutputCase cases[] = {
      {"struct S { a: u8 }",
       "impl ::nullwipe::Nullwipe for S { fn nullwipe(&mut self) { MATCH } }"},
      {"#[nullwipe(drop)] struct S { a: u8 }",
       "impl ::nullwipe::Nullwipe for S { fn nullwipe(&mut self) { MATCH } } "
       "#[doc(hidden)] impl Drop for S { fn drop(&mut self) { self.nullwipe() } }"},
      {"#[nullwipe(bound = \"T: MyTrait\")] struct S { a: u8 }",
       "impl ::nullwipe::Nullwipe for S where T: MyTrait { fn nullwipe(&mut self) { MATCH } }"},
      {"#[nullwipe(drop)] struct G<'a, T: Clone, const N: usize = 4> where T: Default "
       "{ r: &'a mut T, a: [u8; N] }",
       "impl<'a, T: Clone, const N: usize> ::nullwipe::Nullwipe for G<'a, T, N> "
       "where T: Default, T: Nullwipe { fn nullwipe(&mut self) { match self { "
       "#[allow(unused_variables, unused_assignments)] G { r, a } => "
       "{ r.nullwipe(); a.nullwipe() } _ => {} } } } "
       "#[doc(hidden)] impl<'a, T: Clone, const N: usize> Drop for G<'a, T, N> "
       "where T: Default, T: Nullwipe { fn drop(&mut self) { self.nullwipe() } }"},
      {"struct S<T> where T: Default, { a: T }",
       "impl<T> ::nullwipe::Nullwipe for S<T> where T: Default, T: Nullwipe "
       "{ fn nullwipe(&mut self) { MATCH } }"},
      {"struct S<T> where T: Default, { #[nullwipe(skip)] a: T }",
       "impl<T> ::nullwipe::Nullwipe for S<T> where T: Default, { fn nullwipe(&mut self) { "
       "match self { #[allow(unused_variables, unused_assignments)] S { a } => {} _ => {} } } }"},
      {"struct S<T> where { #[nullwipe(skip)] a: T }",
       "impl<T> ::nullwipe::Nullwipe for S<T> { fn nullwipe(&mut self) { "
       "match self { #[allow(unused_variables, unused_assignments)] S { a } => {} _ => {} } } }"},
      {"#[nullwipe(bound = \"\")] struct S<T> { a: T }",
       "impl<T> ::nullwipe::Nullwipe for S<T> { fn nullwipe(&mut self) { MATCH } }"},
      {"#[nullwipe(bound = \"U: Nullwipe\")] struct S<T, U> { a: T, u: Vec<U> }",
       "impl<T, U> ::nullwipe::Nullwipe for S<T, U> where U: Nullwipe { fn nullwipe(&mut self) { "
       "match self { #[allow(unused_variables, unused_assignments)] S { a, u } => "
       "{ a.nullwipe(); u.nullwipe() } _ => {} } } }"},
      {"#[nullwipe(bound = \"T: Clone, U: Default,\")] struct S<T, U> { a: T }",
       "impl<T, U> ::nullwipe::Nullwipe for S<T, U> where T: Clone, U: Default "
       "{ fn nullwipe(&mut self) { MATCH } }"},
      {"struct S<A, B,> { a: (B, A) }",
       "impl<A, B,> ::nullwipe::Nullwipe for S<A, B,> where B: Nullwipe, A: Nullwipe "
       "{ fn nullwipe(&mut self) { MATCH } }"},
      {"#[nullwipe(drop)] enum E { A, #[nullwipe(skip)] B(u8), C(u8) }",
       "impl ::nullwipe::Nullwipe for E { fn nullwipe(&mut self) { match self { "
       "#[allow(unused_variables, unused_assignments)] E::A => {}, "
       "#[allow(unused_variables, unused_assignments)] E::C(__nullwipe_field_0) => "
       "{ __nullwipe_field_0.nullwipe() } _ => {} } } } "
       "#[doc(hidden)] impl Drop for E { fn drop(&mut self) { self.nullwipe() } }"},
  };
  for (const OutputCase& c : cases) {
    EXPECT_EQ(expand_nullwipe(c.item), canon(with_arm(c.expected))) << c.item;
  }
}

TEST(NullwipeTest, SpansOfAddedWhereClause) {
  // struct@1 S@2 <@3 T@4 ,@5 U@6 >@7: the inferred predicates name the
  // declarations; `where`, the joining comma and `Nullwipe` are the derive's.
  std::string text = str(to_text_with_spans(
      derive_nullwipe(arena(), kept(lex_spanned("struct S<T, U> { u: U, t: T }")), NoHost())));
  // The cut at the first brace leaves the impl header. U comes ahead of T in the where-clause
  // because field `u` stands first, yet both names keep the spans of their declarations, 6 and 4.
  EXPECT_EQ(text.substr(0, text.find('{')),
            "impl@0 <@3 T@4 ,@5 U@6 >@7 :@0:@0 nullwipe@0 :@0:@0 Nullwipe@0 for@0 S@2 <@3 T@4 ,@5 "
            "U@6 >@7 where@0 U@6 :@0 Nullwipe@0 ,@0 T@4 :@0 Nullwipe@0 ");

  // #@1 [@2 nullwipe@3 (@4 bound@5 =@6 "..."@7: the list's tokens carry the
  // literal's span, its own commas are dropped, the joining one is new.
  text = str(to_text_with_spans(derive_nullwipe(
      arena(),
      kept(lex_spanned(
          "#[nullwipe(bound = \"T: Fn(u8), U: A,\")] struct S<T, U> where T: B { a: u8 }")),
      NoHost())));
  // In this item the attribute takes tokens 1 to 9 and `struct S<T, U>` 10 to 16, so its own
  // `where` is token 17.
  const std::size_t where = text.find("where@");
  ASSERT_NE(where, std::string::npos) << text;
  // The item's own `where` and predicate keep their spans.
  EXPECT_EQ(text.substr(where, text.find(" {@0,0 fn@0") - where),
            "where@17 T@18 :@19 B@20 ,@0 T@7 :@7 Fn@7 (@7,7 u8@7 ) ,@0 U@7 :@7 A@7");
}

// The message is an owning string because the bounds row builds its text at run time; a view would
// outlive that temporary.
struct FailureCase {
  std::string_view item;
  std::string message;
};

TEST(NullwipeTest, Failures) {
  const FailureCase cases[] = {
      // Variant checks of the match generator come after every attribute
      // check, and nothing is returned, the built Drop tokens included.
      {"#[nullwipe(drop)] enum E { #[nullwipe(skip, skip)] A, B(#[nullwipe(skip)] u8) }",
       "duplicate #[nullwipe] skip flags"},
      {"enum E { #[nullwipe(skip)] A(#[nullwipe(skip)] u8), B(#[nullwipe(drop)] u8) }",
       "The #[nullwipe(drop)] attribute is not allowed on enum fields. Use it on the containing "
       "enum instead."},
      {"#[nullwipe(bound = \"T\")] #[nullwipe(oops)] struct S;",
       "error parsing bounds: " + str(syntax::debug_render_lit_str(make_literal("\"T\""))) + " (" +
           [] {
             // The parser's own wording for the bound `T` is fetched from parse_bounds_literal, so
             // the row checks how the derive wraps that text and not the text itself.
             try {
               derive::parse_bounds_literal(arena(), make_literal("\"T\""), NoHost());
             } catch (const syntax::ParseError& e) {
               return str(e.text());
             }
             return std::string();
           }() +
           ")"},
  };
  for (const FailureCase& c : cases) {
    // failure_of gives nullopt when nothing is thrown, and nullopt equals no string, so a derive
    // that succeeds fails the row.
    EXPECT_EQ(failure_of([&] { expand_nullwipe(c.item); }), c.message) << c.item;
  }
}

TEST(NullwipeTest, UnionIsRefusedByTheWalk) {
  const std::string_view item = "union U { a: u8 }";
  EXPECT_EQ(failure_of([&] { expand_nullwipe(item); }),
            "Unsupported untagged union " +
                str(syntax::debug_render_union(union_data(parse_item(item)))));
}

TEST(NullwipeTest, ParseErrorReadsNoAttribute) {
  // The leftover `extra` makes the item unparsable. The result is ordinary tokens holding
  // compile_error, with no DeriveFailure thrown about the keyword `oops`.
  const std::string text = str(to_text(derive_nullwipe(
      arena(), kept(lex_spanned("#[nullwipe(oops)] struct S { a: u8 } extra")), NoHost())));
  // rfind with position 0 can match at the start alone, which makes this a prefix test; the
  // message after it is left open.
  EXPECT_EQ(text.rfind(":: core :: compile_error !", 0), 0u) << text;
}

}  // namespace
}  // namespace nw::derive_test

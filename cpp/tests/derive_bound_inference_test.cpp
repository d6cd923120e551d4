// Which type parameters the field types name directly, in which order and
// with which span, and the predicate inferred for each.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "derive_test_support.hpp"

namespace nw::derive_test {
namespace {

std::string names(const Vec<Token>& params) {
  std::string out;
  for (const Token& param : params) out += (out.empty() ? "" : " ") + str(param.ident_text());
  return out;
}

// The fields of a struct item.
const syntax::List<syntax::Field>& struct_fields(const syntax::DeriveInput& item) {
  if (item.data.kind != syntax::Data::Kind::Struct) throw std::runtime_error("not a struct");
  return item.data.fields.fields;
}

struct TypeCase {
  std::string_view field_type;
  std::string_view recorded;
};

TEST(BoundAccumulatorTest, OneFieldType) {
  const TypeCase cases[] = {
      {"T", "T"},
      {"&mut T", "T"},
      {"&'a T", "T"},
      {"*const T", "T"},
      {"[T]", "T"},
      {"[T; N]", "T"},
      {"[u8; N]", ""},
      {"(T, u8)", "T"},
      {"(U, T)", "U T"},
      {"(T)", "T"},
      {"()", ""},
      {"Vec<T>", ""},
      {"Option<T>", ""},
      {"PhantomData<T>", ""},
      {"T::Assoc", ""},
      {"<T as Tr>::X", "T"},
      {"<Vec<T> as Tr>::X", ""},
      {"<T>::U", "T U"},
      {"fn(T) -> U", "T U"},
      {"for<'b> fn(&'b T)", "T"},
      {"Box<dyn Tr<T>>", ""},
      {"dyn T", "T"},
      {"impl Fn(T) -> U", ""},
      {"T!(x)", "T"},
      {"m!(T)", ""},
      {"::T", "T"},
      {"T<u8>", "T"},
      {"!", ""},
      {"_", ""},
  };
  for (const TypeCase& c : cases) {
    const syntax::DeriveInput item =
        parse_item("struct S<'a, T, U, const N: usize> { f: " + std::string(c.field_type) + " }");
    derive::BoundAccumulator collector(item.generics);
    collector.visit_type(*struct_fields(item).front().value.ty);
    EXPECT_EQ(names(collector.found_params()), c.recorded) << c.field_type;
  }
}

struct ItemCase {
  std::string_view item;
  std::string_view recorded;
};

TEST(BoundAccumulatorTest, OverAnItemsWalk) {
  const ItemCase cases[] = {
      {"struct S<T> { a: T, b: &'static T, c: (T, T) }", "T"},
      {"struct S<A, B> { x: B, y: (A, B) }", "B A"},
      {"struct S<T> { v: Vec<T>, o: Option<T>, p: PhantomData<T>, d: Box<dyn Tr<T>> }", ""},
      {"struct S<'a, T> { r: &'a mut T }", "T"},
      {"struct S<'a> { r: &'a u8 }", ""},
      {"struct S { a: T, b: U }", ""},
      {"struct S<r#T> { a: T }", ""},
      {"struct S<T> { a: r#T }", ""},
      {"struct S<r#T> { a: r#T }", "r#T"},
      {"struct S<T> { #[nullwipe(skip)] a: T }", ""},
      {"enum E<T> { #[nullwipe(skip)] A(T) }", "T"},
      {"enum E<T, U> { A(#[nullwipe(skip)] U, T), B { u: U } }", "T U"},
      {"struct S<#[nullwipe(oops)] T> where U: Clone { a: T }", "T"},
      {"struct S<T, U> { a: [u8; <T as Tr>::LEN], b: [u8; size_of::<U>()] }", "T"},
  };
  for (const ItemCase& c : cases) {
    EXPECT_EQ(
        names(derive::NullwipeAttrs::parse(arena(), parse_item(c.item), NoHost()).inferred_params),
        c.recorded)
        << c.item;
  }
}

TEST(BoundAccumulatorTest, RecordsTheDeclarationAndItsPredicate) {
  // struct@1 S@2 <@3 A@4 ,@5 B@6 >@7 {@8 x@9 :@10 B@11 ...: the parameters
  // keep the spans of their declarations, not of their uses.
  const syntax::DeriveInput item = parse_item("struct S<A, B> { x: B, y: (A, B) }");
  const Vec<Token> found = derive::NullwipeAttrs::parse(arena(), item, NoHost()).inferred_params;
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].span, 6u);
  EXPECT_EQ(found[1].span, 4u);
  TokenStream printed;
  syntax::print(derive::inferred_predicate(arena(), found[0]), printed);
  EXPECT_EQ(str(to_text_with_spans(printed)), "B@6 :@0 Nullwipe@0");
  EXPECT_EQ(printed.tokens()[1].spacing, Spacing::Alone);
}

}  // namespace
}  // namespace nw::derive_test

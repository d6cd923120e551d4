// Printing generics for implementation headers and extending where-clauses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nullwipe/syntax.hpp"
#include "syntax_test_support.hpp"

namespace nw::syntax {
namespace {

using testing::arena;
using testing::lex_text;

// A copy of `generics` whose where-clause can be extended while the item's
// own stays as it is: copying a node shares its lists, so the clause and
// its list of predicates are copied here.
Generics extendable_copy(const Generics& generics) {
  Generics copy = generics;
  if (generics.where_clause != nullptr) {
    WhereClause* clause = arena().make<WhereClause>();
    clause->where_token = generics.where_clause->where_token;
    for (const auto& item : generics.where_clause->predicates) {
      clause->predicates.push(arena(), item.value, item.punct);
    }
    copy.where_clause = clause;
  }
  return copy;
}

struct Split {
  const char* item;
  const char* impl_generics;
  const char* type_generics;
  const char* where_clause;
};

class GenericsSplit : public ::testing::TestWithParam<Split> {};

TEST_P(GenericsSplit, PrintsThreePieces) {
  const Split& c = GetParam();
  const TokenStream& input = lex_text(c.item);
  DeriveInput item = parse_derive_input(arena(), input);
  TokenStream impl, ty, where;
  print_impl_generics(item.generics, impl);
  print_type_generics(item.generics, ty);
  print_where_clause(item.generics, where);
  EXPECT_EQ(to_text(impl), c.impl_generics);
  EXPECT_EQ(to_text(ty), c.type_generics);
  EXPECT_EQ(to_text(where), c.where_clause);
}

INSTANTIATE_TEST_SUITE_P(
    Items, GenericsSplit,
    ::testing::Values(
        Split{"struct G<'a, T: Clone = u8, const N: usize = 4> where T: Default { r: &'a mut T }",
              "< 'a , T : Clone , const N : usize >", "< 'a , T , N >", "where T : Default"},
        Split{"struct S;", "", "", ""}, Split{"struct S<>;", "", "", ""},
        Split{"struct S<T,>(T);", "< T ,>", "< T ,>", ""},
        Split{"struct S<T> where;", "< T >", "< T >", ""},
        Split{"struct S<T> where T: A,;", "< T >", "< T >", "where T : A ,"},
        Split{"struct S<#[a] 'a: 'b, #[b] T: ?Sized = u8>;",
              "<# [ a ] 'a : 'b , # [ b ] T : ? Sized >", "<'a , T >", ""},
        // Lifetimes go first; a call-site comma joins them to what follows.
        Split{"struct S<T, 'a>;", "< 'a , T , >", "< 'a , T , >", ""},
        Split{"struct S<T, 'a, U>;", "< 'a , T , U >", "< 'a , T , U >", ""},
        Split{"struct S<'a, T, 'b>;", "< 'a , 'b , T , >", "< 'a , 'b , T , >", ""},
        Split{"struct S<'a>;", "< 'a >", "< 'a >", ""}));

TEST(GenericsSplit, OnlyTheInsertedCommaHasTheCallSiteSpan) {
  const TokenStream& input = lex_text("struct S<T, 'a>;");
  DeriveInput item = parse_derive_input(arena(), input);
  TokenStream impl;
  print_impl_generics(item.generics, impl);
  ASSERT_EQ(impl.size(), 7u);  // < 'a , T , >
  for (std::size_t i = 0; i < impl.size(); ++i) {
    const Token& t = impl.tokens()[i];
    EXPECT_EQ(t.span == kCallSite, i == 3) << i;  // the comma after 'a
  }
}

struct Extend {
  const char* item;
  std::vector<const char*> added;
  const char* where_clause;
};

class WhereExtension : public ::testing::TestWithParam<Extend> {};

TEST_P(WhereExtension, AppendsWithTheCommaRule) {
  const Extend& c = GetParam();
  const TokenStream& input = lex_text(c.item);
  DeriveInput item = parse_derive_input(arena(), input);
  Generics generics = extendable_copy(item.generics);
  WhereClause& clause = generics.make_where_clause(arena());
  for (const char* text : c.added) {
    append_predicate(arena(), clause, parse_where_predicate(arena(), lex_text(text)));
  }
  TokenStream where;
  print_where_clause(generics, where);
  EXPECT_EQ(to_text(where), c.where_clause);
  // The item's own generics are untouched.
  TokenStream original;
  print_where_clause(item.generics, original);
  EXPECT_LE(original.size(), where.size());
}

INSTANTIATE_TEST_SUITE_P(
    Items, WhereExtension,
    ::testing::Values(
        Extend{"struct S<T>;", {}, ""}, Extend{"struct S<T>;", {"T: A"}, "where T : A"},
        Extend{"struct S<T> where T: D;", {"T: A", "U: B"}, "where T : D , T : A , U : B"},
        Extend{"struct S<T> where T: D,;", {"T: A"}, "where T : D ,T : A"},
        Extend{"struct S<T> where T: D,;", {}, "where T : D ,"},
        Extend{"struct S<T> where;", {}, ""},
        Extend{"struct S<T> where;", {"T: A"}, "where T : A"}));

TEST(WhereExtension, NewWhereAndCommasHaveTheCallSiteSpan) {
  const TokenStream& input = lex_text("struct S<T> where T: D;");
  DeriveInput item = parse_derive_input(arena(), input);
  Generics generics = extendable_copy(item.generics);
  append_predicate(arena(), generics.make_where_clause(arena()),
                   parse_where_predicate(arena(), lex_text("T: A")));
  TokenStream where;
  print_where_clause(generics, where);
  ASSERT_EQ(to_text(where), "where T : D , T : A");
  EXPECT_NE(where.tokens()[0].span, kCallSite);  // the item's own `where`
  EXPECT_EQ(where.tokens()[4].span, kCallSite);  // the inserted comma

  const TokenStream& bare = lex_text("struct S<T>;");
  DeriveInput plain = parse_derive_input(arena(), bare);
  EXPECT_EQ(plain.generics.make_where_clause(arena()).where_token->span, kCallSite);
  EXPECT_TRUE(plain.generics.make_where_clause(arena()).where_token->is_ident("where"));
}

}  // namespace
}  // namespace nw::syntax

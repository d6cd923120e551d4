// Deep nesting parses up to what the stack allows and fails cleanly beyond.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nullwipe/syntax.hpp"
#include "syntax_test_support.hpp"

namespace nw::syntax {
namespace {

using testing::arena;
using testing::kept;

enum class Shape { Parens, Slices, Arrays, Generics, Refs };

// `struct S { a: X }` with X nested `depth` levels deep.
const TokenStream& nested_item(Shape shape, std::size_t depth) {
  TokenStream ts;
  ts.ident("struct");
  ts.ident("S");
  std::size_t body = ts.open_group(Delimiter::Brace);
  ts.ident("a");
  ts.punct(':', Spacing::Alone);
  std::vector<std::size_t> open;
  open.reserve(depth);
  for (std::size_t i = 0; i < depth; ++i) {
    switch (shape) {
      case Shape::Parens:
        open.push_back(ts.open_group(Delimiter::Parenthesis));
        break;
      case Shape::Slices:
      case Shape::Arrays:
        open.push_back(ts.open_group(Delimiter::Bracket));
        break;
      case Shape::Generics:
        ts.ident("V");
        ts.punct('<', Spacing::Alone);
        break;
      case Shape::Refs:
        ts.punct('&', Spacing::Alone);
        break;
    }
  }
  ts.ident("u8");
  for (std::size_t i = depth; i-- > 0;) {
    switch (shape) {
      case Shape::Arrays:
        ts.punct(';', Spacing::Alone);
        ts.literal("1");
        [[fallthrough]];
      case Shape::Parens:
      case Shape::Slices:
        ts.close_group(open[i]);
        break;
      case Shape::Generics:
        ts.punct('>', Spacing::Alone);
        break;
      case Shape::Refs:
        break;
    }
  }
  ts.close_group(body);
  return kept(std::move(ts));
}

class Nesting : public ::testing::TestWithParam<Shape> {};

TEST_P(Nesting, ThousandLevelsParseAndWalk) {
  const TokenStream& input = nested_item(GetParam(), 1000);
  DeriveInput item = parse_derive_input(arena(), input);
  Visitor walk;
  walk.visit_derive_input(item);
  TokenStream printed;
  print(item, printed);
  EXPECT_TRUE(same_tokens(printed.range(), input.range()));
  ASSERT_EQ(item.data.kind, Data::Kind::Struct);
  EXPECT_FALSE(debug_render(*item.data.fields.fields.front().value.ty).empty());
}

TEST_P(Nesting, HundredThousandLevelsFailWithAParseError) {
  const TokenStream& input = nested_item(GetParam(), 100000);
  try {
    parse_derive_input(arena(), input);
    FAIL() << "parsed";
  } catch (const ParseError& e) {
    EXPECT_EQ(e.text(), "nesting too deep");
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Nesting,
                         ::testing::Values(Shape::Parens, Shape::Slices, Shape::Arrays,
                                           Shape::Generics, Shape::Refs));

}  // namespace
}  // namespace nw::syntax

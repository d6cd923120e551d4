// Reading a `bound = "..."` literal as where-predicates.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "derive_test_support.hpp"

namespace nw::derive_test {
namespace {

constexpr SpanId kLiteralSpan = 7;

// The predicates, printed and separated by " | ", or "error: <text>".
std::string read(std::string_view literal, const Host& host = NoHost()) {
  try {
    const derive::Bounds bounds =
        derive::parse_bounds_literal(arena(), make_literal(literal, kLiteralSpan), host);
    std::string out;
    for (const auto& item : bounds.predicates) {
      TokenStream printed;
      syntax::print(item.value, printed);
      out += (out.empty() ? "" : " | ") + str(to_text(printed));
    }
    return out;
  } catch (const syntax::ParseError& error) {
    return "error: " + str(error.text());
  }
}

struct ReadCase {
  std::string_view literal;
  std::string expected;
};

TEST(BoundsTest, Reading) {
  const ReadCase cases[] = {
      {R"-("T: MyTrait")-", canon("T: MyTrait")},
      {R"-("T: A + B, U: C")-", canon("T: A + B") + " | " + canon("U: C")},
      {R"-("T: A,")-", canon("T: A")},
      {R"-("  ")-", ""},
      {R"-(" /* c */ // d")-", ""},
      {R"-("T:")-", canon("T:")},
      {R"-("T: A +")-", canon("T: A +")},
      {R"-("'a: 'b")-", canon("'a: 'b")},
      {R"-("for<'a> F: Fn(&'a u8)")-", canon("for<'a> F: Fn(&'a u8)")},
      {R"-("X: Clone")-", canon("X: Clone")},
      {R"-(r"T: MyTrait")-", canon("T: MyTrait")},
      {R"-(r#"T: "#)-", canon("T:")},
      {R"-("T: \u{4d}y\x54rait")-", canon("T: MyTrait")},
      {R"-("T: A; U: B")-", "error: expected `,`"},
      {R"-("T: A U: B")-", "error: expected `,`"},
      {R"-("T: Foo<(>")-", "error: cannot parse string into token stream"},
      {R"-("T: Fn(A")-", "error: cannot parse string into token stream"},
      {R"-("T: /* open")-", "error: cannot parse string into token stream"},
      {R"-("T: (Foo Bar)")-", "error: unexpected token, expected `)`"},
      {R"-("[u8; 4 5]: A")-", "error: unexpected token, expected `]`"},
      {R"-("T: MyTrait"x)-", "error: unexpected suffix `x` on string literal"},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(read(c.literal), c.expected) << c.literal;
}

TEST(BoundsTest, MisplacedCommasFailInThePredicateParser) {
  for (std::string_view literal : {R"-(",")-", R"-("T: A,, U: B")-", R"-(", T: A")-", R"-("T")-",
                                   R"-("T: Vec<u8")-", R"-("T"x)-"}) {
    const std::string result = read(literal);
    EXPECT_EQ(result.rfind("error: ", 0), 0u) << literal << " gave " << result;
    EXPECT_NE(result, "error: expected `,`") << literal;
    EXPECT_EQ(result.find("suffix"), std::string::npos) << literal;
  }
}

TEST(BoundsTest, EveryTokenCarriesTheLiteralsSpan) {
  const derive::Bounds bounds = derive::parse_bounds_literal(
      arena(), make_literal(R"-("T: Fn([u8; 4]) -> (u8), U: A,")-", kLiteralSpan), NoHost());
  ASSERT_EQ(bounds.predicates.size(), 2u);
  const auto& first = bounds.predicates.front();
  const auto& second = *first.next;
  EXPECT_TRUE(first.punct != nullptr);
  EXPECT_EQ(first.punct->span, kLiteralSpan);
  EXPECT_TRUE(second.punct != nullptr);
  TokenStream printed;
  syntax::print(first.value, printed);
  EXPECT_EQ(str(to_text_with_spans(printed)),
            "T@7 :@7 Fn@7 (@7,7 [@7,7 u8@7 ;@7 4@7 ] ) -@7>@7 (@7,7 u8@7 )");
  for (const Token& token : printed.tokens()) EXPECT_EQ(token.origin, kNoOrigin);
}

TEST(BoundsTest, HostLexerRunsAfterOurs) {
  const RejectingHost host("host says no");
  EXPECT_EQ(read(R"-("T: MyTrait")-", host), "error: host says no");
  // Our lexer's verdict comes first.
  EXPECT_EQ(read(R"-("T: (")-", host), "error: cannot parse string into token stream");
}

}  // namespace
}  // namespace nw::derive_test

// Meta lists, compile-error tokens and debug renderings.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "nullwipe/syntax.hpp"
#include "syntax_test_support.hpp"

namespace nw::syntax {
namespace {

using testing::arena;
using testing::lex_text;

// The element at `index`, or std::out_of_range.
template <class T>
const T& at(const List<T>& list, std::size_t index) {
  for (const auto& item : list) {
    if (index-- == 0) return item.value;
  }
  throw std::out_of_range("list index");
}

struct MetaCase {
  const char* args;  // between the parentheses of `#[x(...)]`
  std::size_t count;
  bool trailing;
};

class MetaListParses : public ::testing::TestWithParam<MetaCase> {};

TEST_P(MetaListParses, Items) {
  const TokenStream& ts = lex_text(std::string("(") + GetParam().args + ")");
  ParseState state(arena());
  List<Meta> list = parse_meta_list(group_contents(ts.tokens().data()), state);
  EXPECT_EQ(list.size(), GetParam().count);
  EXPECT_EQ(list.trailing_punct(), GetParam().trailing);
}

INSTANTIATE_TEST_SUITE_P(Lists, MetaListParses,
                         ::testing::Values(MetaCase{"", 0, false}, MetaCase{"skip", 1, false},
                                           MetaCase{"skip,", 1, true},
                                           MetaCase{"a, b = 1, c(x y), d[1], e{2},", 5, true},
                                           MetaCase{"a::b, ::c = \"x\", r#type, self", 4, false},
                                           MetaCase{"bound = \"T: A\"", 1, false}));

struct MetaFailure {
  const char* args;
  const char* message;
};

class MetaListFails : public ::testing::TestWithParam<MetaFailure> {};

TEST_P(MetaListFails, WithMessage) {
  const TokenStream& ts = lex_text(std::string("(") + GetParam().args + ")");
  ParseState state(arena());
  try {
    parse_meta_list(group_contents(ts.tokens().data()), state);
    FAIL() << GetParam().args;
  } catch (const ParseError& e) {
    EXPECT_EQ(e.text(), GetParam().message) << GetParam().args;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MetaListFails,
    ::testing::Values(MetaFailure{",", "expected identifier"},
                      MetaFailure{"skip,,", "expected identifier"},
                      MetaFailure{"skip skip", "expected `,`"},
                      MetaFailure{"1", "expected identifier"},
                      MetaFailure{"\"x\"", "expected identifier"},
                      MetaFailure{"a =", "unexpected end of input, expected an expression"},
                      MetaFailure{"a = , b", "expected an expression"},
                      MetaFailure{"= 1", "expected identifier"}));

TEST(MetaList, MetaForms) {
  const TokenStream& ts = lex_text("(a, b(c), d = 1)");
  ParseState state(arena());
  List<Meta> list = parse_meta_list(group_contents(ts.tokens().data()), state);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(at(list, 0).kind, Meta::Kind::Path);
  EXPECT_EQ(at(list, 1).kind, Meta::Kind::List);
  EXPECT_EQ(at(list, 2).kind, Meta::Kind::NameValue);
  EXPECT_TRUE(at(list, 1).path.is_ident("b"));
  // inner() reads the group that only a list has.
  ASSERT_EQ(at(list, 1).kind, Meta::Kind::List);
  EXPECT_EQ(to_text(at(list, 1).inner()), "c");
}

TEST(CompileError, EightTokensPerMessageWithTheRangeSpans) {
  ParseError error({ErrorMessage{"expected `,`", 5, 9}, ErrorMessage{"a \"q\" \\ \n", 2, 2}});
  TokenStream out = error.to_compile_error(arena());
  EXPECT_EQ(to_text(out),
            ":: core :: compile_error ! { \"expected `,`\" } :: core :: compile_error ! { "
            "\"a \\\"q\\\" \\\\ \\n\" }");
  ASSERT_EQ(out.size(), 20u);  // 7 tokens + a brace group of one literal, twice
  const auto& t = out.tokens();
  EXPECT_EQ(t[0].spacing, Spacing::Joint);
  EXPECT_EQ(t[1].spacing, Spacing::Alone);
  EXPECT_EQ(t[3].spacing, Spacing::Joint);
  EXPECT_EQ(t[4].spacing, Spacing::Alone);
  EXPECT_EQ(t[6].spacing, Spacing::Alone);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t[i].span, 5u) << i;
  EXPECT_TRUE(t[7].is_open(Delimiter::Brace));
  EXPECT_EQ(t[7].span, 9u);
  EXPECT_EQ(t[8].span, 9u);
  EXPECT_EQ(t[9].span, 9u);
}

TEST(DebugRender, Path) {
  const TokenStream& ts = lex_text("::a::r#b<u8>");
  const TypePath* ty = parse_type_from(arena(), ts)->as<TypePath>();
  ASSERT_NE(ty, nullptr);
  EXPECT_EQ(debug_render(ty->path),
            "Path { leading_colon: Some(PathSep), segments: [PathSegment { ident: Ident(a), "
            "arguments: PathArguments::None }, PathSep, PathSegment { ident: Ident(r#b), "
            "arguments: PathArguments::AngleBracketed(AngleBracketedGenericArguments { "
            "colon2_token: None, lt_token: Lt, args: [GenericArgument::Type(Type::Path { qself: "
            "None, path: Path { leading_colon: None, segments: [PathSegment { ident: Ident(u8), "
            "arguments: PathArguments::None }] } })], gt_token: Gt }) }] }");
}

TEST(DebugRender, AttributeAndMetaList) {
  const TokenStream& ts = lex_text("#[nullwipe(skip skip)] struct S;");
  DeriveInput item = parse_derive_input(arena(), ts);
  EXPECT_EQ(debug_render(at(item.attrs, 0)),
            "Attribute { pound_token: Pound, style: AttrStyle::Outer, bracket_token: Bracket, "
            "meta: Meta::List(MetaList { path: Path { leading_colon: None, segments: "
            "[PathSegment { ident: Ident(nullwipe), arguments: PathArguments::None }] }, "
            "delimiter: MacroDelimiter::Paren(Paren), tokens: TokenStream [Ident { sym: skip }, "
            "Ident { sym: skip }] }) }");
}

TEST(DebugRender, UnionDataAndStringLiteral) {
  const TokenStream& ts = lex_text("union U<T> { #[a] pub a: u8, b: T }");
  DeriveInput item = parse_derive_input(arena(), ts);
  ASSERT_EQ(item.data.kind, Data::Kind::Union);
  EXPECT_EQ(
      debug_render_union(item.data),
      "DataUnion { union_token: Union, fields: FieldsNamed { brace_token: Brace, named: [Field { "
      "attrs: [Attribute { pound_token: Pound, style: AttrStyle::Outer, bracket_token: Bracket, "
      "meta: Meta::Path(Path { leading_colon: None, segments: [PathSegment { ident: Ident(a), "
      "arguments: PathArguments::None }] }) }], vis: Visibility::Public(Pub), mutability: "
      "FieldMutability::None, ident: Some(Ident(a)), colon_token: Some(Colon), ty: Type::Path { "
      "qself: None, path: Path { leading_colon: None, segments: [PathSegment { ident: Ident(u8), "
      "arguments: PathArguments::None }] } } }, Comma, Field { attrs: [], vis: "
      "Visibility::Inherited, mutability: FieldMutability::None, ident: Some(Ident(b)), "
      "colon_token: Some(Colon), ty: Type::Path { qself: None, path: Path { leading_colon: None, "
      "segments: [PathSegment { ident: Ident(T), arguments: PathArguments::None }] } } }] } }");
  EXPECT_EQ(debug_render_lit_str(make_literal("\"T: A\"")), "LitStr { token: \"T: A\" }");
}

}  // namespace
}  // namespace nw::syntax

// The match over `self`, its arms and bindings, and the reading of `skip`.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "derive_test_support.hpp"

namespace nw::derive_test {
namespace {

constexpr std::string_view kAllow = "#[allow(unused_variables, unused_assignments)]";

std::string match_of(const syntax::DeriveInput& item) {
  TokenStream method;
  method.ident("nullwipe");
  return str(to_text(derive::generate_fields(arena(), item, method)));
}

// The fields of a struct item.
const syntax::List<syntax::Field>& struct_fields(const syntax::DeriveInput& item) {
  if (item.data.kind != syntax::Data::Kind::Struct) throw std::runtime_error("not a struct");
  return item.data.fields.fields;
}

// The attribute's meta item, which must be a list.
const syntax::Meta& meta_list_of(const syntax::Attribute& attr) {
  if (attr.meta->kind != syntax::Meta::Kind::List) throw std::runtime_error("not a meta list");
  return *attr.meta;
}

std::string arm(std::string_view text) { return std::string(kAllow) + " " + std::string(text); }

struct MatchCase {
  std::string_view item;
  std::string expected;  // the arms, written out
};

TEST(GenerateFieldsTest, Arms) {
  const MatchCase cases[] = {
      {"struct U;", arm("U => {}")},
      {"struct V {}", arm("V {} => {}")},
      {"struct W();", arm("W() => {}")},
      {"struct T(u8, #[nullwipe(skip)] u8, [u8; 4]);",
       arm("T(__nullwipe_field_0, __nullwipe_field_1, __nullwipe_field_2) => "
           "{ __nullwipe_field_0.nullwipe(); __nullwipe_field_2.nullwipe() }")},
      {"struct S { a: A, #[nullwipe(skip)] b: B, c: C }",
       arm("S { a, b, c } => { a.nullwipe(); c.nullwipe() }")},
      {"struct Q { #[nullwipe(skip)] a: u8, #[nullwipe(skip)] b: u8 }", arm("Q { a, b } => {}")},
      {"struct R { r#type: u8 }", arm("R { r#type } => { r#type.nullwipe() }")},
      {"struct K(u8,u8,u8,u8,u8,u8,u8,u8,u8,u8,#[nullwipe(skip)] u8);",
       arm("K(__nullwipe_field_0, __nullwipe_field_1, __nullwipe_field_2, __nullwipe_field_3, "
           "__nullwipe_field_4, __nullwipe_field_5, __nullwipe_field_6, __nullwipe_field_7, "
           "__nullwipe_field_8, __nullwipe_field_9, __nullwipe_field_10) => { "
           "__nullwipe_field_0.nullwipe(); __nullwipe_field_1.nullwipe(); "
           "__nullwipe_field_2.nullwipe(); __nullwipe_field_3.nullwipe(); "
           "__nullwipe_field_4.nullwipe(); __nullwipe_field_5.nullwipe(); "
           "__nullwipe_field_6.nullwipe(); __nullwipe_field_7.nullwipe(); "
           "__nullwipe_field_8.nullwipe(); __nullwipe_field_9.nullwipe() }")},
      // Skip flags in every delimiter; only the bare word counts.
      {"struct S { #[nullwipe[skip]] a: u8, #[nullwipe{skip}] b: u8, #[nullwipe(skip,)] c: u8, "
       "#[nullwipe()] d: u8, #[nullwipe(skip = true)] e: u8, #[nullwipe(::skip)] f: u8, "
       "#[nullwipe(r#skip)] g: u8, #[nullwipe(skip, skip = 1)] h: u8, #[nullwipe] i: u8, "
       "#[nullwipe = \"skip\"] j: u8, #[other(skip)] k: u8, #[r#nullwipe(skip)] l: u8 }",
       arm("S { a, b, c, d, e, f, g, h, i, j, k, l } => { d.nullwipe(); e.nullwipe(); "
           "f.nullwipe(); g.nullwipe(); i.nullwipe(); j.nullwipe(); k.nullwipe(); l.nullwipe() }")},
      {"enum E {}", ""},
      {"enum E { #[nullwipe(skip)] A, #[nullwipe(skip)] B(u8) }", ""},
      {"enum E<T> { A, B(u8, T), C { x: T } }",
       arm("E::A => {}") + ", " +
           arm("E::B(__nullwipe_field_0, __nullwipe_field_1) => "
               "{ __nullwipe_field_0.nullwipe(); __nullwipe_field_1.nullwipe() }") +
           ", " + arm("E::C { x } => { x.nullwipe() }")},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(match_of(parse_item(c.item)), canon("match self { " + c.expected + " _ => {} }"))
        << c.item;
  }
}

TEST(GenerateFieldsTest, BindingsKeepFieldSpansAndHeadsKeepNames) {
  // enum@1 E@2 {@3 A@4 {@5 a@6 :@7 u8@8 }@9 ,@10 B@11 (@12 u8@13 )@14 }@15
  const std::string text = str(to_text_with_spans(
      derive::generate_fields(arena(), parse_item("enum E { A { a: u8 }, B(u8) }"), [] {
        TokenStream method;
        method.ident("nullwipe");
        return method;
      }())));
  EXPECT_NE(text.find("E@2 :@0:@0 A@4 {@0,0 a@6 } =@0>@0 {@0,0 a@6 .@0 nullwipe@0 (@0,0 ) }"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("E@2 :@0:@0 B@11 (@0,0 __nullwipe_field_0@0 ) =@0>@0 {@0,0 "
                      "__nullwipe_field_0@0 .@0 nullwipe@0 (@0,0 ) }"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.substr(0, text.find('#')), "match@0 self@0 {@0,0 ");
  // A comma between the two arms, none before the closing arm.
  EXPECT_NE(text.find("} ,@0 #@0"), std::string::npos) << text;
  const std::string tail = "(@0,0 ) } _@0 =@0>@0 {@0,0 } }";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

struct SkipCase {
  std::string_view attrs;
  std::optional<bool> skip;  // nullopt: the message below
  std::string_view message;
};

TEST(AttrSkipTest, Table) {
  const SkipCase cases[] = {
      {"#[nullwipe(skip)]", true, ""},
      {"#[nullwipe(skip)] #[doc = \"x\"] #[nullwipe(drop)]", true, ""},
      {"#[nullwipe(drop, bound = \"T: MyTrait\", anything)]", false, ""},
      {"#[other(1 +)]", false, ""},
      {"#[nullwipe(skip, skip)]", std::nullopt, "duplicate #[nullwipe] skip flags"},
      {"#[nullwipe(skip)] #[nullwipe(skip)]", std::nullopt, "duplicate #[nullwipe] skip flags"},
      {"#[nullwipe[skip]] #[nullwipe{skip}]", std::nullopt, "duplicate #[nullwipe] skip flags"},
  };
  for (const SkipCase& c : cases) {
    const syntax::DeriveInput item = parse_item("struct S { " + std::string(c.attrs) + " a: u8 }");
    const auto& attrs = struct_fields(item).front().value.attrs;
    std::optional<bool> skip;
    const std::optional<std::string> failure =
        failure_of([&] { skip = derive::attr_skip(arena(), attrs); });
    EXPECT_EQ(skip, c.skip) << c.attrs;
    if (!c.skip) {
      EXPECT_EQ(failure, std::string(c.message)) << c.attrs;
    }
  }
}

TEST(AttrSkipTest, UnparsableListRendersTheListAlone) {
  // The scan goes on after the first skip, and it is the list, not the
  // whole attribute, that is rendered.
  for (std::string_view attrs : {"#[nullwipe(,)]", "#[nullwipe(skip)] #[nullwipe(skip skip)]",
                                 "#[nullwipe(skip,,)]", "#[nullwipe(x =)]"}) {
    const syntax::DeriveInput item = parse_item("struct S { " + std::string(attrs) + " a: u8 }");
    const auto& attr_list = struct_fields(item).front().value.attrs;
    const syntax::Meta& list = meta_list_of(attr_list.back().value);
    std::string error_text;
    try {
      derive::parse_nullwipe_list(arena(), list);
    } catch (const syntax::ParseError& error) {
      error_text = str(error.text());
    }
    ASSERT_FALSE(error_text.empty()) << attrs;
    EXPECT_EQ(failure_of([&] { derive::attr_skip(arena(), attr_list); }),
              "error parsing attribute: " + str(syntax::debug_render_meta_list(list)) + " (" +
                  error_text + ")")
        << attrs;
  }
}

}  // namespace
}  // namespace nw::derive_test

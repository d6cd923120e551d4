// The keyword checks of the Nullwipe derive's settings record and the order
// in which the attribute walk meets them.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "derive_test_support.hpp"

namespace nw::derive_test {
namespace {

// The tests compare whole messages, so a change of wording in the derive has to be repeated in
// these constants.
const std::string kDropDup = "duplicate #[nullwipe] drop flags";
const std::string kBoundDup = "duplicate #[nullwipe] bound flags";
const std::string kSkipDup = "duplicate #[nullwipe] skip flags";
const std::string kDropVariant =
    "The #[nullwipe(drop)] attribute is not allowed on enum variants. Use it on the containing "
    "enum instead.";
const std::string kBoundVariant =
    "The #[nullwipe(bound)] attribute is not allowed on enum variants. Use it on the containing "
    "enum instead.";
const std::string kBoundForm =
    "The #[nullwipe(bound)] attribute expects a name-value syntax with a string literal value.E.g. "
    "#[nullwipe(bound = \"T: MyTrait\")].";
const std::string kSkipItem =
    "The #[nullwipe(skip)] attribute is not allowed on a `struct` or `enum`. Use it on a field or "
    "variant instead.";

// on_fields("drop", "enum") gives the message that ends in "not allowed on enum fields. Use it on
// the containing enum instead."
std::string on_fields(std::string_view keyword, std::string_view word) {
  return "The #[nullwipe(" + std::string(keyword) + ")] attribute is not allowed on " +
         std::string(word) + " fields. Use it on the containing " + std::string(word) + " instead.";
}

// The attribute's meta item, which must be a list.
const syntax::Meta& meta_list_of(const syntax::Attribute& attr) {
  // Throwing makes a mistyped test item fail with a clear reason instead of being read as the
  // wrong kind. The helpers for structs and unions do the same. The references they return point
  // into the parsed item, which must outlive them.
  if (attr.meta->kind != syntax::Meta::Kind::List) throw std::runtime_error("not a meta list");
  return *attr.meta;
}

// The fields of a struct item.
const syntax::List<syntax::Field>& struct_fields(const syntax::DeriveInput& item) {
  if (item.data.kind != syntax::Data::Kind::Struct) throw std::runtime_error("not a struct");
  return item.data.fields.fields;
}

// The data of a union item.
const syntax::Data& union_data(const syntax::DeriveInput& item) {
  if (item.data.kind != syntax::Data::Kind::Union) throw std::runtime_error("not a union");
  return item.data;
}

// The element at `index` of `list`.
template <class T>
const T& element(const syntax::List<T>& list, std::size_t index) {
  std::size_t i = 0;
  for (const auto& item : list) {
    // The index is compared before it is advanced, so 0 is the first element; an index past the
    // end reaches the throw.
    if (i++ == index) return item.value;
  }
  throw std::out_of_range("no such list element");
}

// How the parser renders the path of the first meta item of `list`.
std::string rendered_path(std::string_view list) {
  // The list text is wrapped in a small struct so that the real parser reads it. Only the path of
  // the first entry is rendered: for `foo = 1` the value plays no part in the expected message.
  const syntax::DeriveInput item = parse_item("#[nullwipe(" + std::string(list) + ")] struct S;");
  const syntax::Meta& meta_list = meta_list_of(item.attrs.front().value);
  return str(
      syntax::debug_render(derive::parse_nullwipe_list(arena(), meta_list).front().value.path));
}

std::string unknown(std::string_view list) {
  return "unknown #[nullwipe] attribute type: " + rendered_path(list);
}

std::optional<std::string> settings_failure(std::string_view item) {
  // NoHost stands in for the compiler's side, so the checks run without one. The result is empty
  // when the settings are accepted and holds the error message otherwise.
  return failure_of([&] { derive::NullwipeAttrs::parse(arena(), parse_item(item), NoHost()); });
}

struct PlaceCase {
  std::string_view item;
  std::optional<std::string> message;  // nullopt: accepted
};

TEST(ParseMetaTest, KeywordByPlace) {
  // Where several checks would fail, the expected message shows their order. A repeat is reported
  // before a wrong place: `drop` on an enum and again on its variant gives the duplicate message.
  // A wrong place comes before a wrong form: `bound = 5` on a variant gets the variant message. An
  // empty bound still counts as the first one. Values after `drop` and `skip` do not matter, and a
  // path must match exactly, so `Drop`, `::drop` and `r#drop` are unknown.
  const PlaceCase cases[] = {
      // drop
      {"#[nullwipe(drop)] struct S { a: u8 }", std::nullopt},
      {"enum E { #[nullwipe(drop)] A }", kDropVariant},
      {"struct S { #[nullwipe(drop)] a: u8 }", on_fields("drop", "struct")},
      {"enum E { A(#[nullwipe(drop)] u8) }", on_fields("drop", "enum")},
      {"#[nullwipe(drop)] #[nullwipe(drop)] struct S;", kDropDup},
      {"#[nullwipe(drop)] enum E { #[nullwipe(drop)] A }", kDropDup},
      {"#[nullwipe(drop)] struct S { #[nullwipe(drop)] a: u8 }", kDropDup},
      {"#[nullwipe(drop)] enum E { A(#[nullwipe(drop = 1)] u8) }", kDropDup},
      // bound
      {"#[nullwipe(bound = \"T: MyTrait\")] struct S<T> { a: T }", std::nullopt},
      {"enum E { #[nullwipe(bound = 5)] A }", kBoundVariant},
      {"struct S { #[nullwipe(bound = 5)] a: u8 }", on_fields("bound", "struct")},
      {"enum E { A(#[nullwipe(bound)] u8) }", on_fields("bound", "enum")},
      {"#[nullwipe(bound = \"\", bound = \"T: A\")] struct S;", kBoundDup},
      {"#[nullwipe(bound = \"\")] enum E { #[nullwipe(bound = 5)] A }", kBoundDup},
      {"#[nullwipe(bound = \"T: A\")] struct S { #[nullwipe(bound)] a: u8 }", kBoundDup},
      {"#[nullwipe(bound = \"T: A\")] enum E { A(#[nullwipe(bound = \"\")] u8) }", kBoundDup},
      // skip
      {"#[nullwipe(skip)] struct S;", kSkipItem},
      {"#[nullwipe(skip = \"x\")] enum E {}", kSkipItem},
      {"#[nullwipe(skip(x))] union U { a: u8 }", kSkipItem},
      {"enum E { #[nullwipe(skip = \"x\")] A }", std::nullopt},
      {"struct S { #[nullwipe(skip(x))] a: u8 }", std::nullopt},
      {"enum E { A(#[nullwipe(skip)] u8) }", std::nullopt},
      // any other path
      {"#[nullwipe(foo)] struct S;", unknown("foo")},
      {"enum E { #[nullwipe(foo = 1)] A }", unknown("foo = 1")},
      {"struct S { #[nullwipe(Drop)] a: u8 }", unknown("Drop")},
      {"enum E { A(#[nullwipe(SKIP)] u8) }", unknown("SKIP")},
      {"#[nullwipe(a::drop)] struct S;", unknown("a::drop")},
      {"#[nullwipe(::drop)] struct S;", unknown("::drop")},
      {"#[nullwipe(r#drop)] struct S;", unknown("r#drop")},
      {"#[nullwipe(foo(x))] struct S;", unknown("foo(x)")},
      {"#[nullwipe(drop, foo)] struct S;", unknown("foo")},
  };
  for (const PlaceCase& c : cases) EXPECT_EQ(settings_failure(c.item), c.message) << c.item;
}

TEST(ParseMetaTest, BoundForms) {
  // Each value is placed directly after `bound`, so the empty one tests the bare keyword and " =
  // 5" gives `bound = 5`. Only a plain string literal will do: byte strings, C strings, a literal
  // in parentheses and a sum of two literals all get the same message.
  for (std::string_view value :
       {"", " = 5", "(T: MyTrait)", " = b\"T: MyTrait\"", " = c\"T\"", " = 'c'", " = true",
        " = 1.5", " = (\"T: A\")", " = m!(x)", " = T", " = \"a\" + \"b\""}) {
    EXPECT_EQ(settings_failure("#[nullwipe(bound" + std::string(value) + ")] struct S;"),
              kBoundForm)
        << value;
  }
}

struct RecordCase {
  std::string_view item;
  bool drop_flag;
  // Absent and zero differ: absent means that no bound was written, zero that one was written
  // without predicates, as in `bound = ""`.
  std::optional<std::size_t> explicit_bounds;  // number of predicates when present
};

TEST(ParseMetaTest, Record) {
  // `drop` sets its flag whatever value follows it, and the two settings may come in one attribute
  // or in two. A trailing comma adds no predicate, so "T: A, U: B," counts 2. The last item shows
  // what leaves the record untouched: an empty list, a bare or name-value `nullwipe`, and
  // attributes of another name, even with contents that would not parse as an expression.
  const RecordCase cases[] = {
      {"struct S;", false, std::nullopt},
      {"#[nullwipe(drop = 1)] struct S;", true, std::nullopt},
      {"#[nullwipe(drop(x))] struct S;", true, std::nullopt},
      {"#[nullwipe(drop = \"x\")] struct S;", true, std::nullopt},
      {"#[nullwipe(drop)] #[nullwipe(bound = \"T: MyTrait\")] struct S;", true, 1},
      {"#[nullwipe(drop, bound = \"T: MyTrait\")] struct S;", true, 1},
      {"#[nullwipe(bound = \"\")] struct S;", false, 0},
      {"#[nullwipe(bound = r\"\")] struct S;", false, 0},
      // An empty value is not read, so its suffix is never looked at.
      {"#[nullwipe(bound = \"\"x)] struct S;", false, 0},
      {"#[nullwipe(bound = \" \")] struct S;", false, 0},
      {"#[nullwipe(bound = r#\"T: A, U: B,\"#)] struct S;", false, 2},
      {"#[nullwipe()] #[nullwipe] #[nullwipe = \"drop\"] #[other(1 +)] struct S;", false,
       std::nullopt},
  };
  for (const RecordCase& c : cases) {
    const derive::NullwipeAttrs attrs =
        derive::NullwipeAttrs::parse(arena(), parse_item(c.item), NoHost());
    EXPECT_EQ(attrs.drop_flag, c.drop_flag) << c.item;
    // An assertion, because the count below means something only once both sides agree that bounds
    // are present.
    ASSERT_EQ(attrs.has_explicit_bounds, c.explicit_bounds.has_value()) << c.item;
    if (c.explicit_bounds) {
      EXPECT_EQ(attrs.explicit_bounds.predicates.size(), *c.explicit_bounds) << c.item;
    }
  }
}

TEST(ParseMetaTest, BoundParseFailureRendersTheLiteral) {
  // Three ways to fail inside the literal: no predicate, a suffix after the closing quote, and an
  // unclosed parenthesis.
  for (std::string_view text : {"\"T\"", "\"T: A\"x", "\"T: (\""}) {
    const Token literal = make_literal(text, 99);
    std::string error_text;
    try {
      // Parsing the bounds directly yields the inner error text, which the settings parser is then
      // expected to wrap together with the rendered literal. The test thus fixes the wrapping, not
      // the wording of the inner error.
      derive::parse_bounds_literal(arena(), literal, NoHost());
    } catch (const syntax::ParseError& error) {
      error_text = str(error.text());
    }
    // The text stays empty if nothing was thrown, and the expected message below would then be
    // meaningless.
    ASSERT_FALSE(error_text.empty()) << text;
    EXPECT_EQ(settings_failure("#[nullwipe(bound = " + std::string(text) + ")] struct S;"),
              "error parsing bounds: " + str(syntax::debug_render_lit_str(literal)) + " (" +
                  error_text + ")")
        << text;
  }
  // The host's lexer is asked too.
  EXPECT_EQ(failure_of([] {
              derive::NullwipeAttrs::parse(arena(),
                                           parse_item("#[nullwipe(bound = \"T: A\")] struct S;"),
                                           RejectingHost("no"));
            }),
            "error parsing bounds: " + str(syntax::debug_render_lit_str(make_literal("\"T: A\""))) +
                " (no)");
}

// The whole attribute is rendered, as the parser renders it.
std::string bad_attribute(std::string_view item, std::size_t field_or_npos) {
  const syntax::DeriveInput parsed = parse_item(item);
  const syntax::Attribute* attr = nullptr;
  // npos selects the attributes of the item itself, another value the field at that index of a
  // struct. The last attribute is taken in both cases, so the faulty one must be written last, as
  // after `#[doc = "d"]` in the test below.
  if (field_or_npos == std::string::npos) {
    attr = &parsed.attrs.back().value;
  } else {
    attr = &element(struct_fields(parsed), field_or_npos).attrs.back().value;
  }
  const syntax::Meta& list = meta_list_of(*attr);
  std::string error_text;
  try {
    derive::parse_nullwipe_list(arena(), list);
  } catch (const syntax::ParseError& error) {
    error_text = str(error.text());
  }
  // Only an expectation, since a function that returns a value cannot use the asserting macros.
  EXPECT_FALSE(error_text.empty()) << item;
  return "error parsing attribute: " + str(syntax::debug_render(*attr)) + " (" + error_text + ")";
}

TEST(AttributeWalkTest, FirstFailingCheckWins) {
  // Each item with more than one fault shows which is met first. The item's own attributes come
  // before its fields, a variant's before its fields, and one variant is finished before the next:
  // `oops` on a field of A wins over `drop` on B. Within an attribute, entries are checked from
  // left to right. A union is refused only after its own attributes, and attributes on generic
  // parameters are not visited.
  const PlaceCase cases[] = {
      {"#[nullwipe(,)] struct S;", bad_attribute("#[nullwipe(,)] struct S;", std::string::npos)},
      {"struct S { #[doc = \"d\"] #[nullwipe(skip skip)] a: u8 }",
       bad_attribute("struct S { #[doc = \"d\"] #[nullwipe(skip skip)] a: u8 }", 0)},
      {"struct S { #[nullwipe(skip,,)] a: u8 }",
       bad_attribute("struct S { #[nullwipe(skip,,)] a: u8 }", 0)},
      {"struct S { #[nullwipe(skip)] #[nullwipe(skip)] a: u8 }", kSkipDup},
      {"struct S { #[nullwipe(skip)] #[nullwipe(oops)] a: u8 }", unknown("oops")},
      {"struct S { #[nullwipe(skip, skip)] a: u8, #[nullwipe(drop)] b: u8 }", kSkipDup},
      {"#[nullwipe(oops)] struct S { #[nullwipe(drop)] a: u8 }", unknown("oops")},
      {"#[nullwipe(oops)] union U { a: u8 }", unknown("oops")},
      {"enum E { #[nullwipe(skip)] A(#[nullwipe(skip)] u8), B(#[nullwipe(oops)] u8) }",
       unknown("oops")},
      {"enum E { #[nullwipe(drop)] A(#[nullwipe(oops)] u8) }", kDropVariant},
      {"enum E { A(#[nullwipe(oops)] u8), #[nullwipe(drop)] B }", unknown("oops")},
      // Only the skip checks of variants are left to the match generator.
      {"enum E { #[nullwipe(skip)] A(#[nullwipe(skip)] u8), #[nullwipe(skip, skip)] B }",
       std::nullopt},
      {"struct S<#[nullwipe(oops)] T> { a: T }", std::nullopt},
  };
  for (const PlaceCase& c : cases) EXPECT_EQ(settings_failure(c.item), c.message) << c.item;
}

TEST(AttributeWalkTest, UnionAfterItsOwnAttributes) {
  const std::string_view item = "#[nullwipe(drop)] union U { #[nullwipe(,)] a: u8 }";
  // The valid `drop` passes, then the union is refused before the malformed attribute on its field
  // is looked at. The parsed item is a temporary that lives to the end of the full expression, so
  // the reference from union_data must be rendered within it.
  EXPECT_EQ(settings_failure(item),
            "Unsupported untagged union " +
                str(syntax::debug_render_union(union_data(parse_item(item)))));
}

}  // namespace
}  // namespace nw::derive_test

// The settings that an item's `nullwipe` attributes give the Nullwipe
// derive, with the checks of every keyword in its place.
#include <string>
#include <variant>

#include "derive/internal.hpp"
#include "nullwipe/expr.hpp"
#include "nullwipe/lex.hpp"

namespace nw::derive {

using syntax::Attribute;
using syntax::Field;
using syntax::Meta;
using syntax::Variant;

namespace {

// The word of the field messages: what contains the field.
std::string container_word(const Variant* variant) {
  return variant != nullptr ? "enum" : "struct";
}

std::string misplaced_on_field(std::string_view keyword, const Variant* variant) {
  const std::string word = container_word(variant);
  return "The #[nullwipe(" + std::string(keyword) + ")] attribute is not allowed on " + word +
         " fields. Use it on the containing " + word + " instead.";
}

std::string misplaced_on_variant(std::string_view keyword) {
  return "The #[nullwipe(" + std::string(keyword) +
         ")] attribute is not allowed on enum variants. Use it on the containing enum instead.";
}

// The string literal of `bound = "..."`, raw or not, suffixed or not; null
// for every other form.
const Token* bound_string_literal(const Meta& meta) {
  const auto* name_value = std::get_if<syntax::MetaNameValue>(&meta.meta);
  if (name_value == nullptr || !name_value->value) return nullptr;
  // A literal that a macro substituted (`$b:literal`, `$b:expr`) arrives in
  // invisible groups and is still the literal.
  TokenRange value = name_value->value->tokens;
  while (!value.empty() && value.begin->is_open(Delimiter::None) &&
         value.begin->group_len == value.size()) {
    value = group_contents(value.begin);
  }
  if (value.size() != 1 || value.begin->kind != TokenKind::Literal) return nullptr;
  const Token* literal = value.begin;
  const std::optional<LiteralInfo> info = parse_literal(literal->text);
  if (!info || info->kind != LiteralKind::Str) return nullptr;
  return literal;
}

}  // namespace

void NullwipeAttrs::parse_meta(const Meta& meta, const Variant* variant, const Field* field,
                               const Host& host) {
  const syntax::Path& path = meta.path();
  if (path.is_ident("drop")) {
    if (drop_flag) throw DeriveFailure("duplicate #[nullwipe] drop flags");
    if (field != nullptr) throw DeriveFailure(misplaced_on_field("drop", variant));
    if (variant != nullptr) throw DeriveFailure(misplaced_on_variant("drop"));
    drop_flag = true;
    return;
  }
  if (path.is_ident("bound")) {
    if (explicit_bounds) throw DeriveFailure("duplicate #[nullwipe] bound flags");
    if (field != nullptr) throw DeriveFailure(misplaced_on_field("bound", variant));
    if (variant != nullptr) throw DeriveFailure(misplaced_on_variant("bound"));
    const Token* literal = bound_string_literal(meta);
    if (literal == nullptr) {
      throw DeriveFailure(
          "The #[nullwipe(bound)] attribute expects a name-value syntax with a string literal "
          "value.E.g. #[nullwipe(bound = \"T: MyTrait\")].");
    }
    // An empty text means "no bounds at all"; it is not read, so not even a
    // suffix is refused.
    if (parse_literal(literal->text)->value.empty()) {
      explicit_bounds = Bounds{};
      return;
    }
    try {
      explicit_bounds = parse_bounds_literal(*literal, host);
    } catch (const syntax::ParseError& error) {
      throw DeriveFailure("error parsing bounds: " + syntax::debug_render_lit_str(*literal) + " (" +
                          error.text() + ")");
    }
    return;
  }
  if (path.is_ident("skip")) {
    // Whether a field or variant is skipped is attr_skip's affair.
    if (variant == nullptr && field == nullptr) {
      throw DeriveFailure(
          "The #[nullwipe(skip)] attribute is not allowed on a `struct` or `enum`. Use it on a "
          "field or variant instead.");
    }
    return;
  }
  throw DeriveFailure("unknown #[nullwipe] attribute type: " + syntax::debug_render(path));
}

void NullwipeAttrs::parse_attr(const Attribute& attr, const Variant* variant, const Field* field,
                               const Host& host) {
  const syntax::MetaList* list = nullwipe_list(attr);
  if (list == nullptr) return;
  syntax::Punctuated<Meta> metas;
  try {
    metas = parse_nullwipe_list(*list);
  } catch (const syntax::ParseError& error) {
    throw DeriveFailure("error parsing attribute: " + syntax::debug_render(attr) + " (" +
                        error.text() + ")");
  }
  for (const auto& pair : metas.pairs) parse_meta(pair.value, variant, field, host);
}

NullwipeAttrs NullwipeAttrs::parse(const syntax::DeriveInput& input, const Host& host) {
  NullwipeAttrs attrs;
  BoundAccumulator collector(input.generics);
  for (const Attribute& attr : input.attrs) attrs.parse_attr(attr, nullptr, nullptr, host);

  // A field's attributes are all checked before its skip flag is read; its
  // type feeds the inferred bounds unless the field itself is skipped.
  const auto read_field = [&](const Field& field, const Variant* variant) {
    for (const Attribute& attr : field.attrs) attrs.parse_attr(attr, variant, &field, host);
    if (!attr_skip(field.attrs)) collector.visit_type(*field.ty);
  };
  if (const auto* data = std::get_if<syntax::DataStruct>(&input.data)) {
    for (const auto& pair : data->fields.fields.pairs) read_field(pair.value, nullptr);
  } else if (const auto* data = std::get_if<syntax::DataEnum>(&input.data)) {
    // A variant's own skip is not consulted: the fields of a skipped variant
    // still feed the inferred bounds.
    for (const auto& pair : data->variants.pairs) {
      const Variant& variant = pair.value;
      for (const Attribute& attr : variant.attrs) attrs.parse_attr(attr, &variant, nullptr, host);
      for (const auto& field : variant.fields.fields.pairs) read_field(field.value, &variant);
    }
  } else {
    throw DeriveFailure("Unsupported untagged union " +
                        syntax::debug_render(std::get<syntax::DataUnion>(input.data)));
  }
  attrs.inferred_params = collector.take_found();
  return attrs;
}

}  // namespace nw::derive

// The settings that an item's `nullwipe` attributes give the Nullwipe
// derive, with the checks of every keyword in its place.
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
Str container_word(const Variant* variant) { return variant != nullptr ? "enum" : "struct"; }

Text misplaced_on_field(Str keyword, const Variant* variant) {
  const Str word = container_word(variant);
  return cat({"The #[nullwipe(", keyword, ")] attribute is not allowed on ", word,
              " fields. Use it on the containing ", word, " instead."});
}

Text misplaced_on_variant(Str keyword) {
  return cat({"The #[nullwipe(", keyword,
              ")] attribute is not allowed on enum variants. Use it on the containing enum "
              "instead."});
}

// The string literal of `bound = "..."`, raw or not, suffixed or not; null
// for every other form.
const Token* bound_string_literal(const Meta& meta) {
  if (meta.kind != Meta::Kind::NameValue || meta.value == nullptr) return nullptr;
  // A literal that a macro substituted (`$b:literal`, `$b:expr`) arrives in
  // invisible groups and is still the literal.
  TokenRange value = meta.value->tokens;
  while (!value.empty() && value.begin->is_open(Delimiter::None) &&
         value.begin->group_len == value.size()) {
    value = group_contents(value.begin);
  }
  if (value.size() != 1 || value.begin->kind != TokenKind::Literal) return nullptr;
  const Token* literal = value.begin;
  LiteralInfo info;
  if (!parse_literal(literal->text, info) || info.kind != LiteralKind::Str) return nullptr;
  return literal;
}

// Whether a string literal's value is empty.
bool empty_string(const Token& literal) {
  LiteralInfo info;
  parse_literal(literal.text, info);
  return info.value.empty();
}

}  // namespace

void NullwipeAttrs::parse_meta(Arena& arena, const Meta& meta, const Variant* variant,
                               const Field* field, const Host& host) {
  const syntax::Path& path = meta.path;
  if (path.is_ident("drop")) {
    if (drop_flag) throw DeriveFailure("duplicate #[nullwipe] drop flags");
    if (field != nullptr) throw DeriveFailure(misplaced_on_field("drop", variant));
    if (variant != nullptr) throw DeriveFailure(misplaced_on_variant("drop"));
    drop_flag = true;
    return;
  }
  if (path.is_ident("bound")) {
    if (has_explicit_bounds) throw DeriveFailure("duplicate #[nullwipe] bound flags");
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
    if (empty_string(*literal)) {
      has_explicit_bounds = true;
      explicit_bounds = Bounds{};
      return;
    }
    try {
      explicit_bounds = parse_bounds_literal(arena, *literal, host);
      has_explicit_bounds = true;
    } catch (const syntax::ParseError& error) {
      throw DeriveFailure(cat({"error parsing bounds: ", syntax::debug_render_lit_str(*literal),
                               " (", error.text(), ")"}));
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
  throw DeriveFailure(cat({"unknown #[nullwipe] attribute type: ", syntax::debug_render(path)}));
}

void NullwipeAttrs::parse_attr(Arena& arena, const Attribute& attr, const Variant* variant,
                               const Field* field, const Host& host) {
  const Meta* list = nullwipe_list(attr);
  if (list == nullptr) return;
  syntax::List<Meta> metas;
  try {
    metas = parse_nullwipe_list(arena, *list);
  } catch (const syntax::ParseError& error) {
    throw DeriveFailure(
        cat({"error parsing attribute: ", syntax::debug_render(attr), " (", error.text(), ")"}));
  }
  for (const auto& meta : metas) parse_meta(arena, meta.value, variant, field, host);
}

NullwipeAttrs NullwipeAttrs::parse(Arena& arena, const syntax::DeriveInput& input,
                                   const Host& host) {
  NullwipeAttrs attrs;
  BoundAccumulator collector(input.generics);
  for (const auto& attr : input.attrs) attrs.parse_attr(arena, attr.value, nullptr, nullptr, host);

  // A field's attributes are all checked before its skip flag is read; its
  // type feeds the inferred bounds unless the field itself is skipped.
  const auto read_field = [&](const Field& field, const Variant* variant) {
    for (const auto& attr : field.attrs) attrs.parse_attr(arena, attr.value, variant, &field, host);
    if (!attr_skip(arena, field.attrs)) collector.visit_type(*field.ty);
  };
  switch (input.data.kind) {
    case syntax::Data::Kind::Struct:
      for (const auto& field : input.data.fields.fields) read_field(field.value, nullptr);
      break;
    case syntax::Data::Kind::Enum:
      // A variant's own skip is not consulted: the fields of a skipped variant
      // still feed the inferred bounds.
      for (const auto& item : input.data.variants) {
        const Variant& variant = item.value;
        for (const auto& attr : variant.attrs) {
          attrs.parse_attr(arena, attr.value, &variant, nullptr, host);
        }
        for (const auto& field : variant.fields.fields) read_field(field.value, &variant);
      }
      break;
    case syntax::Data::Kind::Union:
      throw DeriveFailure(
          cat({"Unsupported untagged union ", syntax::debug_render_union(input.data)}));
  }
  attrs.inferred_params = collector.take_found();
  return attrs;
}

}  // namespace nw::derive

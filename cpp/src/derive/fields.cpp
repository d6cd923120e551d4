// The match over `self` that both derives put into their method, its arms,
// and the reading of `skip`.
#include <variant>
#include <vector>

#include "derive/internal.hpp"
#include "nullwipe/quote.hpp"
#include "nullwipe/stack_guard.hpp"

namespace nw::derive {

using syntax::Attribute;
using syntax::DeriveInput;
using syntax::Field;
using syntax::Fields;
using syntax::Meta;
using syntax::MetaList;
using syntax::ParseError;
using syntax::Path;
using syntax::Punctuated;

namespace {

constexpr std::string_view kDuplicateSkip = "duplicate #[nullwipe] skip flags";

// A pattern head and the fields its arm binds.
struct ArmSource {
  TokenStream head;
  const Fields* fields;
};

// A variant yields an arm unless it is marked skip; a skipped variant may not
// also skip one of its fields.
std::optional<ArmSource> select_variant(const Token& name, const syntax::Variant& variant) {
  if (attr_skip(variant.attrs)) {
    for (const auto& pair : variant.fields.fields.pairs) {
      if (attr_skip(pair.value.attrs)) throw DeriveFailure(std::string(kDuplicateSkip));
    }
    return std::nullopt;
  }
  TokenStream head;
  static const QuoteTemplate kPath("#name :: #variant");
  kPath.expand(head, {{"name", name}, {"variant", *variant.ident}});
  return ArmSource{std::move(head), &variant.fields};
}

// An upper bound of the match's token count (skipped fields write less), so
// that the stream is allocated once instead of regrown, moving every token,
// as it fills.
std::size_t match_size_bound(const std::vector<ArmSource>& arms, const TokenStream& method) {
  // `match self {` `}` and `_ => {}`.
  std::size_t size = 9;
  for (const ArmSource& arm : arms) {
    // `#[allow(a, b)]` (9), the head, the bindings' and the calls' groups
    // (4), `=>` (2) and the comma between arms; per field its binding and
    // comma, and `binding . METHOD ()` with its semicolon.
    size += 16 + arm.head.size() + arm.fields->fields.pairs.size() * (7 + method.size());
  }
  return size;
}

}  // namespace

const MetaList* nullwipe_list(const Attribute& attr) {
  const auto* list = std::get_if<MetaList>(&attr.meta.meta);
  if (list == nullptr || !list->path.is_ident("nullwipe")) return nullptr;
  return list;
}

Punctuated<Meta> parse_nullwipe_list(const MetaList& list) {
  syntax::ParseState state;
  Punctuated<Meta> metas;
  try {
    metas = syntax::parse_meta_list(list.inner(), state);
  } catch (const NestingTooDeep& error) {
    throw ParseError(error.what(), list.group->span, list.group->span);
  }
  return metas;
}

bool attr_skip(const std::vector<Attribute>& attrs) {
  bool found = false;
  // Every attribute is read, even after a skip: a later repeat or a later
  // list that does not parse must still fail.
  for (const Attribute& attr : attrs) {
    const MetaList* list = nullwipe_list(attr);
    if (list == nullptr) continue;
    Punctuated<Meta> metas;
    try {
      metas = parse_nullwipe_list(*list);
    } catch (const ParseError& error) {
      throw DeriveFailure("error parsing attribute: " + syntax::debug_render(*list) + " (" +
                          error.text() + ")");
    }
    for (const auto& pair : metas.pairs) {
      const auto* path = std::get_if<Path>(&pair.value.meta);
      if (path == nullptr || !path->is_ident("skip")) continue;
      if (found) throw DeriveFailure(std::string(kDuplicateSkip));
      found = true;
    }
  }
  return found;
}

Token field_ident(std::size_t position, const Field& field) {
  if (field.ident != nullptr) return *field.ident;
  return format_ident("__nullwipe_field_", position);
}

void build_arm(TokenStream& out, const TokenStream& head, const Fields& fields,
               const TokenStream& method) {
  // Written straight into `out`, a field at a time: building each call and
  // arm as a stream of its own and quoting it in copied every token of the
  // match once per level.
  static const QuoteTemplate kAttrsAndHead("#[allow(unused_variables, unused_assignments)] #head");
  kAttrsAndHead.expand(out, {{"head", head}});

  const auto& pairs = fields.fields.pairs;
  if (fields.kind != Fields::Kind::Unit) {
    const GroupWriter bindings(
        out, fields.kind == Fields::Kind::Named ? Delimiter::Brace : Delimiter::Parenthesis);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      if (i > 0) out.punct(',', Spacing::Alone);
      out.push(field_ident(i, pairs[i].value));
    }
  }

  out.punct('=', Spacing::Joint);
  out.punct('>', Spacing::Alone);
  const GroupWriter calls(out, Delimiter::Brace);
  bool first = true;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Field& field = pairs[i].value;
    if (attr_skip(field.attrs)) continue;
    if (!first) out.punct(';', Spacing::Alone);
    first = false;
    static const QuoteTemplate kCall("#binding . #method ()");
    kCall.expand(out, {{"binding", field_ident(i, field)}, {"method", method}});
  }
}

TokenStream generate_fields(const DeriveInput& input, TokenStream method) {
  const Token& name = *input.ident;
  std::vector<ArmSource> arm_list;
  if (const auto* data = std::get_if<syntax::DataStruct>(&input.data)) {
    TokenStream head;
    head.push(name);
    arm_list.push_back({std::move(head), &data->fields});
  } else if (const auto* data = std::get_if<syntax::DataEnum>(&input.data)) {
    // Every variant is selected before any arm is built, so variant faults
    // come before the field faults that building an arm finds.
    for (const auto& pair : data->variants.pairs) {
      if (auto source = select_variant(name, pair.value)) arm_list.push_back(std::move(*source));
    }
  } else {
    throw DeriveFailure("Cannot generate fields for untagged union " +
                        syntax::debug_render(std::get<syntax::DataUnion>(input.data)));
  }

  // `match self { ARM, ARM _ => {} }`
  TokenStream out;
  out.reserve(match_size_bound(arm_list, method));
  out.ident("match");
  out.ident("self");
  {
    const GroupWriter arms(out, Delimiter::Brace);
    for (std::size_t i = 0; i < arm_list.size(); ++i) {
      if (i > 0) out.punct(',', Spacing::Alone);
      build_arm(out, arm_list[i].head, *arm_list[i].fields, method);
    }
    static const QuoteTemplate kWildcardArm("_ => {}");
    kWildcardArm.expand(out);
  }
  return out;
}

}  // namespace nw::derive

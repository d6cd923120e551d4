// The match over `self` that both derives put into their method, its arms,
// and the reading of `skip`.
#include "derive/internal.hpp"
#include "nullwipe/quote.hpp"
#include "nullwipe/stack_guard.hpp"

namespace nw::derive {

using syntax::Attribute;
using syntax::DeriveInput;
using syntax::Field;
using syntax::Fields;
using syntax::List;
using syntax::Meta;
using syntax::ParseError;

namespace {

constexpr Str kDuplicateSkip = "duplicate #[nullwipe] skip flags";

// A pattern head and the fields its arm binds.
struct ArmSource {
  TokenRange head;
  const Fields* fields;
};

// A variant yields an arm unless it is marked skip; a skipped variant may not
// also skip one of its fields. The arm's head is written to `heads`.
bool select_variant(Arena& arena, const Token& name, const syntax::Variant& variant,
                    TokenStream& heads) {
  if (attr_skip(arena, variant.attrs)) {
    for (const auto& item : variant.fields.fields) {
      if (attr_skip(arena, item.value.attrs)) throw DeriveFailure(kDuplicateSkip);
    }
    return false;
  }
  static const QuoteTemplate kPath("#name :: #variant");
  kPath.expand(heads, {{"name", name}, {"variant", *variant.ident}});
  return true;
}

// An upper bound of the match's token count (skipped fields write less), so
// that the stream is allocated once instead of regrown, moving every token,
// as it fills.
std::size_t match_size_bound(const Vec<ArmSource>& arms, const TokenStream& method) {
  // `match self {` `}` and `_ => {}`.
  std::size_t size = 9;
  for (const ArmSource& arm : arms) {
    // `#[allow(a, b)]` (9), the head, the bindings' and the calls' groups
    // (4), `=>` (2) and the comma between arms; per field its binding and
    // comma, and `binding . METHOD ()` with its semicolon.
    size += 16 + arm.head.size() + arm.fields->fields.size() * (7 + method.size());
  }
  return size;
}

}  // namespace

const Meta* nullwipe_list(const Attribute& attr) {
  const Meta* meta = attr.meta;
  if (meta->kind != Meta::Kind::List || !meta->path.is_ident("nullwipe")) return nullptr;
  return meta;
}

List<Meta> parse_nullwipe_list(Arena& arena, const Meta& list) {
  syntax::ParseState state(arena);
  try {
    return syntax::parse_meta_list(list.inner(), state);
  } catch (const NestingTooDeep& error) {
    throw ParseError(error.what(), list.group->span, list.group->span);
  }
}

bool attr_skip(Arena& arena, const List<Attribute>& attrs) {
  bool found = false;
  // Every attribute is read, even after a skip: a later repeat or a later
  // list that does not parse must still fail.
  for (const auto& attr : attrs) {
    const Meta* list = nullwipe_list(attr.value);
    if (list == nullptr) continue;
    List<Meta> metas;
    try {
      metas = parse_nullwipe_list(arena, *list);
    } catch (const ParseError& error) {
      throw DeriveFailure(cat({"error parsing attribute: ", syntax::debug_render_meta_list(*list),
                               " (", error.text(), ")"}));
    }
    for (const auto& meta : metas) {
      if (meta.value.kind != Meta::Kind::Path || !meta.value.path.is_ident("skip")) continue;
      if (found) throw DeriveFailure(kDuplicateSkip);
      found = true;
    }
  }
  return found;
}

Token field_ident(Arena& arena, std::size_t position, const Field& field) {
  if (field.ident != nullptr) return *field.ident;
  return format_ident(arena, "__nullwipe_field_", position);
}

void build_arm(Arena& arena, TokenStream& out, TokenRange head, const Fields& fields,
               const TokenStream& method) {
  // Written straight into `out`, a field at a time: building each call and
  // arm as a stream of its own and quoting it in copied every token of the
  // match once per level.
  static const QuoteTemplate kAttrsAndHead("#[allow(unused_variables, unused_assignments)] #head");
  kAttrsAndHead.expand(out, {{"head", head}});

  if (fields.kind != Fields::Kind::Unit) {
    const GroupWriter bindings(
        out, fields.kind == Fields::Kind::Named ? Delimiter::Brace : Delimiter::Parenthesis);
    std::size_t i = 0;
    for (const auto& item : fields.fields) {
      if (i > 0) out.punct(',', Spacing::Alone);
      out.push(field_ident(arena, i++, item.value));
    }
  }

  out.punct('=', Spacing::Joint);
  out.punct('>', Spacing::Alone);
  const GroupWriter calls(out, Delimiter::Brace);
  bool first = true;
  std::size_t i = 0;
  for (const auto& item : fields.fields) {
    const Field& field = item.value;
    const std::size_t position = i++;
    if (attr_skip(arena, field.attrs)) continue;
    if (!first) out.punct(';', Spacing::Alone);
    first = false;
    static const QuoteTemplate kCall("#binding . #method ()");
    kCall.expand(out, {{"binding", field_ident(arena, position, field)}, {"method", method}});
  }
}

TokenStream generate_fields(Arena& arena, const DeriveInput& input, const TokenStream& method) {
  const Token& name = *input.ident;
  // Every arm's head is written into one stream first, so that variant
  // faults come before the field faults that building an arm finds.
  TokenStream heads;
  Vec<std::size_t> head_ends;
  Vec<const Fields*> arm_fields;
  switch (input.data.kind) {
    case syntax::Data::Kind::Struct:
      heads.push(name);
      head_ends.push_back(heads.size());
      arm_fields.push_back(&input.data.fields);
      break;
    case syntax::Data::Kind::Enum:
      for (const auto& item : input.data.variants) {
        if (select_variant(arena, name, item.value, heads)) {
          head_ends.push_back(heads.size());
          arm_fields.push_back(&item.value.fields);
        }
      }
      break;
    case syntax::Data::Kind::Union:
      throw DeriveFailure(cat(
          {"Cannot generate fields for untagged union ", syntax::debug_render_union(input.data)}));
  }
  Vec<ArmSource> arms;
  for (std::size_t i = 0, start = 0; i < head_ends.size(); start = head_ends[i++]) {
    arms.push_back(
        {TokenRange{heads.begin() + start, heads.begin() + head_ends[i]}, arm_fields[i]});
  }

  // `match self { ARM, ARM _ => {} }`
  TokenStream out;
  out.reserve(match_size_bound(arms, method));
  out.ident("match");
  out.ident("self");
  {
    const GroupWriter group(out, Delimiter::Brace);
    for (std::size_t i = 0; i < arms.size(); ++i) {
      if (i > 0) out.punct(',', Spacing::Alone);
      build_arm(arena, out, arms[i].head, *arms[i].fields, method);
    }
    static const QuoteTemplate kWildcardArm("_ => {}");
    kWildcardArm.expand(out);
  }
  return out;
}

}  // namespace nw::derive

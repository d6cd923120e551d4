// `#[derive(Nullwipe)]`: the `::nullwipe::Nullwipe` implementation, and the
// `Drop` implementation of the deprecated drop flag.
#include "derive/internal.hpp"
#include "nullwipe/quote.hpp"

namespace nw {

namespace derive {

TokenStream derive_nullwipe_impl(Arena& arena, syntax::DeriveInput input, const Host& host) {
  NullwipeAttrs attrs = NullwipeAttrs::parse(arena, input, host);

  // An explicit list, even an empty one, replaces inference entirely. Its
  // commas stay behind: the where-clause writes its own. The item is ours,
  // so its own generics are extended in place.
  syntax::WhereClause& where_clause = input.generics.make_where_clause(arena);
  if (attrs.has_explicit_bounds) {
    for (const auto& item : attrs.explicit_bounds.predicates) {
      syntax::append_predicate(arena, where_clause, item.value);
    }
  } else {
    for (const Token& param : attrs.inferred_params) {
      syntax::append_predicate(arena, where_clause, inferred_predicate(arena, param));
    }
  }

  const Token name = *input.ident;
  const SplitGenerics split(input.generics);
  const QuoteBindings header = {{"impl_generics", split.impl_generics},
                                {"name", name},
                                {"type_generics", split.type_generics},
                                {"where_clause", split.where_clause}};
  TokenStream drop_impl;
  if (attrs.drop_flag) {
    static const QuoteTemplate kDropImpl(
        "#[doc(hidden)] impl #impl_generics Drop for #name #type_generics #where_clause { "
        "fn drop(&mut self) { self.nullwipe() } }");
    kDropImpl.expand(drop_impl, header);
  }

  TokenStream method;
  method.ident("nullwipe");
  const TokenStream body = generate_fields(arena, input, method);
  TokenStream out;
  // One allocation: the template's own tokens are far fewer than this
  // allowance.
  out.reserve(body.size() + split.size() + drop_impl.size() + 64);
  static const QuoteTemplate kImpl(
      "impl #impl_generics ::nullwipe::Nullwipe for #name #type_generics #where_clause { "
      "fn nullwipe(&mut self) { #body } }");
  kImpl.expand(out, {{"impl_generics", split.impl_generics},
                     {"name", name},
                     {"type_generics", split.type_generics},
                     {"where_clause", split.where_clause},
                     {"body", body}});
  out.append(drop_impl);
  return out;
}

}  // namespace derive

TokenStream derive_nullwipe(Arena& arena, const TokenStream& input, const Host& host) {
  syntax::DeriveInput item;
  TokenStream error;
  if (!derive::parse_item(arena, input, item, error)) return error;
  return derive::derive_nullwipe_impl(arena, item, host);
}

}  // namespace nw

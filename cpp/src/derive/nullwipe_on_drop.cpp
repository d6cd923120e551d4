// `#[derive(NullwipeOnDrop)]`: a `Drop` implementation that wipes every field
// not marked skip, and the marker implementation.
#include "derive/internal.hpp"
#include "nullwipe/quote.hpp"

namespace nw {

namespace derive {

using syntax::DeriveInput;

SplitGenerics::SplitGenerics(const syntax::Generics& generics) {
  syntax::print_impl_generics(generics, impl_generics);
  syntax::print_type_generics(generics, type_generics);
  syntax::print_where_clause(generics, where_clause);
}

bool parse_item(Arena& arena, const TokenStream& input, DeriveInput& item, TokenStream& error) {
  try {
    item = syntax::parse_derive_input(arena, input);
    return true;
  } catch (const syntax::ParseError& parse_error) {
    error = parse_error.to_compile_error(arena);
    return false;
  }
}

void impl_nullwipe_on_drop(TokenStream& out, const Token& name, const SplitGenerics& split) {
  static const QuoteTemplate kMarkerImpl(
      "#[doc(hidden)] impl #impl_generics ::nullwipe::NullwipeOnDrop for #name #type_generics "
      "#where_clause {}");
  kMarkerImpl.expand(out, {{"impl_generics", split.impl_generics},
                           {"name", name},
                           {"type_generics", split.type_generics},
                           {"where_clause", split.where_clause}});
}

TokenStream derive_nullwipe_on_drop_impl(Arena& arena, const DeriveInput& input) {
  // The match comes first so that every fault of the skip flags is raised
  // before any other output is built.
  TokenStream method;
  method.ident("nullwipe_or_on_drop");
  const TokenStream body = generate_fields(arena, input, method);

  // The item's own generics, unextended: this derive adds no bounds.
  const SplitGenerics split(input.generics);
  const Token name = *input.ident;
  static const QuoteTemplate kDropImpl(
      "impl #impl_generics Drop for #name #type_generics #where_clause { fn drop(&mut self) { "
      "use ::nullwipe::__internal::AssertNullwipe; "
      "use ::nullwipe::__internal::AssertNullwipeOnDrop; #body } }");
  TokenStream out;
  // Both implementations in one allocation: the templates' own tokens are
  // far fewer than this allowance for each header.
  out.reserve(body.size() + 2 * (split.size() + 64));
  kDropImpl.expand(out, {{"impl_generics", split.impl_generics},
                         {"name", name},
                         {"type_generics", split.type_generics},
                         {"where_clause", split.where_clause},
                         {"body", body}});
  impl_nullwipe_on_drop(out, name, split);
  return out;
}

}  // namespace derive

TokenStream derive_nullwipe_on_drop(Arena& arena, const TokenStream& input, const Host& /*host*/) {
  syntax::DeriveInput item;
  TokenStream error;
  if (!derive::parse_item(arena, input, item, error)) return error;
  return derive::derive_nullwipe_on_drop_impl(arena, item);
}

}  // namespace nw

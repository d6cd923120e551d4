// Which type parameters a field's type names directly, and the predicate
// inferred for each.
#include <memory>

#include "derive/internal.hpp"

namespace nw::derive {

void BoundAccumulator::visit_path(const syntax::Path& path) {
  // Not descending is the point: a parameter inside generic arguments
  // (`Vec<T>`) is left to the bounds of the type that takes it.
  if (path.segments.size() != 1) return;
  const std::string name = path.segments.pairs.front().value.ident->ident_text();
  for (const auto& pair : item_generics_.params.pairs) {
    const syntax::TypeParam* param = pair.value.as_type();
    if (param == nullptr || param->ident->ident_text() != name) continue;
    bool known = false;
    for (const Token& found : found_params_) known = known || found.ident_text() == name;
    if (!known) found_params_.push_back(*param->ident);
  }
}

syntax::WherePredicate inferred_predicate(const Token& param) {
  auto tokens = std::make_shared<TokenStream>();
  tokens->push(param);
  tokens->punct(':', Spacing::Alone);
  tokens->ident("Nullwipe");
  const std::shared_ptr<const TokenStream> owner = std::move(tokens);
  try {
    syntax::WherePredicate predicate = syntax::parse_where_predicate(owner);
    if (!predicate.owner) predicate.owner = owner;
    return predicate;
  } catch (const syntax::ParseError& error) {
    // Cannot happen for a name the parser accepted as a type parameter.
    throw DeriveFailure(error.text());
  }
}

}  // namespace nw::derive

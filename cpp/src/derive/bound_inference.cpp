// Which type parameters a field's type names directly, and the predicate
// inferred for each.
#include <memory>

#include "derive/internal.hpp"

namespace nw::derive {

BoundAccumulator::BoundAccumulator(const syntax::Generics& item_generics) {
  for (const auto& pair : item_generics.params.pairs) {
    if (const syntax::TypeParam* param = pair.value.as_type()) {
      type_params_.emplace(param->ident->ident_text(), param->ident);
    }
  }
}

void BoundAccumulator::visit_path(const syntax::Path& path) {
  // Not descending is the point: a parameter inside generic arguments
  // (`Vec<T>`) is left to the bounds of the type that takes it.
  if (path.segments.size() != 1) return;
  std::string name = path.segments.pairs.front().value.ident->ident_text();
  const auto param = type_params_.find(name);
  if (param == type_params_.end()) return;
  if (found_names_.insert(std::move(name)).second) found_params_.push_back(*param->second);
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

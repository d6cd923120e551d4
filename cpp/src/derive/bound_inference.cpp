// Which type parameters a field's type names directly, and the predicate
// inferred for each.
#include "derive/internal.hpp"

namespace nw::derive {

namespace {

// FNV-1a over the identifier as written (`r#` included).
std::size_t ident_hash(const Token& ident) {
  std::size_t hash = ident.raw ? 0x9e3779b97f4a7c15u : 0xcbf29ce484222325u;
  for (char c : ident.text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return hash;
}

bool same_ident(const Token& a, const Token& b) { return a.raw == b.raw && a.text == b.text; }

}  // namespace

BoundAccumulator::BoundAccumulator(const syntax::Generics& item_generics) {
  std::size_t count = 0;
  for (const auto& item : item_generics.params) count += item.value.is_type() ? 1 : 0;
  if (count == 0) return;
  std::size_t capacity = 8;
  while (capacity < 2 * count) capacity *= 2;
  slots_.resize(capacity);
  for (const auto& item : item_generics.params) {
    if (!item.value.is_type()) continue;
    // The first parameter of each name is the one recorded.
    Slot* slot = find_slot(*item.value.ident);
    if (slot->param == nullptr) slot->param = item.value.ident;
  }
}

BoundAccumulator::Slot* BoundAccumulator::find_slot(const Token& name) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = ident_hash(name) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.param == nullptr || same_ident(*slot.param, name)) return &slot;
  }
}

void BoundAccumulator::visit_path(const syntax::Path& path) {
  // Not descending is the point: a parameter inside generic arguments
  // (`Vec<T>`) is left to the bounds of the type that takes it.
  if (path.segments.size() != 1 || slots_.empty()) return;
  Slot* slot = find_slot(*path.segments.front().value.ident);
  if (slot->param == nullptr || slot->found) return;
  slot->found = true;
  found_params_.push_back(*slot->param);
}

syntax::WherePredicate inferred_predicate(Arena& arena, const Token& param) {
  TokenStream tokens;
  tokens.push(param);
  tokens.punct(':', Spacing::Alone);
  tokens.ident("Nullwipe");
  const TokenRange kept = keep_tokens(arena, tokens);
  syntax::ParseState state(arena);
  syntax::ParseStream input(kept, state);
  try {
    syntax::WherePredicate predicate = syntax::parse_where_predicate(input);
    state.throw_if_unread();
    input.expect_end();
    return predicate;
  } catch (const syntax::ParseError& error) {
    // Cannot happen for a name the parser accepted as a type parameter.
    throw DeriveFailure(error.text());
  }
}

TokenRange keep_tokens(Arena& arena, const TokenStream& tokens) {
  auto* kept = static_cast<Token*>(arena.allocate(tokens.size() * sizeof(Token), alignof(Token)));
  if (!tokens.empty())
    std::memcpy(static_cast<void*>(kept), tokens.begin(), tokens.size() * sizeof(Token));
  return {kept, kept + tokens.size()};
}

}  // namespace nw::derive

// The generics of an implementation header, and extending a where-clause.
#include "nullwipe/syntax.hpp"

namespace nw::syntax {

WhereClause& Generics::make_where_clause() {
  if (!where_clause) where_clause = WhereClause{make_ident("where", kCallSite), {}};
  return *where_clause;
}

void append_predicate(WhereClause& where_clause, WherePredicate predicate) {
  auto& pairs = where_clause.predicates.pairs;
  if (!pairs.empty() && !pairs.back().punct) {
    pairs.back().punct = make_punct(',', Spacing::Alone, kCallSite);
  }
  pairs.push_back({std::move(predicate), std::nullopt});
}

namespace {

bool is_lifetime(const GenericParam& param) {
  return std::holds_alternative<LifetimeParam>(param.param);
}

void push_punct(const std::optional<Token>& punct, TokenStream& out) {
  if (punct) out.push(*punct);
}

// Lifetimes first, then type and const parameters, each with the comma that
// followed it; a comma is inserted between the two runs when the last
// lifetime printed has none. `write` prints one parameter.
template <class Write>
void print_params(const Generics& generics, TokenStream& out, Write write) {
  if (generics.params.empty()) return;
  out.push(*generics.lt);
  bool comma_pending = false;
  bool any_lifetime = false;
  for (const auto& pair : generics.params.pairs) {
    if (!is_lifetime(pair.value)) continue;
    write(pair.value, out);
    push_punct(pair.punct, out);
    any_lifetime = true;
    comma_pending = !pair.punct.has_value();
  }
  for (const auto& pair : generics.params.pairs) {
    if (is_lifetime(pair.value)) continue;
    if (any_lifetime && comma_pending) {
      out.punct(',', Spacing::Alone, kCallSite);
      comma_pending = false;
    }
    write(pair.value, out);
    push_punct(pair.punct, out);
  }
  out.push(*generics.gt);
}

}  // namespace

void print_impl_generics(const Generics& generics, TokenStream& out) {
  print_params(generics, out,
               [](const GenericParam& param, TokenStream& o) { o.append(param.without_default); });
}

void print_type_generics(const Generics& generics, TokenStream& out) {
  print_params(generics, out, [](const GenericParam& param, TokenStream& o) {
    std::visit(
        [&](const auto& p) {
          using P = std::decay_t<decltype(p)>;
          if constexpr (std::is_same_v<P, LifetimeParam>) {
            o.append(p.lifetime.tokens);
          } else {
            o.push(*p.ident);
          }
        },
        param.param);
  });
}

void print_where_clause(const Generics& generics, TokenStream& out) {
  if (!generics.where_clause || generics.where_clause->predicates.empty()) return;
  const WhereClause& clause = *generics.where_clause;
  out.push(clause.where_token);
  for (const auto& pair : clause.predicates.pairs) {
    out.append(pair.value.tokens);
    push_punct(pair.punct, out);
  }
}

}  // namespace nw::syntax

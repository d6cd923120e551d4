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

template <class T>
void print_punctuated(const Punctuated<T>& list, TokenStream& out) {
  for (const auto& pair : list.pairs) {
    out.append(pair.value.tokens);
    push_punct(pair.punct, out);
  }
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

// A `:` with no bounds after it ends the parameter's run; the header leaves
// it out, as it prints a colon only before bounds.
bool ends_in_bare_colon(const GenericParam& param) {
  if (const auto* p = std::get_if<LifetimeParam>(&param.param)) {
    return p->colon != nullptr && p->bounds.empty();
  }
  if (const auto* p = std::get_if<TypeParam>(&param.param)) {
    return p->colon != nullptr && p->bounds.empty();
  }
  return false;
}

}  // namespace

void print_impl_generics(const Generics& generics, TokenStream& out) {
  print_params(generics, out, [](const GenericParam& param, TokenStream& o) {
    TokenRange run = param.without_default;
    if (ends_in_bare_colon(param)) --run.end;
    o.append(run);
  });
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
  print_punctuated(clause.predicates, out);
}

namespace {

void print_fields(const Fields& fields, TokenStream& out) {
  if (fields.kind == Fields::Kind::Unit) return;
  GroupWriter group(out, fields.group->delimiter, fields.group->span);
  print_punctuated(fields.fields, out);
}

void print_where(const Generics& generics, TokenStream& out) {
  if (!generics.where_clause) return;
  out.push(generics.where_clause->where_token);
  print_punctuated(generics.where_clause->predicates, out);
}

}  // namespace

void print(const DeriveInput& node, TokenStream& out) {
  for (const Attribute& attr : node.attrs) out.append(attr.tokens);
  out.append(node.vis.tokens);
  const Generics& generics = node.generics;
  auto head = [&](const Token* keyword) {
    out.push(*keyword);
    out.push(*node.ident);
    if (generics.lt != nullptr) {
      out.push(*generics.lt);
      print_punctuated(generics.params, out);
      out.push(*generics.gt);
    }
  };
  std::visit(
      [&](const auto& data) {
        using D = std::decay_t<decltype(data)>;
        if constexpr (std::is_same_v<D, DataStruct>) {
          head(data.struct_token);
          if (data.fields.kind == Fields::Kind::Unnamed) {
            print_fields(data.fields, out);
            print_where(generics, out);
          } else {
            print_where(generics, out);
            print_fields(data.fields, out);
          }
          if (data.semi != nullptr) out.push(*data.semi);
        } else if constexpr (std::is_same_v<D, DataEnum>) {
          head(data.enum_token);
          print_where(generics, out);
          GroupWriter group(out, Delimiter::Brace, data.brace->span);
          print_punctuated(data.variants, out);
        } else {
          head(data.union_token);
          print_where(generics, out);
          print_fields(data.fields, out);
        }
      },
      node.data);
}

}  // namespace nw::syntax

// The generics of an implementation header, and extending a where-clause.
#include "nullwipe/syntax.hpp"

namespace nw::syntax {

// Turns a parsed item back into tokens and prints the generics an implementation header needs.
// print() writes the whole item from the token runs and single tokens its nodes recorded, which is
// what the reparse probe compares with its input. print_impl_generics and print_type_generics
// share print_params and differ only in the form given to print_param. To extend a where-clause,
// call make_where_clause, which creates the clause once and afterwards returns the same one, and
// pass the result to append_predicate.
WhereClause& Generics::make_where_clause(Arena& arena) {
  if (where_clause == nullptr) {
    where_clause = arena.make<WhereClause>();
    where_clause->where_token = arena.make<Token>(make_ident("where", kCallSite));
  }
  return *where_clause;
}

// Gives the last predicate a comma only if it has none: `T: A` followed by `U: B` becomes `T: A,
// U: B`, and a trailing comma already there is reused.
void append_predicate(Arena& arena, WhereClause& where_clause, const WherePredicate& predicate) {
  List<WherePredicate>& predicates = where_clause.predicates;
  if (!predicates.empty() && predicates.back().punct == nullptr) {
    predicates.back().punct = arena.make<Token>(make_punct(',', Spacing::Alone, kCallSite));
  }
  predicates.push(arena, predicate);
}

namespace {

bool is_lifetime(const GenericParam& param) { return param.kind == GenericParam::Kind::Lifetime; }

void push_punct(const Token* punct, TokenStream& out) {
  if (punct != nullptr) out.push(*punct);
}

template <class T>
void print_punctuated(const List<T>& list, TokenStream& out) {
  for (const auto& item : list) {
    out.append(item.value.tokens);
    push_punct(item.punct, out);
  }
}

// A `:` with no bounds after it ends the parameter's run; the header leaves
// it out, as it prints a colon only before bounds.
bool ends_in_bare_colon(const GenericParam& param) {
  switch (param.kind) {
    case GenericParam::Kind::Lifetime:
      return param.colon != nullptr && param.lifetime_bounds.empty();
    case GenericParam::Kind::Type:
      return param.colon != nullptr && param.bounds.empty();
    case GenericParam::Kind::Const:
      break;
  }
  return false;
}

// How print_params writes one parameter.
enum class ParamForm { Impl, Type };

void print_param(const GenericParam& param, ParamForm form, TokenStream& out) {
  if (form == ParamForm::Impl) {
    TokenRange run = param.without_default;
    // The bare colon is the last token of the run, so shortening the run by one drops it: `T: =
    // u8` prints as `T`.
    if (ends_in_bare_colon(param)) --run.end;
    out.append(run);
  } else if (is_lifetime(param)) {
    // Only the lifetime's own tokens, so `'a: 'b` prints as `'a`.
    out.append(param.lifetime.tokens);
  } else {
    out.push(*param.ident);
  }
}

// Lifetimes first, then type and const parameters, each with the comma that
// followed it; a comma is inserted between the two runs when the last
// lifetime printed has none.
void print_params(const Generics& generics, ParamForm form, TokenStream& out) {
  // An empty `<>` prints nothing here, unlike in print().
  if (generics.params.empty()) return;
  out.push(*generics.lt);
  bool comma_pending = false;
  bool any_lifetime = false;
  for (const auto& item : generics.params) {
    if (!is_lifetime(item.value)) continue;
    print_param(item.value, form, out);
    push_punct(item.punct, out);
    any_lifetime = true;
    // Holds the state of the last lifetime printed, since later turns overwrite it. For `<T, 'a>`
    // the lifetime had no comma, so one is inserted and the result is `<'a, T,>`.
    comma_pending = item.punct == nullptr;
  }
  for (const auto& item : generics.params) {
    if (is_lifetime(item.value)) continue;
    if (any_lifetime && comma_pending) {
      out.punct(',', Spacing::Alone, kCallSite);
      comma_pending = false;
    }
    print_param(item.value, form, out);
    push_punct(item.punct, out);
  }
  out.push(*generics.gt);
}

}  // namespace

// For `<'a, T: Copy = u8, const N: usize>` this writes `<'a, T: Copy, const N: usize>`: bounds
// stay and defaults go.
void print_impl_generics(const Generics& generics, TokenStream& out) {
  print_params(generics, ParamForm::Impl, out);
}

// For the same parameters this writes `<'a, T, N>`, the arguments that follow the type's name.
void print_type_generics(const Generics& generics, TokenStream& out) {
  print_params(generics, ParamForm::Type, out);
}

// A clause without predicates prints nothing, so no lone `where` reaches the header.
void print_where_clause(const Generics& generics, TokenStream& out) {
  if (generics.where_clause == nullptr || generics.where_clause->predicates.empty()) return;
  const WhereClause& clause = *generics.where_clause;
  out.push(*clause.where_token);
  print_punctuated(clause.predicates, out);
}

namespace {

void print_fields(const Fields& fields, TokenStream& out) {
  if (fields.kind == Fields::Kind::Unit) return;
  // The delimiter comes from the source group, so one routine serves both `(A, B)` and `{ a: A }`.
  GroupWriter group(out, fields.group->delimiter, fields.group->span);
  print_punctuated(fields.fields, out);
}

// Keeps a `where` that has no predicates, because print() must give back the item as it was
// written.
void print_where(const Generics& generics, TokenStream& out) {
  if (generics.where_clause == nullptr) return;
  out.push(*generics.where_clause->where_token);
  print_punctuated(generics.where_clause->predicates, out);
}

}  // namespace

void print(const DeriveInput& node, TokenStream& out) {
  for (const auto& item : node.attrs) out.append(item.value.tokens);
  out.append(node.vis.tokens);
  const Generics& generics = node.generics;
  const Data& data = node.data;
  out.push(*data.keyword);
  out.push(*node.ident);
  // Tests the `<` token rather than the parameters, so that an empty `<>` is printed too.
  if (generics.lt != nullptr) {
    out.push(*generics.lt);
    print_punctuated(generics.params, out);
    out.push(*generics.gt);
  }
  switch (data.kind) {
    case Data::Kind::Struct:
      // A tuple struct has its where-clause after the fields, `struct A<T>(T) where T: Copy;`,
      // while braces come after the clause. A unit struct takes the other branch, where
      // print_fields writes nothing.
      if (data.fields.kind == Fields::Kind::Unnamed) {
        print_fields(data.fields, out);
        print_where(generics, out);
      } else {
        print_where(generics, out);
        print_fields(data.fields, out);
      }
      if (data.semi != nullptr) out.push(*data.semi);
      break;
    case Data::Kind::Enum: {
      print_where(generics, out);
      GroupWriter group(out, Delimiter::Brace, data.brace->span);
      print_punctuated(data.variants, out);
      break;
    }
    case Data::Kind::Union:
      print_where(generics, out);
      print_fields(data.fields, out);
      break;
  }
}

}  // namespace nw::syntax

// Derive inputs: structs, enums and unions, and the parse entry points.
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"
#include "syntax/node_members.hpp"

namespace nw::syntax {

// Defined here once rather than in every file that handles these nodes.
NW_DEFINE_SPECIAL_MEMBERS(Field)
NW_DEFINE_SPECIAL_MEMBERS(Fields)
NW_DEFINE_SPECIAL_MEMBERS(Variant)
NW_DEFINE_SPECIAL_MEMBERS(DataStruct)
NW_DEFINE_SPECIAL_MEMBERS(DataEnum)
NW_DEFINE_SPECIAL_MEMBERS(DataUnion)
NW_DEFINE_SPECIAL_MEMBERS(DeriveInput)

using detail::enter;

namespace {

Field parse_field(ParseStream& input, bool named) {
  enter(input);
  const Token* start = input.position();
  Field field;
  field.attrs = parse_outer_attributes(input);
  field.vis = parse_visibility(input);
  if (named) {
    field.ident = input.peek_ident("_") ? input.next() : input.expect_ident();
    field.colon = input.expect_punct(':');
  }
  field.ty = parse_type(input);
  field.tokens = input.since(start);
  return field;
}

Fields parse_fields_in(ParseStream& input, Delimiter delimiter) {
  Fields fields;
  fields.kind = delimiter == Delimiter::Brace ? Fields::Kind::Named : Fields::Kind::Unnamed;
  fields.group = input.expect_group(delimiter);
  ParseStream inner = input.group(fields.group);
  while (!inner.at_end()) {
    fields.fields.pairs.push_back(
        {parse_field(inner, delimiter == Delimiter::Brace), std::nullopt});
    if (inner.at_end()) break;
    fields.fields.pairs.back().punct = *inner.expect_punct(',');
  }
  return fields;
}

Variant parse_variant(ParseStream& input) {
  enter(input);
  const Token* start = input.position();
  Variant variant;
  variant.attrs = parse_outer_attributes(input);
  parse_visibility(input);  // rustc accepts and later rejects it
  variant.ident = input.expect_ident();
  if (input.peek_group(Delimiter::Brace)) {
    variant.fields = parse_named_fields(input);
  } else if (input.peek_group(Delimiter::Parenthesis)) {
    variant.fields = parse_unnamed_fields(input);
  }
  if (detail::peek_eq(input)) {
    variant.eq = input.next();
    variant.discriminant = parse_expr(input);
  }
  variant.tokens = input.since(start);
  return variant;
}

void parse_struct_body(ParseStream& input, Generics& generics, DataStruct& data) {
  generics.where_clause = parse_where_clause(input);
  if (!generics.where_clause && input.peek_group(Delimiter::Parenthesis)) {
    data.fields = parse_unnamed_fields(input);
    generics.where_clause = parse_where_clause(input);
    data.semi = input.expect_punct(';');
  } else if (input.peek_group(Delimiter::Brace)) {
    data.fields = parse_named_fields(input);
  } else if (input.peek_punct(';')) {
    data.semi = input.next();
  } else {
    input.fail(generics.where_clause ? "expected curly braces or `;`"
                                     : "expected one of: `where`, parentheses, curly braces, `;`");
  }
}

DeriveInput parse_derive_input_from(ParseStream& input) {
  enter(input);
  DeriveInput item;
  item.attrs = parse_outer_attributes(input);
  item.vis = parse_visibility(input);
  if (input.peek_ident("struct")) {
    DataStruct data;
    data.struct_token = input.next();
    item.ident = input.expect_ident();
    item.generics = parse_generics(input);
    parse_struct_body(input, item.generics, data);
    item.data = std::move(data);
  } else if (input.peek_ident("enum")) {
    DataEnum data;
    data.enum_token = input.next();
    item.ident = input.expect_ident();
    item.generics = parse_generics(input);
    item.generics.where_clause = parse_where_clause(input);
    data.brace = input.expect_group(Delimiter::Brace);
    ParseStream inner = input.group(data.brace);
    while (!inner.at_end()) {
      data.variants.pairs.push_back({parse_variant(inner), std::nullopt});
      if (inner.at_end()) break;
      data.variants.pairs.back().punct = *inner.expect_punct(',');
    }
    item.data = std::move(data);
  } else if (input.peek_ident("union") && input.peek_any_ident(1)) {
    DataUnion data;
    data.union_token = input.next();
    item.ident = input.expect_ident();
    item.generics = parse_generics(input);
    item.generics.where_clause = parse_where_clause(input);
    data.fields = parse_named_fields(input);
    item.data = std::move(data);
  } else {
    input.fail("expected one of: `struct`, `enum`, `union`");
  }
  return item;
}

// Runs a whole-input parse: the input must be read to its end, and a group
// left unfinished anywhere is reported once the rest has parsed.
template <class Parse>
auto parse_all(const TokenStream& tokens, Parse parse) {
  ParseState state;
  ParseStream input(tokens.range(), state);
  auto result = parse(input);
  state.throw_if_unread();
  input.expect_end();
  return result;
}

}  // namespace

Fields parse_named_fields(ParseStream& input) { return parse_fields_in(input, Delimiter::Brace); }

Fields parse_unnamed_fields(ParseStream& input) {
  return parse_fields_in(input, Delimiter::Parenthesis);
}

DeriveInput parse_derive_input(std::shared_ptr<const TokenStream> tokens) {
  DeriveInput item = parse_all(*tokens, parse_derive_input_from);
  item.owner = std::move(tokens);
  return item;
}

WherePredicate parse_where_predicate(std::shared_ptr<const TokenStream> tokens) {
  WherePredicate pred =
      parse_all(*tokens, [](ParseStream& input) { return parse_where_predicate(input); });
  pred.owner = std::move(tokens);
  return pred;
}

Type parse_type_from(std::shared_ptr<const TokenStream> tokens) {
  // The returned copy points into `tokens`; the caller keeps the stream.
  Ptr<Type> type = parse_all(*tokens, [](ParseStream& input) { return parse_type(input); });
  return *type;
}

}  // namespace nw::syntax

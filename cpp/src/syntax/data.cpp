// Derive inputs: structs, enums and unions, and the parse entry points.
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

using detail::enter;

namespace {

// `named` selects between `a: T` and a bare `T`. For the bare form `ident` and `colon` are not
// assigned, which is how a reader of the field tells a tuple field.
Field parse_field(ParseStream& input, bool named) {
  enter(input);
  const Token* start = input.position();
  Field field;
  field.attrs = parse_outer_attributes(input);
  field.vis = parse_visibility(input);
  if (named) {
    // `_` is accepted in place of a field name and its token is stored as the ident.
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
    fields.fields.push(input.arena(), parse_field(inner, delimiter == Delimiter::Brace));
    // The comma is stored on the entry it follows. In `(A, B)` only `A` gets one; in `(A, B,)`
    // both do, and the loop then ends on its condition.
    if (inner.at_end()) break;
    fields.fields.back().punct = inner.expect_punct(',');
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
  // With neither group ahead, `fields` keeps its default value.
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

// The `where` clause stands before braces or a `;`, but after the parentheses of a tuple struct,
// so it is tried first and again behind the parentheses.
void parse_struct_body(ParseStream& input, Generics& generics, Data& data) {
  generics.where_clause = parse_where_clause(input);
  // Parentheses are accepted only if no clause was read yet: `struct A where T: B (T);` ends in
  // the error below.
  if (generics.where_clause == nullptr && input.peek_group(Delimiter::Parenthesis)) {
    data.fields = parse_unnamed_fields(input);
    generics.where_clause = parse_where_clause(input);
    data.semi = input.expect_punct(';');
  } else if (input.peek_group(Delimiter::Brace)) {
    data.fields = parse_named_fields(input);
  } else if (input.peek_punct(';')) {
    data.semi = input.next();
  } else {
    // Once a `where` clause has been read, parentheses are no longer possible, and the shorter
    // message reflects that.
    input.fail(generics.where_clause != nullptr
                   ? "expected curly braces or `;`"
                   : "expected one of: `where`, parentheses, curly braces, `;`");
  }
}

DeriveInput parse_derive_input_from(ParseStream& input) {
  enter(input);
  DeriveInput item;
  item.attrs = parse_outer_attributes(input);
  item.vis = parse_visibility(input);
  Data& data = item.data;
  if (input.peek_ident("struct")) {
    data.kind = Data::Kind::Struct;
    data.keyword = input.next();
    item.ident = input.expect_ident();
    item.generics = parse_generics(input);
    parse_struct_body(input, item.generics, data);
  } else if (input.peek_ident("enum")) {
    data.kind = Data::Kind::Enum;
    data.keyword = input.next();
    item.ident = input.expect_ident();
    item.generics = parse_generics(input);
    item.generics.where_clause = parse_where_clause(input);
    data.brace = input.expect_group(Delimiter::Brace);
    ParseStream inner = input.group(data.brace);
    while (!inner.at_end()) {
      data.variants.push(input.arena(), parse_variant(inner));
      if (inner.at_end()) break;
      // As with fields, the separator belongs to the variant before it.
      data.variants.back().punct = inner.expect_punct(',');
    }
  } else if (input.peek_ident("union") && input.peek_any_ident(1)) {
    data.kind = Data::Kind::Union;
    data.keyword = input.next();
    item.ident = input.expect_ident();
    item.generics = parse_generics(input);
    item.generics.where_clause = parse_where_clause(input);
    data.fields = parse_named_fields(input);
  } else {
    input.fail("expected one of: `struct`, `enum`, `union`");
  }
  return item;
}

// Runs a whole-input parse: the input must be read to its end, and a group
// left unfinished anywhere is reported once the rest has parsed.
template <class Parse>
auto parse_all(Arena& arena, const TokenStream& tokens, Parse parse) {
  // The stream works on this state, so the state is declared first and outlives it.
  ParseState state(arena);
  ParseStream input(tokens.range(), state);
  auto result = parse(input);
  // Runs before expect_end, so an unfinished group is reported ahead of leftover tokens at the top
  // level.
  state.throw_if_unread();
  input.expect_end();
  return result;
}

}  // namespace

// Both wrappers leave the stream behind the closing delimiter; the fields are read from a stream
// of their own.
Fields parse_named_fields(ParseStream& input) { return parse_fields_in(input, Delimiter::Brace); }

Fields parse_unnamed_fields(ParseStream& input) {
  return parse_fields_in(input, Delimiter::Parenthesis);
}

DeriveInput parse_derive_input(Arena& arena, const TokenStream& tokens) {
  return parse_all(arena, tokens, parse_derive_input_from);
}

WherePredicate parse_where_predicate(Arena& arena, const TokenStream& tokens) {
  // The name is overloaded, so the template could not deduce which function was meant; the lambda
  // settles it on the stream version.
  return parse_all(arena, tokens, [](ParseStream& input) { return parse_where_predicate(input); });
}

const Type* parse_type_from(Arena& arena, const TokenStream& tokens) {
  return parse_all(arena, tokens, [](ParseStream& input) { return parse_type(input); });
}

}  // namespace nw::syntax

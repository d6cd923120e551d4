// The stages of the two derives, declared for their source files and tests.
#pragma once

#include "nullwipe/derive.hpp"
#include "nullwipe/syntax.hpp"
#include "nullwipe/tokens.hpp"

namespace nw::derive {

// The derives' code templates are function-local `static const`
// QuoteTemplate objects: lexed once, at first use (the language makes that
// initialisation thread-safe), and never written again. Like the string
// literals they are lexed from, they are constants of the program: no call
// stores anything in them or reads anything another call left there.

// ----------------------------------------------------------------------------
// Match generator (fields.cpp)

// `match self { <arm>, <arm> _ => {} }`, calling `method` on every field not
// marked skip. Throws DeriveFailure for a union and for bad skip flags.
TokenStream generate_fields(Arena& arena, const syntax::DeriveInput& input,
                            const TokenStream& method);

// Whether a field's or variant's attributes carry a bare `skip` inside a
// `nullwipe(...)` list. Throws DeriveFailure for a list that does not parse
// and for a second bare `skip`.
bool attr_skip(Arena& arena, const syntax::List<syntax::Attribute>& attrs);

// Appends one arm of the match to `out`:
// `#[allow(...)] HEAD { bindings } => { calls }`.
void build_arm(Arena& arena, TokenStream& out, TokenRange head, const syntax::Fields& fields,
               const TokenStream& method);

// The binding of the field at `position`: its own name, or
// `__nullwipe_field_<position>` for an unnamed field.
Token field_ident(Arena& arena, std::size_t position, const syntax::Field& field);

// Reads the arguments of a `nullwipe(...)` list as meta items. Throws
// syntax::ParseError, including for tokens left unread inside a group.
syntax::List<syntax::Meta> parse_nullwipe_list(Arena& arena, const syntax::Meta& list);

// The `nullwipe(...)` list of an attribute, or null when the attribute is
// not of that form (`#[nullwipe]`, `#[nullwipe = ..]`, other paths).
const syntax::Meta* nullwipe_list(const syntax::Attribute& attr);

// ----------------------------------------------------------------------------
// Bound inference (bound_inference.cpp)

// Records the item's type parameters that a walked type names as a path of
// one segment, in first-seen order. Paths are never looked into, so
// parameters inside generic arguments are not recorded.
class BoundAccumulator final : public syntax::Visitor {
 public:
  explicit BoundAccumulator(const syntax::Generics& item_generics);

  void visit_path(const syntax::Path& path) override;

  // Copies of the parameters' own identifiers, with their declaration spans.
  Vec<Token> take_found() { return static_cast<Vec<Token>&&>(found_params_); }
  const Vec<Token>& found_params() const { return found_params_; }

 private:
  // The item's type parameters by name, so that an item with thousands of
  // parameters and fields costs linear time: an open-addressing table of the
  // first parameter of each name, and whether it was found yet.
  struct Slot {
    const Token* param;
    bool found;
  };
  Slot* find_slot(const Token& name);

  Vec<Slot> slots_;
  Vec<Token> found_params_;
};

// `P: Nullwipe` for a recorded parameter: P keeps its span, `:` and the bare
// `Nullwipe` carry the call-site span.
syntax::WherePredicate inferred_predicate(Arena& arena, const Token& param);

// ----------------------------------------------------------------------------
// Bound lists (bounds.cpp)

// The where-predicates of a `bound = "..."` text, each with the comma that
// followed it in the text, if any.
struct Bounds {
  syntax::List<syntax::WherePredicate> predicates;

  // Comma-separated predicates, one trailing comma allowed, read to the end
  // of `input`. Throws syntax::ParseError.
  static Bounds parse(syntax::ParseStream& input);
};

// Reads a string literal's value as a Bounds list, every token spanned by
// the literal. Throws syntax::ParseError with the reading's error text.
Bounds parse_bounds_literal(Arena& arena, const Token& literal, const Host& host);

// ----------------------------------------------------------------------------
// Settings record (attrs.cpp)

struct NullwipeAttrs {
  bool drop_flag = false;
  bool has_explicit_bounds = false;
  Bounds explicit_bounds;  // when has_explicit_bounds
  Vec<Token> inferred_params;

  // Reads every `nullwipe` attribute of the item in source order, checks it
  // and infers the bounded parameters. Throws DeriveFailure.
  static NullwipeAttrs parse(Arena& arena, const syntax::DeriveInput& input, const Host& host);

  // `variant` and `field` tell where the attribute stands; either may be
  // null.
  void parse_attr(Arena& arena, const syntax::Attribute& attr, const syntax::Variant* variant,
                  const syntax::Field* field, const Host& host);
  void parse_meta(Arena& arena, const syntax::Meta& meta, const syntax::Variant* variant,
                  const syntax::Field* field, const Host& host);
};

// ----------------------------------------------------------------------------
// Expansions (nullwipe_on_drop.cpp, nullwipe.cpp)

// The impl generics, type generics and where-clause of an implementation
// header, printed from one set of generics.
struct SplitGenerics {
  TokenStream impl_generics;
  TokenStream type_generics;
  TokenStream where_clause;

  explicit SplitGenerics(const syntax::Generics& generics);

  std::size_t size() const {
    return impl_generics.size() + type_generics.size() + where_clause.size();
  }
};

TokenStream derive_nullwipe_on_drop_impl(Arena& arena, const syntax::DeriveInput& input);
// Appends the marker implementation of an item.
void impl_nullwipe_on_drop(TokenStream& out, const Token& name, const SplitGenerics& split);
TokenStream derive_nullwipe_impl(Arena& arena, syntax::DeriveInput input, const Host& host);

// First step of both entry functions: parses the item into `item`, or, when
// it does not parse, puts the parser's error as compile-error tokens, which
// are then the whole expansion, into `error` and returns false.
bool parse_item(Arena& arena, const TokenStream& input, syntax::DeriveInput& item,
                TokenStream& error);

// A copy of `tokens` in the arena, for trees that must outlive the stream
// the tokens were made in.
TokenRange keep_tokens(Arena& arena, const TokenStream& tokens);

}  // namespace nw::derive

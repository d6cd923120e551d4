// The stages of the two derives, declared for their source files and tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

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
TokenStream generate_fields(const syntax::DeriveInput& input, TokenStream method);

// Whether a field's or variant's attributes carry a bare `skip` inside a
// `nullwipe(...)` list. Throws DeriveFailure for a list that does not parse
// and for a second bare `skip`.
bool attr_skip(const std::vector<syntax::Attribute>& attrs);

// Appends one arm of the match to `out`:
// `#[allow(...)] HEAD { bindings } => { calls }`.
void build_arm(TokenStream& out, const TokenStream& head, const syntax::Fields& fields,
               const TokenStream& method);

// The binding of the field at `position`: its own name, or
// `__nullwipe_field_<position>` for an unnamed field.
Token field_ident(std::size_t position, const syntax::Field& field);

// Reads the arguments of a `nullwipe(...)` list as meta items. Throws
// syntax::ParseError, including for tokens left unread inside a group.
syntax::Punctuated<syntax::Meta> parse_nullwipe_list(const syntax::MetaList& list);

// The `nullwipe(...)` list of an attribute, or null when the attribute is
// not of that form (`#[nullwipe]`, `#[nullwipe = ..]`, other paths).
const syntax::MetaList* nullwipe_list(const syntax::Attribute& attr);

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
  std::vector<Token> take_found() { return std::move(found_params_); }
  const std::vector<Token>& found_params() const { return found_params_; }

 private:
  // By name, so that an item with thousands of parameters and fields costs
  // linear time: the first parameter of each name.
  std::unordered_map<std::string, const Token*> type_params_;
  std::unordered_set<std::string> found_names_;
  std::vector<Token> found_params_;
};

// `P: Nullwipe` for a recorded parameter: P keeps its span, `:` and the bare
// `Nullwipe` carry the call-site span.
syntax::WherePredicate inferred_predicate(const Token& param);

// ----------------------------------------------------------------------------
// Bound lists (bounds.cpp)

// The where-predicates of a `bound = "..."` text, each with the comma that
// followed it in the text, if any.
struct Bounds {
  syntax::Punctuated<syntax::WherePredicate> predicates;

  // Comma-separated predicates, one trailing comma allowed, read to the end
  // of `input`. Throws syntax::ParseError.
  static Bounds parse(syntax::ParseStream& input);
};

// Reads a string literal's value as a Bounds list, every token spanned by
// the literal. Throws syntax::ParseError with the reading's error text.
Bounds parse_bounds_literal(const Token& literal, const Host& host);

// ----------------------------------------------------------------------------
// Settings record (attrs.cpp)

struct NullwipeAttrs {
  bool drop_flag = false;
  std::optional<Bounds> explicit_bounds;
  std::vector<Token> inferred_params;

  // Reads every `nullwipe` attribute of the item in source order, checks it
  // and infers the bounded parameters. Throws DeriveFailure.
  static NullwipeAttrs parse(const syntax::DeriveInput& input, const Host& host);

  // `variant` and `field` tell where the attribute stands; either may be
  // null.
  void parse_attr(const syntax::Attribute& attr, const syntax::Variant* variant,
                  const syntax::Field* field, const Host& host);
  void parse_meta(const syntax::Meta& meta, const syntax::Variant* variant,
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

TokenStream derive_nullwipe_on_drop_impl(syntax::DeriveInput input);
// Appends the marker implementation of an item.
void impl_nullwipe_on_drop(TokenStream& out, const Token& name, const SplitGenerics& split);
TokenStream derive_nullwipe_impl(syntax::DeriveInput input, const Host& host);

// First step of both entry functions: the parsed item, or the parser's
// error as compile-error tokens, which are then the whole expansion.
std::variant<syntax::DeriveInput, TokenStream> parse_item(std::shared_ptr<const TokenStream> input);

}  // namespace nw::derive

// Quasi-quoting token builder: code templates with interpolation and
// repetition.
//
// A template is Rust source text. `#name` interpolates the value bound to
// `name`; `#(...)SEP*` repeats its body once per element of the sequences
// interpolated inside it, with the optional separator SEP (`,` or `;`)
// between repetitions; `##` writes a literal `#`. A `#` followed by anything
// else (as in `#[doc(hidden)]`) is written as it stands. Every token that the
// template itself writes carries the call-site span; interpolated tokens keep
// theirs.
//
//   TokenStream out;
//   quote(arena, out, "impl #impl_generics Drop for #name #ty_generics #where_clause { #body }",
//         {{"impl_generics", impl_generics}, {"name", name}, ...});
#pragma once

#include "nullwipe/tokens.hpp"

namespace nw {

// A value to interpolate: one token, a run of tokens, or a sequence of runs
// for repetition.
struct QuoteValue {
  QuoteValue(const Token& token) : range{&token, &token + 1} {}
  QuoteValue(TokenRange range) : range(range) {}
  QuoteValue(const TokenStream& ts) : range(ts.range()) {}
  QuoteValue(const Vec<TokenRange>& seq) : sequence(&seq) {}

  TokenRange range;
  const Vec<TokenRange>* sequence = nullptr;  // set for a sequence
};

struct QuoteBinding {
  Str name;
  QuoteValue value;
};

using QuoteBindings = std::initializer_list<QuoteBinding>;

// A template lexed once and expanded any number of times. A template that
// does not lex is a programming error and throws InternalError.
//
// Expansion only reads the template, so one immutable instance may serve
// concurrent calls; the derives keep theirs as function-local `static const`
// objects (see the derive sources for why that is not state between calls).
class QuoteTemplate {
 public:
  explicit QuoteTemplate(Str text);

  // Appends the expansion to `out`. An unbound name or repetitions of
  // unequal length are programming errors and throw InternalError.
  void expand(TokenStream& out, QuoteBindings bindings = {}) const;

 private:
  // Holds the lexed template's texts.
  Arena arena_;
  // The lexed template, every leaf already as it is written out.
  TokenStream tokens_;
};

// Appends the expansion of `templ` to `out`, lexing it on the spot into
// `arena`. For templates expanded once; QuoteTemplate for the ones a derive
// reuses.
void quote(Arena& arena, TokenStream& out, Str templ, QuoteBindings bindings = {});

// An identifier made from a text and a number, with the call-site span, its
// text made in `arena`: format_ident(arena, "__nullwipe_field_", 3) is
// `__nullwipe_field_3`.
Token format_ident(Arena& arena, Str prefix, std::size_t number);

}  // namespace nw

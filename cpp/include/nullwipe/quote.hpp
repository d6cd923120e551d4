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
//   quote(out, "impl #impl_generics Drop for #name #ty_generics #where_clause { #body }",
//         {{"impl_generics", impl_generics}, {"name", name}, ...});
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "nullwipe/tokens.hpp"

namespace nw {

// A value to interpolate: one token, a run of tokens, or a sequence of runs
// for repetition.
struct QuoteValue {
  QuoteValue(const Token& token) : value(TokenRange{&token, &token + 1}) {}
  QuoteValue(TokenRange range) : value(range) {}
  QuoteValue(const TokenStream& ts) : value(ts.range()) {}
  QuoteValue(std::vector<TokenRange> seq) : value(std::move(seq)) {}

  std::variant<TokenRange, std::vector<TokenRange>> value;
};

using QuoteBindings = std::initializer_list<std::pair<std::string_view, QuoteValue>>;

// Appends the expansion of `templ` to `out`. A template that does not lex, an
// unbound name or repetitions of unequal length are programming errors and
// throw std::logic_error.
void quote(TokenStream& out, std::string_view templ, QuoteBindings bindings = {});

// An identifier made from a text and a number, with the call-site span:
// format_ident("__nullwipe_field_", 3) is `__nullwipe_field_3`.
Token format_ident(std::string_view prefix, std::size_t number);

}  // namespace nw

// What the grammar files of the syntax tree share among themselves; not for
// use outside them.
#pragma once

#include "nullwipe/stack_guard.hpp"
#include "nullwipe/syntax.hpp"

namespace nw::syntax::detail {

// Strict and reserved keywords, which a plain identifier may not be.
bool is_keyword(Str word);

// One level of recursion in a parser: turns a stack that is running out into
// a parse error at the current token instead of a crash.
void enter(const ParseStream& input);

// The token after `token`, stepping over a whole group.
inline const Token* step(const Token* token) {
  return token->kind == TokenKind::Open ? token + token->group_len : token + 1;
}

// An invisible group holding exactly one lifetime, as a `$l:lifetime`
// substitution gives.
bool is_grouped_lifetime(const Token* token);

// `:` that is not the first half of `::`.
bool peek_colon(const ParseStream& input);
// `=` that is not `==` or `=>`.
bool peek_eq(const ParseStream& input);
// `<` that is not `<=` or `<<=`-style compound.
bool peek_lt(const ParseStream& input);

// A path that takes no generic arguments and whose segments may be keywords,
// as attribute paths are.
Path parse_meta_path(ParseStream& input);
// Identifiers joined by `::`, `self`/`super`/`crate` allowed: `pub(in a::b)`.
Path parse_mod_style_path(ParseStream& input);

// Generic parameters up to (not including) the closing `>`, used by both
// `<...>` of an item and `for<...>`.
List<GenericParam> parse_generic_params(ParseStream& input);

// A type in a context that decides whether a bare `+` list may follow.
const Type* parse_type_with(ParseStream& input, bool allow_plus);

// One path segment: identifier and arguments.
PathSegment parse_path_segment(ParseStream& input, bool expr_style);
// Appends `::`-joined segments to `path`, stopping before a `::` that is
// followed by parentheses.
void parse_path_segments(ParseStream& input, Path& path, bool expr_style);

// A generic argument list after its `<`, through `>`.
const AngleBracketedArgs* parse_angle_args(ParseStream& input, const Token* colon2);

// A node of kind `T` in the arena: `make<TypeArray>(input)`.
template <class T>
T* make(const ParseStream& input) {
  return input.arena().make<T>();
}

// Debug renderings shared with the expression grammar (debug.cpp).
// A token run as `TokenStream [Ident { sym: a }, Punct { char: ',', ... }]`.
Text debug_render_tokens(TokenRange range);
// A literal token as the matching `Lit::...` variant renders.
Text debug_render_lit(const Token& literal);

}  // namespace nw::syntax::detail

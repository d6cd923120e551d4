// Debug renderings of syntax nodes, for messages.
//
// The form follows Rust's `#[derive(Debug)]` over this tree, without spans:
//   - a node is `Name { field: value, ... }`, an enum-like node
//     `Kind::Variant { ... }` or `Kind::Variant(value)`, a unit variant
//     `Kind::Variant`;
//   - a lone token is named by what it is: `Pound`, `Not`, `Colon`, `Comma`,
//     `PathSep`, `Bracket`, `Paren`, ...; an optional one is `None` or
//     `Some(Name)`;
//   - an identifier is `Ident(name)`, `Ident(r#name)` when raw;
//   - a list separated by punctuation lists values and separators in order:
//     `[A, Comma, B]`;
//   - raw tokens are `TokenStream [Ident { sym: a }, Punct { char: ',',
//     spacing: Alone }, Literal { lit: 1 }, Group { delimiter: Parenthesis,
//     stream: TokenStream [...] }]`;
//   - a literal is `Lit::Str(LitStr { token: "text" })`, with the kind's name
//     (Str, ByteStr, CStr, Byte, Char, Int, Float, Bool) and its source text.
// build: cold
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

namespace {

// `Name { a: x, b: y }`: field() writes the separator and the field's name,
// then the caller writes the value.
class DbgFields {
 public:
  // The name is written at once, before any field. A node without fields therefore prints as the
  // bare name.
  DbgFields(Text& out, Str name) : out_(out) { out_ += name; }
  // Hands back the shared buffer, so the value must be written in full before the next field() or
  // put() call. Otherwise the next separator lands in the middle of it.
  Text& field(Str name) {
    // The first field opens the brace and later ones add a comma: two fields on `N` give `N { a:
    // x, b: y }`.
    out_ += first_ ? " { " : ", ";
    first_ = false;
    out_ += name;
    out_ += ": ";
    return out_;
  }
  // For values that are ready text. It returns the object so that fixed fields can be chained.
  DbgFields& put(Str name, Str value) {
    field(name) += value;
    return *this;
  }
  // Must be called once after the last field, as no destructor closes the brace. If no field was
  // written there is no brace to close.
  void done() {
    if (!first_) out_ += " }";
  }

 private:
  // Nested nodes use the same buffer, so an inner node has to call done() before its parent goes
  // on.
  Text& out_;
  bool first_ = true;
};

// `Some(value)` or `None`.
template <class T, class Render>
void dbg_option(Text& out, const T* value, Render render) {
  // A null pointer stands for an absent part; `render` is only called with a real value.
  if (value == nullptr) {
    out += "None";
    return;
  }
  out += "Some(";
  render(out, *value);
  out += ')';
}

void dbg_ident(Text& out, const Token& t) {
  out += "Ident(";
  out += t.ident_text();
  out += ')';
}

// Names the separators that dbg_list meets. Path segments are separated by `::`, whose stored
// token is a colon, so ':' is shown as PathSep and not as Colon.
void dbg_punct(Text& out, const Token& t) {
  switch (t.ch) {
    case ',':
      out += "Comma";
      return;
    case '+':
      out += "Plus";
      return;
    case ':':
      out += "PathSep";
      return;
    case ';':
      out += "Semi";
      return;
    default:
      out += "Punct(";
      out += t.ch;
      out += ')';
  }
}

// Values and separators in order.
template <class T, class Render>
void dbg_list(Text& out, const List<T>& list, Render render) {
  out += '[';
  bool first = true;
  for (const auto& item : list) {
    if (!first) out += ", ";
    first = false;
    render(out, item.value);
    // The separator follows its own value, so a trailing one is visible: `A, B,` gives `[A, Comma,
    // B, Comma]`, and without the last comma the list ends at `B`.
    if (item.punct != nullptr) {
      out += ", ";
      dbg_punct(out, *item.punct);
    }
  }
  out += ']';
}

// Values only: attributes and captures have no separators to show.
template <class T, class Render>
void dbg_values(Text& out, const List<T>& list, Render render) {
  out += '[';
  bool first = true;
  for (const auto& item : list) {
    if (!first) out += ", ";
    first = false;
    render(out, item.value);
  }
  out += ']';
}

Str dbg_delimiter_name(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "Parenthesis";
    case Delimiter::Brace:
      return "Brace";
    case Delimiter::Bracket:
      return "Bracket";
    // Leaves the switch for the common return, so the function returns a value on every path while
    // all enumerators stay listed.
    case Delimiter::None:
      break;
  }
  return "None";
}

Str dbg_macro_delimiter(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "MacroDelimiter::Paren(Paren)";
    case Delimiter::Brace:
      return "MacroDelimiter::Brace(Brace)";
    case Delimiter::Bracket:
      return "MacroDelimiter::Bracket(Bracket)";
    case Delimiter::None:
      break;
  }
  return "MacroDelimiter::None";
}

// Quote and backslash are the two characters that need escaping inside single quotes; other
// characters are written as they are.
void dbg_char(Text& out, char c) {
  if (c == '\'') {
    out += "'\\''";
  } else if (c == '\\') {
    out += "'\\\\'";
  } else {
    out += '\'';
    out += c;
    out += '\'';
  }
}

// Classifies by the source text alone, mostly by its first character, so the prefixes must be
// tested before the numeric rules.
Str dbg_lit_kind(Str text) {
  // Guards the access to the first character below.
  if (text.empty()) return "Verbatim";
  char c = text[0];
  // `r` covers raw strings, `r"..."` as well as `r#"..."#`.
  if (c == '"' || c == 'r') return "Str";
  if (c == '\'') return "Char";
  // The second character decides: `b'x'` is a Byte, while `b"..."` and `br"..."` are ByteStr.
  if (c == 'b') return text.size() > 1 && text[1] == '\'' ? "Byte" : "ByteStr";
  if (c == 'c') return "CStr";
  // Hexadecimal digits include `e` and `f`, so `0xE1` would pass for a float by its letters; the
  // prefix exempts it.
  bool hex = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (!hex && (text.contains('.') || text.contains('e') || text.contains('E') ||
               text.contains("f32") || text.contains("f64"))) {
    return "Float";
  }
  return "Int";
}

void dbg_lit(Text& out, const Token& literal) {
  // The two booleans are identifiers by their tokens and must be caught first. By text alone,
  // `true` and `false` would reach the numeric rules and count as Float because of their `e`.
  if (literal.is_ident("true") || literal.is_ident("false")) {
    out += "Lit::Bool(LitBool { value: ";
    out += literal.text;
    out += " })";
    return;
  }
  Str kind = dbg_lit_kind(literal.text);
  out += "Lit::";
  // The kind appears twice, as variant and as struct suffix: `42` gives `Lit::Int(LitInt { token:
  // 42 })`.
  out += kind;
  out += "(Lit";
  out += kind;
  out += " { token: ";
  out += literal.text;
  out += " })";
}

// Token trees nest as deep as the stack allows (the parser does not descend
// into them), so they go into the one buffer: a text per level made the
// copying quadratic in the depth.
void dbg_tokens(Text& out, TokenRange range) {
  check_stack();
  out += "TokenStream [";
  bool first = true;
  // The step goes past a whole group at once; what lies inside is written by the recursive call in
  // the Open case.
  for (const Token* t = range.begin; t != range.end; t = detail::step(t)) {
    if (!first) out += ", ";
    first = false;
    switch (t->kind) {
      case TokenKind::Ident:
        out += "Ident { sym: ";
        out += t->ident_text();
        out += " }";
        break;
      case TokenKind::Punct:
        out += "Punct { char: ";
        dbg_char(out, t->ch);
        out += ", spacing: ";
        out += (t->spacing == Spacing::Joint ? "Joint" : "Alone");
        out += " }";
        break;
      case TokenKind::Literal:
        out += "Literal { lit: ";
        out += t->text;
        out += " }";
        break;
      case TokenKind::Open:
        out += "Group { delimiter: ";
        out += dbg_delimiter_name(t->delimiter);
        out += ", stream: ";
        dbg_tokens(out, group_contents(t));
        out += " }";
        break;
      // Nothing to write: the closing part of a group is already covered by its Open case.
      case TokenKind::Close:
        break;
    }
  }
  out += ']';
}

void dbg_lifetime(Text& out, const Lifetime& lt) {
  out += "Lifetime { ident: ";
  dbg_ident(out, *lt.ident);
  out += " }";
}

// Types, paths, bounds, arguments and attributes refer to each other, so these are declared ahead
// of their first use.
void dbg_path(Text& out, const Path& p);
void dbg_type(Text& out, const Type& t);
void dbg_meta(Text& out, const Meta& m);
void dbg_bound(Text& out, const TypeParamBound& b);
void dbg_generic_param(Text& out, const GenericParam& p);
void dbg_angle(Text& out, const AngleBracketedArgs& a);

// Lists of types hold pointers, while dbg_type takes a reference. This adapter gives dbg_list a
// matching function.
void dbg_ty(Text& out, const Type* t) { dbg_type(out, *t); }
// Expressions are rendered into a text of their own, which is then copied into this buffer, unlike
// the nodes here that write to it directly.
void dbg_expr(Text& out, const Expr& e) { out += debug_render(e); }

void dbg_attribute(Text& out, const Attribute& a) {
  check_stack();
  DbgFields f(out, "Attribute");
  f.put("pound_token", "Pound")
      .put("style", a.is_inner() ? "AttrStyle::Inner(Not)" : "AttrStyle::Outer")
      .put("bracket_token", "Bracket");
  dbg_meta(f.field("meta"), *a.meta);
  f.done();
}

void dbg_attrs(Text& out, const List<Attribute>& attrs) { dbg_values(out, attrs, dbg_attribute); }

// The fields that associated types, constants and constraints begin with.
DbgFields dbg_assoc_head(Text& out, Str name, const GenericArgument& g) {
  // The returned object already has two fields written, so the caller's next field continues with
  // a comma. The caller also has to call done().
  DbgFields f(out, name);
  dbg_ident(f.field("ident"), *g.ident);
  dbg_option(f.field("generics"), g.generics, dbg_angle);
  return f;
}

// Each case opens one parenthesis after the variant's name, and the last line closes it for all of
// them. A new case must leave exactly one open.
void dbg_generic_argument(Text& out, const GenericArgument& g) {
  check_stack();
  switch (g.kind) {
    case GenericArgument::Kind::Lifetime:
      out += "GenericArgument::Lifetime(";
      dbg_lifetime(out, g.lifetime);
      break;
    case GenericArgument::Kind::Type:
      out += "GenericArgument::Type(";
      dbg_type(out, *g.ty);
      break;
    case GenericArgument::Kind::Const:
      out += "GenericArgument::Const(";
      dbg_expr(out, *g.value);
      break;
    // `Item = T` comes here and `Item = 3` to AssocConst, while `Item: Bound` is a Constraint.
    // They share their head and differ in the token and value after it.
    case GenericArgument::Kind::AssocType: {
      out += "GenericArgument::AssocType(";
      DbgFields f = dbg_assoc_head(out, "AssocType", g);
      f.put("eq_token", "Eq");
      dbg_type(f.field("ty"), *g.ty);
      f.done();
      break;
    }
    case GenericArgument::Kind::AssocConst: {
      out += "GenericArgument::AssocConst(";
      DbgFields f = dbg_assoc_head(out, "AssocConst", g);
      f.put("eq_token", "Eq");
      dbg_expr(f.field("value"), *g.value);
      f.done();
      break;
    }
    case GenericArgument::Kind::Constraint: {
      out += "GenericArgument::Constraint(";
      DbgFields f = dbg_assoc_head(out, "Constraint", g);
      f.put("colon_token", "Colon");
      dbg_list(f.field("bounds"), g.bounds, dbg_bound);
      f.done();
      break;
    }
  }
  out += ')';
}

void dbg_angle(Text& out, const AngleBracketedArgs& a) {
  DbgFields f(out, "AngleBracketedGenericArguments");
  // `colon2` is set for the form `::<T>`, as written in expressions; `<`, `>` and their fields are
  // always shown.
  f.put("colon2_token", a.colon2 != nullptr ? "Some(PathSep)" : "None").put("lt_token", "Lt");
  dbg_list(f.field("args"), a.args, dbg_generic_argument);
  f.put("gt_token", "Gt").done();
}

// A function without `->` has a null output and is shown as Default; it is not given a written
// `()`.
void dbg_return_type(Text& out, const Type* output) {
  if (output == nullptr) {
    out += "ReturnType::Default";
    return;
  }
  out += "ReturnType::Type(RArrow, ";
  dbg_type(out, *output);
  out += ')';
}

// A segment has at most one kind of arguments to show. Angle brackets are looked at first, then
// the form `Fn(A) -> B`; with both pointers null it has none.
void dbg_path_arguments(Text& out, const PathSegment& s) {
  if (s.angle != nullptr) {
    out += "PathArguments::AngleBracketed(";
    dbg_angle(out, *s.angle);
    out += ')';
    return;
  }
  if (s.parenthesized == nullptr) {
    out += "PathArguments::None";
    return;
  }
  out += "PathArguments::Parenthesized(";
  DbgFields f(out, "ParenthesizedGenericArguments");
  f.put("paren_token", "Paren");
  dbg_list(f.field("inputs"), s.parenthesized->inputs, dbg_ty);
  // In `Fn(A)` without an arrow the output is null and reads `ReturnType::Default`.
  dbg_return_type(f.field("output"), s.parenthesized->output);
  f.done();
  out += ')';
}

void dbg_segment(Text& out, const PathSegment& s) {
  check_stack();
  DbgFields f(out, "PathSegment");
  dbg_ident(f.field("ident"), *s.ident);
  dbg_path_arguments(f.field("arguments"), s);
  f.done();
}

void dbg_path(Text& out, const Path& p) {
  check_stack();
  DbgFields f(out, "Path");
  f.put("leading_colon", p.leading_colon != nullptr ? "Some(PathSep)" : "None");
  // The separators in this list are the `::` between segments, so `a::b` shows two segments with
  // `PathSep` between them.
  dbg_list(f.field("segments"), p.segments, dbg_segment);
  f.done();
}

void dbg_bound_lifetimes(Text& out, const BoundLifetimes& b) {
  DbgFields f(out, "BoundLifetimes");
  f.put("for_token", "For").put("lt_token", "Lt");
  dbg_list(f.field("lifetimes"), b.params, dbg_generic_param);
  f.put("gt_token", "Gt").done();
}

// The size is checked before the first token is read. A single `?` has its own variant, an empty
// range means no modifier, and anything else, such as `~const`, is kept as raw tokens.
void dbg_trait_modifier(Text& out, TokenRange modifier) {
  if (modifier.size() == 1 && modifier.begin->is_punct('?')) {
    out += "TraitBoundModifier::Maybe(Question)";
  } else if (!modifier.empty()) {
    out += "TraitBoundModifier::Verbatim(";
    dbg_tokens(out, modifier);
    out += ')';
  } else {
    out += "TraitBoundModifier::None";
  }
}

// As with generic arguments, each case leaves one parenthesis open for the shared closing line.
void dbg_bound(Text& out, const TypeParamBound& b) {
  check_stack();
  switch (b.kind) {
    case TypeParamBound::Kind::Trait: {
      out += "TypeParamBound::Trait(";
      DbgFields f(out, "TraitBound");
      // Tells `(Trait)` from `Trait`: the parentheses are no part of the path and would otherwise
      // be lost.
      f.put("paren_token", b.trait.paren ? "Some(Paren)" : "None");
      dbg_trait_modifier(f.field("modifier"), b.trait.modifier);
      dbg_option(f.field("lifetimes"), b.trait.lifetimes, dbg_bound_lifetimes);
      dbg_path(f.field("path"), b.trait.path);
      f.done();
      break;
    }
    case TypeParamBound::Kind::Lifetime:
      out += "TypeParamBound::Lifetime(";
      dbg_lifetime(out, b.lifetime);
      break;
    case TypeParamBound::Kind::PreciseCapture: {
      out += "TypeParamBound::PreciseCapture(";
      DbgFields f(out, "PreciseCapture");
      f.put("use_token", "Use").put("lt_token", "Lt");
      // Each captured entry of `use<'a, T>` is a token range, so it is written as raw tokens and
      // not as a lifetime or type node.
      dbg_values(f.field("params"), b.captures, dbg_tokens);
      f.put("gt_token", "Gt").done();
      break;
    }
  }
  out += ')';
}

void dbg_generic_param(Text& out, const GenericParam& p) {
  check_stack();
  switch (p.kind) {
    case GenericParam::Kind::Lifetime: {
      out += "GenericParam::Lifetime(";
      DbgFields f(out, "LifetimeParam");
      dbg_attrs(f.field("attrs"), p.attrs);
      dbg_lifetime(f.field("lifetime"), p.lifetime);
      // A colon can be written without any bound after it, as in `'a:`, so it is reported apart
      // from the list.
      f.put("colon_token", p.colon != nullptr ? "Some(Colon)" : "None");
      dbg_list(f.field("bounds"), p.lifetime_bounds, dbg_lifetime);
      f.done();
      break;
    }
    case GenericParam::Kind::Type: {
      out += "GenericParam::Type(";
      DbgFields f(out, "TypeParam");
      dbg_attrs(f.field("attrs"), p.attrs);
      dbg_ident(f.field("ident"), *p.ident);
      f.put("colon_token", p.colon != nullptr ? "Some(Colon)" : "None");
      dbg_list(f.field("bounds"), p.bounds, dbg_bound);
      // `=` and the default are separate fields: `T = u8` gives `Some(Eq)` and `Some(...)`, and a
      // plain `T` gives `None` for both.
      f.put("eq_token", p.eq != nullptr ? "Some(Eq)" : "None");
      dbg_option(f.field("default"), p.default_type, dbg_type);
      f.done();
      break;
    }
    case GenericParam::Kind::Const: {
      out += "GenericParam::Const(";
      DbgFields f(out, "ConstParam");
      dbg_attrs(f.field("attrs"), p.attrs);
      f.put("const_token", "Const");
      dbg_ident(f.field("ident"), *p.ident);
      // A const parameter must have a type, so its colon is fixed text, unlike the optional colon
      // of the other two kinds.
      f.put("colon_token", "Colon");
      dbg_type(f.field("ty"), *p.ty);
      f.put("eq_token", p.eq != nullptr ? "Some(Eq)" : "None");
      dbg_option(f.field("default"), p.default_value, dbg_expr);
      f.done();
      break;
    }
  }
  out += ')';
}

void dbg_where_predicate(Text& out, const WherePredicate& w) {
  check_stack();
  // Whatever is not a lifetime predicate is shown as a type predicate, with its optional
  // `for<...>` and the bounded type.
  if (w.kind == WherePredicate::Kind::Lifetime) {
    out += "WherePredicate::Lifetime(";
    DbgFields f(out, "PredicateLifetime");
    dbg_lifetime(f.field("lifetime"), w.lifetime);
    f.put("colon_token", "Colon");
    dbg_list(f.field("bounds"), w.lifetime_bounds, dbg_lifetime);
    f.done();
  } else {
    out += "WherePredicate::Type(";
    DbgFields f(out, "PredicateType");
    dbg_option(f.field("lifetimes"), w.lifetimes, dbg_bound_lifetimes);
    dbg_type(f.field("bounded_ty"), *w.bounded_ty);
    f.put("colon_token", "Colon");
    dbg_list(f.field("bounds"), w.bounds, dbg_bound);
    f.done();
  }
  out += ')';
}

void dbg_where_clause(Text& out, const WhereClause& w) {
  DbgFields f(out, "WhereClause");
  f.put("where_token", "Where");
  dbg_list(f.field("predicates"), w.predicates, dbg_where_predicate);
  f.done();
}

void dbg_generics(Text& out, const Generics& g) {
  DbgFields f(out, "Generics");
  // The angle brackets and the `where` clause are independent. An item with only a clause shows
  // `None` for both brackets and an empty list between them.
  f.put("lt_token", g.lt != nullptr ? "Some(Lt)" : "None");
  dbg_list(f.field("params"), g.params, dbg_generic_param);
  f.put("gt_token", g.gt != nullptr ? "Some(Gt)" : "None");
  dbg_option(f.field("where_clause"), g.where_clause, dbg_where_clause);
  f.done();
}

void dbg_macro(Text& out, const Macro& m) {
  DbgFields f(out, "Macro");
  dbg_path(f.field("path"), m.path);
  // The delimiter is shown in a field of its own, and the arguments are raw tokens, because a
  // macro's input need not be valid syntax.
  f.put("bang_token", "Not").put("delimiter", dbg_macro_delimiter(m.delimiter()));
  dbg_tokens(f.field("tokens"), m.inner());
  f.done();
}

void dbg_visibility(Text& out, const Visibility& v) {
  // The first two kinds are plain text and return at once. Only the restricted form goes on to the
  // code below, which reads the path.
  switch (v.kind) {
    case Visibility::Kind::Inherited:
      out += "Visibility::Inherited";
      return;
    case Visibility::Kind::Public:
      out += "Visibility::Public(Pub)";
      return;
    case Visibility::Kind::Restricted:
      break;
  }
  // Whether `in` was written is read from the token just before the path. In `pub(in a::b)` that
  // is `in`; in `pub(crate)` it is the opening parenthesis. The look back stays within the tokens
  // because a restricted path always has one of the two in front.
  bool in = v.in_path->tokens.begin[-1].is_ident("in");
  out += "Visibility::Restricted(";
  DbgFields f(out, "VisRestricted");
  f.put("pub_token", "Pub").put("paren_token", "Paren").put("in_token", in ? "Some(In)" : "None");
  dbg_path(f.field("path"), *v.in_path);
  f.done();
  out += ')';
}

// `(Ident(a), Colon)`: the name of a bare function's argument.
void dbg_arg_name(Text& out, const Token& name) {
  out += '(';
  dbg_ident(out, name);
  out += ", Colon)";
}

void dbg_bare_fn_arg(Text& out, const BareFnArg& a) {
  DbgFields f(out, "BareFnArg");
  dbg_attrs(f.field("attrs"), a.attrs);
  // The name is optional in function pointer types: `fn(a: u8)` shows `Some((Ident(a), Colon))`
  // and `fn(u8)` shows `None`.
  dbg_option(f.field("name"), a.name, dbg_arg_name);
  dbg_type(f.field("ty"), *a.ty);
  f.done();
}

void dbg_variadic(Text& out, const BareVariadic& v) {
  DbgFields f(out, "BareVariadic");
  dbg_attrs(f.field("attrs"), v.attrs);
  dbg_option(f.field("name"), v.name, dbg_arg_name);
  f.put("dots", "DotDotDot").done();
}

void dbg_abi(Text& out, TokenRange abi) {
  out += "Abi { extern_token: Extern, name: ";
  // The range begins with `extern` and may hold the ABI string as a second token. With `extern
  // "C"` the size is 2 and the string is shown; with `extern` alone it is 1 and the name is
  // `None`.
  dbg_option(out, abi.size() > 1 ? abi.begin + 1 : nullptr, dbg_lit);
  out += " }";
}

void dbg_bare_fn(Text& out, const TypeBareFn& t) {
  DbgFields f(out, "Type::BareFn");
  dbg_option(f.field("lifetimes"), t.lifetimes, dbg_bound_lifetimes);
  f.put("unsafety", t.unsafety ? "Some(Unsafe)" : "None");
  // No `extern` at all is an empty range, which is turned into a null pointer so that dbg_option
  // can write `None`.
  dbg_option(f.field("abi"), t.abi.empty() ? nullptr : &t.abi, dbg_abi);
  f.put("fn_token", "Fn").put("paren_token", "Paren");
  dbg_list(f.field("inputs"), t.inputs, dbg_bare_fn_arg);
  // The trailing `...` is kept apart from the inputs, so it does not appear in their list.
  dbg_option(f.field("variadic"), t.variadic, dbg_variadic);
  dbg_return_type(f.field("output"), t.output);
  f.done();
}

void dbg_qself(Text& out, const QSelf& q) {
  DbgFields f(out, "QSelf");
  f.put("lt_token", "Lt");
  dbg_type(f.field("ty"), *q.ty);
  // A number has no ready text for put(), so it is appended to the buffer that field() returns.
  f.field("position").append_number(q.position);
  f.put("as_token", q.has_as ? "Some(As)" : "None").put("gt_token", "Gt").done();
}

// Slices, parenthesized and grouped types: one token and the element.
void dbg_type_elem(Text& out, Str name, Str token_field, Str token, const Type* elem) {
  // The callers pass the names of node, token field and token; the shape is the same for all of
  // them, with the element type rendered recursively.
  DbgFields f(out, name);
  f.put(token_field, token);
  dbg_type(f.field("elem"), *elem);
  f.done();
}

// `impl` and trait object types: one token field and the bounds.
void dbg_type_bounds(Text& out, Str name, Str token_field, Str token,
                     const List<TypeParamBound>& bounds) {
  DbgFields f(out, name);
  f.put(token_field, token);
  dbg_list(f.field("bounds"), bounds, dbg_bound);
  f.done();
}

// Each case asks as<>() for the type that belongs to the kind just tested, so the result is used
// without a null check. Kind and cast have to be changed together.
void dbg_type(Text& out, const Type& t) {
  check_stack();
  switch (t.kind) {
    case TypeKind::Path: {
      const auto* v = t.as<TypePath>();
      DbgFields f(out, "Type::Path");
      dbg_option(f.field("qself"), v->qself, dbg_qself);
      dbg_path(f.field("path"), v->path);
      return f.done();
    }
    case TypeKind::Reference: {
      const auto* v = t.as<TypeReference>();
      DbgFields f(out, "Type::Reference");
      f.put("and_token", "And");
      dbg_option(f.field("lifetime"), v->lifetime, dbg_lifetime);
      f.put("mutability", v->mut ? "Some(Mut)" : "None");
      dbg_type(f.field("elem"), *v->elem);
      return f.done();
    }
    case TypeKind::Ptr: {
      const auto* v = t.as<TypePtr>();
      DbgFields f(out, "Type::Ptr");
      // The two keywords are reported separately: `*const T` has the first as `Some` and `*mut T`
      // the second.
      f.put("star_token", "Star")
          .put("const_token", v->is_const ? "Some(Const)" : "None")
          .put("mutability", v->mut ? "Some(Mut)" : "None");
      dbg_type(f.field("elem"), *v->elem);
      return f.done();
    }
    case TypeKind::Slice:
      return dbg_type_elem(out, "Type::Slice", "bracket_token", "Bracket", t.as<TypeSlice>()->elem);
    case TypeKind::Array: {
      const auto* v = t.as<TypeArray>();
      DbgFields f(out, "Type::Array");
      f.put("bracket_token", "Bracket");
      dbg_type(f.field("elem"), *v->elem);
      f.put("semi_token", "Semi");
      // The length is an expression, not only a number, so `[u8; N + 1]` works like `[u8; 4]`.
      dbg_expr(f.field("len"), *v->len);
      return f.done();
    }
    case TypeKind::Tuple: {
      DbgFields f(out, "Type::Tuple");
      f.put("paren_token", "Paren");
      // The comma of a one-element tuple stays visible: `(A,)` lists `[A, Comma]`, while `(A)` is
      // a Type::Paren.
      dbg_list(f.field("elems"), t.as<TypeTuple>()->elems, dbg_ty);
      return f.done();
    }
    case TypeKind::Paren:
      return dbg_type_elem(out, "Type::Paren", "paren_token", "Paren", t.as<TypeParen>()->elem);
    case TypeKind::Group:
      return dbg_type_elem(out, "Type::Group", "group_token", "Group", t.as<TypeGroup>()->elem);
    case TypeKind::BareFn:
      return dbg_bare_fn(out, *t.as<TypeBareFn>());
    case TypeKind::ImplTrait:
      return dbg_type_bounds(out, "Type::ImplTrait", "impl_token", "Impl",
                             t.as<TypeImplTrait>()->bounds);
    case TypeKind::TraitObject: {
      const auto* v = t.as<TypeTraitObject>();
      // `dyn` is optional here, since a bare `A + B` is also a trait object.
      return dbg_type_bounds(out, "Type::TraitObject", "dyn_token", v->dyn ? "Some(Dyn)" : "None",
                             v->bounds);
    }
    case TypeKind::Macro: {
      DbgFields f(out, "Type::Macro");
      dbg_macro(f.field("mac"), t.as<TypeMacro>()->mac);
      return f.done();
    }
    case TypeKind::Never:
      out += "Type::Never { bang_token: Not }";
      return;
    case TypeKind::Infer:
      out += "Type::Infer { underscore_token: Underscore }";
      return;
    // Types without a structured form leave the switch and are written as their raw tokens.
    case TypeKind::Verbatim:
      break;
  }
  out += "Type::Verbatim(";
  dbg_tokens(out, t.tokens);
  out += ')';
}

// Separate from dbg_meta because debug_render_meta_list needs this part without the
// `Meta::List(...)` around it.
void dbg_meta_list(Text& out, const Meta& m) {
  DbgFields f(out, "MetaList");
  dbg_path(f.field("path"), m.path);
  f.put("delimiter", dbg_macro_delimiter(m.delimiter()));
  dbg_tokens(f.field("tokens"), m.inner());
  f.done();
}

void dbg_meta(Text& out, const Meta& m) {
  check_stack();
  // The three forms are `a`, `a(...)` and `a = value`. Only the last has a parsed value; the
  // contents of a list stay raw tokens.
  switch (m.kind) {
    case Meta::Kind::Path:
      out += "Meta::Path(";
      dbg_path(out, m.path);
      break;
    case Meta::Kind::List:
      out += "Meta::List(";
      dbg_meta_list(out, m);
      break;
    case Meta::Kind::NameValue: {
      out += "Meta::NameValue(";
      DbgFields f(out, "MetaNameValue");
      dbg_path(f.field("path"), m.path);
      f.put("eq_token", "Eq");
      dbg_expr(f.field("value"), *m.value);
      f.done();
      break;
    }
  }
  out += ')';
}

void dbg_field(Text& out, const Field& f) {
  check_stack();
  DbgFields d(out, "Field");
  dbg_attrs(d.field("attrs"), f.attrs);
  dbg_visibility(d.field("vis"), f.vis);
  // Fixed text, not read from the node.
  d.put("mutability", "FieldMutability::None");
  // A tuple field has neither name nor colon, so both fields read `None`.
  dbg_option(d.field("ident"), f.ident, dbg_ident);
  d.put("colon_token", f.colon != nullptr ? "Some(Colon)" : "None");
  dbg_type(d.field("ty"), *f.ty);
  d.done();
}

// Used for structs and variants with braces and also for unions, which show it without the
// `Fields::Named(...)` wrapper.
void dbg_fields_named(Text& out, const Fields& f) {
  DbgFields d(out, "FieldsNamed");
  d.put("brace_token", "Brace");
  dbg_list(d.field("named"), f.fields, dbg_field);
  d.done();
}

void dbg_fields(Text& out, const Fields& f) {
  switch (f.kind) {
    case Fields::Kind::Named:
      out += "Fields::Named(";
      dbg_fields_named(out, f);
      out += ')';
      return;
    case Fields::Kind::Unnamed: {
      out += "Fields::Unnamed(";
      DbgFields d(out, "FieldsUnnamed");
      d.put("paren_token", "Paren");
      dbg_list(d.field("unnamed"), f.fields, dbg_field);
      d.done();
      out += ')';
      return;
    }
    // A unit shape has nothing inside, so it is written without parentheses after the switch.
    case Fields::Kind::Unit:
      break;
  }
  out += "Fields::Unit";
}

// `(Eq, value)`: a variant's discriminant.
void dbg_discriminant(Text& out, const Expr& e) {
  out += "(Eq, ";
  dbg_expr(out, e);
  out += ')';
}

void dbg_variant(Text& out, const Variant& v) {
  check_stack();
  DbgFields f(out, "Variant");
  dbg_attrs(f.field("attrs"), v.attrs);
  dbg_ident(f.field("ident"), *v.ident);
  dbg_fields(f.field("fields"), v.fields);
  // The value is shown together with its `=`: `A = 1` gives `Some((Eq, ...))`, and a plain `A`
  // gives `None`.
  dbg_option(f.field("discriminant"), v.discriminant, dbg_discriminant);
  f.done();
}

// Kept apart from dbg_data so that debug_render_union can write a union without
// `Data::Union(...)`.
void dbg_union(Text& out, const Data& d) {
  DbgFields f(out, "DataUnion");
  f.put("union_token", "Union");
  dbg_fields_named(f.field("fields"), d.fields);
  f.done();
}

void dbg_data(Text& out, const Data& d) {
  switch (d.kind) {
    case Data::Kind::Struct: {
      out += "Data::Struct(";
      DbgFields f(out, "DataStruct");
      f.put("struct_token", "Struct");
      dbg_fields(f.field("fields"), d.fields);
      // Tuple and unit structs end in `;` and show `Some(Semi)`; a struct with braces shows
      // `None`.
      f.put("semi_token", d.semi != nullptr ? "Some(Semi)" : "None").done();
      break;
    }
    case Data::Kind::Enum: {
      out += "Data::Enum(";
      DbgFields f(out, "DataEnum");
      f.put("enum_token", "Enum").put("brace_token", "Brace");
      // Variants are listed with their commas, so an enum with a trailing comma can be told from
      // one without.
      dbg_list(f.field("variants"), d.variants, dbg_variant);
      f.done();
      break;
    }
    case Data::Kind::Union:
      out += "Data::Union(";
      dbg_union(out, d);
      break;
  }
  out += ')';
}

void dbg_derive_input(Text& out, const DeriveInput& node) {
  DbgFields f(out, "DeriveInput");
  dbg_attrs(f.field("attrs"), node.attrs);
  dbg_visibility(f.field("vis"), node.vis);
  dbg_ident(f.field("ident"), *node.ident);
  dbg_generics(f.field("generics"), node.generics);
  dbg_data(f.field("data"), node.data);
  f.done();
}

// Gives each public call a fresh buffer. The node type is deduced from the function pointer and
// the node together, so a renderer must take its node by const reference to fit.
template <class T>
Text dbg_text(void (*render)(Text&, const T&), const T& node) {
  Text out;
  render(out, node);
  return out;
}

}  // namespace

namespace detail {

// Token ranges are passed to dbg_tokens by value, which does not match the signature dbg_text asks
// for, so the buffer is set up here.
Text debug_render_tokens(TokenRange range) {
  Text out;
  dbg_tokens(out, range);
  return out;
}

Text debug_render_lit(const Token& literal) { return dbg_text(dbg_lit, literal); }

}  // namespace detail

// The overloads pick the renderer by node type. The two with their own names render a Meta or a
// Data without the outer variant, which the argument type alone could not express.
Text debug_render(const Path& node) { return dbg_text(dbg_path, node); }
Text debug_render(const Meta& node) { return dbg_text(dbg_meta, node); }
Text debug_render_meta_list(const Meta& node) { return dbg_text(dbg_meta_list, node); }
Text debug_render(const Attribute& node) { return dbg_text(dbg_attribute, node); }
Text debug_render(const Type& node) { return dbg_text(dbg_type, node); }
Text debug_render(const WherePredicate& node) { return dbg_text(dbg_where_predicate, node); }
Text debug_render_union(const Data& node) { return dbg_text(dbg_union, node); }
Text debug_render(const DeriveInput& node) { return dbg_text(dbg_derive_input, node); }

// Writes the inner struct alone, without the `Lit::Str(...)` that dbg_lit puts around it. The kind
// is not checked, so the caller must pass a string literal.
Text debug_render_lit_str(const Token& literal) {
  return cat({"LitStr { token: ", literal.text, " }"});
}

}  // namespace nw::syntax

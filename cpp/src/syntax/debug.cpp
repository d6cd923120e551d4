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
#include <string>

#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

namespace {

// `Name { a: x, b: y }`.
class Fields_ {
 public:
  explicit Fields_(std::string name) : out_(std::move(name)) {}
  Fields_& field(std::string_view name, const std::string& value) {
    out_ += first_ ? " { " : ", ";
    first_ = false;
    out_ += name;
    out_ += ": ";
    out_ += value;
    return *this;
  }
  std::string done() { return first_ ? out_ : out_ + " }"; }

 private:
  std::string out_;
  bool first_ = true;
};

std::string opt(bool present, std::string_view value) {
  return present ? "Some(" + std::string(value) + ")" : "None";
}

std::string ident(const Token* t) { return "Ident(" + t->ident_text() + ")"; }

std::string punct_name(const Token& t) {
  switch (t.ch) {
    case ',':
      return "Comma";
    case '+':
      return "Plus";
    case ':':
      return "PathSep";
    case ';':
      return "Semi";
    default:
      return std::string("Punct(") + t.ch + ")";
  }
}

template <class T, class Render>
std::string list(const Punctuated<T>& p, Render render) {
  std::string out = "[";
  bool first = true;
  for (const auto& pair : p.pairs) {
    if (!first) out += ", ";
    first = false;
    out += render(pair.value);
    if (pair.punct) out += ", " + punct_name(*pair.punct);
  }
  return out + "]";
}

template <class T, class Render>
std::string vec(const std::vector<T>& v, Render render) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) out += ", ";
    out += render(v[i]);
  }
  return out + "]";
}

std::string delimiter_name(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "Parenthesis";
    case Delimiter::Brace:
      return "Brace";
    case Delimiter::Bracket:
      return "Bracket";
    case Delimiter::None:
      break;
  }
  return "None";
}

std::string macro_delimiter(Delimiter d) {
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

std::string escape_char(char c) {
  if (c == '\'') return "'\\''";
  if (c == '\\') return "'\\\\'";
  return std::string("'") + c + "'";
}

std::string lit_kind(const std::string& text) {
  if (text.empty()) return "Verbatim";
  char c = text[0];
  if (c == '"' || c == 'r') return "Str";
  if (c == '\'') return "Char";
  if (c == 'b') return text.size() > 1 && text[1] == '\'' ? "Byte" : "ByteStr";
  if (c == 'c') return "CStr";
  bool hex = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (!hex && (text.find('.') != std::string::npos || text.find('e') != std::string::npos ||
               text.find('E') != std::string::npos || text.find("f32") != std::string::npos ||
               text.find("f64") != std::string::npos)) {
    return "Float";
  }
  return "Int";
}

std::string lifetime(const Lifetime& lt) { return "Lifetime { ident: " + ident(lt.ident) + " }"; }

std::string path(const Path& p);
std::string type(const Type& t);
std::string ty(const Ptr<Type>& t) { return type(*t); }
std::string expr(const Ptr<Expr>& e) { return debug_render(*e); }
std::string meta(const Meta& m);
std::string bounds(const Punctuated<TypeParamBound>& b);
std::string generic_param(const GenericParam& p);

std::string attribute(const Attribute& a) {
  check_stack();
  return Fields_("Attribute")
      .field("pound_token", "Pound")
      .field("style", a.is_inner() ? "AttrStyle::Inner(Not)" : "AttrStyle::Outer")
      .field("bracket_token", "Bracket")
      .field("meta", meta(a.meta))
      .done();
}

std::string attrs(const std::vector<Attribute>& v) { return vec(v, attribute); }

std::string angle(const AngleBracketedArgs& a);

std::string generic_argument(const GenericArgument& g) {
  check_stack();
  auto generics = [](const std::optional<AngleBracketedArgs>& a) {
    return a ? "Some(" + angle(*a) + ")" : std::string("None");
  };
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Lifetime>) {
          return "GenericArgument::Lifetime(" + lifetime(v) + ")";
        } else if constexpr (std::is_same_v<V, Ptr<Type>>) {
          return "GenericArgument::Type(" + type(*v) + ")";
        } else if constexpr (std::is_same_v<V, Ptr<Expr>>) {
          return "GenericArgument::Const(" + expr(v) + ")";
        } else if constexpr (std::is_same_v<V, AssocType>) {
          return "GenericArgument::AssocType(" +
                 Fields_("AssocType")
                     .field("ident", ident(v.ident))
                     .field("generics", generics(v.generics))
                     .field("eq_token", "Eq")
                     .field("ty", ty(v.ty))
                     .done() +
                 ")";
        } else if constexpr (std::is_same_v<V, AssocConst>) {
          return "GenericArgument::AssocConst(" +
                 Fields_("AssocConst")
                     .field("ident", ident(v.ident))
                     .field("generics", generics(v.generics))
                     .field("eq_token", "Eq")
                     .field("value", expr(v.value))
                     .done() +
                 ")";
        } else {
          return "GenericArgument::Constraint(" +
                 Fields_("Constraint")
                     .field("ident", ident(v.ident))
                     .field("generics", generics(v.generics))
                     .field("colon_token", "Colon")
                     .field("bounds", bounds(v.bounds))
                     .done() +
                 ")";
        }
      },
      g.arg);
}

std::string angle(const AngleBracketedArgs& a) {
  return Fields_("AngleBracketedGenericArguments")
      .field("colon2_token", opt(a.colon2 != nullptr, "PathSep"))
      .field("lt_token", "Lt")
      .field("args", list(a.args, generic_argument))
      .field("gt_token", "Gt")
      .done();
}

std::string return_type(const Ptr<Type>& output) {
  return output ? "ReturnType::Type(RArrow, " + type(*output) + ")"
                : std::string("ReturnType::Default");
}

std::string segment(const PathSegment& s) {
  check_stack();
  std::string args = std::visit(
      [](const auto& a) -> std::string {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>) {
          return "PathArguments::None";
        } else if constexpr (std::is_same_v<A, AngleBracketedArgs>) {
          return "PathArguments::AngleBracketed(" + angle(a) + ")";
        } else {
          return "PathArguments::Parenthesized(" +
                 Fields_("ParenthesizedGenericArguments")
                     .field("paren_token", "Paren")
                     .field("inputs", list(a.inputs, ty))
                     .field("output", return_type(a.output))
                     .done() +
                 ")";
        }
      },
      s.arguments);
  return Fields_("PathSegment").field("ident", ident(s.ident)).field("arguments", args).done();
}

std::string path(const Path& p) {
  check_stack();
  return Fields_("Path")
      .field("leading_colon", opt(p.leading_colon != nullptr, "PathSep"))
      .field("segments", list(p.segments, segment))
      .done();
}

std::string bound_lifetimes(const std::optional<BoundLifetimes>& b) {
  if (!b) return "None";
  return "Some(" +
         Fields_("BoundLifetimes")
             .field("for_token", "For")
             .field("lt_token", "Lt")
             .field("lifetimes", list(b->params, generic_param))
             .field("gt_token", "Gt")
             .done() +
         ")";
}

std::string bound(const TypeParamBound& b) {
  check_stack();
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, TraitBound>) {
          std::string modifier = "TraitBoundModifier::None";
          if (v.modifier.size() == 1 && v.modifier.begin->is_punct('?')) {
            modifier = "TraitBoundModifier::Maybe(Question)";
          } else if (!v.modifier.empty()) {
            modifier =
                "TraitBoundModifier::Verbatim(" + detail::debug_render_tokens(v.modifier) + ")";
          }
          return "TypeParamBound::Trait(" +
                 Fields_("TraitBound")
                     .field("paren_token", opt(v.paren, "Paren"))
                     .field("modifier", modifier)
                     .field("lifetimes", bound_lifetimes(v.lifetimes))
                     .field("path", path(v.path))
                     .done() +
                 ")";
        } else if constexpr (std::is_same_v<V, Lifetime>) {
          return "TypeParamBound::Lifetime(" + lifetime(v) + ")";
        } else {
          return "TypeParamBound::PreciseCapture(" +
                 Fields_("PreciseCapture")
                     .field("use_token", "Use")
                     .field("lt_token", "Lt")
                     .field("params", vec(v.params, detail::debug_render_tokens))
                     .field("gt_token", "Gt")
                     .done() +
                 ")";
        }
      },
      b.bound);
}

std::string bounds(const Punctuated<TypeParamBound>& b) { return list(b, bound); }

std::string generic_param(const GenericParam& p) {
  check_stack();
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, LifetimeParam>) {
          return "GenericParam::Lifetime(" +
                 Fields_("LifetimeParam")
                     .field("attrs", attrs(v.attrs))
                     .field("lifetime", lifetime(v.lifetime))
                     .field("colon_token", opt(v.colon, "Colon"))
                     .field("bounds", list(v.bounds, lifetime))
                     .done() +
                 ")";
        } else if constexpr (std::is_same_v<V, TypeParam>) {
          return "GenericParam::Type(" +
                 Fields_("TypeParam")
                     .field("attrs", attrs(v.attrs))
                     .field("ident", ident(v.ident))
                     .field("colon_token", opt(v.colon, "Colon"))
                     .field("bounds", bounds(v.bounds))
                     .field("eq_token", opt(v.eq, "Eq"))
                     .field("default", v.default_type ? "Some(" + ty(v.default_type) + ")" : "None")
                     .done() +
                 ")";
        } else {
          return "GenericParam::Const(" +
                 Fields_("ConstParam")
                     .field("attrs", attrs(v.attrs))
                     .field("const_token", "Const")
                     .field("ident", ident(v.ident))
                     .field("colon_token", "Colon")
                     .field("ty", ty(v.ty))
                     .field("eq_token", opt(v.eq, "Eq"))
                     .field("default",
                            v.default_value ? "Some(" + expr(v.default_value) + ")" : "None")
                     .done() +
                 ")";
        }
      },
      p.param);
}

std::string where_predicate(const WherePredicate& w) {
  check_stack();
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, PredicateLifetime>) {
          return "WherePredicate::Lifetime(" +
                 Fields_("PredicateLifetime")
                     .field("lifetime", lifetime(v.lifetime))
                     .field("colon_token", "Colon")
                     .field("bounds", list(v.bounds, lifetime))
                     .done() +
                 ")";
        } else {
          return "WherePredicate::Type(" +
                 Fields_("PredicateType")
                     .field("lifetimes", bound_lifetimes(v.lifetimes))
                     .field("bounded_ty", ty(v.bounded_ty))
                     .field("colon_token", "Colon")
                     .field("bounds", bounds(v.bounds))
                     .done() +
                 ")";
        }
      },
      w.predicate);
}

std::string generics(const Generics& g) {
  std::string where = "None";
  if (g.where_clause) {
    where = "Some(" +
            Fields_("WhereClause")
                .field("where_token", "Where")
                .field("predicates", list(g.where_clause->predicates, where_predicate))
                .done() +
            ")";
  }
  return Fields_("Generics")
      .field("lt_token", opt(g.lt != nullptr, "Lt"))
      .field("params", list(g.params, generic_param))
      .field("gt_token", opt(g.gt != nullptr, "Gt"))
      .field("where_clause", where)
      .done();
}

std::string macro(const Macro& m) {
  return Fields_("Macro")
      .field("path", path(m.path))
      .field("bang_token", "Not")
      .field("delimiter", macro_delimiter(m.delimiter()))
      .field("tokens", detail::debug_render_tokens(m.inner()))
      .done();
}

std::string visibility(const Visibility& v) {
  switch (v.kind) {
    case Visibility::Kind::Inherited:
      return "Visibility::Inherited";
    case Visibility::Kind::Public:
      return "Visibility::Public(Pub)";
    case Visibility::Kind::Restricted:
      break;
  }
  bool in = v.in_path->tokens.begin[-1].is_ident("in");
  return "Visibility::Restricted(" +
         Fields_("VisRestricted")
             .field("pub_token", "Pub")
             .field("paren_token", "Paren")
             .field("in_token", opt(in, "In"))
             .field("path", path(*v.in_path))
             .done() +
         ")";
}

std::string bare_fn(const TypeBareFn& f) {
  std::string abi = "None";
  if (!f.abi.empty()) {
    std::string name = f.abi.size() > 1 ? "Some(" + detail::debug_render_lit(f.abi.begin[1]) + ")"
                                        : std::string("None");
    abi = "Some(Abi { extern_token: Extern, name: " + name + " })";
  }
  auto arg = [](const BareFnArg& a) {
    return Fields_("BareFnArg")
        .field("attrs", attrs(a.attrs))
        .field("name", a.name != nullptr ? "Some((" + ident(a.name) + ", Colon))" : "None")
        .field("ty", ty(a.ty))
        .done();
  };
  std::string variadic = "None";
  if (f.variadic) {
    variadic =
        "Some(" +
        Fields_("BareVariadic")
            .field("attrs", attrs(f.variadic->attrs))
            .field("name", f.variadic->name ? "Some((" + ident(f.variadic->name) + ", Colon))"
                                            : std::string("None"))
            .field("dots", "DotDotDot")
            .done() +
        ")";
  }
  return Fields_("Type::BareFn")
      .field("lifetimes", bound_lifetimes(f.lifetimes))
      .field("unsafety", opt(f.unsafety, "Unsafe"))
      .field("abi", abi)
      .field("fn_token", "Fn")
      .field("paren_token", "Paren")
      .field("inputs", list(f.inputs, arg))
      .field("variadic", variadic)
      .field("output", return_type(f.output))
      .done();
}

std::string type(const Type& t) {
  check_stack();
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, TypePath>) {
          std::string qself = "None";
          if (v.qself) {
            qself = "Some(" +
                    Fields_("QSelf")
                        .field("lt_token", "Lt")
                        .field("ty", ty(v.qself->ty))
                        .field("position", std::to_string(v.qself->position))
                        .field("as_token", opt(v.qself->has_as, "As"))
                        .field("gt_token", "Gt")
                        .done() +
                    ")";
          }
          return Fields_("Type::Path").field("qself", qself).field("path", path(v.path)).done();
        } else if constexpr (std::is_same_v<V, TypeReference>) {
          return Fields_("Type::Reference")
              .field("and_token", "And")
              .field("lifetime", v.lifetime ? "Some(" + lifetime(*v.lifetime) + ")" : "None")
              .field("mutability", opt(v.mut, "Mut"))
              .field("elem", ty(v.elem))
              .done();
        } else if constexpr (std::is_same_v<V, TypePtr>) {
          return Fields_("Type::Ptr")
              .field("star_token", "Star")
              .field("const_token", opt(v.is_const, "Const"))
              .field("mutability", opt(v.mut, "Mut"))
              .field("elem", ty(v.elem))
              .done();
        } else if constexpr (std::is_same_v<V, TypeSlice>) {
          return Fields_("Type::Slice")
              .field("bracket_token", "Bracket")
              .field("elem", ty(v.elem))
              .done();
        } else if constexpr (std::is_same_v<V, TypeArray>) {
          return Fields_("Type::Array")
              .field("bracket_token", "Bracket")
              .field("elem", ty(v.elem))
              .field("semi_token", "Semi")
              .field("len", expr(v.len))
              .done();
        } else if constexpr (std::is_same_v<V, TypeTuple>) {
          return Fields_("Type::Tuple")
              .field("paren_token", "Paren")
              .field("elems", list(v.elems, ty))
              .done();
        } else if constexpr (std::is_same_v<V, TypeParen>) {
          return Fields_("Type::Paren")
              .field("paren_token", "Paren")
              .field("elem", ty(v.elem))
              .done();
        } else if constexpr (std::is_same_v<V, TypeGroup>) {
          return Fields_("Type::Group")
              .field("group_token", "Group")
              .field("elem", ty(v.elem))
              .done();
        } else if constexpr (std::is_same_v<V, TypeBareFn>) {
          return bare_fn(v);
        } else if constexpr (std::is_same_v<V, TypeImplTrait>) {
          return Fields_("Type::ImplTrait")
              .field("impl_token", "Impl")
              .field("bounds", bounds(v.bounds))
              .done();
        } else if constexpr (std::is_same_v<V, TypeTraitObject>) {
          return Fields_("Type::TraitObject")
              .field("dyn_token", opt(v.dyn, "Dyn"))
              .field("bounds", bounds(v.bounds))
              .done();
        } else if constexpr (std::is_same_v<V, TypeMacro>) {
          return Fields_("Type::Macro").field("mac", macro(v.mac)).done();
        } else if constexpr (std::is_same_v<V, TypeNever>) {
          return "Type::Never { bang_token: Not }";
        } else if constexpr (std::is_same_v<V, TypeInfer>) {
          return "Type::Infer { underscore_token: Underscore }";
        } else {
          return "Type::Verbatim(" + detail::debug_render_tokens(t.tokens) + ")";
        }
      },
      t.node);
}

std::string meta_list(const MetaList& m) {
  return Fields_("MetaList")
      .field("path", path(m.path))
      .field("delimiter", macro_delimiter(m.delimiter()))
      .field("tokens", detail::debug_render_tokens(m.inner()))
      .done();
}

std::string meta(const Meta& m) {
  check_stack();
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Path>) {
          return "Meta::Path(" + path(v) + ")";
        } else if constexpr (std::is_same_v<V, MetaList>) {
          return "Meta::List(" + meta_list(v) + ")";
        } else {
          return "Meta::NameValue(" +
                 Fields_("MetaNameValue")
                     .field("path", path(v.path))
                     .field("eq_token", "Eq")
                     .field("value", expr(v.value))
                     .done() +
                 ")";
        }
      },
      m.meta);
}

std::string field(const Field& f) {
  check_stack();
  return Fields_("Field")
      .field("attrs", attrs(f.attrs))
      .field("vis", visibility(f.vis))
      .field("mutability", "FieldMutability::None")
      .field("ident", f.ident != nullptr ? "Some(" + ident(f.ident) + ")" : "None")
      .field("colon_token", opt(f.colon, "Colon"))
      .field("ty", ty(f.ty))
      .done();
}

std::string fields_named(const Fields& f) {
  return Fields_("FieldsNamed")
      .field("brace_token", "Brace")
      .field("named", list(f.fields, field))
      .done();
}

std::string fields(const Fields& f) {
  switch (f.kind) {
    case Fields::Kind::Named:
      return "Fields::Named(" + fields_named(f) + ")";
    case Fields::Kind::Unnamed:
      return "Fields::Unnamed(" +
             Fields_("FieldsUnnamed")
                 .field("paren_token", "Paren")
                 .field("unnamed", list(f.fields, field))
                 .done() +
             ")";
    case Fields::Kind::Unit:
      break;
  }
  return "Fields::Unit";
}

std::string variant(const Variant& v) {
  check_stack();
  return Fields_("Variant")
      .field("attrs", attrs(v.attrs))
      .field("ident", ident(v.ident))
      .field("fields", fields(v.fields))
      .field("discriminant", v.discriminant ? "Some((Eq, " + expr(v.discriminant) + "))" : "None")
      .done();
}

// Appends to one buffer: token trees nest as deep as the stack allows (the
// parser does not descend into them), and returning a string per level made
// the copying quadratic in the depth.
void append_tokens(TokenRange range, std::string& out) {
  check_stack();
  out += "TokenStream [";
  bool first = true;
  for (const Token* t = range.begin; t != range.end; t = detail::step(t)) {
    if (!first) out += ", ";
    first = false;
    switch (t->kind) {
      case TokenKind::Ident:
        out += "Ident { sym: " + t->ident_text() + " }";
        break;
      case TokenKind::Punct:
        out += "Punct { char: " + escape_char(t->ch) +
               ", spacing: " + (t->spacing == Spacing::Joint ? "Joint" : "Alone") + " }";
        break;
      case TokenKind::Literal:
        out += "Literal { lit: " + t->text + " }";
        break;
      case TokenKind::Open:
        out += "Group { delimiter: " + delimiter_name(t->delimiter) + ", stream: ";
        append_tokens(group_contents(t), out);
        out += " }";
        break;
      case TokenKind::Close:
        break;
    }
  }
  out += "]";
}

std::string tokens(TokenRange range) {
  std::string out;
  append_tokens(range, out);
  return out;
}

}  // namespace

namespace detail {

std::string debug_render_tokens(TokenRange range) { return tokens(range); }

std::string debug_render_lit(const Token& literal) {
  if (literal.is_ident("true") || literal.is_ident("false")) {
    return "Lit::Bool(LitBool { value: " + literal.text + " })";
  }
  std::string kind = lit_kind(literal.text);
  return "Lit::" + kind + "(Lit" + kind + " { token: " + literal.text + " })";
}

}  // namespace detail

std::string debug_render(const Path& node) { return path(node); }
std::string debug_render(const Meta& node) { return meta(node); }
std::string debug_render(const MetaList& node) { return meta_list(node); }
std::string debug_render(const Attribute& node) { return attribute(node); }
std::string debug_render(const Type& node) { return type(node); }

std::string debug_render(const DataUnion& node) {
  return Fields_("DataUnion")
      .field("union_token", "Union")
      .field("fields", fields_named(node.fields))
      .done();
}

std::string debug_render(const DeriveInput& node) {
  std::string data = std::visit(
      [](const auto& d) -> std::string {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, DataStruct>) {
          return "Data::Struct(" +
                 Fields_("DataStruct")
                     .field("struct_token", "Struct")
                     .field("fields", fields(d.fields))
                     .field("semi_token", opt(d.semi, "Semi"))
                     .done() +
                 ")";
        } else if constexpr (std::is_same_v<D, DataEnum>) {
          return "Data::Enum(" +
                 Fields_("DataEnum")
                     .field("enum_token", "Enum")
                     .field("brace_token", "Brace")
                     .field("variants", list(d.variants, variant))
                     .done() +
                 ")";
        } else {
          return "Data::Union(" + debug_render(d) + ")";
        }
      },
      node.data);
  return Fields_("DeriveInput")
      .field("attrs", attrs(node.attrs))
      .field("vis", visibility(node.vis))
      .field("ident", ident(node.ident))
      .field("generics", generics(node.generics))
      .field("data", data)
      .done();
}

std::string debug_render(const WherePredicate& node) { return where_predicate(node); }

std::string debug_render_lit_str(const Token& literal) {
  return "LitStr { token: " + literal.text + " }";
}

}  // namespace nw::syntax

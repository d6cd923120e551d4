// The visitor's default walk over expressions, patterns, statements, blocks
// and items, and their renderings.
// build: cold
#include "nullwipe/stack_guard.hpp"
#include "syntax/expr_internal.hpp"

namespace nw::syntax {

namespace {

// Walks syntax trees for a Visitor and renders expressions as text in two forms. Control
// alternates between the visitor and the walk: each default visit method here passes its node's
// children on, and every child is dispatched by kind back to the visitor, so overrides also take
// effect on nested nodes. render_structure gives a parenthesised form that shows how operands
// group, while debug_render gives a labelled form that details literals and paths and quotes the
// tokens of other kinds. The functions that recurse over nodes call check_stack before going
// deeper.
void visit_child(Visitor& v, const Child& child) {
  switch (child.kind) {
    case Child::Kind::Expr:
      v.visit_expr(*child.expr());
      break;
    case Child::Kind::Pat:
      v.visit_pat(*child.pat());
      break;
    case Child::Kind::Type:
      v.visit_type(*child.type());
      break;
    case Child::Kind::Stmt:
      v.visit_stmt(*child.stmt());
      break;
    case Child::Kind::Block:
      v.visit_block(*child.block());
      break;
    case Child::Kind::Item:
      v.visit_item(*child.item());
      break;
    case Child::Kind::Attribute:
      v.visit_attribute(*child.attribute());
      break;
    // A QPath is not handed to the visitor whole: its self type, when there is one, is visited
    // first and then the path with its merged segments.
    case Child::Kind::QPath: {
      const QPath& q = *child.qpath();
      if (q.qself != nullptr) v.visit_qself(*q.qself);
      v.visit_path(q.path);
      break;
    }
    case Child::Kind::Macro:
      v.visit_macro(*child.macro());
      break;
    case Child::Kind::Visibility:
      v.visit_visibility(*child.visibility());
      break;
    case Child::Kind::Generics:
      v.visit_generics(*child.generics());
      break;
    case Child::Kind::Lifetime:
      v.visit_lifetime(*child.lifetime());
      break;
    case Child::Kind::TypeParamBound:
      v.visit_type_param_bound(*child.bound());
      break;
    case Child::Kind::GenericArgument:
      v.visit_generic_argument(*child.argument());
      break;
    case Child::Kind::BoundLifetimes:
      v.visit_bound_lifetimes(*child.bound_lifetimes());
      break;
    case Child::Kind::Field:
      v.visit_field(*child.field());
      break;
    case Child::Kind::Variant:
      v.visit_variant(*child.variant());
      break;
  }
}

void walk_children(Visitor& v, const Children& children) {
  for (const auto& child : children) visit_child(v, child.value);
}

// Indexed by the numeric value of ExprKind, so the order must follow the enum: an enumerator
// inserted in the middle shifts the name of every later kind. A value of 42 or more would read
// past the end. These strings appear in the rendered text, so changing one changes the output.
constexpr const char* kExprKindNames[42] = {
    "Lit",   "Path",     "Unary",      "Reference", "Binary",  "Assign", "Cast",
    "Range", "Call",     "MethodCall", "Field",     "Index",   "Try",    "Await",
    "Block", "Unsafe",   "Const",      "Async",     "Loop",    "While",  "ForLoop",
    "If",    "Let",      "Match",      "Arm",       "Closure", "Struct", "FieldValue",
    "Tuple", "Array",    "Repeat",     "Paren",     "Group",   "Macro",  "Return",
    "Break", "Continue", "Yield",      "Become",    "Infer",   "",       "",
};

const char* expr_kind_name(ExprKind kind) { return kExprKindNames[static_cast<std::size_t>(kind)]; }

Text child_structure(const Child& child);

// Writes the head first and then the children, each nested expression in its own parentheses: `a +
// b * c` gives `(+ a (* b c))`, which makes precedence visible. Literals, paths and `_` end the
// recursion by printing their tokens without parentheses.
Text expr_structure(const Expr& node) {
  check_stack();
  switch (node.kind) {
    case ExprKind::Lit:
    case ExprKind::Path:
    case ExprKind::Infer:
      return to_text(node.tokens);
    default:
      break;
  }
  Text head;
  // The member name serves as the head, so `x.f` prints as `(.f x)`. Otherwise a non-empty op is
  // the head, except for the four kinds excluded below, which print their kind name whatever op
  // holds.
  if (node.kind == ExprKind::Field || node.kind == ExprKind::MethodCall) {
    head = cat({".", node.member});
  } else if (!node.op.empty() && node.kind != ExprKind::Block && node.kind != ExprKind::Loop &&
             node.kind != ExprKind::Break && node.kind != ExprKind::Continue) {
    head = to_text(node.op);
  } else {
    head = expr_kind_name(node.kind);
  }
  Text out = cat({"(", head.view()});
  for (const auto& child : node.children) {
    // The space goes before each child, so a Continue without children comes out as `(Continue)`
    // with nothing trailing.
    out += " ";
    out += child_structure(child.value).view();
  }
  out += ")";
  return out;
}

// The tokens of a child that renders as them.
TokenRange child_tokens(const Child& child) {
  switch (child.kind) {
    case Child::Kind::Expr:
      return child.expr()->tokens;
    case Child::Kind::Pat:
      return child.pat()->tokens;
    case Child::Kind::Type:
      return child.type()->tokens;
    case Child::Kind::Stmt:
      return child.stmt()->tokens;
    case Child::Kind::Block:
      return child.block()->tokens;
    case Child::Kind::Item:
      return child.item()->tokens;
    case Child::Kind::Attribute:
      return child.attribute()->tokens;
    case Child::Kind::QPath:
      return child.qpath()->tokens;
    case Child::Kind::Macro:
      return child.macro()->tokens;
    case Child::Kind::Visibility:
      return child.visibility()->tokens;
    case Child::Kind::Generics:
      break;  // rendered as `<generics>`
    case Child::Kind::Lifetime:
      return child.lifetime()->tokens;
    case Child::Kind::TypeParamBound:
      return child.bound()->tokens;
    case Child::Kind::GenericArgument:
      return child.argument()->tokens;
    case Child::Kind::BoundLifetimes:
      return child.bound_lifetimes()->tokens;
    case Child::Kind::Field:
      return child.field()->tokens;
    case Child::Kind::Variant:
      return child.variant()->tokens;
  }
  // Generics ends up here with an empty range; child_structure handles that kind before asking for
  // tokens, so the empty range is not rendered.
  return {};
}

// Only direct expression children are broken down further. A pattern, type, statement or block is
// printed as its tokens, so expressions inside it show no grouping.
Text child_structure(const Child& child) {
  if (const Expr* expr = child.expr()) return expr_structure(*expr);
  if (child.kind == Child::Kind::Generics) return Text("<generics>");
  return to_text(child_tokens(child));
}

// The kind of a literal, read from how it begins.
const char* expr_lit_kind(Str text) {
  if (text.starts_with("\"") || text.starts_with("r\"") || text.starts_with("r#")) return "Str";
  if (text.starts_with("b\"") || text.starts_with("br")) return "ByteStr";
  if (text.starts_with("c\"") || text.starts_with("cr")) return "CStr";
  if (text.starts_with("b'")) return "Byte";
  if (text.starts_with("'")) return "Char";
  // Quoted forms have returned by now, which is why the tests below may look anywhere in the text.
  // In hex `e` is a digit: `0x1e3` stays an Int, while `1e3` is a Float.
  bool hex = text.starts_with("0x") || text.starts_with("0X");
  bool is_float = text.contains('.') || text.contains("f32") || text.contains("f64") ||
                  (!hex && (text.contains('e') || text.contains('E')));
  return is_float ? "Float" : "Int";
}

Text debug_expr_lit(const Token& lit) {
  // `true` and `false` arrive as identifier tokens, so in a literal node an Ident can only be a
  // boolean.
  if (lit.kind == TokenKind::Ident) return cat({"Lit::Bool { value: ", lit.text, " }"});
  return cat({"Lit::", expr_lit_kind(lit.text), " { token: ", lit.text, " }"});
}

}  // namespace

Text render_structure(const Expr& node) { return expr_structure(node); }

// Attributes sit among the other children, so they are gathered first and shown in every form. A
// literal `5` gives `Expr::Lit { attrs: [], lit: Lit::Int { token: 5 } }`.
Text debug_render(const Expr& node) {
  check_stack();
  Text attrs = "attrs: []";
  bool has_attrs = false;
  for (const auto& child : node.children) {
    has_attrs |= child.value.kind == Child::Kind::Attribute;
  }
  if (has_attrs) {
    attrs = "attrs: [";
    bool first = true;
    for (const auto& child : node.children) {
      if (const Attribute* attr = child.value.attribute()) {
        if (!first) attrs += ", ";
        attrs += debug_render(*attr).view();
        first = false;
      }
    }
    attrs += "]";
  }
  if (node.kind == ExprKind::Lit) {
    // Requires node.lit to be set whenever the kind is Lit, as parse_expr does.
    return cat({"Expr::Lit { ", attrs.view(), ", lit: ", debug_expr_lit(*node.lit).view(), " }"});
  }
  if (node.kind == ExprKind::Path) {
    // The QPath is searched for because attributes may be stored beside it. If there is none, the
    // node falls through to the token form at the end.
    for (const auto& child : node.children) {
      if (const QPath* qpath = child.value.qpath()) {
        Text qself = "None";
        // The position printed is the number of leading segments that belong to the trait: 2 for
        // `<X as m::Tr>::a`, and 0 when there is no `as`.
        if (qpath->qself != nullptr) {
          qself = cat({"Some(QSelf { ty: ", debug_render(*qpath->qself->ty).view(),
                       ", position: ", number_text(qpath->qself->position).view(), " })"});
        }
        return cat({"Expr::Path { ", attrs.view(), ", qself: ", qself.view(),
                    ", path: ", debug_render(qpath->path).view(), " }"});
      }
    }
  }
  // Other kinds are not taken apart: `a + b` shows its kind, its attributes and its source tokens
  // between backticks.
  return cat({"Expr::", expr_kind_name(node.kind), " { ", attrs.view(), ", tokens: TokenStream `",
              to_text(node.tokens).view(), "` }"});
}

// Passing *this keeps the caller's overrides in force below this node. An override that still
// wants the nested nodes visited has to call this default itself.
void Visitor::visit_expr(const Expr& node) {
  check_stack();
  walk_children(*this, node.children);
}
void Visitor::visit_pat(const Pat& node) {
  check_stack();
  walk_children(*this, node.children);
}
void Visitor::visit_stmt(const Stmt& node) {
  check_stack();
  walk_children(*this, node.children);
}
void Visitor::visit_block(const Block& node) {
  check_stack();
  walk_children(*this, node.children);
}
// The same walk serves all five node types because each keeps its parts in `children`. A new kind
// of child therefore needs a case in visit_child, and one in child_tokens if it is to be rendered.
void Visitor::visit_item(const Item& node) {
  check_stack();
  walk_children(*this, node.children);
}

}  // namespace nw::syntax

// The visitor's default walk over expressions, patterns, statements, blocks
// and items, and their renderings.
#include <array>
#include <string>
#include <string_view>

#include "nullwipe/stack_guard.hpp"
#include "syntax/expr_internal.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

using detail::Overload;
namespace {

void walk(Visitor& v, const std::vector<Child>& children) {
  for (const Child& child : children) {
    std::visit(Overload{
                   [&](const Ptr<Expr>& e) { v.visit_expr(*e); },
                   [&](const Ptr<Pat>& p) { v.visit_pat(*p); },
                   [&](const Ptr<Type>& t) { v.visit_type(*t); },
                   [&](const Ptr<Stmt>& s) { v.visit_stmt(*s); },
                   [&](const Ptr<Block>& b) { v.visit_block(*b); },
                   [&](const Ptr<Item>& i) { v.visit_item(*i); },
                   [&](const Attribute& a) { v.visit_attribute(a); },
                   [&](const QPath& q) {
                     if (q.qself) v.visit_qself(*q.qself);
                     v.visit_path(q.path);
                   },
                   [&](const Macro& m) { v.visit_macro(m); },
                   [&](const Visibility& vis) { v.visit_visibility(vis); },
                   [&](const Generics& g) { v.visit_generics(g); },
                   [&](const Lifetime& l) { v.visit_lifetime(l); },
                   [&](const TypeParamBound& b) { v.visit_type_param_bound(b); },
                   [&](const GenericArgument& a) { v.visit_generic_argument(a); },
                   [&](const BoundLifetimes& b) { v.visit_bound_lifetimes(b); },
                   [&](const Field& f) { v.visit_field(f); },
                   [&](const Variant& var) { v.visit_variant(var); },
               },
               child);
  }
}

constexpr std::array<const char*, 42> kExprNames{
    "Lit",   "Path",     "Unary",      "Reference", "Binary",  "Assign", "Cast",
    "Range", "Call",     "MethodCall", "Field",     "Index",   "Try",    "Await",
    "Block", "Unsafe",   "Const",      "Async",     "Loop",    "While",  "ForLoop",
    "If",    "Let",      "Match",      "Arm",       "Closure", "Struct", "FieldValue",
    "Tuple", "Array",    "Repeat",     "Paren",     "Group",   "Macro",  "Return",
    "Break", "Continue", "Yield",      "Become",    "Infer",   "",       "",
};

const char* name_of(ExprKind kind) { return kExprNames[static_cast<std::size_t>(kind)]; }

std::string structure_of_child(const Child& child);

std::string structure(const Expr& node) {
  check_stack();
  switch (node.kind) {
    case ExprKind::Lit:
    case ExprKind::Path:
    case ExprKind::Infer:
      return to_text(node.tokens);
    default:
      break;
  }
  std::string head;
  if (node.kind == ExprKind::Field || node.kind == ExprKind::MethodCall) {
    head = "." + node.member;
  } else if (!node.op.empty() && node.kind != ExprKind::Block && node.kind != ExprKind::Loop &&
             node.kind != ExprKind::Break && node.kind != ExprKind::Continue) {
    head = to_text(node.op);
  } else {
    head = name_of(node.kind);
  }
  std::string out = "(" + head;
  for (const Child& child : node.children) out += " " + structure_of_child(child);
  return out + ")";
}

std::string structure_of_child(const Child& child) {
  if (const auto* expr = std::get_if<Ptr<Expr>>(&child)) return structure(**expr);
  return std::visit(Overload{
                        [](const Ptr<Pat>& p) { return to_text(p->tokens); },
                        [](const Ptr<Type>& t) { return to_text(t->tokens); },
                        [](const Ptr<Stmt>& s) { return to_text(s->tokens); },
                        [](const Ptr<Block>& b) { return to_text(b->tokens); },
                        [](const Ptr<Item>& i) { return to_text(i->tokens); },
                        [](const Ptr<Expr>& e) { return to_text(e->tokens); },
                        [](const Generics&) { return std::string("<generics>"); },
                        [](const auto& other) { return to_text(other.tokens); },
                    },
                    child);
}

// The kind of a literal, read from how it begins.
const char* literal_kind(std::string_view text) {
  auto starts = [&](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; };
  if (starts("\"") || starts("r\"") || starts("r#")) return "Str";
  if (starts("b\"") || starts("br")) return "ByteStr";
  if (starts("c\"") || starts("cr")) return "CStr";
  if (starts("b'")) return "Byte";
  if (starts("'")) return "Char";
  bool hex = starts("0x") || starts("0X");
  bool is_float = text.find('.') != std::string_view::npos ||
                  text.find("f32") != std::string_view::npos ||
                  text.find("f64") != std::string_view::npos ||
                  (!hex && text.find_first_of("eE") != std::string_view::npos);
  return is_float ? "Float" : "Int";
}

std::string debug_lit(const Token& lit) {
  if (lit.kind == TokenKind::Ident) return "Lit::Bool { value: " + lit.text + " }";
  return std::string("Lit::") + literal_kind(lit.text) + " { token: " + lit.text + " }";
}

}  // namespace

std::string render_structure(const Expr& node) { return structure(node); }

std::string debug_render(const Expr& node) {
  check_stack();
  std::string attrs = "attrs: []";
  bool has_attrs = false;
  for (const Child& child : node.children) has_attrs |= std::holds_alternative<Attribute>(child);
  if (has_attrs) {
    attrs = "attrs: [";
    bool first = true;
    for (const Child& child : node.children) {
      if (const auto* attr = std::get_if<Attribute>(&child)) {
        attrs += (first ? "" : ", ") + debug_render(*attr);
        first = false;
      }
    }
    attrs += "]";
  }
  if (node.kind == ExprKind::Lit) {
    return "Expr::Lit { " + attrs + ", lit: " + debug_lit(*node.lit) + " }";
  }
  if (node.kind == ExprKind::Path) {
    for (const Child& child : node.children) {
      if (const auto* qpath = std::get_if<QPath>(&child)) {
        std::string qself = "None";
        if (qpath->qself) {
          qself = "Some(QSelf { ty: " + debug_render(*qpath->qself->ty) +
                  ", position: " + std::to_string(qpath->qself->position) + " })";
        }
        return "Expr::Path { " + attrs + ", qself: " + qself +
               ", path: " + debug_render(qpath->path) + " }";
      }
    }
  }
  return std::string("Expr::") + name_of(node.kind) + " { " + attrs + ", tokens: TokenStream `" +
         to_text(node.tokens) + "` }";
}

void Visitor::visit_expr(const Expr& node) {
  check_stack();
  walk(*this, node.children);
}
void Visitor::visit_pat(const Pat& node) {
  check_stack();
  walk(*this, node.children);
}
void Visitor::visit_stmt(const Stmt& node) {
  check_stack();
  walk(*this, node.children);
}
void Visitor::visit_block(const Block& node) {
  check_stack();
  walk(*this, node.children);
}
void Visitor::visit_item(const Item& node) {
  check_stack();
  walk(*this, node.children);
}

}  // namespace nw::syntax

// The visitor's default walk: children in source order.
#include "nullwipe/expr.hpp"
#include "nullwipe/stack_guard.hpp"
#include "nullwipe/syntax.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

using detail::Overload;

namespace {

void walk_attrs(Visitor& v, const std::vector<Attribute>& attrs) {
  for (const Attribute& a : attrs) v.visit_attribute(a);
}

void walk_bounds(Visitor& v, const Punctuated<TypeParamBound>& bounds) {
  for (const auto& pair : bounds.pairs) v.visit_type_param_bound(pair.value);
}

void walk_angle(Visitor& v, const AngleBracketedArgs& args) {
  for (const auto& pair : args.args.pairs) v.visit_generic_argument(pair.value);
}

void walk_fields(Visitor& v, const Fields& fields) {
  for (const auto& pair : fields.fields.pairs) v.visit_field(pair.value);
}

}  // namespace

void Visitor::visit_type(const Type& node) {
  check_stack();
  std::visit(Overload{
                 [&](const TypePath& t) {
                   if (t.qself) visit_qself(*t.qself);
                   visit_path(t.path);
                 },
                 [&](const TypeReference& t) {
                   if (t.lifetime) visit_lifetime(*t.lifetime);
                   visit_type(*t.elem);
                 },
                 [&](const TypePtr& t) { visit_type(*t.elem); },
                 [&](const TypeSlice& t) { visit_type(*t.elem); },
                 [&](const TypeArray& t) {
                   visit_type(*t.elem);
                   visit_expr(*t.len);
                 },
                 [&](const TypeTuple& t) {
                   for (const auto& pair : t.elems.pairs) visit_type(*pair.value);
                 },
                 [&](const TypeParen& t) { visit_type(*t.elem); },
                 [&](const TypeGroup& t) { visit_type(*t.elem); },
                 [&](const TypeBareFn& t) {
                   if (t.lifetimes) visit_bound_lifetimes(*t.lifetimes);
                   for (const auto& pair : t.inputs.pairs) visit_bare_fn_arg(pair.value);
                   if (t.variadic) walk_attrs(*this, t.variadic->attrs);
                   if (t.output) visit_type(*t.output);
                 },
                 [&](const TypeImplTrait& t) { walk_bounds(*this, t.bounds); },
                 [&](const TypeTraitObject& t) { walk_bounds(*this, t.bounds); },
                 [&](const TypeMacro& t) { visit_macro(t.mac); },
                 [](const TypeNever&) {},
                 [](const TypeInfer&) {},
                 [](const TypeVerbatim&) {},
             },
             node.node);
}

void Visitor::visit_path(const Path& node) {
  check_stack();
  for (const auto& pair : node.segments.pairs) visit_path_segment(pair.value);
}

void Visitor::visit_path_segment(const PathSegment& node) {
  check_stack();
  std::visit(Overload{
                 [](const std::monostate&) {},
                 [&](const AngleBracketedArgs& args) { walk_angle(*this, args); },
                 [&](const ParenthesizedArgs& args) {
                   for (const auto& pair : args.inputs.pairs) visit_type(*pair.value);
                   if (args.output) visit_type(*args.output);
                 },
             },
             node.arguments);
}

void Visitor::visit_generic_argument(const GenericArgument& node) {
  check_stack();
  std::visit(Overload{
                 [&](const Lifetime& lt) { visit_lifetime(lt); },
                 [&](const Ptr<Type>& ty) { visit_type(*ty); },
                 [&](const Ptr<Expr>& expr) { visit_expr(*expr); },
                 [&](const AssocType& a) {
                   if (a.generics) walk_angle(*this, *a.generics);
                   visit_type(*a.ty);
                 },
                 [&](const AssocConst& a) {
                   if (a.generics) walk_angle(*this, *a.generics);
                   visit_expr(*a.value);
                 },
                 [&](const Constraint& c) {
                   if (c.generics) walk_angle(*this, *c.generics);
                   walk_bounds(*this, c.bounds);
                 },
             },
             node.arg);
}

void Visitor::visit_qself(const QSelf& node) {
  check_stack();
  visit_type(*node.ty);
}

void Visitor::visit_lifetime(const Lifetime&) {}

void Visitor::visit_type_param_bound(const TypeParamBound& node) {
  check_stack();
  std::visit(Overload{
                 [&](const TraitBound& b) { visit_trait_bound(b); },
                 [&](const Lifetime& lt) { visit_lifetime(lt); },
                 [](const PreciseCapture&) {},
             },
             node.bound);
}

void Visitor::visit_trait_bound(const TraitBound& node) {
  check_stack();
  if (node.lifetimes) visit_bound_lifetimes(*node.lifetimes);
  visit_path(node.path);
}

void Visitor::visit_bound_lifetimes(const BoundLifetimes& node) {
  check_stack();
  for (const auto& pair : node.params.pairs) visit_generic_param(pair.value);
}

void Visitor::visit_generic_param(const GenericParam& node) {
  check_stack();
  std::visit(Overload{
                 [&](const LifetimeParam& p) {
                   walk_attrs(*this, p.attrs);
                   visit_lifetime(p.lifetime);
                   for (const auto& pair : p.bounds.pairs) visit_lifetime(pair.value);
                 },
                 [&](const TypeParam& p) {
                   walk_attrs(*this, p.attrs);
                   walk_bounds(*this, p.bounds);
                   if (p.default_type) visit_type(*p.default_type);
                 },
                 [&](const ConstParam& p) {
                   walk_attrs(*this, p.attrs);
                   visit_type(*p.ty);
                   if (p.default_value) visit_expr(*p.default_value);
                 },
             },
             node.param);
}

void Visitor::visit_generics(const Generics& node) {
  check_stack();
  for (const auto& pair : node.params.pairs) visit_generic_param(pair.value);
  if (node.where_clause) {
    for (const auto& pair : node.where_clause->predicates.pairs) {
      visit_where_predicate(pair.value);
    }
  }
}

void Visitor::visit_where_predicate(const WherePredicate& node) {
  check_stack();
  std::visit(Overload{
                 [&](const PredicateLifetime& p) {
                   visit_lifetime(p.lifetime);
                   for (const auto& pair : p.bounds.pairs) visit_lifetime(pair.value);
                 },
                 [&](const PredicateType& p) {
                   if (p.lifetimes) visit_bound_lifetimes(*p.lifetimes);
                   visit_type(*p.bounded_ty);
                   walk_bounds(*this, p.bounds);
                 },
             },
             node.predicate);
}

void Visitor::visit_attribute(const Attribute& node) {
  check_stack();
  visit_meta(node.meta);
}

void Visitor::visit_meta(const Meta& node) {
  check_stack();
  std::visit(Overload{
                 [&](const Path& p) { visit_path(p); },
                 [&](const MetaList& m) { visit_path(m.path); },
                 [&](const MetaNameValue& m) {
                   visit_path(m.path);
                   visit_expr(*m.value);
                 },
             },
             node.meta);
}

void Visitor::visit_macro(const Macro& node) {
  check_stack();
  visit_path(node.path);
}

void Visitor::visit_visibility(const Visibility& node) {
  check_stack();
  if (node.in_path) visit_path(*node.in_path);
}

void Visitor::visit_bare_fn_arg(const BareFnArg& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  visit_type(*node.ty);
}

void Visitor::visit_field(const Field& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  visit_visibility(node.vis);
  visit_type(*node.ty);
}

void Visitor::visit_variant(const Variant& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  walk_fields(*this, node.fields);
  if (node.discriminant) visit_expr(*node.discriminant);
}

void Visitor::visit_derive_input(const DeriveInput& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  visit_visibility(node.vis);
  visit_generics(node.generics);
  std::visit(Overload{
                 [&](const DataStruct& d) { walk_fields(*this, d.fields); },
                 [&](const DataEnum& d) {
                   for (const auto& pair : d.variants.pairs) visit_variant(pair.value);
                 },
                 [&](const DataUnion& d) { walk_fields(*this, d.fields); },
             },
             node.data);
}

}  // namespace nw::syntax

// The visitor's default walk: children in source order.
#include "nullwipe/expr.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {

namespace {

// Walks a parsed item depth first, handing each child to the matching visit method.
// visit_derive_input starts the walk and passes through attributes, visibility and generics to the
// fields or variants, from where visit_type, visit_path and visit_generic_argument call one
// another for nested types. The small walk functions go through lists by way of the visitor
// itself, so a visitor that replaces a method sees those nodes as well. Methods that go deeper
// start with check_stack(), as the recursion is as deep as the tree. Optional children are
// null-checked first, and the others must be set by the parser.
void walk_attrs(Visitor& v, const List<Attribute>& attrs) {
  for (const auto& item : attrs) v.visit_attribute(item.value);
}

void walk_bounds(Visitor& v, const List<TypeParamBound>& bounds) {
  for (const auto& item : bounds) v.visit_type_param_bound(item.value);
}

void walk_angle(Visitor& v, const AngleBracketedArgs& args) {
  for (const auto& item : args.args) v.visit_generic_argument(item.value);
}

void walk_fields(Visitor& v, const Fields& fields) {
  for (const auto& item : fields.fields) v.visit_field(item.value);
}

}  // namespace

// Each cast trusts `kind` to name the node's real type, so a new type form needs its own case
// here.
void Visitor::visit_type(const Type& node) {
  check_stack();
  switch (node.kind) {
    case TypeKind::Path: {
      const auto& t = static_cast<const TypePath&>(node);
      // For `<X as Tr>::A` this visits X first and then the joined path `Tr::A`.
      if (t.qself != nullptr) visit_qself(*t.qself);
      visit_path(t.path);
      break;
    }
    case TypeKind::Reference: {
      const auto& t = static_cast<const TypeReference&>(node);
      if (t.lifetime != nullptr) visit_lifetime(*t.lifetime);
      visit_type(*t.elem);
      break;
    }
    case TypeKind::Ptr:
      visit_type(*static_cast<const TypePtr&>(node).elem);
      break;
    case TypeKind::Slice:
      visit_type(*static_cast<const TypeSlice&>(node).elem);
      break;
    case TypeKind::Array: {
      const auto& t = static_cast<const TypeArray&>(node);
      visit_type(*t.elem);
      // The length is an expression, so an array leads out of the types into visit_expr.
      visit_expr(*t.len);
      break;
    }
    case TypeKind::Tuple:
      for (const auto& item : static_cast<const TypeTuple&>(node).elems) visit_type(*item.value);
      break;
    case TypeKind::Paren:
      visit_type(*static_cast<const TypeParen&>(node).elem);
      break;
    case TypeKind::Group:
      visit_type(*static_cast<const TypeGroup&>(node).elem);
      break;
    case TypeKind::BareFn: {
      const auto& t = static_cast<const TypeBareFn&>(node);
      if (t.lifetimes != nullptr) visit_bound_lifetimes(*t.lifetimes);
      for (const auto& item : t.inputs) visit_bare_fn_arg(item.value);
      // `...` has no type, so its attributes are all there is to walk.
      if (t.variadic != nullptr) walk_attrs(*this, t.variadic->attrs);
      // Null when the signature has no `->`.
      if (t.output != nullptr) visit_type(*t.output);
      break;
    }
    case TypeKind::ImplTrait:
      walk_bounds(*this, static_cast<const TypeImplTrait&>(node).bounds);
      break;
    case TypeKind::TraitObject:
      walk_bounds(*this, static_cast<const TypeTraitObject&>(node).bounds);
      break;
    case TypeKind::Macro:
      visit_macro(static_cast<const TypeMacro&>(node).mac);
      break;
    // These have no child nodes to walk.
    case TypeKind::Never:
    case TypeKind::Infer:
    case TypeKind::Verbatim:
      break;
  }
}

void Visitor::visit_path(const Path& node) {
  check_stack();
  for (const auto& item : node.segments) visit_path_segment(item.value);
}

// Goes into the arguments only; the segment's identifier is not reported separately, so a visitor
// that looks for names reads it from the node.
void Visitor::visit_path_segment(const PathSegment& node) {
  check_stack();
  if (node.angle != nullptr) walk_angle(*this, *node.angle);
  if (node.parenthesized != nullptr) {
    for (const auto& item : node.parenthesized->inputs) visit_type(*item.value);
    if (node.parenthesized->output != nullptr) visit_type(*node.parenthesized->output);
  }
}

// Which members hold a value depends on `kind`, so each case touches only those that
// parse_generic_argument sets for it.
void Visitor::visit_generic_argument(const GenericArgument& node) {
  check_stack();
  switch (node.kind) {
    case GenericArgument::Kind::Lifetime:
      visit_lifetime(node.lifetime);
      break;
    case GenericArgument::Kind::Type:
      visit_type(*node.ty);
      break;
    case GenericArgument::Kind::Const:
      visit_expr(*node.value);
      break;
    case GenericArgument::Kind::AssocType:
      // The name's own arguments come before the bound value: in `Item<'a> = &'a T` the first `'a`
      // is visited before the reference.
      if (node.generics != nullptr) walk_angle(*this, *node.generics);
      visit_type(*node.ty);
      break;
    case GenericArgument::Kind::AssocConst:
      if (node.generics != nullptr) walk_angle(*this, *node.generics);
      visit_expr(*node.value);
      break;
    case GenericArgument::Kind::Constraint:
      if (node.generics != nullptr) walk_angle(*this, *node.generics);
      walk_bounds(*this, node.bounds);
      break;
  }
}

void Visitor::visit_qself(const QSelf& node) {
  check_stack();
  visit_type(*node.ty);
}

// Does nothing by default, since a lifetime has no children. It receives lifetimes where they are
// declared as well as where they are used.
void Visitor::visit_lifetime(const Lifetime&) {}

void Visitor::visit_type_param_bound(const TypeParamBound& node) {
  check_stack();
  switch (node.kind) {
    case TypeParamBound::Kind::Trait:
      visit_trait_bound(node.trait);
      break;
    case TypeParamBound::Kind::Lifetime:
      visit_lifetime(node.lifetime);
      break;
    // No children of a precise capture are visited, so what it lists does not reach visit_lifetime
    // or visit_type.
    case TypeParamBound::Kind::PreciseCapture:
      break;
  }
}

void Visitor::visit_trait_bound(const TraitBound& node) {
  check_stack();
  // The binder of `for<'a> Tr<'a>` is visited before the path, so a visitor that tracks scopes
  // knows `'a` before its use.
  if (node.lifetimes != nullptr) visit_bound_lifetimes(*node.lifetimes);
  visit_path(node.path);
}

void Visitor::visit_bound_lifetimes(const BoundLifetimes& node) {
  check_stack();
  for (const auto& item : node.params) visit_generic_param(item.value);
}

// Also serves the parameters of a `for<...>` binder, through visit_bound_lifetimes.
void Visitor::visit_generic_param(const GenericParam& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  switch (node.kind) {
    case GenericParam::Kind::Lifetime:
      visit_lifetime(node.lifetime);
      for (const auto& item : node.lifetime_bounds) visit_lifetime(item.value);
      break;
    case GenericParam::Kind::Type:
      walk_bounds(*this, node.bounds);
      // In `T: Copy = u8` the bounds come first and the default last.
      if (node.default_type != nullptr) visit_type(*node.default_type);
      break;
    case GenericParam::Kind::Const:
      // A const parameter must have a type, so only its default is checked for null.
      visit_type(*node.ty);
      if (node.default_value != nullptr) visit_expr(*node.default_value);
      break;
  }
}

void Visitor::visit_generics(const Generics& node) {
  check_stack();
  for (const auto& item : node.params) visit_generic_param(item.value);
  // Parameters come before the predicates that refer to them.
  if (node.where_clause != nullptr) {
    for (const auto& item : node.where_clause->predicates) visit_where_predicate(item.value);
  }
}

void Visitor::visit_where_predicate(const WherePredicate& node) {
  check_stack();
  switch (node.kind) {
    case WherePredicate::Kind::Lifetime:
      visit_lifetime(node.lifetime);
      for (const auto& item : node.lifetime_bounds) visit_lifetime(item.value);
      break;
    case WherePredicate::Kind::Type:
      // As in a trait bound, the binder goes ahead of the type and bounds that may use its
      // lifetimes.
      if (node.lifetimes != nullptr) visit_bound_lifetimes(*node.lifetimes);
      visit_type(*node.bounded_ty);
      walk_bounds(*this, node.bounds);
      break;
  }
}

void Visitor::visit_attribute(const Attribute& node) {
  check_stack();
  visit_meta(*node.meta);
}

void Visitor::visit_meta(const Meta& node) {
  check_stack();
  visit_path(node.path);
  // Only `name = value` carries an expression. For the other kinds the walk ends at the path, so
  // the tokens of `name(...)` are not visited.
  if (node.kind == Meta::Kind::NameValue) visit_expr(*node.value);
}

void Visitor::visit_macro(const Macro& node) {
  check_stack();
  // The group after `!` is unparsed tokens, so types named inside a macro call are not reached.
  visit_path(node.path);
}

void Visitor::visit_visibility(const Visibility& node) {
  check_stack();
  // Null when the visibility carries no path, and then there is nothing to visit.
  if (node.in_path != nullptr) visit_path(*node.in_path);
}

void Visitor::visit_bare_fn_arg(const BareFnArg& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  // The argument's name is not reported; it is a plain token on the node.
  visit_type(*node.ty);
}

void Visitor::visit_field(const Field& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  visit_visibility(node.vis);
  // The field's name stays on the node in the same way, and its type is always present.
  visit_type(*node.ty);
}

void Visitor::visit_variant(const Variant& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  walk_fields(*this, node.fields);
  // Set only for variants written with a value, such as `A = 3`.
  if (node.discriminant != nullptr) visit_expr(*node.discriminant);
}

void Visitor::visit_derive_input(const DeriveInput& node) {
  check_stack();
  walk_attrs(*this, node.attrs);
  visit_visibility(node.vis);
  visit_generics(node.generics);
  switch (node.data.kind) {
    case Data::Kind::Struct:
    // A union keeps its fields in the same member as a struct, so both share this branch.
    case Data::Kind::Union:
      walk_fields(*this, node.data.fields);
      break;
    case Data::Kind::Enum:
      for (const auto& item : node.data.variants) visit_variant(item.value);
      break;
  }
}

}  // namespace nw::syntax

// Expressions, statements, patterns, blocks and the items declared inside
// blocks.
//
// Like the item-level nodes of syntax.hpp, every node records the tokens it
// was parsed from and prints as them. These nodes share one shape: a kind,
// the tokens that name the operator or keyword (`+`, `as`, `..=`, `&mut`...)
// and the node's children in source order. The visitor's default walk and the
// renderings go through the children, so a walk reaches every path, type,
// attribute and nested node in the order the source gives them.
//
// As in syntax.hpp, the nodes are plain data in the parse's arena.
#pragma once

#include "nullwipe/syntax.hpp"

namespace nw::syntax {

// A path as an expression or pattern writes it, possibly qualified:
// `a::b::<T>`, `<X as Tr>::f`, `<X>::f`. With a qualified self, `path` holds
// the trait's segments followed by the associated ones, as in TypePath.
struct QPath {
  const QSelf* qself = nullptr;
  Path path;
  TokenRange tokens;
};

// A child of an expression, pattern, statement, block or item, in source
// order: one of the nodes below, each made in the arena.
struct Child {
  enum class Kind : std::uint8_t {
    Expr,
    Pat,
    Type,
    Stmt,
    Block,
    Item,
    Attribute,
    QPath,
    Macro,
    Visibility,
    Generics,
    Lifetime,
    TypeParamBound,
    GenericArgument,
    BoundLifetimes,
    Field,
    Variant,
  };

  Child() = default;
  Child(const Expr* node) : kind(Kind::Expr), node(node) {}
  Child(const Pat* node) : kind(Kind::Pat), node(node) {}
  Child(const Type* node) : kind(Kind::Type), node(node) {}
  Child(const Stmt* node) : kind(Kind::Stmt), node(node) {}
  Child(const Block* node) : kind(Kind::Block), node(node) {}
  Child(const Item* node) : kind(Kind::Item), node(node) {}
  Child(const Attribute* node) : kind(Kind::Attribute), node(node) {}
  Child(const QPath* node) : kind(Kind::QPath), node(node) {}
  Child(const Macro* node) : kind(Kind::Macro), node(node) {}
  Child(const Visibility* node) : kind(Kind::Visibility), node(node) {}
  Child(const Generics* node) : kind(Kind::Generics), node(node) {}
  Child(const Lifetime* node) : kind(Kind::Lifetime), node(node) {}
  Child(const TypeParamBound* node) : kind(Kind::TypeParamBound), node(node) {}
  Child(const GenericArgument* node) : kind(Kind::GenericArgument), node(node) {}
  Child(const BoundLifetimes* node) : kind(Kind::BoundLifetimes), node(node) {}
  Child(const Field* node) : kind(Kind::Field), node(node) {}
  Child(const Variant* node) : kind(Kind::Variant), node(node) {}

  // The node when the child is of that kind, else null.
  const Expr* expr() const { return get<Expr>(Kind::Expr); }
  const Pat* pat() const { return get<Pat>(Kind::Pat); }
  const Type* type() const { return get<Type>(Kind::Type); }
  const Stmt* stmt() const { return get<Stmt>(Kind::Stmt); }
  const Block* block() const { return get<Block>(Kind::Block); }
  const Item* item() const { return get<Item>(Kind::Item); }
  const Attribute* attribute() const { return get<Attribute>(Kind::Attribute); }
  const QPath* qpath() const { return get<QPath>(Kind::QPath); }
  const Macro* macro() const { return get<Macro>(Kind::Macro); }
  const Visibility* visibility() const { return get<Visibility>(Kind::Visibility); }
  const Generics* generics() const { return get<Generics>(Kind::Generics); }
  const Lifetime* lifetime() const { return get<Lifetime>(Kind::Lifetime); }
  const TypeParamBound* bound() const { return get<TypeParamBound>(Kind::TypeParamBound); }
  const GenericArgument* argument() const { return get<GenericArgument>(Kind::GenericArgument); }
  const BoundLifetimes* bound_lifetimes() const {
    return get<BoundLifetimes>(Kind::BoundLifetimes);
  }
  const Field* field() const { return get<Field>(Kind::Field); }
  const Variant* variant() const { return get<Variant>(Kind::Variant); }

  Kind kind = Kind::Expr;
  const void* node = nullptr;

 private:
  template <class T>
  const T* get(Kind k) const {
    return kind == k ? static_cast<const T*>(node) : nullptr;
  }
};

using Children = List<Child>;

enum class ExprKind : std::uint8_t {
  Lit,         // `1`, `"s"`, `true`
  Path,        // children: QPath
  Unary,       // `-x`, `!x`, `*x`; op: the operator
  Reference,   // `&x`, `&mut x`, `&raw const x`; op: the operator tokens
  Binary,      // op: the operator (`+`, `&&`, `<<`...)
  Assign,      // `a = b`, `a += b`; op: the operator
  Cast,        // `x as T`
  Range,       // `a..b`, `..`, `a..=b`; op: `..` / `..=` / `...`
  Call,        // callee, then the arguments
  MethodCall,  // receiver, then the turbofish arguments, then the arguments; member: name
  Field,       // `x.f`, `x.0`; member: the field name or index
  Index,       // `x[i]`
  Try,         // `x?`
  Await,       // `x.await`
  Block,       // `{...}`, `'a: {...}`; op: the label, when present
  Unsafe,      // `unsafe {...}`
  ConstBlock,  // `const {...}`
  Async,       // `async {...}`, `async move {...}`
  Loop,        // `loop {...}`; op: the label, when present
  While,       // `while c {...}`; condition, body
  For,         // `for p in e {...}`; pattern, iterator, body
  If,          // condition, then-block, optional else expression
  Let,         // `let p = e` in a condition
  Match,       // scrutinee, then the arms
  Arm,         // attributes, pattern, guard, body; op: the guard's `if`, when present
  Closure,     // binder, arguments, return type, body
  Struct,      // `S { a: 1, b, ..base }`; path, fields (FieldValue), base
  FieldValue,  // `a: 1` or shorthand `a`; member: the field name
  Tuple,       // `(a, b)`, `()`
  Array,       // `[a, b]`
  Repeat,      // `[x; n]`
  Paren,       // `(x)`
  Group,       // an expression in an invisible group
  Macro,       // `m!(...)`; children: Macro
  Return,      // optional value
  Break,       // optional label (op), optional value
  Continue,    // optional label (op)
  Yield,       // optional value
  Become,      // value
  Infer,       // `_`
};

enum class PatKind : std::uint8_t {
  Lit,          // `1`, `-1`, `"s"`, `true`
  Range,        // `a..=b`, `a..`, `..=b`, `a...b`; op: the range operator
  Ident,        // `x`, `ref mut x`, `x @ p`; member: the name
  Wild,         // `_`
  Rest,         // `..`
  Tuple,        // `(a, b)`
  Slice,        // `[a, b]`
  Struct,       // path, then the fields (FieldPat), op: `..` when present
  FieldPat,     // `a: p` or shorthand `ref mut a`; member: the field name
  TupleStruct,  // path, then the elements
  Path,         // `A::B`, `<X as Tr>::C`
  Reference,    // `&p`, `&mut p`
  Or,           // `a | b`
  Macro,        // `m!(...)`
  Paren,        // `(p)`
  Group,        // a pattern in an invisible group
  Box,          // `box p`
  ConstBlock,   // `const {...}`
  Type,         // `p: T`, as in `let` and closure or function arguments
};

enum class StmtKind : std::uint8_t {
  Local,  // `let p: T = e else {...};`
  Item,
  Expr,   // an expression, with its `;` when present (`semi`)
  Macro,  // a macro invocation standing as a statement
  Empty,  // `;`
};

enum class ItemKind : std::uint8_t {
  Fn,
  Struct,
  Enum,
  Union,
  Const,
  Static,
  Type,
  Trait,
  TraitAlias,
  Impl,
  Use,
  Mod,
  ForeignMod,  // `extern "C" {...}`
  ExternCrate,
  Macro,      // an item macro invocation, `macro_rules!` included
  SelfParam,  // `self`, `&'a mut self`, `self: T` of a function's arguments
  Variadic,   // `...` of a foreign function's arguments
};

struct Expr {
  ExprKind kind = ExprKind::Lit;
  const Token* lit = nullptr;  // Lit: the literal token (`true`/`false` too)
  TokenRange op;
  // Field, FieldValue, MethodCall: the member name or tuple index. A tuple
  // index written `x.0.1` arrives as one float literal and is split here.
  Str member;
  Children children;
  TokenRange tokens;
};

struct Pat {
  PatKind kind = PatKind::Wild;
  const Token* lit = nullptr;  // Lit: the literal token (after any `-`)
  TokenRange op;
  Str member;  // Ident, FieldPat: the name
  bool by_ref = false;
  bool mut = false;
  Children children;
  TokenRange tokens;
};

struct Stmt {
  StmtKind kind = StmtKind::Empty;
  const Token* semi = nullptr;
  Children children;
  TokenRange tokens;
};

struct Block {
  Children children;  // inner attributes, then the statements
  TokenRange tokens;  // the braces included
};

struct Item {
  ItemKind kind = ItemKind::Fn;
  const Token* ident = nullptr;  // the declared name, when the item has one
  Children children;
  TokenRange tokens;
};

// A whole expression, as after `=` of a discriminant or a meta item, or
// inside the brackets of an array length.
const Expr* parse_expr(ParseStream& input);
// A const generic argument or a const parameter's default: a literal, a
// negative literal, a block, or a path.
const Expr* parse_const_argument(ParseStream& input);

// Single grammar rules.
const Pat* parse_pat(ParseStream& input);  // a top-level pattern: or-patterns, leading `|`
const Block* parse_block(ParseStream& input);
const Stmt* parse_stmt(ParseStream& input);
const Item* parse_item(ParseStream& input);

// The literal token when the expression is a literal expression, else null.
const Token* expr_literal(const Expr& expr);

// A compact structural form for tests: `(+ a (* b c))`; leaves print as
// their tokens.
Text render_structure(const Expr& node);

}  // namespace nw::syntax

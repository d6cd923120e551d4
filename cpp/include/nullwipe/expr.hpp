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
// As in syntax.hpp, the nodes' copy, move and destruction are defined once,
// in expr_nodes.cpp.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "nullwipe/syntax.hpp"

namespace nw::syntax {

// A path as an expression or pattern writes it, possibly qualified:
// `a::b::<T>`, `<X as Tr>::f`, `<X>::f`. With a qualified self, `path` holds
// the trait's segments followed by the associated ones, as in TypePath.
struct QPath {
  std::optional<QSelf> qself;
  Path path;
  TokenRange tokens;
};

// A child of an expression, pattern, statement, block or item, in source
// order. A class rather than an alias of the variant only so that its copy,
// move and destruction, over every kind of child, are compiled once
// (expr_nodes.cpp); use it as the variant.
struct Child : std::variant<Ptr<Expr>, Ptr<Pat>, Ptr<Type>, Ptr<Stmt>, Ptr<Block>, Ptr<Item>,
                            Attribute, QPath, Macro, Visibility, Generics, Lifetime, TypeParamBound,
                            GenericArgument, BoundLifetimes, Field, Variant> {
  using variant::variant;
  using variant::operator=;

  Child(const Child&);
  Child(Child&&) noexcept;
  Child& operator=(const Child&);
  Child& operator=(Child&&) noexcept;
  ~Child();
};

// The children of one node. The parser builds chains such as `a + b + c...`,
// `x.f().g()...` or `x as A as B...` in a loop, so a tree can be deeper than
// any stack; destruction therefore takes it apart with a work list instead
// of recursing once per level.
class Children : public std::vector<Child> {
 public:
  using std::vector<Child>::vector;
  Children() = default;
  Children(std::vector<Child>&& list) noexcept;
  Children(const Children&);
  Children(Children&&) noexcept;
  Children& operator=(const Children&);
  Children& operator=(Children&&) noexcept;
  Children& operator=(std::vector<Child>&& list) noexcept;
  ~Children();
};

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
  Expr() = default;
  Expr(const Expr&);
  Expr(Expr&&) noexcept;
  Expr& operator=(const Expr&);
  Expr& operator=(Expr&&) noexcept;
  ~Expr();

  ExprKind kind = ExprKind::Lit;
  const Token* lit = nullptr;  // Lit: the literal token (`true`/`false` too)
  TokenRange op;
  // Field, FieldValue, MethodCall: the member name or tuple index. A tuple
  // index written `x.0.1` arrives as one float literal and is split here.
  std::string member;
  Children children;
  TokenRange tokens;
};

struct Pat {
  Pat() = default;
  Pat(const Pat&);
  Pat(Pat&&) noexcept;
  Pat& operator=(const Pat&);
  Pat& operator=(Pat&&) noexcept;
  ~Pat();

  PatKind kind = PatKind::Wild;
  const Token* lit = nullptr;  // Lit: the literal token (after any `-`)
  TokenRange op;
  std::string member;  // Ident, FieldPat: the name
  bool by_ref = false;
  bool mut = false;
  Children children;
  TokenRange tokens;
};

struct Stmt {
  Stmt() = default;
  Stmt(const Stmt&);
  Stmt(Stmt&&) noexcept;
  Stmt& operator=(const Stmt&);
  Stmt& operator=(Stmt&&) noexcept;
  ~Stmt();

  StmtKind kind = StmtKind::Empty;
  const Token* semi = nullptr;
  Children children;
  TokenRange tokens;
};

struct Block {
  Block() = default;
  Block(const Block&);
  Block(Block&&) noexcept;
  Block& operator=(const Block&);
  Block& operator=(Block&&) noexcept;
  ~Block();

  Children children;  // inner attributes, then the statements
  TokenRange tokens;  // the braces included
};

struct Item {
  Item() = default;
  Item(const Item&);
  Item(Item&&) noexcept;
  Item& operator=(const Item&);
  Item& operator=(Item&&) noexcept;
  ~Item();

  ItemKind kind = ItemKind::Fn;
  const Token* ident = nullptr;  // the declared name, when the item has one
  Children children;
  TokenRange tokens;
};

// A whole expression, as after `=` of a discriminant or a meta item, or
// inside the brackets of an array length.
Ptr<Expr> parse_expr(ParseStream& input);
// A const generic argument or a const parameter's default: a literal, a
// negative literal, a block, or a path.
Ptr<Expr> parse_const_argument(ParseStream& input);

// Single grammar rules.
Ptr<Pat> parse_pat(ParseStream& input);  // a top-level pattern: or-patterns, leading `|`
Ptr<Block> parse_block(ParseStream& input);
Ptr<Stmt> parse_stmt(ParseStream& input);
Ptr<Item> parse_item(ParseStream& input);

// The literal token when the expression is a literal expression, else null.
const Token* expr_literal(const Expr& expr);

// A compact structural form for tests: `(+ a (* b c))`; leaves print as
// their tokens.
std::string render_structure(const Expr& node);

}  // namespace nw::syntax

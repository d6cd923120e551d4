// Syntax tree of the item-level grammar: derive inputs, attributes and meta
// items, visibility, generics, where-clauses, bounds, paths and types.
//
// Every node records the run of tokens it was parsed from, so printing a node
// back is a copy of that run, with spans and origins kept. Nodes point into
// the token stream they were parsed from, which must outlive the tree.
//
// Nodes are plain data made in the parse's arena (ParseState::arena) and
// never destroyed one by one: a tree of any depth goes with its arena, and
// copying a node is a shallow copy that shares its children. A node with
// several forms has a `kind` and the members of every form; each member says
// which forms fill it. Types, the most numerous nodes, have one struct per
// form instead, reached with Type::as<T>().
//
// Expressions, statements, patterns and items inside blocks live in expr.hpp.
#pragma once

#include "nullwipe/tokens.hpp"

namespace nw::syntax {

struct Type;
struct Expr;   // expr.hpp
struct Pat;    // expr.hpp
struct Stmt;   // expr.hpp
struct Block;  // expr.hpp
struct Item;   // expr.hpp

// ----------------------------------------------------------------------------
// Lists

// One element of a List, with the separator that followed it, if any.
template <class T>
struct ListItem {
  T value;
  const Token* punct = nullptr;
  ListItem* next = nullptr;
};

// A list in the arena, in source order. Elements are appended only while a
// node is being built (and to a where-clause the derive extends). Copies of
// a list share its items: appending to a copy extends every copy that ends
// at the same item, so append only to the one list that owns them.
template <class T>
class List {
 public:
  class Iterator {
   public:
    explicit Iterator(ListItem<T>* item) : item_(item) {}
    ListItem<T>& operator*() const { return *item_; }
    ListItem<T>* operator->() const { return item_; }
    Iterator& operator++() {
      item_ = item_->next;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return item_ != other.item_; }

   private:
    ListItem<T>* item_;
  };

  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return Iterator(nullptr); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The first and last elements with their separators; the list must not be
  // empty.
  ListItem<T>& front() const { return *first_; }
  ListItem<T>& back() const { return *last_; }
  bool trailing_punct() const { return last_ != nullptr && last_->punct != nullptr; }

  void push(Arena& arena, const T& value, const Token* punct = nullptr) {
    auto* item = arena.make<ListItem<T>>();
    item->value = value;
    item->punct = punct;
    if (last_ != nullptr) {
      last_->next = item;
    } else {
      first_ = item;
    }
    last_ = item;
    ++size_;
  }

 private:
  ListItem<T>* first_ = nullptr;
  ListItem<T>* last_ = nullptr;
  std::size_t size_ = 0;
};

// ----------------------------------------------------------------------------
// Errors

struct ErrorMessage {
  Text text;
  SpanId start = kCallSite;  // span of the first token of the faulty range
  SpanId end = kCallSite;    // span of its last token
};

// A parse error: one or more messages, each with the span range where it was
// found. Thrown by the parse functions below.
class ParseError : public std::exception {
 public:
  ParseError(Text text, SpanId start, SpanId end);
  ParseError(std::initializer_list<ErrorMessage> messages);
  ParseError(const ParseError& other);
  ParseError& operator=(const ParseError&) = delete;
  ~ParseError() override;

  struct Messages {
    const ErrorMessage* first;
    const ErrorMessage* last;
    const ErrorMessage* begin() const { return first; }
    const ErrorMessage* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
    bool empty() const { return first == last; }
    const ErrorMessage& front() const { return *first; }
  };
  Messages messages() const { return {messages_, messages_ + count_}; }
  // The first message's text: what `{}` prints.
  const Text& text() const { return messages_[0].text; }
  const char* what() const noexcept override { return messages_[0].text.c_str(); }

  // `::core::compile_error!{ "message" }` once per message, spans as the
  // message's range gives them; the literals' texts are made in `arena`.
  TokenStream to_compile_error(Arena& arena) const;

 private:
  ErrorMessage* messages_;
  std::size_t count_;
};

// ----------------------------------------------------------------------------
// Parse stream

// State shared by a parse stream and every stream made for a group inside it.
struct ParseState {
  explicit ParseState(Arena& arena) : arena(arena) {}

  // Where the nodes are made.
  Arena& arena;
  // The first group whose parse ended with tokens left inside it, reported
  // only once the whole parse has succeeded ("unexpected token, expected
  // `)`"). Parsers that require a group to be read to its end report at once
  // with expect_end() instead.
  bool has_unread_in_group = false;
  ErrorMessage unread_in_group;

  // Throws the recorded error, if any: the last step of a whole parse.
  void throw_if_unread() const;
};

// A cursor over a balanced run of tokens. A stream made for a group's
// contents ends at the group's closing delimiter.
class ParseStream {
 public:
  ParseStream(TokenRange range, ParseState& state, const Token* close = nullptr)
      : pos_(range.begin), end_(range.end), close_(close), state_(&state) {}

  bool at_end() const { return pos_ == end_; }
  // The token `n` steps ahead, counting a whole group as one step; nullptr
  // past the end.
  const Token* peek(std::size_t n = 0) const;
  bool peek_punct(char c, std::size_t n = 0) const;
  // Punctuation run such as "::", "->", "=>", "..=": the characters must be
  // joint within the run.
  bool peek_punct_seq(Str seq) const;
  bool peek_ident(Str word, std::size_t n = 0) const;  // not raw
  bool peek_any_ident(std::size_t n = 0) const;
  bool peek_lifetime(std::size_t n = 0) const;  // `'` joint, then an ident
  bool peek_group(Delimiter d, std::size_t n = 0) const;

  // Consumes and returns the next token (a group's Open token for a group,
  // stepping over the whole group).
  const Token* next();
  const Token* position() const { return pos_; }
  void reset(const Token* position) { pos_ = position; }

  // Consume or fail with "expected `c`" at the current token.
  const Token* expect_punct(char c);
  // Consumes a joint run and returns its first token.
  const Token* expect_punct_seq(Str seq);
  const Token* expect_keyword(Str word);
  // Any identifier that is not a reserved keyword (raw ones always pass).
  const Token* expect_ident();
  const Token* expect_group(Delimiter d);

  // A stream over a group's contents; the group's Open token must have been
  // consumed from this stream.
  ParseStream group(const Token* open) const;

  // Records "unexpected token, expected `)`" (by delimiter) in the shared
  // state when tokens are left, without failing now.
  void finish_lazily();
  // Fails now with "unexpected token" when tokens are left.
  void expect_end() const;

  // Throws a ParseError at the current token, or at the closing delimiter of
  // the group (the end of the input: "unexpected end of input, ...").
  [[noreturn]] void fail(Str message) const;
  [[noreturn]] void fail_at(const Token* token, Str message) const;

  // Range from `start` to the current position.
  TokenRange since(const Token* start) const { return {start, pos_}; }
  ParseState& state() const { return *state_; }
  Arena& arena() const { return state_->arena; }

 private:
  const Token* pos_;
  const Token* end_;
  const Token* close_;
  ParseState* state_;
};

// ----------------------------------------------------------------------------
// Building blocks

struct Lifetime {
  const Token* apostrophe = nullptr;  // `'`, joint
  const Token* ident = nullptr;
  TokenRange tokens;
};

struct GenericArgument;
struct TypeParamBound;
struct GenericParam;

struct AngleBracketedArgs {
  const Token* colon2 = nullptr;  // turbofish `::` before `<`, when present
  List<GenericArgument> args;
};

struct ParenthesizedArgs {
  List<const Type*> inputs;
  const Type* output = nullptr;  // after `->`, or null
};

struct PathSegment {
  const Token* ident = nullptr;
  // At most one is set; neither for a segment without arguments.
  const AngleBracketedArgs* angle = nullptr;
  const ParenthesizedArgs* parenthesized = nullptr;
  TokenRange tokens;

  bool has_arguments() const { return angle != nullptr || parenthesized != nullptr; }
};

struct Path {
  const Token* leading_colon = nullptr;  // first token of a leading `::`
  List<PathSegment> segments;            // separators are `::` (first colon kept)
  TokenRange tokens;

  // The identifier test: no leading `::`, one segment, no generic arguments
  // and an identifier that is not raw and has exactly this text.
  bool is_ident(Str word) const;
  // The single segment's identifier when the path is one segment without
  // arguments and leading `::`, else nullptr.
  const Token* get_ident() const;
};

// Qualified self of `<X as Tr>::A` or `<X>::A`. The path stored beside it
// holds the trait's segments followed by the associated ones (`Tr::A`), or
// only the segments after `>::`; `position` counts the trait's segments.
struct QSelf {
  const Type* ty = nullptr;
  std::size_t position = 0;
  bool has_as = false;
};

struct GenericArgument {
  enum class Kind : std::uint8_t { Lifetime, Type, Const, AssocType, AssocConst, Constraint };
  Kind kind = Kind::Type;
  Lifetime lifetime;             // Lifetime
  const Type* ty = nullptr;      // Type; AssocType: `Item = T`
  const Expr* value = nullptr;   // Const; AssocConst: `N = 3`
  const Token* ident = nullptr;  // AssocType, AssocConst, Constraint (`Item: Bound`)
  const AngleBracketedArgs* generics = nullptr;  // their `Item<'a>`, when written
  List<TypeParamBound> bounds;                   // Constraint
  TokenRange tokens;
};

struct Macro {
  Path path;
  const Token* bang = nullptr;
  const Token* group = nullptr;  // Open token of the delimited arguments
  TokenRange tokens;             // path through the closing delimiter
  Delimiter delimiter() const { return group->delimiter; }
  TokenRange inner() const { return group_contents(group); }
};

// ----------------------------------------------------------------------------
// Attributes and meta items

struct Meta {
  enum class Kind : std::uint8_t { Path, List, NameValue };
  Kind kind = Kind::Path;
  Path path;
  const Token* group = nullptr;  // List: Open token of the arguments
  const Token* eq = nullptr;     // NameValue
  const Expr* value = nullptr;   // NameValue
  TokenRange tokens;

  Delimiter delimiter() const { return group->delimiter; }    // List
  TokenRange inner() const { return group_contents(group); }  // List
};

struct Attribute {
  const Token* pound = nullptr;
  const Token* bang = nullptr;     // `!` of an inner attribute, else null
  const Token* bracket = nullptr;  // Open token of `[...]`
  const Meta* meta = nullptr;
  TokenRange tokens;  // `#` through `]`
  bool is_inner() const { return bang != nullptr; }
};

// Parses the contents of a meta list's group as a comma-separated list of
// meta items, possibly empty, with at most one trailing comma. Throws
// ParseError, also for tokens left unread in a group when `state` had none
// recorded before.
List<Meta> parse_meta_list(TokenRange inner, ParseState& state);

// ----------------------------------------------------------------------------
// Visibility

struct Visibility {
  enum class Kind : std::uint8_t { Inherited, Public, Restricted };
  Kind kind = Kind::Inherited;
  const Path* in_path = nullptr;  // `pub(in path)`, `pub(crate)`... give the path
  TokenRange tokens;              // empty for Inherited
};

// ----------------------------------------------------------------------------
// Generics, bounds and where-clauses

struct BoundLifetimes {  // `for<'a, 'b>`
  List<GenericParam> params;
  TokenRange tokens;
};

struct TraitBound {
  bool paren = false;   // `(Tr)`
  TokenRange modifier;  // `?`, `~const`, `const`, `async`... or empty
  const BoundLifetimes* lifetimes = nullptr;
  Path path;
};

struct TypeParamBound {
  enum class Kind : std::uint8_t { Trait, Lifetime, PreciseCapture };
  Kind kind = Kind::Trait;
  TraitBound trait;           // Trait
  Lifetime lifetime;          // Lifetime
  List<TokenRange> captures;  // PreciseCapture `use<'a, T>`: each a lifetime or identifier
  TokenRange tokens;
};

struct GenericParam {
  enum class Kind : std::uint8_t { Lifetime, Type, Const };
  Kind kind = Kind::Type;
  List<Attribute> attrs;
  Lifetime lifetime;                    // Lifetime
  const Token* const_token = nullptr;   // Const
  const Token* ident = nullptr;         // Type, Const
  const Token* colon = nullptr;         // `:` when written
  List<Lifetime> lifetime_bounds;       // Lifetime: `'a: 'b + 'c`
  List<TypeParamBound> bounds;          // Type
  const Type* ty = nullptr;             // Const
  const Token* eq = nullptr;            // Type, Const: `=` of a default
  const Type* default_type = nullptr;   // Type
  const Expr* default_value = nullptr;  // Const
  TokenRange tokens;                    // the whole parameter, default included
  TokenRange without_default;           // the parameter up to its `=`, or whole

  bool is_type() const { return kind == Kind::Type; }
};

struct WherePredicate {
  enum class Kind : std::uint8_t { Lifetime, Type };
  Kind kind = Kind::Type;
  Lifetime lifetime;                          // Lifetime: `'a: 'b + 'c`
  List<Lifetime> lifetime_bounds;             // Lifetime
  const BoundLifetimes* lifetimes = nullptr;  // Type: `for<'a> T: A + B`
  const Type* bounded_ty = nullptr;           // Type
  List<TypeParamBound> bounds;                // Type
  TokenRange tokens;                          // without a following comma
};

struct WhereClause {
  const Token* where_token = nullptr;  // the item's own, or a new one with the call-site span
  List<WherePredicate> predicates;
};

struct Generics {
  const Token* lt = nullptr;  // null when the item writes no `<...>`
  List<GenericParam> params;
  const Token* gt = nullptr;
  WhereClause* where_clause = nullptr;

  // The where-clause, created with a `where` of the call-site span when
  // absent.
  WhereClause& make_where_clause(Arena& arena);
};

// Appends a predicate: a call-site comma goes before it unless the list is
// empty or already ends with a comma.
void append_predicate(Arena& arena, WhereClause& where_clause, const WherePredicate& predicate);

// Printing of generics for an implementation header. Each appends to `out`;
// each prints nothing when there is nothing to print (no parameters, an
// empty `<>`, a where-clause without predicates).
void print_impl_generics(const Generics& generics, TokenStream& out);
void print_type_generics(const Generics& generics, TokenStream& out);
void print_where_clause(const Generics& generics, TokenStream& out);

// ----------------------------------------------------------------------------
// Types

enum class TypeKind : std::uint8_t {
  Path,
  Reference,
  Ptr,
  Slice,
  Array,
  Tuple,
  Paren,
  Group,  // a type in an invisible group
  BareFn,
  ImplTrait,
  TraitObject,
  Macro,
  Never,
  Infer,
  Verbatim,  // tokens the parser keeps as they are
};

struct Type {
  TypeKind kind = TypeKind::Verbatim;
  TokenRange tokens;

  // The form `T` of this type, or null when it has another.
  template <class T>
  const T* as() const {
    return kind == T::kKind ? static_cast<const T*>(this) : nullptr;
  }
};

struct TypePath : Type {
  static constexpr TypeKind kKind = TypeKind::Path;
  const QSelf* qself = nullptr;
  Path path;
};
struct TypeReference : Type {
  static constexpr TypeKind kKind = TypeKind::Reference;
  const Lifetime* lifetime = nullptr;
  bool mut = false;
  const Type* elem = nullptr;
};
struct TypePtr : Type {
  static constexpr TypeKind kKind = TypeKind::Ptr;
  bool is_const = false;
  bool mut = false;
  const Type* elem = nullptr;
};
struct TypeSlice : Type {
  static constexpr TypeKind kKind = TypeKind::Slice;
  const Type* elem = nullptr;
};
struct TypeArray : Type {
  static constexpr TypeKind kKind = TypeKind::Array;
  const Type* elem = nullptr;
  const Expr* len = nullptr;
};
struct TypeTuple : Type {
  static constexpr TypeKind kKind = TypeKind::Tuple;
  List<const Type*> elems;
};
struct TypeParen : Type {
  static constexpr TypeKind kKind = TypeKind::Paren;
  const Type* elem = nullptr;
};
struct TypeGroup : Type {
  static constexpr TypeKind kKind = TypeKind::Group;
  const Type* elem = nullptr;
};
struct BareFnArg {
  List<Attribute> attrs;
  const Token* name = nullptr;  // `a` of `a: T`, or `_`
  const Type* ty = nullptr;
};
struct BareVariadic {
  List<Attribute> attrs;
  const Token* name = nullptr;
  TokenRange tokens;
};
struct TypeBareFn : Type {
  static constexpr TypeKind kKind = TypeKind::BareFn;
  const BoundLifetimes* lifetimes = nullptr;
  bool unsafety = false;
  TokenRange abi;  // `extern` and its optional string, or empty
  List<BareFnArg> inputs;
  const BareVariadic* variadic = nullptr;
  const Type* output = nullptr;  // null when there is no `->`
};
struct TypeImplTrait : Type {
  static constexpr TypeKind kKind = TypeKind::ImplTrait;
  List<TypeParamBound> bounds;
};
struct TypeTraitObject : Type {
  static constexpr TypeKind kKind = TypeKind::TraitObject;
  bool dyn = false;
  List<TypeParamBound> bounds;
};
struct TypeMacro : Type {
  static constexpr TypeKind kKind = TypeKind::Macro;
  Macro mac;
};
struct TypeNever : Type {
  static constexpr TypeKind kKind = TypeKind::Never;
};
struct TypeInfer : Type {
  static constexpr TypeKind kKind = TypeKind::Infer;
};

// ----------------------------------------------------------------------------
// Derive input

struct Field {
  List<Attribute> attrs;
  Visibility vis;
  const Token* ident = nullptr;  // null for an unnamed field
  const Token* colon = nullptr;
  const Type* ty = nullptr;
  TokenRange tokens;
};

struct Fields {
  enum class Kind : std::uint8_t { Named, Unnamed, Unit };
  Kind kind = Kind::Unit;
  const Token* group = nullptr;  // Open token of `{...}` or `(...)`
  List<Field> fields;
};

struct Variant {
  List<Attribute> attrs;
  const Token* ident = nullptr;
  Fields fields;
  const Token* eq = nullptr;
  const Expr* discriminant = nullptr;
  TokenRange tokens;
};

// What an item holds: a struct's fields, an enum's variants, a union's
// fields.
struct Data {
  enum class Kind : std::uint8_t { Struct, Enum, Union };
  Kind kind = Kind::Struct;
  const Token* keyword = nullptr;  // `struct`, `enum` or `union`
  Fields fields;                   // Struct, Union (always named)
  const Token* semi = nullptr;     // Struct: the `;` of a unit or tuple struct
  const Token* brace = nullptr;    // Enum: Open token of the variants
  List<Variant> variants;          // Enum
};

struct DeriveInput {
  List<Attribute> attrs;
  Visibility vis;
  const Token* ident = nullptr;
  Generics generics;
  Data data;
};

// ----------------------------------------------------------------------------
// Parsing entry points. Each reads its whole input, making the nodes in
// `arena`, and throws ParseError; a group left with unread tokens
// (ParseState::unread_in_group) is reported once everything else has parsed.
// The tree points into `tokens`, which must outlive it.

DeriveInput parse_derive_input(Arena& arena, const TokenStream& tokens);
WherePredicate parse_where_predicate(Arena& arena, const TokenStream& tokens);
const Type* parse_type_from(Arena& arena, const TokenStream& tokens);

// Single grammar rules, for parsers built on these (bound lists, expressions).
List<Attribute> parse_outer_attributes(ParseStream& input);
List<Attribute> parse_inner_attributes(ParseStream& input);
Visibility parse_visibility(ParseStream& input);
Path parse_path(ParseStream& input, bool expr_style);  // expr_style: `::<` turbofish
const Type* parse_type(ParseStream& input);
// A type as it may stand where `+` would be ambiguous (reference targets,
// `as` casts): no bare bound list.
const Type* parse_type_no_plus(ParseStream& input);
Generics parse_generics(ParseStream& input);          // `<...>` only
WhereClause* parse_where_clause(ParseStream& input);  // null without `where`
WherePredicate parse_where_predicate(ParseStream& input);
List<TypeParamBound> parse_bounds(ParseStream& input, bool allow_plus);
const BoundLifetimes* parse_bound_lifetimes(ParseStream& input);  // null without `for<`
Lifetime parse_lifetime(ParseStream& input);
Macro parse_macro(ParseStream& input, const Path& path);  // after its path, at `!`
Fields parse_named_fields(ParseStream& input);
Fields parse_unnamed_fields(ParseStream& input);

// ----------------------------------------------------------------------------
// Printing: every node prints as the tokens it was parsed from.

template <class Node>
void print(const Node& node, TokenStream& out) {
  out.append(node.tokens);
}
// A derive input prints node by node: attributes, visibility, keyword,
// name, generics, where-clause and data, in the item's order.
void print(const DeriveInput& node, TokenStream& out);

// ----------------------------------------------------------------------------
// Visitor. The default of every callback walks the node's children in source
// order; overriding a callback replaces that walk for the node. A qualified
// self is visited as a type before its path; a path's generic arguments are
// reached only through visit_path's default.

class Visitor {
 public:
  virtual ~Visitor() = default;

  virtual void visit_type(const Type& node);
  virtual void visit_path(const Path& node);
  virtual void visit_path_segment(const PathSegment& node);
  virtual void visit_generic_argument(const GenericArgument& node);
  virtual void visit_qself(const QSelf& node);
  virtual void visit_lifetime(const Lifetime& node);
  virtual void visit_type_param_bound(const TypeParamBound& node);
  virtual void visit_trait_bound(const TraitBound& node);
  virtual void visit_bound_lifetimes(const BoundLifetimes& node);
  virtual void visit_generic_param(const GenericParam& node);
  virtual void visit_generics(const Generics& node);
  virtual void visit_where_predicate(const WherePredicate& node);
  virtual void visit_attribute(const Attribute& node);
  virtual void visit_meta(const Meta& node);
  virtual void visit_macro(const Macro& node);
  virtual void visit_visibility(const Visibility& node);
  virtual void visit_bare_fn_arg(const BareFnArg& node);
  virtual void visit_field(const Field& node);
  virtual void visit_variant(const Variant& node);
  virtual void visit_derive_input(const DeriveInput& node);

  // Defined with the expression grammar.
  virtual void visit_expr(const Expr& node);
  virtual void visit_pat(const Pat& node);
  virtual void visit_stmt(const Stmt& node);
  virtual void visit_block(const Block& node);
  virtual void visit_item(const Item& node);
};

// ----------------------------------------------------------------------------
// Debug rendering for messages, in the style of Rust's derived Debug over
// this tree. See debug.cpp for the exact form.

Text debug_render(const Path& node);
Text debug_render(const Meta& node);
Text debug_render(const Attribute& node);
Text debug_render(const Type& node);
Text debug_render(const Expr& node);
Text debug_render(const WherePredicate& node);
// A meta list as `MetaList { ... }`, without the Meta::List around it.
Text debug_render_meta_list(const Meta& node);
// A union's data as `DataUnion { ... }`.
Text debug_render_union(const Data& node);
// The whole item; two parses of the same tokens render alike.
Text debug_render(const DeriveInput& node);
// A string literal token, as Lit::Str renders.
Text debug_render_lit_str(const Token& literal);

}  // namespace nw::syntax

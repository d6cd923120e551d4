// Syntax tree of the item-level grammar: derive inputs, attributes and meta
// items, visibility, generics, where-clauses, bounds, paths and types.
//
// Every node records the run of tokens it was parsed from, so printing a node
// back is a copy of that run, with spans and origins kept. Nodes point into
// the token stream they were parsed from; whoever owns a tree keeps that
// stream alive (DeriveInput and the predicates made from other text hold it
// through `owner`). Children are held by shared pointers to const nodes, so
// copying a tree is cheap and copies share their immutable subtrees.
//
// Nodes that hold variants or lists of other nodes declare their copy, move
// and destruction here and define them once, in the file of their grammar
// area (path.cpp, type.cpp...; expr_nodes.cpp for expr.hpp): left implicit,
// they would be instantiated and optimised again in every file that handles
// a tree, which made up most of the core's compile time. Such nodes are not
// aggregates: set their members one by one.
//
// Expressions, statements, patterns and items inside blocks live in expr.hpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "nullwipe/tokens.hpp"

namespace nw::syntax {

template <class T>
using Ptr = std::shared_ptr<const T>;

struct Type;
struct Expr;   // expr.hpp
struct Pat;    // expr.hpp
struct Stmt;   // expr.hpp
struct Block;  // expr.hpp
struct Item;   // expr.hpp

// ----------------------------------------------------------------------------
// Errors

struct ErrorMessage {
  std::string text;
  SpanId start = kCallSite;  // span of the first token of the faulty range
  SpanId end = kCallSite;    // span of its last token
};

// A parse error: one or more messages, each with the span range where it was
// found. Thrown by the parse functions below.
class ParseError {
 public:
  ParseError(std::string text, SpanId start, SpanId end);
  explicit ParseError(std::vector<ErrorMessage> messages);

  const std::vector<ErrorMessage>& messages() const { return messages_; }
  // The first message's text: what `{}` prints.
  const std::string& text() const { return messages_.front().text; }

  // `::core::compile_error!{ "message" }` once per message, spans as the
  // message's range gives them.
  TokenStream to_compile_error() const;

 private:
  std::vector<ErrorMessage> messages_;
};

// ----------------------------------------------------------------------------
// Parse stream

class ParseStream;

// State shared by a parse stream and every stream made for a group inside it.
struct ParseState {
  // The first group whose parse ended with tokens left inside it, reported
  // only once the whole parse has succeeded ("unexpected token, expected
  // `)`"). Parsers that require a group to be read to its end report at once
  // with expect_end() instead.
  std::optional<ErrorMessage> unread_in_group;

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
  bool peek_punct_seq(std::string_view seq) const;
  bool peek_ident(std::string_view word, std::size_t n = 0) const;  // not raw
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
  const Token* expect_punct_seq(std::string_view seq);
  const Token* expect_keyword(std::string_view word);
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
  [[noreturn]] void fail(std::string_view message) const;
  [[noreturn]] void fail_at(const Token* token, std::string_view message) const;

  // Range from `start` to the current position.
  TokenRange since(const Token* start) const { return {start, pos_}; }
  ParseState& state() const { return *state_; }

 private:
  const Token* pos_;
  const Token* end_;
  const Token* close_;
  ParseState* state_;
};

// ----------------------------------------------------------------------------
// Building blocks

template <class T>
struct Punctuated {
  struct Pair {
    T value;
    std::optional<Token> punct;  // the separator after `value`, when present
  };
  std::vector<Pair> pairs;

  bool empty() const { return pairs.empty(); }
  std::size_t size() const { return pairs.size(); }
  bool trailing_punct() const { return !pairs.empty() && pairs.back().punct.has_value(); }
};

struct Lifetime {
  const Token* apostrophe = nullptr;  // `'`, joint
  const Token* ident = nullptr;
  TokenRange tokens;
};

struct GenericArgument;
struct TypeParamBound;

struct AngleBracketedArgs {
  const Token* colon2 = nullptr;  // turbofish `::` before `<`, when present
  Punctuated<GenericArgument> args;
};

struct ParenthesizedArgs {
  Punctuated<Ptr<Type>> inputs;
  Ptr<Type> output;  // after `->`, or null
};

struct PathSegment {
  PathSegment() = default;
  PathSegment(const PathSegment&);
  PathSegment(PathSegment&&) noexcept;
  PathSegment& operator=(const PathSegment&);
  PathSegment& operator=(PathSegment&&) noexcept;
  ~PathSegment();

  const Token* ident = nullptr;
  // std::monostate: no arguments.
  std::variant<std::monostate, AngleBracketedArgs, ParenthesizedArgs> arguments;
  TokenRange tokens;
};

struct Path {
  Path() = default;
  Path(const Path&);
  Path(Path&&) noexcept;
  Path& operator=(const Path&);
  Path& operator=(Path&&) noexcept;
  ~Path();

  const Token* leading_colon = nullptr;  // first token of a leading `::`
  Punctuated<PathSegment> segments;      // separators are `::` (first colon kept)
  TokenRange tokens;

  // The identifier test: no leading `::`, one segment, no generic arguments
  // and an identifier that is not raw and has exactly this text.
  bool is_ident(std::string_view word) const;
  // The single segment's identifier when the path is one segment without
  // arguments and leading `::`, else nullptr.
  const Token* get_ident() const;
};

// Qualified self of `<X as Tr>::A` or `<X>::A`. The path stored beside it
// holds the trait's segments followed by the associated ones (`Tr::A`), or
// only the segments after `>::`; `position` counts the trait's segments.
struct QSelf {
  Ptr<Type> ty;
  std::size_t position = 0;
  bool has_as = false;
};

struct AssocType {  // `Item = T`, `Item<'a> = T`
  const Token* ident = nullptr;
  std::optional<AngleBracketedArgs> generics;
  Ptr<Type> ty;
};
struct AssocConst {  // `N = 3`
  const Token* ident = nullptr;
  std::optional<AngleBracketedArgs> generics;
  Ptr<Expr> value;
};
struct Constraint {  // `Item: Bound`
  const Token* ident = nullptr;
  std::optional<AngleBracketedArgs> generics;
  Punctuated<TypeParamBound> bounds;
};

struct GenericArgument {
  GenericArgument() = default;
  GenericArgument(const GenericArgument&);
  GenericArgument(GenericArgument&&) noexcept;
  GenericArgument& operator=(const GenericArgument&);
  GenericArgument& operator=(GenericArgument&&) noexcept;
  ~GenericArgument();

  std::variant<Lifetime, Ptr<Type>, Ptr<Expr>, AssocType, AssocConst, Constraint> arg;
  TokenRange tokens;
};

struct Macro {
  Macro() = default;
  Macro(const Macro&);
  Macro(Macro&&) noexcept;
  Macro& operator=(const Macro&);
  Macro& operator=(Macro&&) noexcept;
  ~Macro();

  Path path;
  const Token* bang = nullptr;
  const Token* group = nullptr;  // Open token of the delimited arguments
  TokenRange tokens;             // path through the closing delimiter
  Delimiter delimiter() const { return group->delimiter; }
  TokenRange inner() const { return group_contents(group); }
};

// ----------------------------------------------------------------------------
// Attributes and meta items

struct MetaList {
  MetaList() = default;
  MetaList(const MetaList&);
  MetaList(MetaList&&) noexcept;
  MetaList& operator=(const MetaList&);
  MetaList& operator=(MetaList&&) noexcept;
  ~MetaList();

  Path path;
  const Token* group = nullptr;  // Open token of the arguments
  TokenRange tokens;
  Delimiter delimiter() const { return group->delimiter; }
  TokenRange inner() const { return group_contents(group); }
};
struct MetaNameValue {
  MetaNameValue() = default;
  MetaNameValue(const MetaNameValue&);
  MetaNameValue(MetaNameValue&&) noexcept;
  MetaNameValue& operator=(const MetaNameValue&);
  MetaNameValue& operator=(MetaNameValue&&) noexcept;
  ~MetaNameValue();

  Path path;
  const Token* eq = nullptr;
  Ptr<Expr> value;
  TokenRange tokens;
};
struct Meta {
  Meta() = default;
  Meta(const Meta&);
  Meta(Meta&&) noexcept;
  Meta& operator=(const Meta&);
  Meta& operator=(Meta&&) noexcept;
  ~Meta();

  std::variant<Path, MetaList, MetaNameValue> meta;
  TokenRange tokens;
  const Path& path() const;
};

struct Attribute {
  Attribute() = default;
  Attribute(const Attribute&);
  Attribute(Attribute&&) noexcept;
  Attribute& operator=(const Attribute&);
  Attribute& operator=(Attribute&&) noexcept;
  ~Attribute();

  const Token* pound = nullptr;
  const Token* bang = nullptr;     // `!` of an inner attribute, else null
  const Token* bracket = nullptr;  // Open token of `[...]`
  Meta meta;
  TokenRange tokens;  // `#` through `]`
  bool is_inner() const { return bang != nullptr; }
};

// Parses the contents of a meta list's group as a comma-separated list of
// meta items, possibly empty, with at most one trailing comma. Throws
// ParseError, also for tokens left unread in a group when `state` had none
// recorded before.
Punctuated<Meta> parse_meta_list(TokenRange inner, ParseState& state);

// ----------------------------------------------------------------------------
// Visibility

struct Visibility {
  Visibility() = default;
  Visibility(const Visibility&);
  Visibility(Visibility&&) noexcept;
  Visibility& operator=(const Visibility&);
  Visibility& operator=(Visibility&&) noexcept;
  ~Visibility();

  enum class Kind { Inherited, Public, Restricted };
  Kind kind = Kind::Inherited;
  std::optional<Path> in_path;  // `pub(in path)`, `pub(crate)`... give the path
  TokenRange tokens;            // empty for Inherited
};

// ----------------------------------------------------------------------------
// Generics, bounds and where-clauses

struct GenericParam;

struct BoundLifetimes {  // `for<'a, 'b>`
  BoundLifetimes() = default;
  BoundLifetimes(const BoundLifetimes&);
  BoundLifetimes(BoundLifetimes&&) noexcept;
  BoundLifetimes& operator=(const BoundLifetimes&);
  BoundLifetimes& operator=(BoundLifetimes&&) noexcept;
  ~BoundLifetimes();

  Punctuated<GenericParam> params;
  TokenRange tokens;
};

struct TraitBound {
  TraitBound() = default;
  TraitBound(const TraitBound&);
  TraitBound(TraitBound&&) noexcept;
  TraitBound& operator=(const TraitBound&);
  TraitBound& operator=(TraitBound&&) noexcept;
  ~TraitBound();

  bool paren = false;   // `(Tr)`
  TokenRange modifier;  // `?`, `~const`, `const`, `async`... or empty
  std::optional<BoundLifetimes> lifetimes;
  Path path;
};
struct PreciseCapture {            // `use<'a, T>`
  std::vector<TokenRange> params;  // each a lifetime or an identifier
};
struct TypeParamBound {
  TypeParamBound() = default;
  TypeParamBound(const TypeParamBound&);
  TypeParamBound(TypeParamBound&&) noexcept;
  TypeParamBound& operator=(const TypeParamBound&);
  TypeParamBound& operator=(TypeParamBound&&) noexcept;
  ~TypeParamBound();

  std::variant<TraitBound, Lifetime, PreciseCapture> bound;
  TokenRange tokens;
};

struct LifetimeParam {
  LifetimeParam() = default;
  LifetimeParam(const LifetimeParam&);
  LifetimeParam(LifetimeParam&&) noexcept;
  LifetimeParam& operator=(const LifetimeParam&);
  LifetimeParam& operator=(LifetimeParam&&) noexcept;
  ~LifetimeParam();

  std::vector<Attribute> attrs;
  Lifetime lifetime;
  const Token* colon = nullptr;
  Punctuated<Lifetime> bounds;
};
struct TypeParam {
  TypeParam() = default;
  TypeParam(const TypeParam&);
  TypeParam(TypeParam&&) noexcept;
  TypeParam& operator=(const TypeParam&);
  TypeParam& operator=(TypeParam&&) noexcept;
  ~TypeParam();

  std::vector<Attribute> attrs;
  const Token* ident = nullptr;
  const Token* colon = nullptr;
  Punctuated<TypeParamBound> bounds;
  const Token* eq = nullptr;
  Ptr<Type> default_type;
};
struct ConstParam {
  ConstParam() = default;
  ConstParam(const ConstParam&);
  ConstParam(ConstParam&&) noexcept;
  ConstParam& operator=(const ConstParam&);
  ConstParam& operator=(ConstParam&&) noexcept;
  ~ConstParam();

  std::vector<Attribute> attrs;
  const Token* const_token = nullptr;
  const Token* ident = nullptr;
  const Token* colon = nullptr;
  Ptr<Type> ty;
  const Token* eq = nullptr;
  Ptr<Expr> default_value;
};
struct GenericParam {
  GenericParam() = default;
  GenericParam(const GenericParam&);
  GenericParam(GenericParam&&) noexcept;
  GenericParam& operator=(const GenericParam&);
  GenericParam& operator=(GenericParam&&) noexcept;
  ~GenericParam();

  std::variant<LifetimeParam, TypeParam, ConstParam> param;
  TokenRange tokens;           // the whole parameter, default included
  TokenRange without_default;  // the parameter up to its `=`, or whole

  const TypeParam* as_type() const { return std::get_if<TypeParam>(&param); }
};

struct PredicateLifetime {  // `'a: 'b + 'c`
  PredicateLifetime() = default;
  PredicateLifetime(const PredicateLifetime&);
  PredicateLifetime(PredicateLifetime&&) noexcept;
  PredicateLifetime& operator=(const PredicateLifetime&);
  PredicateLifetime& operator=(PredicateLifetime&&) noexcept;
  ~PredicateLifetime();

  Lifetime lifetime;
  Punctuated<Lifetime> bounds;
};
struct PredicateType {  // `for<'a> T: A + B`
  PredicateType() = default;
  PredicateType(const PredicateType&);
  PredicateType(PredicateType&&) noexcept;
  PredicateType& operator=(const PredicateType&);
  PredicateType& operator=(PredicateType&&) noexcept;
  ~PredicateType();

  std::optional<BoundLifetimes> lifetimes;
  Ptr<Type> bounded_ty;
  Punctuated<TypeParamBound> bounds;
};
struct WherePredicate {
  WherePredicate() = default;
  WherePredicate(const WherePredicate&);
  WherePredicate(WherePredicate&&) noexcept;
  WherePredicate& operator=(const WherePredicate&);
  WherePredicate& operator=(WherePredicate&&) noexcept;
  ~WherePredicate();

  std::variant<PredicateLifetime, PredicateType> predicate;
  TokenRange tokens;  // without a following comma
  // Keeps the tokens alive when they do not belong to the item's stream
  // (predicates read from a `bound` text, inferred predicates).
  std::shared_ptr<const TokenStream> owner;
};

struct WhereClause {
  Token where_token;  // the item's own, or a new one with the call-site span
  Punctuated<WherePredicate> predicates;
};

struct Generics {
  Generics() = default;
  Generics(const Generics&);
  Generics(Generics&&) noexcept;
  Generics& operator=(const Generics&);
  Generics& operator=(Generics&&) noexcept;
  ~Generics();

  const Token* lt = nullptr;  // null when the item writes no `<...>`
  Punctuated<GenericParam> params;
  const Token* gt = nullptr;
  std::optional<WhereClause> where_clause;

  // The where-clause, created with a `where` of the call-site span when
  // absent.
  WhereClause& make_where_clause();
};

// Appends a predicate: a call-site comma goes before it unless the list is
// empty or already ends with a comma.
void append_predicate(WhereClause& where_clause, WherePredicate predicate);

// Printing of generics for an implementation header. Each appends to `out`;
// each prints nothing when there is nothing to print (no parameters, an
// empty `<>`, a where-clause without predicates).
void print_impl_generics(const Generics& generics, TokenStream& out);
void print_type_generics(const Generics& generics, TokenStream& out);
void print_where_clause(const Generics& generics, TokenStream& out);

// ----------------------------------------------------------------------------
// Types

struct TypePath {
  std::optional<QSelf> qself;
  Path path;
};
struct TypeReference {
  std::optional<Lifetime> lifetime;
  bool mut = false;
  Ptr<Type> elem;
};
struct TypePtr {
  bool is_const = false;
  bool mut = false;
  Ptr<Type> elem;
};
struct TypeSlice {
  Ptr<Type> elem;
};
struct TypeArray {
  Ptr<Type> elem;
  Ptr<Expr> len;
};
struct TypeTuple {
  Punctuated<Ptr<Type>> elems;
};
struct TypeParen {
  Ptr<Type> elem;
};
struct TypeGroup {  // a type in an invisible group
  Ptr<Type> elem;
};
struct BareFnArg {
  std::vector<Attribute> attrs;
  const Token* name = nullptr;  // `a` of `a: T`, or `_`
  Ptr<Type> ty;
};
struct BareVariadic {
  std::vector<Attribute> attrs;
  const Token* name = nullptr;
  TokenRange tokens;
};
struct TypeBareFn {
  TypeBareFn() = default;
  TypeBareFn(const TypeBareFn&);
  TypeBareFn(TypeBareFn&&) noexcept;
  TypeBareFn& operator=(const TypeBareFn&);
  TypeBareFn& operator=(TypeBareFn&&) noexcept;
  ~TypeBareFn();

  std::optional<BoundLifetimes> lifetimes;
  bool unsafety = false;
  TokenRange abi;  // `extern` and its optional string, or empty
  Punctuated<BareFnArg> inputs;
  std::optional<BareVariadic> variadic;
  Ptr<Type> output;  // null when there is no `->`
};
struct TypeImplTrait {
  Punctuated<TypeParamBound> bounds;
};
struct TypeTraitObject {
  bool dyn = false;
  Punctuated<TypeParamBound> bounds;
};
struct TypeMacro {
  Macro mac;
};
struct TypeNever {};
struct TypeInfer {};
struct TypeVerbatim {};  // tokens the parser keeps as they are

struct Type {
  Type() = default;
  Type(const Type&);
  Type(Type&&) noexcept;
  Type& operator=(const Type&);
  Type& operator=(Type&&) noexcept;
  ~Type();

  std::variant<TypePath, TypeReference, TypePtr, TypeSlice, TypeArray, TypeTuple, TypeParen,
               TypeGroup, TypeBareFn, TypeImplTrait, TypeTraitObject, TypeMacro, TypeNever,
               TypeInfer, TypeVerbatim>
      node;
  TokenRange tokens;
};

// ----------------------------------------------------------------------------
// Derive input

struct Field {
  Field() = default;
  Field(const Field&);
  Field(Field&&) noexcept;
  Field& operator=(const Field&);
  Field& operator=(Field&&) noexcept;
  ~Field();

  std::vector<Attribute> attrs;
  Visibility vis;
  const Token* ident = nullptr;  // null for an unnamed field
  const Token* colon = nullptr;
  Ptr<Type> ty;
  TokenRange tokens;
};

struct Fields {
  Fields() = default;
  Fields(const Fields&);
  Fields(Fields&&) noexcept;
  Fields& operator=(const Fields&);
  Fields& operator=(Fields&&) noexcept;
  ~Fields();

  enum class Kind { Named, Unnamed, Unit };
  Kind kind = Kind::Unit;
  const Token* group = nullptr;  // Open token of `{...}` or `(...)`
  Punctuated<Field> fields;
};

struct Variant {
  Variant() = default;
  Variant(const Variant&);
  Variant(Variant&&) noexcept;
  Variant& operator=(const Variant&);
  Variant& operator=(Variant&&) noexcept;
  ~Variant();

  std::vector<Attribute> attrs;
  const Token* ident = nullptr;
  Fields fields;
  const Token* eq = nullptr;
  Ptr<Expr> discriminant;
  TokenRange tokens;
};

struct DataStruct {
  DataStruct() = default;
  DataStruct(const DataStruct&);
  DataStruct(DataStruct&&) noexcept;
  DataStruct& operator=(const DataStruct&);
  DataStruct& operator=(DataStruct&&) noexcept;
  ~DataStruct();

  const Token* struct_token = nullptr;
  Fields fields;
  const Token* semi = nullptr;
};
struct DataEnum {
  DataEnum() = default;
  DataEnum(const DataEnum&);
  DataEnum(DataEnum&&) noexcept;
  DataEnum& operator=(const DataEnum&);
  DataEnum& operator=(DataEnum&&) noexcept;
  ~DataEnum();

  const Token* enum_token = nullptr;
  const Token* brace = nullptr;
  Punctuated<Variant> variants;
};
struct DataUnion {
  DataUnion() = default;
  DataUnion(const DataUnion&);
  DataUnion(DataUnion&&) noexcept;
  DataUnion& operator=(const DataUnion&);
  DataUnion& operator=(DataUnion&&) noexcept;
  ~DataUnion();

  const Token* union_token = nullptr;
  Fields fields;  // always named
};

struct DeriveInput {
  DeriveInput() = default;
  DeriveInput(const DeriveInput&);
  DeriveInput(DeriveInput&&) noexcept;
  DeriveInput& operator=(const DeriveInput&);
  DeriveInput& operator=(DeriveInput&&) noexcept;
  ~DeriveInput();

  std::vector<Attribute> attrs;
  Visibility vis;
  const Token* ident = nullptr;
  Generics generics;
  std::variant<DataStruct, DataEnum, DataUnion> data;
  std::shared_ptr<const TokenStream> owner;
};

// ----------------------------------------------------------------------------
// Parsing entry points. Each reads its whole input and throws ParseError;
// a group left with unread tokens (ParseState::unread_in_group) is reported
// once everything else has parsed.

DeriveInput parse_derive_input(std::shared_ptr<const TokenStream> tokens);
WherePredicate parse_where_predicate(std::shared_ptr<const TokenStream> tokens);
Type parse_type_from(std::shared_ptr<const TokenStream> tokens);

// Single grammar rules, for parsers built on these (bound lists, expressions).
std::vector<Attribute> parse_outer_attributes(ParseStream& input);
std::vector<Attribute> parse_inner_attributes(ParseStream& input);
Visibility parse_visibility(ParseStream& input);
Path parse_path(ParseStream& input, bool expr_style);  // expr_style: `::<` turbofish
Ptr<Type> parse_type(ParseStream& input);
// A type as it may stand where `+` would be ambiguous (reference targets,
// `as` casts): no bare bound list.
Ptr<Type> parse_type_no_plus(ParseStream& input);
Generics parse_generics(ParseStream& input);  // `<...>` only
std::optional<WhereClause> parse_where_clause(ParseStream& input);
WherePredicate parse_where_predicate(ParseStream& input);
Punctuated<TypeParamBound> parse_bounds(ParseStream& input, bool allow_plus);
std::optional<BoundLifetimes> parse_bound_lifetimes(ParseStream& input);
Lifetime parse_lifetime(ParseStream& input);
Macro parse_macro(ParseStream& input, Path path);  // after its path, at `!`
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

  // Defined with the expression grammar (expr.cpp).
  virtual void visit_expr(const Expr& node);
  virtual void visit_pat(const Pat& node);
  virtual void visit_stmt(const Stmt& node);
  virtual void visit_block(const Block& node);
  virtual void visit_item(const Item& node);
};

// ----------------------------------------------------------------------------
// Debug rendering for messages, in the style of Rust's derived Debug over
// this tree. See debug.cpp for the exact form.

std::string debug_render(const Path& node);
std::string debug_render(const Meta& node);
std::string debug_render(const MetaList& node);
std::string debug_render(const Attribute& node);
std::string debug_render(const DataUnion& node);
std::string debug_render(const Type& node);
std::string debug_render(const Expr& node);  // expr.cpp
std::string debug_render(const WherePredicate& node);
// The whole item; two parses of the same tokens render alike.
std::string debug_render(const DeriveInput& node);
// A string literal token, as Lit::Str renders.
std::string debug_render_lit_str(const Token& literal);

}  // namespace nw::syntax

// Expressions, with Rust's operator precedence and associativity.
// build: cold
#include "nullwipe/expr.hpp"

#include "nullwipe/stack_guard.hpp"
#include "syntax/expr_internal.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax {
namespace detail {
namespace {

// Binding strength, weakest first.
enum Prec : int {
  // The order of these values is the grammar: binary() compares them with `<` and adds one to
  // reach the next tighter level. A new level must go in at its place, with no gaps in the
  // numbering.
  kAny = 0,
  kAssign,
  kRange,
  kOr,
  kAnd,
  kCompare,
  kBitOr,
  kBitXor,
  kBitAnd,
  kShift,
  kArith,
  kTerm,
  kCast,
};

// One operator as spelled, how tightly it binds, and the kind of node that binary() builds for it.
struct BinaryOp {
  Str seq;
  Prec prec;
  ExprKind kind;
};

// Longer operators first, so `<<=` is not read as `<` and `<=`.
constexpr BinaryOp kBinaryOps[] = {
    {"<<=", kAssign, ExprKind::Assign}, {">>=", kAssign, ExprKind::Assign},
    {"...", kRange, ExprKind::Range},   {"..=", kRange, ExprKind::Range},
    {"..", kRange, ExprKind::Range},    {"&&", kAnd, ExprKind::Binary},
    {"||", kOr, ExprKind::Binary},      {"==", kCompare, ExprKind::Binary},
    {"!=", kCompare, ExprKind::Binary}, {"<=", kCompare, ExprKind::Binary},
    {">=", kCompare, ExprKind::Binary}, {"<<", kShift, ExprKind::Binary},
    {">>", kShift, ExprKind::Binary},   {"+=", kAssign, ExprKind::Assign},
    {"-=", kAssign, ExprKind::Assign},  {"*=", kAssign, ExprKind::Assign},
    {"/=", kAssign, ExprKind::Assign},  {"%=", kAssign, ExprKind::Assign},
    {"^=", kAssign, ExprKind::Assign},  {"&=", kAssign, ExprKind::Assign},
    {"|=", kAssign, ExprKind::Assign},  {"<", kCompare, ExprKind::Binary},
    {">", kCompare, ExprKind::Binary},  {"=", kAssign, ExprKind::Assign},
    {"+", kArith, ExprKind::Binary},    {"-", kArith, ExprKind::Binary},
    {"*", kTerm, ExprKind::Binary},     {"/", kTerm, ExprKind::Binary},
    {"%", kTerm, ExprKind::Binary},     {"^", kBitXor, ExprKind::Binary},
    {"&", kBitAnd, ExprKind::Binary},   {"|", kBitOr, ExprKind::Binary},
};

// Kept out of the table because `as` is an identifier token, and the table is matched against
// punctuation only.
constexpr BinaryOp kCastOp{"as", kCast, ExprKind::Cast};

// Looks without consuming anything, and returns null when no operator follows. The first match in
// table order wins.
const BinaryOp* peek_binary_op(const ParseStream& input) {
  if (input.peek_ident("as")) return &kCastOp;
  const Token* next = input.peek();
  if (next == nullptr || next->kind != TokenKind::Punct) return nullptr;
  // Without this test the `=` entry would match, and the guard in `x if a => b` would run on as an
  // assignment to `a`.
  if (input.peek_punct_seq("=>")) return nullptr;  // a match arm's arrow
  for (const BinaryOp& op : kBinaryOps) {
    if (op.seq.front() == next->ch && input.peek_punct_seq(op.seq)) return &op;
  }
  return nullptr;
}

// Consumes an operator of `length` punctuation characters.
TokenRange take_op(ParseStream& input, std::size_t length) {
  const Token* start = input.position();
  for (std::size_t i = 0; i < length; ++i) input.next();
  return input.since(start);
}

Expr* make_expr(const ParseStream& input, ExprKind kind) {
  Expr* expr = input.arena().make<Expr>();
  expr->kind = kind;
  return expr;
}

// Closes the node's token range at the current position, so call it after the last child has been
// read. `start` may lie well before the node's own operator, as it does for a suffix or a binary
// operator.
const Expr* finish_expr(Expr* expr, const ParseStream& input, const Token* start) {
  expr->tokens = input.since(start);
  return expr;
}

// A precedence-climbing parser. unary() reads one operand with its prefixes and suffixes, binary()
// folds operators around it, and both come back to expr() for nested operands. Nodes live in the
// arena, and their attributes are pushed as the first children, ahead of the operands.
class ExprParser {
 public:
  explicit ExprParser(ParseStream& input) : in_(&input) {}

  // Reads one operand and then every operator that binds at least as tightly as `min`. A weaker
  // operator is left unread for the caller.
  const Expr* expr(Prec min, ExprContext context) {
    // Nesting such as `((((a))))` becomes recursion through here, so the stack is checked before
    // going deeper.
    check_stack();
    const Token* start = in_->position();
    // Set by unary() when the operand may not be followed by an operator, which skips binary()
    // altogether.
    bool complete = false;
    const Expr* lhs = unary(context, complete);
    if (complete) return lhs;
    return binary(lhs, start, min, context);
  }

 private:
  // Folds to the left. For `a - b - c` the right side is read at kTerm, so it stops at the second
  // `-`; the loop then wraps `a - b` as the left side of a new node. In `a + b * c` the right
  // side, also read at kTerm, does take the `*`.
  const Expr* binary(const Expr* lhs, const Token* start, Prec min, ExprContext context) {
    while (const BinaryOp* op = peek_binary_op(*in_)) {
      if (op->prec < min) break;
      // Catches `a..b..c`. A range in parentheses has the kind Paren, so `(a..b)..c` gets through.
      if (op->kind == ExprKind::Range && lhs->kind == ExprKind::Range) {
        in_->fail("unexpected token: ranges cannot be chained without parentheses");
      }
      Expr* node = make_expr(*in_, op->kind);
      node->children.push(arena(), lhs);
      // The operator arrives as one token per character, so `<<=` takes three, but `as` is a
      // single identifier.
      node->op = take_op(*in_, op->seq == "as" ? 1 : op->seq.size());
      // An operand keeps the ban on struct literals, so the brace in `if a == b {` stays the body.
      // It loses the statement rule, since a block on the right of an operator is a plain value.
      ExprContext operand{context.no_struct, false, false};
      if (op->kind == ExprKind::Cast) {
        // The type must not take a `+`, or `x as u8 + 1` would read it as a further bound and lose
        // the addition.
        node->children.push(arena(), parse_type_no_plus(*in_));
      } else if (op->kind == ExprKind::Range) {
        // A plain `..` may have no end, as in `a[1..]`, whereas `..=` and `...` go on to read one
        // and fail if it is absent. The end is read at kOr, just above kRange, so it cannot take
        // in another range.
        bool inclusive = op->seq != "..";
        if (inclusive || can_begin_expr(*in_, context.no_struct)) {
          node->children.push(arena(), expr(kOr, operand));
        }
      } else if (op->kind == ExprKind::Assign) {
        // Reading the right side at the same level makes assignment group to the right: `a = b =
        // c` is `a = (b = c)`.
        node->children.push(arena(), expr(kAssign, operand));
      } else {
        // Only `&&` and `||` pass on the permission for `let`, which allows `if let A = x && let B
        // = y` but not a `let` under `+` or `==`.
        if (op->prec == kAnd || op->prec == kOr) operand.allow_let = context.allow_let;
        node->children.push(arena(), expr(static_cast<Prec>(op->prec + 1), operand));
      }
      lhs = finish_expr(node, *in_, start);
      if (op->prec == kCompare) {
        // The right side was read one level above kCompare, so the second `<` of `a < b < c` is
        // still unread here. Mixed pairs such as `a < b == c` share the level and fail too.
        const BinaryOp* after = peek_binary_op(*in_);
        if (after != nullptr && after->prec == kCompare) {
          in_->fail("comparison operators cannot be chained");
        }
      }
    }
    return lhs;
  }

  // Reads prefix operators by calling itself and not expr(), so a prefix binds tighter than a
  // binary operator but looser than a suffix: `-a as u8` casts the negation, and `-a.b()` negates
  // the call's result.
  const Expr* unary(ExprContext context, bool& complete) {
    check_stack();
    const Token* start = in_->position();
    List<Attribute> attrs = parse_outer_attributes(*in_);
    ExprContext operand{context.no_struct, false, false};
    if (in_->peek_punct('-') || in_->peek_punct('!') || in_->peek_punct('*')) {
      Expr* node = make_expr(*in_, ExprKind::Unary);
      push_attrs(arena(), node->children, attrs);
      node->op = take_op(*in_, 1);
      bool unused = false;
      node->children.push(arena(), unary(operand, unused));
      return finish_expr(node, *in_, start);
    }
    // Takes one `&` at a time, so `&&x` becomes a Reference within a Reference.
    if (in_->peek_punct('&')) {
      Expr* node = make_expr(*in_, ExprKind::Reference);
      push_attrs(arena(), node->children, attrs);
      const Token* op_start = in_->position();
      in_->next();
      // `raw` is an ordinary name unless `const` or `mut` follows, so `&raw` alone borrows a
      // variable called `raw`.
      if (in_->peek_ident("raw") && (in_->peek_ident("const", 1) || in_->peek_ident("mut", 1))) {
        in_->next();
        in_->next();
      } else if (in_->peek_ident("mut")) {
        in_->next();
      }
      node->op = in_->since(op_start);
      bool unused = false;
      node->children.push(arena(), unary(operand, unused));
      return finish_expr(node, *in_, start);
    }
    if (in_->peek_punct_seq("..")) {
      Expr* node = make_expr(*in_, ExprKind::Range);
      push_attrs(arena(), node->children, attrs);
      node->op = take_range_op(*in_);
      // A size of 3 means `..=` or `...`, which need an end. A bare `..` may stand alone, as in
      // `a[..]`.
      if (node->op.size() == 3 || can_begin_expr(*in_, context.no_struct)) {
        node->children.push(arena(), expr(kOr, operand));
      }
      const Expr* range = finish_expr(node, *in_, start);
      // Only an assignment may follow a range that has no start.
      if (peek_eq(*in_)) {
        // The range becomes the left side of an assignment, as in `.. = x`.
        return binary(range, start, kAssign, operand);
      }
      complete = true;
      return range;
    }
    bool has_attrs = !attrs.empty();
    const Expr* atom = primary(attrs, context);
    // Nodes are handed back as const, so the range is widened on a copy. Without it, the tokens of
    // `#[a] x` would begin at `x` and leave out the attribute.
    if (has_attrs && atom->tokens.begin != start) {
      // The node's own parse began after the attributes it carries.
      Expr* with_attrs = arena().make<Expr>(*atom);
      with_attrs->tokens = {start, atom->tokens.end};
      atom = with_attrs;
    }
    // At the start of a statement a block-like expression ends by itself: in `match x {} -1` the
    // `-1` is a new expression and not a subtraction. A `.` or `?` still continues it, as in
    // `match x {}.len()`, but `..` does not.
    if (context.statement && is_block_like(*atom)) {
      bool continues = (in_->peek_punct('.') && !in_->peek_punct_seq("..")) || in_->peek_punct('?');
      if (!continues) {
        complete = true;
        return atom;
      }
    }
    return postfix(atom, start);
  }

  // Each turn wraps the result so far as the first child of a new node, so `a.b()?[0]` becomes an
  // Index of a Try of a MethodCall. `start` stays at the first token of the whole chain.
  const Expr* postfix(const Expr* expr_so_far, const Token* start) {
    const Expr* e = expr_so_far;
    while (true) {
      check_stack();
      if (in_->peek_punct('?')) {
        Expr* node = make_expr(*in_, ExprKind::Try);
        node->children.push(arena(), e);
        node->op = take_op(*in_, 1);
        e = finish_expr(node, *in_, start);
      } else if (in_->peek_punct('.') && !in_->peek_punct_seq("..")) {
        e = member(e, start);
      } else if (in_->peek_group(Delimiter::Parenthesis)) {
        Expr* node = make_expr(*in_, ExprKind::Call);
        node->children.push(arena(), e);
        comma_list(in_->next(), node->children);
        e = finish_expr(node, *in_, start);
      } else if (in_->peek_group(Delimiter::Bracket)) {
        Expr* node = make_expr(*in_, ExprKind::Index);
        node->children.push(arena(), e);
        // Brackets lift the outer limits, so the default context applies inside them and a struct
        // literal is allowed even within an `if` condition.
        within(in_->next(), [&] { node->children.push(arena(), expr(kAny, {})); });
        e = finish_expr(node, *in_, start);
      } else {
        return e;
      }
    }
  }

  // After `.`: a field, a tuple index, `.await` or a method call.
  const Expr* member(const Expr* receiver, const Token* start) {
    const Token* dot = in_->next();
    const Token* name = in_->peek();
    if (name != nullptr && name->kind == TokenKind::Literal) {
      return tuple_index(receiver, start, dot);
    }
    if (in_->peek_ident("await")) {
      Expr* node = make_expr(*in_, ExprKind::Await);
      node->children.push(arena(), receiver);
      node->op = take_op(*in_, 1);
      return finish_expr(node, *in_, start);
    }
    // The token after the name decides: `(` or `::` makes a method call, and anything else a
    // field. Both need the name itself, so this looks one token ahead before consuming it.
    if (colon2_at(*in_, 1) || in_->peek_group(Delimiter::Parenthesis, 1)) {
      Expr* node = make_expr(*in_, ExprKind::MethodCall);
      node->children.push(arena(), receiver);
      const Token* ident = in_->peek();
      if (colon2_at(*in_, 1)) {
        // `name::<T>`: read as a one-segment path and keep its arguments,
        // which belong to no path of their own.
        Path path = parse_path(*in_, true);
        // `args` stays null for a path of more than one segment, so `a.b::c()` is refused at the
        // method name.
        const AngleBracketedArgs* args =
            path.segments.size() == 1 ? path.segments.front().value.angle : nullptr;
        if (args == nullptr || args->colon2 == nullptr) {
          in_->fail_at(ident, "expected a method name with `::<...>`");
        }
        // Generic arguments go after the receiver and before the call's arguments, all in one list
        // of children.
        for (const auto& arg : args->args) node->children.push(arena(), &arg.value);
      } else {
        in_->expect_ident();
      }
      node->member = member_name(arena(), *ident);
      // Covers the name alone, whereas a Field's `op` runs from the dot to the end of the name.
      node->op = {ident, ident + 1};
      if (!in_->peek_group(Delimiter::Parenthesis)) in_->fail("expected `(`");
      comma_list(in_->next(), node->children);
      return finish_expr(node, *in_, start);
    }
    Expr* node = make_expr(*in_, ExprKind::Field);
    node->children.push(arena(), receiver);
    const Token* ident = in_->expect_ident();
    node->member = member_name(arena(), *ident);
    node->op = {dot, ident + 1};
    return finish_expr(node, *in_, start);
  }

  // `x.0`, and `x.0.1`, which arrives as the float literal `0.1`.
  const Expr* tuple_index(const Expr* receiver, const Token* start, const Token* dot) {
    const Token* lit = in_->peek();
    const Str text = lit->text;
    // An empty part does not count as digits, so a literal that ends in its point, such as `0.`,
    // is refused, as are `1e3` and `0u8`.
    auto all_digits = [](Str s) {
      if (s.empty()) return false;
      for (char c : s) {
        if (c < '0' || c > '9') return false;
      }
      return true;
    };
    // The members are views of the literal's text, which outlives the tree.
    auto field = [&](Str index) {
      Expr* node = make_expr(*in_, ExprKind::Field);
      node->children.push(arena(), receiver);
      node->member = index;
      node->op = {dot, lit + 1};
      node->tokens = {start, lit + 1};
      return node;
    };
    if (all_digits(text)) {
      in_->next();
      return field(text);
    }
    // For `x.0.1` the text is split at the point: the first call builds `x.0`, which becomes the
    // receiver, and the second wraps it as `.1`. The lambda captures `receiver` by reference, so
    // it sees the change. Both nodes end at the same literal token, which cannot be divided.
    std::size_t point = text.find('.');
    if (point != Str::npos && all_digits(text.substr(0, point)) &&
        all_digits(text.substr(point + 1))) {
      in_->next();
      receiver = field(text.substr(0, point));
      return field(text.substr(point + 1));
    }
    in_->fail("expected a field name or a tuple index");
  }

  // A parenthesised, comma-separated list of expressions, trailing comma
  // allowed.
  void comma_list(const Token* open, Children& out) {
    within(open, [&] {
      // The end is tested before an item and after it, which allows both `f()` and `f(a,)`. Two
      // items without a comma between them fail.
      while (!in_->at_end()) {
        out.push(arena(), expr(kAny, {}));
        if (in_->at_end()) break;
        in_->expect_punct(',');
      }
    });
  }

  // Chooses the form from the leading tokens, and the order of the tests matters: `async`,
  // `static` and `for` can each open a closure, so closures are tried before keywords, and plain
  // paths come last.
  const Expr* primary(const List<Attribute>& attrs, ExprContext context) {
    check_stack();
    const Token* start = in_->position();
    const Token* next = in_->peek();
    if (next == nullptr) in_->fail("expected an expression");
    ExprContext nested{context.no_struct, false, false};

    if (is_literal(next)) {
      Expr* node = make_expr(*in_, ExprKind::Lit);
      push_attrs(arena(), node->children, attrs);
      node->lit = in_->next();
      return finish_expr(node, *in_, start);
    }
    if (next->kind == TokenKind::Open) return group_expr(attrs);
    if (in_->peek_lifetime()) return labelled(attrs, context);
    // Lookahead separates closures from their neighbours: `async move |x|` is one but `async move
    // {}` is a block, and `for <'a> |x|` is one but `for x in y` is a loop.
    if (in_->peek_punct('|') || in_->peek_ident("move") ||
        (in_->peek_ident("async") &&
         (in_->peek_punct('|', 1) || (in_->peek_ident("move", 1) && in_->peek_punct('|', 2)))) ||
        (in_->peek_ident("for") && in_->peek_punct('<', 1)) ||
        (in_->peek_ident("static") && (in_->peek_punct('|', 1) || in_->peek_ident("move", 1)))) {
      return closure(attrs, context);
    }
    // A raw identifier such as `r#match` skips the keywords and ends up as a path.
    if (next->kind == TokenKind::Ident && !next->raw) {
      const Str word = next->text;
      if (word == "if") return if_expr(attrs);
      if (word == "match") return match_expr(attrs);
      if (word == "loop" || word == "while" || word == "for") return loop_expr(attrs, nullptr);
      if (word == "unsafe" || word == "const" || word == "async") {
        ExprKind kind = word == "unsafe"  ? ExprKind::Unsafe
                        : word == "const" ? ExprKind::ConstBlock
                                          : ExprKind::Async;
        Expr* node = make_expr(*in_, kind);
        push_attrs(arena(), node->children, attrs);
        const Token* op_start = in_->position();
        in_->next();
        if (kind == ExprKind::Async && in_->peek_ident("move")) in_->next();
        node->op = in_->since(op_start);
        node->children.push(arena(), parse_block_in(*in_));
        return finish_expr(node, *in_, start);
      }
      if (word == "return" || word == "yield" || word == "become" || word == "break" ||
          word == "continue") {
        ExprKind kind = word == "return"   ? ExprKind::Return
                        : word == "yield"  ? ExprKind::Yield
                        : word == "become" ? ExprKind::Become
                        : word == "break"  ? ExprKind::Break
                                           : ExprKind::Continue;
        Expr* node = make_expr(*in_, kind);
        push_attrs(arena(), node->children, attrs);
        in_->next();
        // The label comes before the value, so `break 'a x` stores the label as a child first and
        // then `x`.
        if ((kind == ExprKind::Break || kind == ExprKind::Continue) && in_->peek_lifetime()) {
          Lifetime label = parse_lifetime(*in_);
          node->op = label.tokens;
          node->children.push(arena(), arena().make<Lifetime>(label));
        }
        bool takes_value = kind != ExprKind::Continue;
        // `become` must have an operand. The others take one only if an expression can begin here,
        // so `return;` and `_ => return,` stay without a value.
        if (kind == ExprKind::Become || (takes_value && can_begin_expr(*in_, context.no_struct))) {
          node->children.push(arena(), expr(kAny, nested));
        }
        return finish_expr(node, *in_, start);
      }
      if (word == "let") {
        if (!context.allow_let) in_->fail("expected an expression, found a `let` statement");
        Expr* node = make_expr(*in_, ExprKind::Let);
        push_attrs(arena(), node->children, attrs);
        node->op = take_op(*in_, 1);
        node->children.push(arena(), parse_pat_top(*in_));
        in_->expect_punct('=');
        // Read at kCompare, which is above `&&` and `||`. In `let Some(x) = a && b` the value is
        // just `a`, and binary() then joins the whole `let` with `b`.
        node->children.push(arena(), expr(kCompare, nested));
        return finish_expr(node, *in_, start);
      }
      if (word == "_") {
        Expr* node = make_expr(*in_, ExprKind::Infer);
        push_attrs(arena(), node->children, attrs);
        in_->next();
        return finish_expr(node, *in_, start);
      }
    }
    // Reserved words that no earlier test accepted stop here and fail, unless they are written
    // raw.
    if (in_->peek_punct('<') || in_->peek_punct_seq("::") ||
        (next->kind == TokenKind::Ident && (next->raw || !is_reserved(*next)))) {
      return path_expr(attrs, context);
    }
    in_->fail("expected an expression");
  }

  const Expr* path_expr(const List<Attribute>& attrs, ExprContext context) {
    const Token* start = in_->position();
    QPath qpath = parse_qpath(*in_, true);
    // Without the `!=` test, `a != b` would be read as a macro call of `a`. A path with a `<T>`
    // qualifier cannot name a macro, so it is left out.
    if (qpath.qself == nullptr && in_->peek_punct('!') && !in_->peek_punct_seq("!=")) {
      Expr* node = make_expr(*in_, ExprKind::Macro);
      push_attrs(arena(), node->children, attrs);
      node->children.push(arena(), arena().make<Macro>(parse_macro(*in_, qpath.path)));
      return finish_expr(node, *in_, start);
    }
    // Where struct literals are banned, the brace in `if x {` belongs to the body, and `x` stays a
    // plain path.
    if (!context.no_struct && in_->peek_group(Delimiter::Brace)) {
      return struct_expr(attrs, qpath, start);
    }
    Expr* node = make_expr(*in_, ExprKind::Path);
    push_attrs(arena(), node->children, attrs);
    node->children.push(arena(), arena().make<QPath>(qpath));
    return finish_expr(node, *in_, start);
  }

  const Expr* struct_expr(const List<Attribute>& attrs, const QPath& qpath, const Token* start) {
    Expr* node = make_expr(*in_, ExprKind::Struct);
    push_attrs(arena(), node->children, attrs);
    node->children.push(arena(), arena().make<QPath>(qpath));
    within(in_->next(), [&] {
      while (!in_->at_end()) {
        // `op` marks the `..`, and the base is optional. Nothing may follow it: leaving the loop
        // takes control to the end check in within(), which refuses even a trailing comma.
        if (in_->peek_punct_seq("..")) {
          node->op = take_op(*in_, 2);
          if (!in_->at_end()) node->children.push(arena(), expr(kAny, {}));
          break;
        }
        const Token* field_start = in_->position();
        Expr* field = make_expr(*in_, ExprKind::FieldValue);
        push_attrs(arena(), field->children, parse_outer_attributes(*in_));
        const Token* name = in_->peek();
        // A literal names a tuple field, as in `S { 0: x }`.
        if (name != nullptr && name->kind == TokenKind::Literal) {
          in_->next();
        } else {
          name = in_->expect_ident();
        }
        field->member = name->kind == TokenKind::Ident ? member_name(arena(), *name) : name->text;
        // The shorthand `S { x }` gives a FieldValue with no value child. A literal has no
        // shorthand, so the expect_punct() call below is there to raise the error.
        if (in_->peek_punct(':')) {
          in_->next();
          field->children.push(arena(), expr(kAny, {}));
        } else if (name->kind == TokenKind::Literal) {
          in_->expect_punct(':');
        }
        node->children.push(arena(), finish_expr(field, *in_, field_start));
        if (in_->at_end()) break;
        in_->expect_punct(',');
      }
    });
    return finish_expr(node, *in_, start);
  }

  const Expr* group_expr(const List<Attribute>& attrs) {
    const Token* start = in_->position();
    if (in_->peek_group(Delimiter::Brace)) return parse_block_expr(*in_, attrs);
    const Token* open = in_->next();
    // Starts as a Tuple and changes once the contents show otherwise: `()` and `(a,)` stay tuples,
    // while `(a)` becomes Paren.
    Expr* node = make_expr(*in_, ExprKind::Tuple);
    push_attrs(arena(), node->children, attrs);
    within(open, [&] {
      // Groups without visible delimiters come from macro substitution. The Group node keeps the
      // inserted expression whole, so `1 + 2` placed before `* 3` is still added first.
      if (open->delimiter == Delimiter::None) {
        node->kind = ExprKind::Group;
        node->children.push(arena(), expr(kAny, {}));
      } else if (open->delimiter == Delimiter::Parenthesis) {
        if (in_->at_end()) return;
        node->children.push(arena(), expr(kAny, {}));
        if (in_->at_end()) {
          node->kind = ExprKind::Paren;
          return;
        }
        while (!in_->at_end()) {
          in_->expect_punct(',');
          if (in_->at_end()) break;
          node->children.push(arena(), expr(kAny, {}));
        }
      } else {
        node->kind = ExprKind::Array;
        if (in_->at_end()) return;
        node->children.push(arena(), expr(kAny, {}));
        // `[x; n]` holds exactly two expressions. A second `;` or a comma after the length fails
        // at the end check in within().
        if (in_->peek_punct(';')) {
          in_->next();
          node->kind = ExprKind::Repeat;
          node->children.push(arena(), expr(kAny, {}));
          return;
        }
        while (!in_->at_end()) {
          in_->expect_punct(',');
          if (in_->at_end()) break;
          node->children.push(arena(), expr(kAny, {}));
        }
      }
    });
    return finish_expr(node, *in_, start);
  }

  // `'a: loop {}`, `'a: while ...`, `'a: for ...`, `'a: {}`.
  const Expr* labelled(const List<Attribute>& attrs, ExprContext) {
    const Token* start = in_->position();
    Lifetime label = parse_lifetime(*in_);
    in_->expect_punct(':');
    if (in_->peek_group(Delimiter::Brace)) {
      Expr* node = make_expr(*in_, ExprKind::Block);
      push_attrs(arena(), node->children, attrs);
      node->op = label.tokens;
      node->children.push(arena(), arena().make<Lifetime>(label));
      node->children.push(arena(), parse_block_in(*in_));
      return finish_expr(node, *in_, start);
    }
    if (!in_->peek_ident("loop") && !in_->peek_ident("while") && !in_->peek_ident("for")) {
      in_->fail("expected `loop`, `while`, `for` or a block after a label");
    }
    // Goes back to the label so that loop_expr() can read it again and the loop's token range
    // includes it.
    in_->reset(start);
    return loop_expr(attrs, &label);
  }

  const Expr* loop_expr(const List<Attribute>& attrs, const Lifetime* label) {
    const Token* start = in_->position();
    Expr* node = nullptr;
    // Collected apart from the node, because the node's kind is known only once the keyword after
    // the label has been seen.
    Children children;
    push_attrs(arena(), children, attrs);
    TokenRange op;
    // `label` serves only as a flag that the stream stands at a label; the stored one is parsed
    // afresh.
    if (label != nullptr) {
      Lifetime parsed = parse_lifetime(*in_);
      in_->expect_punct(':');
      op = parsed.tokens;
      children.push(arena(), arena().make<Lifetime>(parsed));
    }
    if (in_->peek_ident("loop")) {
      node = make_expr(*in_, ExprKind::Loop);
      in_->next();
    } else if (in_->peek_ident("while")) {
      node = make_expr(*in_, ExprKind::While);
      in_->next();
      // A condition may hold `let` but no bare struct literal, so the next free brace opens the
      // body.
      children.push(arena(), expr(kAny, {true, true, false}));
    } else {
      node = make_expr(*in_, ExprKind::For);
      in_->expect_keyword("for");
      children.push(arena(), parse_pat_top(*in_));
      in_->expect_keyword("in");
      children.push(arena(), expr(kAny, {true, false, false}));
    }
    // The order of children is fixed: attributes, label, then the condition or the pattern and
    // iterated value, and the body last.
    node->op = op;
    node->children = children;
    node->children.push(arena(), parse_block_in(*in_));
    return finish_expr(node, *in_, start);
  }

  const Expr* if_expr(const List<Attribute>& attrs) {
    check_stack();
    const Token* start = in_->position();
    Expr* node = make_expr(*in_, ExprKind::If);
    push_attrs(arena(), node->children, attrs);
    in_->expect_keyword("if");
    node->children.push(arena(), expr(kAny, {true, true, false}));
    node->children.push(arena(), parse_block_in(*in_));
    if (in_->peek_ident("else")) {
      in_->next();
      if (in_->peek_ident("if")) {
        // An `else if` is a nested If as the last child, so a long chain costs one level of
        // recursion per link.
        node->children.push(arena(), if_expr({}));
      } else {
        if (!in_->peek_group(Delimiter::Brace)) in_->fail("expected `{` or `if` after `else`");
        node->children.push(arena(), parse_block_expr(*in_, {}));
      }
    }
    return finish_expr(node, *in_, start);
  }

  const Expr* match_expr(const List<Attribute>& attrs) {
    const Token* start = in_->position();
    Expr* node = make_expr(*in_, ExprKind::Match);
    push_attrs(arena(), node->children, attrs);
    in_->expect_keyword("match");
    node->children.push(arena(), expr(kAny, {true, false, false}));
    within(in_->expect_group(Delimiter::Brace), [&] {
      push_attrs(arena(), node->children, parse_inner_attributes(*in_));
      while (!in_->at_end()) {
        const Token* arm_start = in_->position();
        Expr* arm = make_expr(*in_, ExprKind::Arm);
        push_attrs(arena(), arm->children, parse_outer_attributes(*in_));
        arm->children.push(arena(), parse_pat_top(*in_));
        if (in_->peek_ident("if")) {
          arm->op = take_op(*in_, 1);
          // A guard ends at `=>` and not at a brace, so struct literals are allowed here, unlike
          // in the matched value.
          arm->children.push(arena(), expr(kAny, {false, true, false}));
        }
        in_->expect_punct_seq("=>");
        // The statement rule ends a block-like body at its closing brace, so in `A => {} B => 1`
        // the next arm can start without a comma.
        const Expr* body = expr(kAny, {false, false, true});
        arm->children.push(arena(), body);
        bool needs_comma = !is_block_like(*body);
        if (in_->peek_punct(',')) {
          // A comma is accepted even where it is optional. Without one, only a block-like body or
          // the end of the match may follow.
          in_->next();
        } else if (needs_comma && !in_->at_end()) {
          in_->fail("expected `,` after a match arm");
        }
        node->children.push(arena(), finish_expr(arm, *in_, arm_start));
      }
    });
    return finish_expr(node, *in_, start);
  }

  const Expr* closure(const List<Attribute>& attrs, ExprContext context) {
    const Token* start = in_->position();
    Expr* node = make_expr(*in_, ExprKind::Closure);
    push_attrs(arena(), node->children, attrs);
    const Token* op_start = in_->position();
    if (in_->peek_ident("for")) {
      if (const BoundLifetimes* binder = parse_bound_lifetimes(*in_)) {
        node->children.push(arena(), binder);
      }
    }
    // Each word is optional but the order is fixed. In `move async |x|` the `async` is left
    // unread, and the search for `|` fails.
    constexpr Str kClosureQualifiers[] = {"const", "static", "async", "move"};
    for (Str word : kClosureQualifiers) {
      if (in_->peek_ident(word)) in_->next();
    }
    node->op = in_->since(op_start);
    // An empty parameter list arrives as two `|` tokens.
    if (in_->peek_punct_seq("||")) {
      in_->next();
      in_->next();
    } else {
      in_->expect_punct('|');
      while (!in_->peek_punct('|')) {
        const Token* arg_start = in_->position();
        List<Attribute> arg_attrs = parse_outer_attributes(*in_);
        // The pattern must not take alternatives at its top level, or the `|` that closes the list
        // would be read as part of it.
        const Pat* pat = parse_pat_no_top(*in_);
        // A parameter with a type or attributes is wrapped in a Type pattern, whose children are
        // the attributes, the pattern and then the type. With attributes alone there is no type
        // child.
        if (in_->peek_punct(':') || !arg_attrs.empty()) {
          Pat* typed = arena().make<Pat>();
          typed->kind = PatKind::Type;
          push_attrs(arena(), typed->children, arg_attrs);
          typed->children.push(arena(), pat);
          if (in_->peek_punct(':')) {
            in_->next();
            typed->children.push(arena(), parse_type(*in_));
          }
          typed->tokens = in_->since(arg_start);
          pat = typed;
        }
        node->children.push(arena(), pat);
        // The loop condition covers a trailing comma, as in `|a, |`, and this exit covers a list
        // without one.
        if (in_->peek_punct('|')) break;
        in_->expect_punct(',');
      }
      in_->expect_punct('|');
    }
    if (in_->peek_punct_seq("->")) {
      in_->next();
      in_->next();
      node->children.push(arena(), parse_type_no_plus(*in_));
      if (!in_->peek_group(Delimiter::Brace))
        in_->fail("expected `{`: a closure with a return type takes a block");
      node->children.push(arena(), parse_block_expr(*in_, {}));
    } else {
      // Read at kAny, so the body reaches as far as it can: `|x| x + 1` returns the sum. Without a
      // return type it need not be a block.
      node->children.push(arena(), expr(kAny, {context.no_struct, false, false}));
    }
    return finish_expr(node, *in_, start);
  }

  // Runs `step` over the contents of the group just consumed, which it must
  // read to the end. The parser reads through `in_`, so sub-parsers need no
  // stream argument.
  template <class F>
  void within(const Token* open, F&& step) {
    // The caller's stream is already past the group, and the inner one covers only its contents.
    ParseStream inner = in_->group(open);
    ParseStream* outer = in_;
    in_ = &inner;
    // Puts the outer stream back on every way out, including an exception from a failed parse.
    // Otherwise `in_` would be left pointing at `inner`, which dies with this call.
    struct Restore {
      ParseStream*& current;
      ParseStream* saved;
      ~Restore() { current = saved; }
    } restore{in_, outer};
    step();
    // Must run while `in_` is still the inner stream. An early `return` within `step` leaves only
    // the lambda, so leftover tokens are still caught.
    in_->expect_end();
  }

  Arena& arena() const { return in_->arena(); }

  ParseStream* in_;
};

}  // namespace

const Expr* parse_expr_in(ParseStream& input, ExprContext context) {
  return ExprParser(input).expr(kAny, context);
}

}  // namespace detail

// Takes only a literal, a negated literal, a block or a path. A full expression would read the `>`
// that closes the generic list as a comparison, so anything larger needs braces: `A<{ N + 1 }>`.
const Expr* parse_const_argument(ParseStream& input) {
  return detail::guarded(input, [&]() -> const Expr* {
    const Token* start = input.position();
    const Token* first = input.peek();
    Arena& arena = input.arena();
    Expr* expr = arena.make<Expr>();
    if (detail::is_literal(first)) {
      input.next();
      expr->kind = ExprKind::Lit;
      expr->lit = first;
    } else if (input.peek_punct('-') && detail::is_literal(input.peek(1))) {
      // Built by hand to match what the expression parser gives for `-1`: a Unary node whose `op`
      // is the sign and whose only child is the literal, with its own token range.
      expr->kind = ExprKind::Unary;
      expr->op = {first, first + 1};
      input.next();
      Expr* lit = arena.make<Expr>();
      lit->kind = ExprKind::Lit;
      lit->lit = input.next();
      lit->tokens = input.since(lit->lit);
      expr->children.push(arena, lit);
    } else if (input.peek_group(Delimiter::Brace)) {
      // The block parser makes its own node with its own range, so this returns at once and leaves
      // `expr` unused in the arena.
      return detail::parse_block_expr(input, {});
    } else if (input.peek_any_ident() || input.peek_punct_seq("::")) {
      expr->kind = ExprKind::Path;
      expr->children.push(arena, arena.make<QPath>(detail::parse_qpath(input, true)));
    } else {
      input.fail("expected a literal, a block or a path");
    }
    expr->tokens = input.since(start);
    return expr;
  });
}

// Null for anything but a bare literal. `-1` is Unary and `(1)` is Paren, so both give null.
const Token* expr_literal(const Expr& expr) {
  return expr.kind == ExprKind::Lit ? expr.lit : nullptr;
}

}  // namespace nw::syntax

// Paths of expressions and patterns, and small tests shared by the
// expression, pattern and statement parsers.
// build: cold
#include "syntax/expr_internal.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax::detail {

// Reads plain and qualified paths into one flat segment list, and gives the parsers the small
// tests they use to decide what comes next. For `<X as Tr>::a` the trait's segments and the
// associated ones are joined, and a QSelf records where the first group ends. The tests only peek,
// so a caller can ask before committing to a parse. can_begin_expr relies on two word checks whose
// order matters: expression keywords are accepted before is_reserved turns down the remaining
// keywords.
QPath parse_qpath(ParseStream& input, bool expr_style) {
  const Token* start = input.position();
  QPath out;
  if (!input.peek_punct('<')) {
    out.path = parse_path(input, expr_style);
    out.tokens = input.since(start);
    return out;
  }
  input.next();
  QSelf qself;
  qself.ty = parse_type(input);
  Path trait;
  // Without `as` the trait path stays empty, so position becomes 0 and the merged list holds only
  // the segments after `>::`.
  if (input.peek_ident("as")) {
    input.next();
    qself.has_as = true;
    trait = parse_path(input, false);
  }
  input.expect_punct('>');
  const Token* colon2 = input.expect_punct_seq("::");
  Path rest = parse_path(input, expr_style);
  // The `::` after `>` is already consumed, so a leading one here would be a second in a row.
  if (rest.leading_colon != nullptr) input.fail_at(rest.leading_colon, "expected an identifier");
  // For `<X as m::Tr>::a::b` this is 2: the merged segments are m, Tr, a, b, and the first two
  // name the trait.
  qself.position = trait.segments.size();
  // The trait's segments followed by the associated ones, as in TypePath.
  // The trait's list is taken over: nothing else refers to it.
  Path merged;
  merged.leading_colon = trait.leading_colon;
  merged.segments = trait.segments;
  // The trait's last segment ended its own path; now that others follow, it takes the `::` found
  // after `>` as its separator.
  if (!merged.segments.empty()) merged.segments.back().punct = colon2;
  for (const auto& item : rest.segments) {
    merged.segments.push(input.arena(), item.value, item.punct);
  }
  // With a trait the range runs from its first token through the `>` to the end; `<X` and `as` are
  // covered only by out.tokens.
  merged.tokens = {qself.has_as ? trait.tokens.begin : rest.tokens.begin, rest.tokens.end};
  out.qself = input.arena().make<QSelf>(qself);
  out.path = merged;
  out.tokens = input.since(start);
  return out;
}

namespace {

// Keywords that may begin an expression.
constexpr Str kExprKeywords[] = {
    "async", "break", "const",  "continue", "crate",  "false",  "for",  "if",
    "let",   "loop",  "match",  "move",     "return", "self",   "Self", "static",
    "super", "true",  "unsafe", "while",    "yield",  "become",
};

bool is_expr_keyword(Str word) {
  for (Str keyword : kExprKeywords) {
    if (keyword == word) return true;
  }
  return false;
}

}  // namespace

// A raw identifier such as `r#match` is an ordinary name, so it is let through before its text is
// compared with anything.
bool is_reserved(const Token& token) {
  if (token.kind != TokenKind::Ident || token.raw) return false;
  if (token.text == "self" || token.text == "Self" || token.text == "super" ||
      token.text == "crate" || token.text == "_") {
    return false;  // path segments, and the wildcard
  }
  return is_keyword(token.text);
}

bool can_begin_expr(const ParseStream& input, bool no_struct) {
  const Token* next = input.peek();
  if (next == nullptr) return false;
  switch (next->kind) {
    case TokenKind::Literal:
      return true;
    case TokenKind::Open:
      // With no_struct a `{` opens the body: in `while break { }` the brace is not the operand of
      // `break`.
      return !(no_struct && next->delimiter == Delimiter::Brace);
    case TokenKind::Close:
      return false;
    case TokenKind::Ident:
      if (next->raw) return true;
      if (is_expr_keyword(next->text)) return true;
      // Plain names, and `_`, which is_reserved exempts, pass here; keywords outside kExprKeywords
      // do not.
      return !is_reserved(*next);
    case TokenKind::Punct:
      switch (next->ch) {
        case '-':
        case '!':
        case '*':
        case '&':
        case '|':
        case '<':
        case '#':
          return true;
        // A single `.` cannot start an operand, but `..` starts a range without a lower bound.
        case '.':
          return input.peek_punct_seq("..");
        case ':':
          return input.peek_punct_seq("::");
        case '\'':
          return input.peek_lifetime();
        default:
          return false;
      }
  }
  return false;
}

// A macro call counts only when written with braces: `m! { }` does, `m!()` does not. The children
// are searched because the macro need not be the first of them.
bool is_block_like(const Expr& expr) {
  switch (expr.kind) {
    case ExprKind::Block:
    case ExprKind::Unsafe:
    case ExprKind::ConstBlock:
    case ExprKind::Loop:
    case ExprKind::While:
    case ExprKind::For:
    case ExprKind::If:
    case ExprKind::Match:
      return true;
    case ExprKind::Macro: {
      for (const auto& child : expr.children) {
        if (const Macro* mac = child.value.macro()) {
          return mac->delimiter() == Delimiter::Brace;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

// The first colon must be Joint, so `: :` written apart is refused. peek(n) is dereferenced only
// once peek_punct has matched there.
bool colon2_at(const ParseStream& input, std::size_t n) {
  return input.peek_punct(':', n) && input.peek(n)->spacing == Spacing::Joint &&
         input.peek_punct(':', n + 1);
}

void push_attrs(Arena& arena, Children& out, const List<Attribute>& attrs) {
  for (const auto& item : attrs) out.push(arena, &item.value);
}

// A plain name is returned as the token's own text. For a raw one ident_text() yields a temporary
// whose view would dangle after the return, hence the arena copy.
Str member_name(Arena& arena, const Token& ident) {
  if (!ident.raw) return ident.text;
  return arena.copy(ident.ident_text().view());
}

}  // namespace nw::syntax::detail

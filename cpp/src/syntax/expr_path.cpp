// Paths of expressions and patterns, and small tests shared by the
// expression, pattern and statement parsers.
#include <algorithm>
#include <array>
#include <string_view>

#include "syntax/expr_internal.hpp"
#include "syntax/internal.hpp"

namespace nw::syntax::detail {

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
  if (input.peek_ident("as")) {
    input.next();
    qself.has_as = true;
    trait = parse_path(input, false);
  }
  input.expect_punct('>');
  const Token* colon2 = input.expect_punct_seq("::");
  Path rest = parse_path(input, expr_style);
  if (rest.leading_colon != nullptr) input.fail_at(rest.leading_colon, "expected an identifier");
  qself.position = trait.segments.size();
  // The trait's segments followed by the associated ones, as in TypePath.
  Path merged;
  merged.leading_colon = trait.leading_colon;
  merged.segments = std::move(trait.segments);
  if (!merged.segments.empty()) merged.segments.pairs.back().punct = *colon2;
  for (auto& pair : rest.segments.pairs) merged.segments.pairs.push_back(std::move(pair));
  merged.tokens = {qself.has_as ? trait.tokens.begin : rest.tokens.begin, rest.tokens.end};
  out.qself = std::move(qself);
  out.path = std::move(merged);
  out.tokens = input.since(start);
  return out;
}

namespace {

// Keywords that may begin an expression.
constexpr std::array<std::string_view, 22> kExprKeywords{
    "async", "break", "const",  "continue", "crate",  "false",  "for",  "if",
    "let",   "loop",  "match",  "move",     "return", "self",   "Self", "static",
    "super", "true",  "unsafe", "while",    "yield",  "become",
};

}  // namespace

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
      return !(no_struct && next->delimiter == Delimiter::Brace);
    case TokenKind::Close:
      return false;
    case TokenKind::Ident:
      if (next->raw) return true;
      if (std::find(kExprKeywords.begin(), kExprKeywords.end(), next->text) !=
          kExprKeywords.end()) {
        return true;
      }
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
      for (const Child& child : expr.children) {
        if (const auto* mac = std::get_if<Macro>(&child)) {
          return mac->delimiter() == Delimiter::Brace;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

bool colon2_at(const ParseStream& input, std::size_t n) {
  return input.peek_punct(':', n) && input.peek(n)->spacing == Spacing::Joint &&
         input.peek_punct(':', n + 1);
}

bool is_literal(const Token* token) {
  return token != nullptr &&
         (token->kind == TokenKind::Literal || token->is_ident("true") || token->is_ident("false"));
}

void push_attrs(std::vector<Child>& out, std::vector<Attribute> attrs) {
  for (Attribute& attr : attrs) out.emplace_back(std::move(attr));
}

}  // namespace nw::syntax::detail

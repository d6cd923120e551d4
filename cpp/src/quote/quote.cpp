#include "nullwipe/quote.hpp"

#include "nullwipe/lex.hpp"

namespace nw {

namespace {

// What a `#` in a template introduces.
enum class HashUse { Interpolation, Repetition, Escape, Plain };

struct HashForm {
  HashUse use = HashUse::Plain;
  const Token* separator = nullptr;  // repetition only
  const Token* next = nullptr;       // first template token after the form
};

HashForm classify_hash(const Token* hash, const Token* end) {
  HashForm form;
  form.next = hash + 1;
  if (hash + 1 >= end) return form;
  const Token& after = hash[1];
  if (after.kind == TokenKind::Ident) return {HashUse::Interpolation, nullptr, hash + 2};
  if (after.is_punct('#')) return {HashUse::Escape, nullptr, hash + 2};
  if (after.is_open(Delimiter::Parenthesis)) {
    const Token* close_next = hash + 1 + after.group_len;
    if (close_next < end && close_next->is_punct('*')) {
      return {HashUse::Repetition, nullptr, close_next + 1};
    }
    if (close_next + 1 < end && close_next->kind == TokenKind::Punct &&
        close_next[1].is_punct('*')) {
      return {HashUse::Repetition, close_next, close_next + 2};
    }
  }
  return form;
}

class Expander {
 public:
  Expander(QuoteBindings bindings, TokenStream& out) : bindings_(bindings), out_(out) {}

  void expand(TokenRange templ) {
    const Token* p = templ.begin;
    while (p < templ.end) {
      const Token& t = *p;
      if (t.kind == TokenKind::Open) {
        const std::size_t open = out_.open_group(t.delimiter, kCallSite);
        expand(group_contents(p));
        out_.close_group(open);
        p += t.group_len;
        continue;
      }
      if (t.is_punct('#')) {
        const HashForm form = classify_hash(p, templ.end);
        switch (form.use) {
          case HashUse::Interpolation:
            interpolate(p[1].text);
            p = form.next;
            continue;
          case HashUse::Escape:
            out_.punct('#', p[1].spacing, kCallSite);
            p = form.next;
            continue;
          case HashUse::Repetition:
            repeat(group_contents(p + 1), form.separator);
            p = form.next;
            continue;
          case HashUse::Plain:
            break;
        }
      }
      write_leaf(*p);
      ++p;
    }
  }

 private:
  void write_leaf(const Token& t) {
    // Template leaves are stored as written: call-site span, no origin.
    out_.push(t);
  }

  const QuoteValue* find(Str name) const {
    for (const QuoteBinding& binding : bindings_) {
      if (binding.name == name) return &binding.value;
    }
    return nullptr;
  }

  // The value of `name` in the current repetition step, or its binding.
  void interpolate(Str name) {
    for (std::size_t i = current_.size(); i-- > 0;) {
      if (current_[i].name == name) {
        out_.append(current_[i].range);
        return;
      }
    }
    const QuoteValue* value = find(name);
    if (value == nullptr) throw InternalError(cat({"quote: `#", name, "` is not bound"}));
    if (value->sequence == nullptr) {
      out_.append(value->range);
      return;
    }
    throw InternalError(cat({"quote: sequence `#", name, "` interpolated outside a repetition"}));
  }

  void repeat(TokenRange body, const Token* separator) {
    // The sequences named in the body, at any depth, decide the count.
    struct Sequence {
      Str name;
      const Vec<TokenRange>* items;
    };
    Vec<Sequence> sequences;
    for (const Token* p = body.begin; p < body.end; ++p) {
      if (!p->is_punct('#') || p + 1 >= body.end) continue;
      if (p[1].is_punct('#')) {
        ++p;
        continue;
      }
      if (p[1].kind != TokenKind::Ident || bound_now(p[1].text)) continue;
      const QuoteValue* value = find(p[1].text);
      if (value == nullptr) continue;  // reported when interpolated
      if (value->sequence != nullptr) sequences.push_back({p[1].text, value->sequence});
    }
    if (sequences.empty()) throw InternalError("quote: repetition names no sequence");
    const std::size_t count = sequences[0].items->size();
    for (const Sequence& s : sequences) {
      if (s.items->size() != count) {
        throw InternalError("quote: sequences of unequal length in one repetition");
      }
    }
    const std::size_t depth = current_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0 && separator != nullptr) out_.punct(separator->ch, Spacing::Alone, kCallSite);
      current_.resize(depth);
      for (const Sequence& s : sequences) current_.push_back({s.name, (*s.items)[i]});
      expand(body);
    }
    current_.resize(depth);
  }

  bool bound_now(Str name) const {
    for (const Current& c : current_) {
      if (c.name == name) return true;
    }
    return false;
  }

  // The element of a sequence that the current repetition step binds.
  struct Current {
    Str name;
    TokenRange range;
  };

  QuoteBindings bindings_;
  TokenStream& out_;
  Vec<Current> current_;
};

// Settles, once per template, what writing a leaf would otherwise decide
// on every expansion. Walks the template the way Expander::expand does, so
// exactly the tokens written as leaves are touched.
void prepare_leaves(Token* begin, Token* end) {
  for (Token* p = begin; p < end;) {
    if (p->kind == TokenKind::Open) {
      prepare_leaves(p + 1, p + p->group_len - 1);
      p += p->group_len;
      continue;
    }
    if (p->is_punct('#')) {
      const HashForm form = classify_hash(p, end);
      if (form.use == HashUse::Repetition) {
        prepare_leaves(p + 2, p + 1 + p[1].group_len - 1);
      }
      if (form.use != HashUse::Plain) {
        p += form.next - p;
        continue;
      }
    }
    // A punctuation character written directly before an interpolation is
    // joint only to the `#` of the template, not to what gets interpolated.
    if (p->kind == TokenKind::Punct && p->spacing == Spacing::Joint && p + 1 < end &&
        p[1].is_punct('#')) {
      const HashUse use = classify_hash(p + 1, end).use;
      if (use == HashUse::Interpolation || use == HashUse::Repetition) p->spacing = Spacing::Alone;
    }
    p->span = kCallSite;
    p->origin = kNoOrigin;
    ++p;
  }
}

}  // namespace

namespace {

// The template's tokens, lexed into `arena`, every leaf as it is written out.
TokenStream lex_template(Arena& arena, Str text) {
  LexResult lexed = lex(arena, text, kCallSite);
  if (!lexed.ok()) {
    throw InternalError(cat({"quote: template does not lex: ", lexed.error.message, " at byte ",
                             number_text(lexed.error.offset)}));
  }
  Vec<Token>& tokens = lexed.tokens.mutable_tokens();
  prepare_leaves(tokens.data(), tokens.data() + tokens.size());
  return static_cast<TokenStream&&>(lexed.tokens);
}

}  // namespace

QuoteTemplate::QuoteTemplate(Str text) : tokens_(lex_template(arena_, text)) {}

void QuoteTemplate::expand(TokenStream& out, QuoteBindings bindings) const {
  Expander(bindings, out).expand(tokens_.range());
}

void quote(Arena& arena, TokenStream& out, Str templ, QuoteBindings bindings) {
  Expander(bindings, out).expand(lex_template(arena, templ).range());
}

Token format_ident(Arena& arena, Str prefix, std::size_t number) {
  Text text(prefix);
  text.append_number(number);
  return make_ident(arena.copy(text), kCallSite);
}

}  // namespace nw

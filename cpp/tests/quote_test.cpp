/*
 * Checks template expansion by lexing small inputs with chosen span numbers, quoting them into an
 * output stream and comparing that stream's rendered text, or individual tokens, with what is
 * expected. Giving inputs nonzero spans makes their tokens distinguishable from template tokens,
 * which come out with span 0. Single streams, single tokens and sequences of token ranges are all
 * used as bindings. Most tests go through the one-shot `quote`; one keeps a `QuoteTemplate` and
 * expands it twice.
 */
#include "nullwipe/quote.hpp"

#include <gtest/gtest.h>

#include "nullwipe/lex.hpp"
#include "test_support.hpp"

namespace nw {
namespace {

using testing::arena;

// A lexing failure is recorded without stopping the test, so the caller still gets whatever tokens
// the result holds.
TokenStream tokens(std::string_view text, SpanId span) {
  LexResult r = testing::lex(text, span);
  EXPECT_TRUE(r.ok()) << text;
  return std::move(r.tokens);
}

// A group shows two spans at its opening delimiter, one for each delimiter, hence `{@0,0`.
TEST(Quote, TemplateTokensCarryTheCallSiteAndValuesKeepTheirSpans) {
  TokenStream name = tokens("Wipe", 3);
  TokenStream generics = tokens("<T>", 4);
  TokenStream out;
  quote(arena(), out, "impl #generics ::nullwipe::Nullwipe for #name { fn f(&mut self) {} }",
        {{"generics", generics}, {"name", name}});
  EXPECT_EQ(to_text_with_spans(out),
            "impl@0 <@4 T@4 >@4 :@0:@0 nullwipe@0 :@0:@0 Nullwipe@0 for@0 Wipe@3 {@0,0 fn@0 f@0 "
            "(@0,0 &@0 mut@0 self@0 ) {@0,0 } }");
}

TEST(Quote, InterpolationKeepsOriginsOfInputTokens) {
  Vec<Token> input = tokens("field", 5).release();
  // The origin is set by hand after lexing so that 17 can only reach the output by being carried
  // through the interpolation.
  input[0].origin = 17;
  TokenStream out;
  quote(arena(), out, "self.#f", {{"f", input[0]}});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out.tokens()[2].origin, 17u);
  EXPECT_EQ(out.tokens()[0].origin, kNoOrigin);
}

// `expected` is spaced as `to_text` prints it: a gap between tokens except after joint
// punctuation, so `::core::X` reads `:: core :: X`.
struct ExpansionCase {
  std::string_view templ;
  std::string_view expected;
};

TEST(Quote, Expansions) {
  TokenStream a = tokens("a", 1), b = tokens("b", 1), c = tokens("c", 1);
  TokenStream ty = tokens("::core::X", 1), one = tokens("1", 1), two = tokens("2", 1);
  Vec<TokenRange> fields = {a.range(), b.range(), c.range()};
  Vec<TokenRange> values = {one.range(), two.range(), one.range()};
  Vec<TokenRange> none;
  // A separator after the closing parenthesis goes only between items, while a comma inside the
  // body follows every item, the last included. A single stream such as `ty` repeats unchanged
  // beside a sequence. `##` yields one `#`, and a `#` before `[`, `!`, a space or the end is
  // literal.
  const ExpansionCase cases[] = {
      {"#(#fields),*", "a , b , c"},
      {"#(#fields);*", "a ; b ; c"},
      {"#(#fields)*", "a b c"},
      {"#(let #fields = #values;)*", "let a = 1 ; let b = 2 ; let c = 1 ;"},
      {"#(#fields: #ty),*", "a : :: core :: X , b : :: core :: X , c : :: core :: X"},
      {"[#(#fields.f(),)*]", "[ a . f ( ) , b . f ( ) , c . f ( ) , ]"},
      {"#(#none),*", ""},
      {"#(#none)* x", "x"},
      {"## x", "# x"},
      {"##[x]", "# [ x ]"},
      {"#[doc(hidden)] #![allow(x)]", "# [ doc ( hidden ) ] #! [ allow ( x ) ]"},
      {"# (x) # ; #", "# ( x ) # ; #"},
      {"x => y :: z 'a", "x => y :: z 'a"},
  };
  for (const ExpansionCase& c : cases) {
    TokenStream out;
    quote(arena(), out, c.templ,
          {{"fields", fields}, {"values", values}, {"ty", ty}, {"none", none}});
    EXPECT_EQ(to_text(out), c.expected) << c.templ;
  }
}

// `x:#ty` lexes `:` as joint to the template's `#`; written before `::core`
// it must stand alone or rustc would read `: ::` as `:::`.
TEST(Quote, PunctuationBeforeAnInterpolationStandsAlone) {
  TokenStream ty = tokens("::core::X", 1);
  TokenStream items = tokens("a", 1);
  Vec<TokenRange> seq = {items.range()};
  TokenStream out;
  quote(arena(), out, "x:#ty &#(#seq)* &##", {{"ty", ty}, {"seq", seq}});
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out.tokens()[1].spacing, Spacing::Alone);
  EXPECT_EQ(to_text(out), "x : :: core :: X & a &#");
}

TEST(Quote, SeparatorStandsAlone) {
  TokenStream a = tokens("a", 1);
  Vec<TokenRange> seq = {a.range(), a.range()};
  TokenStream out;
  quote(arena(), out, "#(#seq),*", {{"seq", seq}});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_TRUE(out.tokens()[1].is_punct(','));
  EXPECT_EQ(out.tokens()[1].spacing, Spacing::Alone);
}

TEST(Quote, GroupsInsideRepetitionsAreBalanced) {
  TokenStream a = tokens("a", 1), b = tokens("(b)", 1);
  Vec<TokenRange> seq = {a.range(), b.range()};
  TokenStream out;
  quote(arena(), out, "{ #( f(#seq) ),* }", {{"seq", seq}});
  EXPECT_EQ(to_text(out), "{ f ( a ) , f ( ( b ) ) }");
  const Token* open = &out.tokens()[0];
  EXPECT_EQ(open->group_len, out.size());
  // The length counts both delimiters: index 7 opens `( ( b ) )`, which is five tokens. The outer
  // brace therefore spans the whole stream.
  EXPECT_EQ(out.tokens()[7].group_len, 5u);  // the parentheses of f((b))
}

// Sequences walked together must match in length, so two items beside three throw instead of
// stopping at the shorter.
TEST(Quote, ProgrammingErrorsThrow) {
  TokenStream a = tokens("a", 1);
  Vec<TokenRange> two = {a.range(), a.range()};
  Vec<TokenRange> three = {a.range(), a.range(), a.range()};
  const std::string_view bad[] = {
      "#missing",         // unbound
      "#two",             // sequence outside a repetition
      "#(#two #three)*",  // unequal lengths
      "#(#a)*",           // no sequence in the repetition
      "#(#(#two)*)*",     // nested repetition over the same sequence
      "f(",               // does not lex
  };
  for (std::string_view templ : bad) {
    TokenStream out;
    EXPECT_THROW(quote(arena(), out, templ, {{"a", a}, {"two", two}, {"three", three}}),
                 InternalError)
        << templ;
  }
}

// A kept template is only read: each expansion sees its own bindings, and
// the leaves it writes keep their settled spacing and the call-site span.
TEST(Quote, KeptTemplateExpandsAfreshEachTime) {
  // `###ty` reads as an escaped `#` followed by `#ty`. The second expansion binds `ty` to a
  // different stream and `seq` to nothing, so leftovers from the first would show up in its text.
  const QuoteTemplate templ("x:#ty => { #(#seq),* } ###ty");
  TokenStream ty = tokens("::a", 4), a = tokens("a", 5), b = tokens("b", 6);
  Vec<TokenRange> two = {a.range(), b.range()};
  Vec<TokenRange> none;
  TokenStream first, second;
  templ.expand(first, {{"ty", ty}, {"seq", two}});
  templ.expand(second, {{"ty", a}, {"seq", none}});
  EXPECT_EQ(to_text_with_spans(first),
            "x@0 :@0 :@4:@4 a@4 =@0>@0 {@0,0 a@5 ,@0 b@6 } #@0:@4:@4 a@4");
  EXPECT_EQ(to_text_with_spans(second), "x@0 :@0 a@5 =@0>@0 {@0,0 } #@0a@5");
}

TEST(Quote, FormatIdent) {
  Token t = format_ident(arena(), "__nullwipe_field_", 3);
  EXPECT_TRUE(t.is_ident("__nullwipe_field_3"));
  EXPECT_EQ(t.span, kCallSite);
}

}  // namespace
}  // namespace nw

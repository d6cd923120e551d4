/*
 * Builds one small token stream by hand, with nested groups and distinct spans, and checks the
 * token operations against it: group lengths, printing, appending, respanning and comparison. The
 * tests address its tokens by fixed index, so adding or removing a token in `sample` shifts the
 * numbers they rely on. Tests that need altered tokens release the stream's vector, edit it and
 * build a new stream from it. The identifier and punctuation helpers are checked on single tokens.
 */
#include "nullwipe/tokens.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace nw {
namespace {

// `a::b(&r#x, [1]) {}` built by hand, with distinct spans.
TokenStream sample() {
  TokenStream ts;
  ts.ident("a", 1);
  ts.punct(':', Spacing::Joint, 2);
  ts.punct(':', Spacing::Alone, 3);
  ts.ident("b", 4);
  {
    GroupWriter paren(ts, Delimiter::Parenthesis, 5);
    ts.punct('&', Spacing::Alone, 6);
    ts.ident("x", 7, /*raw=*/true);
    ts.punct(',', Spacing::Alone, 8);
    // Declared after `paren`, so destroyed before it at the end of the scope: `]` lands at index
    // 10 and `)` at index 11.
    GroupWriter bracket(ts, Delimiter::Bracket, 9);
    ts.literal("1", 10);
  }
  { GroupWriter brace(ts, Delimiter::Brace, 11); }
  return ts;
}

TEST(Tokens, GroupLengthsCoverBothEnds) {
  TokenStream ts = sample();
  const auto& t = ts.tokens();
  ASSERT_EQ(t.size(), 14u);
  EXPECT_EQ(t[4].kind, TokenKind::Open);
  // The length counts both delimiters: `(` at index 4 through `)` at index 11 is 8 tokens. The
  // close token carries the same length.
  EXPECT_EQ(t[4].group_len, 8u);
  EXPECT_EQ(t[8].group_len, 3u);
  EXPECT_EQ(t[10].kind, TokenKind::Close);
  EXPECT_EQ(t[10].delimiter, Delimiter::Bracket);
  EXPECT_EQ(t[12].group_len, 2u);
  EXPECT_EQ(t[11].group_len, 8u);
  EXPECT_EQ(t[11].delimiter, Delimiter::Parenthesis);
  EXPECT_EQ(to_text(group_contents(&t[4])), "& r#x , [ 1 ]");
  EXPECT_TRUE(group_contents(&t[12]).empty());
}

TEST(Tokens, TextGluesJointPunctuation) {
  EXPECT_EQ(to_text(sample()), "a :: b ( & r#x , [ 1 ] ) { }");
  TokenStream none;
  {
    GroupWriter g(none, Delimiter::None);
    none.ident("T");
  }
  EXPECT_EQ(to_text(none), "⟦ T ⟧");
}

TEST(Tokens, TextWithSpans) {
  EXPECT_EQ(to_text_with_spans(sample()),
            "a@1 :@2:@3 b@4 (@5,5 &@6 r#x@7 ,@8 [@9,9 1@10 ] ) {@11,11 }");
}

TEST(Tokens, AppendCopiesGroupsWithOrigins) {
  Vec<Token> tokens = sample().release();
  // Each origin equals the token's index, so the first copied token, `&` from index 5, can be
  // recognised in `out`.
  for (std::size_t i = 0; i < tokens.size(); ++i) tokens[i].origin = static_cast<Origin>(i);
  TokenStream src = TokenStream::from_tokens(std::move(tokens));

  TokenStream out;
  out.ident("pre");
  out.append(group_contents(&src.tokens()[4]));  // & r#x , [ 1 ]
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out.tokens()[1].origin, 5u);
  EXPECT_EQ(out.tokens()[4].group_len, 3u);
  EXPECT_EQ(to_text(group_contents(&out.tokens()[4])), "1");
}

TEST(Tokens, AppendOfItsOwnTokens) {
  TokenStream ts = sample();
  // The source range lies in the stream that is growing, so the copy must not depend on the old
  // storage staying in place.
  ts.append(ts);
  ts.append(group_contents(&ts.tokens()[4]));
  EXPECT_EQ(to_text(ts), "a :: b ( & r#x , [ 1 ] ) { } a :: b ( & r#x , [ 1 ] ) { } & r#x , [ 1 ]");
}

TEST(Tokens, RespanReachesEveryDepthAndClearsOrigins) {
  Vec<Token> tokens = sample().release();
  // Set beforehand so that the check below shows `respan` resetting it.
  for (Token& t : tokens) t.origin = 1;
  TokenStream ts = TokenStream::from_tokens(std::move(tokens));
  respan(ts, 42);
  for (const Token& t : ts.tokens()) {
    EXPECT_EQ(t.span, 42u);
    EXPECT_EQ(t.origin, kNoOrigin);
    if (t.kind == TokenKind::Open) {
      EXPECT_EQ(t.span_open, 42u);
      EXPECT_EQ(t.span_close, 42u);
    }
  }
}

TEST(Tokens, SameTokensIgnoresSpansButNotStructure) {
  TokenStream a = sample();
  TokenStream b = sample();
  respan(b, 7);
  EXPECT_TRUE(same_tokens(a.range(), b.range()));

  struct Case {
    const char* what;
    void (*mutate)(Token&);
    std::size_t index;
  };
  const Case cases[] = {
      {"spacing", [](Token& t) { t.spacing = Spacing::Alone; }, 1},
      {"rawness", [](Token& t) { t.raw = false; }, 6},
      {"text", [](Token& t) { t.text = "c"; }, 3},
      {"punct char", [](Token& t) { t.ch = ';'; }, 7},
      {"delimiter", [](Token& t) { t.delimiter = Delimiter::Brace; }, 8},
      {"kind", [](Token& t) { t.kind = TokenKind::Literal; }, 3},
  };
  for (const Case& c : cases) {
    // A new sample per case keeps the difference to one field of one token.
    Vec<Token> tokens = sample().release();
    c.mutate(tokens[c.index]);
    TokenStream changed = TokenStream::from_tokens(std::move(tokens));
    EXPECT_FALSE(same_tokens(a.range(), changed.range())) << c.what;
  }
  TokenStream shorter = sample();
  EXPECT_FALSE(same_tokens(a.range(), group_contents(&shorter.tokens()[4])));
}

TEST(Tokens, IdentHelpers) {
  Token raw = make_ident("skip", 0, true);
  // A raw identifier doesn't match the plain word, though both are made from `skip`.
  EXPECT_FALSE(raw.is_ident("skip"));
  EXPECT_EQ(raw.ident_text(), "r#skip");
  EXPECT_TRUE(make_ident("skip").is_ident("skip"));
  EXPECT_TRUE(make_punct('#', Spacing::Alone).is_punct('#'));
}

}  // namespace
}  // namespace nw

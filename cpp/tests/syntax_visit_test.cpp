// The visitor's default walk hands paths over in source order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nullwipe/syntax.hpp"
#include "syntax_test_support.hpp"

namespace nw::syntax {
namespace {

using testing::arena;
using testing::lex_text;
using testing::str;

// Records every path handed over, without descending into it.
class PathRecorder : public Visitor {
 public:
  std::vector<std::string> paths;
  // Joins the segment names with `::` and leaves out the rest: `Vec<T>` is recorded as `Vec`, and
  // `::T` as `T`. The base walk isn't called from here, so paths inside generic arguments never
  // reach `paths`.
  void visit_path(const Path& path) override {
    std::string text;
    for (const auto& item : path.segments) {
      if (!text.empty()) text += "::";
      text += str(item.value.ident->ident_text());
    }
    paths.push_back(text);
  }
};

struct Walk {
  const char* type;
  std::vector<std::string> paths;
};

class TypeWalk : public ::testing::TestWithParam<Walk> {};

// The recorder is new for each case because `paths` only grows. The tokens and the arena live
// until the program exits, so `ty` outlasts the walk.
TEST_P(TypeWalk, HandsPathsInOrder) {
  const TokenStream& ts = lex_text(GetParam().type);
  const Type* ty = parse_type_from(arena(), ts);
  PathRecorder recorder;
  recorder.visit_type(*ty);
  EXPECT_EQ(recorder.paths, GetParam().paths) << GetParam().type;
}

// A qualified path comes in two steps: `<T as Tr>::X` gives the self type `T`, then trait and
// remainder as one path, `Tr::X`. Lifetimes, parameter names and the arguments of `use<...>` give
// none, and `m!(T)` gives just the macro's own path.
INSTANTIATE_TEST_SUITE_P(
    Types, TypeWalk,
    ::testing::Values(
        Walk{"T", {"T"}}, Walk{"&mut T", {"T"}}, Walk{"(T, u8)", {"T", "u8"}},
        Walk{"Vec<T>", {"Vec"}}, Walk{"Option<T>", {"Option"}}, Walk{"T::Assoc", {"T::Assoc"}},
        Walk{"<T as Tr>::X", {"T", "Tr::X"}}, Walk{"fn(T) -> U", {"T", "U"}},
        Walk{"Box<dyn Tr<T>>", {"Box"}}, Walk{"PhantomData<T>", {"PhantomData"}},
        Walk{"<T>::A::B", {"T", "A::B"}}, Walk{"<Vec<T> as a::Tr>::X", {"Vec", "a::Tr::X"}},
        Walk{"*const T", {"T"}}, Walk{"[T]", {"T"}}, Walk{"(T)", {"T"}}, Walk{"⟦ T ⟧", {"T"}},
        Walk{"()", {}}, Walk{"!", {}}, Walk{"_", {}}, Walk{"&'a T", {"T"}},
        Walk{"for<'a, #[x] U: Tr = D, const N: C> unsafe extern \"C\" fn(#[a] n: T, #[b] ...) -> R",
             {"x", "Tr", "D", "C", "a", "T", "b", "R"}},
        Walk{"impl for<#[y] 'a> Tr<'a> + 'a + use<'a, T> + Send", {"y", "Tr", "Send"}},
        Walk{"dyn T", {"T"}}, Walk{"m!(T)", {"m"}}, Walk{"a::m![T]", {"a::m"}},
        Walk{"Tr + Send", {"Tr", "Send"}}, Walk{"[T; N]", {"T", "N"}},
        Walk{"[u8; <T as Tr>::LEN]", {"u8", "T", "Tr::LEN"}}, Walk{"::T", {"T"}}));

// Declared names (`S`, `T`, `f`, `g`) are not paths. A parameter gives attribute, bound, default
// (`b`, `B`, `D`); a field gives attribute, visibility, type (`c`, `p`, `F`).
TEST(Visitor, WalksTheItemInSourceOrder) {
  const TokenStream& ts = lex_text(
      "#[a] pub(in m::n) struct S<#[b] T: B = D> where W: X { #[c] pub(in p) f: F, g: G }");
  DeriveInput item = parse_derive_input(arena(), ts);
  PathRecorder recorder;
  recorder.visit_derive_input(item);
  EXPECT_EQ(recorder.paths,
            (std::vector<std::string>{"a", "m::n", "b", "B", "D", "W", "X", "c", "p", "F", "G"}));
}

// An attribute gives its own path whether a list or `= 1` follows. The discriminant `3` is a
// literal, so nothing comes after `u8`.
TEST(Visitor, AttributeListTokensAreNotLookedInto) {
  const TokenStream& ts = lex_text("enum E { #[x(y, z)] #[k = 1] A(u8) = 3 }");
  DeriveInput item = parse_derive_input(arena(), ts);
  PathRecorder recorder;
  recorder.visit_derive_input(item);
  EXPECT_EQ(recorder.paths, (std::vector<std::string>{"x", "k", "u8"}));
}

}  // namespace
}  // namespace nw::syntax

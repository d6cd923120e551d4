#include "nullwipe/stack_guard.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <ucontext.h>

#include <cstring>
#include <vector>

namespace nw {
namespace {

// Each level keeps a buffer live so the recursion really eats stack. The
// depth cap only bounds a broken guard: 256 KiB ends long before it.
thread_local int g_deepest = 0;

int recurse(int depth) {
  check_stack();
  g_deepest = depth;
  if (depth > 1'000'000) return 0;
  volatile char buffer[512];
  std::memset(const_cast<char*>(buffer), depth & 0xff, sizeof buffer);
  return recurse(depth + 1) + buffer[depth % sizeof buffer];
}

struct Outcome {
  bool stopped = false;
  int depth = 0;  // levels reached before the guard stopped them
};

void* run_guarded(void* arg) {
  auto* outcome = static_cast<Outcome*>(arg);
  StackGuard guard(64 * 1024);
  StackGuardScope scope(guard);
  try {
    recurse(0);
  } catch (const NestingTooDeep&) {
    outcome->stopped = true;
  }
  outcome->depth = g_deepest;
  return nullptr;
}

void* run_fallback(void* arg) {
  // No scope installed: check_stack uses this thread's lazily built guard.
  auto* outcome = static_cast<Outcome*>(arg);
  try {
    recurse(0);
  } catch (const NestingTooDeep&) {
    outcome->stopped = true;
  }
  outcome->depth = g_deepest;
  return nullptr;
}

void run_on_small_stack(void* (*body)(void*), Outcome& outcome) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, body, &outcome), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(StackGuard, StopsDeepRecursionOnSmallThreadStack) {
  Outcome outcome;
  run_on_small_stack(run_guarded, outcome);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_GT(outcome.depth, 50);
}

TEST(StackGuard, FallbackGuardStopsRecursionWithoutScope) {
  Outcome outcome;
  run_on_small_stack(run_fallback, outcome);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_GT(outcome.depth, 50);
}

// A host may run us on a stack segment it allocated itself, outside the
// thread's own bounds; the guard must still stop recursion in time.
ucontext_t g_main_context;
ucontext_t g_segment_context;
Outcome g_segment_outcome;

void run_on_segment() { run_guarded(&g_segment_outcome); }

TEST(StackGuard, StopsRecursionOnForeignStackSegment) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer does not follow swapcontext";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer does not follow swapcontext";
#endif
#endif
  std::vector<char> segment(256 * 1024);
  ASSERT_EQ(getcontext(&g_segment_context), 0);
  g_segment_context.uc_stack.ss_sp = segment.data();
  g_segment_context.uc_stack.ss_size = segment.size();
  g_segment_context.uc_link = &g_main_context;
  makecontext(&g_segment_context, run_on_segment, 0);
  g_segment_outcome = Outcome{};
  ASSERT_EQ(swapcontext(&g_main_context, &g_segment_context), 0);
  EXPECT_TRUE(g_segment_outcome.stopped);
  EXPECT_GT(g_segment_outcome.depth, 50);
}

TEST(StackGuard, FreshGuardIsNotExhausted) {
  StackGuard guard;
  EXPECT_FALSE(guard.exhausted());
  EXPECT_FALSE(StackGuard::current().exhausted());
}

TEST(StackGuard, ScopeRestoresPreviousGuard) {
  const StackGuard* before = &StackGuard::current();
  StackGuard outer;
  {
    StackGuardScope s1(outer);
    EXPECT_EQ(&StackGuard::current(), &outer);
    StackGuard inner;
    {
      StackGuardScope s2(inner);
      EXPECT_EQ(&StackGuard::current(), &inner);
    }
    EXPECT_EQ(&StackGuard::current(), &outer);
  }
  EXPECT_EQ(&StackGuard::current(), before);
}

}  // namespace
}  // namespace nw

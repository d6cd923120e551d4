#include "nullwipe/stack_guard.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>

namespace nw {
namespace {

// Each level keeps a buffer live so the recursion really eats stack. The
// depth cap only bounds a broken guard: 256 KiB ends long before it.
int recurse(int depth) {
  check_stack();
  if (depth > 1'000'000) return 0;
  volatile char buffer[512];
  std::memset(const_cast<char*>(buffer), depth & 0xff, sizeof buffer);
  return recurse(depth + 1) + buffer[depth % sizeof buffer];
}

struct Outcome {
  bool stopped = false;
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
}

TEST(StackGuard, FallbackGuardStopsRecursionWithoutScope) {
  Outcome outcome;
  run_on_small_stack(run_fallback, outcome);
  EXPECT_TRUE(outcome.stopped);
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

#include "nullwipe/stack_guard.hpp"

#include <pthread.h>

namespace nw {

namespace {

// When the caller's frame lies outside the thread's own stack (the host may
// run us on a stack segment it allocated itself), the bounds say nothing
// about what is left; assume only this much below the current frame.
constexpr std::size_t kUnknownStackBudget = 64 * 1024;

thread_local const StackGuard* tls_current = nullptr;

std::uintptr_t frame_address() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

StackGuard::StackGuard(std::size_t margin) {
  const std::uintptr_t here = frame_address();
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* addr = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0) {
      low = reinterpret_cast<std::uintptr_t>(addr);
      high = low + size;
    }
    pthread_attr_destroy(&attr);
  }
  if (low < here && here <= high) {
    limit_ = low + margin;
  } else {
    limit_ = here > kUnknownStackBudget ? here - kUnknownStackBudget : 0;
  }
}

bool StackGuard::exhausted() const { return frame_address() < limit_; }

const StackGuard& StackGuard::current() {
  if (tls_current != nullptr) return *tls_current;
  thread_local const StackGuard fallback;
  return fallback;
}

StackGuardScope::StackGuardScope(const StackGuard& guard) : previous_(tls_current) {
  tls_current = &guard;
}

StackGuardScope::~StackGuardScope() { tls_current = previous_; }

}  // namespace nw

// Guard against running out of stack in recursive code.
//
// The host calls us on a thread whose stack it has already used to an
// unknown depth, so a fixed recursion count is no protection. The guard reads
// the calling thread's stack bounds once, when it is created at the start of
// a call, and every recursive step asks it whether a safe margin is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

namespace nw {

// Thrown when a recursive step finds too little stack left. Parsers turn it
// into a parse error at the current token; elsewhere it ends the call with a
// failure message.
class NestingTooDeep : public std::exception {
 public:
  const char* what() const noexcept override { return "nesting too deep"; }
};

class StackGuard {
 public:
  // Reads the calling thread's stack bounds. `margin` is the stack that must
  // remain free below the deepest frame we allow.
  explicit StackGuard(std::size_t margin = kDefaultMargin);

  // True when less than the margin is left below the caller's frame.
  bool exhausted() const;
  // Throws NestingTooDeep when exhausted.
  void check() const {
    if (exhausted()) throw NestingTooDeep();
  }

  // The guard of the current call on this thread, or a fallback built once
  // for this thread from its bounds when no call installed one.
  static const StackGuard& current();

  static constexpr std::size_t kDefaultMargin = 128 * 1024;

 private:
  std::uintptr_t limit_ = 0;  // lowest address we may reach

  friend class StackGuardScope;
};

// Installs a guard as the current one for this thread for its lifetime.
class StackGuardScope {
 public:
  explicit StackGuardScope(const StackGuard& guard);
  StackGuardScope(const StackGuardScope&) = delete;
  StackGuardScope& operator=(const StackGuardScope&) = delete;
  ~StackGuardScope();

 private:
  const StackGuard* previous_;
};

// Counts one level of recursion: checks the current guard on entry. Cheap
// enough to put at the top of every recursive function.
inline void check_stack() { StackGuard::current().check(); }

}  // namespace nw

#pragma once
// Checks that fail loudly. TESS_ASSERT(cond, "message") guards an invariant that the code relies
// on: when it does not hold, the program writes file:line, the condition and the message to
// stderr and aborts. Asserts are on in the debug, asan and ci builds (TESSALY_ASSERTS=1) and
// compile to nothing in release builds, where the condition is still type-checked but never run.
//
// Heavier checks that walk whole structures (every particle, every body) run only where
// TESSALY_VALIDATE=1 (the asan build): test `kValidate` in plain C++, so both branches compile
// everywhere.
//
// Bad input from outside (a stale handle, a non-finite number, a broken file) is not an invariant:
// it is refused or logged, never asserted.

#ifndef TESSALY_ASSERTS
#define TESSALY_ASSERTS 0
#endif
#ifndef TESSALY_VALIDATE
#define TESSALY_VALIDATE 0
#endif

namespace tess {

/// True in builds that run the asserts.
inline constexpr bool kAsserts = TESSALY_ASSERTS != 0;
/// True in builds that run the whole-structure validation.
inline constexpr bool kValidate = TESSALY_VALIDATE != 0;

namespace detail {
/// Reports a failed assert and aborts.
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace detail

}  // namespace tess

#if TESSALY_ASSERTS
#define TESS_ASSERT(cond, message) \
  ((cond) ? static_cast<void>(0) : ::tess::detail::assertFailed(#cond, message, __FILE__, __LINE__))
#else
#define TESS_ASSERT(cond, message) static_cast<void>(sizeof(static_cast<bool>(cond)) + sizeof(message))
#endif

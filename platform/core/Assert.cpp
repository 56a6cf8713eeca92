#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace tess::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
  // Straight to stderr, not through the debug log: the program ends here, and the log may be
  // what broke.
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace tess::detail

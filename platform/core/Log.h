#pragma once
// The debug log: one line a message, no levels. Lines go to stderr and are kept for the
// headless runner's dump until it takes them.
#include <string>
#include <vector>

namespace tess {

/// Writes one line to the debug log.
void debugLog(const std::string& line);

/// Returns the lines logged since the previous call and forgets them.
std::vector<std::string> takeLogLines();

/// Silences the stderr copy (tests that expect noisy input set it).
void setLogToStderr(bool on);

}  // namespace tess

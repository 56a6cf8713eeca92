#include "platform/core/Log.h"

#include <cstdio>

namespace tess {
namespace {
std::vector<std::string>& pending() {
  static std::vector<std::string> lines;
  return lines;
}
bool g_toStderr = true;
}  // namespace

void debugLog(const std::string& line) {
  if (g_toStderr) std::fprintf(stderr, "%s\n", line.c_str());
  auto& p = pending();
  // The buffer only feeds the runner's dump; cap it so a long unattended run cannot grow without bound.
  if (p.size() < 10000) p.push_back(line);
}

std::vector<std::string> takeLogLines() {
  std::vector<std::string> out;
  out.swap(pending());
  return out;
}

void setLogToStderr(bool on) { g_toStderr = on; }

}  // namespace tess

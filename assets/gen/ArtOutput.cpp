/*
 * Collects the manifest lines of the generated images in memory and writes them out in one go at
 * the end. Image records, failure counts and queries all share one mutex, so several threads may
 * report at once. The manifest holds only what was recorded before it is written, so it has to
 * come after the drawing.
 */
#include "assets/gen/ArtOutput.h"

#include <cmath>
#include <cstdio>

namespace tess::artgen {

namespace {
// Origins are whole pixels almost always; keep the manifest free of needless decimals.
std::string number(double v) {
  char buf[32];
  // A value within 1e-9 of a whole number prints as an integer: 28.0 gives 28, while 12.5 gives
  // 12.50.
  if (std::abs(v - std::round(v)) < 1e-9)
    std::snprintf(buf, sizeof buf, "%d", int(std::lround(v)));
  else
    std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
}  // namespace

void ArtOutput::addSprite(const std::string& name, const std::string& file, int frames,
                          double xorigin, double yorigin, int density) {
  std::lock_guard lock(mutex_);
  std::string line = name + " " + file + " " + std::to_string(frames) + " " + number(xorigin) + " " + number(yorigin);
  if (density > 1) {
    line += " " + std::to_string(density);
    densities_.emplace_back(name, density);
  }
  lines_.push_back(std::move(line));
}

int ArtOutput::densityOf(const std::string& name) const {
  std::lock_guard lock(mutex_);
  for (const auto& [n, d] : densities_)
    if (n == name) return d;
  return 1;
}

void ArtOutput::fail(const std::string& what) {
  std::lock_guard lock(mutex_);
  std::fprintf(stderr, "tessaly-artgen: cannot write %s\n", what.c_str());
  ++failures_;
}

bool ArtOutput::ok() const {
  std::lock_guard lock(mutex_);
  return failures_ == 0;
}

int ArtOutput::spriteCount() const {
  std::lock_guard lock(mutex_);
  return int(lines_.size());
}

bool ArtOutput::writeManifest() {
  const std::string file = path("sprites.txt");
  std::vector<std::string> lines;
  {
    // The lock covers only the copy. It must be released before fail() below, which takes the same
    // non-recursive mutex.
    std::lock_guard lock(mutex_);
    lines = lines_;
  }
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    fail(file);
    return false;
  }
  for (const std::string& line : lines) std::fprintf(f, "%s\n", line.c_str());
  if (std::fclose(f) != 0) {
    fail(file);
    return false;
  }
  return true;
}

}  // namespace tess::artgen

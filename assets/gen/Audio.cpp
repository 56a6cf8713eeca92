/*
 * Turns float samples into a complete WAV image in memory, header first, and then writes it to
 * disk with a single call. The small helpers append bytes low end first, so the result does not
 * depend on the machine's byte order.
 */
#include "assets/gen/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tess::artgen {

namespace {
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v & 0xFF));
  b.push_back(uint8_t((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }
}  // namespace

bool writeWav(const std::string& path, const Audio& a) {
  if (a.channels < 1 || a.channels > 2) return false;
  const uint32_t dataBytes = uint32_t(a.samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  // RIFF header, then the PCM format chunk and the data chunk, all little-endian.
  tag(b, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
  put32(b, 36 + dataBytes);
  tag(b, "WAVE");
  tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, uint32_t(a.channels));
  put32(b, kSampleRate);
  put32(b, uint32_t(kSampleRate * a.channels * 2));
  put16(b, uint32_t(a.channels * 2));
  put16(b, 16);
  tag(b, "data");
  put32(b, dataBytes);
  for (float s : a.samples) {
    // Clamping first keeps loud samples from wrapping round: 1.5 becomes 32767 and -1.5 becomes
    // -32767.
    const long v = std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0);
    put16(b, uint32_t(uint16_t(int16_t(v))));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool wrote = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && wrote;
}

}  // namespace tess::artgen

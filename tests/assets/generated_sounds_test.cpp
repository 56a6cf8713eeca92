// Checks the sounds the generator synthesised into the build's asset folder: their format and
// length, that the music loops without a click and never clips, and the shape of the effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::vector<double>> channel;  // per channel, samples in [-1, 1]
  size_t frames() const { return channel.empty() ? 0 : channel[0].size(); }
  double seconds() const { return rate ? double(frames()) / rate : 0; }
};

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
  return v;
}

bool readWav(const std::string& file, Wav& w) {
  std::ifstream f(std::string(TESSALY_ASSET_DIR) + "/" + file, std::ios::binary | std::ios::ate);
  if (!f) return false;
  std::vector<uint8_t> b(size_t(f.tellg()));
  f.seekg(0);
  f.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return false;
  for (size_t pos = 12; pos + 8 <= b.size();) {
    const std::string id(b.begin() + long(pos), b.begin() + long(pos) + 4);
    const size_t len = le(b, pos + 4, 4);
    if (pos + 8 + len > b.size()) return false;
    if (id == "fmt ") {
      w.format = int(le(b, pos + 8, 2)), w.channels = int(le(b, pos + 10, 2));
      w.rate = int(le(b, pos + 12, 4)), w.bits = int(le(b, pos + 22, 2));
    } else if (id == "data" && w.channels > 0 && w.bits == 16) {
      w.channel.assign(size_t(w.channels), {});
      for (size_t i = 0; i + 1 < len; i += 2)
        w.channel[(i / 2) % size_t(w.channels)].push_back(int16_t(le(b, pos + 8 + i, 2)) / 32768.0);
    }
    pos += 8 + len + (len & 1);
  }
  return w.frames() > 0;
}

double peak(const std::vector<double>& s) {
  double p = 0;
  for (double v : s) p = std::max(p, std::abs(v));
  return p;
}

double rms(const std::vector<double>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / double(to - from));
}

TEST(GeneratedSounds, FilesArePcmAtCdRateWithTheirLengths) {
  struct Want {
    const char* file;
    double minSeconds, maxSeconds;
  };
  for (const Want& want : {Want{"music.wav", 30, 60}, Want{"click.wav", 0.005, 0.06},
                           Want{"explosion.wav", 0.8, 2.0}}) {
    SCOPED_TRACE(want.file);
    Wav w;
    ASSERT_TRUE(readWav(want.file, w));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.channels == 1 || w.channels == 2);
    EXPECT_GE(w.seconds(), want.minSeconds);
    EXPECT_LE(w.seconds(), want.maxSeconds);
  }
}

TEST(GeneratedSounds, MusicLoopsWithoutAClickAtGentleVolume) {
  Wav w;
  ASSERT_TRUE(readWav("music.wav", w));
  const size_t n = w.frames(), second = size_t(w.rate);
  for (const auto& s : w.channel) {
    // Gentle and unclipped, but clearly there.
    EXPECT_LT(peak(s), 0.9);
    EXPECT_GT(peak(s), 0.1);
    // The jump from the last sample back to the first is no larger than any step inside the
    // track, and the level does not dip at the loop point.
    double worstStep = 0;
    for (size_t i = 0; i + 1 < n; ++i) worstStep = std::max(worstStep, std::abs(s[i + 1] - s[i]));
    EXPECT_LE(std::abs(s[0] - s[n - 1]), worstStep);
    const double start = rms(s, 0, second), end = rms(s, n - second, n), whole = rms(s, 0, n);
    EXPECT_GT(start, whole * 0.5);
    EXPECT_GT(end, whole * 0.5);
  }
}

TEST(GeneratedSounds, ClickIsAShortTickThatStartsAndEndsInSilence) {
  Wav w;
  ASSERT_TRUE(readWav("click.wav", w));
  const auto& s = w.channel[0];
  EXPECT_GT(peak(s), 0.1);
  EXPECT_LT(peak(s), 0.9);
  EXPECT_LT(std::abs(s.front()), 0.01);
  EXPECT_LT(std::abs(s.back()), 0.01);
}

TEST(GeneratedSounds, ExplosionIsALowBoomThatDiesAway) {
  Wav w;
  ASSERT_TRUE(readWav("explosion.wav", w));
  const auto& s = w.channel[0];
  const size_t n = s.size(), tenth = size_t(w.rate) / 10;
  EXPECT_LT(peak(s), 1.0);
  EXPECT_LT(std::abs(s.front()), 0.05);
  EXPECT_LT(std::abs(s.back()), 0.01);
  // Loud at first, then a decay over about a second.
  EXPECT_GT(rms(s, 0, 3 * tenth), 8 * rms(s, n - 3 * tenth, n));
  EXPECT_GT(rms(s, 5 * tenth, 8 * tenth), 0.01);
  // Low: the body of the blast crosses zero far less often than broadband noise would.
  int crossings = 0;
  for (size_t i = tenth; i < 5 * tenth; ++i) crossings += (s[i] < 0) != (s[i + 1] < 0);
  EXPECT_LT(crossings / 0.4, 1500.0);
}

}  // namespace

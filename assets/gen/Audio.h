#pragma once
// A synthesised sound as plain samples, and its writing as a 16-bit PCM WAV file.
#include <string>
#include <vector>

namespace tess::artgen {

/// Sample rate of every generated sound.
inline constexpr int kSampleRate = 44100;

/// Interleaved samples in [-1, 1] with one or two channels.
struct Audio {
  int channels = 1;            ///< 1 mono, 2 stereo
  std::vector<float> samples;  ///< frames * channels values, interleaved
  /// Number of sample frames.
  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

/// Writes `a` as a 16-bit PCM WAV at kSampleRate; false on failure.
bool writeWav(const std::string& path, const Audio& a);

}  // namespace tess::artgen

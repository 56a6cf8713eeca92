#include "assets/gen/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/gen/ArtRandom.h"

namespace tess::artgen {

namespace {

constexpr double kTwoPi = 2 * M_PI;

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// One cycle of a soft, warm pad wave: a few harmonics that fall off quickly.
class Wavetable {
 public:
  explicit Wavetable(std::initializer_list<double> harmonics) {
    double peak = 0;
    for (size_t i = 0; i < kSize; ++i) {
      double v = 0;
      int n = 1;
      for (double h : harmonics) v += h * std::sin(kTwoPi * n++ * double(i) / kSize);
      table_[i] = v;
      peak = std::max(peak, std::abs(v));
    }
    for (double& v : table_) v /= peak;
  }
  // Linear interpolation at a phase in cycles.
  double at(double phase) const {
    const double p = (phase - std::floor(phase)) * kSize;
    const size_t i = size_t(p) % kSize;
    const double f = p - std::floor(p);
    return table_[i] + (table_[(i + 1) % kSize] - table_[i]) * f;
  }

 private:
  static constexpr size_t kSize = 4096;
  std::array<double, kSize> table_{};
};

// A stereo buffer that wraps: a note that runs past the end continues at the start.
class LoopBuffer {
 public:
  explicit LoopBuffer(size_t frames) : left_(frames), right_(frames) {}
  size_t frames() const { return left_.size(); }
  void add(long frame, double l, double r) {
    const long n = long(left_.size());
    const size_t i = size_t(((frame % n) + n) % n);
    left_[i] += l;
    right_[i] += r;
  }
  Audio toAudio(double peakTarget) const {
    double peak = 1e-9;
    for (size_t i = 0; i < left_.size(); ++i)
      peak = std::max({peak, std::abs(left_[i]), std::abs(right_[i])});
    const double k = peakTarget / peak;
    Audio a;
    a.channels = 2;
    a.samples.reserve(left_.size() * 2);
    for (size_t i = 0; i < left_.size(); ++i) {
      a.samples.push_back(float(left_[i] * k));
      a.samples.push_back(float(right_[i] * k));
    }
    return a;
  }

 private:
  std::vector<double> left_, right_;
};

// Raised-cosine attack and release around a held middle; 0 outside [0, len].
double padEnvelope(double t, double len, double attack, double release) {
  if (t < 0 || t > len) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(M_PI * t / attack);
  if (t > len - release) return 0.5 + 0.5 * std::cos(M_PI * (t - (len - release)) / release);
  return 1;
}

struct Chord {
  int bass;
  std::array<int, 4> pad;
};

// Fmaj7, Am7, Dm9, Bbmaj7, Gm7, Csus2: slow and unresolved, so the loop can turn forever.
const std::array<Chord, 6> kChords = {{{41, {53, 57, 60, 64}},
                                       {45, {55, 57, 60, 64}},
                                       {38, {53, 57, 60, 64}},
                                       {46, {53, 57, 58, 62}},
                                       {43, {53, 58, 62, 65}},
                                       {36, {55, 60, 62, 67}}}};
constexpr double kBeat = 0.75;     // 80 beats a minute
constexpr int kBeatsPerChord = 8;  // two bars a chord
constexpr double kChordLen = kBeat * kBeatsPerChord;

// A sine oscillator that turns a unit vector each sample: no trigonometry in the inner loops.
class Phasor {
 public:
  Phasor(double cyclesPerSample, double phase)
      : c_(std::cos(kTwoPi * phase)),
        s_(std::sin(kTwoPi * phase)),
        dc_(std::cos(kTwoPi * cyclesPerSample)),
        ds_(std::sin(kTwoPi * cyclesPerSample)) {}
  double next() {
    const double out = s_;
    const double c = c_ * dc_ - s_ * ds_;
    s_ = s_ * dc_ + c_ * ds_;
    c_ = c;
    return out;
  }

 private:
  double c_, s_, dc_, ds_;
};

void addPadNote(LoopBuffer& buf, const Wavetable& wave, double note, double start, double len,
                double gain, ArtRandom& rng) {
  const long first = long(std::floor(start * kSampleRate));
  const long count = long(len * kSampleRate);
  std::vector<double> env(static_cast<size_t>(count));
  for (long i = 0; i < count; ++i)
    env[size_t(i)] = padEnvelope(double(i) / kSampleRate, len, 2.5, 3.0);
  // Three slightly detuned voices spread across the stereo field give the pad its width.
  const double detune[3] = {-7, 0, 7};
  const double pan[3] = {-0.55, 0.0, 0.55};
  for (int v = 0; v < 3; ++v) {
    const double hz = midiHz(note + detune[v] / 100.0) / kSampleRate;
    double phase = rng.uniform();
    const double lg = std::cos((pan[v] + 1) * M_PI / 4) * gain,
                 rg = std::sin((pan[v] + 1) * M_PI / 4) * gain;
    Phasor tremolo(rng.range(0.15, 0.35) / kSampleRate, rng.uniform());
    for (long i = 0; i < count; ++i) {
      const double s = wave.at(phase) * env[size_t(i)] * (0.85 + 0.15 * tremolo.next());
      phase += hz;
      if (phase >= 1) phase -= 1;
      buf.add(first + i, s * lg, s * rg);
    }
  }
}

void addPluck(LoopBuffer& buf, double note, double start, double gain, double decay, double pan,
              double bright) {
  // A mallet tone: a sine with a little octave, a quick attack and an exponential fade.
  const double hz = midiHz(note) / kSampleRate;
  const long first = long(std::lround(start * kSampleRate));
  const long count = long(decay * 7 * kSampleRate);
  const double lg = std::cos((pan + 1) * M_PI / 4) * gain,
               rg = std::sin((pan + 1) * M_PI / 4) * gain;
  Phasor fundamental(hz, 0), octave(2 * hz, 0);
  const double fall = std::exp(-1.0 / (decay * kSampleRate));
  const double octaveFall = std::exp(-1.0 / (decay * 0.4 * kSampleRate));
  double env = 1, octaveEnv = bright;
  for (long i = 0; i < count; ++i) {
    const double attack = std::min(1.0, double(i) / (0.006 * kSampleRate));
    const double tail = std::min(1.0, double(count - i) / (0.05 * kSampleRate));
    const double s = (fundamental.next() + octaveEnv * octave.next()) * env * attack * tail;
    env *= fall;
    octaveEnv *= octaveFall;
    buf.add(first + i, s * lg, s * rg);
  }
}

}  // namespace

Audio musicLoop() {
  ArtRandom rng(2024);
  const size_t frames = size_t(kChordLen * double(kChords.size()) * kSampleRate);
  LoopBuffer buf(frames);
  const Wavetable pad({1.0, 0.38, 0.2, 0.1, 0.05, 0.025});
  const Wavetable bassWave({1.0, 0.25, 0.06});
  for (size_t c = 0; c < kChords.size(); ++c) {
    const double t0 = double(c) * kChordLen;
    // Each chord swells in a second before its bar and lets go over the next one.
    for (int n : kChords[c].pad) addPadNote(buf, pad, n, t0 - 1.0, kChordLen + 3.0, 0.08, rng);
    addPadNote(buf, bassWave, kChords[c].bass, t0 - 0.5, kChordLen + 2.0, 0.11, rng);
    // The pulse: a soft low beat on every beat, an arpeggio on the off-beats of every bar.
    for (int b = 0; b < kBeatsPerChord; ++b) {
      const double t = t0 + b * kBeat;
      addPluck(buf, kChords[c].bass + 12, t, b % 4 == 0 ? 0.16 : 0.1, 0.22, 0.0, 0.2);
      const int tone = kChords[c].pad[size_t((b * 3 + int(c)) % 4)];
      addPluck(buf, tone + 12, t + kBeat / 2, 0.045, 0.5, b % 2 ? 0.4 : -0.4, 0.35);
    }
  }
  return buf.toAudio(0.5);
}

Audio clickSound() {
  ArtRandom rng(17);
  const int n = int(0.04 * kSampleRate);
  Audio a;
  double hp = 0, last = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kSampleRate;
    // A short, damped high tone with a breath of filtered noise at its start.
    const double noise = rng.range(-1, 1);
    hp = 0.7 * (hp + noise - last);
    last = noise;
    double s =
        std::sin(kTwoPi * 2100 * t) * std::exp(-t / 0.0045) + 0.35 * hp * std::exp(-t / 0.0012);
    s *= std::min(1.0, t / 0.0004) * std::min(1.0, (n - 1 - i) / (0.006 * kSampleRate));
    a.samples.push_back(float(s));
  }
  float peak = 1e-6f;
  for (float s : a.samples) peak = std::max(peak, std::abs(s));
  for (float& s : a.samples) s *= 0.4f / peak;
  return a;
}

Audio explosionSound() {
  ArtRandom rng(99);
  const int n = int(1.6 * kSampleRate);
  std::vector<double> out(size_t(n), 0.0);
  double lp1 = 0, lp2 = 0, boomPhase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kSampleRate;
    // Noise through two low-pass stages whose cutoff falls as the blast rolls away.
    const double cutoff = 140 + 2800 * std::exp(-t / 0.12);
    const double k = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
    lp1 += k * (rng.range(-1, 1) - lp1);
    lp2 += k * (lp1 - lp2);
    const double noiseEnv = 0.75 * std::exp(-t / 0.22) + 0.25 * std::exp(-t / 0.6);
    // The boom: a sine that drops from about 110 Hz to 38 Hz.
    boomPhase += kTwoPi * (38 + 72 * std::exp(-t / 0.1)) / kSampleRate;
    const double boom = std::sin(boomPhase) * std::exp(-t / 0.42);
    const double attack = std::min(1.0, t / 0.004);
    out[size_t(i)] = attack * (1.6 * lp2 * noiseEnv * 2.5 + 0.9 * boom);
  }
  // A few crackles in the first few tenths of a second.
  for (int c = 0; c < 14; ++c) {
    const int at = int(rng.range(0.01, 0.45) * kSampleRate);
    const double amp = rng.range(0.2, 0.5) * std::exp(-double(at) / kSampleRate / 0.2);
    for (int j = 0; j < 90 && at + j < n; ++j)
      out[size_t(at + j)] += amp * rng.range(-1, 1) * std::exp(-j / 18.0);
  }
  Audio a;
  double peak = 1e-9;
  for (double& s : out) s = std::tanh(1.4 * s), peak = std::max(peak, std::abs(s));
  for (int i = 0; i < n; ++i) {
    const double fade = std::min(1.0, double(n - 1 - i) / (0.15 * kSampleRate));
    a.samples.push_back(float(out[size_t(i)] / peak * 0.85 * fade));
  }
  return a;
}

void writeSounds(ArtOutput& out) {
  const struct {
    const char* file;
    Audio (*make)();
  } sounds[] = {
      {"music.wav", musicLoop}, {"click.wav", clickSound}, {"explosion.wav", explosionSound}};
  for (const auto& s : sounds)
    if (!writeWav(out.path(s.file), s.make())) out.fail(out.path(s.file));
}

}  // namespace tess::artgen

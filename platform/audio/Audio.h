#pragma once
// Sound through SDL_mixer: one looping music track, short sounds with priorities, and a master
// volume. Without an audio device (or in the headless runner) it keeps the same state and plays
// nothing, so the game behaves the same either way.
#include <string>
#include <vector>

namespace tess {

using SoundId = int;

class Audio {
 public:
  ~Audio();
  /// Opens the device; false (one line on stderr) when there is none. `device` false = silent.
  bool init(bool device);
  void shutdown();
  /// Loads a WAV; a missing file logs once and gives a silent sound.
  SoundId load(const std::string& path);
  /// Plays a sound; when every channel is busy, a lower-priority sound gives way.
  void play(SoundId s, int priority);
  /// Starts the music track looping at a priority; replaces any running track.
  void playMusic(const std::string& path, int priority);
  void setMasterVolume(float v);
  float masterVolume() const { return master_; }
  bool musicPlaying() const { return musicOn_; }
  const std::string& musicPath() const { return musicPath_; }
  /// Sounds started since start-up (for tests and the dump).
  int soundsPlayed() const { return played_; }
  bool hasDevice() const { return device_; }

 private:
  bool device_ = false;
  float master_ = 1;
  bool musicOn_ = false;
  std::string musicPath_;
  void* music_ = nullptr;           // Mix_Music*
  std::vector<void*> chunks_;       // Mix_Chunk* per SoundId (nullptr = silent)
  std::vector<int> channelPriority_;
  int played_ = 0;
};

}  // namespace tess

/*
 * Keeps the sound state and passes it on to SDL_mixer when a device is open. init() comes before
 * load(), since a sound loaded without a device stays silent for good. Music has its own track,
 * while short sounds share a fixed set of channels, each remembering the priority it was last
 * given.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace tess {

namespace {
constexpr int kChannels = 16;
}

Audio::~Audio() { shutdown(); }

bool Audio::init(bool device) {
  if (!device) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    debugLog(std::string("no audio device, playing without sound: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    debugLog(std::string("no audio device, playing without sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  channelPriority_.assign(kChannels, 0);
  device_ = true;
  // Applies a volume that was set before the mixer existed.
  setMasterVolume(master_);
  return true;
}

// Music and chunks must be freed while the mixer is still open. Clearing device_ makes a second
// call, such as the destructor's, do nothing.
void Audio::shutdown() {
  if (!device_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  music_ = nullptr;
  for (void* c : chunks_)
    if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = false;
}

SoundId Audio::load(const std::string& path) {
  void* chunk = nullptr;
  if (device_) {
    chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) debugLog("cannot load sound " + path + ": " + Mix_GetError());
  }
  // A failed load still takes a slot, so ids keep matching positions in chunks_.
  chunks_.push_back(chunk);
  return SoundId(chunks_.size() - 1);
}

void Audio::play(SoundId s, int priority) {
  // Counted before the device check, so the number is the same with and without sound.
  ++played_;
  if (!device_ || s < 0 || size_t(s) >= chunks_.size() || !chunks_[size_t(s)]) return;
  int channel = -1;
  for (int c = 0; c < kChannels; ++c)
    if (!Mix_Playing(c)) {
      channel = c;
      break;
    }
  if (channel < 0) {
    // Every channel is busy: the lowest priority below ours gives way.
    auto it = std::min_element(channelPriority_.begin(), channelPriority_.end());
    // Equal priority gives way too: if the lowest is 5, a new 5 replaces it and a 4 is dropped.
    if (*it > priority) return;
    channel = int(it - channelPriority_.begin());
    Mix_HaltChannel(channel);
  }
  channelPriority_[size_t(channel)] = priority;
  Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunks_[size_t(s)]), 0);
}

void Audio::playMusic(const std::string& path, int /*priority*/) {
  musicOn_ = true;
  musicPath_ = path;
  if (!device_) return;
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
  }
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    debugLog("cannot load music " + path + ": " + Mix_GetError());
    return;
  }
  Mix_PlayMusic(static_cast<Mix_Music*>(music_), -1);
}

void Audio::setMasterVolume(float v) {
  master_ = std::clamp(v, 0.0f, 1.0f);
  if (!device_) return;
  // MIX_MAX_VOLUME is 128, so a volume of 0.5 gives 64 for sounds and 38 for music, which is kept
  // quieter.
  Mix_Volume(-1, int(master_ * MIX_MAX_VOLUME));
  Mix_VolumeMusic(int(master_ * MIX_MAX_VOLUME * 0.6f));
}

}  // namespace tess

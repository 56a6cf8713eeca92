#pragma once
// configs.ini, section "settings": the game's only persistent state, read once at start-up and
// written at each change, behind the frame (see IniFile: the press that changes a setting never
// waits for the disk). Each key has a default and a valid range; a
// missing key, a value that is not a number, or one outside its range reads as the default, and
// nothing is written back merely because a default was used.
#include <string>

#include "platform/settings/IniFile.h"

namespace tess {

enum class SettingKey { performance_question, water_count, water_flag, graphics, wave_shader, sound, terrainTexture, liquid_threads, Count };

class Settings {
 public:
  explicit Settings(const std::string& folder) : file_(folder + "configs.ini") { file_.writeBehind(); }
  /// The stored value, or the key's default.
  double read(SettingKey k) const;
  /// Stores a value and hands the file's new text to its writer; false when the last write
  /// could not replace the file (logged; the value is kept for this session all the same).
  bool write(SettingKey k, double value);
  /// Waits until the file holds every value written; false when it could not be written.
  bool flush() { return file_.flush(); }
  const IniFile& file() const { return file_; }

  static const char* name(SettingKey k);
  static double defaultValue(SettingKey k);
  static constexpr const char* kSection = "settings";

 private:
  IniFile file_;
};

/// Threads of the liquid step for a `liquid_threads` setting on a machine of `cores` cores: the
/// setting itself, or when it is 0 (automatic, the default) the cores minus one, at most 8, and
/// 1 on a machine of two cores or fewer (a core is left for the rest of the frame).
int liquidThreads(double setting, int cores);

/// Fewest cores for the largest particle limits.
constexpr int kManyParticleCores = 4;

/// The particle limit after `count` in the main menu's cycle: 2000 more up to 16000, then on a
/// machine of kManyParticleCores or more cores the next of 32000, 64000 and 100000, then back
/// to 2000. A limit off the 2000 grid stays off it until it passes 16000.
double nextWaterCount(double count, int cores);

}  // namespace tess

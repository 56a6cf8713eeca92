#pragma once
// configs.ini, section "settings": the game's only persistent state. Each key has a default and
// a valid range; a missing key, a value that is not a number, or one outside its range reads as
// the default, and nothing is written back merely because a default was used.
#include <string>

#include "platform/settings/IniFile.h"

namespace tess {

enum class SettingKey { performance_question, water_count, water_flag, graphics, wave_shader, sound, terrainTexture, Count };

class Settings {
 public:
  explicit Settings(const std::string& folder) : file_(folder + "configs.ini") {}
  /// The stored value, or the key's default.
  double read(SettingKey k) const;
  /// Writes a value at once; false when the file could not be written (logged).
  bool write(SettingKey k, double value) const;
  const IniFile& file() const { return file_; }

  static const char* name(SettingKey k);
  static double defaultValue(SettingKey k);
  static constexpr const char* kSection = "settings";

 private:
  IniFile file_;
};

}  // namespace tess

/*
 * Looks up every setting in one table indexed by its key, which holds the name in the file, the
 * default and the valid range. Reading checks the stored number against that row; writing passes
 * the value on unchecked.
 */
#include "core/Settings.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {
struct KeyInfo {
  const char* name;
  double def;
  double min, max;  ///< valid values, inclusive; all keys hold whole numbers
};
// Ranges are generous: they only keep garbage (a huge or negative number) out of the game.
constexpr KeyInfo kKeys[] = {
    {"performance_question", 1, 0, 1},
    {"water_count", 6000, 1, 100000},
    {"water_flag", 256, 0, 65535},
    {"graphics", 1, 0, 1},
    {"wave_shader", 0, 0, 1},
    {"sound", 1, 0, 1},
    {"terrainTexture", 72, 0, 100000},
    {"liquid_threads", 0, 0, 64},
};
// Only the number of rows is checked here; their order must also follow SettingKey, because info()
// indexes by the key's value.
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == size_t(SettingKey::Count));

const KeyInfo& info(SettingKey k) { return kKeys[size_t(k)]; }
}  // namespace

const char* Settings::name(SettingKey k) { return info(k).name; }
double Settings::defaultValue(SettingKey k) { return info(k).def; }

double Settings::read(SettingKey k) const {
  const KeyInfo& ki = info(k);
  auto v = file_.readNumber(kSection, ki.name);
  // NaN fails the floor comparison, since it equals nothing, and infinity fails the range.
  if (!v || *v != std::floor(*v) || *v < ki.min || *v > ki.max) return ki.def;
  return *v;
}

bool Settings::write(SettingKey k, double value) { return file_.writeNumber(kSection, info(k).name, value); }

int liquidThreads(double setting, int cores) {
  if (setting >= 1) return int(setting);
  if (cores <= 2) return 1;
  return std::min(cores - 1, 8);
}

double nextWaterCount(double count, int cores) {
  const double next = count + 2000;
  if (next <= 16000) return next;
  // From 16000, four cores give 32000; from 100000 nothing is larger, so the cycle restarts.
  if (cores >= kManyParticleCores)
    for (double big : {32000.0, 64000.0, 100000.0})
      if (count < big) return big;
  return 2000;
}

}  // namespace tess

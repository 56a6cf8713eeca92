// Fuzz of the settings file: random files (the game's keys with every kind of value, other
// sections, comments, duplicates, a byte-order mark, CR LF, NUL bytes, very long lines and plain
// garbage) read key by key, then one key written. Every read is a whole finite number: the
// file's own value for that key, or the key's default. A write of a key leaves every other key
// reading as it did, and the key reads back what was written or, when the value is out of its
// range, its default.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/core/Random.h"
#include "support/Fuzz.h"
#include "support/TempDir.h"

namespace tess::test {
namespace {

struct SettingsInput {
  std::string text;
  SettingKey key;   ///< the key written afterwards
  double value;     ///< the value written
};

std::string pick(Random& r, const std::vector<std::string>& from) { return from[size_t(r.integer(int64_t(from.size()) - 1))]; }

SettingsInput makeSettings(uint64_t seed) {
  Random r;
  r.seed(seed);
  static const std::vector<std::string> kValues = {
      "0", "1", "-1", "6000", "16000", "100001", "1e3", "1e309", "-1e309", "nan", "inf", "-0", "0x10", " 12 ",
      "12abc", "", "3.5", "99999999999999999999", "\t7", "7\r", "=", "\"5\"", "1,5", "+4", "00012", "\xff\xfe"};
  static const std::vector<std::string> kJunk = {"; a comment", "# another", "[settings", "]", "==", "no equals sign",
                                                 "[]", "[other]", "key =", "= value", "\\", "[settings]]"};
  SettingsInput in;
  std::string& t = in.text;
  if (r.integer(9) == 0) t += "\xEF\xBB\xBF";  // a byte-order mark
  const std::string eol = r.integer(3) == 0 ? "\r\n" : "\n";
  const int lines = int(r.integer(30));
  for (int i = 0; i < lines; ++i) {
    switch (r.integer(9)) {
      case 0: t += "[settings]"; break;
      case 1: t += pick(r, kJunk); break;
      case 2: {
        // Raw bytes, NUL included.
        const int n = int(r.integer(40));
        for (int k = 0; k < n; ++k) t += char(r.integer(255));
        break;
      }
      case 3: t += std::string(size_t(r.integer(20000)), 'x') + "=1"; break;
      case 4: t += "[" + pick(r, {"settings", "Settings", "other", " settings "}) + "]"; break;
      default: {
        const SettingKey k = SettingKey(r.integer(int64_t(SettingKey::Count) - 1));
        const std::string value = r.integer(2) == 0 ? std::to_string(r.integer(200000) - 50000) : pick(r, kValues);
        t += std::string(Settings::name(k)) + pick(r, {"=", " = ", "= ", "\t=\t"}) + value;
      }
    }
    t += eol;
  }
  in.key = SettingKey(r.integer(int64_t(SettingKey::Count) - 1));
  const double d = Settings::defaultValue(in.key);
  in.value = r.integer(3) == 0 ? double(r.integer(300000) - 100000) : d + double(r.integer(4) - 2);
  return in;
}

bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }

TEST(SettingsFuzz, ReadsAreTheFilesValuesOrTheDefaultsAndAWriteChangesOnlyItsKey) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  const std::string path = folder + "configs.ini";
  fuzz("settings", 31, 300, makeSettings, [&](const SettingsInput& in) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << in.text;
    Settings s(folder);
    std::vector<double> before;
    for (int k = 0; k < int(SettingKey::Count); ++k) {
      const SettingKey key = SettingKey(k);
      const double v = s.read(key);
      ASSERT_TRUE(whole(v)) << Settings::name(key) << " reads " << v;
      if (v != Settings::defaultValue(key)) {
        const std::optional<double> stored = s.file().readNumber(Settings::kSection, Settings::name(key));
        ASSERT_TRUE(stored && *stored == v) << Settings::name(key) << " reads " << v << ", which the file does not hold";
      }
      before.push_back(v);
    }
    // Unknown sections and keys read as nothing, whatever the file holds.
    EXPECT_FALSE(s.file().readString("no such section", "water_count"));
    EXPECT_FALSE(s.file().readNumber(Settings::kSection, "no_such_key"));

    ASSERT_TRUE(s.write(in.key, in.value));
    ASSERT_TRUE(s.flush());
    // Once written, the game that starts next reads what this one holds.
    const Settings next(folder);
    for (int k = 0; k < int(SettingKey::Count); ++k) {
      const SettingKey key = SettingKey(k);
      const double v = s.read(key);
      EXPECT_EQ(next.read(key), v) << Settings::name(key) << " reads otherwise after a restart";
      if (key == in.key) {
        EXPECT_TRUE(v == in.value || v == Settings::defaultValue(key)) << Settings::name(key) << " wrote " << in.value
                                                                      << ", reads " << v;
      } else {
        EXPECT_EQ(v, before[size_t(k)]) << Settings::name(key) << " changed when " << Settings::name(in.key)
                                        << " was written";
      }
    }
  });
}

}  // namespace
}  // namespace tess::test

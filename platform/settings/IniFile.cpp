#include "platform/settings/IniFile.h"

#include <SDL.h>
// Narrow UTF-8 strings only: no wide-character conversion library is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace tess {

namespace {
bool load(CSimpleIniA& ini, const std::string& path) {
  ini.SetUnicode(true);
  SI_Error rc = ini.LoadFile(path.c_str());
  return rc >= 0;
}
}  // namespace

std::optional<std::string> IniFile::readString(const std::string& section, const std::string& key) const {
  if (path_.empty()) return std::nullopt;
  CSimpleIniA ini;
  if (!load(ini, path_)) return std::nullopt;
  const char* v = ini.GetValue(section.c_str(), key.c_str(), nullptr);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<double> IniFile::readNumber(const std::string& section, const std::string& key) const {
  auto s = readString(section, key);
  if (!s) return std::nullopt;
  const char* begin = s->c_str();
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
  if (*end != '\0') return std::nullopt;  // "12abc" is not a number
  return v;
}

std::string IniFile::formatNumber(double v) {
  char buf[64];
  if (std::fabs(v) < 1e15 && v == std::floor(v))
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

bool IniFile::writeNumber(const std::string& section, const std::string& key, double value) const {
  return writeString(section, key, formatNumber(value));
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) const {
  if (path_.empty()) return false;
  CSimpleIniA ini;
  std::error_code ec;
  if (std::filesystem::exists(path_, ec) && !load(ini, path_)) {
    // An unreadable file is replaced only with what we can keep: start from empty.
    ini.Reset();
  }
  ini.SetValue(section.c_str(), key.c_str(), value.c_str());
  // Write beside the file and rename, so a crash mid-write cannot leave half a settings file.
  std::string tmp = path_ + ".tmp";
  if (ini.SaveFile(tmp.c_str()) < 0) {
    debugLog("cannot write settings file " + path_);
    return false;
  }
  std::filesystem::rename(tmp, path_, ec);
  if (ec) {
    debugLog("cannot replace settings file " + path_ + ": " + ec.message());
    return false;
  }
  return true;
}

std::string prefPath(const std::string& overrideDir) {
  std::string dir = overrideDir;
  if (dir.empty()) {
    char* p = SDL_GetPrefPath("Corvell", "Tessaly");
    if (p) {
      dir = p;
      SDL_free(p);
    } else {
      dir = ".";
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace tess

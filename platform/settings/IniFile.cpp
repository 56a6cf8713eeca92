/*
 * Keeps a parsed INI document in memory and rewrites the whole file after a change. Reads come
 * from the parser's data, and numbers are kept as text that is parsed again when asked for. A
 * write sets the value, formats the complete document, then replaces the file itself or hands the
 * text to writer_, as behind_ decides. Both routes report through noteWrite(), whose failing_ flag
 * is what flush() answers with.
 */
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

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace tess {

struct IniFile::Data {
  CSimpleIniA ini;
};

namespace {

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

IniFile::IniFile() : data_(std::make_unique<Data>()) { data_->ini.SetUnicode(true); }

IniFile::IniFile(std::string path) : IniFile() {
  path_ = std::move(path);
  if (path_.empty()) return;
  std::string text, why;
  switch (file_readSmall(path_, kMaxBytes, text, why)) {
    case SmallFileRead::Missing:
      break;
    case SmallFileRead::TooLarge:
      why = "larger than 1 MB";
      [[fallthrough]];
    case SmallFileRead::Refused:
      debugLog("settings: " + fileName(path_) + " not read (" + why + "); using the defaults");
      break;
    case SmallFileRead::Read:
      if (data_->ini.LoadData(text.data(), text.size()) < 0) {
        // Drops whatever was parsed before the error, so that a rejected file reads as having no
        // keys rather than some of them.
        data_->ini.Reset();
        debugLog("settings: " + fileName(path_) + " not read (cannot parse it); using the defaults");
      }
      break;
  }
}

IniFile::~IniFile() { stopWriter(); }
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&& o) noexcept {
  if (this == &o) return *this;
  // Must come before path_ is replaced: the last outcome of this object's own writer is logged
  // under the old file name.
  stopWriter();
  path_ = std::move(o.path_);
  data_ = std::move(o.data_);
  writer_ = std::move(o.writer_);
  behind_ = o.behind_;
  failing_ = o.failing_;
  return *this;
}

void IniFile::stopWriter() {
  if (!writer_) return;
  if (auto last = writer_->flush()) noteWrite(last->ok, last->why);
  writer_.reset();
}

bool IniFile::flush() {
  if (!writer_) return !failing_;
  if (auto last = writer_->flush()) noteWrite(last->ok, last->why);
  return !failing_;
}

void IniFile::noteWrite(bool ok, const std::string& why) {
  if (!ok && !failing_)
    debugLog("settings: cannot write " + fileName(path_) + " (" + why + "); the file keeps its old settings");
  failing_ = !ok;
}

std::optional<std::string> IniFile::readString(const std::string& section, const std::string& key) const {
  const char* v = data_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<double> IniFile::readNumber(const std::string& section, const std::string& key) const {
  auto s = readString(section, key);
  if (!s) return std::nullopt;
  const char* begin = s->c_str();
  char* end = nullptr;
  // strtod sets errno but does not clear it, so a stale ERANGE would reject a good number. The
  // test below also refuses "inf" and "nan", which strtod accepts.
  errno = 0;
  double v = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
  if (*end != '\0') return std::nullopt;  // "12abc" is not a number
  return v;
}

std::string IniFile::formatNumber(double v) {
  char buf[64];
  // Whole values under 1e15 lose the fraction, so 3.0 becomes "3"; others get 17 significant
  // digits, enough to read back the same double, so 0.1 becomes "0.10000000000000001".
  if (std::fabs(v) < 1e15 && v == std::floor(v))
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

bool IniFile::writeNumber(const std::string& section, const std::string& key, double value) {
  return writeString(section, key, formatNumber(value));
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  // Tested before SetValue, so a write refused for want of a path leaves memory unchanged too.
  if (path_.empty()) return false;
  data_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
  std::string text, why;
  bool ok = data_->ini.Save(text) >= 0;
  if (!ok) why = "cannot format it";
  if (ok && behind_) {
    if (!writer_) writer_ = std::make_unique<FileBehind>(path_);
    // Collects the outcome of an earlier text before handing over this one, so the result returned
    // speaks of earlier writes; flush() waits for this one.
    if (auto last = writer_->finished()) noteWrite(last->ok, last->why);
    writer_->hand(std::move(text));
    return !failing_;
  }
  if (ok) ok = file_replace(path_, text, why);
  noteWrite(ok, why);
  return ok;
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
  // With an error code passed in, a failure does not throw; the path is returned all the same.
  std::filesystem::create_directories(dir, ec);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace tess

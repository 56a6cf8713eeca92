#include "platform/settings/IniFile.h"

#include <SDL.h>
// Narrow UTF-8 strings only: no wide-character conversion library is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace tess {

struct IniFile::Data {
  CSimpleIniA ini;
};

namespace {

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string folderOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

enum class ReadResult { Read, Missing, Refused };

// The whole file, if it is a regular file of at most IniFile::kMaxBytes. The checks are made on
// the opened file itself, so nothing can be swapped in between; it is opened without waiting, so
// a pipe cannot hold the start-up.
ReadResult readSmallFile(const std::string& path, std::string& text, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    why = std::strerror(errno);
    return ReadResult::Refused;
  }
  struct stat st {};
  ReadResult result = ReadResult::Refused;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (st.st_size > off_t(IniFile::kMaxBytes)) {
    why = "larger than 1 MB";
  } else {
    // One byte more than the limit: a file that grew since fstat is refused as well.
    text.resize(IniFile::kMaxBytes + 1);
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) {
        result = ReadResult::Read;
        break;
      }
      got += size_t(n);
    }
    if (got > IniFile::kMaxBytes) {
      why = "larger than 1 MB";
      result = ReadResult::Refused;
    }
    text.resize(result == ReadResult::Read ? got : 0);
  }
  ::close(fd);
  return result;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Replaces the file at `path` with `text`: a new file of a unique name in the same folder
// (created exclusively, so neither a file nor a link of that name can be there already), every
// byte written and flushed to the disk, then renamed over the old name (which replaces a link
// there, never what it points to). On any failure the new file goes and the old one stays.
bool replaceFile(const std::string& path, const std::string& text, std::string& why) {
  std::string name = path + ".XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // The new file keeps the mode of the one it replaces (mkstemp makes it private to the user).
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 0777);
  bool ok = writeAll(fd, text);
  if (ok && ::fsync(fd) != 0) ok = false;
  if (!ok) why = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (ok && ::rename(name.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(name.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

IniFile::IniFile() : data_(std::make_unique<Data>()) { data_->ini.SetUnicode(true); }

IniFile::IniFile(std::string path) : IniFile() {
  path_ = std::move(path);
  if (path_.empty()) return;
  std::string text, why;
  switch (readSmallFile(path_, text, why)) {
    case ReadResult::Missing:
      break;
    case ReadResult::Refused:
      debugLog("settings: " + fileName(path_) + " not read (" + why + "); using the defaults");
      break;
    case ReadResult::Read:
      if (data_->ini.LoadData(text.data(), text.size()) < 0) {
        data_->ini.Reset();
        debugLog("settings: " + fileName(path_) + " not read (cannot parse it); using the defaults");
      }
      break;
  }
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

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

bool IniFile::writeNumber(const std::string& section, const std::string& key, double value) {
  return writeString(section, key, formatNumber(value));
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  if (path_.empty()) return false;
  data_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
  std::string text, why;
  bool ok = data_->ini.Save(text) >= 0;
  if (!ok) why = "cannot format it";
  if (ok) ok = replaceFile(path_, text, why);
  if (!ok && !failing_)
    debugLog("settings: cannot write " + fileName(path_) + " (" + why + "); the file keeps its old settings");
  failing_ = !ok;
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
  std::filesystem::create_directories(dir, ec);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace tess

#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tess {

namespace {

std::string folderOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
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

}  // namespace

SmallFileRead file_readSmall(const std::string& path, size_t maxBytes, std::string& text, std::string& why) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return SmallFileRead::Missing;
    why = std::strerror(errno);
    return SmallFileRead::Refused;
  }
  struct stat st {};
  SmallFileRead result = SmallFileRead::Refused;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (st.st_size > off_t(maxBytes)) {
    result = SmallFileRead::TooLarge;
  } else {
    // One byte more than the limit: a file that grew since fstat is refused as well.
    text.resize(maxBytes + 1);
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) {
        result = SmallFileRead::Read;
        break;
      }
      got += size_t(n);
    }
    if (got > maxBytes) result = SmallFileRead::TooLarge;
    text.resize(result == SmallFileRead::Read ? got : 0);
  }
  ::close(fd);
  return result;
}

// A new file of a unique name in the same folder (created exclusively, so neither a file nor a
// link of that name can be there already), every byte written and flushed to the disk, then
// renamed over the old name. On any failure the new file goes and the old one stays.
bool file_replace(const std::string& path, const std::string& text, std::string& why) {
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

}  // namespace tess

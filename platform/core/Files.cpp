#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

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
namespace {
thread_local int syncsOnThisThread = 0;
}

int file_syncsOnThisThread() { return syncsOnThisThread; }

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
  if (ok) ++syncsOnThisThread;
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

// The thread of a FileBehind: it takes the newest text waiting, replaces the file with it, and
// keeps how that went for the owner to ask.
struct FileBehind::Thread {
  std::mutex m;
  std::condition_variable cv;
  std::string pending;  // the text waiting (when waiting)
  bool waiting = false, busy = false, stop = false;
  bool untaken = false;  // a finished write the owner has not asked about
  Outcome last;
  std::thread thread;

  explicit Thread(std::string path) : thread([this, p = std::move(path)] { run(p); }) {}
  void run(const std::string& path) {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      cv.wait(lock, [this] { return waiting || stop; });
      if (!waiting) return;
      std::string text = std::move(pending);
      waiting = false;
      busy = true;
      lock.unlock();
      Outcome done;
      done.ok = file_replace(path, text, done.why);
      lock.lock();
      busy = false;
      last = std::move(done);
      untaken = true;
      cv.notify_all();
    }
  }
  std::optional<Outcome> take() {
    if (waiting || busy || !untaken) return std::nullopt;
    untaken = false;
    return last;
  }
};

FileBehind::FileBehind(std::string path) : path_(std::move(path)) {}

FileBehind::~FileBehind() {
  if (!thread_) return;
  {
    std::lock_guard<std::mutex> lock(thread_->m);
    thread_->stop = true;  // the thread writes what waits, then ends
  }
  thread_->cv.notify_all();
  thread_->thread.join();
}

void FileBehind::hand(std::string text) {
  if (!thread_) thread_ = std::make_unique<Thread>(path_);
  std::lock_guard<std::mutex> lock(thread_->m);
  thread_->pending = std::move(text);
  thread_->waiting = true;
  thread_->cv.notify_all();
}

std::optional<FileBehind::Outcome> FileBehind::finished() {
  if (!thread_) return std::nullopt;
  std::lock_guard<std::mutex> lock(thread_->m);
  return thread_->take();
}

std::optional<FileBehind::Outcome> FileBehind::flush() {
  if (!thread_) return std::nullopt;
  std::unique_lock<std::mutex> lock(thread_->m);
  thread_->cv.wait(lock, [this] { return !thread_->waiting && !thread_->busy; });
  return thread_->take();
}

}  // namespace tess

#pragma once
// Small files read and written safely. A read takes a regular file only (opened without waiting,
// so a pipe cannot hold the game; checked on the opened file, so nothing can be swapped in
// between) and never more than a limit; a write replaces a file whole: a new file beside it,
// every byte flushed to the disk, then renamed over the old name, so that a crash or a full disk
// leaves the old file whole.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace tess {

enum class SmallFileRead { Read, Missing, TooLarge, Refused };

/// The whole file at `path` into `text` if it is a regular file of at most `maxBytes`; otherwise
/// nothing (`text` empty) and, unless it is Missing, the reason in `why`.
SmallFileRead file_readSmall(const std::string& path, size_t maxBytes, std::string& text, std::string& why);

/// Replaces the file at `path` with `text` (a link there is replaced, never what it points to);
/// false with the reason, and the old file as it was, on any failure.
bool file_replace(const std::string& path, const std::string& text, std::string& why);

/// Flushes to the disk made by file_replace on the calling thread since it began (a test counts
/// them to see that a frame never waits for the disk).
int file_syncsOnThisThread();

/// A file written behind its writer: hand() gives the file's next whole text to a thread of the
/// file's own, which replaces the file with it (file_replace) while the writer goes on, since
/// flushing a file waits for whatever else the disk has to write, which no frame should. A text
/// still waiting gives way to a newer one. The end of a FileBehind waits for the last text.
class FileBehind {
 public:
  /// How the last write went.
  struct Outcome {
    bool ok = true;
    std::string why;
  };
  explicit FileBehind(std::string path);
  ~FileBehind();
  FileBehind(const FileBehind&) = delete;
  FileBehind& operator=(const FileBehind&) = delete;

  const std::string& path() const { return path_; }
  /// The file's next text (the thread starts with the first).
  void hand(std::string text);
  /// Once every text handed is written (none waits, none is being written): the outcome of the
  /// last, the first time it is asked for; nothing otherwise. Never waits for the disk.
  std::optional<Outcome> finished();
  /// Waits until every text handed is written; then as finished().
  std::optional<Outcome> flush();

 private:
  struct Thread;
  std::string path_;
  std::unique_ptr<Thread> thread_;
};

}  // namespace tess

#pragma once
// The settings file: an INI file read through SimpleIni once, when it is opened, into memory.
// Reads are served from memory. Every write changes memory and then replaces the whole file at
// once: the text goes to a new file of a unique name beside it, is flushed to the disk, and that
// file is renamed over the old one, so that a crash or a full disk leaves the old file whole and a
// link planted in the folder is never written through. The rest of the file (other keys and
// sections, comments) is written back as it was read; what the parser cannot hold is lost (a line
// without '=', everything after a NUL byte, all but the last of duplicate keys).
//
// Only a regular file of at most kMaxBytes is read; anything else (a folder, a device, a pipe, a
// huge file) reads as an empty file, with one line in the log, and is replaced at the first write.
// A write that fails keeps the old file and memory keeps the new value; the log says so once,
// until a write succeeds again.
//
// Written behind (writeBehind()), a write changes memory at once and hands the new text to a
// thread of the file's own, which replaces the file as above while the caller goes on: flushing a
// file to the disk waits for whatever else the disk has to write, which no frame should. A text
// still waiting gives way to a newer one. Its failures are logged, once, by the next write or
// flush(); the file's end waits for the last text to be written.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Files.h"

namespace tess {

class IniFile {
 public:
  /// Largest file read, bytes.
  static constexpr size_t kMaxBytes = 1 << 20;

  /// No file: reads find nothing, writes fail.
  IniFile();
  /// Reads the file at `path` (a missing file is an empty one).
  explicit IniFile(std::string path);
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;

  const std::string& path() const { return path_; }

  /// The raw text of a key; nothing when the key is missing.
  std::optional<std::string> readString(const std::string& section, const std::string& key) const;
  /// A finite decimal number; nothing when missing, not a number, or not finite.
  std::optional<double> readNumber(const std::string& section, const std::string& key) const;
  /// Stores one key (decimal, integral values without a fraction) and writes the file; false
  /// when the file could not be replaced (logged once; the old file stays).
  bool writeNumber(const std::string& section, const std::string& key, double value);
  bool writeString(const std::string& section, const std::string& key, const std::string& value);

  /// From now on the file is written behind (see above).
  void writeBehind() { behind_ = true; }
  /// Waits until the file holds the last write; false (logged once) when it could not be
  /// replaced. At once when the file is written through.
  bool flush();

  /// Formats a number the way the file stores it.
  static std::string formatNumber(double v);

 private:
  struct Data;
  // Logs a failure of the writer's last finished write (once, as failing_ tells).
  void noteWrite(bool ok, const std::string& why);
  void stopWriter();
  std::string path_;
  std::unique_ptr<Data> data_;
  std::unique_ptr<FileBehind> writer_;  ///< the thread of a file written behind, once it has written
  bool behind_ = false;
  bool failing_ = false;  ///< the last write failed and said so
};

/// The application's private writable folder (SDL's pref path), or `overrideDir` when set;
/// created if missing. Ends with a slash.
std::string prefPath(const std::string& overrideDir);

}  // namespace tess

#pragma once
// The settings file: an INI file read and written through SimpleIni. Every read and every write
// opens the file, does its one access and closes it again, so each write reaches the disk at
// once and the rest of the file (other keys, comments) is kept as it stands.
#include <optional>
#include <string>

namespace tess {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  void setPath(std::string path) { path_ = std::move(path); }
  const std::string& path() const { return path_; }

  /// The raw text of a key; nothing when the file or the key is missing or unreadable.
  std::optional<std::string> readString(const std::string& section, const std::string& key) const;
  /// A finite decimal number; nothing when missing, not a number, or not finite.
  std::optional<double> readNumber(const std::string& section, const std::string& key) const;
  /// Writes one key (decimal, integral values without a fraction); false when the file cannot be saved.
  bool writeNumber(const std::string& section, const std::string& key, double value) const;
  bool writeString(const std::string& section, const std::string& key, const std::string& value) const;

  /// Formats a number the way the file stores it.
  static std::string formatNumber(double v);

 private:
  std::string path_;
};

/// The application's private writable folder (SDL's pref path), or `overrideDir` when set;
/// created if missing. Ends with a slash.
std::string prefPath(const std::string& overrideDir);

}  // namespace tess

#pragma once
// The scene file's reader and writer: how an element or a system puts its fields into a saved
// scene and takes them back. A saved scene is data only and comes from anywhere, so nothing in it
// is trusted: every value read back is checked for its type and its range, and what was wrong is
// collected, with where it was, for the message the user sees. A record with any wrong value is
// left out as a whole by whoever loads it (the reader only says so); a value that is missing
// takes its default, so files of version 1 stay loadable when a class gains a field.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/geometry/Path.h"

namespace tess {

/// A closed range of numbers; either end may be the larger one (a slider that runs backwards).
struct Range {
  double lo = 0, hi = 0;
  /// True for a finite number between the two ends.
  bool holds(double v) const;
};

/// World coordinates: anywhere near the sandbox world, px.
inline constexpr Range kSceneCoordRange{-100000, 100000};
/// Angles in degrees: turning things wind up without bound, but never this far.
inline constexpr Range kSceneAngleRange{-1e7, 1e7};
/// Frame counters and turning phases, which only ever grow.
inline constexpr Range kSceneCounterRange{-1e9, 1e9};

/// What was wrong with a file, in reading order. The first lines are kept in full, the rest
/// only counted, so a file full of faults makes a short message.
class SceneProblems {
 public:
  /// Lines kept in full; later ones are counted.
  static constexpr size_t kKeptLines = 12;

  void add(std::string line);
  bool empty() const { return count_ == 0; }
  /// Every problem, counted ones included.
  size_t count() const { return count_; }
  const std::vector<std::string>& lines() const { return lines_; }
  /// The kept lines, one a line, then "... and N more" for the rest.
  std::string text() const;

 private:
  std::vector<std::string> lines_;
  size_t count_ = 0;
};

/// Writes the fields of one record (an element, a section) into the file being saved.
class SceneWriter {
 public:
  explicit SceneWriter(nlohmann::json& record) : record_(&record) {}

  void number(const char* key, double v);
  void integer(const char* key, int64_t v);
  /// A flat list of numbers.
  void numbers(const char* key, const std::vector<double>& values);
  /// A path as a flat list x0, y0, x1, y1 ...
  void path(const char* key, const Path& p);
  /// A record inside this one.
  SceneWriter object(const char* key);
  /// A list of records inside this one: each call of item() adds one at its end.
  SceneWriter item(const char* listKey);
  /// The record itself, for what the helpers above do not cover.
  nlohmann::json& json() { return *record_; }

 private:
  nlohmann::json* record_;
};

/// Reads the fields of one record back, checking each. A failed check records a problem that
/// names the record and the field and marks the reader (and the readers it was made from) as
/// failed; the value read is then the default, so the caller can go on and decide at the end.
class SceneReader {
 public:
  /// A reader of `record` (a record, or a list its owner reads itself) for problems that start
  /// with `where` ("element 3 (map_item)").
  SceneReader(const nlohmann::json& record, SceneProblems& problems, std::string where);

  /// True when the record has the key (whatever its value).
  bool has(const char* key) const;
  /// A number in the range, or equal to the default (the value an element starts with may lie
  /// outside its slider's range); the default when the key is missing.
  double number(const char* key, Range r, double def);
  float numberf(const char* key, Range r, float def) { return float(number(key, r, def)); }
  /// A whole number in lo..hi; the default when the key is missing.
  int integer(const char* key, int lo, int hi, int def);
  /// 0 or 1; the default when the key is missing.
  int flag(const char* key, int def) { return integer(key, 0, 1, def); }
  /// A flat list of numbers of exactly `count` values (or none when missing: false, out untouched),
  /// each in the range.
  bool numbers(const char* key, std::vector<double>& out, size_t minCount, size_t maxCount, Range each);
  /// A flat list x0, y0 ... of minPoints to maxPoints points, each coordinate in the range;
  /// false (and `out` untouched) when missing or wrong.
  bool path(const char* key, Path& out, int minPoints, int maxPoints, Range coords);
  /// The list under a key, up to `maxItems` long; nullptr when missing. A list that is longer is
  /// a problem of its own (its first maxItems entries are still handed back).
  const nlohmann::json* list(const char* key, size_t maxItems);
  /// A reader of a record inside this one; false when missing or not a record.
  bool object(const char* key, SceneReader& out);
  /// A reader of one entry of a list (`what` names it: "joint 4"); false when it is not a record.
  bool entry(const nlohmann::json& value, const std::string& what, SceneReader& out);

  /// Records a problem of the caller's own rule.
  void fail(const std::string& what);
  /// No check through this reader (or one made from it) has failed.
  bool ok() const { return !*failed_; }
  const std::string& where() const { return where_; }
  SceneProblems& problems() const { return *problems_; }
  const nlohmann::json& record() const { return *record_; }

  /// An empty reader for out-parameters; usable only once assigned.
  SceneReader();

 private:
  SceneReader(const nlohmann::json& record, SceneProblems& problems, std::string where,
              std::shared_ptr<bool> failed);
  const nlohmann::json* value(const char* key) const;
  /// The value under a key when it is a number; nullptr when missing, or (a problem) not a number.
  const nlohmann::json* numeric(const char* key, const char* kind);
  void failField(const char* key, const std::string& what);

  const nlohmann::json* record_ = nullptr;
  SceneProblems* problems_ = nullptr;
  std::string where_;
  std::shared_ptr<bool> failed_;  ///< shared with the readers made from this one
};

/// Formats a number for a problem line, shortest first ("0.5", "1e+300", "inf").
std::string scene_numberText(double v);

}  // namespace tess

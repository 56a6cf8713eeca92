/*
 * Puts fields into the JSON records of a scene and takes them back with checks, gathering text
 * about what was wrong. Writers and readers hold pointers into a JSON tree their caller owns, so
 * the tree must outlive them. On reading, a key lookup comes first, then the tests of type and
 * range; a failing test goes through fail(), which sets a flag and adds a line to the problem
 * list. Nested records share that flag, so a caller can read all its fields first and ask ok()
 * once at the end.
 */
#include "core/SceneData.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace tess {

namespace {

using Json = nlohmann::json;

// Sorts the ends, so a backwards Range{10, 0} is reported as "0 to 10", the same interval that
// holds() tests.
std::string rangeText(Range r) {
  const double lo = std::min(r.lo, r.hi), hi = std::max(r.lo, r.hi);
  return scene_numberText(lo) + " to " + scene_numberText(hi);
}

}  // namespace

// Both ends count as inside, whichever is larger: Range{10, 0} holds 0 and 10 but not 10.5. NaN
// and the infinities never pass.
bool Range::holds(double v) const {
  return std::isfinite(v) && v >= std::min(lo, hi) && v <= std::max(lo, hi);
}

std::string scene_numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// --- problems ---------------------------------------------------------------------------------

void SceneProblems::add(std::string line) {
  // Counts before the limit is tested, so count_ never falls below lines_.size() and their
  // difference is the number of lines dropped.
  ++count_;
  if (lines_.size() < kKeptLines) lines_.push_back(std::move(line));
}

std::string SceneProblems::text() const {
  std::string out;
  for (const std::string& l : lines_) {
    if (!out.empty()) out += '\n';
    out += l;
  }
  // With 15 problems, 12 lines are kept and this adds "... and 3 more".
  if (count_ > lines_.size()) out += "\n... and " + std::to_string(count_ - lines_.size()) + " more";
  return out;
}

// --- writer -----------------------------------------------------------------------------------

void SceneWriter::number(const char* key, double v) { (*record_)[key] = v; }

void SceneWriter::integer(const char* key, int64_t v) { (*record_)[key] = v; }

void SceneWriter::numbers(const char* key, const std::vector<double>& values) { (*record_)[key] = values; }

// Flattens the points in pairs, so (1, 2), (3, 4) become [1, 2, 3, 4], the form
// SceneReader::path() takes apart.
void SceneWriter::path(const char* key, const Path& p) {
  Json a = Json::array();
  for (const PathPoint& q : p.points()) {
    a.push_back(q.x);
    a.push_back(q.y);
  }
  (*record_)[key] = std::move(a);
}

// A missing key is created as null and then made an empty record. A second call with the same key
// goes on filling the same record.
SceneWriter SceneWriter::object(const char* key) {
  Json& child = (*record_)[key];
  if (!child.is_object()) child = Json::object();
  return SceneWriter(child);
}

// The writer returned points at the list's last entry. Adding another entry may move the earlier
// ones in memory, so finish writing one before calling item() for the next.
SceneWriter SceneWriter::item(const char* listKey) {
  Json& list = (*record_)[listKey];
  if (!list.is_array()) list = Json::array();
  list.push_back(Json::object());
  return SceneWriter(list.back());
}

// --- reader -----------------------------------------------------------------------------------

SceneReader::SceneReader() : failed_(std::make_shared<bool>(false)) {}

// Starts a fresh failure flag, so what fails here does not mark another reader.
SceneReader::SceneReader(const Json& record, SceneProblems& problems, std::string where)
    : SceneReader(record, problems, std::move(where), std::make_shared<bool>(false)) {}

SceneReader::SceneReader(const Json& record, SceneProblems& problems, std::string where,
                         std::shared_ptr<bool> failed)
    : record_(&record), problems_(&problems), where_(std::move(where)), failed_(std::move(failed)) {}

// A record that is not a JSON object finds nothing, so its fields all read as missing. A key that
// holds null is found and later fails its type test.
const Json* SceneReader::value(const char* key) const {
  if (!record_ || !record_->is_object()) return nullptr;
  auto it = record_->find(key);
  return it == record_->end() ? nullptr : &*it;
}

bool SceneReader::has(const char* key) const { return value(key) != nullptr; }

// problems_ is null in a default-constructed reader; there the flag is still set, but no line is
// recorded.
void SceneReader::fail(const std::string& what) {
  *failed_ = true;
  if (problems_) problems_->add(where_ + ": " + what);
}

void SceneReader::failField(const char* key, const std::string& what) { fail(std::string(key) + " " + what); }

// Callers return their default on nullptr in both cases; only the wrong type also marks the reader
// as failed.
const Json* SceneReader::numeric(const char* key, const char* kind) {
  const Json* v = value(key);
  if (v && !v->is_number()) {
    failField(key, std::string("must be ") + kind);
    return nullptr;
  }
  return v;
}

double SceneReader::number(const char* key, Range r, double def) {
  const Json* v = numeric(key, "a number");
  if (!v) return def;
  const double d = v->get<double>();
  // With range 0 to 10 and default 20, a stored 20 passes, while 15 fails and 20 is returned in
  // its place.
  if (!r.holds(d) && d != def) {
    failField(key, "is " + scene_numberText(d) + ", outside " + rangeText(r));
    return def;
  }
  return d;
}

int SceneReader::integer(const char* key, int lo, int hi, int def) {
  const Json* v = numeric(key, "a whole number");
  if (!v) return def;
  const double d = v->get<double>();
  // Testing the value as a double accepts 3.0 like 3, and refuses huge or fractional values before
  // the cast to int, which is undefined for numbers int cannot hold.
  if (!std::isfinite(d) || d != std::floor(d)) {
    failField(key, "must be a whole number");
    return def;
  }
  if (d < lo || d > hi) {
    failField(key, "is " + scene_numberText(d) + ", outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return def;
  }
  return int(d);
}

bool SceneReader::numbers(const char* key, std::vector<double>& out, size_t minCount, size_t maxCount, Range each) {
  const Json* v = value(key);
  if (!v) return false;
  if (!v->is_array()) {
    failField(key, "must be a list of numbers");
    return false;
  }
  if (v->size() < minCount || v->size() > maxCount) {
    failField(key, "has " + std::to_string(v->size()) + " numbers, not " + std::to_string(minCount) +
                       (minCount == maxCount ? "" : " to " + std::to_string(maxCount)));
    return false;
  }
  // Collected apart from the caller's list, so a bad entry halfway through leaves out as it was.
  std::vector<double> got;
  got.reserve(v->size());
  for (const Json& n : *v) {
    if (!n.is_number()) {
      failField(key, "must be a list of numbers");
      return false;
    }
    const double d = n.get<double>();
    if (!each.holds(d)) {
      failField(key, "holds " + scene_numberText(d) + ", outside " + rangeText(each));
      return false;
    }
    got.push_back(d);
  }
  out = std::move(got);
  return true;
}

bool SceneReader::path(const char* key, Path& out, int minPoints, int maxPoints, Range coords) {
  const Json* v = value(key);
  if (!v) return false;
  // Checked before numbers(), so the pairing loop below never meets a lone x. A value that is no
  // list falls through to numbers(), which reports it.
  if (v->is_array() && v->size() % 2 != 0) {
    failField(key, "has an odd count of coordinates");
    return false;
  }
  std::vector<double> flat;
  // Limits are given in points and doubled here: 2 to 4 points mean 4 to 8 numbers.
  if (!numbers(key, flat, size_t(2 * minPoints), size_t(2 * maxPoints), coords)) return false;
  out.clear();
  for (size_t i = 0; i + 1 < flat.size(); i += 2) out.append(flat[i], flat[i + 1]);
  return true;
}

const Json* SceneReader::list(const char* key, size_t maxItems) {
  const Json* v = value(key);
  if (!v) return nullptr;
  if (!v->is_array()) {
    failField(key, "must be a list");
    return nullptr;
  }
  if (v->size() > maxItems)
    failField(key, "has " + std::to_string(v->size()) + " entries, more than " + std::to_string(maxItems));
  return v;
}

bool SceneReader::object(const char* key, SceneReader& out) {
  const Json* v = value(key);
  if (!v) return false;
  if (!v->is_object()) {
    failField(key, "must be a record");
    return false;
  }
  // Hands on this reader's own flag, so a bad field in the inner record fails the outer one too.
  // The place grows with the key: "the scene" becomes "the scene, world".
  out = SceneReader(*v, *problems_, where_ + ", " + key, failed_);
  return true;
}

bool SceneReader::entry(const Json& v, const std::string& what, SceneReader& out) {
  // Each entry of a list has a failure of its own: one bad joint does not spoil the list.
  out = SceneReader(v, *problems_, what, std::make_shared<bool>(false));
  // Tested after out is assigned, so the problem line carries the entry's name and the failure
  // stays with the entry.
  if (!v.is_object()) {
    out.fail("is not a record");
    return false;
  }
  return true;
}

}  // namespace tess

// Seeded mutations of real saved scenes: whatever a file holds, loading it never crashes, hangs or
// allocates without bound, a refusal always says why, and what the game takes from a file is
// sound: it runs, and it saves to a file that loads whole. 500 inputs in the quick run; the
// long run (ctest --preset long) takes 10,000.
#include <cstdio>
#include <filesystem>
#include <random>

#include "core/SceneSupport.h"
#include "support/Fuzz.h"

namespace tess::test {
namespace {

/// One input: the text of a file, and the seed it was made from.
struct SceneInput {
  uint64_t seed = 0;
  std::string text;
};

/// Pieces a mutation splices in: structure, numbers at and past every limit, names of classes
/// that are and are not elements.
const std::vector<std::string>& tokens() {
  static const std::vector<std::string> t = {
      "[", "]", "{", "}", ",", ":", "\"", "-", "0", "-0", "1", "2", "3", "7", "1.5", "-1", "1e308", "-1e308",
      "1e999", "NaN", "Infinity", "null", "true", "false", "2147483648", "-2147483649", "99999999999999999999",
      "4294967296", "1e-320", "0.000001", "100000.5", "\"\"", "\"map_terrain\"", "\"map_item_box2D_box1\"",
      "\"map\"", "\"map_item\"", "\"map_item_box2D\"", "\"logic_undo\"", "\"gui_button\"", "\"../../etc\"",
      "\"\\u0000\"", "\"\\ud800\"", "\xff\xfe", "[[[[[[[[[[[[[[[[[[[[", "]]]]]]]]", "{\"a\":{\"b\":{\"c\":",
      "\"elements\":", "\"joints\":", "\"lineTerrain\":", "\"mover\":", "\"triangles\":", "\"local\":",
      "\"outline\":", "\"version\":", "\"format\":", "\"type\":", "\"a\":", "\"b\":"};
  return t;
}

/// One input: a real scene, changed one to four times.
std::string mutate(const std::vector<std::string>& corpus, std::mt19937_64& rng) {
  auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
  std::string s = corpus[pick(corpus.size())];
  const int changes = 1 + int(rng() % 4);
  for (int c = 0; c < changes && !s.empty(); ++c) {
    const size_t at = pick(s.size());
    switch (rng() % 8) {
      case 0: s[at] = char(s[at] ^ char(1 << (rng() % 8))); break;  // a flipped bit
      case 1: s.erase(at, 1 + pick(32)); break;                      // a piece gone
      case 2: {                                                      // a piece twice
        const std::string piece = s.substr(at, 1 + pick(64));
        s.insert(pick(s.size()), piece);
        break;
      }
      case 3: s.insert(at, tokens()[pick(tokens().size())]); break;  // a token in
      case 4: {                                                      // a number replaced
        const size_t d = s.find_first_of("0123456789", at);
        if (d == std::string::npos) break;
        const size_t e = s.find_first_not_of("0123456789.e-+", d);
        s.replace(d, (e == std::string::npos ? s.size() : e) - d, tokens()[3 + pick(30)]);
        break;
      }
      case 5: {  // a piece of another scene
        const std::string& other = corpus[pick(corpus.size())];
        const size_t from = pick(other.size());
        s.insert(at, other.substr(from, 1 + pick(400)));
        break;
      }
      case 6: s.resize(at); break;  // cut off
      default: {                    // a string replaced
        const size_t q = s.find('"', at);
        const size_t e = q == std::string::npos ? q : s.find('"', q + 1);
        if (e == std::string::npos) break;
        s.replace(q, e - q + 1, tokens()[32 + pick(tokens().size() - 32)]);
        break;
      }
    }
  }
  return s;
}

/// Every place in a document, containers included (a scene has a few thousand).
void places(const nlohmann::json& j, const nlohmann::json::json_pointer& at, std::vector<nlohmann::json::json_pointer>& out) {
  out.push_back(at);
  if (j.is_object())
    for (const auto& [k, v] : j.items()) places(v, at / k, out);
  else if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i) places(j[i], at / i, out);
}

/// One input changed in its structure, where the checks of each value are: a value of another
/// type or past its limits, a field gone, an entry twice, a record from elsewhere.
std::string mutateTree(const std::vector<std::string>& corpus, std::mt19937_64& rng) {
  using nlohmann::json;
  auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
  json doc = json::parse(corpus[pick(corpus.size())]);
  static const std::vector<json> values = {
      json(nullptr), json(true), json(0), json(-1), json(1), json(2), json(3), json(19), json(301), json(1000),
      json(1001), json(3000), json(-0.0), json(0.5), json(1e-300), json(1e300), json(-1e300), json(2147483648.0),
      json(1e7 + 1), json(-100001), json(100001), json(""), json("map_terrain"), json("map_item_box2D_bob"),
      json("map"), json("logic_water"), json("gui_layer_main"), json::array(), json::array({1, 2, 3}),
      json::array({0, 0, 0, 0}), json::object(), json({{"x", 1}})};
  const int changes = 1 + int(rng() % 3);
  for (int c = 0; c < changes; ++c) {
    std::vector<json::json_pointer> all;
    places(doc, json::json_pointer(), all);
    const json::json_pointer at = all[pick(all.size())];
    if (at.empty()) continue;
    json& parent = doc.at(at.parent_pointer());
    switch (rng() % 5) {
      case 0: doc.at(at) = values[pick(values.size())]; break;
      case 1:  // a field or an entry gone
        if (parent.is_object()) parent.erase(at.back());
        else if (parent.is_array()) parent.erase(parent.begin() + std::ptrdiff_t(std::stoul(at.back())));
        break;
      case 2:  // an entry twice, or many times
        if (parent.is_array())
          for (int k = 1 + int(pick(3)) * int(pick(400)); k > 0; --k) parent.push_back(doc.at(at));
        break;
      case 3:  // a number nudged, turned or blown up
        if (doc.at(at).is_number()) {
          const double v = doc.at(at).get<double>();
          const double f[] = {-1, 2, 1.0001, 1e6, 0.5, 1e-9};
          doc.at(at) = v * f[pick(6)] + double(pick(3)) - 1;
        }
        break;
      default: {  // something from another scene in its place
        json other = json::parse(corpus[pick(corpus.size())]);
        std::vector<json::json_pointer> there;
        places(other, json::json_pointer(), there);
        doc.at(at) = other.at(there[pick(there.size())]);
        break;
      }
    }
  }
  return doc.dump();
}

class SceneFuzz : public SceneTest {};

TEST_F(SceneFuzz, MutatedScenesAreRefusedWithAReasonOrLoadSoundly) {
  std::vector<std::string> corpus;
  for (const auto& entry : std::filesystem::directory_iterator(sceneFixture("")))
    if (entry.path().extension() == ".json") corpus.push_back(readText(entry.path().string()));
  ASSERT_FALSE(corpus.empty());

  int refused = 0, partial = 0, whole = 0;
  auto make = [&](uint64_t seed) {
    std::mt19937_64 rng(seed);
    return SceneInput{seed, seed % 2 == 0 ? mutate(corpus, rng) : mutateTree(corpus, rng)};
  };
  const FuzzFigures f = fuzz("scene", 20240521, 500, make, [&](const SceneInput& in) {
    const SceneLoadResult r = load(in.text);
    if (!r.loaded) {
      ++refused;
      ASSERT_FALSE(r.refused.empty());
      return;
    }
    (r.problems.empty() ? whole : partial)++;
    // What was taken runs: stopped always, and now and then for a few frames of a run.
    run("frames 1");
    if (in.seed % 8 == 0) {
      startStop();
      run("frames 3");
      startStop();
      run("answer no\nframes 2");
    }
    // ... and is sound: it saves to a file that loads whole.
    const SceneLoadResult again = load(save());
    ASSERT_TRUE(again.loaded && again.problems.empty()) << again.message() << "\n" << in.text;
  });
  std::printf("fuzz scene: %d refused, %d loaded without some parts, %d loaded whole\n", refused, partial, whole);
  // The mutations reach every way a file can end (a run of one input replays a failure alone).
  if (f.inputs < 100) return;
  EXPECT_GT(refused, 0);
  EXPECT_GT(partial, 0);
  EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace tess::test

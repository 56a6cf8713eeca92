#pragma once
// Where the generator writes: the output folder and the sprite manifest the game's image
// store reads (one line an image: name file frames xorigin yorigin, and the density when an
// image has more than one pixel a unit).
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tess::artgen {

/// The output folder of one generator run and the manifest of the images written into it.
/// Families may run on separate threads; recording is guarded.
class ArtOutput {
 public:
  /// Writes into `dir` (which must exist).
  explicit ArtOutput(std::string dir) : dir_(std::move(dir)) {}
  /// Full path of a file in the output folder.
  std::string path(const std::string& file) const { return dir_ + "/" + file; }
  /// Records an image for the manifest; origin in units of one frame, `density` pixels a unit.
  void addSprite(const std::string& name, const std::string& file, int frames, double xorigin,
                 double yorigin, int density = 1);
  /// The density an image was recorded with (1 for one not recorded, or recorded without).
  int densityOf(const std::string& name) const;
  /// Notes that writing a file failed, so the run ends with an error.
  void fail(const std::string& what);
  /// Writes `sprites.txt`; false on failure.
  bool writeManifest();
  /// True when no write has failed.
  bool ok() const;
  /// Number of images recorded.
  int spriteCount() const;

 private:
  mutable std::mutex mutex_;
  std::string dir_;
  std::vector<std::string> lines_;
  std::vector<std::pair<std::string, int>> densities_;
  int failures_ = 0;
};

}  // namespace tess::artgen

#pragma once
// Periodic noise for seamless tiles: every function repeats exactly over the unit square, so a
// texture built from it continues across its left/right and top/bottom edges.
#include <cstdint>

namespace tess::artgen {

/// Seeded gradient and cellular noise that tiles over u, v in [0, 1).
class TileNoise {
 public:
  /// Noise of one seed; the same seed gives the same pattern.
  explicit TileNoise(uint32_t seed) : seed_(seed) {}
  /// Gradient noise in about [-1, 1], with `px` x `py` lattice cells across the tile.
  double gradient(double u, double v, int px, int py) const;
  /// Sum of `octaves` gradient octaves starting at `period` cells, each twice as fine and
  /// `gain` times as strong; normalised to about [-1, 1].
  double fbm(double u, double v, int period, int octaves, double gain = 0.5) const;
  /// Cellular noise with `period` x `period` cells, one feature point each: the distances
  /// (in cell units) to the nearest and second-nearest points, and the nearest point's cell.
  struct Cells {
    double f1, f2;  ///< nearest and second-nearest distance
    int cx, cy;     ///< cell of the nearest point, in [0, period)
    double dx, dy;  ///< offset from the nearest point to the sample, in cell units
  };
  /// Cellular noise at (u, v).
  Cells cells(double u, double v, int period) const;
  /// A value in [0, 1) fixed per cell (cx, cy) of the cellular noise.
  double cellValue(int cx, int cy, uint32_t salt) const;

 private:
  uint32_t seed_;
};

}  // namespace tess::artgen

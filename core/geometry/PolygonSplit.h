#pragma once
// Splitting a closed outline along a straight stroke. The crossings of the stroke with the
// outline are put into the outline, paired by their order along the stroke (an entry into the
// outline with the exit that follows it), and every piece is traced as the run of outline points
// between two crossings on one side, closed along the stroke. Only the stretches of the stroke
// that run through the outline from one crossing to the next cut: a stroke that begins or ends
// inside the outline cuts nowhere between that end and the nearest crossing.
#include <vector>

#include "core/geometry/Path.h"
#include "core/geometry/PointList.h"

namespace tess {

/// Why a split did or did not divide the outline.
enum class SplitResult {
  Cut,             ///< the outline was divided into two or more pieces
  TooFewCrossings, ///< the stroke crosses the outline fewer than twice
  Unpaired,        ///< the crossings form no entry-exit pairs along the stroke, or the pairs divide nothing
  Folded,          ///< the pieces would fold onto the stroke where the outline runs along it
};

/// The outcome of polygon_split.
struct PolygonSplit {
  SplitResult result = SplitResult::TooFewCrossings;
  int crossings = 0;                       ///< crossing points found on the outline
  int pairs = 0;                           ///< entry-exit pairs the pieces are closed along
  std::vector<Path> pieces;                ///< the pieces (only for Cut), each in the outline's own order and sense
  std::vector<std::vector<int>> cutEdges;  ///< per piece: the points whose edge to the next runs along the stroke
  int unclosed = 0;                        ///< pieces whose walk did not close within the pass bound (dropped)
};

/// Least number of passes a piece's walk may take before it counts as endless; outlines of more
/// than half as many points get twice their point count.
inline constexpr int kSplitMinPassBound = 3000;

/// Splits the closed outline `polygon` along the segment (x1, y1) -> (x2, y2) into `out`.
/// Outline points exactly on the stroke's line are taken as lying a hair to one side, so a stroke
/// through a corner cuts there, one that only touches a corner or runs along a side from outside
/// leaves the outline whole, and one along an inner side splits the pieces there. A stroke whose
/// crossings cannot be paired (an outline that crosses itself on the stroke) leaves the outline
/// whole. Returns true when out.result is SplitResult::Cut.
bool polygon_split(const PointList& polygon, double x1, double y1, double x2, double y2, PolygonSplit& out);

}  // namespace tess

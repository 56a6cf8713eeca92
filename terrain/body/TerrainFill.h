#pragma once
// Thickening a long outline edge with extra points, so that later cuts and craters find outline
// points close together.
#include "platform/core/Random.h"
#include "core/geometry/Path.h"

namespace tess {

/// Most parts an edge is split into; keeps absurd spacings from filling memory.
constexpr int kTerrainFillMaxParts = 10000;

/// Splits the edge from point index to the next (point 0 after the last) into k = floor(d / maxDist)
/// equal parts by inserting k − 1 points after index, each nudged by up to ±1 px in x and y.
void terrain_fillLongDistances(Path& path, int index, double maxDist, Random& random);

}  // namespace tess

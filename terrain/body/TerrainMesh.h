#pragma once
// The textured triangle mesh of a terrain body: one vertex per triangle corner, positions
// relative to the body origin, texture coordinates fixed to the world grid at creation.
#include <vector>

#include "platform/render/Renderer.h"
#include "core/geometry/PointList.h"

namespace tess {

/// Fills out with the vertices of a triangle list (6 reals a triangle) for a body at (bx, by)
/// textured by an image of texW x texH pixels: position = corner − body, uv = corner / −size, white.
void terrain_buildMesh(const PointList& triangles, double bx, double by, double texW, double texH,
                       std::vector<Vertex>& out);

}  // namespace tess

#include "terrain/body/TerrainMesh.h"

namespace tess {

void terrain_buildMesh(const PointList& triangles, double bx, double by, double texW, double texH,
                       std::vector<Vertex>& out) {
  out.clear();
  const size_t corners = triangles.size() / 6 * 3;
  out.reserve(corners);
  // Dividing by the negative size mirrors the texture in both axes; since the coordinates come
  // from where the corner lies in the world, neighbouring terrains continue one another's grid.
  const double su = texW > 0 ? -1.0 / texW : 0, sv = texH > 0 ? -1.0 / texH : 0;
  for (size_t i = 0; i < corners; ++i) {
    const double px = triangles[2 * i], py = triangles[2 * i + 1];
    Vertex v;
    v.x = float(px - bx);
    v.y = float(py - by);
    v.u = float(px * su);
    v.v = float(py * sv);
    v.color = colors::white;
    out.push_back(v);
  }
}

}  // namespace tess

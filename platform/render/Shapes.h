#pragma once
// Tessellation of the renderer's primitives into triangle lists, on the CPU and shared by
// both backends, so what the null backend counts is what the GL backend draws. Every
// function appends 3 vertices a triangle; colours are straight alpha.
#include <vector>

#include "platform/render/Renderer.h"

namespace tess::shapes {

/// Texture rectangle of a quad: (u0, v0) at the top-left corner, (u1, v1) at the bottom-right.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// Corners of a w x h rectangle whose top-left lies at (left, top) relative to an origin,
/// scaled by (xs, ys), turned by angle (degrees, counter-clockwise on a y-down screen) and
/// moved to (x, y). Order: top-left, top-right, bottom-right, bottom-left.
void transformedRect(float x, float y, float left, float top, float w, float h, float xs, float ys,
                     float angle, Vec2 out[4]);

/// Two triangles over the corners (top-left, top-right, bottom-right, bottom-left).
void appendQuad(std::vector<Vertex>& out, const Vec2 corners[4], const UvRect& uv, const Color colors[4]);
/// The same with one colour.
void appendQuad(std::vector<Vertex>& out, const Vec2 corners[4], const UvRect& uv, Color c);

/// A line as a quad of the given width centred on the segment; nothing for a zero length. With
/// a feather (> 0, in the same units) its long edges fade out over that distance instead of
/// ending sharp: an anti-aliased line of the same apparent width.
void appendLine(std::vector<Vertex>& out, float x1, float y1, float x2, float y2, float width, Color c,
                float feather = 0);
/// A line whose last headSize units are a filled triangle pointing at (x2, y2); the feather
/// fades the line's edges and the head's.
void appendArrow(std::vector<Vertex>& out, float x1, float y1, float x2, float y2, float headSize,
                 float width, Color c, float feather = 0);
/// A filled disc or a ring one unit wide on the circle; the feather fades the ring's edges or
/// the disc's rim.
void appendCircle(std::vector<Vertex>& out, float x, float y, float r, bool outline, Color c, float feather = 0);
/// A filled rectangle or its edge one unit wide, drawn inside the rectangle.
void appendRect(std::vector<Vertex>& out, float x1, float y1, float x2, float y2, bool outline, Color c);
/// A rounded rectangle (corner radius a quarter of its smaller side): a fan from the centre
/// colour in the middle to the rim colour at the edge, or the rim line in the rim colour.
void appendRoundBox(std::vector<Vertex>& out, float x1, float y1, float x2, float y2, Color centre, Color rim,
                    bool outline);

/// Number of segments used for a full circle of radius r.
int circleSegments(float r);

}  // namespace tess::shapes

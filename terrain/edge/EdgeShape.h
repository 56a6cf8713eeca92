#pragma once
// logic_edgeShape: line terrain. While the line-terrain panel is open, one finger draws a thin
// line into the world, kept as a chain of short straight segments; each segment is a static,
// two-sided edge of one shared body at the world origin, which liquid and rigid items collide
// with. Line terrain is no element: it cannot be focused, dragged, cut or undone, and start and
// stop leave it alone. Delete mode erases the segments that start near the finger, and an
// explosion erases those that start near its centre. The segments are drawn into two render
// targets, one for each half of the world, and drawn again from the list whenever one is lost.
#include <vector>

#include "core/GameObject.h"
#include "core/SceneData.h"
#include "platform/physics/PhysicsTypes.h"

namespace tess {

/// One straight segment of line terrain, in world pixels, with its edge fixture.
struct EdgeSegment {
  double x1 = 0, y1 = 0;  ///< start point
  double x2 = 0, y2 = 0;  ///< end point
  FixtureId fix;          ///< the edge bound to the controller's body
};

/// The line-terrain controller (one in the sandbox scene).
class logic_edgeShape : public GameObject {
 public:
  std::vector<EdgeSegment> edge_insts;  ///< the segments, oldest first
  double edge_lastX = 0, edge_lastY = 0;  ///< last sampled point of the stroke being drawn
  bool edge_drawing = false;            ///< a stroke is being drawn (edge_lastX/Y hold its last point)
  TargetId edge_surf1 = kNone;          ///< the segments over world x from 0 to SANDBOX_WIDTH / 2
  TargetId edge_surf2 = kNone;          ///< the segments over world x from SANDBOX_WIDTH / 2 to SANDBOX_WIDTH
  BodyId body;                          ///< static body at the world origin holding every edge (made with the first)

  void onCreate() override;
  void onDestroy() override;
  void onMain() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// Re-creates missing targets, clears both and draws every segment into them.
  void renderEdges();
  /// Draws the newest segment into both targets (renderEdges when a target is missing).
  void renderLastEdge();
  /// Erases the segments that start closer than `radius` to (x, y): what an explosion does.
  void explodeEdges(double x, double y, double radius);

  /// Appends a segment with its edge fixture (false when the physics refuses it).
  bool addSegment(double x1, double y1, double x2, double y2);
  /// Removes every segment that starts closer than `dist` to (x, y); the number removed.
  int eraseNear(double x, double y, double dist);
  /// Removes every segment (a scene load).
  void clearSegments();
  /// The segments as a section of a saved scene, and back: each one checked, the ones that are
  /// wrong or past the most a stroke can draw left out and named.
  void saveScene(SceneWriter& out) const;
  void loadScene(SceneReader& in);

 private:
  void drawSegments(size_t from, size_t to);
  void toastMaximalLength();
};

/// Segments past which drawing stops and "Maximal Length" shows.
inline constexpr int kEdgeMaxSegments = 300;
/// The most a line can hold: drawing goes on while there are no more than kEdgeMaxSegments, so
/// the stroke that reaches them adds one more.
inline constexpr int kEdgeMostSegments = kEdgeMaxSegments + 1;
/// Width of a drawn segment, pixels.
inline constexpr float kEdgeLineWidth = 5;

/// The scene's line-terrain controller, or nullptr.
logic_edgeShape* edgeShape(World& world);

}  // namespace tess

/*
 * Turns a one-finger stroke into a chain of short edge fixtures on one static body, and keeps a
 * picture of that chain in two render targets. The segment list is the source for both: adding a
 * segment creates its fixture before the list entry, and erasing removes the fixture before the
 * entry. Each frame the main phase samples the pointer, then appends or erases segments. Appending
 * paints just the new segment, while erasing, clearing and loading repaint everything. Drawing a
 * frame normally just copies the two targets to the screen.
 */
#include "terrain/edge/EdgeShape.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Physics.h"
#include "core/geometry/Plane.h"
#include "platform/physics/PhysicsWorld.h"
#include "terrain/body/TerrainBody.h"
#include "terrain/edge/EdgePanel.h"
#include "ui/Messages.h"

namespace tess {

namespace {
constexpr const char* kMaximalLength = "Maximal Length";
constexpr Color kTransparent{0, 0, 0, 0};
}  // namespace

logic_edgeShape* edgeShape(World& world) { return world.first<logic_edgeShape>(); }

// --- lifecycle ----------------------------------------------------------------------------

void logic_edgeShape::onCreate() {
  GameObject::onCreate();
  edge_insts.clear();
  edge_drawing = false;
  edge_lastX = edge_lastY = 0;
  edge_surf1 = edge_surf2 = kNone;
}

void logic_edgeShape::onDestroy() {
  GameObject::onDestroy();
  // Destroying the body takes its edge fixtures with it, so the list can be emptied without
  // removing them one by one.
  if (PhysicsWorld* p = scenePhysics(world()); p && !body.isNull()) p->destroyBody(body);
  body = BodyId{};
  edge_insts.clear();
  Renderer& r = renderer();
  if (edge_surf1 != kNone) r.freeTarget(edge_surf1);
  if (edge_surf2 != kNone) r.freeTarget(edge_surf2);
  edge_surf1 = edge_surf2 = kNone;
}

// --- segments -----------------------------------------------------------------------------

bool logic_edgeShape::addSegment(double x1, double y1, double x2, double y2) {
  PhysicsWorld* p = scenePhysics(world());
  if (!p) return false;
  // Also true for a null id, so the same test covers the first segment and a body that no longer
  // exists.
  if (!p->exists(body)) {
    // Made with the first segment. The edges are given in world coordinates, so the body that
    // holds them sits at the origin.
    BodyDef def;
    def.type = BodyType::Static;
    def.position = Vec2{0, 0};
    def.owner = handle().packed();
    body = p->createBody(def);
    if (body.isNull()) return false;
  }
  FixtureDef def;
  def.group = kTerrainCollisionGroup;
  const FixtureId fix = p->addEdge(body, Vec2{float(x1), float(y1)}, Vec2{float(x2), float(y2)}, def);
  if (fix.isNull()) return false;
  // Recorded only once the fixture exists, so every entry has an edge that can be removed later.
  // Nothing is painted here; the caller picks between renderLastEdge and one full renderEdges.
  edge_insts.push_back({x1, y1, x2, y2, fix});
  return true;
}

int logic_edgeShape::eraseNear(double cx, double cy, double dist) {
  PhysicsWorld* p = scenePhysics(world());
  // Only the start point counts. With dist 5, a segment from (0, 0) to (10, 0) survives a touch at
  // (10, 0), because its start is 10 away.
  const auto near = [&](const EdgeSegment& s) { return point_distance(s.x1, s.y1, cx, cy) < dist; };
  int removed = 0;
  // Fixtures go first, while the list still holds their ids; the same test then drops the entries.
  for (const EdgeSegment& s : edge_insts)
    if (near(s)) {
      if (p) p->removeFixture(s.fix);
      ++removed;
    }
  // A finger held in delete mode calls this every frame, so a miss must not cost a full redraw.
  if (removed == 0) return 0;
  std::erase_if(edge_insts, near);
  // One redraw for all of them: the targets show the same as after a redraw per removal.
  renderEdges();
  return removed;
}

void logic_edgeShape::clearSegments() {
  if (PhysicsWorld* p = scenePhysics(world()))
    for (const EdgeSegment& s : edge_insts) p->removeFixture(s.fix);
  edge_insts.clear();
  // Ends a stroke in progress, so it cannot go on from a point of the cleared line.
  edge_drawing = false;
  renderEdges();
}

void logic_edgeShape::saveScene(SceneWriter& out) const {
  // Fixture ids are left out; loadScene makes new ones from the coordinates.
  nlohmann::json segs = nlohmann::json::array();
  for (const EdgeSegment& s : edge_insts) segs.push_back({s.x1, s.y1, s.x2, s.y2});
  out.json() = std::move(segs);
}

void logic_edgeShape::loadScene(SceneReader& in) {
  const nlohmann::json& list = in.record();
  // Counts the record's entries only, and nothing here empties the list first. A record of 305
  // segments reports 4 as surplus and reads 301.
  const size_t n = std::min(list.size(), size_t(kEdgeMostSegments));
  if (list.size() > n)
    in.fail(std::to_string(list.size() - n) + " segments past the " + std::to_string(kEdgeMostSegments) +
            " a line can hold (Maximal Length)");
  for (size_t i = 0; i < n; ++i) {
    const nlohmann::json& seg = list[i];
    const std::string what = "segment " + std::to_string(i + 1);
    std::vector<double> c;
    // Once one check fails the loop stops, so no coordinate is read from a value that is not a
    // number.
    bool good = seg.is_array() && seg.size() == 4;
    for (size_t k = 0; good && k < 4; ++k) {
      good = seg[k].is_number() && kSceneCoordRange.holds(seg[k].get<double>());
      if (good) c.push_back(seg[k].get<double>());
    }
    if (!good) {
      in.fail(what + " is not four coordinates in the world");
      continue;
    }
    if (!addSegment(c[0], c[1], c[2], c[3])) in.fail(what + " makes no edge (it has no length)");
  }
  renderEdges();
}

void logic_edgeShape::explodeEdges(double cx, double cy, double radius) { eraseNear(cx, cy, radius); }

// --- main phase -----------------------------------------------------------------------------

void logic_edgeShape::toastMaximalLength() {
  // The message stays up while the line is too long; the shown box is kept rather than made anew.
  misc_textBox* shown = world().first<misc_textBox>();
  if (shown && shown->text == kMaximalLength) shown->timeI = 0;
  else toast(engine(), kMaximalLength);
}

void logic_edgeShape::onMain() {
  GameObject::onMain();
  const SharedState& s = state();
  const Input& in = engine().input();
  const PointerState& ptr = in.pointer();
  const bool secondDown = in.touch2().down;
  // Taken before this frame's drawing: at 300 a segment may still be added, and at 301 the message
  // shows and drawing stops.
  const int n = int(edge_insts.size());
  if (n > kEdgeMaxSegments) toastMaximalLength();

  // A stroke ends with its release wherever that happens, and a second finger (a view gesture)
  // ends it too, so no later press or pinch continues it from a stale point.
  if (ptr.released || secondDown) edge_drawing = false;

  if (world().first<gui_layer_element_terrain_edge>() && mouse_get_camera(game()) == 0 && s.deleteState == 0 &&
      n <= kEdgeMaxSegments) {
    const Vec2 p = game().pointerWorld();
    // A press and release within one frame starts no stroke; the reset above has already run and
    // would not clear the flag again.
    if (ptr.pressed && !ptr.released && !secondDown) {
      edge_drawing = true;
      edge_lastX = p.x;
      edge_lastY = p.y;
    }
    // With a TERRAIN_POINT_DIST of 20, a move of exactly 10 adds nothing and one of 11 adds a
    // segment.
    if (edge_drawing && ptr.down && !secondDown &&
        point_distance(edge_lastX, edge_lastY, p.x, p.y) > s.TERRAIN_POINT_DIST / 2) {
      if (addSegment(edge_lastX, edge_lastY, p.x, p.y)) renderLastEdge();
      // Moves on even if the segment was refused, so the next one starts at the current pointer.
      edge_lastX = p.x;
      edge_lastY = p.y;
    }
  }

  // Does not depend on the line-terrain panel being open.
  if (s.deleteState != 0 && ptr.down && !secondDown && !edge_insts.empty()) {
    const Vec2 p = game().pointerWorld();
    eraseNear(p.x, p.y, s.DELETE_DIST);
  }
}

// --- drawing --------------------------------------------------------------------------------

void logic_edgeShape::drawSegments(size_t from, size_t to) {
  Renderer& r = renderer();
  const float half = float(state().SANDBOX_WIDTH / 2);
  // The current colour is black (the shared drawing state); each target holds one half.
  for (TargetId t : {edge_surf1, edge_surf2}) {
    // With a world 2000 wide, a segment from x 990 to 1010 is drawn at 990 to 1010 in the first
    // target and at -10 to 10 in the second, so the halves meet without a gap.
    const float shift = t == edge_surf1 ? 0.0f : half;
    r.setTarget(t);
    for (size_t i = from; i < to; ++i) {
      const EdgeSegment& sg = edge_insts[i];
      r.drawLine(float(sg.x1) - shift, float(sg.y1), float(sg.x2) - shift, float(sg.y2), kEdgeLineWidth);
      // Round ends, so the chain reads as one wire where it bends.
      r.drawCircle(float(sg.x1) - shift, float(sg.y1), kEdgeLineWidth / 2, false);
      r.drawCircle(float(sg.x2) - shift, float(sg.y2), kEdgeLineWidth / 2, false);
    }
    r.resetTarget();
  }
}

void logic_edgeShape::renderEdges() {
  Renderer& r = renderer();
  const int w = std::max(1, int(state().SANDBOX_WIDTH / 2));
  const int h = std::max(1, engine().sceneHeight());
  if (!r.targetExists(edge_surf1)) edge_surf1 = r.createTarget(w, h);
  if (!r.targetExists(edge_surf2)) edge_surf2 = r.createTarget(w, h);
  // Both are cleared even if just one was missing, since drawSegments paints into both and erased
  // segments vanish only by clearing.
  for (TargetId t : {edge_surf1, edge_surf2}) {
    r.setTarget(t);
    r.clear(kTransparent);
    r.resetTarget();
  }
  drawSegments(0, edge_insts.size());
}

void logic_edgeShape::renderLastEdge() {
  Renderer& r = renderer();
  // The full redraw already includes the newest segment, which addSegment has put in the list.
  if (!r.targetExists(edge_surf1) || !r.targetExists(edge_surf2)) {
    renderEdges();
    return;
  }
  if (!edge_insts.empty()) drawSegments(edge_insts.size() - 1, edge_insts.size());
}

void logic_edgeShape::onDraw(int camera) {
  GameObject::onDraw(camera);
  Renderer& r = renderer();
  if (!r.targetExists(edge_surf1) || !r.targetExists(edge_surf2)) {
    // Drawn from the next frame on.
    renderEdges();
    return;
  }
  const float half = float(state().SANDBOX_WIDTH / 2);
  r.drawTarget(edge_surf1, 0, 0, 1, 1, 0, colors::white, 1);
  r.drawTarget(edge_surf2, half, 0, 1, 1, 0, colors::white, 1);
}

void logic_edgeShape::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  nlohmann::json segs = nlohmann::json::array();
  for (const EdgeSegment& s : edge_insts) segs.push_back({s.x1, s.y1, s.x2, s.y2});
  out["edge_insts"] = segs;
  out["edge_count"] = edge_insts.size();
  // The last point means something only during a stroke, so otherwise null is written instead of a
  // stale position.
  if (edge_drawing) {
    out["edge_lastX"] = edge_lastX;
    out["edge_lastY"] = edge_lastY;
  } else {
    out["edge_lastX"] = nullptr;
    out["edge_lastY"] = nullptr;
  }
  const Renderer& r = engine().renderer();
  out["edge_surf1"] = r.targetExists(edge_surf1);
  out["edge_surf2"] = r.targetExists(edge_surf2);
}

}  // namespace tess

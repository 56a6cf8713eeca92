// The mover: picking the item, drawing its path with the finger, the end-mode check boxes and
// the save, the path preview, and the runtime that drives the item along the saved path.
#include <cmath>
#include <nlohmann/json.hpp>

#include "support/RecordingRenderer.h"
#include "logic/LogicFixture.h"

namespace tess::test {
namespace {

constexpr const char* kPick = "gui_layer_element_logic_mov_bSelectId";
constexpr const char* kCreate = "gui_layer_element_logic_mov_bCreatePath";
constexpr const char* kLoop = "gui_layer_element_logic_mov_rClosed";
constexpr const char* kBounce = "gui_layer_element_logic_mov_rBounce";
constexpr const char* kRestart = "gui_layer_element_logic_mov_rRestart";
constexpr const char* kSpeed = "gui_layer_element_logic_mov_sSpeed";
constexpr const char* kSave = "gui_layer_element_logic_mov_bFinishPath";

class Mover : public LogicTest {
 protected:
  gui_itemPickButton* pick() { return first<gui_itemPickButton>(kPick); }
  gui_checkBox* box(const char* cls) { return first<gui_checkBox>(cls); }
  /// A press held on a world point and let go there.
  void press(Vec2 p) { run("pressw " + w(p) + "\nframes 3\nrelease\nframes 1"); }

  /// The six points P0 .. P5 of a zigzag, 100 to 130 apart.
  static std::vector<Vec2> zigzag() {
    std::vector<Vec2> p;
    for (int i = 0; i < 6; ++i) p.push_back({300.0f + 100.0f * float(i), 800.0f + float(i % 2) * 80.0f});
    return p;
  }
  /// Gives an item a mover along points, as a save would.
  static void giveMover(map_item& item, const std::vector<Vec2>& pts, int type, float speed) {
    Path path;
    for (Vec2 p : pts) path.append(p.x, p.y);
    item.movinator_path = path;
    item.movinator_isActive = 1;
    item.movinator_type = type;
    item.movinator_speed = speed;
  }
  /// Index of the point a segment ends on (-1 for none).
  static int indexOf(const std::vector<Vec2>& pts, float x, float y) {
    for (size_t i = 0; i < pts.size(); ++i)
      if (pts[i].x == x && pts[i].y == y) return int(i);
    return -1;
  }
  /// Runs frames and returns the points the item headed for, in order, each change once.
  std::vector<int> targets(map_item& item, const std::vector<Vec2>& pts, int frames,
                           std::vector<Vec2>* positions = nullptr) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      run("frames 1");
      const int k = indexOf(pts, item.movinator_nextX, item.movinator_nextY);
      if (out.empty() || out.back() != k) out.push_back(k);
      if (positions) positions->push_back(item.elementPosition());
    }
    return out;
  }
  static float dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

TEST_F(Mover, PickDrawSaveWithTheFingerAndThePanelsRules) {
  map_item_box2D* a = crate(300, 1000);
  ASSERT_NE(crate(800, 1000), nullptr);
  openPanel("gui_layer_element_logic_mov");
  EXPECT_EQ(pick()->text, "Create Mover");
  EXPECT_TRUE(active(kPick));
  EXPECT_FALSE(active(kCreate));
  EXPECT_FALSE(active(kSave));
  EXPECT_FALSE(active(kSpeed));
  EXPECT_EQ(box(kLoop)->checkBoxState, 1);
  EXPECT_FLOAT_EQ(float(first<gui_slider>(kSpeed)->slider_value), 0.4f);

  hold(kPick);
  EXPECT_EQ(pick()->text, "Select Item");
  EXPECT_EQ(frozen(), 1);
  press({300, 1000});
  EXPECT_EQ(pick()->picked(), a);
  EXPECT_EQ(pick()->text, "Done...");
  EXPECT_EQ(frozen(), 1);  // the path comes next, on a frozen world
  EXPECT_FALSE(active(kPick));
  EXPECT_TRUE(active(kCreate));
  EXPECT_FALSE(active(kSave));

  hold(kCreate);
  EXPECT_EQ(first<gui_button>(kCreate)->text, "Reset Path");
  auto hint = dump()["hint"];
  ASSERT_FALSE(hint.is_null());
  EXPECT_EQ(hint["text"], "draw mover path");
  EXPECT_FLOAT_EQ(hint["xMid"].get<float>(), 600);  // the middle of the view as it stands (y 450 to 1350)
  EXPECT_FLOAT_EQ(hint["yMid"].get<float>(), 900);
  EXPECT_EQ(mover().active, 1);
  EXPECT_EQ(mover().pointCount(), 0);

  // Moves of 50 or less are not taken, however the finger goes.
  drawPath({{400, 600}, {430, 605}, {460, 600}, {490, 610}, {520, 600}, {545, 600}, {580, 600}, {640, 600}});
  EXPECT_EQ(mover().pointCount(), 5);
  EXPECT_FALSE(active(kSave));
  EXPECT_FALSE(active(kLoop));
  drawPath({{660, 600}, {700, 600}});  // the second stroke goes on from the last point taken
  ASSERT_EQ(mover().pointCount(), 6);
  EXPECT_EQ(mover().path->point(5), (PathPoint{700, 600}));
  EXPECT_TRUE(active(kSave));
  EXPECT_TRUE(active(kSpeed));
  EXPECT_TRUE(active(kLoop));
  EXPECT_FALSE(active(kBounce));
  EXPECT_FALSE(active(kRestart));

  // A ticked box must be unticked before another can be ticked.
  hold(kLoop);
  EXPECT_TRUE(active(kLoop) && active(kBounce) && active(kRestart));
  hold(kBounce);
  EXPECT_FALSE(active(kLoop));
  EXPECT_FALSE(active(kRestart));
  dragSlider(kSpeed, 0.2);

  hold(kSave);
  EXPECT_EQ(toastText(), "Done");
  EXPECT_EQ(a->movinator_isActive, 1);
  ASSERT_TRUE(a->movinator_path.has_value());
  EXPECT_EQ(a->movinator_path->count(), 6);
  EXPECT_EQ(a->movinator_path->point(0), (PathPoint{400, 600}));
  EXPECT_EQ(a->movinator_type, 3);
  EXPECT_NEAR(a->movinator_speed, 0.2, 0.005);
  // Opened afresh, the world free again, the working path gone.
  EXPECT_EQ(pick()->text, "Create Mover");
  EXPECT_EQ(pick()->picked(), nullptr);
  EXPECT_EQ(box(kLoop)->checkBoxState, 1);
  EXPECT_EQ(frozen(), 0);
  EXPECT_FALSE(mover().path.has_value());
  EXPECT_EQ(mover().active, 0);
}

TEST_F(Mover, AStrokeEndingOnAnotherItemMakesThatItemTheMover) {
  map_item_box2D* a = crate(300, 1000);
  map_item_box2D* b = crate(800, 1000);
  openPanel("gui_layer_element_logic_mov");
  hold(kPick);
  press({300, 1000});
  hold(kCreate);
  drawPath({{300, 700}, {400, 700}, {500, 700}, {600, 750}, {700, 850}, {800, 1000}});
  EXPECT_EQ(pick()->picked(), b);
  EXPECT_EQ(mover().pointCount(), 6);
  hold(kSave);
  EXPECT_EQ(b->movinator_isActive, 1);
  EXPECT_EQ(a->movinator_isActive, 0);
}

TEST_F(Mover, ThePreviewIsADashedPathOnAWhiteSheetOverTheWholeWorld) {
  Engine& e = runner->engine();
  auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
  RecordingRenderer* r = rec.get();
  e.setRenderer(std::move(rec));
  crate(300, 1000);
  openPanel("gui_layer_element_logic_mov");
  hold(kPick);
  press({300, 1000});

  struct Frame {
    int sheets = 0;
    std::vector<DrawnItem> dashes;
  };
  auto nextFrame = [&] {
    r->items.clear();
    run("frames 1");
    Frame f;
    for (const DrawnItem& d : r->items) {
      if (d.camera != 0 || d.inTarget) continue;
      if (d.kind == "rect" && d.color == colors::white && d.size == 0 && d.x1 == 0 && d.y1 == 0 &&
          d.x2 == float(st().SANDBOX_WIDTH) && d.y2 == float(e.sceneHeight()))
        ++f.sheets;
      if (d.kind == "line" && d.size == 10 && d.color == colors::black) f.dashes.push_back(d);
    }
    return f;
  };
  EXPECT_EQ(nextFrame().sheets, 0);
  hold(kCreate);
  Frame f = nextFrame();
  EXPECT_EQ(f.sheets, 1);  // the empty sheet of a new path
  EXPECT_TRUE(f.dashes.empty());

  // Drawn in the lower half of the starting view, below the y 900 of its first screen height.
  drawPath({{700, 1000}, {800, 1050}, {900, 1100}, {1000, 1150}, {1100, 1250}});
  f = nextFrame();
  EXPECT_EQ(f.sheets, 1);
  ASSERT_EQ(f.dashes.size(), 2u);  // 0–1 and 2–3
  EXPECT_EQ((Vec2{f.dashes[1].x1, f.dashes[1].y1}), (Vec2{900, 1100}));
  EXPECT_EQ((Vec2{f.dashes[1].x2, f.dashes[1].y2}), (Vec2{1000, 1150}));

  // Leaving the panel suspends the drawing and keeps the path; back on the panel it goes on.
  openPanel("gui_layer_main");
  EXPECT_EQ(nextFrame().sheets, 0);
  drawPath({{400, 800}, {500, 800}});
  EXPECT_EQ(mover().pointCount(), 5);
  openPanel("gui_layer_element_logic_mov");
  EXPECT_EQ(nextFrame().dashes.size(), 2u);
  drawPath({{1150, 1320}, {1050, 1320}});
  EXPECT_EQ(mover().pointCount(), 7);
  EXPECT_EQ(nextFrame().dashes.size(), 3u);
}

TEST_F(Mover, EndModesAtTheLastPoint) {
  const std::vector<Vec2> p = zigzag();
  struct Case {
    int type;
    std::vector<int> order;
  } cases[] = {
      {3, {1, 2, 3, 4, 5, 4, 3, 2, 1, 2, 3}},  // oscillate turns at P1; P0 only at the start
      {2, {1, 2, 3, 4, 5, 0, 1, 2, 3}},        // loop: P5 → P0, then on
      {1, {1, 2, 3, 4, 5, 1, 2, 3}},           // restart: back on P0 at once
      {0, {1, 2, 3, 4, 5}},                    // none: stays on the last point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    map_item_box2D* item = crate(p[0].x, p[0].y);
    ASSERT_NE(item, nullptr);
    // Ten frames a segment: the closing one of 500 units stays under the engine's 100 a step.
    giveMover(*item, p, c.type, 0.1f);
    startStop();
    std::vector<Vec2> at;
    std::vector<int> order = targets(*item, p, 130, &at);
    order.resize(std::min(order.size(), c.order.size()));
    EXPECT_EQ(order, c.order);
    // The body reaches every point it heads for (gravity does not pull it off the path), except
    // that a restart puts it on P0 in the frame in which it would have reached P5.
    for (int k : c.order) {
      if (c.type == 1 && k == 5) continue;
      float nearest = 1e9f;
      for (Vec2 q : at) nearest = std::min(nearest, dist(q, p[size_t(k)]));
      EXPECT_LT(nearest, 1.5f) << "P" << k;
    }
    if (c.type == 1) {
      // The frame after the end of the path the item stands on P0, one step from P5's segment.
      bool jumped = false;
      for (size_t i = 1; i < at.size(); ++i)
        jumped = jumped || (dist(at[i - 1], p[0]) > 300 && dist(at[i], p[0]) < 1.5f);
      EXPECT_TRUE(jumped);
    }
    if (c.type == 0) {
      run("frames 30");
      EXPECT_LT(dist(item->elementPosition(), p[5]), 1.5f);
    }
    startStop();
    world().destroy(item);
    run("frames 1");
  }
}

TEST_F(Mover, EveryRunStartsFromTheFirstPointAndTheStopPutsTheItemBack) {
  const std::vector<Vec2> p = zigzag();
  map_item_box2D* item = crate(400, 1100);
  giveMover(*item, p, 2, 0.1f);
  startStop();
  run("frames 25");  // halfway along the third segment
  ASSERT_EQ(item->movinator_pathN, 3);
  startStop();
  run("frames 1");
  EXPECT_NEAR(item->x, 400, 0.5);
  EXPECT_NEAR(item->y, 1100, 0.5);
  startStop();
  EXPECT_EQ(item->movinator_pathN, 1);
  EXPECT_EQ((Vec2{item->movinator_x, item->movinator_y}), p[0]);
  EXPECT_TRUE(physics().fixedRotation(item->body));
  run("frames 5");  // caught up with the run from P0: half way to P1
  EXPECT_LT(dist(item->elementPosition(), p[0] + (p[1] - p[0]) * 0.5f), 2);
}

TEST_F(Mover, AMoverWithARotatorFollowsItsPathAndSpins) {
  const std::vector<Vec2> p = zigzag();
  map_item_box2D* item = crate(p[0].x, p[0].y);
  giveMover(*item, p, 2, 0.2f);
  item->rotator_isActive = 1;
  item->rotator_spd = 120;
  startStop();
  std::vector<Vec2> at;
  const std::vector<int> order = targets(*item, p, 40, &at);
  EXPECT_GE(order.size(), 6u);  // past P5 and on to P0
  EXPECT_EQ(order[0], 1);
  EXPECT_GT(dist(at.back(), p[0]), 50);  // not pinned where it started
  EXPECT_NEAR(physics().angularVelocity(item->body), 2, 0.01);  // 120 degrees a second
  EXPECT_GT(std::fabs(physics().angle(item->body)), 60);
}

}  // namespace
}  // namespace tess::test

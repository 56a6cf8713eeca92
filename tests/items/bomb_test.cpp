// The bomb: its panel by hand (four check boxes, three sliders with the whole-number rule, the
// colour picker and the rule of which widgets are active) and the exchange of values, the fuse's
// frame count, contact bombs, the chain, successors, the liquid ball, destruction, and removal
// with its return at the stop.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "items/ItemBomb.h"
#include "items/ItemBombPanel.h"
#include "items/PhysicsObject.h"
#include "liquid/Water.h"
#include "support/SandboxFixture.h"
#include "terrain/edge/EdgeShape.h"
#include "terrain/explosion/Explosion.h"
#include "ui/Slider.h"

namespace tess::test {
namespace {

class Bomb : public SandboxTest {
 protected:
  void openBombPanel() {
    run("click gui_layer_main_bItem\nframes 1\nclick gui_layer_category_item_bUtils\nframes 1\n"
        "click gui_layer_category_item_utils_bBomb\nframes 2");
    ASSERT_NE(panel(), nullptr);
  }
  gui_layer_element_item_utils_bomb* panel() { return bombPanel(world()); }
  std::string at(Vec2 w, int cam) {
    const Vec2 d = runner->worldToDisplay(w, cam);
    return num(d.x) + " " + num(d.y);
  }
  /// A finger held on a widget of the panel column for a few frames, then lifted.
  void hold(const Entity* w) {
    ASSERT_NE(w, nullptr);
    run("press " + at({w->x, w->y}, 1) + "\nframes 4\nrelease\nframes 1");
  }
  /// Drags a slider's knob to the spot of a value in a few wandering steps and lets go.
  void drag(gui_slider* s, double v) {
    ASSERT_NE(s, nullptr);
    misc_knob* k = s->knob();
    const float to = s->x + float(15 + (v - s->slider_min) / (s->slider_max - s->slider_min) * (s->trackWidth() - 30));
    const float from = k->x;
    run("press " + at({from, k->y}, 1) + "\nframes 2");
    for (int i = 1; i <= 4; ++i)
      run("move " + at({from + (to - from) * float(i) / 4, k->y + (i % 2 ? 6.0f : -4.0f)}, 1) + "\nframes 1");
    run("release\nframes 1");
  }
  /// Places a bomb through the panel by a tap in the world; it has focus afterwards.
  map_item_utils_bomb* placeBomb(float wx, float wy) { return place<map_item_utils_bomb>(wx, wy); }
  /// A bomb made by code, as the scene holds it: kept, fields as given, not focused.
  map_item_utils_bomb* makeBomb(float wx, float wy, double fuse, double radius, bool floating = true) {
    auto* b = world().create<map_item_utils_bomb>(wx, wy, runner->engine().layerId("Instances"));
    b->var_isConsisting = 1;
    b->var_start_x = wx;
    b->var_start_y = wy;
    b->expTimer = fuse;
    b->expRad = radius;
    b->expImEx = 1;
    if (floating) physics().setGravityScale(b->body, 0);
    return b;
  }
  /// Runs frames one by one until the bomb has gone off (its body switched off); the running
  /// frame it went off in, counting the start frame as 1, or -1.
  int framesUntilGone(map_item_utils_bomb* b, int limit, int already = 1) {
    for (int f = already; f <= limit; ++f) {
      if (!b->active() || !physics().active(b->body)) return f;
      run("frames 1");
    }
    return -1;
  }
  /// Explosions made since the last call (counted by their handles).
  int newExplosions() {
    int n = 0;
    world().each<misc_explosion>([&](misc_explosion& e) { n += seen_.insert(e.handle().packed()).second; });
    return n;
  }
  std::set<uint64_t> seen_;
};

TEST_F(Bomb, ThePanelShowsItsWidgetsTopToBottomWithTheirDefaultsAndItsRule) {
  openBombPanel();
  gui_layer_element_item_utils_bomb* p = panel();
  const Entity* order[] = {p->box(p->rWater), p->box(p->rKiller), p->box(p->rColl), p->box(p->rImEx),
                           p->slider(p->sTimer), p->slider(p->sRadius), p->slider(p->sNumber), p->colorButton()};
  for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1]->y, order[i]->y) << i;
  EXPECT_EQ(p->box(p->rWater)->checkBox_text, "Water");
  EXPECT_EQ(p->box(p->rKiller)->checkBox_text, "Destruction");
  EXPECT_EQ(p->box(p->rColl)->checkBox_text, "Contact Expl.");
  EXPECT_EQ(p->box(p->rImEx)->checkBox_text, "Im/ Explosion");
  EXPECT_EQ(p->box(p->rWater)->checkBoxState, 0);
  EXPECT_EQ(p->box(p->rKiller)->checkBoxState, 1);
  EXPECT_EQ(p->box(p->rColl)->checkBoxState, 0);
  EXPECT_EQ(p->box(p->rImEx)->checkBoxState, 1);
  EXPECT_DOUBLE_EQ(p->slider(p->sTimer)->slider_value, 3);
  EXPECT_DOUBLE_EQ(p->slider(p->sRadius)->slider_value, 300);
  EXPECT_DOUBLE_EQ(p->slider(p->sNumber)->slider_value, 1);
  EXPECT_EQ(p->slider(p->sTimer)->labelText(), "Timer: 3");
  // The colour only with water; the fuse only without contact.
  EXPECT_EQ(p->colorButton()->isActive, 0);
  EXPECT_EQ(p->slider(p->sTimer)->isActive, 1);
  hold(p->box(p->rWater));
  EXPECT_EQ(p->box(p->rWater)->checkBoxState, 1);
  EXPECT_EQ(p->colorButton()->isActive, 1);
  hold(p->box(p->rColl));
  EXPECT_EQ(p->slider(p->sTimer)->isActive, 0);
  hold(p->box(p->rColl));
  EXPECT_EQ(p->slider(p->sTimer)->isActive, 1);
  // The number of explosions takes whole numbers only; the others take any value.
  drag(p->slider(p->sNumber), 3.3);
  EXPECT_DOUBLE_EQ(p->slider(p->sNumber)->slider_value, 3);
  drag(p->slider(p->sRadius), 612.5);
  EXPECT_NE(p->slider(p->sRadius)->slider_value, std::round(p->slider(p->sRadius)->slider_value));
}

TEST_F(Bomb, ABombTakesWhatThePanelShowsAndGivesItBackWhenFocused) {
  openBombPanel();
  gui_layer_element_item_utils_bomb* p = panel();
  hold(p->box(p->rWater));
  hold(p->box(p->rImEx));
  drag(p->slider(p->sRadius), 500);
  drag(p->slider(p->sNumber), 4);
  drag(p->slider(p->sTimer), 1.5);
  p->colorButton()->color_index = 7;  // as a pick in its grid sets it
  map_item_utils_bomb* a = placeBomb(400, 500);
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->expRad, 500, 4);
  EXPECT_EQ(a->expNumber, 4);
  EXPECT_NEAR(a->expTimer, p->slider(p->sTimer)->slider_value * R, 1e-9);
  EXPECT_EQ(a->expWater, 1);
  EXPECT_EQ(a->expKiller, 1);
  EXPECT_EQ(a->expContact, 0);
  EXPECT_EQ(a->expImEx, 0);
  EXPECT_EQ(a->expColorIndex, 7);
  EXPECT_EQ(a->exp_i, 0);
  // A second bomb takes the focus; while focused it follows the panel, the first keeps its values.
  map_item_utils_bomb* b = placeBomb(800, 500);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->priv_event_storeOnFocus, 0);
  hold(p->box(p->rWater));
  drag(p->slider(p->sNumber), 2);
  EXPECT_EQ(b->expWater, 0);
  EXPECT_EQ(b->expNumber, 2);
  EXPECT_EQ(a->expWater, 1);
  EXPECT_EQ(a->expNumber, 4);
  // Focusing the first again loads its values into the panel.
  run("tapw 400 500\nframes 2");
  ASSERT_EQ(a->priv_event_storeOnFocus, 1);
  p = panel();
  EXPECT_EQ(p->box(p->rWater)->checkBoxState, 1);
  EXPECT_EQ(p->box(p->rWater)->frame, 1);
  EXPECT_EQ(p->colorButton()->isActive, 1);
  EXPECT_NEAR(p->slider(p->sRadius)->slider_value, a->expRad, 1e-9);
  EXPECT_DOUBLE_EQ(p->slider(p->sNumber)->slider_value, 4);
  EXPECT_NEAR(p->slider(p->sTimer)->slider_value, a->expTimer / R, 1e-9);
}

TEST_F(Bomb, TheFuseGoesOffOnRunningFrameFloorOfItsFramesPlusTwo) {
  struct Case {
    double seconds;
    int frame;
  } cases[] = {{0.1, 8}, {3, 182}};
  // A floor for the bomb to rest on through the longest fuse.
  ASSERT_NE(makeTerrain(600, 450), nullptr);
  openBombPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    panel()->slider(panel()->sTimer)->slider_value = c.seconds;
    panel()->slider(panel()->sTimer)->syncKnob();
    map_item_utils_bomb* b = placeBomb(600, 300);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->expTimer, c.seconds * R, 1e-9);
    startStop();  // the click, and running frame 1
    EXPECT_EQ(framesUntilGone(b, 400), c.frame);
    EXPECT_EQ(newExplosions(), 1);
    startStop();
    run("frames 2");
    world().destroy(b);
    run("frames 12");
    newExplosions();
  }
}

TEST_F(Bomb, AContactBombWaitsForAnythingSolidHoweverLongTheRun) {
  enum Ground { kTerrain, kItem, kLine };
  struct Case {
    const char* name;
    Ground ground;
  } cases[] = {{"terrain", kTerrain}, {"a rigid item", kItem}, {"line terrain", kLine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map* ground = nullptr;
    logic_edgeShape* lines = edgeShape(world());
    if (c.ground == kItem) {
      auto* box = world().create<map_item_box2D_box3>(600, 700, runner->engine().layerId("Instances"));
      box->var_isConsisting = 1;
      ground = box;
    } else if (c.ground == kTerrain) {
      ground = makeTerrain(600, 800);
      ASSERT_NE(ground, nullptr);
    } else {
      ASSERT_NE(lines, nullptr);
      ASSERT_TRUE(lines->addSegment(450, 800, 750, 800));
    }
    map_item_utils_bomb* b = makeBomb(600, 200, 6, 100);
    b->expContact = 1;
    startStop();
    if (ground && c.ground == kItem) physics().setGravityScale(ground->body, 0);
    // Floating in the air it never goes off, long past the longest fuse, nor when a blast's
    // circle reaches it without its push.
    run("frames 650");
    physics().setLinearVelocity(b->body, Vec2{0, 0.01f});  // awake, as a bomb in play is
    create_explosion(world(), 1000, 300, "Instances", 250, 0, 1);  // its circle covers the bomb
    run("frames 1");
    EXPECT_EQ(newExplosions(), 1);
    run("frames 50");
    EXPECT_TRUE(physics().active(b->body));
    // Let fall, it goes off as it touches.
    physics().setGravityScale(b->body, 1);
    physics().setLinearVelocity(b->body, Vec2{0, 1});  // awake again
    EXPECT_GT(framesUntilGone(b, 200), 0);
    EXPECT_EQ(newExplosions(), 1);
    startStop();
    run("frames 2\nanswer no\nframes 2");
    world().destroy(b);
    if (ground) world().destroy(ground);
    if (lines) lines->eraseNear(450, 800, 50);
    run("frames 12");
    newExplosions();
  }
}

TEST_F(Bomb, ATimedBombNearAnExplodingOneGoesOffSeventeenMainPhasesLater) {
  map_item_utils_bomb* first = makeBomb(500, 400, 30, 300);
  map_item_utils_bomb* near = makeBomb(600, 400, 35, 100);   // 5 frames left when the first goes
  map_item_utils_bomb* far = makeBomb(900, 400, 100, 100);   // 400 away: out of the chain
  // A contact bomb in the chain's reach, held still so that no blast pushes it into anything.
  map_item_utils_bomb* contact = makeBomb(500, 300, 35, 100);
  contact->expContact = 1;
  physics().setType(contact->body, BodyType::Static);
  startStop();
  const int firstFrame = framesUntilGone(first, 100);
  ASSERT_EQ(firstFrame, 32);
  EXPECT_DOUBLE_EQ(near->exp_i, 35 - 15 + 1);  // set to 20, then counted in its own later main phase
  // The near bomb, made after the first, counted the frame of the chain already: 16 frames on.
  EXPECT_EQ(framesUntilGone(near, 100, firstFrame), firstFrame + 16);
  EXPECT_TRUE(physics().active(far->body));
  EXPECT_EQ(framesUntilGone(far, 200, firstFrame + 16), 102);
  EXPECT_TRUE(contact->active());
  EXPECT_TRUE(physics().active(contact->body));
}

TEST_F(Bomb, NumberOfExplosionsThreeThrowsOffTwoSuccessorsThatKeepThePull) {
  map_item_utils_bomb* b = makeBomb(1200, 500, 6, 150, false);
  b->expNumber = 3;
  b->expImEx = 0;
  startStop();
  std::vector<int> pushes, numbers;
  int explosions = 0;
  for (int f = 0; f < 60; ++f) {
    run("frames 1");
    world().each<misc_explosion>([&](misc_explosion& e) {
      if (seen_.insert(e.handle().packed()).second) {
        ++explosions;
        pushes.push_back(e.pushPull);
      }
    });
    world().each<map_item_utils_bomb>([&](map_item_utils_bomb& s) {
      if (&s != b && (numbers.empty() || numbers.back() != s.expNumber)) numbers.push_back(s.expNumber);
    });
  }
  EXPECT_EQ(explosions, 3);
  EXPECT_EQ(pushes, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(numbers, (std::vector<int>{2, 1}));
  EXPECT_FALSE(b->active());  // kept, so only deactivated
  EXPECT_EQ(all<map_item_utils_bomb>().size(), 0u);
  // The successors were made during the run and are gone; the first comes back at the stop.
  startStop();
  run("frames 2");
  EXPECT_TRUE(b->active());
  EXPECT_NEAR(physics().position(b->body).x, 1200, 1e-3);
  EXPECT_NEAR(physics().position(b->body).y, 500, 1e-3);
  // It comes back with the number it was given, and the next run goes off three times again.
  EXPECT_EQ(b->expNumber, 3);
  startStop();
  explosions = 0;
  for (int f = 0; f < 60; ++f) {
    run("frames 1");
    world().each<misc_explosion>([&](misc_explosion& e) { explosions += seen_.insert(e.handle().packed()).second; });
  }
  EXPECT_EQ(explosions, 3);
}

TEST_F(Bomb, ASuccessorMadeDuringTheRunIsSubjectToTheStopQuestion) {
  map_item_utils_bomb* b = makeBomb(1200, 500, 6, 150);
  b->expNumber = 2;
  b->expTimer = 6;
  startStop();
  run("frames 9");
  auto successors = all<map_item_utils_bomb>();
  ASSERT_EQ(successors.size(), 1u);
  map_item_utils_bomb* s = successors[0];
  EXPECT_EQ(s->var_isConsisting, 0);
  EXPECT_EQ(s->expNumber, 1);
  EXPECT_EQ(s->expTimer, 6);
  const Vec2 v = physics().linearVelocity(s->body);
  EXPECT_GE(std::hypot(v.x, v.y), 9);
  EXPECT_LE(std::hypot(v.x, v.y), 31);
  physics().setGravityScale(s->body, 0);
  physics().setLinearVelocity(s->body, Vec2{0, 0});
  startStop();  // before it goes off
  run("frames 2");
  const nlohmann::json d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  run("answer no\nframes 2");
  EXPECT_EQ(all<map_item_utils_bomb>().size(), 1u);
  EXPECT_EQ(all<map_item_utils_bomb>()[0], b);
}

TEST_F(Bomb, WithWaterItReleasesABallOfLiquidOfItsRadiusInItsColourAsItGoesOff) {
  map_item_utils_bomb* b = makeBomb(1200, 500, 6, 80);
  b->expWater = 1;
  b->expColorIndex = 5;
  startStop();
  run("frames 6");
  LiquidWorld& liquid = world().first<logic_water>()->liquid();
  EXPECT_EQ(liquid.count(), 0);
  run("frames 1");
  ASSERT_FALSE(physics().active(b->body));
  ASSERT_GT(liquid.count(), 50);
  const Color want = st().water_colors[5];
  for (int i = 0; i < liquid.count(); ++i) {
    EXPECT_EQ(liquid.color(i), want);
    const Vec2 p = liquid.position(i);
    EXPECT_LE(std::hypot(p.x - 1200, p.y - 500), 80 + 10);
  }
}

TEST_F(Bomb, DestructionDecidesBetweenACraterAndAThrow) {
  struct Case {
    int killer;
    bool crater;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.killer);
    // A small static square right under the bomb: the blast of 300 swallows all its corners.
    map* t = makeTerrain(600, 600);
    ASSERT_NE(t, nullptr);
    map_item_utils_bomb* b = makeBomb(600, 480, 6, 300);
    b->expKiller = c.killer;
    startStop();
    run("frames 9");
    EXPECT_EQ(t->active(), !c.crater);
    startStop();
    run("frames 2\nanswer no\nframes 2");
    EXPECT_TRUE(t->active());
    world().destroy(b);
    world().destroy(t);
    run("frames 12");
  }
}

}  // namespace
}  // namespace tess::test

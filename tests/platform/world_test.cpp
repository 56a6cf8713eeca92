// The entity runtime's rules: phase order, base-first hooks, deactivation, handles, timers,
// joining and leaving mid-phase, layers, scene changes and persistent entities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace tess {
namespace {

// Drives a small headless engine and checks its entity rules through one shared trace. Hooks of
// the test entities append lines such as "d:begin" to it, and the tests compare those lines with
// the expected order. The fixture builds the engine with two empty scenes; each test then creates
// tagged entities, runs whole frames or a single phase, and reads the trace back whole or by
// prefix. The trace is global, so tests clear it again after creating entities when only the next
// step should count.
std::vector<std::string> g_trace;

class Base : public Entity {
 public:
  std::string tag;
  void onCreate() override { g_trace.push_back(tag + ":base-create"); }
  void onBegin() override { g_trace.push_back(tag + ":begin"); }
  void onMain() override { g_trace.push_back(tag + ":base-main"); }
  void onEnd() override { g_trace.push_back(tag + ":end"); }
  void onTimer(int i) override { g_trace.push_back(tag + ":timer" + std::to_string(i)); }
  void onDraw(int cam) override { g_trace.push_back(tag + ":draw" + std::to_string(cam)); }
  void onDrawEnd(int cam) override { g_trace.push_back(tag + ":drawend" + std::to_string(cam)); }
  void onOverlay() override { g_trace.push_back(tag + ":overlay"); }
  void onDestroy() override { g_trace.push_back(tag + ":destroy"); }
};

class Derived : public Base {
 public:
  void onMain() override {
    // The explicit call is what puts the base line first: virtual dispatch alone would run only
    // this override.
    Base::onMain();
    g_trace.push_back(tag + ":derived-main");
  }
};

/// Creates a child in its main phase and destroys a victim.
class Spawner : public Base {
 public:
  Handle victim;
  Handle child;
  void onMain() override {
    Base::onMain();
    // Limits the spawner to one child: once the handle is set, later main phases skip this block.
    if (!child) {
      auto* c = world().create<Base>(0, 0);
      c->tag = "child";
      child = c->handle();
    }
    world().destroy(victim);
  }
};

struct Fixture : ::testing::Test {
  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the engine is configured with this folder.
  test::TempDir dir;
  std::unique_ptr<Engine> engine;
  void SetUp() override {
    setLogToStderr(false);
    g_trace.clear();
    EngineConfig cfg;
    cfg.configDir = dir.path();
    cfg.audioDevice = false;
    cfg.headless = true;
    cfg.assetDir = dir.path();
    engine = std::make_unique<Engine>(cfg);
    engine->loadAssets();
    engine->registry().add<Base, Entity>("base");
    engine->registry().add<Derived, Base>("derived");
    engine->registry().add<Spawner, Base>("spawner");
    engine->addScene(SceneDef{"a", 800, 600, [](Engine&) {}});
    engine->addScene(SceneDef{"b", 800, 600, [](Engine&) {}});
    // No frame runs here, yet the scene change test expects "a" to be current before its first
    // frame, so this first call has to take effect at once.
    engine->gotoScene("a");
  }
  // The log switch outlives the fixture, so it is put back for whatever test runs next.
  void TearDown() override { setLogToStderr(true); }
  template <class T>
  T* make(const std::string& tag) {
    // The tag is set only after create returns, so a line traced by a hook during creation has an
    // empty tag.
    auto* e = engine->world().create<T>(0, 0);
    e->tag = tag;
    return e;
  }
  // Matches only at the start of a line and keeps trace order. A short prefix catches more:
  // "back:draw" finds both "back:draw-1" and "back:drawend-1".
  std::vector<std::string> traceOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& t : g_trace)
      if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }
};

TEST_F(Fixture, PhasesRunInOrderAndDerivedHooksRunBaseFirst) {
  auto* d = make<Derived>("d");
  // The index names the timer and the value is its frames to go, so timer 2 set to 1 fires in the
  // very next frame.
  d->timer[2] = 1;
  g_trace.clear();
  engine->frame();
  // The timer falls between begin and main. The -1 is the camera number the draw hooks receive
  // here, where the fixture sets up no cameras.
  std::vector<std::string> want = {"d:begin", "d:timer2", "d:base-main", "d:derived-main", "d:end",
                                   "d:draw-1", "d:drawend-1", "d:overlay"};
  EXPECT_EQ(g_trace, want);
}

TEST_F(Fixture, EarlierPhaseOrderRunsFirstWithinAPhase) {
  make<Base>("late");
  auto* early = make<Base>("early");
  // Made second, so creation order would put it last; -1 sorts it ahead of the entity left at the
  // default.
  early->phaseOrder = -1;
  g_trace.clear();
  engine->world().runPhase(World::Phase::Main);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"early:base-main", "late:base-main"}));
}

TEST_F(Fixture, DeactivatedEntityIsHiddenFromEverythingButKeepsItsFields) {
  auto* a = make<Base>("a");
  a->x = 42;
  // Due on the first frame, so two silent frames prove that the countdown itself stopped.
  a->timer[0] = 1;
  Handle h = a->handle();
  engine->world().deactivate(h);
  g_trace.clear();
  engine->frame();
  engine->frame();
  EXPECT_TRUE(g_trace.empty());
  int seen = 0;
  engine->world().each<Base>([&](Base&) { ++seen; });
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(engine->world().count<Base>(), 0);
  EXPECT_EQ(engine->world().first<Base>(), nullptr);
  ASSERT_NE(engine->world().get(h), nullptr);  // still addressable, for reactivation
  EXPECT_EQ(engine->world().get(h)->x, 42);
  EXPECT_EQ(a->timer[0], 1);  // timers do not run while deactivated
  engine->world().activate(h);
  g_trace.clear();
  // The timer still holds 1, so a single frame after reactivation is enough to fire it.
  engine->frame();
  EXPECT_EQ(traceOf("a:timer"), (std::vector<std::string>{"a:timer0"}));
}

TEST_F(Fixture, StaleHandlesResolveToNothingEvenAfterSlotReuse) {
  auto* a = make<Base>("a");
  Handle h = a->handle();
  engine->world().destroy(h);
  // The handle goes dead as soon as destroy is called, before settle frees the slot for reuse.
  EXPECT_EQ(engine->world().get(h), nullptr);
  engine->world().settle();
  auto* b = make<Base>("b");  // reuses the freed slot
  // With equal indexes, the index alone cannot tell the old handle from the new one; the rest of
  // the handle must.
  EXPECT_EQ(b->handle().index, h.index);
  EXPECT_EQ(engine->world().get(h), nullptr);
  EXPECT_EQ(engine->world().get(b->handle()), b);
  EXPECT_EQ(engine->world().get(Handle{}), nullptr);
  EXPECT_EQ(engine->world().get(Handle{999, 1}), nullptr);
  // The destroy hook ran exactly once, however often destroy is asked for.
  engine->world().destroy(h);
  EXPECT_EQ(traceOf("a:destroy").size(), 1u);
}

TEST_F(Fixture, EntitiesCreatedOrDestroyedMidPhaseChangeTheNextPhase) {
  auto* victim = make<Base>("victim");
  auto* s = make<Spawner>("s");
  auto* after = make<Base>("after");
  // The spawner's target is "after", which comes later in creation order; the entity tagged
  // "victim" is a bystander that must survive.
  s->victim = after->handle();
  (void)victim;
  g_trace.clear();
  engine->world().runPhase(World::Phase::Main);
  // "after" was destroyed before its turn; the child is made but joins only the next phase.
  EXPECT_EQ(traceOf("after:base-main").size(), 0u);
  EXPECT_EQ(traceOf("child:base-main").size(), 0u);
  EXPECT_NE(engine->world().get(s->child), nullptr);
  g_trace.clear();
  engine->world().runPhase(World::Phase::End);
  // End directly follows Main without a new frame, so newcomers join at the next phase rather than
  // the next frame.
  EXPECT_EQ(traceOf("child:end").size(), 1u);
  // Queries see entities in creation order, including the newcomer.
  std::vector<std::string> tags;
  engine->world().each<Base>([&](Base& b) { tags.push_back(b.tag); });
  EXPECT_EQ(tags, (std::vector<std::string>{"victim", "s", "child"}));
}

TEST_F(Fixture, TimersFireAfterTheirFrameCountAndOnce) {
  auto* a = make<Base>("a");
  // Set to 3, it stays silent for two frames and fires in the third.
  a->timer[5] = 3;
  for (int i = 0; i < 2; ++i) engine->frame();
  EXPECT_TRUE(traceOf("a:timer5").empty());
  engine->frame();
  EXPECT_EQ(traceOf("a:timer5").size(), 1u);
  for (int i = 0; i < 5; ++i) engine->frame();
  EXPECT_EQ(traceOf("a:timer5").size(), 1u);
  // A fired timer rests at -1, which is why the five further frames add no second line.
  EXPECT_EQ(a->timer[5], -1);
}

TEST_F(Fixture, HiddenLayerSkipsItsEntitiesAndHooksRunAroundTheLayer) {
  LayerId back = engine->addLayer("back", 10);
  LayerId front = engine->addLayer("front", -10);
  // The front entity is created first on purpose: layer depth, 10 before -10, must override
  // creation order.
  auto* f = make<Base>("front");
  f->layer = front;
  auto* b = make<Base>("back");
  b->layer = back;
  engine->layer(back)->beginDraw = [](int) { g_trace.push_back("hook:begin-back"); };
  engine->layer(back)->endDraw = [](int) { g_trace.push_back("hook:end-back"); };
  g_trace.clear();
  engine->frame();
  std::vector<std::string> draws;
  // Picks two kinds of line in one pass to keep their relative order. ":draw-1" does not match
  // ":drawend-1", so the end hooks stay out.
  for (auto& t : g_trace)
    if (t.find(":draw-1") != std::string::npos || t.rfind("hook:", 0) == 0) draws.push_back(t);
  EXPECT_EQ(draws, (std::vector<std::string>{"hook:begin-back", "back:draw-1", "hook:end-back", "front:draw-1"}));
  engine->setLayerVisible("back", false);
  g_trace.clear();
  engine->frame();
  EXPECT_TRUE(traceOf("back:draw").empty());
  EXPECT_TRUE(traceOf("hook:").empty());
  EXPECT_EQ(traceOf("front:draw-1").size(), 1u);
}

TEST_F(Fixture, SceneChangeKeepsOnlyPersistentEntitiesAndHappensBetweenFrames) {
  auto* keep = make<Base>("keep");
  keep->persistent = true;
  auto* gone = make<Base>("gone");
  // Handles are taken before the change because the pointer to a destroyed entity must not be used
  // afterwards, while a handle can still be looked up.
  Handle goneH = gone->handle(), keepH = keep->handle();
  engine->gotoScene("b");
  EXPECT_EQ(engine->sceneName(), "a");  // not mid-frame
  engine->frame();
  EXPECT_EQ(engine->sceneName(), "b");
  EXPECT_EQ(engine->world().get(goneH), nullptr);
  EXPECT_NE(engine->world().get(keepH), nullptr);
  EXPECT_EQ(traceOf("gone:destroy").size(), 1u);
  EXPECT_TRUE(traceOf("keep:destroy").empty());
  // Restarting the current scene must spare persistent entities just as moving to another one
  // does.
  engine->restartScene();
  engine->frame();
  EXPECT_NE(engine->world().get(keepH), nullptr);
}

TEST_F(Fixture, RegistryKnowsNamesParentsAndFactories) {
  ClassRegistry& r = engine->registry();
  ClassId derived = r.find("derived");
  ASSERT_NE(derived, kNoClass);
  EXPECT_TRUE(r.isA(derived, r.find("base")));
  // The fixture never registers "entity" itself, so the registry has to supply that root, and isA
  // has to climb two levels to reach it.
  EXPECT_TRUE(r.isA(derived, r.find("entity")));
  EXPECT_FALSE(r.isA(r.find("base"), derived));
  Entity* e = engine->world().createByClass(derived, 5, 6);
  ASSERT_NE(e, nullptr);
  // The name comes from the class id used for creation, even though the pointer is a plain Entity.
  EXPECT_EQ(e->className(), "derived");
  EXPECT_TRUE(e->is<Base>());
  EXPECT_EQ(e->x, 5);
  EXPECT_EQ(engine->world().createByClass(kNoClass, 0, 0), nullptr);
}

}  // namespace
}  // namespace tess

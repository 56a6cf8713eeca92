// Checks that fail loudly: in builds with asserts a broken invariant stops the program with its
// place and message (the World's phases, the physics lock); in release builds the checks cost
// nothing and run nothing.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "platform/app/Engine.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TempDir.h"

namespace tess {
namespace {

#if TESSALY_ASSERTS

class AssertDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AssertDeathTest, AFailedAssertNamesItsPlaceAndItsMessage) {
  const int two = 2;
  EXPECT_DEATH(TESS_ASSERT(two + two == 5, "arithmetic broke"),
               "assert_test\\.cpp:[0-9]+: assertion failed: arithmetic broke \\(two \\+ two == 5\\)");
  TESS_ASSERT(two + two == 4, "holds");  // a holding assert does nothing
}

// An entity whose main phase runs another phase.
class Nester : public Entity {
 public:
  void onMain() override { world().runPhase(World::Phase::End); }
};

TEST_F(AssertDeathTest, AHookThatRunsAPhaseStopsTheProgram) {
  test::TempDir dir;
  setLogToStderr(false);
  EngineConfig cfg;
  cfg.configDir = cfg.assetDir = dir.path();
  cfg.audioDevice = false;
  cfg.headless = true;
  Engine engine(cfg);
  engine.registry().add<Nester, Entity>("nester");
  engine.addScene(SceneDef{"a", 800, 600, [](Engine& e) { e.world().create<Nester>(0, 0); }});
  engine.gotoScene("a");
  EXPECT_DEATH(engine.frame(), "phases do not nest");
  setLogToStderr(true);
}

// Makes a body from inside the engine's step, as a contact callback might.
class MakesBodiesOnContact final : public b2ContactListener {
 public:
  explicit MakesBodiesOnContact(PhysicsWorld& w) : world_(w) {}
  void BeginContact(b2Contact*) override { world_.createBody(BodyDef{}); }

 private:
  PhysicsWorld& world_;
};

TEST_F(AssertDeathTest, ChangingThePhysicsWorldInsideItsStepStopsTheProgram) {
  PhysicsWorld world;
  FixtureDef solid;
  solid.density = 1;
  BodyDef ground;
  ground.type = BodyType::Static;
  world.addEdge(world.createBody(ground), {-500, 20}, {500, 20}, solid);
  BodyDef ball;
  ball.position = {0, 0};
  world.addCircle(world.createBody(ball), 10, {}, solid);
  MakesBodiesOnContact listener(world);
  world.backend().world.SetContactListener(&listener);
  EXPECT_DEATH(
      {
        for (int i = 0; i < 60; ++i) world.step();
      },
      "physics: the world's structure was changed while it steps");
  world.backend().world.SetContactListener(&world.backend().collector);
}

#else

TEST(Assert, CompilesAwayWithoutRunningItsCondition) {
  int evaluated = 0;
  TESS_ASSERT(++evaluated > 100, "never evaluated in release builds");
  EXPECT_EQ(evaluated, 0);
  EXPECT_FALSE(kAsserts);
}

#endif

}  // namespace
}  // namespace tess

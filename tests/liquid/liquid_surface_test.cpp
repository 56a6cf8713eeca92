// The liquid of the world view, drawn through the null backend: the drops go into the liquid
// target at camera 0's scale, the target comes over the world view in one pass through the
// surface program after the elements and before the focus marks, the panel column shows none of
// it, and the target is made again when lost or when the view's port changes.
#include "liquid/LiquidSupport.h"
#include "platform/app/Engine.h"

namespace tess::test {

class LiquidSurfaceDraw : public LiquidSandbox {
 protected:
  /// A boat placed (and focused) through its panel, and three drops, one in the panel strip.
  void boatAndDrops() {
    run("click gui_layer_main_bItem\nframes 1\nclick gui_layer_category_item_bBox2D\nframes 2\n"
        "pressw 600 900\nframes 3\nrelease\nframes 2");
    physics().setGravity({0, 0});
    liquid_createParticle(world(), 256, 560, 980, 0, 0, colors::red);
    liquid_createParticle(world(), 256, 640, 980, 0, 0, Color::rgb(0x00FF00));
    liquid_createParticle(world(), 256, 2800, 600, 0, 0, colors::white);
  }
  const Camera& cam0() { return runner->engine().camera(0); }
};

TEST_F(LiquidSurfaceDraw, DropsGoIntoTheTargetWhichComesOverTheElementsInOnePassBeforeTheFocusMarks) {
  boatAndDrops();
  BatchRecorder& r = record();
  run("frames 1");
  const ImageId boat = runner->engine().images().find("spr_item_boat");
  const int boatAt = r.findSprite(boat);
  const int into = r.find("into");
  ASSERT_GE(boatAt, 0);
  ASSERT_GT(into, boatAt) << "the liquid comes after the elements";
  const BatchRecorder::Event& in = r.events[size_t(into)];
  const TargetId t = in.target;
  EXPECT_EQ(in.camera, 0);
  EXPECT_EQ(in.view, cam0().view);
  EXPECT_EQ(r.targetWidth(t), int(cam0().port.w));
  EXPECT_EQ(r.targetHeight(t), int(cam0().port.h));

  // The drops: one batch into the target, the panel strip's drop left out.
  const int batch = r.find("batch", into);
  ASSERT_GT(batch, into);
  EXPECT_EQ(r.events[size_t(batch)].into, t);
  EXPECT_EQ(r.events[size_t(batch)].count, 2);
  EXPECT_EQ(r.batches.size(), 1u);

  // The surface: the target over camera 0's view through the surface program, once.
  const int surface = r.findTarget(t);
  ASSERT_GT(surface, batch);
  const BatchRecorder::Event& s = r.events[size_t(surface)];
  EXPECT_EQ(s.camera, 0);
  EXPECT_EQ(s.into, kNone);
  EXPECT_NE(s.shader, kNone);
  EXPECT_EQ(s.shader, r.shaderMade(0));
  EXPECT_FLOAT_EQ(s.x, cam0().view.x);
  EXPECT_FLOAT_EQ(s.y, cam0().view.y);
  EXPECT_FLOAT_EQ(s.xs * float(r.targetWidth(t)), cam0().view.w);
  EXPECT_FLOAT_EQ(s.ys * float(r.targetHeight(t)), cam0().view.h);
  EXPECT_EQ(r.findTarget(t, surface + 1), -1);

  // The focus mark of the boat comes over the liquid, and the boat is drawn again over its
  // arrow head only when it is small (the boat is not).
  const int arrow = r.find("arrow");
  ASSERT_GT(arrow, surface);
  EXPECT_EQ(r.events[size_t(arrow)].camera, 0);
  for (int i = r.findSprite(boat, arrow); i >= 0; i = r.findSprite(boat, i + 1))
    EXPECT_NE(r.events[size_t(i)].camera, 0) << "the boat again in the world view";
  // The panel column draws no liquid.
  for (const auto& e : r.events)
    if (e.what == "batch" || e.what == "into" || (e.what == "target" && e.target == t)) EXPECT_EQ(e.camera, 0);
}

TEST_F(LiquidSurfaceDraw, TheTargetComesBackWhenLostFollowsThePortAndNoLiquidDrawsNothing) {
  boatAndDrops();
  BatchRecorder& r = record();
  run("frames 1");
  const TargetId first = r.events.at(size_t(r.find("into"))).target;

  run("droptargets\nframes 1");
  const int into = r.find("into");
  ASSERT_GE(into, 0);
  const TargetId again = r.events[size_t(into)].target;
  EXPECT_NE(again, first);
  EXPECT_TRUE(r.targetExists(again));
  EXPECT_GE(r.findTarget(again), 0) << "drawn in the frame it came back";

  // Narrowed, the world's port is wider: so is the target.
  run("click gui_general_bHideView\nframes 1");
  ASSERT_EQ(st().viewHideState, 1);
  const TargetId wide = r.events.at(size_t(r.find("into"))).target;
  EXPECT_EQ(r.targetWidth(wide), int(cam0().port.w));
  EXPECT_GT(cam0().port.w, 1200);

  // Without liquid there is no pass at all.
  liquid().clear();
  run("frames 1");
  EXPECT_EQ(r.find("into"), -1);
  EXPECT_EQ(r.find("batch"), -1);
  EXPECT_EQ(r.findTarget(wide), -1);
}

TEST_F(LiquidSurfaceDraw, ASmallFocusedElementIsDrawnAgainOverItsArrowHead) {
  run("click gui_layer_main_bSpawner\nframes 1\nclick gui_layer_category_spawner_bSource\nframes 2\n"
      "pressw 500 700\nframes 3\nrelease\nframes 2");
  BatchRecorder& r = record();
  run("frames 1");
  const ImageId source = runner->engine().images().find("spr_spawner_source");
  const int arrow = r.find("arrow");
  ASSERT_GE(arrow, 0);
  EXPECT_GE(r.findSprite(source), 0);
  EXPECT_GT(r.findSprite(source, arrow), arrow);
}

}  // namespace tess::test

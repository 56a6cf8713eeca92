// A saved scene's thumbnail is camera 0's frame after the save, small, beside the file: the world
// as the view shows it, without the panel column, the overlay, the dialog that asked for the name
// or the marks of editing (the focus ring and its arrow to the panel).
#include <gtest/gtest.h>

#include <cmath>

#include "app/runner/Runner.h"
#include "platform/render/ImageStore.h"
#include "shell/SceneStore.h"
#include "support/TempDir.h"

namespace tess::test {
namespace {

TEST(SceneThumbnail, IsCameraZerosViewSmallBesideTheFile) {
  TempDir dir;
  RunnerOptions o;
  o.configDir = dir.path();
  o.assetDir = TESSALY_ASSET_DIR;
  o.quietLog = true;
  o.gl = true;
  Runner runner(o);
  if (runner.engine().renderer().isNull()) GTEST_SKIP() << "no GL context here";
  ASSERT_FALSE(runner.runScript("frames 2\nanswer no\nframes 1\nclick gui_general_bStartSandbox\nframes 5\n"
                                "click gui_layer_main_bItem\nframes 2\nclick gui_layer_category_item_bBox2D\nframes 2\n"
                                "tapw 300 1000\nframes 20"));
  // The prompt open over the world while the file is written shows in no thumbnail; the picture
  // is taken once the game goes on (the world stands still under a dialog).
  runner.engine().dialogs().prompt("Name of the scene:", "x", [](const std::string&) {});
  ASSERT_FALSE(runner.runScript("frames 2\nscene save " + dir.file("boat.json") + "\nframes 2"));
  ASSERT_FALSE(runner.runScript("answer yes\nframes 2"));
  Image img;
  std::string why;
  ASSERT_TRUE(ImageStore::loadPng(dir.file("boat.png"), kThumbW, kThumbH, 1 << 20, img, why)) << why;
  ASSERT_EQ(img.width, kThumbW);
  ASSERT_EQ(img.height, kThumbH);
  // The boat stands near the view's bottom-left (x 300 of 1200, y 1000 of 450..1350): red there,
  // the calm blue-teal of the world everywhere along the top, and no grey dialog card in the middle.
  auto px = [&](int x, int y) { return &img.rgba[(size_t(y) * kThumbW + size_t(x)) * 4]; };
  int red = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 10; x < 70; ++x) red += (px(x, y)[0] > 150 && px(x, y)[1] < 110) ? 1 : 0;
  EXPECT_GT(red, 30);
  // The boat just placed has the focus, but neither its red ring nor the arrow from the view's
  // right edge to it is drawn: the strip between them is the world's.
  int marks = 0;
  for (int y = 55; y < 80; ++y)
    for (int x = 85; x < 150; ++x) marks += (px(x, y)[0] > 150 && px(x, y)[1] < 110) ? 1 : 0;
  EXPECT_EQ(marks, 0);
  for (int x = 0; x < kThumbW; x += 8) {
    const uint8_t* p = px(x, 2);
    EXPECT_GT(int(p[2]), int(p[0])) << x;  // blue over red: the sky of the world
  }
  const uint8_t* mid = px(kThumbW / 2, kThumbH / 3);
  EXPECT_GT(int(mid[2]) - int(mid[0]), 10);
}

}  // namespace
}  // namespace tess::test

#pragma once
// What the liquid tests share: a backend that records every sprite batch and text with the
// camera it was drawn through, and the sandbox scene entered through the runner with helpers to
// reach its liquid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Physics.h"
#include "liquid/LiquidOps.h"
#include "liquid/Water.h"
#include "platform/render/RendererBase.h"
#include "support/RunnerFixture.h"

namespace tess::test {

/// A backend without pixels that keeps the sprite batches and texts drawn in the current frame.
class BatchRecorder final : public RendererBase {
 public:
  struct Batch {
    int camera = -2;  ///< 0 or 1 through a camera, -1 in the overlay or composite
    ImageId image = kNone;
    int frame = 0;
    float scale = 0;
    std::vector<float> xy;
    std::vector<Color> tints;
  };
  struct Text {
    int camera = -2;
    float x = 0, y = 0, xs = 1, ys = 1;
    Color color;
    std::string text;
  };

  BatchRecorder(ImageStore& images, Fonts& fonts) : RendererBase(images, fonts) {}
  std::vector<Batch> batches;
  std::vector<Text> texts;

  void beginFrame(int w, int h) override {
    batches.clear();
    texts.clear();
    camera_ = -1;
    startFrame(w, h);
  }
  void endFrame() override { finishFrame(); }
  void setCamera(const Rect& view, const Rect& port) override {
    camera_ = port.x == 0 ? 0 : 1;
    RendererBase::setCamera(view, port);
  }
  void setOverlay() override {
    camera_ = -1;
    RendererBase::setOverlay();
  }
  void setComposite() override {
    camera_ = -1;
    RendererBase::setComposite();
  }
  void drawSpriteBatch(ImageId img, int frame, const float* xy, const Color* tints, int count, float scale) override {
    Batch b{camera_, img, frame, scale, std::vector<float>(xy, xy + 2 * count), std::vector<Color>(tints, tints + count)};
    batches.push_back(std::move(b));
    RendererBase::drawSpriteBatch(img, frame, xy, tints, count, scale);
  }
  void drawText(float x, float y, const std::string& text, float xs, float ys, float angle) override {
    texts.push_back(Text{camera_, x, y, xs, ys, color(), text});
    RendererBase::drawText(x, y, text, xs, ys, angle);
  }
  ShaderId createShader(const std::string&, const std::string&) override { return kNone; }
  void setShader(ShaderId) override {}
  void setUniform(ShaderId, const std::string&, const float*, int) override {}
  std::vector<uint8_t> readPixels(int& w, int& h) override {
    w = h = 0;
    return {};
  }
  bool isNull() const override { return true; }

  /// The texts of the overlay that start with `prefix`.
  std::vector<Text> overlayTexts(const std::string& prefix) const {
    std::vector<Text> out;
    for (const Text& t : texts)
      if (t.camera == -1 && t.text.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }

 protected:
  void flushBatch(const TexRef&, const std::vector<Vertex>&) override {}
  void onTargetCreated(TargetId, int, int) override {}
  void onTargetResized(TargetId, int, int) override {}
  void onTargetFreed(TargetId) override {}
  void onClear(const Destination&, Color) override {}
  bool lineTexture(FontId, std::string_view, TexRef&, int&, int&) override { return false; }
  void onStaticCreated(BufferId, const Vertex*, int) override {}
  void onStaticFreed(BufferId) override {}
  void onStaticDraw(BufferId, const TexRef&, float, float, float) override {}

 private:
  int camera_ = -1;
};

/// The sandbox scene, entered from the main menu, with its liquid at hand.
class LiquidSandbox : public RunnerFixture {
 protected:
  void SetUp() override { enter("[settings]\nperformance_question=0\n"); }
  /// Starts the game with a settings file and goes to the sandbox.
  void enter(const std::string& settings) {
    writeSettings(settings);
    start();
    run("click gui_general_bStartSandbox\nframes 2");
    ASSERT_EQ(runner->engine().sceneName(), kSceneSandbox);
    ASSERT_NE(water(), nullptr);
  }
  World& world() { return runner->engine().world(); }
  SharedState& st() { return runner->game().state(); }
  logic_water* water() { return world().first<logic_water>(); }
  LiquidWorld& liquid() { return water()->liquid(); }
  PhysicsWorld& physics() { return *scenePhysics(world()); }
  /// Puts a recording backend in place of the null one.
  BatchRecorder& record() {
    Engine& e = runner->engine();
    auto rec = std::make_unique<BatchRecorder>(e.images(), e.fonts());
    BatchRecorder* r = rec.get();
    e.setRenderer(std::move(rec));
    return *r;
  }
};

}  // namespace tess::test

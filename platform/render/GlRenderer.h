#pragma once
// The OpenGL backend: GL 3.3 core (GLSL kept to the GLSL ES 3.00 subset). It draws the batches
// that RendererBase builds: one dynamic vertex buffer, one draw call per run of equal texture
// and program; sprite batches (liquid drops) are drawn as instanced quads. Every texture holds premultiplied alpha. Every destination, the window
// included, is a framebuffer object whose row 0 is the top row, so images, targets and text
// share one texture orientation; the window's framebuffer object is copied (flipped) to the
// screen at the end of the frame and is what readPixels reads.
//
// Create it with a current GL context and destroy it before that context.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/GlTextCache.h"
#include "platform/render/RendererBase.h"

namespace tess {

/// The renderer that draws with OpenGL.
class GlRenderer final : public RendererBase {
 public:
  /// Sets up buffers and the default program in the current context; check ok() afterwards.
  GlRenderer(ImageStore& images, Fonts& fonts);
  ~GlRenderer() override;

  /// False when the default program or the buffers could not be made (logged).
  bool ok() const { return ok_; }

  /// beginFrame clears the window (black bars) and the application target; endFrame copies
  /// the finished frame to the screen. The app swaps the window afterwards.
  void beginFrame(int windowW, int windowH) override;
  void endFrame() override;

  /// Programs follow the contract in Renderer.h; compile errors are logged and give kNone.
  ShaderId createShader(const std::string& vertex, const std::string& fragment) override;
  void setShader(ShaderId s) override;
  void setUniform(ShaderId s, const std::string& name, const float* values, int count) override;

  /// The last finished frame; valid after the window was swapped too.
  std::vector<uint8_t> readPixels(int& w, int& h) override;
  std::vector<uint8_t> readTarget(TargetId t, int& w, int& h) override;
  /// False: this backend draws.
  bool isNull() const override { return false; }

  /// Number of text lines cached as textures now.
  int cachedTextLines() const { return text_.size(); }

 protected:
  void flushBatch(const TexRef& tex, const std::vector<Vertex>& verts) override;
  void onTargetCreated(TargetId t, int w, int h) override;
  void onTargetResized(TargetId t, int w, int h) override;
  void onTargetFreed(TargetId t) override;
  void onClear(const Destination& d, Color c) override;
  bool lineTexture(FontId f, std::string_view line, TexRef& tex, int& w, int& h) override;
  void onStaticCreated(BufferId b, const Vertex* v, int count) override;
  void onStaticFreed(BufferId b) override;
  void onStaticDraw(BufferId b, const TexRef& tex, float x, float y, float angle) override;
  /// Instanced quads: one point and one tint an instance (12 bytes instead of six vertices).
  bool onSpriteBatch(const TexRef& tex, const float uv[4], const float quad[4], const float* xy,
                     const Color* tints, int count) override;

 private:
  struct ImageTex {
    GLuint tex = 0;
    uint32_t version = 0;
    bool repeat = false;
  };
  struct TargetGl {
    GLuint tex = 0, fbo = 0;
  };
  struct Instance {
    float x, y;
    Color color;
  };
  struct StaticGl {
    GLuint vao = 0, vbo = 0;
    int count = 0;
  };

  GLuint resolve(const TexRef& tex);
  GLuint imageTexture(ImageId id, bool repeat);
  void bindDestination(const Destination& d);
  GlProgram& program();
  void ensureWindowFbo(int w, int h);
  void clearTexture(GLuint fbo, int w, int h, float r, float g, float b, float a);
  static void setupAttributes();

  bool ok_ = false;
  bool es_ = false;
  GLuint vao_ = 0, vbo_ = 0;
  size_t vboBytes_ = 0;
  GLuint white_ = 0;
  GLuint winFbo_ = 0, winRbo_ = 0;
  int winFboW_ = 0, winFboH_ = 0;

  std::unique_ptr<GlProgram> default_;
  std::unique_ptr<GlProgram> instanced_;  // null when it did not build: batches use vertices
  GLuint instVao_ = 0, instVbo_ = 0;
  size_t instBytes_ = 0;
  std::vector<Instance> instances_;
  std::vector<std::unique_ptr<GlProgram>> programs_;
  ShaderId shader_ = kNone;

  std::vector<ImageTex> imageTex_;
  std::vector<TargetGl> targetGl_;
  std::vector<StaticGl> staticGl_;
  std::vector<uint8_t> upload_;
  GlTextCache text_;
};

/// Creates the GL backend in the current context; nullptr when it cannot start (logged).
std::unique_ptr<Renderer> makeGlRenderer(ImageStore& images, Fonts& fonts);

}  // namespace tess

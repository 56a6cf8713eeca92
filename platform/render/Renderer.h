#pragma once
// The 2D renderer interface. Two backends implement it: GlRenderer (desktop GL 3.3 core,
// GLSL kept to what also compiles as GLSL ES 3.00) and NullRenderer (no GL, for tests).
//
// Model: immediate-mode calls that the backend batches. Coordinates are those of the current
// projection: a camera (world view mapped onto a port of the logical display), a render
// target's own pixels, or the overlay (logical display pixels). Images are sprite strips
// loaded by the ImageStore; text goes through the Fonts service (SDL_ttf).
//
// Sections: handles and vertices · frame and targets · state · primitives · sprites and text ·
// triangle lists and static buffers · shaders · composite and read-back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HandlePool.h"
#include "platform/core/Types.h"

namespace tess {

class ImageStore;
class Fonts;

/// Ids of backend objects. Render targets and static buffers are pooled handles: an id that was
/// freed, or lost with every render target, resolves to nothing (targetExists() turns false)
/// and never names a later object. Images, fonts and shaders are indices into tables that only
/// grow; -1 is "none" for them.
using TargetId = Id<struct RenderTargetTag>;
using BufferId = Id<struct StaticBufferTag>;
using ShaderId = int32_t;
using ImageId = int32_t;
using FontId = int32_t;
/// "None" for every id above: the null handle, or -1.
inline constexpr NoneId kNone{};

/// One vertex of a triangle list: position, texture coordinate, colour.
struct Vertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color color = colors::white;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// Counters for tests and the timing overlay.
struct RenderStats {
  int drawCalls = 0;      ///< backend draw submissions this frame
  int sprites = 0;        ///< sprites queued this frame
  int targetsCreated = 0; ///< render targets created since start
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // --- frame and targets -------------------------------------------------------------
  /// Starts a frame for a window of the given size in real pixels.
  virtual void beginFrame(int windowW, int windowH) = 0;
  /// Ends the frame (the app presents the window afterwards).
  virtual void endFrame() = 0;

  /// The off-screen application target of logical display size. When enabled, camera drawing
  /// goes into it and only composite() puts it on the screen; when disabled, cameras draw
  /// straight to the screen.
  virtual void setAppTargetEnabled(bool on) = 0;
  virtual bool appTargetEnabled() const = 0;
  /// Texture id of the application target, to draw it in the composite (kNone when disabled).
  virtual TargetId appTarget() const = 0;

  virtual TargetId createTarget(int w, int h) = 0;
  virtual bool targetExists(TargetId t) const = 0;
  virtual void resizeTarget(TargetId t, int w, int h) = 0;
  virtual void freeTarget(TargetId t) = 0;
  virtual int targetWidth(TargetId t) const = 0;
  virtual int targetHeight(TargetId t) const = 0;
  /// Drops every render target (the platform may do this at any time; owners re-create).
  virtual void dropAllTargets() = 0;

  /// Draws into a render target, its own pixels as coordinates, until resetTarget(), which
  /// returns to the destination and projection (camera, composite or overlay) current before.
  /// Colour, alpha, font and alignment are not touched by either.
  virtual void setTarget(TargetId t) = 0;
  /// Like setTarget, but `view` (a rectangle of the caller's coordinates, the world through a
  /// camera say) is mapped onto the whole target: world drawing at the target's own scale.
  virtual void setTargetView(TargetId t, const Rect& view) = 0;
  virtual void resetTarget() = 0;
  /// Clears the current destination (target, or the camera's port) to a colour.
  virtual void clear(Color c) = 0;

  /// World drawing through a camera: the view rectangle of the world is mapped onto the port
  /// rectangle of the logical display (inside the app target, or the screen when it is off).
  virtual void setCamera(const Rect& view, const Rect& port) = 0;
  /// Overlay drawing: logical display pixels, straight onto the screen after the composite.
  virtual void setOverlay() = 0;
  /// Composite drawing: logical display pixels onto the screen (the app target is drawn there).
  virtual void setComposite() = 0;

  // --- state ---------------------------------------------------------------------------
  /// Current drawing colour (primitives and text) and alpha.
  virtual void setColor(Color c) = 0;
  virtual Color color() const = 0;
  virtual void setAlpha(float a) = 0;
  virtual float alpha() const = 0;
  virtual void setFont(FontId f) = 0;
  virtual FontId font() const = 0;
  /// Anti-aliasing of lines, arrows and circles: while on, their edges fade out over one pixel
  /// of the destination instead of ending sharp (off at start; the geometry stays the same).
  virtual void setSmooth(bool on) = 0;
  virtual bool smooth() const = 0;
  virtual void setAlign(HAlign h, VAlign v) = 0;
  virtual HAlign halign() const = 0;
  virtual VAlign valign() const = 0;

  // --- primitives (current colour and alpha) -----------------------------------------
  virtual void drawLine(float x1, float y1, float x2, float y2, float width) = 0;
  /// A line ending in a filled arrow head of the given size at (x2, y2).
  virtual void drawArrow(float x1, float y1, float x2, float y2, float headSize, float width) = 0;
  virtual void drawCircle(float x, float y, float r, bool outline) = 0;
  virtual void drawRect(float x1, float y1, float x2, float y2, bool outline) = 0;
  /// A rounded box filled with a gradient from the centre colour to the rim colour.
  virtual void drawRoundBox(float x1, float y1, float x2, float y2, Color centre, Color rim, bool outline) = 0;

  // --- sprites and text --------------------------------------------------------------
  /// Draws frame `frame` of an image with its origin at (x, y); angle in degrees,
  /// counter-clockwise on screen.
  virtual void drawSprite(ImageId img, int frame, float x, float y, float xs, float ys, float angle,
                          Color tint, float alpha) = 0;
  /// Draws a render target's texture with its top-left at (x, y).
  virtual void drawTarget(TargetId t, float x, float y, float xs, float ys, float angle, Color tint,
                          float alpha) = 0;
  /// Draws text in the current font, colour, alpha and alignment; '#' starts a new line.
  virtual void drawText(float x, float y, const std::string& text, float xs = 1, float ys = 1,
                        float angle = 0) = 0;
  /// Like drawText, with a colour for each corner of the whole text block (top-left, top-right,
  /// bottom-right, bottom-left) blended across it, and its own alpha instead of the current one.
  virtual void drawTextColors(float x, float y, const std::string& text, float xs, float ys, float angle,
                              Color c1, Color c2, Color c3, Color c4, float alpha) {
    (void)c2, (void)c3, (void)c4, (void)alpha;
    Color keep = color();
    setColor(c1);
    drawText(x, y, text, xs, ys, angle);
    setColor(keep);
  }

  // --- triangle lists and static buffers ---------------------------------------------
  /// Untextured (texture kNone) or textured triangle list; 3 vertices a triangle, drawn in
  /// their own colours (the current colour and alpha do not apply), uv over the whole image.
  /// `repeat` turns texture repetition on.
  virtual void drawTriangles(const Vertex* v, int count, ImageId texture, bool repeat) = 0;
  /// A vertex buffer uploaded once and drawn many times.
  virtual BufferId createStaticBuffer(const Vertex* v, int count) = 0;
  virtual void freeStaticBuffer(BufferId b) = 0;
  /// Draws a static buffer translated by (x, y) and turned by angle (degrees, counter-clockwise
  /// on screen), with a texture (kNone for untextured).
  virtual void drawStaticBuffer(BufferId b, ImageId texture, bool repeat, float x, float y, float angle) = 0;

  /// Many copies of one image frame, each with its own position and tint, in one draw call
  /// (liquid drops). `xy` holds x0, y0, x1, y1, ...
  virtual void drawSpriteBatch(ImageId img, int frame, const float* xy, const Color* tints, int count,
                               float scale) = 0;

  // --- shaders ------------------------------------------------------------------------
  // The contract of a program given to createShader:
  //  - Sources carry no #version line (one that does has it replaced): the backend puts
  //    "#version 330 core" on desktop GL and "#version 300 es" plus default precisions on GLES,
  //    so write the common subset (in/out, texture(), a declared fragment output).
  //  - An empty vertex source takes the default vertex stage, which passes v_uv (vec2) and
  //    v_color (vec4, premultiplied) to the fragment stage.
  //  - Vertex inputs: a_pos (vec2, in the current coordinates), a_uv (vec2, 0..1 over the
  //    texture, v = 0 at the top row), a_color (vec4, straight alpha: premultiply it).
  //  - Uniforms set by the backend: u_proj (mat4, coordinates to clip space, model transform
  //    included) and u_tex (sampler2D, unit 0). Every texture holds premultiplied RGBA, a white
  //    pixel for untextured drawing; the output must be premultiplied too (blending is ONE,
  //    ONE_MINUS_SRC_ALPHA). Any other uniform is the caller's, set through setUniform.
  /// Compiles a program for sprites and targets from GLSL sources; kNone on failure (logged).
  virtual ShaderId createShader(const std::string& vertex, const std::string& fragment) = 0;
  /// Sets the program used by following sprite and target draws (kNone: the default one).
  virtual void setShader(ShaderId s) = 0;
  /// Sets a float uniform of a program: `count` values for a float, vec2, vec3 or vec4, or for a
  /// float array (as many elements as given). Unknown names and ids are ignored.
  virtual void setUniform(ShaderId s, const std::string& name, const float* values, int count) = 0;

  // --- read-back ------------------------------------------------------------------------
  /// Reads the last finished frame (the window after endFrame) as RGBA8 rows, top row first;
  /// w and h are the window's pixels. Empty on the null backend.
  virtual std::vector<uint8_t> readPixels(int& w, int& h) = 0;
  /// Reads a render target as it stands now (the application target holds the last frame's
  /// world views, without overlay or dialogs) as RGBA8 rows, top row first, premultiplied.
  /// Empty for a missing target and on backends that keep no pixels.
  virtual std::vector<uint8_t> readTarget(TargetId t, int& w, int& h) {
    (void)t;
    w = h = 0;
    return {};
  }

  virtual const RenderStats& stats() const = 0;
  virtual bool isNull() const = 0;
};

}  // namespace tess

#pragma once
// The desktop window with its OpenGL 3.3 core context. The app initialises SDL's video
// subsystem first and destroys the renderer before the window, whose context it needs.
#include <memory>
#include <string>

struct SDL_Window;

namespace tess {

/// An SDL window owning a current GL context (vsync off: the app paces its frames).
class GlWindow {
 public:
  /// Opens a resizable window (hidden when asked) with a GL 3.3 core context, or the best
  /// context of version 3.3 or newer the driver gives; nullptr (logged) when there is none.
  static std::unique_ptr<GlWindow> create(const std::string& title, int w, int h, bool hidden);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  /// Presents the finished frame.
  void swap();
  /// Size of the drawable in real pixels (what the renderer draws to).
  void drawableSize(int& w, int& h) const;
  /// Size of the window in window coordinates (what mouse and touch events are given in).
  void windowSize(int& w, int& h) const;
  /// GL version of the context, as major * 10 + minor (33 for 3.3).
  int glVersion() const { return glVersion_; }
  /// The SDL window, for the app's event handling.
  SDL_Window* sdlWindow() const { return window_; }

 private:
  GlWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  int glVersion_ = 0;
};

}  // namespace tess

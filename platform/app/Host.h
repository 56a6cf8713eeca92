#pragma once
// Brings the platform up for one game: SDL, the window and GL context (or none), the renderer,
// the engine and the art. The desktop loop and the headless runner both start through it.
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/input/PinchRecognizer.h"

namespace tess {

class GlWindow;

struct HostOptions {
  EngineConfig engine;
  bool gl = true;             ///< create a window with a GL context and the GL renderer
  bool hiddenWindow = false;  ///< the runner's off-screen frames
  std::string title = "Tessaly";
};

class Host {
 public:
  explicit Host(HostOptions opts);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Engine& engine() { return *engine_; }
  /// False when a GL window was asked for and could not be made (the reason was logged).
  bool glReady() const { return window_ != nullptr; }
  GlWindow* window() { return window_.get(); }
  /// Presents the finished frame (swaps the window; nothing headless).
  void present();
  /// Turns pending SDL events into input for the next frame; false when the user closed the window.
  bool pumpEvents();

 private:
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<Engine> engine_;
  bool sdlVideo_ = false;
  bool presented_ = false;  ///< the first frame has been shown (logged once)
  PinchRecognizer touches_;
  bool fullscreen_ = false;  ///< what the window shows now
};

/// Runs the desktop game loop at R frames per second, sleeping between frames; returns the exit code.
int runDesktop(Host& host);

}  // namespace tess

/*
 * Opens an SDL window together with a current OpenGL context and keeps the pair alive as one
 * object. The factory tries twice, first with an explicit core 3.3 request and then with SDL's
 * default attributes, and checks the version of whatever context came out. Each failure after SDL
 * video is found running returns through the half-built object, so its destructor does the
 * clean-up.
 */
#include "platform/app/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace tess {
namespace {

// These attributes must be set before the window is created, because SDL picks the pixel format at
// that point.
void requestCore33() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::create(const std::string& title, int w, int h, bool hidden) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    debugLog("window: SDL video is not initialised");
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;

  std::unique_ptr<GlWindow> win(new GlWindow());
  requestCore33();
  win->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (win->window_) win->context_ = SDL_GL_CreateContext(win->window_);
  if (!win->context_) {
    // Some drivers refuse an explicit core 3.3 request but hand out a newer context by default;
    // the window must be re-created, its pixel format was chosen for the first request.
    std::string first = SDL_GetError();
    if (win->window_) SDL_DestroyWindow(win->window_);
    SDL_GL_ResetAttributes();
    win->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (win->window_) win->context_ = SDL_GL_CreateContext(win->window_);
    if (!win->context_) {
      // SDL keeps just one error message, so the first attempt's text was copied before the retry
      // could replace it.
      debugLog("window: no OpenGL context (" + first + "; then " + SDL_GetError() + ")");
      return nullptr;  // the destructor frees the window
    }
  }
  if (SDL_GL_MakeCurrent(win->window_, win->context_) != 0) {
    debugLog(std::string("window: cannot make the GL context current: ") + SDL_GetError());
    return nullptr;
  }
  // Epoxy asks the current context, so this has to follow SDL_GL_MakeCurrent. An OpenGL ES context
  // counts as 0 and is refused below; desktop 2.1 gives 21 and is logged as "2.1".
  win->glVersion_ = epoxy_is_desktop_gl() ? epoxy_gl_version() : 0;
  if (win->glVersion_ < 33) {
    debugLog("window: OpenGL " + std::to_string(win->glVersion_ / 10) + "." + std::to_string(win->glVersion_ % 10) +
             " is too old (3.3 needed)");
    return nullptr;
  }
  // The app paces frames itself; a blocking swap would add its own timing on top.
  SDL_GL_SetSwapInterval(0);
  return win;
}

GlWindow::~GlWindow() {
  // The context goes before its window; either may be null after a failed create().
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::drawableSize(int& w, int& h) const {
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
}

void GlWindow::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

}  // namespace tess

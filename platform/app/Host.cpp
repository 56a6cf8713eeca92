/*
 * Starts SDL, the window and the engine in dependency order, and tears them down in reverse. On
 * each turn of the desktop loop, pending SDL events become calls on the engine's Input, the engine
 * runs one frame, and the result is swapped to the window. Mouse and finger positions are
 * converted to logical display pixels on the way in, so the engine gets no window coordinates from
 * here. Without a window the same calls still work, but nothing is presented.
 */
#include "platform/app/Host.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "platform/app/GlWindow.h"
#include "platform/render/Letterbox.h"
#include "platform/core/Log.h"
#include "platform/render/GlRenderer.h"

namespace tess {

Host::Host(HostOptions opts) {
  if (opts.gl) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      debugLog(std::string("cannot start video: ") + SDL_GetError());
    } else {
      sdlVideo_ = true;
      window_ = GlWindow::create(opts.title, kDisplayW, kDisplayH, opts.hiddenWindow);
    }
  }
  // The engine is made even when the window failed; callers that need GL check glReady(). The
  // renderer takes the engine's image and font stores, so it can come only after the engine, and
  // it is installed before the art is loaded.
  engine_ = std::make_unique<Engine>(opts.engine);
  if (window_) engine_->setRenderer(makeGlRenderer(engine_->images(), engine_->fonts()));
  engine_->loadAssets();
}

// The engine owns the renderer, which needs the GL context, so it goes before the window. Both are
// reset by hand because the members would otherwise outlive this body, and with it the SDL
// subsystems they use.
Host::~Host() {
  engine_.reset();
  window_.reset();
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void Host::present() {
  if (!window_) return;
  window_->swap();
  if (!presented_) {
    presented_ = true;
    debugLog("first frame presented");  // start-up is over: scripts and tests wait for this line
  }
  // F11 toggled it in the frame: full screen on the desktop's own mode, or back to the window.
  if (engine_->fullscreen() != fullscreen_) {
    // Recorded before the call, so a refused mode change is logged once and not tried again on
    // each frame.
    fullscreen_ = engine_->fullscreen();
    if (SDL_SetWindowFullscreen(window_->sdlWindow(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      debugLog(std::string("full screen: ") + SDL_GetError());
  }
}

namespace {
// Maps by the key's symbol in the current layout. A key the game has no use for becomes
// Key::Count.
Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return Key::Backspace;  // Android's back key arrives as Backspace
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F1: return Key::F1;
    case SDLK_F3: return Key::F3;
    case SDLK_F7: return Key::F7;
    case SDLK_F11: return Key::F11;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    // + is a shifted = on many layouts: the key is what counts, not the character it types.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    case SDLK_z: return Key::Z;
    case SDLK_y: return Key::Y;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    default: return Key::Count;
  }
}

/// The mouse buttons that pan the world: right and middle.
bool isPanButton(Uint8 b) { return b == SDL_BUTTON_RIGHT || b == SDL_BUTTON_MIDDLE; }
}  // namespace

bool Host::pumpEvents() {
  if (!sdlVideo_) return true;
  if (window_) {
    int dw = 0, dh = 0;
    window_->drawableSize(dw, dh);
    engine_->setWindowSize(dw, dh);
  }
  Input& in = engine_->input();
  // Read once per poll, so all events of this batch are scaled by the same window size.
  int winW = kDisplayW, winH = kDisplayH;
  if (window_) window_->windowSize(winW, winH);
  auto logical = [&](float wx, float wy) { return windowToLogical(winW, winH, wx, wy); };
  // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide is 640, which
  // then goes through the same mapping as the mouse.
  auto fingerPos = [&](const SDL_TouchFingerEvent& f) { return logical(f.x * float(winW), f.y * float(winH)); };
  bool keepRunning = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      // Only noted here: the rest of the queue is still drained before the loop hears of it.
      case SDL_QUIT: keepRunning = false; break;
      // A phone's home key, or the system ending the application: the game keeps its work now,
      // as the next poll may block until the application returns (or never return).
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_TERMINATING:
        if (EngineClient* c = engine_->client()) c->suspending();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches. Those are skipped here and in the other
        // mouse cases, since the finger events below already report them.
        if (ev.button.which != SDL_TOUCH_MOUSEID) {
          Vec2 p = logical(float(ev.button.x), float(ev.button.y));
          // While one pan button is held, pressing the other does not restart the pan.
          if (ev.button.button == SDL_BUTTON_LEFT) in.pointerPress(p.x, p.y);
          else if (isPanButton(ev.button.button) && !in.panButton().down) in.panPress(p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID) {
          Vec2 p = logical(float(ev.button.x), float(ev.button.y));
          if (ev.button.button == SDL_BUTTON_LEFT) in.pointerRelease(p.x, p.y);
          else if (isPanButton(ev.button.button)) in.panRelease();
        }
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) {
          Vec2 p = logical(float(ev.motion.x), float(ev.motion.y));
          in.pointerMove(p.x, p.y);
          in.panMove(p.x, p.y);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (ev.wheel.which != SDL_TOUCH_MOUSEID && ev.wheel.y != 0) {
          // Each event counts as one step whatever its size: y = 3 gives 1. With a flipped
          // (natural) scroll direction the sign is turned back, so y = -2 gives 1 as well. Purely
          // sideways scrolling has y = 0 and was dropped above.
          int dir = ev.wheel.y > 0 ? 1 : -1;
          if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dir = -dir;
          in.wheel(dir, (SDL_GetModState() & KMOD_CTRL) != 0);
        }
        break;
      case SDL_FINGERDOWN: touches_.fingerDown(ev.tfinger.fingerId, fingerPos(ev.tfinger), in); break;
      case SDL_FINGERMOTION: touches_.fingerMove(ev.tfinger.fingerId, fingerPos(ev.tfinger), in); break;
      case SDL_FINGERUP: touches_.fingerUp(ev.tfinger.fingerId, fingerPos(ev.tfinger), in); break;
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so holding a key down is a single press.
        if (!ev.key.repeat) in.keyPress(keyOf(ev.key.keysym.sym));
        break;
      case SDL_KEYUP: in.keyRelease(keyOf(ev.key.keysym.sym)); break;
      case SDL_TEXTINPUT: in.text(ev.text.text); break;
      case SDL_DROPFILE:
        if (ev.drop.file) {
          in.dropFile(ev.drop.file);
          // SDL hands over ownership of the dropped path, so it is freed once the input has been
          // given it.
          SDL_free(ev.drop.file);
        }
        break;
      default: break;
    }
  }
  return keepRunning;
}

int runDesktop(Host& host) {
  using Clock = std::chrono::steady_clock;
  Engine& engine = host.engine();
  // Whole nanoseconds, rounded down: an R of 60 would give 16,666,666.
  const auto period = std::chrono::nanoseconds(1'000'000'000LL / R);
  auto next = Clock::now();
  auto secondStart = next;
  int framesThisSecond = 0;
  while (!engine.quitRequested()) {
    // newFrame() comes before the events, so that what pumpEvents() feeds belongs to the frame run
    // just after it. A closed window leaves before that frame; quit() called inside a frame still
    // lets it be presented.
    engine.input().newFrame();
    if (!host.pumpEvents()) break;
    engine.frame();
    host.present();
    auto workEnd = Clock::now();
    ++framesThisSecond;
    if (workEnd - secondStart >= std::chrono::seconds(1)) {
      double secs = std::chrono::duration<double>(workEnd - secondStart).count();
      // Divides by the time really elapsed, as the interval usually runs a little over a second:
      // 60 frames in 1.005 s is 59.7. Catching up after a delay can exceed R, hence the cap.
      double fps = framesThisSecond / secs;
      engine.setMeasuredFps(std::min(fps, double(R)));
      secondStart = workEnd;
      framesThisSecond = 0;
    }
    // Sleep until the next frame is due; after a long stall, start counting afresh
    // instead of racing to catch up.
    next += period;
    auto now = Clock::now();
    // A lag of up to four periods is kept and worked off, because sleep_until() returns at once
    // for a time already past. Beyond that the missed frames are given up.
    if (next < now - period * 4) next = now;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace tess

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
  engine_ = std::make_unique<Engine>(opts.engine);
  if (window_) engine_->setRenderer(makeGlRenderer(engine_->images(), engine_->fonts()));
  engine_->loadAssets();
}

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
}

namespace {
Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return Key::Backspace;  // Android's back key arrives as Backspace
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_F1: return Key::F1;
    case SDLK_F3: return Key::F3;
    case SDLK_F7: return Key::F7;
    case SDLK_SPACE: return Key::Space;
    default: return Key::Count;
  }
}
}  // namespace

bool Host::pumpEvents() {
  if (!sdlVideo_) return true;
  if (window_) {
    int dw = 0, dh = 0;
    window_->drawableSize(dw, dh);
    engine_->setWindowSize(dw, dh);
  }
  Input& in = engine_->input();
  int winW = kDisplayW, winH = kDisplayH;
  if (window_) window_->windowSize(winW, winH);
  auto logical = [&](float wx, float wy) { return windowToLogical(winW, winH, wx, wy); };
  auto fingerPos = [&](const SDL_TouchFingerEvent& f) { return logical(f.x * float(winW), f.y * float(winH)); };
  bool keepRunning = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: keepRunning = false; break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
          Vec2 p = logical(float(ev.button.x), float(ev.button.y));
          in.pointerPress(p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
          Vec2 p = logical(float(ev.button.x), float(ev.button.y));
          in.pointerRelease(p.x, p.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) {
          Vec2 p = logical(float(ev.motion.x), float(ev.motion.y));
          in.pointerMove(p.x, p.y);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (ev.wheel.y != 0) in.wheel(ev.wheel.y > 0 ? 1 : -1);
        break;
      case SDL_FINGERDOWN: touches_.fingerDown(ev.tfinger.fingerId, fingerPos(ev.tfinger), in); break;
      case SDL_FINGERMOTION: touches_.fingerMove(ev.tfinger.fingerId, fingerPos(ev.tfinger), in); break;
      case SDL_FINGERUP: touches_.fingerUp(ev.tfinger.fingerId, fingerPos(ev.tfinger), in); break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat) in.keyPress(keyOf(ev.key.keysym.sym));
        break;
      case SDL_KEYUP: in.keyRelease(keyOf(ev.key.keysym.sym)); break;
      case SDL_TEXTINPUT: in.text(ev.text.text); break;
      default: break;
    }
  }
  return keepRunning;
}

int runDesktop(Host& host) {
  using Clock = std::chrono::steady_clock;
  Engine& engine = host.engine();
  const auto period = std::chrono::nanoseconds(1'000'000'000LL / R);
  auto next = Clock::now();
  auto secondStart = next;
  int framesThisSecond = 0;
  while (!engine.quitRequested()) {
    engine.input().newFrame();
    if (!host.pumpEvents()) break;
    engine.frame();
    host.present();
    auto workEnd = Clock::now();
    ++framesThisSecond;
    if (workEnd - secondStart >= std::chrono::seconds(1)) {
      double secs = std::chrono::duration<double>(workEnd - secondStart).count();
      double fps = framesThisSecond / secs;
      engine.setMeasuredFps(std::min(fps, double(R)));
      secondStart = workEnd;
      framesThisSecond = 0;
    }
    // Sleep until the next frame is due; after a long stall, start counting afresh
    // instead of racing to catch up.
    next += period;
    auto now = Clock::now();
    if (next < now - period * 4) next = now;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace tess

/*
 * Opens TrueType faces, measures text and renders single lines to RGBA pixels. open() appends an
 * entry to fonts_ and hands back its index, which the measuring and rendering calls turn back into
 * a face and size through entry(). An entry without a face is measured from its size alone and
 * cannot render. width() and height() treat '#' and '\n' as line ends, while renderLine() takes
 * its string as one line, so multi-line text has to go through splitLines() first.
 */
#include "platform/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

#ifndef TESSALY_FONT_FALLBACK
#define TESSALY_FONT_FALLBACK "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace tess {
namespace {

TTF_Font* ttfOf(void* p) { return static_cast<TTF_Font*>(p); }

// Code points in a UTF-8 range: every byte that is not a continuation byte starts one.
int codePoints(const char* begin, const char* end) {
  int n = 0;
  // "é" is the bytes C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, giving 1.
  for (const char* p = begin; p != end; ++p)
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
  return n;
}

bool faceIsBold(TTF_Font* f) {
  const char* style = TTF_FontFaceStyleName(f);
  if (!style) return false;
  // Tries the match at each position, so "SemiBold" and "Bold Oblique" both count; the comparison
  // stops at the terminator, so a short tail is not read past its end.
  for (const char* p = style; *p; ++p)
    if (SDL_strncasecmp(p, "bold", 4) == 0) return true;
  return false;
}

}  // namespace

Fonts::Fonts() {
  // SDL_ttf counts its initialisations: our own TTF_Init, paired with TTF_Quit in the
  // destructor, keeps the library alive for our fonts whoever else starts or stops it.
  if (TTF_Init() == 0) {
    ttfReady_ = true;
    ttfOwned_ = true;
  } else {
    debugLog(std::string("fonts: SDL_ttf did not start (") + TTF_GetError() + "); text is measured only");
  }
}

Fonts::~Fonts() {
  // Faces must be closed while SDL_ttf is still running, hence before TTF_Quit.
  for (Entry& e : fonts_)
    if (e.ttf) TTF_CloseFont(ttfOf(e.ttf));
  fonts_.clear();
  if (ttfOwned_) TTF_Quit();
}

const char* Fonts::fallbackPath() { return TESSALY_FONT_FALLBACK; }

FontId Fonts::open(const std::string& path, int size, bool bold) {
  Entry e;
  e.size = std::clamp(size, 1, 1000);
  if (ttfReady_) {
    TTF_Font* f = TTF_OpenFont(path.c_str(), e.size);
    if (f) {
      // A face that is bold by design must not get SDL_ttf's synthetic emboldening on top.
      if (bold && !faceIsBold(f)) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      e.ttf = f;
    } else {
      debugLog("fonts: cannot open '" + path + "' at size " + std::to_string(e.size) + " (" +
               TTF_GetError() + "); text is measured only");
    }
  } else {
    debugLog("fonts: cannot open '" + path + "' without SDL_ttf; text is measured only");
  }
  // The entry is stored even when no face was opened, so the id still works for measuring. Entries
  // stay until destruction, so an id keeps its meaning.
  fonts_.push_back(e);
  return FontId(fonts_.size() - 1);
}

// The pointer holds only until the next open(), which may move the vector's storage.
const Fonts::Entry* Fonts::entry(FontId f) const {
  if (f < 0 || size_t(f) >= fonts_.size()) return nullptr;
  return &fonts_[size_t(f)];
}

int Fonts::size(FontId f) const {
  const Entry* e = entry(f);
  return e ? e->size : 0;
}

bool Fonts::usable(FontId f) const {
  const Entry* e = entry(f);
  return e && e->ttf;
}

int Fonts::lineWidth(const Entry& e, const char* begin, const char* end) const {
  if (begin == end) return 0;
  // Size 20 and 5 code points give 0.6 * 20 * 5 = 60 pixels.
  if (!e.ttf) return int(std::lround(0.6 * e.size * codePoints(begin, end)));
  scratch_.assign(begin, end);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(ttfOf(e.ttf), scratch_.c_str(), &w, &h) != 0) return 0;
  return w;
}

int Fonts::width(FontId f, const std::string& text) const {
  const Entry* e = entry(f);
  if (!e) return 0;
  int best = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  const char* start = p;
  for (;; ++p) {
    if (p == end || isLineBreak(*p)) {
      best = std::max(best, lineWidth(*e, start, p));
      if (p == end) break;
      start = p + 1;
    }
  }
  return best;
}

int Fonts::height(FontId f, const std::string& text) const {
  if (!entry(f)) return 0;
  // Empty text counts as one line and "a#" as two, the same as splitLines() returns.
  int lines = 1 + int(std::count_if(text.begin(), text.end(), isLineBreak));
  return lines * lineHeight(f);
}

int Fonts::lineHeight(FontId f) const {
  const Entry* e = entry(f);
  if (!e) return 0;
  // Size 16 gives 19.2, rounded up to 20.
  if (!e->ttf) return int(std::ceil(1.2 * e->size));
  return std::max(TTF_FontHeight(ttfOf(e->ttf)), TTF_FontLineSkip(ttfOf(e->ttf)));
}

bool Fonts::renderLine(FontId f, const std::string& line, std::vector<uint8_t>& rgba, int& w, int& h) const {
  w = h = 0;
  rgba.clear();
  const Entry* e = entry(f);
  if (!e || !e->ttf || line.empty()) return false;
  SDL_Surface* raw = TTF_RenderUTF8_Blended(ttfOf(e->ttf), line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!raw) return false;
  // On a little-endian machine this packed format lies in memory as R, G, B, A bytes.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  w = s->w;
  h = s->h;
  rgba.resize(size_t(w) * size_t(h) * 4);
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const auto* src = static_cast<const uint8_t*>(s->pixels);
  // Surface rows may be padded to s->pitch bytes; taking w * 4 bytes from each leaves the output
  // tightly packed.
  for (int row = 0; row < h; ++row)
    std::memcpy(rgba.data() + size_t(row) * size_t(w) * 4, src + size_t(row) * size_t(s->pitch), size_t(w) * 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return w > 0 && h > 0;
}

std::vector<std::string> Fonts::splitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (isLineBreak(c))
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  return lines;
}

}  // namespace tess

#pragma once
// TrueType fonts through SDL_ttf: open at a size, measure text, render it to pixels.
// '#' in a text starts a new line. Without a font file it still measures (an estimate),
// so layout code and tests work everywhere; rendering then yields nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace tess {

class Fonts {
 public:
  /// Starts SDL_ttf for this instance (counted, so instances may overlap).
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  /// Opens `path` at `size` (bold); on failure logs one line and returns a font that only
  /// measures. Never returns kNone.
  FontId open(const std::string& path, int size, bool bold = true);
  /// Point size a font was opened at (0 for an unknown id).
  int size(FontId f) const;
  /// True when the font can render (not only measure).
  bool usable(FontId f) const;
  /// Width and height of a text, all lines together.
  int width(FontId f, const std::string& text) const;
  int height(FontId f, const std::string& text) const;
  /// Distance from one line of text to the next.
  int lineHeight(FontId f) const;
  /// Renders one line of text in white as RGBA8 (alpha carries the glyph coverage).
  bool renderLine(FontId f, const std::string& line, std::vector<uint8_t>& rgba, int& w, int& h) const;

  /// The lines of a text, empty ones included.
  static std::vector<std::string> splitLines(const std::string& text);
  /// True for the characters that end a line of text ('#', and '\n' from code).
  static bool isLineBreak(char c) { return c == '#' || c == '\n'; }
  /// Path of the system font found by the build (DejaVu Sans Bold).
  static const char* fallbackPath();

 private:
  struct Entry {
    void* ttf = nullptr;  // TTF_Font*
    int size = 0;
  };
  int lineWidth(const Entry& e, const char* begin, const char* end) const;
  const Entry* entry(FontId f) const;

  std::vector<Entry> fonts_;
  bool ttfReady_ = false;  // SDL_ttf can be used
  bool ttfOwned_ = false;  // we called TTF_Init, so we call TTF_Quit
  mutable std::string scratch_;  // one line at a time for SDL_ttf, reused so measuring allocates nothing
};

}  // namespace tess

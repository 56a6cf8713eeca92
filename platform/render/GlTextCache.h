#pragma once
// Text lines rendered once into GL textures and kept while they are drawn. A line not drawn
// for a couple of seconds is evicted, so a changing counter does not pile up textures and a
// steady frame finds every line it draws without rendering or allocating.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"

namespace tess {

class Fonts;

/// Cache of (font, line) -> texture, with white glyphs in premultiplied alpha.
class GlTextCache {
 public:
  /// Frames a line stays cached without being drawn (about two seconds).
  static constexpr uint64_t kKeepFrames = 2 * R;

  GlTextCache() = default;
  ~GlTextCache();
  GlTextCache(const GlTextCache&) = delete;
  GlTextCache& operator=(const GlTextCache&) = delete;

  /// Entry id of a line (rendered on first use) with its texture size, or -1 when the line
  /// cannot be drawn (empty, or a font that only measures).
  int find(const Fonts& fonts, FontId font, std::string_view line, uint64_t frame, int& w, int& h);
  /// Texture of an entry id (0 when gone).
  GLuint texture(int id) const;
  /// Drops the lines not used since `frame - kKeepFrames`.
  void evict(uint64_t frame);
  /// Drops every line.
  void clear();
  /// Number of cached lines.
  int size() const { return int(index_.size()); }

 private:
  struct Entry {
    GLuint tex = 0;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    std::string key;
  };
  std::unordered_map<std::string, int> index_;
  std::vector<Entry> entries_;
  std::vector<int> free_;
  std::string key_, line_;
  std::vector<uint8_t> pixels_;
};

}  // namespace tess

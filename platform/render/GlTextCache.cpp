/*
 * Turns a font and a line of text into a GL texture on first request and returns an integer slot
 * for it. The index maps each key to a slot, and slots emptied by evict are reused by find, so the
 * ids of surviving lines do not move. find stamps a line with the caller's frame number, which
 * evict later compares. Rendering, evicting and destroying all need the GL context current.
 */
#include "platform/render/GlTextCache.h"

#include <cstring>

#include "platform/render/Fonts.h"

namespace tess {

GlTextCache::~GlTextCache() { clear(); }

int GlTextCache::find(const Fonts& fonts, FontId font, std::string_view line, uint64_t frame, int& w, int& h) {
  w = h = 0;
  if (line.empty() || !fonts.usable(font)) return -1;
  // The key is the font id's bytes followed by the text; key_ keeps its capacity between calls.
  key_.assign(reinterpret_cast<const char*>(&font), sizeof font);
  key_.append(line);
  auto it = index_.find(key_);
  if (it != index_.end()) {
    Entry& e = entries_[size_t(it->second)];
    e.lastUsed = frame;
    w = e.w;
    h = e.h;
    // A remembered failure has no texture, so it gives -1 here without another attempt.
    return e.tex ? it->second : -1;
  }

  Entry e;
  e.key = key_;
  e.lastUsed = frame;
  line_.assign(line);
  int tw = 0, th = 0;
  if (fonts.renderLine(font, line_, pixels_, tw, th)) {
    // Glyphs come as white with coverage in alpha; premultiplied, colour follows coverage.
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
      unsigned a = pixels_[i + 3];
      // Adding 127 rounds to nearest: white 255 at alpha 128 gives (32640 + 127) / 255 = 128.
      for (int c = 0; c < 3; ++c) pixels_[i + size_t(c)] = uint8_t((pixels_[i + size_t(c)] * a + 127) / 255);
    }
    glGenTextures(1, &e.tex);
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.w = tw;
    e.h = th;
  }
  // A line that cannot be rendered is remembered too, so it is not tried again every frame.
  int id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
    entries_[size_t(id)] = std::move(e);
  } else {
    id = int(entries_.size());
    entries_.push_back(std::move(e));
  }
  // The entry was moved into its slot, so the key and size are read back from there.
  index_.emplace(entries_[size_t(id)].key, id);
  w = entries_[size_t(id)].w;
  h = entries_[size_t(id)].h;
  return entries_[size_t(id)].tex ? id : -1;
}

GLuint GlTextCache::texture(int id) const {
  if (id < 0 || size_t(id) >= entries_.size()) return 0;
  return entries_[size_t(id)].tex;
}

void GlTextCache::evict(uint64_t frame) {
  // The subtraction below is unsigned and would wrap to a huge number in the first frames,
  // evicting every line.
  if (frame < kKeepFrames) return;
  uint64_t oldest = frame - kKeepFrames;
  for (auto it = index_.begin(); it != index_.end();) {
    Entry& e = entries_[size_t(it->second)];
    if (e.lastUsed >= oldest) {
      ++it;
      continue;
    }
    if (e.tex) glDeleteTextures(1, &e.tex);
    free_.push_back(it->second);
    // Zeroing the slot makes texture() return 0 for the old id and keeps clear() from deleting the
    // texture twice.
    e = Entry{};
    it = index_.erase(it);
  }
}

void GlTextCache::clear() {
  for (Entry& e : entries_)
    if (e.tex) glDeleteTextures(1, &e.tex);
  entries_.clear();
  free_.clear();
  index_.clear();
}

}  // namespace tess

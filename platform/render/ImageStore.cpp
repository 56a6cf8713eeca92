#include "platform/render/ImageStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace tess {
namespace {

// Reads a PNG (or any format SDL_image knows) into tightly packed R,G,B,A rows, top row first.
bool loadRgba(const std::string& path, Image& img, std::string& error) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    error = IMG_GetError();
    return false;
  }
  // ABGR8888 is packed little-endian, so the bytes in memory are R, G, B, A.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  if (s->w <= 0 || s->h <= 0) {
    SDL_FreeSurface(s);
    error = "empty image";
    return false;
  }
  img.width = s->w;
  img.height = s->h;
  img.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const auto* src = static_cast<const uint8_t*>(s->pixels);
  for (int row = 0; row < s->h; ++row)
    std::memcpy(img.rgba.data() + size_t(row) * size_t(s->w) * 4, src + size_t(row) * size_t(s->pitch),
                size_t(s->w) * 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

// Frame count and frame size from the strip's width; a strip that does not divide evenly keeps
// the whole-pixel frame width and ignores the remainder on the right.
void fixFrames(Image& img) {
  if (img.frames < 1) img.frames = 1;
  if (img.frames > img.width) img.frames = img.width > 0 ? img.width : 1;
  img.frameW = img.width / img.frames;
  img.frameH = img.height;
}

int wrapFrame(int frame, int frames) {
  if (frames <= 1) return 0;
  int f = frame % frames;
  return f < 0 ? f + frames : f;
}

}  // namespace

bool ImageStore::loadPng(const std::string& path, int maxW, int maxH, size_t maxBytes, Image& out,
                         std::string& why) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) {
    why = "cannot read " + path;
    return false;
  }
  const auto size = f.tellg();
  if (size < 0 || size_t(size) > maxBytes) {
    why = "file too large";
    return false;
  }
  // The PNG signature, then the IHDR chunk: width and height, big-endian, at bytes 16 and 20.
  unsigned char head[24] = {};
  f.seekg(0);
  f.read(reinterpret_cast<char*>(head), sizeof head);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.gcount() != std::streamsize(sizeof head) || std::memcmp(head, kSignature, 8) != 0 ||
      std::memcmp(head + 12, "IHDR", 4) != 0) {
    why = "not a PNG file";
    return false;
  }
  auto be32 = [&](int at) {
    return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) | head[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > uint32_t(maxW) || h > uint32_t(maxH)) {
    why = "picture of the wrong size";
    return false;
  }
  Image img;
  if (!loadRgba(path, img, why)) return false;
  img.frames = 1;
  fixFrames(img);
  img.xorigin = float(img.width) * 0.5f;
  img.yorigin = float(img.height) * 0.5f;
  out = std::move(img);
  return true;
}

Image ImageStore::makePlaceholder(const std::string& name, int w, int h) {
  Image img;
  img.name = name;
  img.width = w > 0 ? w : 64;
  img.height = h > 0 ? h : 64;
  img.frames = 1;
  img.frameW = img.width;
  img.frameH = img.height;
  img.xorigin = float(img.width) * 0.5f;
  img.yorigin = float(img.height) * 0.5f;
  img.placeholder = true;
  img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
  // Magenta and dark grey squares of 8 pixels: impossible to mistake for real art.
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      bool odd = ((x / 8) + (y / 8)) % 2 != 0;
      uint8_t* p = img.rgba.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
      p[0] = odd ? 0x30 : 0xFF;
      p[1] = odd ? 0x30 : 0x00;
      p[2] = odd ? 0x30 : 0xFF;
      p[3] = 0xFF;
    }
  }
  return img;
}

void ImageStore::loadAll(const std::string& assetDir) {
  std::string manifest = assetDir + "/sprites.txt";
  std::ifstream in(manifest);
  if (!in) {
    debugLog("images: no sprite manifest at " + manifest);
    return;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string name, file;
    if (!(fields >> name)) continue;  // blank or comment
    Image img;
    img.name = name;
    float xo = 0, yo = 0;
    int frames = 1;
    if (!(fields >> file >> frames >> xo >> yo)) {
      debugLog("images: " + manifest + ":" + std::to_string(lineNo) +
               ": expected 'name file frames xorigin yorigin'");
      continue;
    }
    std::string error;
    if (!loadRgba(assetDir + "/" + file, img, error)) {
      debugLog("images: cannot load '" + name + "' from " + assetDir + "/" + file + ": " + error);
      add(makePlaceholder(name, 64, 64));
      continue;
    }
    int density = 1;
    if (fields >> density) {
      // The picture must split into whole units and whole frames.
      if (density < 1 || density > 8 || img.width % (density * std::max(frames, 1)) != 0 || img.height % density != 0) {
        debugLog("images: '" + name + "' does not divide by its density " + std::to_string(density) +
                 "; shown at one pixel a unit");
        density = 1;
      }
    }
    img.density = density;
    img.width /= density;
    img.height /= density;
    img.frames = frames;
    img.xorigin = xo;
    img.yorigin = yo;
    add(std::move(img));
  }
}

ImageId ImageStore::find(const std::string& name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  debugLog("images: no image named '" + name + "', using a placeholder");
  return add(makePlaceholder(name, 64, 64));
}

ImageId ImageStore::add(Image img) {
  if (img.density < 1) img.density = 1;
  size_t expected = size_t(std::max(img.pixelWidth(), 0)) * size_t(std::max(img.pixelHeight(), 0)) * 4;
  if (img.width <= 0 || img.height <= 0 || img.rgba.size() != expected) {
    debugLog("images: '" + img.name + "' has no valid pixels (" + std::to_string(img.width) + "x" +
             std::to_string(img.height) + "), using a placeholder");
    img = makePlaceholder(img.name, 64, 64);
  }
  fixFrames(img);
  if (!img.name.empty()) {
    if (auto it = byName_.find(img.name); it != byName_.end()) {
      // Same name again (a reload or a regenerated image): replace in place, keep the id,
      // and bump the version so backends upload the new pixels.
      Image& old = images_[size_t(it->second)];
      img.version = old.version + 1;
      old = std::move(img);
      return it->second;
    }
  }
  img.version = 1;
  ImageId id = ImageId(images_.size());
  if (!img.name.empty()) byName_.emplace(img.name, id);
  images_.push_back(std::move(img));
  return id;
}

const Image* ImageStore::get(ImageId id) const {
  if (id < 0 || size_t(id) >= images_.size()) return nullptr;
  return &images_[size_t(id)];
}

namespace {
/// Alpha at a point of a frame given in units from its top-left (inside the frame).
uint8_t alphaAtUnits(const Image& img, int frame, float ux, float uy) {
  const int d = img.density;
  const int x = (wrapFrame(frame, img.frames) * img.frameW) * d + std::min(int(ux * float(d)), img.frameW * d - 1);
  const int y = std::min(int(uy * float(d)), img.pixelHeight() - 1);
  return img.rgba[(size_t(y) * size_t(img.pixelWidth()) + size_t(x)) * 4 + 3];
}
}  // namespace

uint8_t ImageStore::alphaAt(ImageId id, int frame, int px, int py) const {
  const Image* img = get(id);
  if (!img || px < 0 || py < 0 || px >= img->frameW || py >= img->frameH) return 0;
  // The middle of that unit's square of pixels.
  return alphaAtUnits(*img, frame, float(px) + 0.5f, float(py) + 0.5f);
}

bool ImageStore::hitTest(ImageId id, int frame, float x, float y, float xs, float ys, float angle) const {
  const Image* img = get(id);
  if (!img || xs == 0 || ys == 0 || !std::isfinite(x) || !std::isfinite(y)) return false;
  // Undo the drawing transform: the sprite is scaled, then turned counter-clockwise on a
  // y-down screen, so turning back is the rotation by +angle in y-down coordinates.
  float a = degToRad(angle);
  float c = std::cos(a), s = std::sin(a);
  float lx = x * c - y * s;
  float ly = x * s + y * c;
  float px = lx / xs + img->xorigin;
  float py = ly / ys + img->yorigin;
  if (!(px >= 0 && py >= 0 && px < float(img->frameW) && py < float(img->frameH))) return false;
  return alphaAtUnits(*img, frame, px, py) > 0;
}

}  // namespace tess

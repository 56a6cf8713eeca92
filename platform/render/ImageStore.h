#pragma once
// Loaded images: sprite strips with their frames, origins and alpha hit masks. Pixels stay
// on the CPU here (for hit tests and for the backends to upload); it knows no GL.
//
// The art generator writes assets/sprites.txt, one line an image:
//   name file frames xorigin yorigin [density]
// Sizes and origins are in world units (what the game measures and draws with); an image drawn
// at density 2 has two pixels per unit each way, so it stays sharp when the camera zooms in.
// A missing manifest or image gives one line on stderr and a placeholder of the same name.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"

namespace tess {

struct Image {
  std::string name;
  int width = 0, height = 0;  ///< size of the whole strip, in units
  int frames = 1;
  int frameW = 0, frameH = 0;  ///< size of a frame, in units
  float xorigin = 0, yorigin = 0;
  int density = 1;            ///< pixels per unit, each way
  std::vector<uint8_t> rgba;  ///< pixelWidth() * pixelHeight() * 4, top row first
  int pixelWidth() const { return width * density; }
  int pixelHeight() const { return height * density; }
  bool placeholder = false;
  uint32_t version = 0;       ///< bumped when pixels change, so backends re-upload
};

class ImageStore {
 public:
  /// Loads every image of the manifest in `assetDir`. Never throws.
  void loadAll(const std::string& assetDir);
  /// Id of a named image; an unknown name gets a placeholder image (logged once).
  ImageId find(const std::string& name);
  /// Adds an image built in code (a placeholder or a test fixture).
  ImageId add(Image img);
  /// The image of an id, or nullptr.
  const Image* get(ImageId id) const;
  /// Number of images, placeholders included.
  int count() const { return int(images_.size()); }
  /// Alpha of the pixel at (px, py) of a frame, in image pixels from its top-left; 0 outside.
  uint8_t alphaAt(ImageId id, int frame, int px, int py) const;
  /// True when the point (x, y), relative to an image drawn at the origin with scale and
  /// angle, hits a non-transparent pixel of the frame.
  bool hitTest(ImageId id, int frame, float x, float y, float xs, float ys, float angle) const;

  /// Reads a PNG file from outside the art set (a saved scene's thumbnail) into `out`, with its
  /// origin in the middle. Refused unread, with the reason, when the file is larger than
  /// `maxBytes` or its header gives more than maxW x maxH pixels: such a file is not ours.
  static bool loadPng(const std::string& path, int maxW, int maxH, size_t maxBytes, Image& out, std::string& why);

  /// A visible magenta checker of w x h with its origin in the middle.
  static Image makePlaceholder(const std::string& name, int w, int h);

 private:
  std::vector<Image> images_;
  std::unordered_map<std::string, ImageId> byName_;
};

}  // namespace tess

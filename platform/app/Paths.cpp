/*
 * Finds the program's folder through SDL and saves raw RGBA pixels as PNG through a temporary SDL
 * surface.
 */
#include "platform/app/Paths.h"

#include <SDL.h>
#include <SDL_image.h>

namespace tess {

std::string executableDir() {
  std::string base = "./";
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  }
  return base;
}

bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& why) {
  // Multiplied as size_t, so large dimensions do not overflow int.
  if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) {
    why = "no pixels";
    return false;
  }
  // The surface borrows the caller's pixels without copying them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    why = SDL_GetError();
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) why = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace tess

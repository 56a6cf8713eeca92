#include "assets/gen/ItemShapes.h"

#include "items/ItemShapes.h"

namespace tess::artgen {

// The shapes come from the game's own item table, so the images cannot drift from the bodies.
const std::vector<ItemShape>& itemShapes() {
  static const std::vector<ItemShape> shapes = [] {
    std::vector<ItemShape> out;
    constexpr std::string_view kPrefix = "map_item_box2D_";
    for (const ItemKind& k : itemKinds()) {
      ItemShape s;
      std::string_view cls = k.cls;
      if (cls.substr(0, kPrefix.size()) == kPrefix) cls.remove_prefix(kPrefix.size());
      s.suffix = std::string(cls);
      for (const auto& piece : k.pieces) {
        std::vector<Pt> pts;
        for (const Vec2& v : piece) pts.emplace_back(v.x, v.y);
        s.pieces.push_back(std::move(pts));
      }
      s.radius = k.radius;
      out.push_back(std::move(s));
    }
    return out;
  }();
  return shapes;
}

}  // namespace tess::artgen

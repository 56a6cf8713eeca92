#pragma once
// Finding what the Logic tools act on under the pointer. A connector joins any physics element
// (items and terrain alike); a behaviour goes to a physics item. The pointer hits an element the
// way a focusing tap does: on its image's mask, or inside its outline for terrain.
#include "platform/scene/Handle.h"

namespace tess {

class Engine;
class World;
class map;
class map_item;

/// True for an element a connector can join.
bool pick_isConnectable(const map& m);
/// The connectable element under the pointer (the last in element order), or nullptr.
map* pick_connectableUnderPointer(World& w);
/// The physics item under the pointer (the last in element order), or nullptr.
map_item* pick_itemUnderPointer(World& w);
/// Shows or hides the highlight of a picked element: its image at 1.1 times, or back at 1.
void pick_highlight(World& w, Handle h, bool on);
/// The red pointer arrow from the middle of the world view's right edge to a world point, as
/// focus draws it.
void pick_drawArrowTo(Engine& e, float x, float y);

}  // namespace tess

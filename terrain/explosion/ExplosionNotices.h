#pragma once
// What an explosion raises for the screen effects above the terrain layer.
namespace tess {

/// An explosion starts a shockwave ring on the screen: its centre relative to camera 0's view
/// origin, world units, and how many frames after its start the slot is freed. The effects answer
/// with the slot taken (0 to 3), or leave -1 when every slot is busy or there are no effects.
struct ShockwaveRequested {
  float x = 0, y = 0;
  int deadTime = 0;
  int slot = -1;
};

}  // namespace tess

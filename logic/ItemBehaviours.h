#pragma once
// What the Logic tools' behaviours do to an item while the world runs. The item carries their
// state (items/Item.h) and raises a notice in its main phase and from its contact hook; the
// handlers registered in LogicClasses.cpp call these.
//
//   mover      drives the body along the saved path, a fraction of a segment a frame, and at
//              the end restarts, loops or turns back (or, with no end mode, stays at the end);
//   rotator    pins the body where the run (or the last drag) left it and spins it; with a mover
//              it only spins;
//   destroyer  removes the items it touches: those placed during the run for good, the kept ones
//              until the stop.
namespace tess {

class map;
class map_item;

/// The mover's step of one frame (nothing without a saved path).
void mover_step(map_item& item);
/// The rotator's step of one frame, after the mover's.
void rotator_step(map_item& item);
/// The element class a destroyer removes on contact: every item (rigid objects, engines,
/// creators, bombs). Terrain is not among them, so a destroyer never eats the ground.
bool destroyer_removes(const map& other);
/// A destroyer item touched `other` during the physics step.
void destroyer_touch(map_item& item, map& other);

}  // namespace tess

// The item's hooks for the three behaviours of the Logic tools. map_item calls them in order
// (mover, then rotator, in the main phase; the destroyer from the contact hook) on items whose
// behaviour flag is raised. The behaviours' runtime lives with the tools that give them, in
// logic/: until a tool is there its step does nothing, and each step below then forwards to it.
#include "items/Item.h"

namespace tess {

void map_item::movinator_step() {}

void map_item::rotator_step() {}

void map_item::destroyer_contact(map& /*other*/) {}

}  // namespace tess

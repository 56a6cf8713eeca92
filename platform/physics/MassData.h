#pragma once
// The mass of a dynamic body, summed in double from its fixtures and handed to the engine whole.
//
// Box2D sums a body's inertia about the body origin in float and then takes off mass × (distance
// of the centre of mass)², checking that what is left stays positive. When the pieces lie far
// from the origin against their size (a small first piece at the end of a long terrain while the
// body is being built, or an origin far off) that subtraction cancels to zero or less and the
// check ends the program. So the wrapper never lets the engine sum a dynamic body's mass: an
// engine call that would (a fixture made or destroyed, the type or the fixed rotation changed)
// runs with the densities at zero, and the mass is set afterwards from a sum in double. A body
// whose inertia the engine cannot hold gets none and does not turn.
#include <box2d/box2d.h>

#include <vector>

namespace tess::physics_mass {

/// Sets the mass, centre of mass and inertia of a dynamic body from its fixtures (other bodies
/// are left alone). True when the body can turn: it is dynamic, not of fixed rotation, and its
/// inertia about its centre of mass is one the engine can hold.
bool apply(b2Body& body);

/// Sets every fixture's density to zero, keeping the densities in `saved` in list order.
void zeroDensities(b2Body& body, std::vector<float>& saved);

/// Gives the fixtures back their densities from `saved`, in list order, passing over the entry
/// at `removed` (the place of a fixture destroyed since, or −1).
void restoreDensities(b2Body& body, const std::vector<float>& saved, int removed = -1);

}  // namespace tess::physics_mass

/*
 * Appends begin-contact fixture pairs to a list whose first 256 entries need no reallocation.
 */
#include "platform/physics/ContactCollector.h"

namespace tess {

ContactCollector::ContactCollector() { pairs_.reserve(256); }

void ContactCollector::BeginContact(b2Contact* contact) {
  pairs_.emplace_back(contact->GetFixtureA(), contact->GetFixtureB());
}

}  // namespace tess

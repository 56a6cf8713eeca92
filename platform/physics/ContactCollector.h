#pragma once
// Collects the fixture pairs that begin to touch during a step. It only records: the world turns
// the pairs into handles and owners after the step, and nothing is created or destroyed here.
#include <box2d/box2d.h>

#include <utility>
#include <vector>

namespace tess {

/// The engine's contact listener: remembers each begin-contact pair of the running step.
class ContactCollector final : public b2ContactListener {
 public:
  ContactCollector();

  /// Forgets the pairs of the previous step (the capacity stays).
  void clear() { pairs_.clear(); }
  /// The pairs recorded since clear().
  const std::vector<std::pair<b2Fixture*, b2Fixture*>>& pairs() const { return pairs_; }

  /// Called by the engine inside the step.
  void BeginContact(b2Contact* contact) override;

 private:
  std::vector<std::pair<b2Fixture*, b2Fixture*>> pairs_;
};

}  // namespace tess

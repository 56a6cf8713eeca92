// The particle grid's counting sort and the store it sorts: after a build every particle sits in
// its cell's range with all fields moved together, and the validation check sees a broken order.
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Random.h"
#include "platform/particles/ParticleGrid.h"
#include "platform/particles/ParticleStore.h"

namespace tess {
namespace {

TEST(ParticleGrid, BuildSortsEveryFieldIntoCellOrderAndTheCheckSeesABrokenOne) {
  ParticleStore store;
  Random random;
  random.seed(7);
  for (int i = 0; i < 500; ++i) {
    const float x = float(random.range(-40.0, 40.0)), y = float(random.range(-5.0, 30.0));
    // The velocity carries the position, so the fields can be seen to travel together.
    store.push(x, y, x, y, uint32_t(i), Color{}, 0);
  }
  ASSERT_TRUE(store.consistent());
  ParticleGrid grid;
  grid.build(store, 0.8f);
  EXPECT_TRUE(store.consistent());
  EXPECT_EQ(store.size(), 500);
  EXPECT_TRUE(grid.sorted(store));
  EXPECT_GT(grid.cols() * grid.rows(), 100);
  for (int i = 0; i < store.size(); ++i) {
    EXPECT_EQ(store.vx[size_t(i)], store.x[size_t(i)]);
    EXPECT_EQ(store.oy[size_t(i)], store.y[size_t(i)]);
  }

  // The first and the last particle (the first and the last occupied cell) swapped: out of order.
  const size_t last = size_t(store.size() - 1);
  std::swap(store.ox[0], store.ox[last]);
  std::swap(store.oy[0], store.oy[last]);
  EXPECT_FALSE(grid.sorted(store));

  store.vx.pop_back();
  EXPECT_FALSE(store.consistent());
}

}  // namespace
}  // namespace tess

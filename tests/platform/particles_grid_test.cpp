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
  // Scattered at random over many chunks of the sort, sorted on one thread and on four: the
  // same order (a stable sort), every field moved with its particle.
  ParticleStore stores[2];
  ParticleGrid grids[2];
  for (int k = 0; k < 2; ++k) {
    Random random;
    random.seed(7);
    for (int i = 0; i < 5000; ++i) {
      const float x = float(random.range(-40.0, 40.0)), y = float(random.range(-5.0, 30.0));
      // The velocity carries the position and the flags the index, so the fields can be seen
      // to travel together (and equal particles keep their order).
      stores[k].push(x, y, x, y, uint32_t(i), Color{}, uint32_t(i % 3));
    }
    ASSERT_TRUE(stores[k].consistent());
    ParticleTeam team;
    team.setThreads(k == 0 ? 1 : 4);
    grids[k].build(team, stores[k], 0.8f);
  }
  ParticleStore& store = stores[0];
  ParticleGrid& grid = grids[0];
  EXPECT_TRUE(store.consistent());
  EXPECT_EQ(store.size(), 5000);
  EXPECT_TRUE(grid.sorted(store));
  EXPECT_TRUE(grids[1].sorted(stores[1]));
  EXPECT_GT(grid.cols() * grid.rows(), 100);
  EXPECT_GT(grid.bandCount(), 4);
  const uint32_t* start = grid.cellStart();
  for (int i = 0; i < store.size(); ++i) {
    EXPECT_EQ(store.vx[size_t(i)], store.x[size_t(i)]);
    EXPECT_EQ(store.oy[size_t(i)], store.y[size_t(i)]);
    EXPECT_EQ(store.group[size_t(i)], store.flags[size_t(i)] % 3);
    EXPECT_EQ(stores[1].flags[size_t(i)], store.flags[size_t(i)]);
  }
  // Within a cell the particles keep the order they had.
  for (int c = 0; c < grid.cols() * grid.rows(); ++c)
    for (uint32_t i = start[c] + 1; i < start[c + 1]; ++i) EXPECT_LT(store.flags[i - 1], store.flags[i]);
  // The bands cover the rows and the particles once each, in order.
  for (int32_t b = 0; b < grid.bandCount(); ++b) {
    const GridBand& band = grid.band(b);
    EXPECT_LT(band.row0, band.row1);
    EXPECT_EQ(band.row0, b == 0 ? 0 : grid.band(b - 1).row1);
    EXPECT_EQ(band.first, start[size_t(band.row0) * size_t(grid.cols())]);
  }
  EXPECT_EQ(grid.band(grid.bandCount() - 1).row1, grid.rows());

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

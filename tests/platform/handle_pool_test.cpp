// The generational handle pool: ids that go stale when freed and stay stale when the slot is
// reused, deferred freeing, the generation wrap, and ids of different kinds that do not mix.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/HandlePool.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace tess {
namespace {

using ThingId = Id<struct ThingTag>;

TEST(HandlePool, FreedIdsStayStaleWhenTheirSlotIsReused) {
  HandlePool<ThingId, std::string> pool;
  const ThingId a = pool.add("a"), b = pool.add("b");
  EXPECT_NE(a, b);
  EXPECT_EQ(*pool.get(a), "a");
  EXPECT_TRUE(pool.remove(a));
  EXPECT_EQ(pool.get(a), nullptr);
  EXPECT_FALSE(pool.remove(a));  // a second free does nothing

  const ThingId c = pool.add("c");
  EXPECT_EQ(c.index, a.index);  // the slot is reused ...
  EXPECT_NE(c, a);              // ... under a new generation
  EXPECT_EQ(pool.get(a), nullptr);
  EXPECT_FALSE(pool.remove(a));
  EXPECT_EQ(*pool.get(c), "c");  // and the stale id did not free the newcomer
  EXPECT_EQ(*pool.get(b), "b");
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool.idAt(a.index), c);

  EXPECT_EQ(pool.get(ThingId{}), nullptr);
  EXPECT_EQ(pool.get(ThingId{57, 1}), nullptr);  // past the last slot
  pool.clear();
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_EQ(pool.get(b), nullptr);
  EXPECT_TRUE(pool.consistent());
}

TEST(HandlePool, RetiredIdsGoStaleAtOnceWhileTheirValueLivesUntilRecycled) {
  HandlePool<ThingId, std::unique_ptr<int>> pool;
  const ThingId a = pool.add(std::make_unique<int>(7));
  int* object = pool.get(a)->get();
  EXPECT_TRUE(pool.retire(a));
  EXPECT_EQ(pool.get(a), nullptr);
  EXPECT_FALSE(pool.retire(a));
  ASSERT_NE(pool.retiredAt(a.index), nullptr);
  EXPECT_EQ(pool.retiredAt(a.index)->get(), object);  // still there for whoever runs on it
  EXPECT_EQ(*object, 7);

  const ThingId b = pool.add(std::make_unique<int>(8));
  EXPECT_NE(b.index, a.index);  // a retired slot is not handed out before recycle()
  pool.recycle();
  EXPECT_FALSE(pool.hasRetired());
  EXPECT_EQ(pool.retiredAt(a.index), nullptr);
  const ThingId c = pool.add(nullptr);
  EXPECT_EQ(c.index, a.index);
  EXPECT_EQ(pool.get(a), nullptr);
  EXPECT_EQ(**pool.get(b), 8);
  EXPECT_TRUE(pool.consistent());
}

TEST(HandlePool, GenerationsWrapPastTheirLimitAndNeverBecomeTheNullId) {
  HandlePool<ThingId, int, 3> pool;
  std::vector<uint32_t> generations;
  for (int i = 0; i < 7; ++i) {
    const ThingId id = pool.add(i);
    EXPECT_EQ(id.index, 0u);
    EXPECT_FALSE(id.isNull());
    generations.push_back(id.generation);
    pool.remove(id);
  }
  EXPECT_EQ(generations, (std::vector<uint32_t>{1, 2, 3, 1, 2, 3, 1}));
  // The full-width pools wrap the same way.
  EXPECT_EQ((HandlePool<ThingId, int>::nextGeneration(0xFFFFFFFFu)), 1u);
  EXPECT_EQ((HandlePool<ThingId, int>::nextGeneration(41u)), 42u);
}

// Ids of one kind neither convert to another kind nor to or from numbers, so the owners'
// calls take only their own.
template <class A, class B>
constexpr bool kConverts = std::is_convertible_v<A, B> || std::is_convertible_v<B, A>;
static_assert(!kConverts<BodyId, JointId> && !kConverts<BodyId, FixtureId> && !kConverts<FixtureId, JointId>);
static_assert(!kConverts<Handle, BodyId> && !kConverts<TargetId, BufferId> && !kConverts<Handle, TargetId>);
static_assert(!kConverts<TargetId, int32_t> && !kConverts<Handle, uint64_t> && !kConverts<BodyId, bool>);
static_assert(!std::is_constructible_v<JointId, BodyId> && !std::is_constructible_v<Handle, TargetId>);

template <class T>
concept WorldTakes = requires(World& w, T id) { w.get(id); };
template <class T>
concept PhysicsTakes = requires(PhysicsWorld& p, T id) { p.destroyBody(id); };
template <class T>
concept RendererTakes = requires(Renderer& r, T id) { r.freeTarget(id); };
static_assert(WorldTakes<Handle> && !WorldTakes<BodyId> && !WorldTakes<uint64_t>);
static_assert(PhysicsTakes<BodyId> && !PhysicsTakes<JointId> && !PhysicsTakes<Handle>);
static_assert(RendererTakes<TargetId> && !RendererTakes<BufferId> && !RendererTakes<int32_t>);

TEST(HandlePool, IdsPackIntoOneNumberAndNoneIsTheNullIdOfEveryKind) {
  const Handle h{5, 9};
  EXPECT_EQ(h.packed(), (uint64_t(9) << 32) | 5u);
  EXPECT_EQ(Handle::unpack(h.packed()), h);
  const TargetId noTarget = kNone;
  const BodyId noBody = kNone;
  EXPECT_TRUE(noTarget.isNull());
  EXPECT_TRUE(noBody.isNull());
  EXPECT_FALSE(static_cast<bool>(Handle{}));
  const ImageId noImage = kNone;  // the plain table indices take -1
  EXPECT_EQ(noImage, -1);
}

}  // namespace
}  // namespace tess

/*
 * Exercises a component pool under its three policies for a request made when its members are
 * busy: restart the next in turn, grow, or return null. The fixture builds a template node and a
 * holder node, configures the pool and warms it up; each test then compares the references handed
 * out with the pool's counters.
 */
#include "core/object_pool.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"

#include "engine/content/type_info.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// A pooled marker that counts its starts.
class PoolTestMarker : public PoolableComponent {
public:
    void PoolStart() override { ++starts; }
    int starts = 0;
};
ENGINE_REGISTER(PoolTestMarker, PoolableComponent);

class Pools : public testing::Test {
protected:
    ObjectPool<PoolTestMarker>& MakePool(PoolingMode mode, int count) {
        auto original = app.ActiveScene().CreateNode("marker");
        original->SetActive(false);
        auto marker = original->AddComponent<PoolTestMarker>();
        auto holder = app.ActiveScene().CreateNode("pool");
        auto pool = holder->AddComponent<ObjectPool<PoolTestMarker>>();
        pool->templateComponent = marker;
        pool->mode = mode;
        pool->prewarmCount = count;
        // Warmup comes after the template, mode and count are in place, since it fills the pool
        // from them.
        pool->Warmup();
        return *pool.Get();
    }
    engine::Application app;
};

TEST_F(Pools, RingBufferHandsOutInTurnAndRestartsBusyOnes) {
    auto& pool = MakePool(PoolingMode::AlwaysRingBuffer, 3);
    EXPECT_EQ(pool.GetActiveCount(), 0);
    auto first = pool.Get();
    pool.Get();
    pool.Get();
    // All three members are out, so the fourth Get wraps round to the first and starts it again
    // while it is still active, hence 2 starts.
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(first->starts, 2);
    EXPECT_EQ(pool.Count(), 3);
}

TEST_F(Pools, ExpandingPoolTakesAFreeOneThenGrows) {
    auto& pool = MakePool(PoolingMode::ExpandAsNeeded, 2);
    auto first = pool.Get();
    auto second = pool.Get();
    EXPECT_NE(first, second);
    first->SetActive(false);
    EXPECT_EQ(pool.Get(), first);
    auto third = pool.Get();
    EXPECT_EQ(pool.Count(), 3);
    // Looking for a free member leaves the turn counter alone; only the size goes from 2 to 3.
    EXPECT_EQ(pool.Robin(), 0);
    EXPECT_TRUE(third->Active());
}

TEST_F(Pools, NullIfUnavailableGivesNothingWhenAllAreBusy) {
    auto& pool = MakePool(PoolingMode::NullIfUnavailable, 2);
    pool.Get();
    pool.Get();
    EXPECT_FALSE(pool.Get());
    EXPECT_EQ(pool.Count(), 2);
    pool.Reinitialize();
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.GetActiveCount(), 0);
    EXPECT_EQ(pool.Robin(), 0);
}

}  // namespace
}  // namespace game

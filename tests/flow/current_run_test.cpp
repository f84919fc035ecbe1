// The current run has one owner; holders keep handles that read as gone with their scene or once
// another run takes the current one's place.
#include "flow/session/current_run.h"
#include "flow/flow_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class CurrentRunTest : public test::FlowTest {
protected:
    /// Enters a scene with one node, the holder, and gives it back.
    engine::Ref<engine::Node> EnterSceneWithHolder(const std::string& name) {
        // The new scene replaces the active one and a frame is run, so references to nodes of the
        // scene before it read as gone afterwards.
        EnterScene(name, [](engine::Scene& scene) { scene.CreateNode("holder"); });
        return app->ActiveScene().Find("holder");
    }
};

TEST_F(CurrentRunTest, AHandleReadsAsGoneOnceTheSceneItWasTakenInIsGoneWhileTheRunGoesOn) {
    auto run = WarpedRun(2);
    CurrentRun::Replace(run, false);
    auto holder = EnterSceneWithHolder("FirstScene");
    ASSERT_TRUE(holder);
    // The handle is tied to both the run and the holder node; losing either makes it read as gone.
    RunHandle handle = CurrentRun::Handle(holder.Get());
    EXPECT_EQ(handle.Get(), run.get());
    // With no node to follow, this handle serves as the control: it must survive the scene change
    // that ends the other one.
    RunHandle unanchored = CurrentRun::Handle(nullptr);

    EnterScene("SecondScene");
    EXPECT_FALSE(holder);
    EXPECT_FALSE(handle) << "the holder's scene is gone";
    EXPECT_EQ(CurrentRun::Get(), run.get()) << "the run outlives the scene";
    EXPECT_EQ(unanchored.Get(), run.get()) << "a handle taken outside of any scene follows the run alone";
}

TEST_F(CurrentRunTest, AReplacedOrClearedRunReadsAsGoneThroughItsOldHandles) {
    auto first = WarpedRun(1);
    CurrentRun::Replace(first, true);
    auto holder = EnterSceneWithHolder("Scene");
    RunHandle old = CurrentRun::Handle(holder.Get());
    // Names the run explicitly instead of taking the current one. It must still go stale when that
    // run is replaced.
    RunHandle ofRun = CurrentRun::Handle(*first, holder.Get());
    ASSERT_TRUE(old.Reads(first.get()));
    EXPECT_TRUE(CurrentRun::PreStartNeeded());

    auto second = WarpedRun(4);
    // The flag belongs to the replacement, so false here also clears the true that came with the
    // first run.
    CurrentRun::Replace(second, false);
    EXPECT_FALSE(old) << "the first run is still alive here, yet it is no longer the run";
    EXPECT_FALSE(ofRun);
    EXPECT_FALSE(CurrentRun::PreStartNeeded());
    // The holder itself is still valid, so a new handle from the same node follows the second run
    // while the old ones stay gone.
    RunHandle fresh = CurrentRun::Handle(holder.Get());
    EXPECT_EQ(fresh.Get(), second.get());

    CurrentRun::Clear();
    EXPECT_EQ(CurrentRun::Get(), nullptr);
    EXPECT_FALSE(fresh);
    // Asking for a handle when there is no run is allowed and gives an empty one.
    EXPECT_FALSE(CurrentRun::Handle(holder.Get()));
}

TEST_F(CurrentRunTest, ARunThatNoSharedPointerHoldsGivesAHandleThatReadsAsGone) {
    // Lives on the stack, so there is no shared ownership through which a handle could notice its
    // end.
    PlaySession loose("realistic-warped", DifficultyScaling::Normal(), 100, false, 5, Account::MyAccount(),
                      nullptr, false, "");
    EXPECT_FALSE(CurrentRun::Handle(loose, nullptr));
}

TEST_F(CurrentRunTest, WithoutAnApplicationThereIsNoRun) {
    // The test keeps no pointer to this run, so nothing here prolongs its life once the
    // application goes.
    CurrentRun::Replace(WarpedRun(0), false);
    RunHandle handle = CurrentRun::Handle(nullptr);
    ASSERT_TRUE(handle);
    // Done by hand before TearDown, which resets the same pointer again; a second reset of an
    // empty pointer does nothing.
    app.reset();
    EXPECT_EQ(CurrentRun::Get(), nullptr);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace game

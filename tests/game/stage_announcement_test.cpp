/*
 * Checks that announcing a stage puts one banner in the queue of the scene's announcer, its title
 * filled with the session's stage number; the announcer and the localized texts are set up before
 * the session announces.
 */
#include "account/account.h"
#include "core/localization/loc_man.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "presentation/hud/announcer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

class PlaySessionTest : public test::FlowTest {
protected:
    std::unique_ptr<PlaySession> NewRun() {
        return std::make_unique<PlaySession>("realistic-warped", DifficultyScaling::Normal(), 100, false,
                                             1234, Account::MyAccount(), nullptr, false, "frag-grenade");
    }
};

TEST_F(PlaySessionTest, AStageStartIsAnnouncedThroughTheScenesAnnouncer) {
    EnterScene("GameplayScene");
    // Asleep on an inactive node: the banner's interface is not built here, only its queue is read.
    auto node = app->ActiveScene().CreateNode("Announcer");
    node->SetActive(false);
    auto announcer = node->AddComponent<Announcer>();
    LocMan::CreateFromContent();
    auto run = NewRun();
    // Stages count from zero while the title counts from one, so 2 reads as "STAGE 3/6".
    run->Stage = 2;
    run->AnnounceStage();
    // The size is asserted first, because front() on an empty queue would be undefined.
    ASSERT_EQ(announcer->Queued(), 1u);
    EXPECT_EQ(announcer->Pending().front().Main, "STAGE 3/6") << "the numbers fill the title";
}

}  // namespace
}  // namespace game

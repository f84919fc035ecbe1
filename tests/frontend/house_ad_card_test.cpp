// The house advertisement counts down on real time and answers how it ended.
#include "frontend/house_ad_card.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "ui/dialog_fixture.h"
#include "ui/dynamic_ui.h"

#include <gtest/gtest.h>

namespace {

using game::AdResult;

// Puts the house advertisement in as the rewarded service for the length of one test and collects
// every answer it gives. Tests compare the whole list, so an answer given twice fails as surely as
// a wrong one.
struct AdFixture : test::DialogFixture {
    AdFixture() {
        game::OutsideServices::Reset();
        game::HouseAdCard::Install();
    }
    ~AdFixture() { game::OutsideServices::Reset(); }
    // Shared: a card still up when the test ends answers as the application goes.
    std::shared_ptr<std::vector<AdResult>> heard = std::make_shared<std::vector<AdResult>>();
    void ShowAd() {
        game::OutsideServices::Current().rewarded->Show(
            "test", game::OnceCallback<AdResult>(
                        [heard = heard](AdResult result) { heard->push_back(result); }, AdResult::Failed));
    }
    // Gives an empty reference when no card is up, so look it up after ShowAd.
    engine::Ref<game::HouseAdCard> Card() const {
        auto node = engine::Application::Current().ActiveScene().FindDeep("house_ad");
        return node ? node->GetComponent<game::HouseAdCard>() : engine::Ref<game::HouseAdCard>();
    }
};

TEST(HouseAdCard, RunsOutOnRealTimeAndAnswersCompleted) {
    AdFixture fixture;
    // With the game's clock stopped, the countdown can only finish if it runs on real time.
    engine::Time::SetScale(0);
    ASSERT_TRUE(game::OutsideServices::Current().rewarded->IsReady("test"));
    fixture.ShowAd();
    auto card = fixture.Card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->countdownText->text, "5");
    EXPECT_FALSE(card->tipText->text.empty());
    // After 4.9 of 5 seconds a tenth is left and the text still reads 1, so it rounds up; the next
    // 0.2 seconds pass the end.
    fixture.Seconds(4.9);
    EXPECT_TRUE(fixture.heard->empty());
    EXPECT_EQ(card->countdownText->text, "1");
    fixture.Seconds(0.2);
    EXPECT_EQ(*fixture.heard, std::vector<AdResult>{AdResult::Completed});
    fixture.Seconds(0.5);
    // The reference turns false once the card is destroyed, within half a second of its answer.
    EXPECT_FALSE(card);
}

TEST(HouseAdCard, ClosedEarlyItAnswersInterruptedOnce) {
    AdFixture fixture;
    fixture.ShowAd();
    auto card = fixture.Card();
    fixture.Seconds(1);
    fixture.Tap(card->closeButton->GetNode());
    // Six seconds outlast the whole countdown, so a closed card that kept counting would add
    // Completed as a second answer.
    fixture.Seconds(6);
    EXPECT_EQ(*fixture.heard, std::vector<AdResult>{AdResult::UserInterrrupted});
    // The next card shows the next tip.
    fixture.ShowAd();
    EXPECT_NE(fixture.Card()->picture->icon, "");
}

}  // namespace

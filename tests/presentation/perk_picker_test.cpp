// The level-up choice from its template: how many perks it offers, the reels that must stop before
// a tap counts, one offer per unclaimed pick, and the offers that come out empty.
#include "presentation/perk_picker.h"

#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "presentation/hud_fixture.h"
#include "services/analytics.h"
#include "ui/dynamic_ui.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace game {
namespace {

// Opens the level-up picker from its template on a running session and taps offers as a player
// would. Open starts the run, copies the picker and awards the picks, but leaves the call to Show
// to the test. Show rolls an offer and starts the reels; a tap counts once they stand still, and
// it takes one pick, then either spins a new offer or closes the picker. Perks and the remote
// config have to be changed before the step that reads them: perks before the run, the offer count
// before Show.
class PerkPickerTest : public test::HudTest {
protected:
    // Starts a run if there is none yet, so anything the run reads at its start must be set before
    // this call. The picks are awarded last, when the picker already exists.
    void Open(int picks) {
        if (!session) Run();
        Step();
        node = Copy("ui/hud/perk_picker");
        Step();
        picker = node->GetComponent<PerkPicker>();
        slots = node->Find("safe/offers")->GetComponent<OfferSlots>();
        session->AwardPerkPick(picks);
    }
    int ActiveSlots() const {
        int active = 0;
        for (const auto& slot : slots->OfferSlotList)
            active += slot->ActiveSelf() ? 1 : 0;
        return active;
    }
    /// Keeps only these perks in the game's data, before the run reads them.
    static void OnlyPerks(const std::vector<std::string>& tags) {
        // Works on the shared data itself, not on a copy. An empty list of tags removes every
        // perk.
        auto& perks = DataManager::Instance().Perks().perks;
        std::erase_if(perks, [&](const auto& perk) {
            return std::find(tags.begin(), tags.end(), perk->uniqueTag) == tags.end();
        });
    }
    engine::Ref<engine::Node> node;
    engine::Ref<PerkPicker> picker;
    engine::Ref<OfferSlots> slots;
};

TEST_F(PerkPickerTest, TheRemoteOfferCountIsHeldBetweenTwoAndFour) {
    Open(1);
    // 0 and 1 are raised to 2, and 5 is lowered to 4; values between pass unchanged.
    for (const auto& [remote, offers] :
         std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {3, 3}, {5, 4}}) {
        account().SavedConfig["perkOffers"] = remote;
        // Shown again and again on one picker: each call reads the config anew and must switch
        // slots on or off to match.
        ASSERT_TRUE(picker->Show(*session, false));
        EXPECT_EQ(picker->PerkOffers, offers) << remote;
        EXPECT_EQ(ActiveSlots(), offers) << "the slots past the offer stay hidden";
    }
}

TEST_F(PerkPickerTest, EachPickWaitsForTheReelsAndTwoPicksSpinTwice) {
    account().SavedConfig["perkOffers"] = 3;
    Open(2);
    int levelUps = 0;
    auto heard = picker->OnLevelUp.Subscribe([&] { ++levelUps; });
    ASSERT_TRUE(picker->Show(*session, false));
    EXPECT_FALSE(picker->IsPicked());
    EXPECT_TRUE(picker->UI()->IsShowingOrShown());
    ASSERT_TRUE(slots->IsSlotAnimating());
    for (std::size_t i = 0; i < 3; ++i) {
        // The last reel starts later than the first: until then its card shows a perk that rolls by.
        EXPECT_NE(slots->Title(i)->text, "Perk") << "slot " << i;
        EXPECT_FALSE(slots->Description(i)->text.empty()) << "slot " << i;
    }
    picker->OnOfferClick(0);
    EXPECT_EQ(session->UnclaimedPerks, 2) << "a tap while a reel moves does nothing";

    // Long enough for the last reel to stop; the assertion after it guards the taps that follow,
    // which would otherwise be ignored.
    Step(240);
    ASSERT_FALSE(slots->IsSlotAnimating());
    // Copied by value, because the next pick rolls a new offer while the report is still checked
    // against this one.
    const std::vector<const PerkDescriptor*> first = picker->EligiblePerks();
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Loc() cannot be called on a const perk, hence the cast.
        EXPECT_EQ(slots->Title(i)->text, const_cast<PerkDescriptor*>(first[i])->Loc().Name())
            << "each reel stops on its own offer";
        // A reel stops in its first half and not on its first two cells.
        EXPECT_GE(slots->ChosenCell(i), 2);
        EXPECT_LT(static_cast<std::size_t>(slots->ChosenCell(i)), slots->ReelImageCount(i) / 2);
    }
    // Clears earlier reports, so the last one in the list can only come from this tap.
    AnalyticsManager::Clear();
    picker->OnOfferClick(1);
    EXPECT_EQ(session->UnclaimedPerks, 1);
    EXPECT_FALSE(picker->IsPicked()) << "one pick is left";
    EXPECT_TRUE(slots->IsSlotAnimating()) << "a fresh offer spins";
    const auto reports = AnalyticsManager::RecentReports();
    ASSERT_FALSE(reports.empty());
    const auto& report = reports.back();
    EXPECT_EQ(report["chosen"], first[1]->uniqueTag);
    // The declined tags are joined by a comma in slot order, leaving out the chosen slot 1.
    EXPECT_EQ(report["declined"], first[0]->uniqueTag + "," + first[2]->uniqueTag);

    // The second offer spins as long as the first, and a tap before its end would be lost.
    Step(240);
    picker->OnOfferClick(0);
    EXPECT_TRUE(picker->IsPicked());
    EXPECT_EQ(session->UnclaimedPerks, 0);
    // The event is raised once, when the last pick is taken, not once for each pick.
    EXPECT_EQ(levelUps, 1);
    Step(30);
    EXPECT_FALSE(picker->UI()->IsVisible());
}

TEST_F(PerkPickerTest, WhileTheReelsSpinEachCardNamesThePerkWhoseIconIsInItsWindow) {
    account().SavedConfig["perkOffers"] = 3;
    Open(1);
    std::map<std::string, std::set<std::string>> namesOfIcon;  // perks of several levels share an icon
    for (const auto& perk : DataManager::Instance().Perks().perks)
        namesOfIcon[perk->icon].insert(perk->Loc().Name());
    ASSERT_TRUE(picker->Show(*session, false));
    std::vector<std::set<std::string>> named(3);
    // The frame limit ends the loop even if a reel fails to stop.
    for (int frame = 0; frame < 240 && slots->IsSlotAnimating(); ++frame) {
        Step();
        for (std::size_t i = 0; i < 3; ++i) {
            // The reel hangs from the bottom of its window, one icon high, its cells stacked
            // from the top: the cell in the window is the one whose centre the reel's height
            // brings to the window's middle.
            const auto reel = slots->OfferSlotList[i]->Find("window/viewport/reel");
            const float y = reel->GetComponent<engine::RectTransform>()->anchoredPosition.y;
            const auto count = reel->ChildCount();
            std::string icon;
            float nearest = 1e9f;
            for (std::size_t cell = 0; cell < count; ++cell) {
                const auto rect = reel->Child(cell)->GetComponent<engine::RectTransform>();
                const float row = rect->sizeDelta.y;
                // The distance of a cell from the window's middle. With ten cells 100 high and the
                // reel at -300, cell 6 gives -300 + 3 * 100 = 0 and is the one in the window.
                const float away = std::abs(y + static_cast<float>(count - 1 - cell) * row);
                if (away < nearest) {
                    nearest = away;
                    icon = reel->Child(cell)->GetComponent<engine::UiImage>()->icon;
                }
            }
            const std::string& title = slots->Title(i)->text;
            // Looking up an icon that no perk has yields an empty set, so an unknown picture fails
            // here as well.
            EXPECT_TRUE(namesOfIcon[icon].contains(title))
                << "frame " << frame << ", card " << i << ": \"" << title << "\" beside the icon " << icon;
            named[i].insert(title);
        }
    }
    // Also fails if the reels did not spin at all, as the loop above would then have checked
    // nothing.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GE(named[i].size(), 3u) << "card " << i << " rolls through the perks of its reel";
}

TEST_F(PerkPickerTest, AnEmptyFirstOfferLeavesThePickerClosed) {
    // Must come before Open, because Open starts the run that reads the perks.
    OnlyPerks({});
    Open(1);
    EXPECT_FALSE(picker->Show(*session, false));
    // IsPicked means that nothing is left to wait for, not that a perk was taken.
    EXPECT_TRUE(picker->IsPicked()) << "the waiting stage start goes on";
    EXPECT_FALSE(picker->UI()->IsShowingOrShown());
    EXPECT_EQ(session->UnclaimedPerks, 1);
}

TEST_F(PerkPickerTest, AnEmptyLaterOfferFinishesAndKeepsThePickUnclaimed) {
    // One perk for two picks: the first tap takes it, and the second offer has nothing to show.
    OnlyPerks({"regen_1"});
    Open(2);
    int levelUps = 0;
    auto heard = picker->OnLevelUp.Subscribe([&] { ++levelUps; });
    ASSERT_TRUE(picker->Show(*session, false));
    // The least number of offers is two, but the offer shrinks to the perks there are.
    ASSERT_EQ(picker->EligiblePerks().size(), 1u);
    Step(240);
    picker->OnOfferClick(0);
    EXPECT_TRUE(picker->IsPicked());
    // The empty second offer ends the picking, so the event is raised although a pick remains.
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(session->UnclaimedPerks, 1);
}

}  // namespace
}  // namespace game

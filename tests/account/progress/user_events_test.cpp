/*
 * Checks how special events are scheduled from templates and kept on the account. A template's
 * CheckSchedule looks at the previous instance and returns either the next one or nothing. The
 * account's collection holds such instances, saves when it has changed, and finds their templates
 * again by tag when it is loaded. The random source has a fixed seed, but the checks use ranges,
 * so they hold for other draws too.
 */
#include "account/progress/user_events.h"
#include "account/account_fixture.h"
#include "core/data/data_manager.h"
#include "core/data/special_events.h"
#include "engine/base/random.h"

namespace {

using game::SpecialEventTemplate;

class Events : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The template is shared with the installed data, so a test that changes boss later
        // changes what the game sees as well.
        boss = std::make_shared<SpecialEventTemplate>();
        boss->Tag = "unique-boss";
        boss->PotentialWorlds = {"desert", "camp"};
        boss->WorldsMin = 1;
        boss->WorldsMax = 3;
        boss->IntervalSpacingMinDays = 1;
        boss->IntervalSpacingMaxDays = 2;
        // Equal limits leave nothing to chance: the length is exactly 3 days.
        boss->LengthMinDays = 3;
        boss->LengthMaxDays = 3;
        InstallData({boss});
    }
    /// The game's data with these event templates in place of the shipped ones.
    static void InstallData(std::vector<std::shared_ptr<SpecialEventTemplate>> templates) {
        auto& events = game::DataManager::Instance().EventIndex();
        // The index is emptied first, so the result does not depend on the shipped events or on an
        // earlier call.
        events = {};
        for (auto& entry : templates)
            events.Add(std::move(entry));
    }
    std::shared_ptr<SpecialEventTemplate> boss;
    engine::Random random{7};
};

TEST_F(Events, SchedulingPlacesOneInstanceAfterTheLast) {
    auto first = boss->CheckSchedule(nullptr, nullptr, random);
    ASSERT_TRUE(first);
    EXPECT_GE(first->StartTime, engine::DateTime::UtcNow().AddDays(1));
    EXPECT_EQ(first->Length(), engine::TimeSpan(3, 0, 0, 0));
    EXPECT_GE(first->AffectedWorlds.size(), 1u);
    // Up to 3 worlds are allowed, but there are just 2 to choose from, so the choice is capped at
    // 2.
    EXPECT_LE(first->AffectedWorlds.size(), 2u);
    EXPECT_EQ(first->SchedulingsCount, 1);
    EXPECT_FALSE(boss->CheckSchedule(nullptr, &*first, random)) << "still to come";
    // The first instance starts at most 2 days ahead and runs for 3, so after 30 days it is over
    // and no longer blocks the next one.
    Advance(engine::TimeSpan(30, 0, 0, 0));
    auto next = boss->CheckSchedule(nullptr, &*first, random);
    ASSERT_TRUE(next);
    EXPECT_GE(next->StartTime, first->EndTime.AddDays(1));
    EXPECT_EQ(next->SchedulingsCount, 2);

    boss->Repeatable = false;
    // One completion is enough to end an event that does not repeat.
    first->CompletionsCount = 1;
    EXPECT_FALSE(boss->CheckSchedule(nullptr, &*first, random));
    // With a maximum of 0 the minimum of 1 gives way: the event is still scheduled, with no
    // worlds.
    boss->WorldsMax = 0;
    boss->Repeatable = true;
    EXPECT_TRUE(boss->CheckSchedule(nullptr, nullptr, random)->AffectedWorlds.empty());
}

TEST_F(Events, AnInstanceRunsFromItsStartToJustBeforeItsEnd) {
    game::SpecialEventInstance instance("unique-boss", engine::DateTime::UtcNow(),
                                        engine::DateTime::UtcNow().AddDays(1), {"desert"});
    EXPECT_TRUE(instance.IsOngoing());
    // The start belongs to the event and the end does not, so an event that starts at another's
    // end does not overlap it.
    EXPECT_FALSE(instance.IsActiveOn(instance.EndTime));
    EXPECT_EQ(instance.EventTemplate(), boss);
    game::UserEventCollection events;
    EXPECT_TRUE(events.GetEventsForWorld("camp").empty());
}

TEST_F(Events, BadCalendarDatesAreLoggedAndIgnored) {
    boss->CalendarLimited = true;
    boss->StartDateISO = "soon";
    test::ExpectLoggedError expected("Wrongly formated dates in event 'unique-boss'");
    // An unreadable date drops the calendar limit and not the event: the problem is logged once
    // and an instance is still returned.
    EXPECT_TRUE(boss->CheckSchedule(nullptr, nullptr, random));
    EXPECT_EQ(expected.Count(), 1);
    boss->StartDateISO = "2020-01-01T00:00:00Z";
    boss->EndDateISO = "2026-06-16T00:00:00Z";
    // Both dates can be read now, so the limit applies. The earliest start is a day away, and no
    // instance fits before the end date.
    EXPECT_FALSE(boss->CheckSchedule(nullptr, nullptr, random));
}

TEST_F(Events, TheAccountKeepsItsEventsAndDropsThoseWithoutTemplates) {
    auto& account = game::Account::MyAccount();
    ASSERT_TRUE(game::Account::SaveMyAccount());
    Relaunch();
    auto& loaded = game::Account::MyAccount();
    ASSERT_EQ(loaded.UserEvents.UserEvents().size(), 1u);
    // Loading schedules the event, which leaves the collection changed but unsaved. The first
    // Update saves once and clears that state, so the second has nothing to save.
    EXPECT_TRUE(loaded.UserEvents.IsDirty());
    int saves = store->saveCount;
    loaded.UserEvents.Update(loaded);
    EXPECT_EQ(store->saveCount, saves + 1);
    loaded.UserEvents.Update(loaded);
    EXPECT_EQ(store->saveCount, saves + 1);

    auto json = loaded.ToJson();
    EXPECT_EQ(json["UserEvents"]["userEvents"][0]["EventTag"], "unique-boss");
    // The saved event still names its tag, but no template answers to it now, so reading the
    // account drops the event.
    InstallData({});
    EXPECT_TRUE(game::UserAccount::FromJson(json)->UserEvents.UserEvents().empty());
    (void)account;
}

}  // namespace

#pragma once
#include "engine/content/content.h"
#include "frontend/events/front_end_event.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

/// The home screens with their main panel up, where the front end's events come up, and the
/// events as the content describes them.
class HomeEventsTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        game::MainPanel::ResetStatics();
        Instantiate("ui/frontend/home_base");
        Frames(3);
        ASSERT_TRUE(game::TabSwitcher::Switch<game::MainPanel>(0));
        Frames(3);
    }
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& name) {
        auto event = std::dynamic_pointer_cast<T>(
            engine::Content::Load<game::FrontEndEvent>("data/frontend/events/" + name));
        EXPECT_TRUE(event);
        return event;
    }
};

}  // namespace test

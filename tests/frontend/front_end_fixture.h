#pragma once
#include "account/gifts/meta_chest.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/ui_system.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "flow/flow_fixture.h"
#include "services/analytics.h"
#include "ui/dialog_fixture.h"
#include "ui/dialogs/dialog_manager.h"

#include <string>
#include <vector>

namespace test {

/// A playing scene with the game's data, an empty account, the texts and the scene's dialog host,
/// driven frame by frame and through the pointer as a player would.
class FrontEndTest : public FlowTest {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        FlowTest::SetUp();
        app->SetClock([this] { return clockSeconds; });
        engine::Input::SetScreenSize(720, 1280);
        game::LocMan::CreateFromContent();
        EnterScene("HomebaseScene", [](engine::Scene&) {
            engine::Instantiate(*engine::Content::LoadTemplate("ui/frontend/scene_ui"));
        });
    }
    void Frames(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clockSeconds += kFrame;
            app->Step(kFrame);
        }
    }
    /// Real seconds, whatever the time scale.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    engine::Ref<engine::Node> Instantiate(const std::string& path) {
        return engine::Instantiate(*engine::Content::LoadTemplate(path));
    }
    void Tap(const engine::Ref<engine::Node>& node) {
        ASSERT_TRUE(node);
        engine::RebuildLayout();
        const glm::vec2 at = node->GetComponent<engine::RectTransform>()->WorldCenter();
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, at);
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, at);
        Frames();
    }
    /// The topmost dialog of the scene's host, or empty.
    engine::Ref<game::GenericDialog> TopDialog() const {
        const auto& stack = game::DialogManager::Instance().Stack();
        return stack.empty() ? engine::Ref<game::GenericDialog>() : stack.back();
    }
    /// The analytics reports of this kind filed since the test began, oldest first.
    static std::vector<nlohmann::ordered_json> Reports(const std::string& event) {
        std::vector<nlohmann::ordered_json> found;
        for (auto& report : game::AnalyticsManager::RecentReports())
            if (report.value("event", "") == event) found.push_back(report);
        return found;
    }
    /// A chest of the type holding this many dukat gifts, of 10, 11, 12, ... dukats.
    static game::MetaChest ChestOf(game::MetaChest::ChestType type, int items) {
        game::MetaChest chest;
        chest.Type = type;
        for (int i = 0; i < items; ++i)
            chest.Items.emplace_back(game::GiftItem::Type::Currency, "dukat", 10 + i);
        return chest;
    }
    double clockSeconds = 0;
};

}  // namespace test

#pragma once
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/gui/ui_fixture.h"
#include "engine/scene/time.h"
#include "ui/dialogs/dialog_manager.h"

namespace test {

/// The interface with the texts loaded and the scene's dialog host, frame by frame.
struct DialogFixture : UiFixture {
    DialogFixture() {
        game::LocMan::CreateFromContent();
        manager = engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"))
                      ->Find("DialogManager")
                      ->GetComponent<game::DialogManager>();
        Step();
    }

    /// Real seconds, whatever the time scale.
    void Seconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

    engine::Ref<game::DialogManager> manager;
};

/// Records each answer a dialog's callback hears.
struct Answers {
    struct Answer {
        game::DialogResult result;
        game::DialogValue customResult;
        game::DialogValue forwardData;
    };
    std::vector<Answer> heard;
    game::DialogCallback Callback() {
        return [this](game::DialogResult result, const game::DialogValue& custom,
                      const game::DialogValue& forward) { heard.push_back({result, custom, forward}); };
    }
};

}  // namespace test

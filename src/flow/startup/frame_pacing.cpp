/*
 * Turns the stored half-rate choice and the screen's refresh rate into the application's frame
 * pacing, and reports the resulting target.
 */
#include "flow/startup/frame_pacing.h"

#include "account/storage/user_data.h"
#include "engine/scene/application.h"

namespace game {

void ApplyFramePacing() {
    if (!engine::Application::Exists()) return;
    auto& app = engine::Application::Current();
    const int refresh = app.ScreenRefreshRate();
    if (UserData::GetBool("settings.gfx.halfRate", false))
        app.SetFramePacing(refresh / 2, 2);
    else
        app.SetFramePacing(refresh, 1);
}

int TargetFrameRate() {
    // Without an application there is no pacing to ask, so 60 stands in.
    return engine::Application::Exists() ? engine::Application::Current().Pacing().targetFrameRate : 60;
}

}  // namespace game

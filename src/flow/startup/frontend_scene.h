#pragma once
#include "engine/scene/component.h"

namespace game {

/// The behaviour of a separate front-end scene: its curtain and the player's application
/// sessions. Nothing loads such a scene (the home base is the front end), so `Instance` is none
/// in play; it stays for the scene's name check.
class FrontendScene : public engine::Component {
public:
    static void Describe(engine::TypeInfo<FrontendScene>& type);
    static constexpr const char* SceneName = "Frontend";
    /// None unless the active scene is the front-end scene; then its "Canvas" object's behaviour.
    static engine::Ref<FrontendScene> Instance();

    /// An application-session start waits to be booked once purchases are ready.
    bool checkSessionStart = true;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool wasPaused = false;
};

}  // namespace game

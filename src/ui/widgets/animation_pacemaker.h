#pragma once
#include "engine/scene/component.h"

namespace game {

/// A speed that animated interface elements share, so that one switch slows or pauses them all.
class AnimationPacemaker : public engine::Component {
public:
    static void Describe(engine::TypeInfo<AnimationPacemaker>& type);

    /// 0 while paused, else the speed.
    float Timescale();
    void SetTimescale(float value);
    bool Paused();
    void SetPaused(bool value);

    float initialSpeed = 1;
    bool initialPaused = false;

protected:
    void OnCreate() override { Init(); }

private:
    void Init();
    bool init = false;
    bool paused = false;
    float speed = 1;
};

}  // namespace game

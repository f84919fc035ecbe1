/*
 * Holds a playback speed and a pause flag, which each accessor fills from the initial values on
 * first use, so a call before creation works too.
 */
#include "ui/widgets/animation_pacemaker.h"

#include "engine/content/type_info.h"

namespace game {

void AnimationPacemaker::Describe(engine::TypeInfo<AnimationPacemaker>& type) {
    type.Field("initialSpeed", &AnimationPacemaker::initialSpeed);
    type.Field("initialPaused", &AnimationPacemaker::initialPaused);
}

void AnimationPacemaker::Init() {
    if (init) return;
    init = true;
    speed = initialSpeed;
    paused = initialPaused;
}

float AnimationPacemaker::Timescale() {
    Init();
    return paused ? 0.0f : speed;
}

void AnimationPacemaker::SetTimescale(float value) {
    // Must come first: a later Init would overwrite the new value with initialSpeed.
    Init();
    speed = value;
}

bool AnimationPacemaker::Paused() {
    Init();
    return paused;
}

void AnimationPacemaker::SetPaused(bool value) {
    Init();
    paused = value;
}

ENGINE_REGISTER(AnimationPacemaker, engine::Component);

}  // namespace game

/*
 * Keeps the application's lists of animators and bone aims and steps them once a frame. The first
 * use of the lists also hooks Run into the animation phase, so nothing needs to start the system
 * by hand. Run tolerates objects that appear or die while it works, and a standard exception from
 * one does not stop the others.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"
#include "engine/animation/bone_aim.h"
#include "engine/base/errors.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <algorithm>

namespace engine {
namespace {

struct AnimationState {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<BoneAim>> aims;
    Subscription frame;
};

AnimationState& State() {
    auto& state = AppStatic<AnimationState>();
    // Subscribes once: later calls, including the one Run makes, find the subscription set.
    if (!state.frame)
        state.frame = Application::Current().AddSystem(FramePhase::Animation, [] { AnimationSystem::Run(); });
    return state;
}

// Keeps the survivors in their order, on which the order of updates rests.
template <typename T>
void Forget(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& ref) { return !ref; }), list.end());
}

}  // namespace

void AnimationSystem::Add(Animator& animator) {
    State().animators.emplace_back(&animator);
}
void AnimationSystem::Add(BoneAim& aim) {
    State().aims.emplace_back(&aim);
}

void AnimationSystem::Run() {
    auto& state = State();
    // A handler may create or destroy animators: newcomers join the lists' ends and start next
    // frame; the lists lose their dead only after both passes.
    const std::size_t animatorCount = state.animators.size();
    // Goes by index because an Add during an update may reallocate the vector and invalidate
    // iterators.
    for (std::size_t i = 0; i < animatorCount; ++i) {
        Animator* animator = state.animators[i].Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        try {
            animator->Update(animator->unscaledTime ? Time::UnscaledDelta() : Time::Delta());
        } catch (const std::exception& error) {
            LogException(error, "the animator of " + animator->Owner().Path());
        }
    }
    // Counted after the animators have run, so an aim added during their pass can still be applied
    // this frame.
    const std::size_t aimCount = state.aims.size();
    for (std::size_t i = 0; i < aimCount; ++i) {
        BoneAim* aim = state.aims[i].Get();
        if (!aim || !aim->IsActiveAndEnabled()) continue;
        try {
            aim->Apply();
        } catch (const std::exception& error) {
            LogException(error, "the bone aim of " + aim->Owner().Path());
        }
    }
    Forget(state.animators);
    Forget(state.aims);
}

}  // namespace engine

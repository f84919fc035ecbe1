// The animator's playback: how each layer's states advance, fade and hand over to each other.
#include "engine/animation/animator_detail.h"
#include "engine/base/numeric.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// A step that would loop a clip more often than this is cut short: its remaining cycles pass
/// without events (only a clip a few microseconds long gets there).
constexpr int kMaxCyclesPerStep = 1000;

}  // namespace

float CycleLength(const AnimatorState& state) {
    const float length = state.Length();
    return length > 0 ? length : 1.0f;
}

void Animator::Start(int layer, int state, float normalizedTime, float fadeSeconds) {
    LayerRun& run = Runs()[static_cast<std::size_t>(layer)];
    const AnimatorState& target =
        shared->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    Playing next{.state = state, .instance = nextInstance++};
    const float start = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    if (target.loop) {
        const float whole = std::floor(start);
        next.cycles = ToInt32(whole);
        next.time = (start - whole) * CycleLength(target);
    } else {
        next.time = std::min(start, 1.0f) * CycleLength(target);
    }
    if (run.source) EndSource(layer);
    if (run.current.state >= 0) {
        if (fadeSeconds > 0) {
            run.source = run.current;
            run.fadeSeconds = fadeSeconds;
            run.fadeElapsed = 0;
        } else {
            pending.push_back({.kind = Notice::Kind::Exit,
                               .layer = layer,
                               .state = run.current.state,
                               .instance = run.current.instance});
        }
    }
    run.current = next;
    pending.push_back(
        {.kind = Notice::Kind::Enter, .layer = layer, .state = state, .instance = next.instance});
}

void Animator::EndSource(int layer) {
    LayerRun& run = Runs()[static_cast<std::size_t>(layer)];
    pending.push_back({.kind = Notice::Kind::Exit,
                       .layer = layer,
                       .state = run.source->state,
                       .instance = run.source->instance});
    run.source.reset();
}

bool Animator::Plays(int layer, std::uint64_t instance) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= runCount) return false;
    const LayerRun& run = Runs()[static_cast<std::size_t>(layer)];
    return run.current.instance == instance || (run.source && run.source->instance == instance);
}

float Animator::StateSpeed(const AnimatorState& state) const {
    const float factor =
        state.speedParameter >= 0 ? Values()[static_cast<std::size_t>(state.speedParameter)] : 1.0f;
    return state.speed * factor;
}

void Animator::Advance(int layer, Playing& playing, float seconds, bool collectEvents) {
    const AnimatorState& state =
        shared->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playing.state)];
    const float length = CycleLength(state);
    const std::vector<ClipEvent>* events = state.clip && collectEvents ? &state.clip->events : nullptr;
    // Events in [from, to), or [from, to] at the end of a cycle or of a state that does not loop.
    auto collect = [&](float from, float to, bool closed) {
        if (!events) return;
        for (const ClipEvent& event : *events)
            if (event.time >= from && (event.time < to || (closed && event.time <= to)))
                pending.push_back({.kind = Notice::Kind::Event,
                                   .layer = layer,
                                   .state = playing.state,
                                   .instance = playing.instance,
                                   .event = &event});
    };
    if (!std::isfinite(seconds)) return;
    if (seconds < 0) {
        // Played backward: the pose follows, events are left out.
        playing.ended = false;
        playing.time += seconds;
        if (!state.loop) {
            playing.time = std::max(playing.time, 0.0f);
            return;
        }
        if (playing.time < 0) {
            const float wrapped = std::floor(playing.time / length);
            playing.cycles = ToInt32(static_cast<float>(playing.cycles) + wrapped);
            playing.time = std::clamp(playing.time - wrapped * length, 0.0f, std::nextafter(length, 0.0f));
        }
        return;
    }
    if (!state.loop) {
        if (playing.ended) return;
        const float to = playing.time + seconds;
        if (to >= length) {
            collect(playing.time, length, true);
            playing.time = length;
            playing.ended = true;
        } else {
            collect(playing.time, to, false);
            playing.time = to;
        }
        return;
    }
    float remaining = seconds;
    for (int cycle = 0;; ++cycle) {
        const float to = playing.time + remaining;
        if (to < length) {
            collect(playing.time, to, false);
            playing.time = to;
            return;
        }
        // Closed: a clip that does not loop keeps an event at its very end, and a state may loop it.
        collect(playing.time, length, true);
        remaining -= length - playing.time;
        playing.time = 0;
        ++playing.cycles;
        if (cycle + 1 >= kMaxCyclesPerStep) {
            const float skipped = std::floor(remaining / length);
            playing.cycles = ToInt32(static_cast<float>(playing.cycles) + skipped);
            playing.time =
                std::max(0.0f, std::min(remaining - skipped * length, std::nextafter(length, 0.0f)));
            return;
        }
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    using Test = AnimatorCondition::Test;
    for (const auto& condition : transition.conditions) {
        const float value = Values()[static_cast<std::size_t>(condition.parameter)];
        bool holds = false;
        switch (condition.test) {
            case Test::True:
                holds = value != 0;
                break;
            case Test::False:
                holds = value == 0;
                break;
            case Test::Greater:
                holds = value > condition.threshold;
                break;
            case Test::Less:
                holds = value < condition.threshold;
                break;
            case Test::Equal:
                holds = value == condition.threshold;
                break;
            case Test::NotEqual:
                holds = value != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::TryTransitions(int layer, float previousTime) {
    const AnimatorLayer& definition = shared->layers[static_cast<std::size_t>(layer)];
    LayerRun& run = Runs()[static_cast<std::size_t>(layer)];
    const AnimatorState& state = definition.states[static_cast<std::size_t>(run.current.state)];
    const float now = static_cast<float>(run.current.cycles) + run.current.time / CycleLength(state);
    const bool fresh = run.current.fresh;
    run.current.fresh = false;
    auto exitReached = [&](float exitTime) {
        if (!state.loop) return now >= exitTime;
        // A loop passes an exit time below 1 once every cycle, and any other one once.
        const float point = exitTime < 1 ? std::floor(now - exitTime) + exitTime : exitTime;
        return point <= now && (fresh ? point >= previousTime : point > previousTime);
    };
    // Transitions from any state are tried first, also during a fade; the state's own only
    // once its fade is over.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && run.source) return false;
        for (const auto& transition : definition.transitions) {
            if (pass == 0 ? transition.from != -1 : transition.from != run.current.state) continue;
            if (pass == 0 && transition.to == run.current.state && !transition.toSelf) continue;
            if (transition.exitTime && !exitReached(*transition.exitTime)) continue;
            if (!ConditionsHold(transition)) continue;
            for (const auto& condition : transition.conditions)
                if (shared->parameters[static_cast<std::size_t>(condition.parameter)].type ==
                    ParameterType::Trigger)
                    Values()[static_cast<std::size_t>(condition.parameter)] = 0;
            Start(layer, transition.to, transition.offset, transition.fadeSeconds);
            return true;
        }
    }
    return false;
}

void Animator::StepLayer(int layer, float seconds) {
    LayerRun& run = Runs()[static_cast<std::size_t>(layer)];
    const auto& states = shared->layers[static_cast<std::size_t>(layer)].states;
    if (run.source) {
        run.fadeElapsed += std::abs(seconds);
        if (run.fadeElapsed >= run.fadeSeconds) EndSource(layer);
    }
    if (run.source)
        Advance(layer, *run.source, seconds * StateSpeed(states[static_cast<std::size_t>(run.source->state)]),
                true);
    const AnimatorState& state = states[static_cast<std::size_t>(run.current.state)];
    const float previous = static_cast<float>(run.current.cycles) + run.current.time / CycleLength(state);
    Advance(layer, run.current, seconds * StateSpeed(state), true);
    TryTransitions(layer, previous);
}

void Animator::Step(float seconds) {
    EnsureBound();
    // The bones are written once the clips are sampled: asking for their memory now lets it
    // arrive during the sampling, not one bone after another during the write.
    if (rig)
        for (std::size_t i = 0; i < rig->bones.size(); ++i)
            if (const Node* node = BoneMemory(i))
                node->PrefetchPose(rig->bones[i].position || rig->bones[i].scale);
    for (std::size_t layer = 0; layer < runCount; ++layer)
        StepLayer(static_cast<int>(layer), seconds);
    EvaluatePose();
    WritePose();
    RunIKPass();
}

void Animator::Update(float seconds) {
    if (!shared || !IsActiveAndEnabled() || inPlayback) return;
    const float step = std::isfinite(seconds) ? seconds * speed : 0.0f;
    // A handler may free what it destroys, so the animator keeps itself while one may run. Posing
    // calls none unless a layer reports its inverse-kinematics step or a clip sets a component's
    // field: a crowd's animators take their own keeping only when they have something to report.
    if (!ikPass && !animatesFields) {
        Step(step);
        if (!pending.empty() && IsActiveAndEnabled()) {
            auto keep = shared_from_this();
            Dispatch();
        }
        return;
    }
    auto keep = shared_from_this();
    Step(step);
    if (IsActiveAndEnabled()) Dispatch();
}

}  // namespace engine

/*
 * Plays tweens over time, alone or grouped on a sequence's timeline. The manager steps the
 * top-level ones through Advance, which counts the delay and the loops; a sequence instead places
 * its children at an absolute time through GotoNested. Both paths begin a tween once and then show
 * it through the virtual ApplyAt. User callbacks run in the middle of this and may kill the tween,
 * so the code tests the killed flag again after steps that can run them. Killed tweens stay in the
 * manager's list until the end of its next step.
 */
#include "engine/scene/tween.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Seconds given to tweens are taken as given, but never below zero or as NaN.
float Seconds(float seconds) {
    // Infinity becomes 0 as well, so a delay or duration is finite.
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

/// One step plays at most this many loops; a longer stall of a fast loop drops the rest.
constexpr int kMaxLoopsPerStep = 1000;

void LogUnknown(std::string_view what) {
    LogError("{}: an exception of an unknown kind", what);
}

}  // namespace

// Tween

Tween::Tween(float duration) : duration(Seconds(duration)) {}
Tween::~Tween() = default;

Tween* Tween::SetDelay(float seconds) {
    delay = Seconds(seconds);
    return this;
}

Tween* Tween::SetLoops(int count, LoopType type) {
    // Any negative count becomes -1, the mark for endless; 0 is raised to 1.
    loops = count < 0 ? -1 : std::max(count, 1);
    loopType = type;
    return this;
}

Tween* Tween::SetEase(Ease newEase, float newOvershoot) {
    ease = newEase;
    overshoot = newOvershoot;
    // Eased prefers the curve whenever there is one, so it must go for the named ease to count.
    easeCurve.reset();
    return this;
}

Tween* Tween::SetEase(Curve curve) {
    easeCurve = std::make_shared<const Curve>(std::move(curve));
    return this;
}

Tween* Tween::SetUnscaled(bool value) {
    unscaled = value;
    return this;
}

Tween* Tween::SetId(std::string value) {
    id = std::move(value);
    return this;
}

Tween* Tween::SetTarget(const Ref<Object>& value) {
    target = value;
    return this;
}

Tween* Tween::SetAutoKill(bool value) {
    autoKill = value;
    return this;
}

// Each event holds one callback; setting it again replaces the earlier one.
Tween* Tween::OnStart(Callback callback) {
    onStart = std::move(callback);
    return this;
}
Tween* Tween::OnUpdate(Callback callback) {
    onUpdate = std::move(callback);
    return this;
}
Tween* Tween::OnStepComplete(Callback callback) {
    onStepComplete = std::move(callback);
    return this;
}
Tween* Tween::OnComplete(Callback callback) {
    onComplete = std::move(callback);
    return this;
}
Tween* Tween::OnKill(Callback callback) {
    onKill = std::move(callback);
    return this;
}

bool Tween::TargetLost() const {
    // Slot 0 means that no target was set, which is not the same as a target that has gone.
    if (target.Slot() == 0) return false;
    Object* object = target.Get();
    return object == nullptr || object->IsDestroying();
}

// The result may leave 0..1 when the ease or curve overshoots; Sequence::ApplyAt clamps it for
// that reason.
float Tween::Eased(float fraction) const {
    return easeCurve ? easeCurve->Evaluate(fraction) : Evaluate(ease, fraction, overshoot);
}

float Tween::Fraction(float at, int loop) const {
    // With a duration of 2, a position of 0.5 gives 0.25, or 0.75 in an odd yoyo loop. A tween of
    // no length counts as at its end, which also avoids dividing by zero.
    const float fraction = duration > 0.0f ? std::clamp(at / duration, 0.0f, 1.0f) : 1.0f;
    return loopType == LoopType::Yoyo && loop % 2 == 1 ? 1.0f - fraction : fraction;
}

// Needs the tween to be owned by a shared_ptr, as Complete and Kill do, because shared_from_this
// throws otherwise.
void Tween::Call(const Callback& callback, std::string_view what) {
    if (!callback) return;
    // The tween may be killed, and its last owner let go of it, inside the callback; the callback
    // may also replace itself or grow the list it is kept in, so a copy runs.
    auto keep = shared_from_this();
    const Callback run = callback;
    try {
        run();
    } catch (const std::exception& error) {
        LogException(error, fmt::format("the {} callback of tween '{}'", what, id));
    } catch (...) {
        LogUnknown(fmt::format("the {} callback of tween '{}'", what, id));
    }
}

void Tween::Pause() {
    paused = true;
}
void Tween::Play() {
    paused = false;
}

void Tween::Restart() {
    if (killed) return;
    // A tween that never began has changed nothing, so there is nothing to put back. The start is
    // shown without callbacks.
    if (started) {
        completedLoops = 0;
        position = 0;
        OnRewind();
        ApplyAt(0, 0, false);
    }
    // Clearing this makes the next step wait out the delay again and call Begin, which reads the
    // start values anew.
    started = false;
    complete = false;
    paused = false;
    delayElapsed = 0;
    position = 0;
    completedLoops = 0;
}

void Tween::Complete(bool withCallbacks) {
    if (killed || complete) return;
    auto keep = shared_from_this();
    // Even when it is still waiting out its delay it must begin first, since ApplyAt needs the
    // start values read in OnBegin.
    if (!started) {
        Begin(withCallbacks);
        if (killed) return;
    }
    // Jumps straight to the last loop: with 3 loops, completedLoops becomes 2, that loop is shown
    // at its end, and the count then becomes 3. The loops between are not played. An endless tween
    // ends the loop it is in.
    if (loops > 0 && completedLoops < loops - 1) {
        completedLoops = loops - 1;
        OnLoopStart(completedLoops);
    }
    position = duration;
    ApplyAt(duration, completedLoops, withCallbacks);
    if (killed) return;
    completedLoops = loops > 0 ? loops : completedLoops + 1;
    Finish(withCallbacks);
}

void Tween::Kill(bool completeFirst) {
    if (killed) return;
    auto keep = shared_from_this();
    if (completeFirst) {
        const bool wasAutoKill = autoKill;
        autoKill = false;  // killed below, once
        Complete(true);
        autoKill = wasAutoKill;
        // A callback run by Complete may have killed it already; going on would run the kill
        // callback twice.
        if (killed) return;
    }
    // Set before the callback, so that a Kill from inside it returns at once.
    killed = true;
    OnKilled();
    Call(onKill, "kill");
}

void Tween::Begin(bool callbacks) {
    // Set before OnBegin and the start callback, so that a Complete called from that callback does
    // not begin the tween again.
    started = true;
    OnBegin();
    if (callbacks) Call(onStart, "start");
}

void Tween::Finish(bool callbacks) {
    complete = true;
    if (callbacks) Call(onComplete, "complete");
    // A child stays alive after completing, because its sequence may show it again in another loop
    // or going backward.
    if (autoKill && !parent && !killed) Kill();
}

void Tween::Advance(float seconds) {
    if (killed || paused || complete) return;
    if (!started) {
        delayElapsed += seconds;
        if (delayElapsed < delay) return;
        // Time beyond the delay is played in the same step: with a delay of 0.5 and 0.4 elapsed, a
        // step of 0.2 starts the tween 0.1 seconds in.
        seconds = delayElapsed - delay;
        Begin(true);
        if (killed) return;
    }
    for (int played = 0; played < kMaxLoopsPerStep; ++played) {
        const float remaining = duration - position;
        // Time left over at the end of a loop carries into the next: at 0.75 of a 1 second loop, a
        // step of 0.5 uses 0.25 to finish it and plays 0.25 of the following one. With no length,
        // remaining is 0 and the loop ends even on a step of 0.
        if (seconds < remaining) {
            position += seconds;
            ApplyAt(position, completedLoops, true);
            break;
        }
        seconds -= remaining;
        position = duration;
        ApplyAt(duration, completedLoops, true);
        if (killed) return;
        ++completedLoops;
        if (loops > 0 && completedLoops >= loops) {
            // The last loop reports update and complete but no step complete.
            Call(onUpdate, "update");
            if (!killed) Finish(true);
            return;
        }
        Call(onStepComplete, "step complete");
        if (killed) return;
        position = 0;
        OnLoopStart(completedLoops);
        // A loop of no length is played once a frame, or an endless one would never return.
        if (duration <= 0.0f) {
            ApplyAt(0, completedLoops, true);
            break;
        }
    }
    // Called once a step, however many loops the step played.
    if (!killed) Call(onUpdate, "update");
}

float Tween::NestedSpan() const {
    // A delay of 0.5 and 3 loops of 2 seconds give 6.5. An endless tween counts as one loop, so
    // that the sequence has a finite length.
    return delay + duration * static_cast<float>(std::max(loops, 1));
}

// Takes an absolute time rather than a step, so the parent can move it either way. With a delay of
// 0.5 and 3 loops of 2 seconds, time 5 is 4.5 after the delay: loop 2, at 0.5 seconds.
void Tween::GotoNested(float time, bool callbacks) {
    if (killed) return;
    if (TargetLost()) {
        Kill();
        return;
    }
    const int count = std::max(loops, 1);
    const float span = NestedSpan();
    time = std::min(time, span);
    if (!started) {
        // Start values are not read until the delay is over, when earlier tweens of the sequence
        // may have changed them.
        if (time < delay) return;
        Begin(callbacks);
        if (killed) return;
    }
    if (time <= delay) OnRewind();  // its parent went back to before it
    const float local = std::max(0.0f, time - delay);
    // These defaults are the end of the last loop; they stand when the time reaches the end or the
    // tween has no length.
    int loop = count - 1;
    float at = duration;
    if (duration > 0.0f && local < duration * static_cast<float>(count)) {
        // The cap guards against a division that rounds up to one loop too many.
        loop = std::min(count - 1, static_cast<int>(local / duration));
        at = local - duration * static_cast<float>(loop);
    }
    if (loop != completedLoops) OnLoopStart(loop);
    completedLoops = loop;
    position = at;
    ApplyAt(at, loop, callbacks);
    if (killed) return;
    if (callbacks) Call(onUpdate, "update");
    const bool atEnd = time >= span;
    if (atEnd && !complete) {
        complete = true;
        if (callbacks) Call(onComplete, "complete");
    } else if (!atEnd) {
        // Going back from the end reopens it, so reaching the end again reports complete again.
        complete = false;
    }
}

// Sequence

Sequence::Sequence() : Tween(0) {
    // The default ease of a tween would bend the whole timeline and so the speed of the children.
    SetEase(Ease::Linear);
}
Sequence::~Sequence() = default;

// The manager skips a tween as soon as its parent is set and drops it at the end of its next step.
// The child's span is read here to size the sequence, so set its delay and loops before placing
// it. Appending tweens of 1 and 2 seconds puts them at 0 and 1 and makes the duration 3; a Join
// then starts at 1.
void Sequence::Place(float start, const std::shared_ptr<Tween>& tween) {
    if (!tween) throw NullReferenceError("no tween to put into the sequence");
    if (tween.get() == this || tween->parent) throw Error("the tween is in a sequence already");
    if (tween->started) throw Error("a tween that has started cannot join a sequence");
    tween->parent = this;
    Entry entry;
    entry.start = std::max(0.0f, start);
    entry.tween = tween;
    entries.push_back(std::move(entry));
    lastPlaced = entries.back().start;
    duration = std::max(duration, lastPlaced + tween->NestedSpan());
}

Sequence* Sequence::Append(const std::shared_ptr<Tween>& tween) {
    Place(duration, tween);
    return this;
}

Sequence* Sequence::Join(const std::shared_ptr<Tween>& tween) {
    Place(lastPlaced, tween);
    return this;
}

Sequence* Sequence::Insert(float time, const std::shared_ptr<Tween>& tween) {
    Place(Seconds(time), tween);
    return this;
}

Sequence* Sequence::AppendInterval(float seconds) {
    duration += Seconds(seconds);
    return this;
}

Sequence* Sequence::PrependInterval(float seconds) {
    const float shift = Seconds(seconds);
    for (Entry& entry : entries)
        entry.start += shift;
    // Moved along with the entries, so that a later Join still lines up with the last tween
    // placed.
    lastPlaced += shift;
    duration += shift;
    return this;
}

Sequence* Sequence::AppendCallback(Callback callback) {
    return InsertCallback(duration, std::move(callback));
}

// Leaves lastPlaced alone, so a Join after it still goes with the last tween, not with the
// callback. A callback beyond the end lengthens the sequence.
Sequence* Sequence::InsertCallback(float time, Callback callback) {
    Entry entry;
    entry.start = Seconds(time);
    entry.callback = std::move(callback);
    entries.push_back(std::move(entry));
    duration = std::max(duration, entries.back().start);
    return this;
}

void Sequence::OnLoopStart(int loop) {
    // ApplyAt compares strictly with these marks, so they lie outside the timeline: -1 lets a
    // callback at 0 fire and duration + 1 one at the very end.
    firedUpTo = -1;
    firedDownTo = duration + 1;
    // A yoyo loop starts where the one before it ended, so its children must stay as they are.
    if (loopType != LoopType::Yoyo) Rewind();
}

void Sequence::OnRewind() {
    firedUpTo = -1;
    firedDownTo = duration + 1;
    Rewind();
}

void Sequence::Rewind() {
    // Newest first, so the earliest tween of a property leaves its start value.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Tweens not yet reached have no start value to go back to and must not be begun here.
        if (!it->tween || !it->tween->started || it->shown < 0) continue;
        it->tween->GotoNested(0, false);
        it->shown = 0;
    }
    shownPosition = 0;
}

void Sequence::ApplyAt(float at, int loop, bool callbacks) {
    const float fraction = Fraction(at, loop);
    const bool loopEnd = at >= duration;
    const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    // The ease bends the timeline's time, not a value, so an overshoot is cut off at both ends.
    float eased = duration * std::clamp(Eased(fraction), 0.0f, 1.0f);
    // The end of a loop shows the end (or, backward, the start), whatever the ease curve gives.
    if (loopEnd) eased = backward ? 0.0f : duration;
    if (fraction <= 0.0f && !loopEnd) eased = 0.0f;
    // The direction of this move, which can differ from the loop's: an ease that dips goes back
    // for a while within a forward loop. Going back walks the list from its end, so that earlier
    // entries write last.
    const bool reverse = eased < shownPosition;
    shownPosition = eased;
    auto show = [&](Entry& entry) {
        if (entry.callback) {
            // Going forward from 1 to 1.5 fires the callbacks after 1 and up to and including 1.5,
            // each once in the loop.
            const bool due = backward ? (entry.start >= eased && entry.start < firedDownTo)
                                      : (entry.start <= eased && entry.start > firedUpTo);
            if (due && callbacks) Call(entry.callback, "sequence");
            return;
        }
        float time = std::min(eased - entry.start, entry.tween->NestedSpan());
        if (time < 0.0f) {
            // Before its start a tween is left alone, unless it has begun and the sequence went
            // back past it; then it is put at its start.
            if (!entry.tween->started) return;
            time = 0.0f;
        }
        // A finished tween keeps the same capped time and is not shown again, so it does not
        // overwrite a later tween of the same property.
        if (time == entry.shown) return;
        // Stored before the call, since callbacks in it may grow the list and leave this reference
        // dangling.
        entry.shown = time;
        entry.tween->GotoNested(time, callbacks);
    };
    // Callbacks may kill this sequence, or add to its list: walk by index and stop when killed.
    if (reverse) {
        for (std::size_t i = entries.size(); i-- > 0 && !killed;)
            show(entries[i]);
    } else {
        for (std::size_t i = 0; i < entries.size() && !killed; ++i)
            show(entries[i]);
    }
    // Shown without callbacks (a rewind, a silent completion), the callbacks passed stay due.
    if (!callbacks) return;
    // The marks only move onward within a loop, so an ease that goes back and forth does not fire
    // a callback twice.
    if (backward)
        firedDownTo = std::min(firedDownTo, eased);
    else
        firedUpTo = std::max(firedUpTo, eased);
}

// Sets the flag directly, so the children's own kill callbacks do not run.
void Sequence::OnKilled() {
    for (Entry& entry : entries)
        if (entry.tween) entry.tween->killed = true;
}

// TweenManager

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Add(const std::shared_ptr<Tween>& tween) {
    if (!tween) throw NullReferenceError("no tween to run");
    if (tween->parent) throw Error("a tween in a sequence runs with the sequence");
    tweens.push_back(tween);
}

void TweenManager::Step(float delta, float unscaledDelta) {
    delta = Seconds(delta);
    unscaledDelta = Seconds(unscaledDelta);
    // Tweens made during the step wait for the next one; the list may grow while it is walked.
    const std::size_t count = tweens.size();
    // The second bound covers a callback that empties the list. Nothing is erased until the loop
    // is over, so indexes stay valid.
    for (std::size_t i = 0; i < count && i < tweens.size(); ++i) {
        // A copy, because an Add during the step may reallocate the list.
        const std::shared_ptr<Tween> tween = tweens[i];
        if (tween->killed || tween->parent) continue;
        try {
            if (tween->TargetLost()) {
                tween->Kill();
                continue;
            }
            tween->Advance(tween->unscaled ? unscaledDelta : delta);
        } catch (const std::exception& error) {
            LogException(error, fmt::format("tween '{}'", tween->id));
            tween->killed = true;
        } catch (...) {
            LogUnknown(fmt::format("tween '{}'", tween->id));
            tween->killed = true;
        }
    }
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& tween) { return tween->killed || tween->parent; });
}

void TweenManager::Clear() {
    // Moved out first, so the manager is already empty while the tweens are marked and released.
    auto dropped = std::move(tweens);
    tweens.clear();
    for (const auto& tween : dropped) {
        tween->killed = true;
        tween->OnKilled();
    }
}

template <typename Match>
int TweenManager::KillWhere(Match match, bool complete) {
    // Matches are gathered before any is killed, because kill and complete callbacks may add
    // tweens to the list being walked.
    std::vector<std::shared_ptr<Tween>> found;
    for (const auto& tween : tweens)
        if (!tween->killed && !tween->parent && match(*tween)) found.push_back(tween);
    for (const auto& tween : found) {
        try {
            tween->Kill(complete);
        } catch (const std::exception& error) {
            LogException(error, fmt::format("tween '{}'", tween->id));
            tween->killed = true;
        }
    }
    return static_cast<int>(found.size());
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return KillWhere([id](const Tween& tween) { return tween.id == id; }, complete);
}

int TweenManager::KillTarget(const Ref<Object>& target, bool complete) {
    // Without this, an empty reference would match the tweens that have no target.
    if (target.Slot() == 0) return 0;
    return KillWhere(
        [&target](const Tween& tween) {
            return tween.target.Slot() == target.Slot() && tween.target.Generation() == target.Generation();
        },
        complete);
}

void TweenManager::KillAll(bool complete) {
    KillWhere([](const Tween&) { return true; }, complete);
}

// A completed tween kept by SetAutoKill(false) is not tweening, though Find and Count still
// include it.
bool TweenManager::IsTweening(std::string_view id) const {
    return std::any_of(tweens.begin(), tweens.end(), [id](const auto& tween) {
        return !tween->killed && !tween->parent && !tween->complete && tween->id == id;
    });
}

bool TweenManager::IsTweening(const Ref<Object>& target) const {
    if (!target) return false;
    return std::any_of(tweens.begin(), tweens.end(), [&target](const auto& tween) {
        return !tween->killed && !tween->parent && !tween->complete && !tween->TargetLost() &&
               tween->target == target;
    });
}

std::vector<std::shared_ptr<Tween>> TweenManager::Find(std::string_view id) const {
    std::vector<std::shared_ptr<Tween>> found;
    for (const auto& tween : tweens)
        if (!tween->killed && !tween->parent && tween->id == id) found.push_back(tween);
    return found;
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(std::count_if(
        tweens.begin(), tweens.end(), [](const auto& tween) { return !tween->killed && !tween->parent; }));
}

namespace Tweens {

// The sequence is handed to the manager while still empty, with a duration of 0. Fill it before
// the next step, or that step completes it and, by default, kills it.
std::shared_ptr<Sequence> NewSequence(const Ref<Object>& owner) {
    auto sequence = std::make_shared<Sequence>();
    sequence->SetTarget(owner);
    Application::Current().Tweens().Add(sequence);
    return sequence;
}

int Kill(std::string_view id, bool complete) {
    return Application::Current().Tweens().Kill(id, complete);
}
int KillTarget(const Ref<Object>& target, bool complete) {
    return Application::Current().Tweens().KillTarget(target, complete);
}
bool IsTweening(std::string_view id) {
    return Application::Current().Tweens().IsTweening(id);
}
bool IsTweening(const Ref<Object>& target) {
    return Application::Current().Tweens().IsTweening(target);
}

}  // namespace Tweens

}  // namespace engine

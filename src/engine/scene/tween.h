#pragma once
#include "engine/base/curve.h"
#include "engine/scene/ease.h"
#include "engine/scene/object.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Sequence;
class TweenManager;

/// What a tween does at the end of one loop when it has more to go.
enum class LoopType {
    Restart,      ///< starts again from the beginning
    Yoyo,         ///< plays backward, then forward again
    Incremental,  ///< goes on from where it ended, by the same change each loop
};
BOOST_DESCRIBE_ENUM(LoopType, Restart, Yoyo, Incremental)

/// A change of something over time, run by the application's TweenManager once a frame: a value,
/// a colour, a node's position, scale or rotation, a text that types itself, or a sequence of
/// those. Its settings chain (`tween->SetEase(Ease::OutBack)->SetDelay(0.2f)->OnComplete(...)`)
/// and take effect before it starts.
///
/// A tween is running from when it is made until it completes or is killed; waiting out its delay
/// counts. One of length 0 takes effect and completes at its first step, in the frame it was made
/// (unless it was made after the frame's tweens ran), whatever the time scale. Unless SetAutoKill(false) was
/// asked, completing kills it. A tween with a target (a node or a component) ends, without completing, once
/// the target is destroyed. Callbacks that throw are logged and the tween goes on; a tween whose own work
/// throws is logged and killed.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    static constexpr float kDefaultOvershoot = 1.70158f;

    explicit Tween(float duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings.
    /// Seconds to wait before starting (not repeated by loops).
    Tween* SetDelay(float seconds);
    /// How many times to play: 1 by default, -1 for ever (counted as once inside a sequence).
    Tween* SetLoops(int count, LoopType type = LoopType::Restart);
    Tween* SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    /// Eases by a curve over 0..1.
    Tween* SetEase(Curve curve);
    /// Runs on real time, whatever the time scale (so it plays while the game is paused).
    Tween* SetUnscaled(bool unscaled = true);
    /// A text by which Tweens::Kill and Tweens::IsTweening find it.
    Tween* SetId(std::string id);
    /// The object the tween belongs to: it ends with it, and Tweens::KillTarget finds it.
    Tween* SetTarget(const Ref<Object>& target);
    /// Whether completing kills it (true by default); a tween that stays can be restarted.
    Tween* SetAutoKill(bool autoKill);
    Tween* OnStart(Callback callback);
    Tween* OnUpdate(Callback callback);
    /// After each loop but the last.
    Tween* OnStepComplete(Callback callback);
    Tween* OnComplete(Callback callback);
    Tween* OnKill(Callback callback);

    // Control.
    void Pause();
    void Play();
    /// Back to the start values and the start of the delay, playing.
    void Restart();
    /// Jumps to the end of the last loop (the current one when it loops for ever) and completes.
    void Complete(bool withCallbacks = true);
    /// Stops it for good where it stands, or at its end when `complete` is set.
    void Kill(bool complete = false);

    // State.
    bool IsActive() const { return !killed; }
    bool IsPlaying() const { return !killed && !paused && !complete; }
    bool IsPaused() const { return paused; }
    bool IsComplete() const { return complete; }
    /// Whether the delay is over.
    bool HasStarted() const { return started; }
    bool IsNested() const { return parent != nullptr; }
    /// The length of one loop, without the delay.
    float Duration() const { return duration; }
    float Delay() const { return delay; }
    int Loops() const { return loops; }
    int CompletedLoops() const { return completedLoops; }
    bool IsUnscaled() const { return unscaled; }
    const std::string& Id() const { return id; }
    const Ref<Object>& Target() const { return target; }
    /// True when it has a target that is gone or going.
    bool TargetLost() const;

protected:
    /// Called when the delay is over, the first time: the place to read start values.
    virtual void OnBegin() {}
    /// Shows the tween at `position` seconds into the loop `loop` (0 = the first).
    virtual void ApplyAt(float position, int loop, bool callbacks) = 0;
    /// Called as loop `loop` begins, after the first.
    virtual void OnLoopStart(int loop) {}
    /// Called when it is set back to its very start, before that is shown.
    virtual void OnRewind() {}
    virtual void OnKilled() {}
    /// The eased fraction for a fraction of the loop: the ease, or the curve.
    float Eased(float fraction) const;
    /// The fraction of the loop that `position` shows: backward in the odd loops of a yoyo.
    float Fraction(float position, int loop) const;
    /// Runs a callback, logging what it throws.
    void Call(const Callback& callback, std::string_view what);

    float duration;
    LoopType loopType = LoopType::Restart;

private:
    friend class Sequence;
    friend class TweenManager;
    /// The manager's step.
    void Advance(float seconds);
    void Begin(bool callbacks);
    void Finish(bool callbacks);
    /// Inside a sequence: shows the tween `time` seconds after it was placed (delay included).
    void GotoNested(float time, bool callbacks);
    float NestedSpan() const;

    float delay = 0;
    int loops = 1;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    std::shared_ptr<const Curve> easeCurve;
    bool unscaled = false;
    bool autoKill = true;
    std::string id;
    Ref<Object> target;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    Sequence* parent = nullptr;
    bool started = false, complete = false, killed = false, paused = false;
    float delayElapsed = 0;
    float position = 0;
    int completedLoops = 0;
};

/// A tween of anything through a getter and a setter: the start value is read when the delay is
/// over. T is float, glm::vec2, glm::vec3, glm::vec4 or glm::quat (turned the short way).
template <typename T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
        : Tween(duration), getter(std::move(getter)), setter(std::move(setter)), end(end) {}
    /// Starts from this value instead of the one the getter reads.
    ValueTween* From(T value) {
        from = value;
        hasFrom = true;
        return this;
    }
    const T& StartValue() const { return start; }
    const T& EndValue() const { return end; }

protected:
    void OnBegin() override { start = hasFrom ? from : getter(); }
    void ApplyAt(float position, int loop, bool callbacks) override;

private:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T start{}, end, from{};
    bool hasFrom = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<glm::vec2>;
extern template class ValueTween<glm::vec3>;
extern template class ValueTween<glm::vec4>;
extern template class ValueTween<glm::quat>;

/// Several tweens and callbacks on one timeline, played, looped, eased and killed as one. The
/// tweens put into it leave the manager; they start (and read their start values) when the
/// sequence reaches them. Build it before it starts. A sequence is linear unless eased.
class Sequence : public Tween {
public:
    Sequence();
    ~Sequence() override;
    /// At the end of what is there.
    Sequence* Append(const std::shared_ptr<Tween>& tween);
    /// At the same time as the last tween appended or inserted.
    Sequence* Join(const std::shared_ptr<Tween>& tween);
    Sequence* Insert(float time, const std::shared_ptr<Tween>& tween);
    Sequence* AppendInterval(float seconds);
    Sequence* PrependInterval(float seconds);
    Sequence* AppendCallback(Callback callback);
    Sequence* InsertCallback(float time, Callback callback);

protected:
    void ApplyAt(float position, int loop, bool callbacks) override;
    void OnLoopStart(int loop) override;
    void OnRewind() override;
    void OnKilled() override;

private:
    struct Entry {
        float start = 0;
        std::shared_ptr<Tween> tween;
        Callback callback;
        float shown = -1;  ///< the time last shown to the tween
    };
    void Place(float start, const std::shared_ptr<Tween>& tween);
    void Rewind();

    std::vector<Entry> entries;
    float lastPlaced = 0;
    /// How far this loop's callbacks have fired (forward) or down to where (backward).
    float firedUpTo = -1;
    float firedDownTo = 0;
    float shownPosition = 0;
};

/// The application's tweens. The frame steps them once, in its Tweens phase.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Advances every tween: by game seconds, or by real seconds for unscaled ones.
    void Step(float delta, float unscaledDelta);
    /// Drops every tween without callbacks (the application is ending).
    void Clear();

    /// Runs a tween from now on; Tweens::To and the others do this.
    void Add(const std::shared_ptr<Tween>& tween);
    /// Kills the running tweens with this id and says how many.
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const Ref<Object>& target, bool complete = false);
    void KillAll(bool complete = false);
    /// Whether a tween with this id is running (also while it waits out its delay or is paused).
    bool IsTweening(std::string_view id) const;
    bool IsTweening(const Ref<Object>& target) const;
    /// The running tweens with this id.
    std::vector<std::shared_ptr<Tween>> Find(std::string_view id) const;
    std::size_t Count() const;

private:
    template <typename Match>
    int KillWhere(Match match, bool complete);

    std::vector<std::shared_ptr<Tween>> tweens;
};

/// How a path tween runs between its points.
enum class PathType { Linear, CatmullRom };
BOOST_DESCRIBE_ENUM(PathType, Linear, CatmullRom)

/// Makes tweens on the current application's TweenManager. Each returns the tween, running, for
/// its settings to be chained; a node tween has its node as target.
namespace Tweens {

template <typename T>
std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                  float duration, const Ref<Object>& owner = {});
/// A value from `from` to `to`, handed to `update` each frame.
std::shared_ptr<ValueTween<float>> Value(float from, float to, float duration,
                                         std::function<void(float)> update, const Ref<Object>& owner = {});

std::shared_ptr<ValueTween<glm::vec3>> Move(const Ref<Node>& node, const glm::vec3& position, float duration);
std::shared_ptr<ValueTween<glm::vec3>> LocalMove(const Ref<Node>& node, const glm::vec3& position,
                                                 float duration);
std::shared_ptr<ValueTween<glm::vec3>> Scale(const Ref<Node>& node, const glm::vec3& scale, float duration);
std::shared_ptr<ValueTween<glm::vec3>> Scale(const Ref<Node>& node, float scale, float duration);
/// Turns the short way to the rotation, in the parent's space.
std::shared_ptr<ValueTween<glm::quat>> LocalRotate(const Ref<Node>& node, const glm::quat& rotation,
                                                   float duration);
std::shared_ptr<ValueTween<glm::quat>> Rotate(const Ref<Node>& node, const glm::quat& rotation,
                                              float duration);
/// Turns through the angles in degrees (applied z, then x, then y) from the node's present ones
/// taken in -180..180, so that a goal of 360 turns all the way round.
std::shared_ptr<ValueTween<glm::vec3>> LocalRotateEuler(const Ref<Node>& node, const glm::vec3& degrees,
                                                        float duration);

/// Moves the node in the parent's space from where it is through the points. With a look-ahead
/// above 0 it turns to face the point that far ahead along the path (a fraction of it), about
/// the up axis only.
std::shared_ptr<Tween> LocalPath(const Ref<Node>& node, std::vector<glm::vec3> points, float duration,
                                 PathType type = PathType::Linear, float lookAhead = 0);
/// Moves the node in the parent's space to `position` in `jumps` hops of `height`.
std::shared_ptr<Tween> LocalJump(const Ref<Node>& node, const glm::vec3& position, float height, int jumps,
                                 float duration);

struct TextOptions {
    /// Markup tags ("<color=#fff>") appear whole, and count as no characters.
    bool richText = true;
    /// Characters not yet shown are replaced by random ones of these (none: the old text stays).
    std::string scramble;
};
/// Types `text` over the old one, character by character.
std::shared_ptr<Tween> Text(std::function<std::string()> getter,
                            std::function<void(const std::string&)> setter, std::string text, float duration,
                            TextOptions options = {}, const Ref<Object>& owner = {});

/// What a node tween of punch or shake moves.
enum class Channel { Position, Rotation, Scale };
/// Pushes the local position, rotation (degrees) or scale by `punch` and lets it spring back with
/// `vibrato` swings; elasticity 0 only comes back, 1 swings as far back as out.
std::shared_ptr<Tween> Punch(const Ref<Node>& node, Channel channel, const glm::vec3& punch, float duration,
                             int vibrato = 10, float elasticity = 1);
/// Shakes the local position, rotation (degrees) or scale within `strength` on each axis,
/// changing direction `vibrato` times a second by up to `randomness` degrees from the opposite
/// one, fading out when asked, and ends where it began.
std::shared_ptr<Tween> Shake(const Ref<Node>& node, Channel channel, float duration,
                             const glm::vec3& strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);

/// An empty sequence, running.
std::shared_ptr<Sequence> NewSequence(const Ref<Object>& owner = {});

int Kill(std::string_view id, bool complete = false);
int KillTarget(const Ref<Object>& target, bool complete = false);
bool IsTweening(std::string_view id);
bool IsTweening(const Ref<Object>& target);

}  // namespace Tweens

}  // namespace engine

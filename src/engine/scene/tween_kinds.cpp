/*
 * Implements the concrete tweens and the factory functions that start them. A factory builds a
 * tween, and Run ties it to a target object and adds it to the application's tweens before handing
 * it back. The tween classes defined here record their starting state in OnBegin; ApplyAt then
 * turns a time and a loop number into an eased fraction and writes a result computed from that
 * recorded state, not from the previous frame's result. Node tweens read and write through a node
 * reference, while value and text tweens go through getter and setter callbacks. Text and shake
 * tweens take a seed drawn when they are created.
 */
#include "engine/base/maths.h"
#include "engine/base/random.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// Samples per stretch between two points of a curved path, for measuring its length.
constexpr int kPathResolution = 10;
/// More changes of direction than this would not show, only cost.
constexpr float kMaxShakeChanges = 1000;

/// from + (to - from) * t, but exactly `to` at 1: rounding must not keep a tween off its end.
template <typename T>
T Blend(const T& from, const T& to, float t) {
    // Nothing is clamped here, so an easing that overshoots carries on past the end: from 0 to 10
    // at t = 1.1 gives 11. Callers that cannot go past their ends clamp t themselves.
    return t == 1.0f ? to : from + (to - from) * t;
}
// Rotations follow the arc between the two quaternions, taking the shorter way round, so this form
// cannot express a turn of more than half a circle. Normalizing removes the small length error
// that interpolation leaves.
template <>
glm::quat Blend(const glm::quat& from, const glm::quat& to, float t) {
    return t == 1.0f ? to : glm::normalize(glm::slerp(from, to, t));
}

Application& App() {
    return Application::Current();
}

// Sets the target before the tween joins the application's tweens, so it is never added without
// its owner. Being a template, it returns the concrete tween type to the caller instead of the
// base class.
template <typename T>
std::shared_ptr<T> Run(std::shared_ptr<T> tween, const Ref<Object>& target) {
    tween->SetTarget(target);
    App().Tweens().Add(tween);
    return tween;
}

/// The node, for the getters and setters of node tweens; a lost node throws NullReferenceError.
Node& Of(const Ref<Node>& node) {
    return *node;
}

/// Moves a node along a list of points, measured by length so that it keeps one speed.
class PathTween final : public Tween {
public:
    PathTween(Ref<Node> node, std::vector<glm::vec3> points, float duration, PathType type, float lookAhead)
        : Tween(duration), node(node), points(std::move(points)), type(type), lookAhead(lookAhead) {}

protected:
    // The node's local position at the moment the tween begins becomes the first waypoint, so the
    // given points are in the parent's space and need not include the start. With only two
    // waypoints a curve would be a straight line anyway, so they are used as they are.
    void OnBegin() override {
        std::vector<glm::vec3> waypoints{Of(node).LocalPosition()};
        waypoints.insert(waypoints.end(), points.begin(), points.end());
        samples.clear();
        if (type == PathType::Linear || waypoints.size() < 3) {
            samples = waypoints;
        } else {
            samples.push_back(waypoints.front());
            // Each stretch adds its samples from step 1 on, because its step 0 is the last sample
            // of the stretch before; a repeated point would add a span of no length. Three
            // waypoints give 1 + 2 * 10 = 21 samples.
            for (std::size_t i = 0; i + 1 < waypoints.size(); ++i)
                for (int step = 1; step <= kPathResolution; ++step)
                    samples.push_back(CatmullRom(waypoints, i, static_cast<float>(step) / kPathResolution));
        }
        // Running distance from the start to each sample, index for index with samples. Samples at
        // 0, 3 and 7 along one axis give 0, 3, 7, so the last entry is the length of the whole
        // path.
        lengths.assign(1, 0.0f);
        for (std::size_t i = 1; i < samples.size(); ++i)
            lengths.push_back(lengths.back() + glm::length(samples[i] - samples[i - 1]));
    }

    void ApplyAt(float at, int loop, bool) override {
        const float t = Eased(Fraction(at, loop));
        glm::vec3 position = PointAt(t);
        // Every incremental loop starts where the one before ended: a path ending 5 units from its
        // start is shifted by 10 in loop 2.
        if (loopType == LoopType::Incremental)
            position += (samples.back() - samples.front()) * static_cast<float>(loop);
        Node& target = Of(node);
        target.SetLocalPosition(position);
        // The look-ahead is added to t, so it is a fraction of the whole path and not a distance.
        // Zero or less leaves the node's rotation alone.
        if (lookAhead > 0.0f) {
            const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
            // Odd yoyo loops travel back towards the start, so the point to look at lies at a
            // smaller t there. With a look-ahead of 0.1 at t = 0.4, the node looks towards 0.5
            // going out and towards 0.3 coming back.
            glm::vec3 ahead =
                PointAt(std::clamp(t + (backward ? -lookAhead : lookAhead), 0.0f, 1.0f)) - PointAt(t);
            // Height is dropped so that a climbing or falling path turns the node sideways but
            // does not tilt it.
            ahead.y = 0;
            // At the end of the path both points coincide, and on a vertical stretch nothing is
            // left after flattening. The node then keeps the rotation it had, since there is no
            // direction to look in.
            if (Normalize(ahead) != glm::vec3(0)) target.SetLocalRotation(LookRotation(ahead));
        }
    }

private:
    // The curve from p[i] to p[i + 1], passing exactly through both: t = 0 gives the first and t =
    // 1 the second. The neighbours on either side shape the bend, and at the ends of the list the
    // end point stands in for the missing neighbour. The caller must make sure that i + 1 is a
    // valid index.
    static glm::vec3 CatmullRom(const std::vector<glm::vec3>& p, std::size_t i, float t) {
        const glm::vec3& p0 = p[i == 0 ? 0 : i - 1];
        const glm::vec3& p1 = p[i];
        const glm::vec3& p2 = p[i + 1];
        const glm::vec3& p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
        const float t2 = t * t, t3 = t2 * t;
        return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                       (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
    }

    // Finds the point a given share of the length along the path, which is what keeps the speed
    // even across long and short stretches. With lengths 0, 3, 7 and t = 0.5 the distance is 3.5,
    // the search stops at index 2, and the result lies (3.5 - 3) / 4 = 0.125 of the way from
    // sample 1 to sample 2. OnBegin must have filled samples first.
    glm::vec3 PointAt(float t) const {
        if (samples.size() < 2 || lengths.back() <= 0.0f) return samples.back();
        const float distance = std::clamp(t, 0.0f, 1.0f) * lengths.back();
        // The search looks for the first length strictly greater than the distance. As lengths
        // starts with 0 and the distance is not negative, the index found is at least 1 and i - 1
        // stays in range. At the full distance nothing is greater, and the last sample is
        // returned.
        const auto next = std::upper_bound(lengths.begin(), lengths.end(), distance);
        if (next == lengths.end()) return samples.back();
        const std::size_t i = static_cast<std::size_t>(next - lengths.begin());
        const float span = lengths[i] - lengths[i - 1];
        return Blend(samples[i - 1], samples[i], span > 0.0f ? (distance - lengths[i - 1]) / span : 1.0f);
    }

    Ref<Node> node;
    std::vector<glm::vec3> points;
    PathType type;
    float lookAhead;
    std::vector<glm::vec3> samples;
    std::vector<float> lengths;
};

// Moves a node straight to an end position in its parent's space while lifting it along y in a row
// of equal arches.
class JumpTween final : public Tween {
public:
    // A jump count below 1 is raised to 1, so there is at least one arch.
    JumpTween(Ref<Node> node, glm::vec3 end, float height, int jumps, float duration)
        : Tween(duration), node(node), end(end), height(height), jumps(std::max(jumps, 1)) {}

protected:
    void OnBegin() override { start = Of(node).LocalPosition(); }
    void ApplyAt(float at, int loop, bool) override {
        const float t = Eased(Fraction(at, loop));
        // The absolute sine gives one arch per jump: with 2 jumps the node is highest at t = 0.25
        // and 0.75 and touches down at 0.5. From t = 1 on the lift is set to 0, because the sine
        // of a rounded multiple of pi is not exactly 0 and the node would miss its end position
        // slightly.
        const float hop = t >= 1.0f ? 0.0f : std::fabs(std::sin(kPi * static_cast<float>(jumps) * t));
        Of(node).SetLocalPosition(Blend(start, end, t) + glm::vec3(0, height * hop, 0));
    }

private:
    Ref<Node> node;
    glm::vec3 start{0}, end;
    float height;
    int jumps;
};

/// One piece of a text: a character (as UTF-8), or a whole markup tag that shows no character.
struct TextPiece {
    std::string text;
    bool tag = false;
};

// Cuts a text into pieces that can be shown one by one. With richText, "<b>Hi</b>" becomes a tag,
// "H", "i" and a tag. The joined pieces give back the same bytes.
std::vector<TextPiece> SplitText(const std::string& text, bool richText) {
    std::vector<TextPiece> pieces;
    for (std::size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            const auto close = text.find('>', i);
            // Whatever stands between '<' and the next '>' counts as a tag, without a look at its
            // name. A '<' with no '>' after it is treated as an ordinary character.
            if (close != std::string::npos) {
                pieces.push_back({text.substr(i, close - i + 1), true});
                i = close + 1;
                continue;
            }
        }
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they stay with the byte before
        // them and no character is cut in half. Starting at 1 means that even malformed text moves
        // the loop forward.
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        pieces.push_back({text.substr(i, length), false});
        i += length;
    }
    return pieces;
}

// Reveals a new text from the left, one visible character at a time. The part not yet revealed is
// filled with random characters if scramble has some, otherwise with the rest of the old text.
class TextTween final : public Tween {
public:
    TextTween(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
              std::string end, float duration, Tweens::TextOptions options, std::uint32_t seed)
        : Tween(duration),
          getter(std::move(getter)),
          setter(std::move(setter)),
          endPieces(SplitText(end, options.richText)),
          options(std::move(options)),
          random(seed) {
        // The parameter of the same name has been moved from by now, hence this->options. The
        // scramble set is split without markup, so '<' and '>' can be used as filler characters.
        for (auto& piece : SplitText(this->options.scramble, false))
            scramble.push_back(std::move(piece.text));
    }

protected:
    // The old text is read when the tween begins, not when it is created, so changes made in
    // between are picked up.
    void OnBegin() override { startPieces = SplitText(getter(), options.richText); }

    void ApplyAt(float at, int loop, bool) override {
        // An overshooting easing must be clamped here, since a negative value cannot be converted
        // to an unsigned count.
        const float t = std::clamp(Eased(Fraction(at, loop)), 0.0f, 1.0f);
        const std::size_t total = Visible(endPieces, endPieces.size());
        // Rounds down, so a character appears only once its share of the time is over: with 10
        // visible characters, t = 0.37 shows 3. Tags do not count towards the total.
        const std::size_t shown = std::min(total, static_cast<std::size_t>(t * static_cast<float>(total)));
        std::string text;
        std::size_t visible = 0, i = 0;
        // Tags before the next hidden character come with what is shown.
        for (; i < endPieces.size() && (visible < shown || endPieces[i].tag); ++i) {
            text += endPieces[i].text;
            if (!endPieces[i].tag) ++visible;
        }
        if (!scramble.empty()) {
            // One filler for each hidden character keeps the number of visible characters the same
            // throughout. The picks are drawn anew at every call, which makes the hidden part
            // flicker.
            for (std::size_t left = total - shown; left > 0; --left) {
                const auto pick = random.Range(0, static_cast<std::int32_t>(scramble.size()));
                text += scramble[static_cast<std::size_t>(pick)];
            }
        } else {
            // The old text shows through beyond the new one.
            std::size_t skipped = 0;
            for (const TextPiece& piece : startPieces) {
                // Leaves out as many old characters as new ones are shown, together with the tags
                // among them. With old text "ABCDE" and new text "xy", one character shown gives
                // "xBCDE".
                if (piece.tag || skipped >= shown) {
                    if (skipped >= shown) text += piece.text;
                    continue;
                }
                ++skipped;
            }
        }
        // Once all new characters are shown, whatever is left of a longer old text has to go:
        // "xCDE" never becomes the final text, "xy" does. An empty new text meets this condition
        // from the first call.
        if (shown == total) text = Joined(endPieces);
        setter(text);
    }

private:
    static std::size_t Visible(const std::vector<TextPiece>& pieces, std::size_t count) {
        return static_cast<std::size_t>(std::count_if(pieces.begin(),
                                                      pieces.begin() + static_cast<std::ptrdiff_t>(count),
                                                      [](const TextPiece& piece) { return !piece.tag; }));
    }
    static std::string Joined(const std::vector<TextPiece>& pieces) {
        std::string text;
        for (const auto& piece : pieces)
            text += piece.text;
        return text;
    }

    std::function<std::string()> getter;
    std::function<void(const std::string&)> setter;
    std::vector<TextPiece> endPieces, startPieces;
    Tweens::TextOptions options;
    std::vector<std::string> scramble;
    Random random;
};

/// A punch or a shake: an offset over time added to a node's local position, rotation or scale
/// as it stood when the tween began, ending with no offset.
class OffsetTween : public Tween {
public:
    OffsetTween(Ref<Node> node, Tweens::Channel channel, float duration)
        : Tween(duration), node(node), channel(channel) {}

protected:
    // The offset at an eased fraction of the tween. ApplyAt asks for it only below t = 1, but an
    // easing that dips under 0 can pass a negative t.
    virtual glm::vec3 OffsetAt(float t) const = 0;

    void OnBegin() override {
        const Node& target = Of(node);
        position = target.LocalPosition();
        rotation = target.LocalRotation();
        scale = target.LocalScale();
    }
    void ApplyAt(float at, int loop, bool) override {
        const float t = Eased(Fraction(at, loop));
        // The end is forced to no offset, whatever the subclass would compute there, so the node
        // returns to exactly the pose recorded in OnBegin.
        const glm::vec3 offset = t >= 1.0f ? glm::vec3(0) : OffsetAt(t);
        Node& target = Of(node);
        switch (channel) {
            case Tweens::Channel::Position:
                target.SetLocalPosition(position + offset);
                break;
            case Tweens::Channel::Rotation:
                // The offset is read as Euler angles and multiplied on the right, so it turns the
                // node about its own axes and not its parent's.
                target.SetLocalRotation(rotation * EulerToQuat(offset));
                break;
            case Tweens::Channel::Scale:
                target.SetLocalScale(scale + offset);
                break;
        }
    }

private:
    Ref<Node> node;
    Tweens::Channel channel;
    glm::vec3 position{0}, scale{1};
    glm::quat rotation{1, 0, 0, 0};
};

class PunchTween final : public OffsetTween {
public:
    // One more half swing than vibrato is made, so 0 or a negative vibrato still gives a single
    // push out and back.
    PunchTween(Ref<Node> node, Tweens::Channel channel, glm::vec3 punch, float duration, int vibrato,
               float elasticity)
        : OffsetTween(node, channel, duration),
          punch(punch),
          swings(static_cast<float>(std::max(vibrato, 0) + 1)),
          elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

protected:
    // A sine wave that dies away evenly over time, with its backward swings scaled by elasticity.
    // With vibrato 1 and elasticity 0.5, the offset is 0.75 of the punch at t = 0.25 and -0.125 of
    // it at t = 0.75. With elasticity 0 the node does not swing backwards.
    glm::vec3 OffsetAt(float t) const override {
        float swing = std::sin(kPi * swings * t);
        if (swing < 0.0f) swing *= elasticity;
        return punch * (swing * (1.0f - t));
    }

private:
    glm::vec3 punch;
    float swings;
    float elasticity;
};

class ShakeTween final : public OffsetTween {
public:
    // Works out the whole shake in advance as a list of offsets, so playing it needs no more
    // random numbers and a further loop repeats the same motion.
    ShakeTween(Ref<Node> node, Tweens::Channel channel, float duration, glm::vec3 strength, int vibrato,
               float randomness, bool fadeOut, std::uint32_t seed)
        : OffsetTween(node, channel, duration) {
        Random random(seed);
        // Vibrato counts changes per second: 10 over half a second gives 5. The lower bound of 1
        // keeps at least one offset between the two zero points.
        const float changes = std::clamp(static_cast<float>(vibrato) * Duration(), 1.0f, kMaxShakeChanges);
        const int count = static_cast<int>(std::lround(changes));
        // Holds 1 for each axis with some strength and 0 for the others, so that directions are
        // chosen among the shaken axes only. If the strength is zero on all axes, every offset
        // comes out as zero.
        const glm::vec3 mask = glm::vec3(glm::notEqual(strength, glm::vec3(0)));
        glm::vec3 direction = Masked(RandomDirection(random), mask, glm::vec3(1, 0, 0) * mask);
        points.push_back(glm::vec3(0));
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                // Each new direction is the reverse of the last, turned by a random angle of up to
                // randomness either way about an axis at right angles to it. A randomness of 0
                // therefore shakes back and forth along one line. If the random direction happens
                // to be parallel, there is no such axis and the plain reversal is used.
                const glm::vec3 axis = Normalize(glm::cross(direction, RandomDirection(random)));
                const float turn = random.Range(-randomness, randomness);
                glm::vec3 turned = -direction;
                if (axis != glm::vec3(0)) turned = AngleAxis(turn, axis) * turned;
                direction = Masked(turned, mask, -direction);
            }
            // Fading starts at full strength and falls in even steps: 4 changes give 1, 0.75, 0.5
            // and 0.25, and the closing zero point follows.
            const float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
            points.push_back(strength * direction * amplitude);
        }
        points.push_back(glm::vec3(0));
    }

protected:
    glm::vec3 OffsetAt(float t) const override {
        // The stretches between offsets all take the same share of time. Six points make five
        // stretches, so t = 0.5 falls at 2.5, halfway between points 2 and 3. Limiting the index
        // keeps i + 1 valid at t = 1.
        const float along = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
        const std::size_t i = std::min(points.size() - 2, static_cast<std::size_t>(along));
        return Blend(points[i], points[i + 1], along - static_cast<float>(i));
    }

private:
    static glm::vec3 RandomDirection(Random& random) {
        // An even spread of z together with an even spread of the angle covers the sphere evenly,
        // without crowding at the poles.
        const float z = random.Range(-1.0f, 1.0f);
        const float angle = random.Range(0.0f, 2.0f * kPi);
        // Rounding could push 1 - z * z just below 0, where the square root is not a number.
        const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {radius * std::cos(angle), radius * std::sin(angle), z};
    }
    /// The direction on the shaken axes only, at full length; the fallback when it has none there.
    static glm::vec3 Masked(const glm::vec3& direction, const glm::vec3& mask, const glm::vec3& fallback) {
        const glm::vec3 masked = Normalize(direction * mask);
        return masked != glm::vec3(0) ? masked : Normalize(fallback);
    }

    std::vector<glm::vec3> points;
};

}  // namespace

template <typename T>
void ValueTween<T>::ApplyAt(float at, int loop, bool) {
    const float t = Eased(Fraction(at, loop));
    // Quaternions cannot build up from loop to loop by adding and scaling a difference, so the
    // incremental branch is compiled out for them and each loop runs from start to end again.
    if constexpr (!std::is_same_v<T, glm::quat>) {
        if (loopType == LoopType::Incremental) {
            // From 2 to 5, halfway through loop 1, this gives 2 + 3 * 1.5 = 6.5.
            setter(start + (end - start) * (static_cast<float>(loop) + t));
            return;
        }
    }
    setter(Blend(start, end, t));
}

// The body of ApplyAt is visible only in this source file, so the types that other files use must
// be instantiated here. Another value type needs a line here and one for To below.
template class ValueTween<float>;
template class ValueTween<glm::vec2>;
template class ValueTween<glm::vec3>;
template class ValueTween<glm::vec4>;
template class ValueTween<glm::quat>;

namespace Tweens {

template <typename T>
std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                  float duration, const Ref<Object>& owner) {
    // Checked before anything is created, so a missing callback fails at the call and not later
    // while the tweens are running.
    if (!getter || !setter) throw NullReferenceError("a tween needs a getter and a setter");
    return Run(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration), owner);
}

template std::shared_ptr<ValueTween<float>> To(std::function<float()>, std::function<void(const float&)>,
                                               float, float, const Ref<Object>&);
template std::shared_ptr<ValueTween<glm::vec2>> To(std::function<glm::vec2()>,
                                                   std::function<void(const glm::vec2&)>, glm::vec2, float,
                                                   const Ref<Object>&);
template std::shared_ptr<ValueTween<glm::vec3>> To(std::function<glm::vec3()>,
                                                   std::function<void(const glm::vec3&)>, glm::vec3, float,
                                                   const Ref<Object>&);
template std::shared_ptr<ValueTween<glm::vec4>> To(std::function<glm::vec4()>,
                                                   std::function<void(const glm::vec4&)>, glm::vec4, float,
                                                   const Ref<Object>&);
template std::shared_ptr<ValueTween<glm::quat>> To(std::function<glm::quat()>,
                                                   std::function<void(const glm::quat&)>, glm::quat, float,
                                                   const Ref<Object>&);

std::shared_ptr<ValueTween<float>> Value(float from, float to, float duration,
                                         std::function<void(float)> update, const Ref<Object>& owner) {
    if (!update) throw NullReferenceError("a value tween needs a function to call");
    // The getter returns the captured starting value, so nothing outside is read. The second
    // lambda adapts update, which takes its float by value, to the setter's reference parameter.
    auto tween = std::make_shared<ValueTween<float>>(
        [from] { return from; }, [update = std::move(update)](const float& value) { update(value); }, to,
        duration);
    return Run(tween, owner);
}

std::shared_ptr<ValueTween<glm::vec3>> Move(const Ref<Node>& node, const glm::vec3& position,
                                            float duration) {
    // The lambdas look the node up again at each call, and the node is also the tween's target.
    // The goal is in world space, unlike in LocalMove.
    return Run(std::make_shared<ValueTween<glm::vec3>>(
                   [node] { return Of(node).WorldPosition(); },
                   [node](const glm::vec3& value) { Of(node).SetWorldPosition(value); }, position, duration),
               node);
}

std::shared_ptr<ValueTween<glm::vec3>> LocalMove(const Ref<Node>& node, const glm::vec3& position,
                                                 float duration) {
    return Run(std::make_shared<ValueTween<glm::vec3>>(
                   [node] { return Of(node).LocalPosition(); },
                   [node](const glm::vec3& value) { Of(node).SetLocalPosition(value); }, position, duration),
               node);
}

std::shared_ptr<ValueTween<glm::vec3>> Scale(const Ref<Node>& node, const glm::vec3& scale, float duration) {
    return Run(std::make_shared<ValueTween<glm::vec3>>(
                   [node] { return Of(node).LocalScale(); },
                   [node](const glm::vec3& value) { Of(node).SetLocalScale(value); }, scale, duration),
               node);
}

std::shared_ptr<ValueTween<glm::vec3>> Scale(const Ref<Node>& node, float scale, float duration) {
    return Scale(node, glm::vec3(scale), duration);
}

// Turns the shorter way round; for full turns use LocalRotateEuler, which blends angles.
std::shared_ptr<ValueTween<glm::quat>> LocalRotate(const Ref<Node>& node, const glm::quat& rotation,
                                                   float duration) {
    return Run(std::make_shared<ValueTween<glm::quat>>(
                   [node] { return Of(node).LocalRotation(); },
                   [node](const glm::quat& value) { Of(node).SetLocalRotation(value); }, rotation, duration),
               node);
}

std::shared_ptr<ValueTween<glm::quat>> Rotate(const Ref<Node>& node, const glm::quat& rotation,
                                              float duration) {
    return Run(std::make_shared<ValueTween<glm::quat>>(
                   [node] { return Of(node).WorldRotation(); },
                   [node](const glm::quat& value) { Of(node).SetWorldRotation(value); }, rotation, duration),
               node);
}

std::shared_ptr<ValueTween<glm::vec3>> LocalRotateEuler(const Ref<Node>& node, const glm::vec3& degrees,
                                                        float duration) {
    auto tween = std::make_shared<ValueTween<glm::vec3>>(
        [node] {
            // From the present angles in -180..180, so that a goal of 360 turns all the way round.
            glm::vec3 angles = QuatToEuler(Of(node).LocalRotation());
            // A reading of 350 becomes -10, so a goal of 0 turns the node by 10 degrees and not
            // back through 350. The goal itself is left as given, which is why large values make
            // several turns.
            for (int axis = 0; axis < 3; ++axis)
                if (angles[axis] > 180.0f) angles[axis] -= 360.0f;
            return angles;
        },
        [node](const glm::vec3& value) { Of(node).SetLocalRotation(EulerToQuat(value)); }, degrees, duration);
    return Run(tween, node);
}

std::shared_ptr<Tween> LocalPath(const Ref<Node>& node, std::vector<glm::vec3> points, float duration,
                                 PathType type, float lookAhead) {
    // One point is enough, because the node's own position is put in front of it when the tween
    // begins.
    if (points.empty()) throw Error("a path tween needs at least one point");
    return Run(std::make_shared<PathTween>(node, std::move(points), duration, type, lookAhead), node);
}

std::shared_ptr<Tween> LocalJump(const Ref<Node>& node, const glm::vec3& position, float height, int jumps,
                                 float duration) {
    return Run(std::make_shared<JumpTween>(node, position, height, jumps, duration), node);
}

std::shared_ptr<Tween> Text(std::function<std::string()> getter,
                            std::function<void(const std::string&)> setter, std::string text, float duration,
                            TextOptions options, const Ref<Object>& owner) {
    if (!getter || !setter) throw NullReferenceError("a text tween needs a getter and a setter");
    // The draw advances the application's random sequence even when no scramble characters are
    // set.
    const std::uint32_t seed = App().GetRandom().NextBits();
    return Run(std::make_shared<TextTween>(std::move(getter), std::move(setter), std::move(text), duration,
                                           std::move(options), seed),
               owner);
}

std::shared_ptr<Tween> Punch(const Ref<Node>& node, Channel channel, const glm::vec3& punch, float duration,
                             int vibrato, float elasticity) {
    return Run(std::make_shared<PunchTween>(node, channel, punch, duration, vibrato, elasticity), node);
}

std::shared_ptr<Tween> Shake(const Ref<Node>& node, Channel channel, float duration,
                             const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    // Drawn once per shake, so two shakes with the same settings get seeds of their own.
    const std::uint32_t seed = App().GetRandom().NextBits();
    return Run(
        std::make_shared<ShakeTween>(node, channel, duration, strength, vibrato, randomness, fadeOut, seed),
        node);
}

}  // namespace Tweens

}  // namespace engine

#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

/// One key of a curve: a value at a time, with the slopes by which the curve arrives and leaves.
/// An infinite slope holds the value until the next key (a step).
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const CurveKey&) const = default;
};

/// A value over time through keys, smooth between them (cubic Hermite): drop-off curves, ease
/// curves of tweens, spawn rates. Before the first key it keeps the first value, after the last
/// the last one. A new curve runs in a straight line from (0, 0) to (1, 1).
class Curve {
public:
    Curve();
    /// Keys in order of time; throws engine::Error when a key comes before the one ahead of it.
    explicit Curve(std::vector<CurveKey> keys);
    /// The same value at every time.
    static Curve Constant(float value);
    /// A straight line between two keys.
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    /// From one value to another with flat slopes at both ends: slow, fast, slow.
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    /// Keys through the points with smooth slopes: each takes the slope between its neighbours,
    /// the ends the slope toward their one neighbour, so two points give a straight line.
    static Curve Smooth(const std::vector<std::pair<float, float>>& points);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    /// The time of the first and of the last key (0 without keys).
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> keys;
};

class ReadContext;
struct CopyContext;
template <typename T, typename>
struct FieldCodec;

/// Content writes a curve as a number (a constant), or as a list of keys, each [time, value] or
/// [time, value, inTangent, outTangent]. Keys without slopes get smooth ones.
template <>
struct FieldCodec<Curve, void> {
    static void Read(const nlohmann::ordered_json& value, Curve& target, ReadContext& context);
    static nlohmann::ordered_json Write(const Curve& value);
    static void Copy(Curve& target, const Curve& source, CopyContext&) { target = source; }
    static bool IsSet(const Curve& value) { return !value.Empty(); }
    static bool IsZero(const Curve&) { return false; }
    static void CollectTexts(const Curve&, std::vector<std::string>&) {}
};

}  // namespace engine

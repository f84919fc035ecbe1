/*
 * Builds curves from keys, evaluates them piece by piece and converts them to and from JSON. The
 * constructor that takes keys runs CheckOrder, so Evaluate can rely on finite times that never
 * fall. Slopes come from the caller or the factory functions, and SmoothTangents fills in those
 * that Smooth and Read have not been given.
 */
#include "engine/base/curve.h"

#include "engine/base/errors.h"
#include "engine/content/field_codec.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Equal times pass, since two keys at one time make a jump. Slopes are not tested, because an
// infinite one is a step.
void CheckOrder(const std::vector<CurveKey>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!std::isfinite(keys[i].time) || !std::isfinite(keys[i].value))
            throw Error(fmt::format("curve key {} is not a finite number", i));
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw Error(fmt::format("curve key {} at {} comes before the key ahead of it", i, keys[i].time));
    }
}

float Slope(const CurveKey& from, const CurveKey& to) {
    const float span = to.time - from.time;
    return span > 0.0f ? (to.value - from.value) / span : 0.0f;
}

/// Gives keys smooth slopes, as Curve::Smooth describes.
void SmoothTangents(std::vector<CurveKey>& keys, const std::vector<bool>& given) {
    // An end key stands in for its own missing neighbour. Keys (0, 0), (1, 1), (3, 2) get the
    // slopes 1, 2/3 and 1/2; a lone key gets 0.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (given[i]) continue;
        float slope = 0.0f;
        if (keys.size() > 1) {
            const CurveKey& before = keys[i == 0 ? 0 : i - 1];
            const CurveKey& after = keys[i + 1 == keys.size() ? i : i + 1];
            slope = Slope(before, after);
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
}

}  // namespace

Curve::Curve() : keys{{0, 0, 1, 1}, {1, 1, 1, 1}} {}

Curve::Curve(std::vector<CurveKey> keys) : keys(std::move(keys)) {
    // The parameter has been moved from, so the check must look at the member of the same name.
    CheckOrder(this->keys);
}

Curve Curve::Constant(float value) {
    return Curve({{0, value, 0, 0}});
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float slope = Slope({startTime, startValue}, {endTime, endValue});
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return Curve({{startTime, startValue, 0, 0}, {endTime, endValue, 0, 0}});
}

Curve Curve::Smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<CurveKey> keys;
    keys.reserve(points.size());
    for (const auto& [time, value] : points)
        keys.push_back({time, value});
    CheckOrder(keys);
    SmoothTangents(keys, std::vector<bool>(keys.size(), false));
    return Curve(std::move(keys));
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // NaN has to leave here: it compares false with each key, so the search below would return
    // end().
    if (std::isnan(time) || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Time now lies strictly between the first and last key, so both neighbours exist. Where
    // several keys share this time, the last of them becomes from.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& to = *next;
    const CurveKey& from = *(next - 1);
    const float span = to.time - from.time;
    if (span <= 0.0f) return to.value;
    // Holds the value until the next key's time, and keeps infinity out of the sum below, where
    // zero times infinity would be NaN.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    const float u = (time - from.time) / span;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    // Slopes are per unit of time but u runs from 0 to 1, hence the factor span. From (0, 0) to
    // (2, 4) with slopes of 2, time 1 gives u = 0.5 and 0.5 + 2 - 0.5 = 2.
    return h00 * from.value + h10 * from.outTangent * span + h01 * to.value + h11 * to.inTangent * span;
}

// Target is assigned only once the whole value has passed, so a failed read leaves it as it was.
// An empty list gives a curve without keys.
void FieldCodec<Curve, void>::Read(const nlohmann::ordered_json& value, Curve& target, ReadContext& context) {
    if (value.is_number()) {
        const float constant = value.get<float>();
        if (!std::isfinite(constant)) return context.Fail("expected a finite number");
        target = Curve::Constant(constant);
        return;
    }
    if (!value.is_array()) return context.Fail("expected a number or a list of keys [time, value]");
    std::vector<CurveKey> keys;
    std::vector<bool> given;
    for (std::size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope scope(context, std::to_string(i));
        const auto& key = value[i];
        const bool shaped =
            key.is_array() && (key.size() == 2 || key.size() == 4) &&
            std::all_of(key.begin(), key.end(), [](const auto& number) { return number.is_number(); });
        if (!shaped) return context.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
        CurveKey& made = keys.emplace_back();
        made.time = key[0].get<float>();
        made.value = key[1].get<float>();
        given.push_back(key.size() == 4);
        if (key.size() == 4) {
            made.inTangent = key[2].get<float>();
            made.outTangent = key[3].get<float>();
        }
        if (!std::isfinite(made.time) || !std::isfinite(made.value))
            return context.Fail("expected finite numbers");
        if (i > 0 && made.time < keys[i - 1].time) return context.Fail("keys must come in order of time");
    }
    SmoothTangents(keys, given);
    target = Curve(std::move(keys));
}

nlohmann::ordered_json FieldCodec<Curve, void>::Write(const Curve& value) {
    auto keys = nlohmann::ordered_json::array();
    // With all four numbers present, Read keeps the slopes instead of smoothing them anew.
    for (const CurveKey& key : value.Keys())
        keys.push_back({key.time, key.value, key.inTangent, key.outTangent});
    return keys;
}

}  // namespace engine

/*
 * Evaluates a gradient from two independent key lists, one for colour and one for opacity, and
 * converts it to and from JSON. Construction leaves each list non-empty, in range and sorted by
 * time, and sampling relies on that without testing it again. Reading enforces the same rules
 * itself and reports a breach through the context, so bad keys in content end as an issue with the
 * target left alone, not as a thrown Error. An empty list coming back from the key readers means
 * the problem has already been reported.
 */
#include "engine/base/gradient.h"

#include "engine/base/errors.h"
#include "engine/content/field_codec.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <typename Key>
void CheckKeys(const std::vector<Key>& keys, const char* kind) {
    if (keys.empty()) throw Error(fmt::format("a gradient needs at least one {} key", kind));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // too.
        if (!(keys[i].time >= 0.0f && keys[i].time <= 1.0f))
            throw Error(fmt::format("gradient {} key {} lies outside 0..1", kind, i));
        // Equal times pass: two keys at 0.5 make a hard step there.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw Error(fmt::format("gradient {} key {} comes before the key ahead of it", kind, i));
    }
}

/// The keyed value at a time: blended between the keys around it, or in the fixed mode the value
/// of the first key at or after it.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float time, Gradient::Mode mode, Get get) {
    // NaN has to leave here: lower_bound would give the first key for it, and the blend below
    // would then read the key before the first.
    if (std::isnan(time) || time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // The first key not earlier than the time. The returns above leave the time strictly between
    // the first and last key, so this key exists and has one before it. With two keys at 0.5, a
    // time of exactly 0.5 gives the first of them, while a slightly later time blends onward from
    // the second.
    const auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                       [](const Key& key, float t) { return key.time < t; });
    if (mode == Gradient::Mode::Fixed || next->time == time) return get(*next);
    const Key& before = *(next - 1);
    // Alphas of 0 at 0.2 and 1 at 0.6, sampled at 0.3, have a span of 0.4, so t is 0.25 and so is
    // the result; the fixed mode would have returned 1 above.
    const float span = next->time - before.time;
    const float t = span > 0.0f ? (time - before.time) / span : 1.0f;
    return get(before) + (get(*next) - get(before)) * t;
}

}  // namespace

Gradient::Gradient() : colors{{0, glm::vec3(1)}, {1, glm::vec3(1)}}, alphas{{0, 1}, {1, 1}} {}

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas, Mode mode)
    : colors(std::move(colors)), alphas(std::move(alphas)), mode(mode) {
    // `this->` matters: the parameters hide the members and have already been moved from.
    CheckKeys(this->colors, "colour");
    CheckKeys(this->alphas, "alpha");
}

Gradient Gradient::Solid(const glm::vec4& color) {
    // One key is enough, since Sample returns the front key up to its time and the back key from
    // it on.
    return Gradient({{0, glm::vec3(color)}}, {{0, color.w}});
}

glm::vec4 Gradient::Evaluate(float time) const {
    // The lists are sampled apart, so their key times and counts need not match; the mode applies
    // to both.
    const glm::vec3 color =
        Sample<ColorKey, glm::vec3>(colors, time, mode, [](const ColorKey& key) { return key.color; });
    const float alpha =
        Sample<AlphaKey, float>(alphas, time, mode, [](const AlphaKey& key) { return key.alpha; });
    return {color, alpha};
}

namespace {

// `previous` is the time of the last accepted key, or 0 for the first. `time` is already written
// when the range or order check fails, so callers drop the key on false.
bool ReadTime(const nlohmann::ordered_json& value, float previous, float& time, ReadContext& context) {
    if (!value.is_number()) {
        context.Fail("expected a time in 0..1");
        return false;
    }
    time = value.get<float>();
    if (!(time >= 0.0f && time <= 1.0f)) {
        context.Fail("expected a time in 0..1");
        return false;
    }
    if (time < previous) {
        context.Fail("keys must come in order of time");
        return false;
    }
    return true;
}

std::vector<Gradient::ColorKey> ReadColors(const nlohmann::ordered_json& list, ReadContext& context) {
    std::vector<Gradient::ColorKey> keys;
    if (!list.is_array() || list.empty()) {
        context.Fail("expected a list of [time, colour]");
        return keys;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(context, std::to_string(i));
        const auto& key = list[i];
        if (!key.is_array() || key.size() != 2) {
            context.Fail("expected [time, colour]");
            return {};
        }
        Gradient::ColorKey made;
        if (!ReadTime(key[0], keys.empty() ? 0.0f : keys.back().time, made.time, context)) return {};
        glm::vec4 color(1);
        // The outcome of reading the colour is taken from the issue list: if it has grown over the
        // call, the whole key list is given up.
        const std::size_t issues = context.issues ? context.issues->size() : 0;
        FieldCodec<glm::vec4>::Read(key[1], color, context);
        if (context.issues && context.issues->size() != issues) return {};
        // The colour's own opacity is dropped; opacity comes from the alpha keys alone.
        made.color = glm::vec3(color);
        keys.push_back(made);
    }
    return keys;
}

std::vector<Gradient::AlphaKey> ReadAlphas(const nlohmann::ordered_json& list, ReadContext& context) {
    std::vector<Gradient::AlphaKey> keys;
    if (!list.is_array() || list.empty()) {
        context.Fail("expected a list of [time, alpha]");
        return keys;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(context, std::to_string(i));
        const auto& key = list[i];
        // The number test must come before get<float>() below, which throws on a string or a list.
        if (!key.is_array() || key.size() != 2 || !key[1].is_number()) {
            context.Fail("expected [time, alpha]");
            return {};
        }
        Gradient::AlphaKey made;
        if (!ReadTime(key[0], keys.empty() ? 0.0f : keys.back().time, made.time, context)) return {};
        made.alpha = key[1].get<float>();
        // CheckKeys looks only at times, so this is where alphas from content are held to their
        // range.
        if (!(made.alpha >= 0.0f && made.alpha <= 1.0f)) {
            context.Fail("expected an alpha in 0..1");
            return {};
        }
        keys.push_back(made);
    }
    return keys;
}

}  // namespace

void FieldCodec<Gradient, void>::Read(const nlohmann::ordered_json& value, Gradient& target,
                                      ReadContext& context) {
    // An array here is one colour as numbers, not a list of keys; key lists come only inside an
    // object.
    if (value.is_string() || value.is_array()) {
        glm::vec4 color(1);
        const std::size_t issues = context.issues ? context.issues->size() : 0;
        FieldCodec<glm::vec4>::Read(value, color, context);
        if (!context.issues || context.issues->size() == issues) target = Gradient::Solid(color);
        return;
    }
    if (!value.is_object())
        return context.Fail("expected a colour or {\"colors\": [...], \"alphas\": [...]}");
    Gradient::Mode mode = Gradient::Mode::Blend;
    std::vector<Gradient::ColorKey> colors;
    // Stands when "alphas" is absent: one key gives full opacity at every time.
    std::vector<Gradient::AlphaKey> alphas{{0, 1}};
    // Tells a missing "colors" from one that was present but failed, which also leaves the list
    // empty but has its report already.
    bool haveColors = false;
    for (const auto& [key, item] : value.items()) {
        ReadContext::Scope scope(context, key);
        if (key == "colors") {
            colors = ReadColors(item, context);
            haveColors = true;
        } else if (key == "alphas") {
            alphas = ReadAlphas(item, context);
        } else if (key == "mode") {
            // Comparing the JSON value itself lets a value that is not a string fall through to
            // the report instead of throwing.
            if (item == "Blend") {
                mode = Gradient::Mode::Blend;
            } else if (item == "Fixed") {
                mode = Gradient::Mode::Fixed;
            } else {
                context.Fail("expected \"Blend\" or \"Fixed\"");
            }
        } else {
            context.Fail("unknown key");
        }
    }
    if (!haveColors) return context.Fail("a gradient needs \"colors\"");
    if (colors.empty() || alphas.empty()) return;  // already reported
    // ReadTime has enforced what the constructor checks, so it does not throw for these lists.
    target = Gradient(std::move(colors), std::move(alphas), mode);
}

nlohmann::ordered_json FieldCodec<Gradient, void>::Write(const Gradient& value) {
    // Each colour is written as four numbers with an opacity of 1, which ReadColors drops again.
    auto colors = nlohmann::ordered_json::array();
    for (const auto& key : value.ColorKeys())
        colors.push_back({key.time, {key.color.x, key.color.y, key.color.z, 1.0f}});
    auto alphas = nlohmann::ordered_json::array();
    for (const auto& key : value.AlphaKeys())
        alphas.push_back({key.time, key.alpha});
    nlohmann::ordered_json json;
    json["colors"] = std::move(colors);
    json["alphas"] = std::move(alphas);
    // Blend is what Read assumes without the key, so only Fixed is written.
    if (value.GetMode() == Gradient::Mode::Fixed) json["mode"] = "Fixed";
    return json;
}

}  // namespace engine

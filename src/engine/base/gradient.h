#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

/// A colour over a span from 0 to 1, from keyed colours and separately keyed opacities: the tint
/// of a health bar by its fill, the colour of a trail along its length.
class Gradient {
public:
    struct ColorKey {
        float time = 0;
        glm::vec3 color{1};
        bool operator==(const ColorKey&) const = default;
    };
    struct AlphaKey {
        float time = 0;
        float alpha = 1;
        bool operator==(const AlphaKey&) const = default;
    };
    enum class Mode {
        Blend,  ///< colours mix linearly between keys
        Fixed,  ///< each key's colour holds from the key before it up to the key itself
    };

    /// Opaque white throughout.
    Gradient();
    /// Keys in order of time within 0..1; throws engine::Error otherwise, or when either list is
    /// empty.
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas, Mode mode = Mode::Blend);
    /// The same colour throughout.
    static Gradient Solid(const glm::vec4& color);

    /// The colour and opacity at a time; times outside 0..1 take the nearer end.
    glm::vec4 Evaluate(float time) const;
    const std::vector<ColorKey>& ColorKeys() const { return colors; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphas; }
    Mode GetMode() const { return mode; }
    bool operator==(const Gradient&) const = default;

private:
    std::vector<ColorKey> colors;
    std::vector<AlphaKey> alphas;
    Mode mode = Mode::Blend;
};

class ReadContext;
struct CopyContext;
template <typename T, typename>
struct FieldCodec;

/// Content writes a gradient as one colour ("#rrggbb", "#rrggbbaa" or four numbers), or as
/// {"colors": [[time, colour], ...], "alphas": [[time, alpha], ...], "mode": "Fixed"}, where the
/// alphas default to opaque and the mode to "Blend".
template <>
struct FieldCodec<Gradient, void> {
    static void Read(const nlohmann::ordered_json& value, Gradient& target, ReadContext& context);
    static nlohmann::ordered_json Write(const Gradient& value);
    static void Copy(Gradient& target, const Gradient& source, CopyContext&) { target = source; }
    static bool IsSet(const Gradient&) { return true; }
    static bool IsZero(const Gradient&) { return false; }
    static void CollectTexts(const Gradient&, std::vector<std::string>&) {}
};

}  // namespace engine

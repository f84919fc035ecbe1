#pragma once
#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine {

template <typename T>
class TypeInfo;

/// A button's face and the darker lip below it.
struct ButtonColors {
    static void Describe(TypeInfo<ButtonColors>& type);
    glm::vec4 face{1};
    glm::vec4 lip{0.5f, 0.5f, 0.5f, 1};
};

struct RarityColors {
    static void Describe(TypeInfo<RarityColors>& type);
    glm::vec4 common{0.55f, 0.59f, 0.67f, 1};
    glm::vec4 uncommon{0.36f, 0.78f, 0.29f, 1};
    glm::vec4 rare{0.23f, 0.63f, 1, 1};
    glm::vec4 epic{0.69f, 0.36f, 0.94f, 1};
    glm::vec4 legendary{1, 0.69f, 0.13f, 1};
    /// By name ("common" .. "legendary"); throws KeyError for others.
    glm::vec4 For(std::string_view rarity) const;
};

/// The colours, sizes and font that every widget of the interface takes, from ui/theme.json.
/// Sizes are interface units at the reference size.
struct Theme {
    static void Describe(TypeInfo<Theme>& type);

    std::string font = "Lilita One";
    glm::vec4 text{1}, textOutline{0.1f, 0.1f, 0.15f, 1}, mutedText{0.7f, 0.75f, 0.85f, 1};
    glm::vec4 panel{0.14f, 0.15f, 0.23f, 1}, panelRim{0.23f, 0.25f, 0.38f, 1};
    glm::vec4 shadow{0, 0, 0, 0.6f}, shade{0, 0, 0, 0.7f}, inset{0.09f, 0.1f, 0.16f, 1};
    glm::vec4 row{0.18f, 0.19f, 0.29f, 1}, rowRim{0.25f, 0.27f, 0.4f, 1};
    glm::vec4 barBack{0.07f, 0.07f, 0.12f, 1};
    glm::vec4 tabIdle{0.18f, 0.19f, 0.29f, 1}, tabActive{0.23f, 0.63f, 1, 1};
    ButtonColors go, buy, other, giveUp;
    RarityColors rarity;
    float titleSize = 56, bodySize = 28, smallSize = 22, touchSize = 88, margin = 24;
    float radius = 28, smallRadius = 16, rim = 4, lip = 10, outline = 3;
    float shadowOffset = 10, shadowSoftness = 18;

    /// The theme of the running application, read on first use. A broken file throws a
    /// ContentError that names it and the path inside it.
    static const Theme& Current();
    /// Reads a theme from JSON text; `file` names it in errors.
    static Theme Parse(std::string_view text, const std::string& file);
};

}  // namespace engine

/*
 * Copies a theme's colours and sizes into a node's UiText or UiImage according to a role name.
 * ThemeStyle applies its role when the component is created: ApplyThemeRole looks it up with
 * TextFor or ShapeFor and writes the result. The values are copies, so a later change of role
 * shows only after Apply runs again.
 */
#include "engine/gui/theme_style.h"

#include "engine/base/errors.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/scene/node.h"

namespace engine {

ENGINE_REGISTER(ThemeStyle, Component);

void ThemeStyle::Describe(TypeInfo<ThemeStyle>& type) {
    type.Field("role", &ThemeStyle::role).Required();
}

void ThemeStyle::Apply() {
    ApplyThemeRole(Owner(), role, Theme::Current());
}

namespace {

struct ShapeLook {
    glm::vec4 color;
    float radius = 0, rim = 0;
    glm::vec4 rimColor{0};
    float softness = 0;
};

struct TextLook {
    float size;
    glm::vec4 color;
    bool outline;
};

// Roles with a dot name a kind and a part, split at the first dot; the others are whole names. An
// unknown role gives nullopt, but an unknown rarity throws from RarityColors::For.
std::optional<ShapeLook> ShapeFor(std::string_view role, const Theme& theme) {
    const auto dot = role.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view kind = role.substr(0, dot), part = role.substr(dot + 1);
        if (kind == "plate") {
            const glm::vec4 color = theme.rarity.For(part);
            // The rim is the same colour darkened to 62% with its alpha kept: a channel of 1
            // becomes 0.62.
            return ShapeLook{color, theme.smallRadius, theme.rim, {glm::vec3(color) * 0.62f, color.w}};
        }
        // An unknown kind leaves this null, and both tests below then fall through to nullopt.
        const ButtonColors* colors = kind == "go"       ? &theme.go
                                     : kind == "buy"    ? &theme.buy
                                     : kind == "other"  ? &theme.other
                                     : kind == "giveUp" ? &theme.giveUp
                                                        : nullptr;
        if (colors && part == "face")
            return ShapeLook{colors->face, theme.smallRadius, theme.rim * 0.75f,
                             glm::mix(colors->face, glm::vec4(1), 0.3f)};
        if (colors && part == "lip") return ShapeLook{colors->lip, theme.smallRadius};
        return std::nullopt;
    }
    if (role == "shadow") return ShapeLook{theme.shadow, theme.radius, 0, {}, theme.shadowSoftness};
    if (role == "panel") return ShapeLook{theme.panel, theme.radius, theme.rim, theme.panelRim};
    // The radius is the panel's less its rim, 28 - 4 = 24 by default, so the header's corners can
    // follow the inner edge of that rim.
    if (role == "header") return ShapeLook{theme.panelRim, theme.radius - theme.rim};
    if (role == "inset") return ShapeLook{theme.inset, theme.smallRadius};
    if (role == "row") return ShapeLook{theme.row, theme.smallRadius, theme.rim * 0.5f, theme.rowRim};
    if (role == "tab") return ShapeLook{theme.tabIdle, theme.smallRadius, theme.rim * 0.5f, theme.panelRim};
    if (role == "barBack") return ShapeLook{theme.barBack, 18, 2, theme.panelRim};
    if (role == "barFill") return ShapeLook{theme.go.face, 13};
    return std::nullopt;
}

std::optional<TextLook> TextFor(std::string_view role, const Theme& theme) {
    if (role == "title") return TextLook{theme.titleSize, theme.text, true};
    if (role == "body" || role == "caption") return TextLook{theme.bodySize, theme.text, true};
    if (role == "small") return TextLook{theme.smallSize, theme.mutedText, false};
    return std::nullopt;
}

}  // namespace

void ApplyThemeRole(Node& node, std::string_view role, const Theme& theme) {
    // Text wins: on a node with both, the image is left alone and an image role throws.
    if (auto text = node.GetComponent<UiText>()) {
        const auto look = TextFor(role, theme);
        if (!look) throw KeyError("no text role '" + std::string(role) + "' in the theme");
        text->color = look->color;
        text->style.font = theme.font;
        text->style.fontSize = look->size;
        text->style.shrinkToFit = true;
        // The minimum never exceeds the size itself. By default a title of 56 may shrink to 22,
        // while small text at 22 has no room to shrink.
        text->style.minFontSize = std::min(look->size, theme.smallSize);
        text->outlineWidth = look->outline ? theme.outline : 0.0f;
        text->outlineColor = theme.textOutline;
        return;
    }
    if (auto image = node.GetComponent<UiImage>()) {
        const auto look = ShapeFor(role, theme);
        if (!look) throw KeyError("no image role '" + std::string(role) + "' in the theme");
        image->color = look->color;
        image->radius = look->radius;
        image->rim = look->rim;
        image->rimColor = look->rimColor;
        image->softness = look->softness;
        // A shadow is also moved: the theme's downward offset replaces its whole anchored
        // position, x included.
        if (role == "shadow")
            if (auto rect = node.GetComponent<RectTransform>())
                rect->anchoredPosition = {0, -theme.shadowOffset};
        return;
    }
    throw KeyError("'" + node.Path() + "' has no image or text for the role '" + std::string(role) + "'");
}

}  // namespace engine

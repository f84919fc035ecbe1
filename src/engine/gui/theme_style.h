#pragma once
#include "engine/scene/component.h"

#include <string>
#include <string_view>

namespace engine {

class Node;
struct Theme;

/// Gives its node's image or text the theme's look for a role, so that templates name a role
/// ("panel", "go.face", "plate.rare", "title") and never a colour or a size.
class ThemeStyle : public Component {
public:
    static void Describe(TypeInfo<ThemeStyle>& type);
    std::string role;
    void Apply();

protected:
    void OnCreate() override { Apply(); }
};

/// Applies a role's look to the node's image or text; throws KeyError for an unknown role.
void ApplyThemeRole(Node& node, std::string_view role, const Theme& theme);

}  // namespace engine

#pragma once
#include "engine/base/event.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class MiniTabSwitcher;

/// A tab inside one screen: while chosen its content shows, it stands in the chosen layer,
/// larger, in the chosen look, with its cover (if any) over it.
class MiniTab : public engine::Component {
public:
    static void Describe(engine::TypeInfo<MiniTab>& type);

    engine::Ref<engine::Node> tabContent;
    engine::Ref<engine::UiImage> tabImage;
    engine::Ref<engine::Node> blockCover;

    void ActivateTab(const MiniTabSwitcher& switcher);
    void DeactivateTab(const MiniTabSwitcher& switcher);
};

/// Tabs inside one screen that swap its content: a press of a tab's button (a `Button` on the
/// tab's node) leaves exactly that tab chosen. Chosen and idle tabs stand in two layers, so that
/// the chosen one overlaps its neighbours.
class MiniTabSwitcher : public engine::Component {
public:
    static void Describe(engine::TypeInfo<MiniTabSwitcher>& type);

    std::vector<engine::Ref<MiniTab>> tabs;
    engine::Ref<MiniTab> defaultActiveTab;
    std::string activeTabSprite, unactiveTabSprite;
    engine::Ref<engine::Node> activeTabParent, unactiveTabParent;
    glm::vec3 activeTabScale{1.1f, 1.1f, 1};
    glm::vec4 activeColor{1}, unactiveColor{0.7f, 0.7f, 0.7f, 1};

    void OnTab(const engine::Ref<MiniTab>& tab);
    engine::Ref<MiniTab> ActiveTab() const { return activeTab; }

protected:
    void OnStart() override;

private:
    engine::Ref<MiniTab> activeTab;
    engine::Subscriptions presses;
};

/// A button of a choice among several: it shows one picture while its choice is taken and
/// another while it is not.
class ChooserButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ChooserButton>& type);

    engine::Ref<engine::UiImage> image;
    std::string activeChoice, inactiveChoice;

    void ActivateChoice();
    void DeactivateChoice();
};

/// The shop's switch between its equipment and its gem offers: each press swaps the two
/// pictures and says where the next press leads.
class ShopSwitchButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ShopSwitchButton>& type);
    static constexpr const char* ToGems = "SWITCH TO GEMS AND FREEBIEZZZ";
    static constexpr const char* ToEquipment = "SWITCH TO EQUIPMENT";

    engine::Ref<engine::Node> equipmentImage, iapImage;
    engine::Ref<engine::UiText> text;

    void OnSwitch();
};

}  // namespace game

/*
 * Builds the standard widgets, mostly by copying a named template below a parent and filling in
 * its texts, colours and sizes, and keeps a tab strip's tabs in step with the chosen one. The
 * functions find the template's parts by fixed paths and component types, so a template and its
 * function must change together. A missing text throws an error that names its path. In a tab
 * strip the toggles call Select, which in turn sets every toggle.
 */
#include "engine/gui/widgets.h"

#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

ENGINE_REGISTER(TabStrip, Component);

void TabStrip::Describe(TypeInfo<TabStrip>& type) {
    type.Field("tabs", &TabStrip::tabs);
}

void TabStrip::Select(int index) {
    // The range is checked before anything changes, so a bad index leaves the strip as it was.
    // With three tabs, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(tabs.size()))
        throw IndexError("no tab " + std::to_string(index) + " of " + std::to_string(tabs.size()));
    const Theme& theme = Theme::Current();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        Toggle* tab = tabs[i].Get();
        // A destroyed tab is passed over but keeps its place, so the other tabs' indices still
        // hold.
        if (!tab) continue;
        const bool on = static_cast<int>(i) == index;
        // The toggles of MakeTabStrip call Select from onValueChanged, so this must not raise that
        // event, or Select would be entered again from inside its own loop.
        tab->SetIsOn(on, false);
        if (auto face = tab->targetGraphic.As<UiImage>()) face->color = on ? theme.tabActive : theme.tabIdle;
    }
    // The looks are set even when the tab is already active, because tapping it may have switched
    // its toggle off. Listeners hear only of a real change, and by then `active` holds the new
    // index.
    if (index == active) return;
    active = index;
    onTabChanged(index);
}

namespace {

// Every fault in the standard widgets, for --check-content.
const ContentCheck widgetCheck("ui widgets", [](ContentReport& report) {
    for (const auto& file : ListContentFiles("ui/widgets", ".json")) {
        try {
            // Templates are loaded by name without the ending, so the five characters of ".json"
            // are cut: "bar.json" becomes "bar". A ContentError is reported and the loop goes on,
            // so one run can list several broken files.
            Content::LoadTemplate(file.substr(0, file.size() - 5));
        } catch (const ContentError& error) {
            report.Error(error.file, error.path, error.message);
        }
    }
});

/// A live copy of one of the standard widget templates below `parent`.
Ref<Node> FromTemplate(const Ref<Node>& parent, std::string_view widget, std::string name) {
    auto node = Instantiate(*Content::LoadTemplate("ui/widgets/" + std::string(widget)), parent);
    node->name = std::move(name);
    return node;
}

Ref<UiText> TextOf(const Ref<Node>& node, std::string_view path) {
    auto found = node->Find(path);
    auto text = found ? found->GetComponent<UiText>() : Ref<UiText>();
    // A missing node and a node without text end in the same error.
    if (!text) throw KeyError("'" + node->Path() + "' has no text at '" + std::string(path) + "'");
    return text;
}

}  // namespace

Ref<Node> MakeBox(const Ref<Node>& parent, std::string name) {
    auto node = parent->AddChild(std::move(name));
    node->AddComponent<RectTransform>();
    return node;
}

// Returns the canvas's node, not the "safe" box below it. Content meant for the safe area has to
// be added under that child.
Ref<Node> MakeScreenCanvas(Scene& scene, std::string name, int sortingOrder) {
    auto node = scene.CreateNode(std::move(name));
    node->AddComponent<RectTransform>();
    node->AddComponent<CanvasScaler>();
    auto canvas = node->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto safe = MakeBox(node, "safe");
    safe->GetComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    return node;
}

Ref<UiText> MakeLabel(const Ref<Node>& parent, std::string name, std::string text, float size,
                      TextAnchor alignment) {
    // The path "." stands for the template's own root, which must carry the text itself.
    auto label = TextOf(FromTemplate(parent, "label", std::move(name)), ".");
    label->text = std::move(text);
    label->style.fontSize = size;
    // Keeps the minimum from exceeding the size asked for: with a smallSize of 24, a label of size
    // 20 gets a minimum of 20.
    label->style.minFontSize = std::min(size, Theme::Current().smallSize);
    label->style.alignment = alignment;
    return label;
}

Ref<Node> MakePanel(const Ref<Node>& parent, std::string name) {
    return FromTemplate(parent, "panel", std::move(name));
}

Ref<Node> MakeDialogFrame(const Ref<Node>& parent, std::string name, std::string title) {
    auto root = FromTemplate(parent, "dialog", std::move(name));
    TextOf(root, "header/title")->text = std::move(title);
    return root;
}

Ref<Button> MakeButton(const Ref<Node>& parent, std::string name, ButtonKind kind, std::string caption) {
    // Any kind not named here gets the plain button. Each of these templates needs a text at
    // "face/caption" and a Button on its root.
    const char* widget = kind == ButtonKind::Go       ? "button_go"
                         : kind == ButtonKind::Buy    ? "button_buy"
                         : kind == ButtonKind::GiveUp ? "button_give_up"
                                                      : "button";
    auto root = FromTemplate(parent, widget, std::move(name));
    TextOf(root, "face/caption")->text = std::move(caption);
    return root->GetComponent<Button>();
}

Ref<Node> MakeBar(const Ref<Node>& parent, std::string name, glm::vec4 color, float value) {
    auto root = FromTemplate(parent, "bar", std::move(name));
    // The template must have a child "fill" with a UiImage. The value goes into fillAmount as it
    // is given.
    auto fill = root->Find("fill")->GetComponent<UiImage>();
    fill->color = color;
    fill->fillAmount = value;
    return root;
}

Ref<TabStrip> MakeTabStrip(const Ref<Node>& parent, std::string name,
                           const std::vector<std::string>& captions) {
    auto root = FromTemplate(parent, "tab_strip", std::move(name));
    auto strip = root->GetComponent<TabStrip>();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto tabNode = FromTemplate(root, "tab", "tab" + std::to_string(i));
        TextOf(tabNode, "caption")->text = captions[i];
        auto toggle = tabNode->GetComponent<Toggle>();
        // The index is captured by value and must match the toggle's place in `tabs`, which holds
        // as long as the strip's template brings no tabs of its own.
        const int index = static_cast<int>(i);
        const Ref<TabStrip> held = strip;
        // The new value is ignored: switching a tab on or off selects it either way, so a tap on
        // the active tab leaves it active.
        toggle->onValueChanged.SubscribeForever([held, index](bool) { held->Select(index); });
        strip->tabs.push_back(toggle);
    }
    // Runs once all tabs exist, so that the others get their idle look. The caller has had no
    // chance to subscribe yet and does not hear of this choice. Without captions there is no tab
    // 0, and Select would throw.
    if (!captions.empty()) strip->Select(0);
    return strip;
}

Ref<Node> MakeListRow(const Ref<Node>& parent, std::string name, std::string title, std::string detail) {
    auto root = FromTemplate(parent, "list_row", std::move(name));
    TextOf(root, "title")->text = std::move(title);
    TextOf(root, "detail")->text = std::move(detail);
    return root;
}

Ref<Node> MakeIconPlate(const Ref<Node>& parent, std::string name, std::string icon,
                        std::string_view rarity) {
    auto root = FromTemplate(parent, "icon_plate", std::move(name));
    // The rarity picks the look by role name: "rare" asks the theme for "plate.rare".
    ApplyThemeRole(*root, "plate." + std::string(rarity), Theme::Current());
    root->Find("icon")->GetComponent<UiImage>()->icon = std::move(icon);
    return root;
}

Ref<ScrollRect> MakeScrollList(const Ref<Node>& parent, std::string name, float spacing) {
    auto root = FromTemplate(parent, "scroll_list", std::move(name));
    auto scroll = root->GetComponent<ScrollRect>();
    // The spacing belongs to the ColumnLayout on the content node, which is also where rows have
    // to be added, not on the returned ScrollRect's own node.
    scroll->content->GetNode()->GetComponent<ColumnLayout>()->spacing = spacing;
    return scroll;
}

}  // namespace engine

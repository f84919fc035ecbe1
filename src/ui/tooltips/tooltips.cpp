/*
 * Shows, moves, covers and hides the game's tooltips. TooltipManager keeps shared CustomTooltip
 * objects found by kind name; its static Show methods look the kind up, set the dark background
 * and call a Show overload, which stores the target, rebuilds the layout and points the panel.
 * After that OnUpdate handles dismissing taps and keeps the panel on its target, while the
 * manager's OnLateUpdate switches off bubbles that something covers. Hide starts the closing, and
 * Reset runs once the UI is fully hidden.
 */
#include "ui/tooltips/tooltips.h"

#include "core/localization/loc_man.h"
#include "engine/base/errors.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/layout/layout_helpers.h"
#include "ui/panels/tab_switcher.h"
#include "ui/tooltips/item_tooltips.h"
#include "ui/tooltips/shop_tooltips.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cctype>

namespace game {

ENGINE_REGISTER(CustomTooltip, PointyPanel);
ENGINE_REGISTER(TitleTooltip, CustomTooltip);
ENGINE_REGISTER(TooltipManager, engine::Component);
ENGINE_REGISTER(TooltipButton, engine::Component);

namespace {

struct TooltipSlot {
    engine::Ref<TooltipManager> instance;
    /// What holds the bubbles back now.
    std::vector<engine::Ref<engine::Object>> holders;
};

// Compares both corners, so a change of size counts as well as a move. The limit is on the squared
// distance: 1e-10 means a corner off by 0.00001.
bool Moved(const engine::UiRect& a, const engine::UiRect& b) {
    const glm::vec2 low = a.min - b.min, high = a.Max() - b.Max();
    return glm::dot(low, low) >= 1e-10f || glm::dot(high, high) >= 1e-10f;
}

}  // namespace

void CustomTooltip::Describe(engine::TypeInfo<CustomTooltip>& type) {
    type.Field("mainText", &CustomTooltip::mainText).Required();
    type.Field("background", &CustomTooltip::background).Required();
    type.Field("UI", &CustomTooltip::UI).Required();
    type.Field("interactable", &CustomTooltip::interactable);
    type.Field("showImmunity", &CustomTooltip::showImmunity);
}

// Common start of the three Show overloads. It undoes what an earlier showing may have left, as
// the same tooltip object is used again: covering, hidden content, the hint mark.
void CustomTooltip::BeginShow(const std::string& text, Orientation alignment,
                              std::function<void()> onHideCallback) {
    // Replaces an earlier callback without calling it.
    HideCallback = std::move(onHideCallback);
    SetCovered(false);
    ShowContent(true);
    // SetCovered leaves raycasts off while the tooltip is still marked as a hint, so they are
    // switched on here, before the mark is dropped. MarkAsHint therefore has to follow each Show.
    if (hint)
        if (auto group = Owner().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
    hint = false;
    preferedOrientation = alignment;
    lastSafeArea = engine::Screen::SafeArea();
    // An empty text leaves the label as it was.
    if (!text.empty()) mainText->text = text;
}

engine::Ref<CustomTooltip> CustomTooltip::Show(const engine::RectTransform& parentRect, const DialogValue&,
                                               const std::string& text, Orientation alignment,
                                               std::function<void()> onHideCallback, bool dismiss,
                                               bool forceCenter) {
    BeginShow(text, alignment, std::move(onHideCallback));
    // Remembered so that OnUpdate can point again when the safe area changes. Clearing
    // lastTargetObject below also stops FollowTarget and keeps the manager from treating this as a
    // bubble over the world.
    targetRect = engine::Ref<engine::RectTransform>(&parentRect);
    lastExactPosition = {0, 0};
    lastOffset = glm::vec3(0);
    lastTargetObject = {};
    autoDismiss = dismiss;
    UI->Show();
    // Restarts the immunity, so that with a positive showImmunity the tap that opened the tooltip
    // does not close it too.
    timeFromShowing = 0;
    // Pointing measures the panel, whose size can change with the new text, so the layout is
    // rebuilt between the two.
    engine::RebuildLayout();
    PointAtPivotOf(parentRect, alignment, forceCenter);
    return engine::Ref<CustomTooltip>(this);
}

engine::Ref<CustomTooltip> CustomTooltip::Show(glm::vec2 position, const DialogValue&,
                                               const std::string& text, Orientation alignment,
                                               std::function<void()> onHideCallback) {
    BeginShow(text, alignment, std::move(onHideCallback));
    targetRect = {};
    lastExactPosition = position;
    lastOffset = glm::vec3(0);
    lastTargetObject = {};
    autoDismiss = true;
    UI->Show();
    timeFromShowing = 0;
    engine::RebuildLayout();
    PointAtScreenPixel(position, alignment);
    return engine::Ref<CustomTooltip>(this);
}

engine::Ref<CustomTooltip> CustomTooltip::Show(const engine::Node& targetObject, glm::vec3 offset,
                                               const DialogValue&, const std::string& text,
                                               Orientation alignment, std::function<void()> onHideCallback,
                                               bool dismiss) {
    BeginShow(text, alignment, std::move(onHideCallback));
    targetRect = {};
    lastOffset = offset;
    lastTargetObject = engine::Ref<engine::Node>(&targetObject);
    autoDismiss = dismiss;
    UI->Show();
    timeFromShowing = 0;
    engine::RebuildLayout();
    // These settings belong to one showing. The caller sets them on the returned tooltip, and they
    // take effect from the next OnUpdate, through FollowTarget.
    keepClearOf.clear();
    waitWhileOutOfView = false;
    standInForHidden = {};
    PointAtWorld3D(targetObject.WorldPosition() + offset, alignment);
    return engine::Ref<CustomTooltip>(this);
}

void CustomTooltip::SetPositionFrom(const engine::RectTransform& parentRect) {
    PointAtPivotOf(parentRect, preferedOrientation, false);
}

void CustomTooltip::SetPosition3D(glm::vec3 position) {
    PointAtWorld3D(position, preferedOrientation);
}

void CustomTooltip::Hide() {
    UI->Hide();
    // The callback is copied before the call because it may show this tooltip again, which
    // replaces HideCallback while the function still runs.
    if (auto callback = HideCallback) callback();
    const engine::Ref<CustomTooltip> self(this);
    // Colours are put back once the UI has fully gone, not while it closes. The reference is
    // tested because the tooltip may no longer exist then, and Reset drops the subscription, so it
    // serves one hiding.
    resetOnHide = UI->FullyHidden.listeners.Subscribe([self] {
        if (self) self->Reset();
    });
}

void CustomTooltip::MarkAsHint() {
    hint = true;
    if (auto group = Owner().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = false;
}

void CustomTooltip::SetCovered(bool now) {
    // The manager calls this on every late update, so just a change gets past here.
    if (covered == now) return;
    covered = now;
    // Switched off whole, its own update waits too: a tap on the dialog in front does not end it.
    Owner().SetActive(!now);
    if (!now && !hint)
        if (auto group = Owner().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
}

void CustomTooltip::Reset() {
    // All zeros marks that no colour is stored. Restoring gives the pointer the background's
    // colour, so the two are expected to match when untinted.
    if (originalBackgroundColor != glm::vec4(0)) {
        background->color = originalBackgroundColor;
        if (PointerImage) PointerImage->color = originalBackgroundColor;
        originalBackgroundColor = glm::vec4(0);
    }
    TooltipManager::Instance().HideDarkBackground();
    resetOnHide.Reset();
}

void CustomTooltip::SetBackgroundColor(glm::vec4 color) {
    // Only the first tint before a Reset stores the original: grey tinted red and then blue still
    // goes back to grey.
    if (originalBackgroundColor == glm::vec4(0)) originalBackgroundColor = background->color;
    background->color = color;
    if (PointerImage) PointerImage->color = color;
}

void CustomTooltip::OnUpdate() {
    // Counted in real time: a bubble shown beside an overlay that holds the game (a tutorial's
    // cut-out) must still go on the tap that ends the overlay.
    if (timeFromShowing <= showImmunity) timeFromShowing += engine::Time::UnscaledDelta();
    // A tap counts once the immunity is over and while the tooltip is not already closing, so one
    // closing does not run the callback twice. With showImmunity at 0.5 and updates 0.2 apart, the
    // counter reads 0.2, 0.4, 0.6, and the third update is the first that takes a tap.
    if (engine::Input::GetMouseButtonDown() && autoDismiss && timeFromShowing >= showImmunity &&
        UI->IsVisible() && !UI->IsHiding()) {
        auto rect = GetNode()->GetComponent<engine::RectTransform>();
        const auto local = rect->WorldToLocal(engine::Input::MousePosition());
        const engine::UiRect& box = rect->Rect();
        const bool inside = local && local->x > box.min.x && local->y > box.min.y && local->x < box.Max().x &&
                            local->y < box.Max().y;
        // Taps inside close it too, except on an interactable tooltip.
        if (!(interactable && inside)) Hide();
    }
    if (!UI->IsVisible()) return;
    const engine::UiRect safe = engine::Screen::SafeArea();
    // A stored pixel or rect is pointed at again just on a change of the safe area; a node can
    // move at any time and is followed on every update below.
    if (Moved(safe, lastSafeArea)) {
        lastSafeArea = safe;
        if (targetRect)
            PointAtPivotOf(*targetRect, preferedOrientation, false);
        else if (!lastTargetObject)
            PointAtScreenPixel(lastExactPosition, preferedOrientation);
    }
    if (lastTargetObject) FollowTarget();
}

void CustomTooltip::FollowTarget() {
    const auto camera = standInForHidden ? engine::Camera::Main() : engine::Ref<engine::Camera>();
    if (!camera) return PlaceAtTarget();
    // A lesson's words about a thing out of view or under the HUD stand under the stand-in without
    // an arrow: pointed from the edge of the play area, the arrow would point at the HUD's panel.
    const glm::vec2 screen(camera->WorldToScreenPoint(lastTargetObject->WorldPosition() + lastOffset));
    if (engine::Screen::SafeArea().Contains(screen) && !Hides(screen)) return PlaceAtTarget();
    PointAtWorld3D(standInForHidden->WorldPosition(), Orientation::Bottom);
    // Pointing switches the arrow on, so it has to be switched off after each call.
    for (const auto& image : {PointerImage, PointerShadow})
        if (image) image->SetEnabled(false);
    // Sideways off the HUD's buttons beside it, as far as the screen allows.
    const auto rect = GetNode()->GetComponent<engine::RectTransform>();
    const std::optional<engine::UiRect> pending = PendingScreenBox();
    // Screen pixels for one unit of the parent. The shift below is found in pixels and divided by
    // this at the end: 30 pixels at a scale of 1.5 move the panel by 20 units.
    const float scale = Owner().Parent() ? Owner().Parent()->WorldMatrix()[0][0] : 0.0f;
    if (!rect || !pending || scale == 0) return;
    float shift = 0;
    for (const engine::UiRect& part : ShownPartsToKeepClearOf()) {
        const engine::UiRect overlap = pending->Intersect(part);
        if (overlap.size.x <= 0 || overlap.size.y <= 0) continue;
        // The part's middle decides the way out. A panel from 300 to 500 and a part from 460 to
        // 600 (middle 530, past 400) give 460 - 500 = -40, to the left.
        if (part.min.x + part.size.x / 2 > pending->min.x + pending->size.x / 2)
            shift = std::min(shift, part.min.x - pending->Max().x);
        else
            shift = std::max(shift, part.Max().x - pending->min.x);
    }
    const engine::UiRect safe = engine::Screen::SafeArea();
    // Both bounds take in 0, so they cannot cross, and a panel already over the border is not
    // pulled back. With the safe area from 0 and the panel from 30, a shift of -40 is cut to -30.
    shift = std::clamp(shift, std::min(0.0f, safe.min.x - pending->min.x),
                       std::max(0.0f, safe.Max().x - pending->Max().x));
    rect->anchoredPosition.x += shift / scale;
}

// Places the panel on the preferred side and, if avoided panels are covered there, tries the other
// sides in turn, keeping the first free one or else the one that covers least. Each try is a real
// pointing, measured afterwards by CoveredArea.
void CustomTooltip::PlaceAtTarget() {
    const glm::vec3 at = lastTargetObject->WorldPosition() + lastOffset;
    // A speaker out of view has nothing to point at: its words wait unseen, and show once it
    // comes into view while they last.
    if (const auto camera = waitWhileOutOfView ? engine::Camera::Main() : engine::Ref<engine::Camera>()) {
        ShowContent(engine::Screen::SafeArea().Contains(glm::vec2(camera->WorldToScreenPoint(at))));
    }
    PointAtWorld3D(at, preferedOrientation);
    if (keepClearOf.empty()) return;
    float least = CoveredArea();
    if (least <= 0) return;
    Orientation best = preferedOrientation;
    for (const Orientation side :
         {Orientation::Bottom, Orientation::Right, Orientation::Left, Orientation::Top}) {
        if (side == preferedOrientation) continue;
        PointAtWorld3D(at, side);
        const float covered = CoveredArea();
        if (covered <= 0) return;
        // Strictly less, so a tie keeps the earlier choice: 900 on the preferred side, then 400 at
        // the bottom and 400 at the right, ends with the bottom.
        if (covered < least) {
            least = covered;
            best = side;
        }
    }
    PointAtWorld3D(at, best);
    // A thing out of view, or hidden under one of the panels (the top bar), is pointed at from the
    // edge of the play area: the panel steps off the panels along that edge, still pointing the way.
    if (const auto camera = engine::Camera::Main()) {
        const glm::vec2 screen(camera->WorldToScreenPoint(at));
        const engine::UiRect safe = engine::Screen::SafeArea();
        // A target in the upper half of the safe area sends the panel down, one in the lower half
        // up.
        if (!safe.Contains(screen) || Hides(screen))
            StepIntoPlayArea(screen.y > safe.min.y + safe.size.y / 2);
    }
}

bool CustomTooltip::Hides(glm::vec2 screen) const {
    for (const engine::UiRect& box : ShownPartsToKeepClearOf())
        if (box.Contains(screen)) return true;
    return false;
}

void CustomTooltip::StepIntoPlayArea(bool down) {
    const auto rect = GetNode()->GetComponent<engine::RectTransform>();
    const std::optional<engine::UiRect> pending = PendingScreenBox();
    if (!rect || !pending) return;
    const float scale = Owner().Parent()->WorldMatrix()[1][1];
    if (scale == 0) return;
    const engine::UiRect& panel = *pending;
    // Only the parts along the edge it points past move it, away from that edge, past the most any
    // of them shares with it: one that stands out of that edge's bar (a button under the top bar)
    // counts while the panel still covers it, and moves it on past that one too.
    const std::vector<engine::UiRect> parts = ShownPartsToKeepClearOf();
    float shift = 0;
    // A shift can bring the panel onto another part, hence the passes. Going down, a panel from
    // 900 to 1000 that overlaps a bar from 950 to 1080 moves by -50 to 850..950; a button from 820
    // to 890 is now covered and makes it -180, ending at 720..820. One pass more than there are
    // parts bounds the loop.
    for (std::size_t pass = 0; pass <= parts.size(); ++pass) {
        const engine::UiRect moved{panel.min + glm::vec2(0, shift), panel.size};
        float next = shift;
        for (const engine::UiRect& other : parts) {
            const engine::UiRect overlap = moved.Intersect(other);
            if (overlap.size.x <= 0 || overlap.size.y <= 0) continue;
            const float otherMiddle = other.min.y + other.size.y / 2;
            // Both limits are measured from the unshifted panel, so next is a total and not a
            // step. Going down, a part whose middle lies at or below the panel's lower edge does
            // not push it.
            if (down && otherMiddle > moved.min.y) next = std::min(next, other.min.y - panel.Max().y);
            if (!down && otherMiddle < moved.Max().y) next = std::max(next, other.Max().y - panel.min.y);
        }
        if (next == shift) break;
        shift = next;
    }
    rect->anchoredPosition.y += shift / scale;
}

// Hides the children and leaves the node itself active, so OnUpdate goes on and can notice the
// target coming back into view. SetCovered, by contrast, stops the updates.
void CustomTooltip::ShowContent(bool now) {
    if (contentShown == now) return;
    contentShown = now;
    if (!now) {
        // Only the parts that showed come back: a part that a kind keeps off stays off.
        for (std::size_t i = 0; i < Owner().ChildCount(); ++i)
            if (const auto part = Owner().Child(i); part->ActiveSelf()) {
                part->SetActive(false);
                contentHidden.push_back(part);
            }
        return;
    }
    for (const auto& part : contentHidden)
        if (part) part->SetActive(true);
    contentHidden.clear();
}

// Works out the box from the position and pivot just written instead of asking for the laid-out
// one, so PlaceAtTarget can try several sides within one update.
std::optional<engine::UiRect> CustomTooltip::PendingScreenBox() const {
    const auto rect = GetNode()->GetComponent<engine::RectTransform>();
    const auto parent = Owner().Parent() ? Owner().Parent()->GetComponent<engine::RectTransform>()
                                         : engine::Ref<engine::RectTransform>();
    if (!rect || !parent) return std::nullopt;
    // Its anchors meet at one point of the parent, and its pivot stands off that point by the
    // anchored position.
    const engine::UiRect& box = parent->Rect();
    // For a parent box from (-500, -300), sized (1000, 600), anchors at 0.5, an anchored position
    // of (100, 50), a size of (200, 80) and pivot (0.5, 0), low is (0, 50) and high (200, 130).
    const glm::vec2 size = rect->Size();
    const glm::vec2 pivotAt = box.min + box.size * rect->anchorMin + rect->anchoredPosition;
    const glm::vec2 low = pivotAt - size * rect->pivot, high = low + size;
    const glm::mat4& matrix = parent->Owner().WorldMatrix();
    const glm::vec2 a(matrix * glm::vec4(low, 0, 1)), b(matrix * glm::vec4(high, 0, 1));
    return engine::UiRect{glm::min(a, b), glm::abs(b - a)};
}

// Collected anew on each call, since panels can hide or switch off while a bubble is up.
std::vector<engine::UiRect> CustomTooltip::ShownPartsToKeepClearOf() const {
    std::vector<engine::UiRect> boxes;
    for (const auto& part : keepClearOf) {
        if (!part || !part->GetNode()->ActiveInHierarchy()) continue;
        if (auto shown = part->GetNode()->GetComponent<DynamicUI>(); shown && shown->IsHidden()) continue;
        boxes.push_back(part->WorldBounds());
    }
    return boxes;
}

// Zero stands for a free place, and also for a box that cannot be worked out, which ends the
// search in PlaceAtTarget. Parts that overlap each other count twice.
float CustomTooltip::CoveredArea() const {
    const std::optional<engine::UiRect> panel = PendingScreenBox();
    if (!panel) return 0;
    float area = 0;
    for (const engine::UiRect& part : ShownPartsToKeepClearOf()) {
        const glm::vec2 overlap = panel->Intersect(part).size;
        area += overlap.x * overlap.y;
    }
    return area;
}

void TitleTooltip::Describe(engine::TypeInfo<TitleTooltip>& type) {
    type.Field("labelTitle", &TitleTooltip::labelTitle).Required();
}

engine::Ref<CustomTooltip> TitleTooltip::Show(const engine::RectTransform& parentRect,
                                              const DialogValue& customData, const std::string& text,
                                              Orientation alignment, std::function<void()> onHideCallback,
                                              bool dismiss, bool forceCenter) {
    // The title travels as the custom data; without a string there, the label is emptied. It is
    // set before the base Show, which measures the panel.
    const std::string* title = DialogValueAs<std::string>(customData);
    labelTitle->text = title ? *title : "";
    return CustomTooltip::Show(parentRect, customData, text, alignment, std::move(onHideCallback), dismiss,
                               forceCenter);
}

engine::Ref<CustomTooltip> TitleTooltip::Show(glm::vec2 position, const DialogValue& customData,
                                              const std::string& text, Orientation alignment,
                                              std::function<void()> onHideCallback) {
    const std::string* title = DialogValueAs<std::string>(customData);
    labelTitle->text = title ? *title : "";
    return CustomTooltip::Show(position, customData, text, alignment, std::move(onHideCallback));
}

void TooltipManager::Describe(engine::TypeInfo<TooltipManager>& type) {
    type.Field("tooltips", &TooltipManager::tooltips);
    type.Field("darkBackgroundObj", &TooltipManager::darkBackgroundObj).Required();
}

void TooltipManager::OnCreate() {
    engine::AppStatic<TooltipSlot>().instance = engine::Ref<TooltipManager>(this);
    HideDarkBackground();
}

bool TooltipManager::GameCovered() {
    return engine::Time::Scale() == 0 || DialogManager::AnyVisible();
}

// Wider than GameCovered: also true while bubbles are held, or while a tab other than index 0 is
// open or the tabs are moving. Without a TabSwitcher the tabs cover nothing.
bool TooltipManager::WorldCovered() {
    if (GameCovered() || BubblesHeld()) return true;
    // The first screen of the tabs is the one that leaves the world in view.
    const TabSwitcher* tabs = TabSwitcher::Instance();
    return tabs && (tabs->ActivePanelIndex() != 0 || tabs->IsInTransition());
}

void TooltipManager::HoldBubbles(const engine::Object& holder, bool hold) {
    auto& holders = engine::AppStatic<TooltipSlot>().holders;
    const engine::Ref<engine::Object> ref(&holder);
    // Removing the holder first keeps it in the list once at most, so holds do not add up: two
    // calls with hold set are ended by one without. Holders that no longer exist go too.
    std::erase_if(holders, [&](const engine::Ref<engine::Object>& held) { return !held || held == ref; });
    if (hold) holders.push_back(ref);
}

bool TooltipManager::BubblesHeld() {
    auto& holders = engine::AppStatic<TooltipSlot>().holders;
    // A holder destroyed without letting go would otherwise keep the bubbles back for good.
    std::erase_if(holders, [](const engine::Ref<engine::Object>& held) { return !held; });
    return !holders.empty();
}

void TooltipManager::OnLateUpdate() {
    const bool game = GameCovered(), world = WorldCovered(), held = BubblesHeld();
    for (const auto& tooltip : tooltips) {
        if (!tooltip) continue;
        const bool hint = tooltip->IsHint(), overWorld = static_cast<bool>(tooltip->LastTargetObject());
        // A hint on a rect goes away under a dialog but stays on another tab; a bubble on a node
        // goes away in both cases; a plain tooltip on a rect is left alone.
        const bool covered = (hint && (game || held)) || (overWorld && world);
        tooltip->SetCovered(covered && tooltip->UI->IsVisible());
    }
}

// Tries the stored reference first, then the node's name, in the active scene before the
// persistent one. Returns null if there is no application or no such node, which Instance turns
// into an error and the static hiding methods ignore.
TooltipManager* TooltipManager::Find() {
    auto& slot = engine::AppStatic<TooltipSlot>();
    if (!slot.instance && engine::Application::Exists()) {
        auto& app = engine::Application::Current();
        auto node = app.ActiveScene().FindDeep("TooltipManager");
        if (!node) node = app.PersistentScene().FindDeep("TooltipManager");
        if (node) slot.instance = node->GetComponent<TooltipManager>();
    }
    return slot.instance.Get();
}

TooltipManager& TooltipManager::Instance() {
    TooltipManager* found = Find();
    if (!found) throw engine::Error("the scene has no TooltipManager");
    return *found;
}

engine::Ref<CustomTooltip> TooltipManager::GetTooltip(const std::string& name) const {
    const std::string wanted = LowerCase(name);
    for (const auto& tooltip : tooltips)
        if (tooltip && LowerCase(tooltip->Owner().name) == wanted) return tooltip;
    return {};
}

void TooltipManager::HideIngameTooltipOn(const engine::Node& targetObject) {
    TooltipManager* manager = Find();
    auto bubble = manager ? manager->GetTooltip("IngameTooltip") : engine::Ref<CustomTooltip>();
    // The same bubble serves all nodes, so it may have moved on to another target; then it stays.
    if (bubble && bubble->LastTargetObject().Get() == &targetObject && bubble->UI->IsVisible() &&
        !bubble->UI->IsHiding())
        bubble->Hide();
}

void TooltipManager::HideAll() {
    TooltipManager* manager = Find();
    if (!manager) return;
    // Those already closing are left out, since Hide would run their callback again.
    for (const auto& tooltip : manager->tooltips)
        if (tooltip && tooltip->UI->IsVisible() && !tooltip->UI->IsHiding()) tooltip->Hide();
    manager->HideDarkBackground();
}

void TooltipManager::HideDarkBackground() {
    darkBackgroundObj->SetActive(false);
}

engine::Ref<CustomTooltip> TooltipManager::Kind(const char* name, bool darkBackground) {
    // Set in both directions, so a call without the background also clears one that an earlier
    // tooltip left.
    darkBackgroundObj->SetActive(darkBackground);
    auto kind = GetTooltip(name);
    if (!kind) throw engine::KeyError(std::string("no tooltip of the kind '") + name + "'");
    return kind;
}

engine::Ref<CustomTooltip> TooltipManager::ShowTextTooltip(const engine::RectTransform& parentRect,
                                                           const std::string& text,
                                                           PointyPanel::Orientation alignment,
                                                           bool darkBackground, bool forceCenter) {
    return Instance()
        .Kind("BasicTextTooltip", darkBackground)
        ->Show(parentRect, {}, text, alignment, {}, true, forceCenter);
}

engine::Ref<CustomTooltip> TooltipManager::ShowTextTooltip(glm::vec2 position, const std::string& text,
                                                           PointyPanel::Orientation alignment,
                                                           bool darkBackground) {
    return Instance().Kind("BasicTextTooltip", darkBackground)->Show(position, {}, text, alignment, {});
}

engine::Ref<CustomTooltip> TooltipManager::ShowTitleTooltip(const engine::RectTransform& parentRect,
                                                            const std::string& title, const std::string& text,
                                                            PointyPanel::Orientation alignment,
                                                            bool darkBackground, bool forceCenter) {
    return Instance()
        .Kind("TitleTooltip", darkBackground)
        ->Show(parentRect, title, text, alignment, {}, true, forceCenter);
}

engine::Ref<CustomTooltip> TooltipManager::ShowTitleTooltip(const engine::RectTransform& parentRect,
                                                            const std::string& title, const std::string& text,
                                                            glm::vec4 color,
                                                            PointyPanel::Orientation alignment,
                                                            bool darkBackground, bool forceCenter) {
    auto kind = Instance().Kind("TitleTooltip", darkBackground);
    // Tinted before it appears; Reset puts the old colour back after the tooltip has fully hidden.
    kind->SetBackgroundColor(color);
    return kind->Show(parentRect, title, text, alignment, {}, true, forceCenter);
}

engine::Ref<CustomTooltip> TooltipManager::ShowIngameTooltip(const engine::RectTransform& parentRect,
                                                             const std::string& text,
                                                             PointyPanel::Orientation alignment,
                                                             bool darkBackground, bool autoDismiss) {
    return Instance()
        .Kind("IngameTooltip", darkBackground)
        ->Show(parentRect, {}, text, alignment, {}, autoDismiss, false);
}

engine::Ref<CustomTooltip> TooltipManager::ShowIngameTooltip(const engine::Node& targetObject,
                                                             glm::vec3 offset, const std::string& text,
                                                             PointyPanel::Orientation alignment,
                                                             bool darkBackground, bool autoDismiss) {
    return Instance()
        .Kind("IngameTooltip", darkBackground)
        ->Show(targetObject, offset, {}, text, alignment, {}, autoDismiss);
}

engine::Ref<CustomTooltip> TooltipManager::ShowEquipmentTooltip(
    const engine::RectTransform& parentRect, GameItem& item, std::function<void()> useAction,
    std::function<void()> discardAction, PointyPanel::Orientation alignment, bool darkBackground,
    std::function<void()> onHideCallback, bool forceCenter) {
    // The Show called here is EquipmentTooltip's own, hence the cast; a tooltip with the right
    // name but another class ends in the error.
    auto kind = Instance().Kind("EquipmentTooltip", darkBackground).As<EquipmentTooltip>();
    if (!kind) throw engine::KeyError("the tooltip 'EquipmentTooltip' is no EquipmentTooltip");
    return kind->Show(parentRect, item, std::move(useAction), std::move(discardAction), alignment,
                      std::move(onHideCallback), forceCenter);
}

engine::Ref<CustomTooltip> TooltipManager::ShowWeaponDialog(const engine::RectTransform& parentRect,
                                                            const engine::Ref<WeaponController>& weapon,
                                                            PointyPanel::Orientation alignment,
                                                            bool darkBackground) {
    auto kind = Instance().Kind("WeaponDialog", darkBackground).As<WeaponDialog>();
    if (!kind) throw engine::KeyError("the tooltip 'WeaponDialog' is no WeaponDialog");
    return kind->Show(parentRect, weapon, alignment);
}

engine::Ref<CustomTooltip> TooltipManager::ShowBuySlotTooltip(const engine::RectTransform& parentRect,
                                                              int index, PointyPanel::Orientation alignment,
                                                              bool darkBackground, bool forceCenter) {
    // The cast matters: BuySlotTooltip reads its custom data as std::int32_t. The text is empty
    // because that class chooses its own.
    return Instance()
        .Kind("BuySlotTooltip", darkBackground)
        ->Show(parentRect, static_cast<std::int32_t>(index), "", alignment, {}, true, forceCenter);
}

engine::Ref<CustomTooltip> TooltipManager::ShowEquipedItemDialog(const engine::RectTransform& parentRect,
                                                                 const std::shared_ptr<GameItem>& item,
                                                                 PointyPanel::Orientation alignment,
                                                                 bool darkBackground, bool forceCenter) {
    auto shown = Instance()
                     .Kind("EquipedItemDialog", darkBackground)
                     ->Show(parentRect, std::any(item), "", alignment, {}, true, forceCenter);
    // Kind may already have switched the background on, and with nothing shown no hiding would
    // follow to switch it off.
    if (!shown) Instance().HideDarkBackground();
    return shown;
}

engine::Ref<CustomTooltip> TooltipManager::ShowUnequipedItemDialog(const engine::RectTransform& parentRect,
                                                                   const std::shared_ptr<GameItem>& item,
                                                                   PointyPanel::Orientation alignment,
                                                                   bool darkBackground, bool forceCenter) {
    auto shown = Instance()
                     .Kind("UnequipedItemDialog", darkBackground)
                     ->Show(parentRect, std::any(item), "", alignment, {}, true, forceCenter);
    if (!shown) Instance().HideDarkBackground();
    return shown;
}

engine::Ref<CustomTooltip> TooltipManager::ShowAbilityTooltip(const engine::RectTransform& parentRect,
                                                              const std::string& text, bool showHand,
                                                              PointyPanel::Orientation alignment,
                                                              bool darkBackground, bool autoDismiss,
                                                              bool forceCenter) {
    return Instance()
        .Kind("AbilityTooltip", darkBackground)
        ->Show(parentRect, showHand, text, alignment, {}, autoDismiss, forceCenter);
}

void TooltipButton::Describe(engine::TypeInfo<TooltipButton>& type) {
    type.Field("tooltipTitle", &TooltipButton::tooltipTitle);
    type.Field("tooltipText", &TooltipButton::tooltipText);
    type.Field("localizeStrings", &TooltipButton::localizeStrings);
    type.Field("icon", &TooltipButton::icon).Required();
    type.Handler("OnClick", &TooltipButton::OnClick);
}

void TooltipButton::OnClick() {
    if (!Enabled() || tooltipText.empty()) return;
    UISounds::PlayClick();
    // With localizeStrings set, both fields hold keys for LocMan; otherwise they are shown as
    // written.
    const std::string text = localizeStrings ? LocMan::Get(tooltipText) : tooltipText;
    if (tooltipTitle.empty()) {
        TooltipManager::ShowTextTooltip(*icon, text);
    } else {
        const std::string title = localizeStrings ? LocMan::Get(tooltipTitle) : tooltipTitle;
        TooltipManager::ShowTitleTooltip(*icon, title, text);
    }
}

}  // namespace game

/*
 * Dims the screen around one target and leaves a hole over it, then waits for a tap that ends the
 * step. `TutorialCutout` holds the step's state and decides what a tap means, while
 * `CutoutIndicator` draws the shade and places the pointer and bubble beside the hole. A step
 * enters through `ShowFor` or `ShowAndWait`, is set up by `Show`, is kept on its moving target by
 * `OnLateUpdate`, and closes in `Finish`, which may pass the tap to the target button before
 * telling the callback. A single overlay, found through `Instance`, serves one step at a time, so
 * a new step replaces the pending one.
 */
#include "ui/tutorial/tutorial_cutout.h"

#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/ui_system.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

// Set by `OnCreate`, so the overlay created last is the one the static calls reach; without one
// they show nothing.
engine::Ref<TutorialCutout> instance;

/// The height a step's bubble needs beside the hole, with its tip.
constexpr float TooltipRoom = 160;

/// The canvas that draws the node: the outermost one above it.
engine::Canvas* DrawingCanvas(const engine::Node& node) {
    engine::Canvas* found = nullptr;
    // Each canvas met on the way up overwrites the one before, so the last one kept is nearest the
    // root; nullptr when the node has no canvas above or on it.
    for (const engine::Node* at = &node; at; at = at->Parent().Get())
        if (auto* canvas = at->GetComponent<engine::Canvas>().Get()) found = canvas;
    return found;
}

}  // namespace

void CutoutIndicator::Describe(engine::TypeInfo<CutoutIndicator>& type) {
    type.Field("pointerObject", &CutoutIndicator::pointerObject);
    type.Field("tooltipAnchorObject", &CutoutIndicator::tooltipAnchorObject);
    type.Field("rimColor", &CutoutIndicator::rimColor);
    type.Field("oval", &CutoutIndicator::oval);
}

// Grows the target's screen box by the expansion on each side, hence twice in the size: a box at
// (100, 200) of 80 by 40, expanded by 10 and 5, becomes (90, 195) of 100 by 50. The layout is
// rebuilt first so the bounds are current.
void CutoutIndicator::SetTargetTransform(const engine::RectTransform& target, float expandWidth,
                                         float expandHeight) {
    engine::RebuildLayout();
    engine::UiRect screen = target.WorldBounds();
    screen.min -= glm::vec2(expandWidth, expandHeight);
    screen.size += 2.0f * glm::vec2(expandWidth, expandHeight);
    SetInnerRect(screen);
}

void CutoutIndicator::SetInnerRect(const engine::UiRect& screenRect) {
    // The screen version is kept beside the converted one because `OnLateUpdate` compares it with
    // the target's new bounds, which are in screen pixels too.
    unscaledInnerRect = screenRect;
    auto own = Owner().GetComponent<engine::RectTransform>();
    if (!own) {
        innerRect = screenRect;
        return;
    }
    // The canvas's scale turns screen pixels into the indicator's own units.
    const glm::vec2 low = screenRect.min, high = screenRect.Max();
    // A corner that can't be converted falls back to its screen position. The two mixed corners
    // may fall back to `low` and `high`, since those two alone already span the same box.
    const auto a = own->WorldToLocal(low).value_or(low);
    const auto b = own->WorldToLocal({low.x, high.y}).value_or(low);
    const auto c = own->WorldToLocal(high).value_or(high);
    const auto d = own->WorldToLocal({high.x, low.y}).value_or(high);
    innerRect = engine::UiRect::Around({a, b, c, d});
}

glm::vec2 CutoutIndicator::HoleCenter() const {
    return innerRect.Center();
}

// A positive distance asks for the pointer below the hole, zero or a negative one for above; its
// size is the gap. With a hole from 300 to 360, a gap of 10 and a pointer 80 long, the pointer
// above would reach 450, so a box that ends at 440 turns it below, with its tip at 290. The choice
// stays in `pointerBelow` for `PointerRect` and `ShowTooltip`.
void CutoutIndicator::ShowPointer(float distance) {
    if (!pointerObject) return;
    auto own = Owner().GetComponent<engine::RectTransform>();
    const engine::UiRect box = own ? own->Rect() : engine::UiRect{};
    const float gap = std::abs(distance);
    const float length = pointerObject->sizeDelta.y;
    // Above the hole unless asked for below or the screen ends first.
    pointerBelow = distance > 0 || (own && innerRect.Max().y + gap + length > box.Max().y);
    const float x = HoleCenter().x;
    const float y = pointerBelow ? innerRect.min.y - gap : innerRect.Max().y + gap;
    pointerObject->anchorMin = pointerObject->anchorMax = {0.5f, 0.5f};
    // Its tip is its pivot; the hole is measured in the indicator's own box, whose middle is the
    // pointer's anchor.
    pointerObject->anchoredPosition = glm::vec2(x, y) - box.Center();
    // Unturned, the pointer's body hangs below its tip, which suits the place under the hole;
    // above the hole it needs the half turn to point down.
    pointerObject->GetNode()->SetLocalRotation(
        glm::angleAxis(pointerBelow ? 0.0f : glm::pi<float>(), glm::vec3(0, 0, 1)));
    pointerObject->GetNode()->SetActive(true);
}

void CutoutIndicator::HidePointer() {
    if (pointerObject) pointerObject->GetNode()->SetActive(false);
}

// Undoes the placing of `ShowPointer` to get the pointer's box in the indicator's units, with the
// body on the side away from the hole. Without an active pointer the box is empty, which
// `ShowTooltip` reads as nothing to make room for.
engine::UiRect CutoutIndicator::PointerRect() const {
    if (!pointerObject || !pointerObject->GetNode()->ActiveSelf()) return {};
    auto own = Owner().GetComponent<engine::RectTransform>();
    const glm::vec2 tip = pointerObject->anchoredPosition + (own ? own->Rect().Center() : glm::vec2(0));
    const glm::vec2 size = pointerObject->sizeDelta;
    return {{tip.x - size.x * 0.5f, pointerBelow ? tip.y - size.y : tip.y}, size};
}

// Here a positive distance means above the hole, the reverse of `ShowPointer`. The pointer must be
// placed or hidden beforehand, since the bubble's tip moves out past it when both share a side:
// with a pointer from 370 to 450 above the hole and a gap of 10, the tip goes to 460.
void CutoutIndicator::ShowTooltip(const std::string& message, float distance) {
    if (!tooltipAnchorObject) return;
    auto own = Owner().GetComponent<engine::RectTransform>();
    const float gap = std::abs(distance);
    const engine::UiRect pointer = PointerRect();
    // Where the bubble's tip goes on either side: at the hole's edge, or beyond the pointer when
    // that stands on the same side.
    const auto tipOn = [&](bool above) {
        if (pointer.size.y > 0 && pointerBelow != above)
            return above ? pointer.Max().y + gap : pointer.min.y - gap;
        return above ? innerRect.Max().y + gap : innerRect.min.y - gap;
    };
    bool above = distance > 0;
    if (own) {
        const engine::UiRect box = own->Rect();
        const float y = tipOn(above);
        // Turns to the other side when less than `TooltipRoom` is left on the asked one. The tip
        // is worked out anew below, as the pointer may stand on just one of the sides.
        if (above ? y + TooltipRoom > box.Max().y : y - TooltipRoom < box.min.y) above = !above;
        tooltipAnchorObject->anchorMin = tooltipAnchorObject->anchorMax = {0.5f, 0.5f};
        tooltipAnchorObject->anchoredPosition = glm::vec2(HoleCenter().x, tipOn(above)) - box.Center();
    }
    // The bubble points at the anchor's place on the screen, so the anchor's move has to be laid
    // out before the show.
    engine::RebuildLayout();
    tooltip = TooltipManager::ShowIngameTooltip(
        *tooltipAnchorObject, message,
        above ? PointyPanel::Orientation::Top : PointyPanel::Orientation::Bottom, false, true);
}

void CutoutIndicator::HideTooltip() {
    if (tooltip) tooltip->Hide();
    tooltip = {};
}

// Draws the shade as four cells that don't overlap, so a translucent colour is nowhere laid on
// twice. In a 100 by 100 box with a hole from (40, 30) to (60, 50), the bottom row is 100 by 30,
// the sides 40 by 20 each and the top row 100 by 50. Cells without area, as when the hole touches
// an edge, are skipped.
void CutoutIndicator::Populate(engine::UiMeshBuilder& builder, const engine::UiRect& rect) {
    const glm::vec4 shade = DrawColor();
    const engine::UiRect hole = innerRect.Intersect(rect);
    const float left = rect.min.x, right = rect.Max().x, bottom = rect.min.y, top = rect.Max().y;
    const float holeLeft = hole.min.x, holeRight = hole.Max().x;
    const float holeBottom = hole.min.y, holeTop = hole.Max().y;
    // The three rows of the grid around the hole; the middle cell stays clear.
    const engine::UiRect cells[] = {
        {{left, bottom}, {right - left, holeBottom - bottom}},
        {{left, holeBottom}, {holeLeft - left, holeTop - holeBottom}},
        {{holeRight, holeBottom}, {right - holeRight, holeTop - holeBottom}},
        {{left, holeTop}, {right - left, top - holeTop}},
    };
    for (const auto& cell : cells)
        if (cell.size.x > 0 && cell.size.y > 0) builder.RoundedShape({.rect = cell, .color = shade});
    if (hole.size.x <= 0 || hole.size.y <= 0) return;
    // Half the shorter side rounds the ends fully: a hole of 120 by 60 gets a radius of 30.
    const float radius = oval ? std::min(hole.size.x, hole.size.y) * 0.5f : 12;
    // Inside the rounded corners the shade goes on, so the hole reads as a soft window.
    builder.RoundedShape(
        {.rect = hole, .color = glm::vec4(0), .radius = radius, .rim = 4, .rimColor = rimColor});
}

void TutorialCutout::Describe(engine::TypeInfo<TutorialCutout>& type) {
    // Both are required because showing and ending a step use them unconditionally, unlike the
    // indicator's pointer and tooltip anchor, which may be absent.
    type.Field("myFader", &TutorialCutout::myFader).Required();
    type.Field("myIndicator", &TutorialCutout::myIndicator).Required();
}

TutorialCutout* TutorialCutout::Instance() {
    return instance.Get();
}

void TutorialCutout::OnCreate() {
    instance = engine::Ref<TutorialCutout>(this);
}

void TutorialCutout::OnDestroy() {
    // An overlay that is destroyed after another has taken its place must leave the newer one
    // registered.
    if (instance.Get() == this) instance = {};
}

// A plain rect brings no button, so a tap ends the step without being passed on. When there is no
// overlay, nothing shows and the callback is not called.
void TutorialCutout::ShowFor(const engine::RectTransform& target, ClickCallback callback, const Step& step) {
    if (TutorialCutout* overlay = Instance()) overlay->Show(target, {}, std::move(callback), step);
}

void TutorialCutout::ShowFor(const engine::Button& target, ClickCallback callback, const Step& step) {
    TutorialCutout* overlay = Instance();
    auto rect = target.Owner().GetComponent<engine::RectTransform>();
    if (overlay && rect)
        overlay->Show(*rect, engine::Ref<engine::Button>(&target), std::move(callback), step);
}

// Waits on the overlay's pending flag, not on this one step: a step that replaces it, or that is
// shown from its callback, prolongs the wait. It returns at once without an overlay or target, and
// stops waiting if the overlay goes away.
engine::Routine TutorialCutout::ShowAndWait(engine::Ref<engine::RectTransform> target, Step step) {
    if (!Instance() || !target) co_return;
    ShowFor(*target, {}, step);
    co_await engine::Until([] { return !Instance() || !Instance()->StepPending(); });
}

engine::Routine TutorialCutout::ShowAndWait(engine::Ref<engine::Button> target, Step step) {
    if (!Instance() || !target) co_return;
    ShowFor(*target, {}, step);
    co_await engine::Until([] { return !Instance() || !Instance()->StepPending(); });
}

// Order matters here: the hole is set before the pointer, which is placed from it, and the pointer
// before the bubble, which makes room for it.
void TutorialCutout::Show(const engine::RectTransform& target, engine::Ref<engine::Button> button,
                          ClickCallback stepCallback, const Step& step) {
    // A step shown over another replaces it: the earlier callback is never called.
    callback = std::move(stepCallback);
    mode = step.mode;
    clickthrough = button;
    clickedInside = false;
    stepPending = true;
    myFader->GetNode()->SetActive(true);
    DrawAbove(&target);
    myIndicator->SetTargetTransform(target, step.widthExpand, step.heightExpand);
    followed = engine::Ref<engine::RectTransform>(&target);
    followedExpand = {step.widthExpand, step.heightExpand};
    myIndicator->oval = step.ovalShape;
    // Remembered for `OnLateUpdate`, which places the pointer again when the hole moves; left
    // empty, it keeps a step without a pointer from getting one.
    pointerDistance.reset();
    if (step.showPointer) {
        myIndicator->ShowPointer(step.pointerDistance);
        pointerDistance = step.pointerDistance;
    } else {
        myIndicator->HidePointer();
    }
    if (!step.tooltipMessage.empty()) myIndicator->ShowTooltip(step.tooltipMessage, step.tooltipDistance);
    myIndicator->color = {0, 0, 0, step.blackoutAlpha};
    UISounds::PlayTutorial();
    myFader->Show();
    // The step listens from the moment it shows: a tap while the shade still fades in ends it too,
    // where the fade alone would let it through to what lies under the shade.
    if (auto group = myFader->GetNode()->GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
    if (auto manager = GameManager::GetInstance()) manager->StartGameSpeedControl(*myFader);
}

// Keeps the hole on a target that moves or changes size. While the target is inactive the hole
// stays where it was last.
void TutorialCutout::OnLateUpdate() {
    if (!stepPending || !followed || !followed->GetNode()->ActiveInHierarchy()) return;
    engine::UiRect screen = followed->WorldBounds();
    screen.min -= followedExpand;
    screen.size += 2.0f * followedExpand;
    const engine::UiRect& shown = myIndicator->UnscaledInnerRect();
    // Shifts under half a pixel in both place and size are ignored, so a resting target costs no
    // new placing.
    if (glm::distance(screen.min, shown.min) < 0.5f && glm::distance(screen.size, shown.size) < 0.5f) return;
    myIndicator->SetInnerRect(screen);
    if (pointerDistance) myIndicator->ShowPointer(*pointerDistance);
}

// Raises the overlay's outermost canvas just over the target's, or returns it to its resting order
// for nullptr. The order is worked out from the resting one, not the current one, so it doesn't
// climb from step to step: resting at 10, a target's canvas at 25 gives 26, one at 5 leaves 10.
void TutorialCutout::DrawAbove(const engine::RectTransform* target) {
    engine::Canvas* own = DrawingCanvas(Owner());
    if (!own) return;
    if (!restingOrder) restingOrder = own->sortingOrder;
    // A control on a dialog or another canvas drawn over the overlay would stand above the shade
    // and take no part in the step; the overlay goes over that canvas while the step shows.
    int order = *restingOrder;
    if (engine::Canvas* under = target ? DrawingCanvas(target->Owner()) : nullptr; under && under != own)
        order = std::max(order, under->sortingOrder + 1);
    if (own->sortingOrder == order) return;
    own->sortingOrder = order;
    engine::RebuildLayout();
}

std::uint32_t TutorialCutout::HandledEvents() const {
    return engine::kUiPointerDown | engine::kUiPointerUp | engine::kUiPointerClick;
}

void TutorialCutout::OnPointerClick(engine::PointerEventData& data) {
    // The shade may still be fading out after a step has ended; taps in that time must not end it
    // twice.
    if (!stepPending) return;
    // Kept so that `Finish` can send the same event on to the button.
    lastClick = data;
    if (myIndicator->Contains(data.position))
        OnClickInside();
    else
        OnClickOutside();
}

// True just for the step's own button, and then for a tap in the hole, or anywhere when the mode
// counts the whole screen as inside. It changes nothing in the step.
bool TutorialCutout::PassesTapTo(const engine::Node& node, glm::vec2 screen) const {
    if (!stepPending || !clickthrough || clickthrough->GetNode().Get() != &node) return false;
    return mode == Mode::AnywhereIsInside || myIndicator->Contains(screen);
}

void TutorialCutout::OnClickInside() {
    Finish(true, true);
}

// `AnywhereIsInside` treats the tap as a hit, so the button gets it too; `ReportInsideOrOutside`
// ends the step, tells the callback false and passes nothing on; `AcceptOnlyInside` leaves the
// step pending.
void TutorialCutout::OnClickOutside() {
    switch (mode) {
        case Mode::AnywhereIsInside:
            Finish(true, true);
            break;
        case Mode::ReportInsideOrOutside:
            Finish(false, false);
            break;
        case Mode::AcceptOnlyInside:
            clickedInside = false;
            break;
    }
}

// Closes the step completely before calling out. The state, bubble, shade and canvas order are all
// settled first, because a next step shown from the button or the callback would otherwise be
// undone here.
void TutorialCutout::Finish(bool inside, bool passTap) {
    clickedInside = inside;
    stepPending = false;
    followed = {};
    // However the step ends, its tooltip goes with it and never shows over the next step.
    myIndicator->HideTooltip();
    myFader->Hide();
    DrawAbove(nullptr);
    // Taken out first: the button or the callback may show the next step.
    auto button = passTap ? clickthrough : engine::Ref<engine::Button>();
    auto told = std::move(callback);
    callback = {};
    clickthrough = {};
    if (button) {
        // A standard exception from the button's handler is logged here, so the callback below
        // still runs.
        try {
            engine::SendUiEvent(button->GetNode(), engine::kUiPointerClick, lastClick);
        } catch (const std::exception& error) {
            engine::LogError("Tutorial clickthrough button handler exception: {}\n", error.what());
        }
    }
    if (told) {
        try {
            told(inside);
        } catch (const std::exception& error) {
            engine::LogError("Tutorial callback exception: {}\n", error.what());
        }
    }
}

// Ends the step as if it had been tapped inside, so its callback gets true. The button is dropped
// first, since no tap took place that could be passed to it.
void TutorialCutout::ForceStop() {
    TutorialCutout* overlay = Instance();
    if (!overlay || !overlay->myFader->IsShowingOrShown()) return;
    overlay->clickthrough = {};
    overlay->OnClickInside();
}

// Tells how the latest step ended; false while a step is pending, as `Show` clears it, and false
// without an overlay.
bool TutorialCutout::WasClickedInside() {
    return Instance() && Instance()->clickedInside;
}

ENGINE_REGISTER(CutoutIndicator, engine::Graphic);
ENGINE_REGISTER(TutorialCutout, engine::Component);

}  // namespace game

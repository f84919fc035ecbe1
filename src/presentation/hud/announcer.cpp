/*
 * Queues three-line announcements and plays them one at a time in a coroutine. Show queues an
 * entry and flags an interruption; InternalUpdate starts Display for the oldest entry when nothing
 * plays and nothing covers the banner. Display runs a slide-in, a hold and a slide-out, and after
 * each of their frames passes through WaitUncovered, which parks it while a picker or dialog is
 * up. The flag inProgress ties the two together: it is set before the routine starts and cleared
 * as its last step.
 */
#include "presentation/hud/announcer.h"

#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/tooltips/tooltips.h"

#include <algorithm>

namespace game {

namespace {
/// Each slide lasts half a second.
constexpr float kSlideSpeed = 2;
constexpr float kMiddleSlide = 20;
constexpr float kOutSlide = 200;
constexpr float kLineStep = 50;
constexpr float kHoldDrift = 60;
constexpr float kBandAlpha = 0.65f;

// Flat at both ends: 0 gives 0, 0.5 gives 0.5, 1 gives 1. It does not clamp, so callers pass 0 to
// 1.
float Smoothstep(float x) {
    return 3 * x * x - 2 * x * x * x;
}

// The share of the way still to go: 1 at the start, 0.25 at half time, 0 at the end, so a slide-in
// slows as it arrives.
float Ease(float p) {
    const float rest = 1 - std::clamp(p, 0.0f, 1.0f);
    return rest * rest;
}
}  // namespace

void Announcer::Describe(engine::TypeInfo<Announcer>& type) {
    type.Field("backgroundImage", &Announcer::backgroundImage).Required();
    type.Field("backgroundTransform", &Announcer::backgroundTransform).Required();
    type.Field("labelContainer", &Announcer::labelContainer).Required();
    type.Field("labelGroup", &Announcer::labelGroup).Required();
    type.Field("upperLabel", &Announcer::upperLabel).Required();
    type.Field("mainLabel_TMP", &Announcer::mainLabel_TMP).Required();
    type.Field("lowerLabel", &Announcer::lowerLabel).Required();
}

void Announcer::InternalAwake() {
    backgroundImage->SetEnabled(false);
    backgroundColor = backgroundImage->color;
    // The authored place is the anchor of all later movement, so it is read before Display first
    // moves the container.
    neutralLabelPosition = labelContainer->anchoredPosition;
    labelContainer->Owner().SetActive(false);
    labelTransforms = {upperLabel->Owner().GetComponent<engine::RectTransform>(),
                       mainLabel_TMP->Owner().GetComponent<engine::RectTransform>(),
                       lowerLabel->Owner().GetComponent<engine::RectTransform>()};
}

void Announcer::Show(const std::string& text, const std::string& upper, const std::string& lower,
                     float timeout) {
    queue.push_back({text, upper, lower, timeout});
    // Only the hold reads this flag, so both slides run in full. Display clears it on starting,
    // since the entry that raised it may be the one now playing.
    if (inProgress) interruption = true;
}

bool Announcer::Covered() const {
    if (Manager() && (Manager()->IsInPerkPicker || Manager()->IsInWeaponPicker)) return true;
    return DialogManager::AnyVisible();
}

void Announcer::InternalUpdate() {
    // The lessons' bubbles wait for the banner to go, so that none shows over its lines.
    TooltipManager::HoldBubbles(*this, inProgress || !queue.empty());
    if (inProgress || queue.empty() || Covered()) return;
    inProgress = true;
    Announcement next = std::move(queue.front());
    queue.pop_front();
    StartRoutine(Display(std::move(next)));
}

void Announcer::SetBand(float alpha, float height) {
    backgroundColor.w = alpha;
    backgroundImage->color = backgroundColor;
    backgroundScale.y = height;
    backgroundTransform->Owner().SetLocalScale(backgroundScale);
}

// The container carries all three lines, and spread fans them out by index: lineX -20 with spread
// -50 puts them at -20, -70 and -120.
void Announcer::SetLines(float containerX, float groupAlpha, float lineX, float spread) {
    labelGroup->alpha = groupAlpha;
    labelContainer->anchoredPosition = {containerX, neutralLabelPosition.y};
    for (std::size_t i = 0; i < labelTransforms.size(); ++i)
        if (labelTransforms[i])
            labelTransforms[i]->anchoredPosition = {lineX + spread * static_cast<float>(i), 0};
}

engine::Routine Announcer::WaitUncovered() {
    if (!Covered()) co_return;
    // The band's state is restored as it was found, while the container is simply switched on:
    // Display calls this only while the container is showing.
    const bool band = backgroundImage->Enabled();
    backgroundImage->SetEnabled(false);
    labelContainer->Owner().SetActive(false);
    co_await engine::Until([this] { return !Covered(); });
    backgroundImage->SetEnabled(band);
    labelContainer->Owner().SetActive(true);
}

engine::Routine Announcer::Display(Announcement announcement) {
    current = announcement;
    inProgress = true;
    interruption = false;
    backgroundImage->SetEnabled(true);
    SetBand(0, 0);
    upperLabel->text = announcement.Upper;
    mainLabel_TMP->text = announcement.Main;
    lowerLabel->text = announcement.Lower;
    labelGroup->alpha = 0;
    labelContainer->Owner().SetActive(true);
    labelContainer->anchoredPosition = neutralLabelPosition;
    const float neutralX = neutralLabelPosition.x;

    // At p = 0.5 the container stands 70 left of neutral (200 * 0.25 + 20) and the band has half
    // its alpha. Time spent covered is not added to p, which grows by one frame's delta per pass.
    for (float p = 0; p < 1; p += kSlideSpeed * engine::Time::UnscaledDelta()) {
        SetBand(kBandAlpha * Smoothstep(p), p);
        const float ease = Ease(p);
        SetLines(neutralX - kOutSlide * ease - kMiddleSlide, p, -kMiddleSlide, -kLineStep * ease);
        co_await engine::NextFrame();
        co_await WaitUncovered();
    }

    float outX = 0;
    // Drifts from 20 left of neutral to 40 right of it over the timeout. A timeout of zero skips
    // the loop, so the division by it is never reached.
    for (float timer = 0; timer < announcement.Timeout; timer += engine::Time::UnscaledDelta()) {
        if (interruption) {
            interruption = false;
            break;
        }
        outX = neutralX - kMiddleSlide + kHoldDrift * timer / announcement.Timeout;
        SetLines(outX, 1, -kMiddleSlide, 0);
        co_await engine::NextFrame();
        co_await WaitUncovered();
    }

    // The square makes the lines gather speed as they leave: 50 units of 200 are covered at half
    // time.
    for (float p = 0; p < 1; p += kSlideSpeed * engine::Time::UnscaledDelta()) {
        const float q = std::clamp(p, 0.0f, 1.0f);
        SetBand(kBandAlpha * Smoothstep(1 - q), 1 - q);
        SetLines(outX + kOutSlide * q * q, 1 - q, -kMiddleSlide, kLineStep * q * q);
        co_await engine::NextFrame();
        co_await WaitUncovered();
    }

    backgroundImage->SetEnabled(false);
    labelContainer->Owner().SetActive(false);
    // The banner is gone for a frame before the next may start.
    co_await engine::NextFrame();
    inProgress = false;
}

ENGINE_REGISTER(Announcer, GameComponent);

}  // namespace game

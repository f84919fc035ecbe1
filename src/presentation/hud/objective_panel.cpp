/*
 * Shows the objectives of the running stage event, one panel each. ObjectiveStatusContainer looks
 * up the event every frame and binds its objectives to the panels by index. Binding leads to
 * pullData, which draws a panel in full, and OnUpdate then refreshes only what can change while
 * the objective runs. The panels read the shared objective and never alter it.
 */
#include "presentation/hud/objective_panel.h"

#include "account/account.h"
#include "account/user_account.h"
#include "engine/base/number_format.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/level/stage_event.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "levelgen/room_generator.h"
#include "meta/gift_display.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/glow.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// Called every frame, so it acts only when the mark's state differs; otherwise the animation would
// be started again and again.
void ShowMark(const engine::Ref<DynamicUI>& mark, bool shown, bool instant) {
    if (!mark) return;
    if (shown) {
        if (!mark->IsShowingOrShown()) mark->Show(instant);
    } else if (mark->IsShowingOrShown()) {
        mark->Hide(instant);
    }
}

// Keeps one decimal so the width stays steady: 7 gives "7.0s".
std::string Seconds(float seconds) {
    return engine::FormatNumber(seconds, "0.0") + "s";
}

}  // namespace

void ObjectivePanel::Describe(engine::TypeInfo<ObjectivePanel>& type) {
    // The required fields are used without a null check in this file; the optional ones are tested
    // before use.
    type.Field("MyUI", &ObjectivePanel::MyUI).Required();
    type.Field("ExtendedHeight", &ObjectivePanel::ExtendedHeight);
    type.Field("CompactHeight", &ObjectivePanel::CompactHeight);
    type.Field("ObjectiveText", &ObjectivePanel::ObjectiveText).Required();
    type.Field("BonusBox", &ObjectivePanel::BonusBox);
    type.Field("SuccessIcon", &ObjectivePanel::SuccessIcon);
    type.Field("FailIcon", &ObjectivePanel::FailIcon);
    type.Field("RewardImage", &ObjectivePanel::RewardImage);
    type.Field("RewardPulser", &ObjectivePanel::RewardPulser);
    type.Field("RewardQuantity", &ObjectivePanel::RewardQuantity);
    type.Field("FuseContainer", &ObjectivePanel::FuseContainer);
    type.Field("FuseImage", &ObjectivePanel::FuseImage);
    type.Field("FuseFlare", &ObjectivePanel::FuseFlare);
    type.Field("TimeLabel", &ObjectivePanel::TimeLabel);
    type.Field("FuseBackground", &ObjectivePanel::FuseBackground);
    type.Field("FuseGoodColor", &ObjectivePanel::FuseGoodColor);
    type.Field("FuseBadColor", &ObjectivePanel::FuseBadColor);
}

// Needs a bound item. Records what it writes, so that OnUpdate can tell when the text is out of
// date.
void ObjectivePanel::WriteText() {
    const StageObjective& objective = *MyItem();
    lastQuantity = objective.Quantity;
    lastQuantityMax = objective.QuantityMax;
    lastMessage = objective.Message;
    std::string text = objective.Message;
    // A maximum of 0 means there is nothing to count: 3 of 5 adds " [3/5]", while 0 leaves the
    // message alone.
    if (objective.QuantityMax > 0) text += fmt::format(" [{}/{}]", objective.Quantity, objective.QuantityMax);
    ObjectiveText->text = text;
}

// A failed objective blackens its reward to a silhouette; white restores the picture's own colours
// when the panel is bound to another objective.
void ObjectivePanel::ColourReward(bool failed) {
    const glm::vec4 color = failed ? glm::vec4(0, 0, 0, 1) : glm::vec4(1);
    if (RewardImage) RewardImage->color = color;
    if (RewardQuantity) RewardQuantity->color = color;
    if (RewardPulser) {
        RewardPulser->SetEnabled(!failed);
        // The pulser may have stopped in mid-pulse, so the scale is put back to normal.
        if (failed && RewardImage) RewardImage->GetNode()->SetLocalScale(glm::vec3(1));
    }
}

// Moves the left anchor to the burnt share: with 5 of 20 seconds left it stands at 0.75 and the
// fuse fills only the last quarter. The clamp holds it at the end when the time runs below zero.
void ObjectivePanel::FuseStep(const StageObjective& objective) {
    if (!FuseImage) return;
    const float burnt = objective.TotalTime > 0
                            ? std::clamp(1 - objective.TimeRemaining / objective.TotalTime, 0.0f, 1.0f)
                            : 0.0f;
    if (auto rect = FuseImage->GetNode()->GetComponent<engine::RectTransform>()) {
        // Keeps the vertical anchor as the scene set it; only the horizontal one moves.
        anchor.y = rect->anchorMin.y;
        rect->anchorMin = glm::vec2(burnt, anchor.y);
    }
    uvRect.x = burnt * 100;
    uvRect.z = (1 - burnt) * 100;
}

// Redraws everything, including the parts to switch off, because a panel is reused and may still
// show the objective before.
void ObjectivePanel::pullData() {
    if (!MyItem()) return;
    const StageObjective& objective = *MyItem();
    WriteText();
    if (BonusBox) BonusBox->SetActive(objective.IsBonus);
    // Marks are set without animation here, so a newly bound objective does not play the result of
    // an old one.
    ShowMark(SuccessIcon, objective.CurrentState == StageObjective::State::Success, true);
    ShowMark(FailIcon, objective.CurrentState == StageObjective::State::Fail, true);

    const bool failed = objective.CurrentState == StageObjective::State::Fail;
    if (objective.Reward && RewardImage) {
        // The gift's picture is looked up for an account; without one the image keeps the icon it
        // has.
        if (Account::IsAccountInitialized())
            RewardImage->icon =
                GiftClaimerButton::GetDataForGift(Account::MyAccount(), *objective.Reward, false).image;
        RewardImage->SetEnabled(true);
        if (RewardQuantity) {
            const int quantity = objective.Reward->Quantity;
            // A single reward needs no number. From 2 up, currency shows the bare amount, as in
            // "50", and other gifts a multiplier, as in "x3".
            RewardQuantity->SetEnabled(quantity >= 2);
            if (quantity >= 2)
                RewardQuantity->text = (objective.Reward->GiftType == GiftItem::Type::Currency ? "" : "x") +
                                       std::to_string(quantity);
        }
    } else {
        if (RewardImage) RewardImage->SetEnabled(false);
        if (RewardQuantity) RewardQuantity->SetEnabled(false);
    }
    ColourReward(failed);

    auto rect = Owner().GetComponent<engine::RectTransform>();
    // A total time of 0 marks an objective without a limit; it gets the compact height and no
    // fuse.
    const bool timed = objective.TotalTime > 0;
    if (FuseImage) FuseImage->GetNode()->SetActive(timed);
    if (FuseFlare) FuseFlare->SetActive(timed);
    if (FuseContainer) FuseContainer->SetActive(timed);
    // Axis 1 is the vertical one, so only the height changes.
    if (rect) rect->SetSizeWithCurrentAnchors(1, timed ? ExtendedHeight : CompactHeight);
    if (TimeLabel) {
        TimeLabel->SetEnabled(timed);
        if (timed) TimeLabel->text = Seconds(objective.TimeRemaining);
    }
    if (timed) {
        FuseStep(objective);
        // The colour tells what the burning fuse means: good if running out of time wins the
        // objective, bad if it loses it.
        if (FuseBackground)
            FuseBackground->color = objective.SuccessOnTimeout() ? FuseGoodColor : FuseBadColor;
    }
    // Undoes the switch-off in OnUpdate, which happens when a panel has no item.
    SetEnabled(true);
}

void ObjectivePanel::OnUpdate() {
    if (!MyItem()) {
        SetEnabled(false);
        return;
    }
    const StageObjective& objective = *MyItem();
    if (objective.Quantity != lastQuantity || objective.QuantityMax != lastQuantityMax ||
        objective.Message != lastMessage)
        WriteText();
    ShowMark(SuccessIcon, objective.CurrentState == StageObjective::State::Success, false);
    ShowMark(FailIcon, objective.CurrentState == StageObjective::State::Fail, false);
    // Repeated each frame because an objective can fail while it is on screen. The image is
    // disabled when there is no reward, which skips this.
    if (RewardImage && RewardImage->Enabled())
        ColourReward(objective.CurrentState == StageObjective::State::Fail);
    if (objective.TotalTime <= 0) return;
    FuseStep(objective);
    if (TimeLabel) TimeLabel->text = Seconds(objective.TimeRemaining);
    if (FuseFlare) {
        // The flare goes out as soon as the objective is decided, even with time left on the fuse.
        const bool burning =
            objective.CurrentState == StageObjective::State::Ongoing && objective.TimeRemaining > 0;
        if (burning != FuseFlare->ActiveSelf()) FuseFlare->SetActive(burning);
    }
}

void ObjectiveStatusContainer::Describe(engine::TypeInfo<ObjectiveStatusContainer>& type) {
    type.Field("panels", &ObjectiveStatusContainer::panels);
}

// Null means that no event is running. The pointer leads into the event's own list, so it is
// fetched anew each frame and must not be stored.
const std::vector<std::shared_ptr<StageObjective>>* ObjectiveStatusContainer::ActiveObjectives() const {
    if (!GMgr) return nullptr;
    const auto rgen = GMgr->Generator<RoomGenerator>();
    if (!rgen || !rgen->ActiveStageEvent) return nullptr;
    return &rgen->ActiveStageEvent->Objectives;
}

void ObjectiveStatusContainer::InternalAwake() {
    // Sized to match the panels, since both are walked with the same index; the panel list must
    // not grow afterwards.
    objectives.assign(panels.size(), nullptr);
    const auto* active = ActiveObjectives();
    for (size_t i = 0; i < panels.size(); ++i) {
        const auto& panel = panels[i];
        if (!panel) continue;
        if (active && active->size() > i) {
            objectives[i] = (*active)[i];
            panel->Bind(objectives[i]);
            panel->MyUI->Show(false);
        } else {
            panel->MyUI->Hide(true);
        }
    }
}

void ObjectiveStatusContainer::InternalUpdate() {
    const auto* active = ActiveObjectives();
    // A cut-scene hides the panels through the same branch as a missing objective.
    const bool cutscene = GMgr && GMgr->CutscenePlaying();
    for (size_t i = 0; i < panels.size(); ++i) {
        const auto& panel = panels[i];
        if (!panel) continue;
        if (active && active->size() > i && !cutscene) {
            // Binds again for a different objective or an inactive panel. The stored shared
            // pointer keeps the old objective alive, so a new one can never have the same address
            // and be mistaken for it.
            if (objectives[i] != (*active)[i] || !panel->Owner().ActiveSelf()) {
                objectives[i] = (*active)[i];
                // The node is activated before the panel is drawn and its show animation started.
                panel->Owner().SetActive(true);
                panel->Bind(objectives[i]);
                panel->MyUI->Show(false);
            }
        } else if (panel->MyUI->IsShowingOrShown()) {
            // Also reached by surplus panels: with two objectives and three panels, the third
            // hides.
            panel->MyUI->Hide(false);
        }
    }
}

ENGINE_REGISTER(ObjectivePanel, engine::Component);
ENGINE_REGISTER(ObjectiveStatusContainer, GameComponent);

}  // namespace game

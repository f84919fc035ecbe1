/*
 * Keeps the completion banners of a run out of sight: both popups hide their element without
 * animation when they awake, and their Show takes a completion and does nothing with it. HideAfter
 * is the timed way out, an animated hide after a wait in real time.
 */
#include "presentation/hud/achievement_popup.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "flow/manager/game_speed.h"

namespace game {

namespace {
void HideAtOnce(IUIElement* ui) {
    // A popup without an element is accepted and simply has nothing to hide.
    if (ui) ui->Hide(true);
}
}  // namespace

void AchievementPopup::Describe(engine::TypeInfo<AchievementPopup>& type) {
    type.Field("animatedComponents", &AchievementPopup::animatedComponents);
    type.Field("icon", &AchievementPopup::icon);
    type.Field("title", &AchievementPopup::title);
    type.Field("description", &AchievementPopup::description);
    type.Field("medalCount", &AchievementPopup::medalCount);
    type.Field("soundEffect", &AchievementPopup::soundEffect);
}

void AchievementPopup::InternalAwake() {
    if (icon) defaultIcon = icon->icon;
    HideAtOnce(UI());
}

// Completions are told on the achievements screen; the banner in the run stays hidden.
void AchievementPopup::Show(const Achievement&) {}

engine::Routine AchievementPopup::HideAfter(float seconds) {
    // The element is looked up only after the wait, so no pointer to it is kept across the
    // suspension, during which it might go away.
    co_await engine::RealSeconds(seconds);
    if (auto* ui = UI()) ui->Hide(false);
}

void QuestPopup::Describe(engine::TypeInfo<QuestPopup>& type) {
    type.Field("animatedComponents", &QuestPopup::animatedComponents);
    type.Field("title", &QuestPopup::title);
    type.Field("description", &QuestPopup::description);
    type.Field("pointsCount", &QuestPopup::pointsCount);
    type.Field("soundEffect", &QuestPopup::soundEffect);
}

void QuestPopup::InternalAwake() {
    HideAtOnce(UI());
}

void QuestPopup::Show(const DailyQuest&) {}

engine::Routine QuestPopup::HideAfter(float seconds) {
    co_await engine::RealSeconds(seconds);
    if (auto* ui = UI()) ui->Hide(false);
}

ENGINE_REGISTER(AchievementPopup, GameComponent);
ENGINE_REGISTER(QuestPopup, GameComponent);

}  // namespace game

#pragma once
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "ui/panels/panel_switcher.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class AchievementPopup;
class QuestPopup;
class Wiggle;

/// The header's medal panel: the rank the medals give, the medals with the next rank's mark and
/// a bar towards it. A gain counts up after a short wait; while an achievement waits to be
/// claimed, the panel glows and wiggles. It also checks, one a frame, the achievements and the
/// daily quests that the home base can complete, and hands the new ones to their banners.
class AchievementsPanel : public engine::Component {
public:
    static void Describe(engine::TypeInfo<AchievementsPanel>& type);

    engine::Ref<engine::UiImage> rankIcon;
    engine::Ref<engine::UiText> rankLabel, medalsLabel;
    engine::Ref<engine::UiImage> progressFill;
    bool onlyShowCurrentMedalState = false;
    std::vector<engine::Ref<engine::Node>> glows;
    engine::Ref<Wiggle> wiggle;
    float delayAdditions = 1.5f;
    std::shared_ptr<engine::Template> DialogPrefab;
    engine::Ref<AchievementPopup> achievementPopup;
    engine::Ref<QuestPopup> questPopup;

    float achievementPopupTimeout = 0;
    bool disabledState = false;
    int lastMedalCount = -1;
    bool notificationOn = false;
    /// Quests by title and achievements by tag: a new day's list or a new account finds what is
    /// still there when the banner is free.
    std::deque<std::string> questUnlockQueue;
    float questUnlockTimeout = 0;
    int robin = 0;
    int unclaimed = 0;
    std::deque<std::string> unlockQueue;

    void SetValuesForMedals(int medals);
    void ApplyDisplayState(UIDisplayState state);
    void OnClick();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Routine Refresh();
    void SetNotification(bool on);
    void ServeAchievements();
    void ServeQuests();
};

}  // namespace game

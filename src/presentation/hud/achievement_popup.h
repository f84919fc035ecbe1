#pragma once
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Achievement;
class DailyQuest;

/// The banner of a completed achievement. The game manager hands it each completion; in this
/// game the banner stays hidden and the achievements screen tells the news instead.
class AchievementPopup : public GameComponent {
public:
    static void Describe(engine::TypeInfo<AchievementPopup>& type);
    bool SingleInstance() const override { return true; }

    /// Takes the achievement and shows nothing.
    void Show(const Achievement& achievement);
    engine::Routine HideAfter(float seconds);

    std::vector<engine::Ref<engine::Component>> animatedComponents;
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiText> description;
    engine::Ref<engine::UiText> medalCount;
    std::shared_ptr<engine::AudioClip> soundEffect;

protected:
    void InternalAwake() override;

private:
    std::string defaultIcon;
};

/// The banner of a completed daily quest; like the achievement banner it stays hidden.
class QuestPopup : public GameComponent {
public:
    static void Describe(engine::TypeInfo<QuestPopup>& type);
    bool SingleInstance() const override { return true; }

    void Show(const DailyQuest& quest);
    engine::Routine HideAfter(float seconds);

    std::vector<engine::Ref<engine::Component>> animatedComponents;
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiText> description;
    engine::Ref<engine::UiText> pointsCount;
    std::shared_ptr<engine::AudioClip> soundEffect;

protected:
    void InternalAwake() override;
};

}  // namespace game

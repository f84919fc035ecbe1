#pragma once
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class IUIElement;
class PlaySession;

/// The world-cleared banner: its panel comes in, its animators play for the banner's time and it
/// goes. One banner at a time, in the order they came.
class AnimatedAnnouncer : public GameComponent {
public:
    static void Describe(engine::TypeInfo<AnimatedAnnouncer>& type);
    bool SingleInstance() const override { return true; }

    void Show(const std::string& text, const std::string& upper = {}, const std::string& lower = {},
              float timeout = 3);
    bool InProgress() const { return inProgress; }

    engine::Ref<engine::Component> panel;
    std::vector<engine::Ref<engine::Animator>> animators;
    engine::Ref<engine::UiText> upperLabel;
    engine::Ref<engine::UiText> mainLabel;
    engine::Ref<engine::UiText> lowerLabel;

protected:
    void InternalUpdate() override;

private:
    struct Announcement {
        std::string Main, Upper, Lower;
        float Timeout = 3;
    };
    engine::Routine Display(Announcement announcement);
    bool inProgress = false;
    std::deque<Announcement> queue;
};

/// The stage-cleared banner, with its effect and the stage's kills.
class SkinnedAnnouncer : public GameComponent {
public:
    static void Describe(engine::TypeInfo<SkinnedAnnouncer>& type);
    bool SingleInstance() const override { return true; }

    void Show(const std::string& text, const PlaySession* session, const std::string& upper = {},
              const std::string& lower = {}, float timeout = 1.5f);
    bool InProgress() const { return inProgress; }

    engine::Ref<engine::Component> animator;
    engine::Ref<engine::UiText> upperLabel;
    engine::Ref<engine::UiText> mainLabel;
    engine::Ref<engine::UiText> lowerLabel;
    engine::Ref<engine::Node> AnnouncerFX;

protected:
    void InternalUpdate() override;

private:
    struct Announcement {
        std::string Main, Upper, Lower;
        float Timeout = 1.5f;
        int32_t StageKills = 0;
    };
    engine::Routine Display(Announcement announcement);
    bool inProgress = false;
    std::deque<Announcement> queue;
};

/// The banners of stage events: launched, completed or failed, coloured by the outcome, with
/// the rewards when there is no message below.
class EventAnnouncer : public GameComponent {
public:
    enum class MessageType { Neutral = 0, Good = 1, Bad = 2 };
    static void Describe(engine::TypeInfo<EventAnnouncer>& type);
    bool SingleInstance() const override { return true; }

    void Show(MessageType kind, const std::string& text, const std::string& lower, int dukats, int gems,
              int64_t xp, float timeout);
    bool InProgress() const { return inProgress; }
    /// A banner shows, or waits to.
    bool Busy() const { return inProgress || !queue.empty(); }
    /// "+1000 XP", "+1.0k XP", "+2.5M XP".
    static std::string XPText(int64_t xp);

    engine::Ref<engine::Component> animator;
    engine::Ref<engine::UiImage> background;
    engine::Ref<engine::UiText> mainLabel;
    engine::Ref<engine::UiText> lowerLabel;
    engine::Ref<engine::Node> resourceBox;
    engine::Ref<engine::UiText> dukatLabel;
    engine::Ref<engine::UiText> gemLabel;
    engine::Ref<engine::UiText> xpLabel;

protected:
    void InternalUpdate() override;

private:
    struct Announcement {
        MessageType Kind = MessageType::Neutral;
        std::string Main, Lower;
        int Dukats = 0, Gems = 0;
        int64_t XP = 0;
        float Timeout = 2;
    };
    engine::Routine Display(Announcement announcement);
    void FillRewards(const Announcement& announcement);
    bool inProgress = false;
    std::deque<Announcement> queue;
};

}  // namespace game

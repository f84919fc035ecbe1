#pragma once
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <array>
#include <deque>
#include <string>

namespace engine {
class CanvasGroup;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

/// The general banner of a run: the stage's start, a checkpoint, an injection used, a boss's
/// name. Its three lines slide in over a darkening band, drift while they hold and slide out; a
/// newer announcement cuts the one on screen short. It plays while the game is paused, but a
/// level-up or weapon choice, or a dialog, hides it: it waits out of sight and goes on where it
/// was once they have closed, so two banners never show over each other.
class Announcer : public GameComponent {
public:
    static void Describe(engine::TypeInfo<Announcer>& type);
    bool SingleInstance() const override { return true; }

    struct Announcement {
        std::string Main;
        std::string Upper;
        std::string Lower;
        float Timeout = 2;
    };

    void Show(const std::string& text, const std::string& upper = {}, const std::string& lower = {},
              float timeout = 2);
    bool InProgress() const { return inProgress; }
    std::size_t Queued() const { return queue.size(); }
    /// The announcements waiting for the one on screen, oldest first.
    const std::deque<Announcement>& Pending() const { return queue; }
    /// The main line on screen now.
    const Announcement& Current() const { return current; }
    /// A picker or a dialog is on screen: the banner waits hidden.
    bool Covered() const;

    engine::Ref<engine::UiImage> backgroundImage;
    engine::Ref<engine::RectTransform> backgroundTransform;
    engine::Ref<engine::RectTransform> labelContainer;
    engine::Ref<engine::CanvasGroup> labelGroup;
    engine::Ref<engine::UiText> upperLabel;
    engine::Ref<engine::UiText> mainLabel_TMP;
    engine::Ref<engine::UiText> lowerLabel;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    engine::Routine Display(Announcement announcement);
    void SetBand(float alpha, float height);
    void SetLines(float containerX, float groupAlpha, float lineX, float spread);
    /// Hides the banner while it is covered and shows it again after.
    engine::Routine WaitUncovered();

    glm::vec4 backgroundColor{0};
    glm::vec3 backgroundScale{1};
    bool inProgress = false;
    bool interruption = false;
    std::array<engine::Ref<engine::RectTransform>, 3> labelTransforms;
    glm::vec2 neutralLabelPosition{0};
    std::deque<Announcement> queue;
    Announcement current;
};

}  // namespace game

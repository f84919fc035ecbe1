#pragma once
#include "engine/content/handler_list.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <glm/glm.hpp>

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace game {

class DifficultyScaling;

/// Steps through the difficulty levels with two buttons; its level is the stored
/// "account.difficulty", which the world cards read. The level's name slides out towards the
/// step and back in from the other side. Whatever it reads from the store it keeps within the
/// table of levels.
class DifficultySelector : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DifficultySelector>& type);

    engine::Ref<engine::Button> leftButton, rightButton;
    engine::Ref<engine::UiText> valueLabel;
    engine::HandlerList difficultyChanged;

    int CurrentID() const { return currentID; }
    const DifficultyScaling& Selected() const;
    bool HasLower() const { return currentID > 0; }
    bool HasHigher() const;
    bool IsAnimating() const { return animating; }

    void OnLower();
    void OnHigher();
    /// Reads the stored level again and redraws, stopping a slide.
    void Refresh();
    void RefreshData();
    /// The first selector of the program takes the latest unlocked level (tests, relaunches).
    static void ResetStatics();

protected:
    void OnCreate() override;

private:
    void Step(int by, glm::vec2 direction);
    engine::Routine Slide(glm::vec2 direction);
    static int ReadStored(int fallback);

    int currentID = 0;
    bool animating = false;
    glm::vec4 labelColor{1};
    glm::vec2 originalPosition{0};
};

}  // namespace game

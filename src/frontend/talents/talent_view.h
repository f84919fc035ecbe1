#pragma once
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class ITalent;

/// A talent's card on the talent trainer's screen: its icon on a glow of its colour, its name and
/// level, or the locked look while the talent is undiscovered. The screen flashes cards while it
/// draws an upgrade and grows the card of the talent it raised.
class TalentViewController : public engine::Component {
public:
    static void Describe(engine::TypeInfo<TalentViewController>& type);

    engine::Ref<engine::UiText> _text;
    engine::Ref<engine::UiImage> perkIconContainer;
    engine::Ref<DynamicUI> flare;
    engine::Ref<engine::UiImage> mainGlow, backGlow, flareGlow;
    engine::Ref<engine::UiText> talentName;
    glm::vec4 lockedTextColor{137 / 255.0f, 112 / 255.0f, 29 / 255.0f, 1};
    glm::vec4 unlockedTextColor{96 / 255.0f, 78 / 255.0f, 20 / 255.0f, 1};
    std::string DefaultTalentIcon;
    glm::vec4 IconColor{1, 1, 1, 1};
    glm::vec4 BackgroundColor{1, 1, 1, 1};
    std::shared_ptr<engine::AudioClip> sndFlashTalent;
    glm::vec4 lockedColor{0.3f, 0.3f, 0.3f, 0.9f};
    glm::vec4 lockedGlowColor{0.35f, 0.35f, 0.35f, 1};

    void Init(const ITalent& talent);
    void SetIcon(const std::string& icon, glm::vec4 iconColor, glm::vec4 backgroundColor);
    void OnTalentUpgrade(const ITalent& talent);
    void OnTalentDowngrade(const ITalent& talent);
    /// Shows the level one lower while a reroll takes the raise back.
    void HideFromReroll();
    void FlashTalent(float flashTime, bool blinking, bool scaling);
    void FlareUp();
    void FlareDown();
    engine::Routine ScaleTalent(bool increase, float amount, float time);
    void Reset();
    void OnShowDescription();

    int Level() const { return level; }
    const std::string& Description() const { return talentDescription; }
    bool Flashing() const { return animateFlash; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static constexpr glm::vec4 LockedGlow{0.05f, 0.05f, 0.05f, 0.9f};
    void ShowLocked(const ITalent& talent);
    void ShowDiscovered(const ITalent& talent);
    void TintIcon();

    bool _blinking = false;
    float _flashTime = 0.5f;
    bool _scaling = false;
    bool animateFlash = false;
    float backGlowAlpha = 1;
    glm::vec4 bgColor{1, 1, 1, 1};
    glm::vec4 iconColor{1, 1, 1, 1};
    int level = 0;
    float mainGlowAlpha = 1;
    float phase = 0;
    std::string talentDescription;
    /// Set once `Init` has shown a talent on the card.
    bool showsTalent = false;
};

}  // namespace game

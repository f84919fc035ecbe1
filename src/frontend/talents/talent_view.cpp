/*
 * Shows one talent as a card, locked or with its level, and plays its flash and scale effects.
 * Init ties the card to a talent, and the upgrade and downgrade methods then keep it current. They
 * store the level first, because SetIcon and TintIcon choose colours by it. FlashTalent only notes
 * what to play and OnUpdate plays it frame by frame, while ScaleTalent is a routine that the
 * owning screen starts and stops.
 */
#include "frontend/talents/talent_view.h"

#include "account/inventories/talents.h"
#include "core/localization/loc_man.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

// The flare, the two extra glows and the flash sound are optional, and each is tested before use.
void TalentViewController::Describe(engine::TypeInfo<TalentViewController>& type) {
    type.Field("_text", &TalentViewController::_text).Required();
    type.Field("perkIconContainer", &TalentViewController::perkIconContainer).Required();
    type.Field("flare", &TalentViewController::flare);
    type.Field("mainGlow", &TalentViewController::mainGlow).Required();
    type.Field("backGlow", &TalentViewController::backGlow);
    type.Field("flareGlow", &TalentViewController::flareGlow);
    type.Field("talentName", &TalentViewController::talentName).Required();
    type.Field("lockedTextColor", &TalentViewController::lockedTextColor);
    type.Field("unlockedTextColor", &TalentViewController::unlockedTextColor);
    type.Field("DefaultTalentIcon", &TalentViewController::DefaultTalentIcon).Required();
    type.Field("IconColor", &TalentViewController::IconColor);
    type.Field("BackgroundColor", &TalentViewController::BackgroundColor);
    type.Field("sndFlashTalent", &TalentViewController::sndFlashTalent);
    type.Field("lockedColor", &TalentViewController::lockedColor);
    type.Field("lockedGlowColor", &TalentViewController::lockedGlowColor);
    type.Handler("OnShowDescription", &TalentViewController::OnShowDescription);
}

// A card made under a hidden screen is created only once the screen shows, after the screen has
// shown its talent on it: the editor's look is for a card that shows no talent yet.
void TalentViewController::OnCreate() {
    if (level == 0 && !showsTalent) SetIcon(DefaultTalentIcon, IconColor, BackgroundColor);
}

// Reads level, so that must be set before the call. The icon gets white or the locked tint here;
// the given icon colour is only stored, for TintIcon to apply. The name takes the background
// colour, which callers may replace afterwards.
void TalentViewController::SetIcon(const std::string& icon, glm::vec4 newIconColor,
                                   glm::vec4 backgroundColor) {
    iconColor = newIconColor;
    perkIconContainer->icon = icon;
    perkIconContainer->color = level > 0 ? glm::vec4(1) : lockedColor;
    bgColor = backgroundColor;
    mainGlow->color = level > 0 ? bgColor : LockedGlow;
    if (flareGlow) flareGlow->color = level > 0 ? bgColor : lockedColor;
    talentName->color = bgColor;
}

void TalentViewController::ShowLocked(const ITalent& talent) {
    SetIcon(DefaultTalentIcon, glm::vec4(1), talent.Color());
    talentName->text = LocMan::Get("LOCKED");
    // This must follow SetIcon, which has just given the name the talent's colour.
    talentName->color = lockedTextColor;
    _text->text = "";
    talentDescription = LocMan::Get("TALENT_NOT_DISCOVERED");
}

void TalentViewController::ShowDiscovered(const ITalent& talent) {
    SetIcon(talent.Icon(), glm::vec4(1), talent.Color());
    talentName->text = talent.Title();
    talentName->color = talent.Color();
}

void TalentViewController::TintIcon() {
    perkIconContainer->color = level <= 0 ? lockedColor : iconColor;
}

void TalentViewController::Init(const ITalent& talent) {
    showsTalent = true;
    level = talent.Level();
    mainGlowAlpha = mainGlow->color.w;
    // The alpha is taken from the glow as it stands now; OnUpdate uses it as the value at the
    // middle of a flash.
    if (backGlow) backGlowAlpha = backGlow->color.w;
    if (level > 0) {
        ShowDiscovered(talent);
        _text->text = "Level " + std::to_string(level);
        talentDescription = talent.Description();
    } else {
        ShowLocked(talent);
    }
}

void TalentViewController::OnTalentUpgrade(const ITalent& talent) {
    level = talent.Level();
    _text->text = "Level " + std::to_string(level);
    talentDescription = talent.Description();
    // Level 1 means the card was locked until now and needs its icon and name. At higher levels it
    // has them already.
    if (level == 1) ShowDiscovered(talent);
    TintIcon();
}

// At level 0 ShowLocked wipes the level text written just above and puts the locked name and
// description back.
void TalentViewController::OnTalentDowngrade(const ITalent& talent) {
    level = talent.Level();
    _text->text = LocMan::Get("GEN_LEVEL") + " " + std::to_string(level);
    if (level > 0)
        talentDescription = talent.Description();
    else
        ShowLocked(talent);
    TintIcon();
}

// Shows one level less while a reroll is drawn, so a card at level 3 reads "Level 2". The stored
// level stays, and the next talent event writes the real number.
void TalentViewController::HideFromReroll() {
    _text->text = "Level " + std::to_string(level - 1);
}

// A call during a running flash does not start it over: phase goes on from where it is, with the
// new settings.
void TalentViewController::FlashTalent(float flashTime, bool blinking, bool scaling) {
    if (sndFlashTalent) UISounds::Play(sndFlashTalent);
    _flashTime = flashTime;
    _blinking = blinking;
    _scaling = scaling;
    animateFlash = true;
}

void TalentViewController::FlareUp() {
    if (flare) flare->Show();
}

void TalentViewController::FlareDown() {
    if (flare) flare->Hide();
}

// Starts from the present scale, so a move that was cut short goes on without a jump. Growing from
// 1 to 1.1 in 1.5 seconds, the card is at 1.05 after 0.75. When shrinking, the amount is ignored
// and the end is 1. Unscaled time keeps it moving while the game's time stands still.
engine::Routine TalentViewController::ScaleTalent(bool increase, float amount, float time) {
    const glm::vec3 start = Owner().LocalScale();
    const glm::vec3 end = increase ? glm::vec3(amount) : glm::vec3(1);
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::UnscaledDelta();
        if (elapsed > time) break;
        Owner().SetLocalScale(start + (end - start) * std::clamp(elapsed / time, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    // The loop leaves before it draws its last step, so the exact end value is set here.
    Owner().SetLocalScale(end);
    co_await engine::NextFrame();
}

void TalentViewController::Reset() {
    Owner().SetLocalScale(glm::vec3(1));
}

void TalentViewController::OnShowDescription() {
    UISounds::PlayClick();
    if (auto rect = Owner().GetComponent<engine::RectTransform>())
        // The description stands beside the card, above it or below, and never over it.
        if (auto tip = TooltipManager::ShowTitleTooltip(*rect, talentName->text, talentDescription,
                                                        PointyPanel::Orientation::Top))
            tip->PointBeside(*rect, PointyPanel::Orientation::Top);
}

void TalentViewController::OnUpdate() {
    if (!animateFlash) return;
    if (phase <= _flashTime) {
        // Rises from 0 to 1 at half the flash time and falls back to 0. For a flash of 0.35
        // seconds the peak is at 0.175, where a scaling card is at 1.2.
        const float s = std::clamp(std::sin(std::numbers::pi_v<float> * phase / _flashTime), 0.0f, 1.0f);
        // Switches between 0 and 1 fifteen times a second: at 2.0 seconds the product is 30, which
        // gives 0, and at 2.1 it is 31.5, cut to 31, which gives 1.
        const float b =
            _blinking ? static_cast<float>(static_cast<long long>(engine::Time::Realtime() * 15) % 2) : 1.0f;
        if (_scaling) Owner().SetLocalScale(glm::vec3(1 + 0.2f * s));
        if (backGlow) {
            // The alpha is 1 at both ends of the flash and backGlowAlpha at its middle. With a
            // stored 0.4, s at 0.5 gives 0.7.
            backGlow->color.w = b * (1 + (backGlowAlpha - 1) * s);
            if (Owner().ChildCount() > 0 && backGlow->Owner().ChildCount() > 0)
                if (auto under = backGlow->Owner().Child(0)->GetComponent<engine::UiImage>())
                    under->color = backGlow->color;
        }
    } else {
        // FlashTalent does not reset phase, so without this the next flash would end as soon as it
        // began.
        phase = 0;
        mainGlow->color = level > 0 ? bgColor : LockedGlow;
        if (backGlow) {
            backGlow->color = {1, 1, 1, 0};
            if (backGlow->Owner().ChildCount() > 0)
                if (auto under = backGlow->Owner().Child(0)->GetComponent<engine::UiImage>())
                    under->color = {1, 1, 1, 0};
        }
        animateFlash = false;
    }
    phase += engine::Time::UnscaledDelta();
}

ENGINE_REGISTER(TalentViewController, engine::Component);

}  // namespace game

/*
 * Draws a random powerup and plays a card roulette that ends on it. SetData settles everything
 * before the first flip: the prize, the shuffled other cards and a handle to the run. Roll then
 * turns the cards, opens on the prize, gives it to the run and closes the dialog. The animation
 * therefore never decides the outcome.
 */
#include "frontend/dialogs/powerup_spin_dialog.h"

#include "core/localization/loc_man.h"
#include "effects/powerups/powerup.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "ui/widgets/glow.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace game {

ENGINE_REGISTER(PowerupSpinDialog, GenericDialog);

void PowerupSpinDialog::Describe(engine::TypeInfo<PowerupSpinDialog>& type) {
    type.Field("masterTransform", &PowerupSpinDialog::masterTransform).Required();
    type.Field("powerupIcon", &PowerupSpinDialog::powerupIcon).Required();
    type.Field("powerupName", &PowerupSpinDialog::powerupName).Required();
    type.Field("blinker", &PowerupSpinDialog::blinker);
    type.Field("rollingSound", &PowerupSpinDialog::rollingSound);
    type.Field("pickSound", &PowerupSpinDialog::pickSound);
    type.Field("countDownMax", &PowerupSpinDialog::countDownMax);
    type.Field("speedFinal", &PowerupSpinDialog::speedFinal);
    type.Field("speedMax", &PowerupSpinDialog::speedMax);
    type.Field("speedMin", &PowerupSpinDialog::speedMin);
}

void PowerupSpinDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                DialogValue custom, DialogValue forward, DialogCallback callback) {
    GenericDialog::SetData(title, text, dismissable, custom, std::move(forward), std::move(callback));
    PlaySession* run = CurrentRun::Get();
    // A null pointer in the custom data is passed over, and the current run stays the choice.
    if (const auto* given = DialogValueAs<PlaySession*>(custom); given && *given) run = *given;
    SetWidth(0);
    auto& index = PowerupIndex::Instance();
    powerup = index.GetRandomPowerup();
    dummies.clear();
    // The prize is kept out both by object and by tag, so it can't turn up before the end. With no
    // prize drawn, every card present is kept.
    for (const auto& each : index.powerups)
        if (each && each != powerup && (!powerup || each->UniqueTag() != powerup->UniqueTag()))
            dummies.push_back(each);
    std::shuffle(dummies.begin(), dummies.end(), std::mt19937(std::random_device{}()));
    countDown = countDownMax;
    // The roulette runs on the game manager, so that the prize is given even when the dialog goes
    // before its end.
    engine::Ref<PowerupSpinDialog> self(this);
    auto manager = GameRegistry::GetInstance();
    // The run reads as gone with the scene that rolls for it.
    const engine::Object* roller = manager ? static_cast<const engine::Object*>(manager.Get()) : this;
    session = run ? CurrentRun::Handle(*run, roller) : RunHandle();
    if (manager)
        manager->StartRoutine(Roll(self, session, powerup));
    else
        StartRoutine(Roll(self, session, powerup));
}

void PowerupSpinDialog::ShowCard(Powerup& card) {
    powerupIcon->icon = card.icon;
    powerupName->text = card.Loc().Name();
}

void PowerupSpinDialog::SetWidth(float width) {
    masterTransform->SetLocalScale(glm::vec3(width, 1, 1));
}

// The parameters are taken by value, so the coroutine owns its prize and run handle and needs the
// dialog only for display. Once the dialog is gone the loops end and control falls through to the
// giving of the prize. Test self after every wait before touching a member.
engine::Routine PowerupSpinDialog::Roll(engine::Ref<PowerupSpinDialog> self, RunHandle session,
                                        std::shared_ptr<Powerup> prize) {
    if (self && self->rollingSound) UISounds::Play(self->rollingSound);
    while (self && self->countDown > 0 && !self->dummies.empty()) {
        const int count = static_cast<int>(self->dummies.size());
        // Counts down through the shuffled cards and wraps round: with 10 flips and 4 cards the
        // indexes run 2, 1, 0, 3, 2 and so on.
        self->ShowCard(*self->dummies[static_cast<std::size_t>(self->countDown % count)]);
        // With countDownMax at 10 the divisor is 9, so counts 10 and 9 both give 1 and full speed.
        // Count 5 gives about 0.56, or 6.9 flips a second at the default speeds, and count 1 about
        // 3.8. The inner max avoids dividing by zero when countDownMax is 1.
        const float slow = std::clamp(
            static_cast<float>(self->countDown) / static_cast<float>(std::max(1, self->countDownMax - 1)),
            0.0f, 1.0f);
        const float speed = self->speedMin + (self->speedMax - self->speedMin) * slow;
        for (float phase = 0; self && phase < 1;) {
            co_await engine::NextFrame();
            if (!self) break;
            phase += engine::Time::UnscaledDelta() * speed;
            // Half a sine wave takes the width from 0 to 1 and back, so the card changes while it
            // is edge-on. The min stops a long frame from carrying the width below zero.
            self->SetWidth(std::sin(std::numbers::pi_v<float> * std::min(phase, 1.0f)));
        }
        if (self) --self->countDown;
    }
    if (self && prize) {
        self->ShowCard(*prize);
        // Stops at half a phase, where the sine is 1, so the prize stays open. At speedFinal 2
        // that takes a quarter of a second.
        for (float phase = 0; self && phase < 0.5f;) {
            co_await engine::NextFrame();
            if (!self) break;
            phase += engine::Time::UnscaledDelta() * self->speedFinal;
            self->SetWidth(std::sin(std::numbers::pi_v<float> * std::min(phase, 0.5f)));
        }
    }
    if (self) {
        self->SetWidth(1);
        if (self->pickSound) UISounds::Play(self->pickSound);
        if (self->blinker) self->blinker->Blink();
        co_await engine::RealSeconds(1);
    }
    // Only into the run that watched the advertisement, while it lasts.
    PlaySession* run = session.Get();
    if (run && prize && CurrentRun::Get() == run) run->RollPowerup(prize->UniqueTag());
    if (self) self->Close(true);
}

}  // namespace game

/*
 * Routes gameplay's feedback requests to the components that show or play them. The maker
 * installed at the bottom wraps a game manager in a SceneFeedback; a call then asks that manager
 * for the component it needs, at the moment it needs it, and passes its arguments on. Because
 * nothing is cached, a component that appears or goes away during play is picked up by the next
 * call. Tooltips, interaction popups, flying powerups and health bar names do not depend on the
 * manager and work without one.
 */
#include "actors/core/actor.h"
#include "enemies/crowd_control.h"
#include "flow/camera/camera_follower.h"
#include "flow/feedback/fading_marker.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_registry.h"
#include "presentation/effects/ground_effects.h"
#include "presentation/hud/health_bar.h"
#include "presentation/hud/interactable_popup.h"
#include "presentation/markers/electrical_arc.h"
#include "presentation/popups/popup_spawner.h"
#include "presentation/sound/sound_effect_manager.h"
#include "presentation/weapon_picker.h"
#include "ui/items/item_panel.h"
#include "ui/money/flying_coins.h"
#include "ui/tooltips/tooltips.h"

#include "engine/audio/audio_system.h"
#include "engine/graphics/camera.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"

namespace game {

namespace {

/// The feedback of a playing scene: each request goes to the scene's own component for it (the
/// sound effect manager, the camera, the popup spawner, the ground effects, the tooltips), and
/// does nothing where the scene has none.
class SceneFeedback final : public Feedback {
public:
    // The manager is borrowed, not owned, so it has to outlive this object; null is allowed and
    // the methods allow for it.
    explicit SceneFeedback(GameRegistry* manager) : manager(manager) {}

    // Whether a Play call would reach a sound effect manager at all; the Play overloads make the
    // same check themselves.
    bool PlaysSounds() override { return manager && manager->SFX(); }
    Sound Play(const SoundGroup* sounds, glm::vec3 at, float volume) override {
        if (auto sfx = manager ? manager->SFX() : nullptr) return sfx->Play(sounds, at, volume);
        // A default Sound stands for nothing played, so callers get a value back in a scene
        // without sound too.
        return {};
    }
    Sound Play(const SoundEffect* sound, glm::vec3 at) override {
        if (auto sfx = manager ? manager->SFX() : nullptr) return sfx->Play(sound, at);
        return {};
    }
    Sound Play(const Clip& clip, glm::vec3 at, float volume) override {
        if (auto sfx = manager ? manager->SFX() : nullptr) return sfx->Play(clip, at, volume);
        return {};
    }
    Sound Play(const std::vector<Clip>& clips, glm::vec3 at, float volume) override {
        if (auto sfx = manager ? manager->SFX() : nullptr) return sfx->Play(clips, at, volume);
        return {};
    }
    void Play(StockSound sound, glm::vec3 at, float volume) override {
        auto sfx = manager ? manager->SFX() : engine::Ref<SoundEffectManager>();
        if (!sfx) return;
        // A stock sound names a kind of noise, and the sound effect manager has a method of its
        // own for each. A new StockSound needs a case here, or it passes through silently.
        switch (sound) {
            case StockSound::FleshHit:
                sfx->PlayFleshHit(at, volume);
                break;
            case StockSound::Shatter:
                sfx->PlayShatterEffect(at, volume);
                break;
            case StockSound::Combust:
                sfx->PlayCombustEffect(at, volume);
                break;
            case StockSound::PunchHit:
                sfx->PlayPunchHit(at, volume);
                break;
        }
    }
    void PlayVaried(StockSound sound, glm::vec3 at, float quietest, float loudest) override {
        // Checked before the draw, so a scene without sound does not advance the sound generator.
        if (!manager || !manager->SFX()) return;
        // One draw sets the volume for this one playing: 0.5 and 0.8 give a level somewhere
        // between the two.
        Play(sound, at, engine::AudioSystem::Get().SoundRandom().Range(quietest, loudest));
    }

    void Shake(float amount) override {
        if (auto camera = manager ? manager->CameraController() : nullptr) camera->Shake(amount);
    }
    void Shake(const std::shared_ptr<engine::ImpulseDefinition>& impulse) override {
        if (auto camera = manager ? manager->CameraController() : nullptr) camera->Shake(impulse);
    }

    // Shows the kinds that are a number or a fixed notice. Dodge, level-up and gift box popups
    // take no number, so `amount` is ignored for them.
    void ShowPopup(PopupKind kind, glm::vec3 at, int amount) override {
        auto popups = manager ? manager->Popups() : engine::Ref<PopupSpawner>();
        if (!popups) return;
        switch (kind) {
            case PopupKind::Damage:
                popups->ShowDamage(at, amount);
                break;
            case PopupKind::CriticalDamage:
                popups->ShowCriticalDamage(at, amount);
                break;
            case PopupKind::Dodge:
                popups->ShowDodge(at);
                break;
            case PopupKind::XP:
                popups->ShowXP(at, amount);
                break;
            case PopupKind::LevelUp:
                popups->ShowLevelUp(at);
                break;
            case PopupKind::GiftBox:
                popups->ShowGiftBox(at);
                break;
            case PopupKind::Dukats:
                popups->ShowDukats(at, amount);
                break;
            case PopupKind::ZBD:
                popups->ShowZBD(at, amount);
                break;
            case PopupKind::Gems:
                popups->ShowGems(at, amount);
                break;
            case PopupKind::Heal:
                popups->ShowHeal(at, amount);
                break;
            case PopupKind::Crops:
                popups->ShowCrops(at, amount);
                break;
            // These two need words, which this overload does not have, so they show nothing here;
            // the text overload below handles them.
            case PopupKind::ItemName:
            case PopupKind::ErrorMessage:
                break;
        }
    }
    void ShowPopup(PopupKind kind, glm::vec3 at, const std::string& text) override {
        auto popups = manager ? manager->Popups() : engine::Ref<PopupSpawner>();
        if (!popups) return;
        // Any kind other than an error message is shown as an item name, so a numeric kind passed
        // with text ends up there too.
        if (kind == PopupKind::ErrorMessage)
            popups->ShowErrorMessage(at, text);
        else
            popups->ShowItemName(at, text);
    }
    void ShowChest(glm::vec3 at, MetaChest::ChestType chest) override {
        if (auto popups = manager ? manager->Popups() : nullptr) popups->ShowChest(at, chest);
    }
    void ShowCard(glm::vec3 at, EquipmentItem& item, int count) override {
        if (auto popups = manager ? manager->Popups() : nullptr) popups->ShowCard(at, item, count);
    }
    void ShowFirstGiftBoxTip() override {
        if (auto popups = manager ? manager->Popups() : nullptr) popups->ShowFirstGiftBoxTip();
    }

    void Dust(glm::vec3 at, float size, glm::vec4 color) override {
        if (auto dust = manager ? manager->Dust() : nullptr) dust->Hit(at, size, color);
    }
    void Splatter(glm::vec3 at, float size, float scale) override {
        if (auto splatter = manager ? manager->SplatterEffect() : nullptr) splatter->Hit(at, size, scale);
    }
    void SplatterBurst(glm::vec3 at, bool gibs, glm::vec3 direction, float scale) override {
        if (auto splatter = manager ? manager->SplatterEffect() : nullptr)
            splatter->Explosion(at, gibs, direction, scale);
    }
    void Stain(glm::vec3 at, float scale) override {
        if (auto stain = manager ? manager->StainEffect() : nullptr) stain->Hit(at, scale);
    }
    void Scorch(glm::vec3 at, float scale) override {
        if (auto scorch = manager ? manager->ScorchEffect() : nullptr) scorch->Hit(at, scale);
    }
    // No clod size is passed, so the effect uses its own default size.
    void Chunks(glm::vec3 at, float radius, int count) override {
        if (auto chunks = manager ? manager->ChunkEffect() : nullptr) chunks->Hit(at, radius, count);
    }
    void Sparks(glm::vec3 at) override {
        if (auto sparks = manager ? manager->Sparks() : nullptr) sparks->Hit(at);
    }
    void CriticalFlash(glm::vec3 at) override {
        if (auto flash = manager ? manager->CriticalFlash() : nullptr) flash->Hit(at);
    }
    // Goes by the bar attached to the actor, not through the manager. If there is none, or it is
    // not a HealthBar, the name is dropped.
    void NameHealthBar(Actor& actor, const std::string& name) override {
        if (auto bar = actor.AttachedHealthBar.As<HealthBar>()) bar->ShowName(name);
    }
    void Say(const engine::Node& node, glm::vec3 offset, const std::string& text) override {
        // Looked up before the static call below, so speech is skipped in a scene without a
        // tooltip manager.
        if (!TooltipManager::Find()) return;
        auto bubble = TooltipManager::ShowIngameTooltip(node, offset, text);
        // The bubble can come back empty, so it is tested here and again before its second field
        // is set.
        if (bubble) bubble->waitWhileOutOfView = true;
        // The words stand aside from the HUD's panels that a boss's name plate keeps clear of.
        const engine::Ref<CrowdControl> crowd = manager ? manager->Crowd() : engine::Ref<CrowdControl>();
        // The crowd control's pool is held under a more general type, and only a HealthBarPool has
        // the list of panels to avoid. Without a crowd control or such a pool the bubble keeps its
        // own `keepClearOf`.
        if (auto* bars = crowd ? dynamic_cast<HealthBarPool*>(crowd->healthBarPool.Get()) : nullptr)
            if (bubble) bubble->keepClearOf = bars->keepClearOf;
    }
    void EndSpeech(const engine::Node& node) override { TooltipManager::HideIngameTooltipOn(node); }
    void ShowAbilityTip(const engine::RectTransform& anchor, const std::string& text) override {
        // The tip is marked as a hint only if one was actually made.
        if (TooltipManager::Find())
            if (auto tip = TooltipManager::ShowAbilityTooltip(anchor, text, false,
                                                              PointyPanel::Orientation::Top, false, true))
                tip->MarkAsHint();
    }
    void HideAbilityTip() override {
        if (TooltipManager* tooltips = TooltipManager::Find())
            if (auto tooltip = tooltips->GetTooltip("AbilityTooltip")) tooltip->Hide();
    }
    // Interaction popups are reached through static calls, so neither showing nor hiding one
    // involves the manager.
    void ShowInteraction(InteractableObject& object) override { InteractablePopup::ShowFor(object); }
    void HideInteraction(bool instant) override { InteractablePopup::Hide(instant); }
    // The weapon switcher is looked up by type on the manager, here and in the weapon calls that
    // follow; without one the carried weapons simply have no display to update.
    void PutAwayEmptyWeapon() override {
        if (auto switcher = manager ? manager->GetGameComponent<WeaponSwitcher>() : nullptr)
            switcher->ChangeToDefault();
    }
    void AddCarriedWeapon(const SessionWeapon& weapon) override {
        if (auto switcher = manager ? manager->GetGameComponent<WeaponSwitcher>() : nullptr)
            switcher->AddNewWeapon(weapon);
    }
    void RemoveCarriedWeapon(const std::string& weaponTag) override {
        if (auto switcher = manager ? manager->GetGameComponent<WeaponSwitcher>() : nullptr)
            switcher->RemoveWeapon(weaponTag);
    }
    void RefreshCarriedWeapons() override {
        if (auto switcher = manager ? manager->GetGameComponent<WeaponSwitcher>() : nullptr)
            switcher->UpdateAllWeapons();
    }
    void FollowPlayerWeapons() override {
        if (auto switcher = manager ? manager->GetGameComponent<WeaponSwitcher>() : nullptr)
            switcher->ResetListeners();
    }
    // Takes the world position as it is, unlike FlyAmmoHome, which converts its start to screen
    // coordinates first.
    void FlyPowerupHome(const Powerup& powerup, glm::vec3 from) override {
        CoinLauncher::LaunchPowerup(powerup, from);
    }
    void FlyAmmoHome(glm::vec3 from) override {
        auto switcher = manager ? manager->GetGameComponent<WeaponSwitcher>() : nullptr;
        const auto button = switcher ? switcher->currentWeapon : nullptr;
        // A button can only have come from a switcher, and a switcher from a manager, so past the
        // first test `manager` is known not to be null. That order is what allows
        // `manager->MainCamera` to be read here.
        if (!button || !button->rt || !manager->MainCamera) return;
        // The ammo starts where the main camera sees the pickup and ends at the centre of the
        // current weapon's button, whose flat position is given a depth of 0.
        CoinLauncher::LaunchAmmo(manager->MainCamera->WorldToScreenPoint(from),
                                 glm::vec3(button->rt->WorldCenter(), 0));
    }
    void BeltPickup() override {
        if (auto belt = manager ? manager->GetGameComponent<ItemPanel>() : nullptr) belt->SignalPickup(false);
    }
    void BeltFull() override {
        if (auto belt = manager ? manager->GetGameComponent<ItemPanel>() : nullptr) belt->SignalFull();
    }

private:
    /// None for the feedback of a scene without a manager, which plays and shows only what needs
    /// no manager.
    GameRegistry* manager;
};

// Every game manager made from here on shows its scene's feedback.
[[maybe_unused]] const bool installed = [] {
    // The constant exists for the side effect of its initialiser, which registers the maker during
    // static initialisation. The lambda captures nothing and returns a new object for each
    // manager, and the caller owns it.
    Feedback::SetMaker([](GameRegistry* manager) { return std::make_unique<SceneFeedback>(manager); });
    return true;
}();

}  // namespace

}  // namespace game

#pragma once
#include "core/json.h"
#include "engine/scene/routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
template <typename T>
class Ref;
}  // namespace engine

namespace game {

class Actor;
class EquipmentItem;
class GameManager;
class PlayerAbility;
class ZombieController;
struct CutoutStep;

/// The guns that a stage script lists under "lesson-weapons" for its weapon lesson's crate, in
/// order; none without the list.
std::vector<std::string> LessonWeapons(const Json& stageScript);
/// The gun that the weapon lesson's crate offers a character who starts with those two weapons:
/// the first of `offered` that is neither, so that he is handed one he lacks; empty when he
/// carries every one.
std::string LessonWeaponFor(const std::vector<std::string>& offered, const std::string& defaultWeapon,
                            const std::string& secondWeapon);
/// Whether the ability can hurt a zombie: every ability but the plain dash.
bool AbilityCanHurt(const PlayerAbility* ability);
/// The guns the legendary lesson's crate draws from: the legendary weapons, since a weapon crate
/// can give nothing else.
std::vector<std::shared_ptr<EquipmentItem>> LegendaryLessonWeapons();
/// The zombie of team `Bad` (in the crowd's order) that the item lesson hands its item: the first
/// when it is a living zombie, else one drawn among the living zombies; none while there is none.
engine::Ref<ZombieController> ItemLessonCarrier(std::span<const engine::Ref<Actor>> bad);

/// A lesson's tip on a piece of the HUD while its step waits. The bubbles over the game share one
/// panel, so a speaker's words can take it over: once they are gone the tip shows again. A tip that
/// the player taps away stays away.
struct LessonTip;
std::shared_ptr<LessonTip> ShowLessonTip(GameManager& GMgr, const engine::Ref<engine::RectTransform>& on,
                                         const char* key, bool autoDismiss, bool speedHold);
/// Ends the lesson's tip; words that took its panel over are left to their speaker.
void HideLessonTip(const std::shared_ptr<LessonTip>& tip);

/// The lessons and hints that stage scripts start by name: each a routine on the game manager that
/// watches the level and the player, points at things with tooltips and the cut-out overlay, may
/// hold the stage's regular clear until it is done, and reports its steps to analytics. The
/// routines keep their working values for their own lifetime; nothing of them is saved, so a stage
/// played again runs them again from their first step.
class IngameTutorials {
public:
    /// The routine of that name bound to the manager, in its first step; none for any other name,
    /// an empty one included.
    static std::optional<engine::Routine> GetByName(GameManager& GMgr, const std::string& name);
    /// Whether `GetByName` gives a routine for the name.
    static bool Knows(const std::string& name);

    // The stage lessons.
    /// "intro": the first stage's shooting, ability, powerup and exit pointers.
    static engine::Routine FirstStageTutorial(GameManager& GMgr);
    /// "move": the joystick's hints; the stage clears once its other objectives are met.
    static engine::Routine Stage1(GameManager& GMgr);
    /// "weapon_intro": the empty weapon and the healing cabinet.
    static engine::Routine SecondStageTutorial(GameManager& GMgr);
    /// "weapon": a weapon the character lacks from the chest, reloading, ammunition and switching.
    static engine::Routine Stage2(GameManager& GMgr);
    /// "ability": the player stands still and smashes the first zombies with the ability.
    static engine::Routine Stage3(GameManager& GMgr);
    /// "powerups": the powerup chest, using the powerup and a first perk.
    static engine::Routine Stage4(GameManager& GMgr);
    /// "medkit": the health bar and the medical cabinet after the landmine.
    static engine::Routine Stage5(GameManager& GMgr);
    /// "legendary": a legendary weapon from the first chest.
    static engine::Routine Stage6(GameManager& GMgr);
    /// The powerup pickup and its use; no name selects it.
    static engine::Routine PowerupTutorial(GameManager& GMgr);

    /// A lesson's tip on a piece of the HUD (the reload's bar, the health bar), then the cut-out
    /// around it; ends once a tap has ended the step, whenever the tap came, and the tip with it.
    static engine::Routine HudTipThenCutout(GameManager& GMgr, engine::Ref<engine::RectTransform> on,
                                            const char* key, const CutoutStep& step);
    /// The family plot's first tip on the stick's anchor, which holds the game still while it
    /// shows: it goes once `used` says the ability went off, and not before it has shown 2.5 s of
    /// real time, however soon that was (a tap may still put it away sooner).
    static engine::Routine FirstAbilityTip(GameManager& GMgr, engine::Ref<engine::RectTransform> anchor,
                                           std::function<bool()> used);

    // The hints.
    /// "chest-open": the first dropped chest, which holds the stage until it is picked up.
    static engine::Routine FirstChestDrop(GameManager& GMgr);
    /// "generic-chest-open": holds the stage until every dropped chest is picked up.
    static engine::Routine GenericWaitForChestPickup(GameManager& GMgr);
    /// "items": a zombie carries a jalapeno; its pickup is pointed at until the belt holds an item.
    static engine::Routine ItemTutorial(GameManager& GMgr);
    /// "perk-shop": the level's first perk shop, offering one perk.
    static engine::Routine PerkShopTutorial(GameManager& GMgr);
    /// "perk-or-heal-shop": the level's first perk-or-heal shop, once the player is near.
    static engine::Routine PerkOrHealShopTutorial(GameManager& GMgr);
};

}  // namespace game

#include "frontend/onboarding/ingame_tutorials.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "actors/abilities/player_ability.h"
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/scene_util.h"
#include "effects/pickups/pickup_object.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "enemies/crowd_control.h"
#include "enemies/spawning/triggered_spawner.h"
#include "enemies/zombie_controller.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/physics/collider.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/run_screens.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/tutorial_library.h"
#include "flow/session/play_session.h"
#include "frontend/onboarding/home_base_tutorial.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/shops/world_shop.h"
#include "levelgen/tile_descriptor.h"
#include "player/input/touch_joystick.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "presentation/hud/banner_announcers.h"
#include "presentation/hud/health_bar.h"
#include "presentation/hud/powerup_panel.h"
#include "presentation/weapon_picker.h"
#include "services/analytics.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

namespace {

using engine::Ref;
using engine::Routine;
using Manager = Ref<GameManager>;
using Orientation = PointyPanel::Orientation;

// Waits.

/// Until the condition holds: asked at once, then once a frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) {
        engine::Until(condition).await_suspend(handle);
    }
    void await_resume() const noexcept {}
};

// The run, the player and the HUD.

PlaySession* Run() {
    return GameManager::Session();
}

bool IsRerun() {
    const PlaySession* run = Run();
    return run && run->IsRerun;
}

Ref<PlayerController> Player(const Manager& GMgr) {
    return GMgr ? GMgr->PlayerCharacter() : Ref<PlayerController>();
}

/// A resumed run opens on the pre-start panel, which comes up a moment after the lessons start:
/// until it has come and gone the pre-start is not over, or a lesson's bubble would show under the
/// panel and the tap that starts the stage would put it away.
bool PreStartOver(const Manager& GMgr) {
    if (!GMgr) return true;
    if (GMgr->IsInPreStartPhase()) return false;
    const PlaySession* run = Run();
    return !GameManager::PreStartNeeded() || (run && run->IsHomeBase());
}

void Report(const std::string& step) {
    const PlaySession* run = Run();
    AnalyticsManager::EV_InGameTutorial(step, run ? run->Stage : 0, run ? run->WorldID : -1);
}

/// The lessons that hold the stage's clear, on the stage's manager: each holds it until it is done,
/// and one done first does not lift the hold of another still running (a player who clears the
/// stage's zombies and picks up their chest before opening the powerup chest still has its lesson
/// ahead).
struct LessonHolds {
    Manager manager;
    int count = 0;
};

void HoldClear(const Manager& GMgr) {
    auto& holds = engine::AppStatic<LessonHolds>();
    if (holds.manager != GMgr) holds = {GMgr, 0};
    ++holds.count;
    GMgr->BlockRegularStageClear();
}

void ReleaseClear(const Manager& GMgr) {
    auto& holds = engine::AppStatic<LessonHolds>();
    if (holds.manager == GMgr && --holds.count > 0) return;
    holds = {};
    GMgr->UnblockStageClear();
}

/// Points the arrow on the ground at the object a step waits for, or back at the way on.
void PointArrowAt(const Manager& GMgr, const engine::Component* target) {
    if (auto player = Player(GMgr))
        player->TutorialTarget =
            target && target->OwnerOrNull() ? target->Owner().WorldPosition() : glm::vec3(0);
}

/// Takes the powerup panel and the ability's animation off the HUD, for the lesson to bring back.
void HudStartState(const Manager& GMgr) {
    if (auto panel = GMgr->GetGameComponent<PowerupPanel>()) panel->Owner().SetActive(false);
    if (auto player = Player(GMgr))
        if (player->abilityAnim) player->abilityAnim->SetActive(false);
}

void ActivateAbilityAnim(const Manager& GMgr) {
    if (auto player = Player(GMgr))
        if (player->abilityAnim) player->abilityAnim->SetActive(true);
}

void ActivatePowerupPanel(const Manager& GMgr) {
    if (auto panel = GMgr->GetGameComponent<PowerupPanel>()) panel->Owner().SetActive(true);
}

bool NoEnemyLeft(const Manager& GMgr) {
    auto crowd = GMgr->Crowd();
    return !crowd || crowd->GetTeamList(Team::Bad).empty();
}

Ref<engine::RectTransform> RectOf(const engine::Component* component) {
    return component ? component->Owner().GetComponent<engine::RectTransform>()
                     : Ref<engine::RectTransform>();
}

/// The slot of the HUD's weapon switcher at that place.
Ref<engine::RectTransform> SwitcherSlot(const Ref<WeaponSwitcher>& switcher, std::size_t index) {
    if (!switcher || !switcher->Container) return {};
    // The slots are the buttons shown: the hidden button the strip copies for each weapon is none.
    const engine::Node& container = switcher->Container->Owner();
    std::size_t shown = 0;
    for (std::size_t i = 0; i < container.ChildCount(); ++i) {
        const auto child = container.Child(i);
        if (!child || !child->ActiveSelf()) continue;
        if (shown++ == index) return child->GetComponent<engine::RectTransform>();
    }
    return {};
}

Ref<HealthBar> PlayerHealthBar(const Manager& GMgr) {
    auto player = Player(GMgr);
    return player ? player->AttachedHealthBar.As<HealthBar>() : Ref<HealthBar>();
}

// Tooltips.

/// A bubble one unit over a thing of the world with the text of the key; it lets taps through,
/// and stands aside from the HUD's panels and the event's banner as a speaker's words do (off
/// screen, it points from the edge of the play area, not from over the top bar). With the arrow on
/// the ground leading to the thing, it stands under the character instead while the thing is out
/// of view or under the HUD.
Ref<CustomTooltip> WorldTip(const Ref<engine::Node>& over, const char* key, bool autoDismiss,
                            bool arrowOnGround = false) {
    if (!over || !TooltipManager::Find()) return {};
    auto tip = TooltipManager::ShowIngameTooltip(*over, glm::vec3(0, 1, 0), LocMan::Get(key),
                                                 Orientation::Top, false, autoDismiss);
    if (!tip) return tip;
    tip->MarkAsHint();
    // The arrow on the ground leads to the thing while it is out of view or under the HUD: the
    // words wait under the character meanwhile, and point at the thing once it is in the play area.
    if (arrowOnGround)
        if (auto manager = GameManager::GetInstance())
            if (auto player = manager->PlayerCharacter())
                tip->standInForHidden = Ref<engine::Node>(&player->Owner());
    auto manager = GameManager::GetInstance();
    auto crowd = manager ? manager->Crowd() : Ref<CrowdControl>();
    if (auto* bars = crowd ? dynamic_cast<HealthBarPool*>(crowd->healthBarPool.Get()) : nullptr)
        tip->keepClearOf = bars->keepClearOf;
    // The stage event's banner too, while it shows: the tip moves to another side of its thing.
    if (auto banner = manager ? manager->EventAnnouncements() : Ref<EventAnnouncer>())
        if (banner->animator)
            if (auto band = banner->animator->Owner().GetComponent<engine::RectTransform>())
                tip->keepClearOf.push_back(band);
    return tip;
}

Ref<CustomTooltip> WorldTip(const engine::Component* over, const char* key, bool autoDismiss,
                            bool arrowOnGround = false) {
    return over ? WorldTip(Ref<engine::Node>(&over->Owner()), key, autoDismiss, arrowOnGround)
                : Ref<CustomTooltip>();
}

/// A bubble over a piece of the HUD, pointing down at it. With the speed hold the game stands still while it
/// shows.
Ref<CustomTooltip> UiTip(const Manager& GMgr, const Ref<engine::RectTransform>& on, const char* key,
                         bool autoDismiss, bool speedHold) {
    if (!on || !TooltipManager::Find()) return {};
    auto tip = TooltipManager::ShowIngameTooltip(*on, LocMan::Get(key), Orientation::Top, false, autoDismiss);
    // Its arrow rests on the piece's edge, over the game: on a dark slot's middle it would not show.
    if (tip) tip->PointBeside(*on, Orientation::Top);
    if (tip && speedHold && tip->UI) GMgr->StartGameSpeedControl(*tip->UI);
    return tip;
}

void Hide(const Ref<CustomTooltip>& tip) {
    if (tip) tip->Hide();
}

}  // namespace

/// A lesson's bubble while its step waits. The bubbles over the game share one panel, so a
/// speaker's words can take it over: once they are gone the lesson's tip shows again, for the
/// player to know what the step still asks. A tip that the player taps away stays away.
struct LessonTip {
    std::function<Ref<CustomTooltip>()> show;
    Ref<CustomTooltip> panel;
    std::string text;
    bool kept = true;
    bool replaced = false;

    void Show() {
        panel = show();
        text = panel && panel->mainText ? panel->mainText->text : std::string();
        replaced = false;
    }
    bool OwnTextShows() const { return panel && panel->mainText && panel->mainText->text == text; }
};

namespace {

using Tip = std::shared_ptr<LessonTip>;

/// Looks after the tip once a frame until the lesson hides it.
Routine KeepTip(Tip tip) {
    while (tip->kept && tip->panel) {
        co_await engine::NextFrame();
        const DynamicUI* ui = tip->kept && tip->panel ? tip->panel->UI.Get() : nullptr;
        if (!ui) break;
        if (!tip->OwnTextShows()) {
            if (!ui->IsHidden()) tip->replaced = true;
        } else if (!tip->replaced && (ui->IsHiding() || ui->IsHidden())) {
            break;  // tapped away
        }
        if (tip->replaced && ui->IsHidden()) tip->Show();
    }
    tip->kept = false;
}

Tip KeptTip(const Manager& GMgr, std::function<Ref<CustomTooltip>()> show) {
    auto tip = std::make_shared<LessonTip>();
    tip->show = std::move(show);
    tip->Show();
    if (tip->panel && GMgr) GMgr->StartRoutine(KeepTip(tip));
    return tip;
}

/// Ends the lesson's tip; words that took its panel over are left to their speaker.
void Hide(const Tip& tip) {
    if (!tip) return;
    tip->kept = false;
    if (tip->OwnTextShows()) tip->panel->Hide();
}

Tip KeptUiTip(const Manager& GMgr, const Ref<engine::RectTransform>& on, const char* key, bool autoDismiss,
              bool speedHold) {
    return KeptTip(GMgr, [GMgr, on, key, autoDismiss, speedHold] {
        return UiTip(GMgr, on, key, autoDismiss, speedHold);
    });
}

CutoutStep Cutout(CutoutMode mode, float heightExpand, float blackoutAlpha) {
    CutoutStep step;
    step.mode = mode;
    step.heightExpand = heightExpand;
    step.blackoutAlpha = blackoutAlpha;
    return step;
}

/// A tip on a piece of the HUD, and 0.15 s later the cut-out around it, which waits for a tap.
/// The tap counts whenever it comes: one begun while the tip showed alone ends the step where it
/// lifts, whether before the cut-out is up (the cut-out is then not shown) or after (the cut-out
/// goes with it, though the press it never saw lifts on what it began on). The tip goes with the
/// step.
Routine TipThenCutout(Manager GMgr, Ref<engine::RectTransform> on, const char* key, CutoutStep step) {
    Tip tip = KeptUiTip(GMgr, on, key, true, true);
    bool pressed = false, tapped = false;
    const auto note = [&pressed, &tapped] {
        if (engine::Input::GetMouseButtonDown()) pressed = true;
        if (pressed && engine::Input::GetMouseButtonUp()) tapped = true;
    };
    for (double waited = 0; waited < 0.15 && !tapped; waited += engine::Time::UnscaledDelta()) {
        co_await engine::NextFrame();
        note();
    }
    if (!tapped && on && TutorialCutout::Instance()) {
        TutorialCutout::ShowFor(*on, {}, step);
        co_await WaitUntil{[pressed, note, &tapped] {
            const TutorialCutout* overlay = TutorialCutout::Instance();
            if (!overlay || !overlay->StepPending()) return true;
            if (pressed) note();
            if (tapped) TutorialCutout::ForceStop();
            return tapped;
        }};
    }
    Hide(tip);
}

// The level.

LevelTile* FirstTileOfStep(const Manager& GMgr, int step) {
    auto generator = GMgr->Generator();
    if (!generator) return nullptr;
    const std::vector<LevelTile*>* tiles = generator->GetTilesForProgressionStep(step);
    return tiles && !tiles->empty() ? tiles->front() : nullptr;
}

Ref<GenTileDescriptor> TileObject(const LevelTile* tile) {
    return tile ? tile->GenTileObject() : Ref<GenTileDescriptor>();
}

template <typename T>
Ref<T> First(const std::vector<Ref<T>>& list) {
    return list.empty() ? Ref<T>() : list.front();
}

Ref<engine::Node> DynamicDescendant(const Ref<GenTileDescriptor>& tile, std::string_view name) {
    return tile && tile->dynamicContent ? Util::FindInDescendants(tile->dynamicContent, name)
                                        : Ref<engine::Node>();
}

/// The box that closes the tile's gate: while it is off the player walks through.
Ref<engine::BoxCollider> Gate(const Ref<GenTileDescriptor>& tile) {
    auto gate = DynamicDescendant(tile, "GateDynamic");
    return gate ? gate->GetComponent<engine::BoxCollider>() : Ref<engine::BoxCollider>();
}

void SetGate(const Ref<engine::BoxCollider>& gate, bool closed) {
    if (gate) gate->SetEnabled(closed);
}

/// The shop of exactly that class on the first tile that has one.
template <typename Shop>
Ref<Shop> FindShop(const Manager& GMgr) {
    auto generator = GMgr->Generator();
    if (!generator) return {};
    for (const LevelTile* tile : generator->AllTiles) {
        if (!tile) continue;
        for (const auto& component : tile->Components)
            if (const WorldComponent* found = component.Get(); found && typeid(*found) == typeid(Shop))
                return component.template As<Shop>();
    }
    return {};
}

/// The in-level shop's picker, found by its class's name: the one lookup of the shop pickers.
bool ShopPickerShown(const Manager& GMgr, const std::string& pickerClass) {
    auto picker = GMgr->GetGameComponentByName(pickerClass);
    const IUIElement* ui = picker ? picker->UI() : nullptr;
    return ui && ui->IsShowingOrShown();
}

// The lessons.

Routine FirstStageTutorial(Manager GMgr) {
    if (IsRerun()) co_return;
    HudStartState(GMgr);
    co_await engine::Seconds(0.2);
    co_await WaitUntil{[GMgr] { return PreStartOver(GMgr); }};
    auto joystick = GMgr->GetGameComponent<TouchJoystick>();
    if (joystick) joystick->TurnOnOnboardingHints();
    co_await WaitUntil{[GMgr] {
        auto player = Player(GMgr);
        return player && player->HasTarget();
    }};
    if (joystick) joystick->TurnOffOnboardingHints();
    Tip tip;
    if (auto player = Player(GMgr))
        tip = KeptTip(GMgr, [target = player->CurrentTarget] {
            return WorldTip(target.Get(), "TUT_STAGE1_SHOOT", false);
        });
    co_await WaitUntil{[GMgr] {
        auto player = Player(GMgr);
        return !player || !player->HasTarget();
    }};
    co_await engine::Seconds(1);
    Hide(tip);
    Ref<TriggeredBasicSpawner> spawner;
    if (auto generator = GMgr->Generator())
        if (auto tile = TileObject(&generator->GetTile(ByteCoord(50, 48))))
            spawner = tile->Owner().GetComponentInChildren<TriggeredBasicSpawner>(true);
    // A stage that names this lesson lays the spawner's tile; without it the lesson goes no further.
    co_await WaitUntil{[spawner] { return spawner && spawner->IsRunning(); }};
    ActivateAbilityAnim(GMgr);
    co_await WaitUntil{[GMgr] {
        auto player = Player(GMgr);
        return (player && player->HasPowerup()) || GMgr->IsStageCleared();
    }};
    if (auto player = Player(GMgr); player && player->HasPowerup()) {
        ActivatePowerupPanel(GMgr);
        auto panel = GMgr->GetGameComponent<PowerupPanel>();
        if (panel) panel->ShowPointer();
        co_await WaitUntil{[GMgr] {
            auto player = Player(GMgr);
            return !player || player->HasUsedPowerup;
        }};
        if (panel) panel->HidePointer();
    }
    co_await WaitUntil{[GMgr] { return GMgr->IsStageCleared(); }};
    co_await engine::Seconds(3);
    if (auto generator = GMgr->Generator())
        if (auto end = TileObject(generator->EndTile)) WorldTip(end->endingLight, "TUT_STAGE1_EXIT", false);
}

Routine Stage1(Manager GMgr) {
    HudStartState(GMgr);
    co_await engine::Seconds(0.1);
    co_await WaitUntil{[GMgr] { return !GMgr->CutscenePlaying(); }};
    co_await WaitUntil{[GMgr] { return PreStartOver(GMgr); }};
    co_await engine::Seconds(0.4);
    if (auto joystick = GMgr->GetGameComponent<TouchJoystick>()) joystick->TurnOnOnboardingHints();
    Report("joystick");
    GMgr->NotifyStageCleared(true, false, false);
}

Routine SecondStageTutorial(Manager GMgr) {
    if (IsRerun()) co_return;
    auto weaponCount = [] {
        const PlaySession* run = Run();
        return run ? run->SessionWeapons().size() : 0;
    };
    co_await WaitUntil{[weaponCount] { return weaponCount() >= 2; }};
    co_await engine::Seconds(0.2);
    bool emptyWeapon = true, healingCabinet = true;
    while (emptyWeapon || healingCabinet) {
        if (emptyWeapon && weaponCount() < 2) {
            auto tip = KeptUiTip(GMgr, SwitcherSlot(GMgr->GetGameComponent<WeaponSwitcher>(), 0),
                                 "TUT_EMPTY_WEAPON", false, false);
            co_await engine::Seconds(3);
            Hide(tip);
            emptyWeapon = false;
        }
        if (healingCabinet && NoEnemyLeft(GMgr)) {
            Ref<HealingTerminal> cabinet;
            if (auto generator = GMgr->Generator())
                if (auto end = TileObject(generator->EndTile)) cabinet = First(end->medCabinets);
            auto tip =
                KeptTip(GMgr, [cabinet] { return WorldTip(cabinet.Get(), "TUT_HEALING_CABINET", false); });
            co_await WaitUntil{[cabinet] { return cabinet && cabinet->IsBeingUsed(); }};
            Hide(tip);
            healingCabinet = false;
        }
        if (emptyWeapon || healingCabinet) co_await engine::NextFrame();
    }
}

}  // namespace

std::vector<std::string> LessonWeapons(const Json& stageScript) {
    std::vector<std::string> weapons;
    const auto list = stageScript.find("lesson-weapons");
    if (list == stageScript.end() || !list->is_array()) return weapons;
    for (const auto& entry : *list)
        if (entry.is_string()) weapons.push_back(entry.get<std::string>());
    return weapons;
}

std::string LessonWeaponFor(const std::vector<std::string>& offered, const std::string& defaultWeapon,
                            const std::string& secondWeapon) {
    for (const std::string& weapon : offered)
        if (weapon != defaultWeapon && weapon != secondWeapon) return weapon;
    return {};
}

bool AbilityCanHurt(const PlayerAbility* ability) {
    return ability && ability->CanHurt();
}

std::vector<std::shared_ptr<EquipmentItem>> LegendaryLessonWeapons() {
    const auto& legendary = DataManager::Instance().Equipment().GetItemsFor(EquipmentSlotType::MainWeapon,
                                                                            GeneralRarity::Legendary);
    std::vector<std::shared_ptr<EquipmentItem>> weapons;
    for (int32_t i = 0; i < legendary.Count(); ++i)
        weapons.push_back(legendary[i]);
    return weapons;
}

namespace {

bool IsLivingZombie(const Actor* actor) {
    return actor && actor->Alive() && dynamic_cast<const ZombieController*>(actor);
}

}  // namespace

Ref<ZombieController> ItemLessonCarrier(std::span<const Ref<Actor>> bad) {
    if (bad.empty()) return {};
    if (IsLivingZombie(bad.front().Get())) return bad.front().As<ZombieController>();
    std::vector<Ref<ZombieController>> living;
    for (const auto& actor : bad)
        if (IsLivingZombie(actor.Get())) living.push_back(actor.As<ZombieController>());
    return Util::PickAtRandom(living);
}

std::shared_ptr<LessonTip> ShowLessonTip(GameManager& GMgr, const Ref<engine::RectTransform>& on,
                                         const char* key, bool autoDismiss, bool speedHold) {
    return KeptUiTip(Manager(&GMgr), on, key, autoDismiss, speedHold);
}

void HideLessonTip(const std::shared_ptr<LessonTip>& tip) {
    Hide(tip);
}

namespace {

/// What the weapon lesson holds while it runs: the strip it blocks, the crate's gun, the crate and
/// the ammunition crate it points at, and the tip that shows.
struct WeaponLesson {
    Manager GMgr;
    Ref<WeaponSwitcher> switcher;
    std::string weapon;
    Ref<WeaponChest> chest;
    Ref<AmmoChest> ammo;
    Tip tip;
    bool reloadShown = false;

    bool AmmoUsed() const { return ammo && ammo->IsUsed(); }
    Ref<WeaponController> InHand() const {
        auto player = Player(GMgr);
        return player ? player->Weapon() : Ref<WeaponController>();
    }
    bool Reloading() const {
        auto held = InHand();
        return held && held->IsReloading();
    }
    /// The player has gone on up the track beyond the crate's tile.
    bool PastTheCrate() const {
        auto player = Player(GMgr);
        return player && player->MaximumProgressionID >= 2;
    }
    /// The crate's gun in hand, reloading: the reload's lesson must not miss it.
    bool GunReloading() const {
        auto held = InHand();
        return held && held->UniqueTag() == weapon && held->IsReloading();
    }
};

/// The reload's bar under the health bar, in a cut-out that any tap ends; shown once.
Routine ShowTheReload(WeaponLesson& lesson) {
    lesson.reloadShown = true;
    co_await engine::Seconds(0.25);
    auto bar = PlayerHealthBar(lesson.GMgr);
    auto reload = RectOf(bar ? bar->reloadSlider.Get() : nullptr);
    co_await TipThenCutout(lesson.GMgr, reload, "TUT_STAGE2_RELOAD",
                           Cutout(CutoutMode::AnywhereIsInside, 10, 0.6f));
}

/// The crate behind the gate offers a gun the character lacks, with two rounds in the magazine
/// and one in reserve, and is pointed at until it is opened; the gate shuts behind the player.
Routine TakeTheCrate(WeaponLesson& lesson) {
    auto tile = TileObject(FirstTileOfStep(lesson.GMgr, 1));
    lesson.chest = tile ? First(tile->weaponChests) : Ref<WeaponChest>();
    if (lesson.chest && !lesson.weapon.empty()) {
        std::optional<SessionWeapon> record;
        if (auto stats = WeaponStatsFor(lesson.weapon, 0))
            record = SessionWeapon::Of(lesson.weapon, *stats, 2, 1);
        lesson.chest->SetDrop(DataManager::Instance().Equipment().GetWeaponForTag(lesson.weapon), record);
    }
    auto gate = Gate(tile);
    SetGate(gate, false);
    const Manager GMgr = lesson.GMgr;
    co_await WaitUntil{[GMgr] { return PreStartOver(GMgr); }};
    auto chest = lesson.chest;
    lesson.tip = KeptTip(GMgr, [chest] { return WorldTip(chest.Get(), "TUT_STAGE2_WEAPON", true, true); });
    // A player who walks past the crate is led back to it by the arrow on the ground. One who
    // fights on up the track with his own gun first meets the reload's bar at his first reload
    // there: by the time he comes back for the crate, no zombie may be left to empty its gun on.
    PointArrowAt(GMgr, chest.Get());
    while (!(chest && chest->IsBeingUsed())) {
        if (!lesson.reloadShown && lesson.PastTheCrate() && lesson.Reloading()) {
            co_await ShowTheReload(lesson);
            continue;
        }
        co_await engine::NextFrame();
    }
    Hide(lesson.tip);
    co_await WaitUntil{[chest] { return chest && chest->IsUsed(); }};
    PointArrowAt(GMgr, nullptr);
    SetGate(gate, true);
}

/// The crate's gun goes into the hand once it is taken: the block holds the player's taps on the
/// strip, not the pick. The switch waits while the strip still moves from the crate's swap, and is
/// asked again each frame until the gun is in hand (or the ammunition crate has been used).
Routine PutTheGunInHand(WeaponLesson& lesson) {
    const auto switcher = lesson.switcher;
    const std::string weapon = lesson.weapon;
    // A gun put in hand by the crate itself and shot dry on the zombies at hand reloads while the
    // strip still moves: the reload's lesson goes on at once.
    co_await WaitUntil{[&lesson, weapon, switcher] {
        PlaySession* run = Run();
        return (run && run->GetSessionWeapon(weapon) && (!switcher || switcher->ViewFor(weapon))) ||
               lesson.GunReloading();
    }};
    auto ammoTile = TileObject(FirstTileOfStep(lesson.GMgr, 3));
    lesson.ammo = ammoTile ? First(ammoTile->ammoChests) : Ref<AmmoChest>();
    co_await WaitUntil{[&lesson] {
        auto held = lesson.InHand();
        if (!Player(lesson.GMgr) || !lesson.switcher || (held && held->UniqueTag() == lesson.weapon) ||
            lesson.AmmoUsed() || lesson.GunReloading())
            return true;
        lesson.switcher->SwitchWeapons(lesson.switcher->ViewFor(lesson.weapon), true);
        return false;
    }};
}

/// The new gun's rounds run out: its reload's bar, then its empty slot, each in a cut-out, and the
/// ammunition crate that fills it. A player who fills the gun up at the crate before it runs dry
/// has learnt the crate's lesson already: he still meets the reload's bar on the zombies left,
/// and then goes on to the switch.
Routine EmptyTheGun(WeaponLesson& lesson) {
    // Only with no zombie left to empty the new gun on does the arrow lead on to the ammunition
    // crate, whose refill finishes the lesson of the empty gun too: while zombies remain, a
    // player who follows the arrow meets them first, and the gun's rounds run out on them.
    const auto pointOn = [&lesson] {
        PointArrowAt(lesson.GMgr, NoEnemyLeft(lesson.GMgr) ? lesson.ammo.Get() : nullptr);
    };
    // A crate opened before the gun ran dry fills it up: its first reload on the zombies left
    // still shows the reload's bar, unless the player met it already up the track.
    co_await WaitUntil{[&lesson, pointOn] {
        pointOn();
        return lesson.reloadShown || lesson.Reloading() || (lesson.AmmoUsed() && NoEnemyLeft(lesson.GMgr));
    }};
    if (!lesson.reloadShown && lesson.Reloading()) co_await ShowTheReload(lesson);
    co_await WaitUntil{[&lesson, pointOn] {
        pointOn();
        PlaySession* run = Run();
        const SessionWeapon* given = run ? run->GetSessionWeapon(lesson.weapon) : nullptr;
        return (given && given->TotalAmmoCount == 0 && given->MagAmmoCount == 0) || lesson.AmmoUsed();
    }};
    if (lesson.AmmoUsed()) co_return;
    co_await engine::Seconds(0.2);
    auto firstSlot = SwitcherSlot(lesson.switcher, 0);
    lesson.tip = KeptUiTip(lesson.GMgr, firstSlot, "TUT_STAGE2_EMPTY_WEAPON", true, false);
    if (firstSlot)
        co_await TutorialCutout::ShowAndWait(firstSlot, Cutout(CutoutMode::AnywhereIsInside, 0, 0));
    Hide(lesson.tip);
    co_await engine::Seconds(0.15);
    auto ammo = lesson.ammo;
    lesson.tip = KeptTip(lesson.GMgr, [ammo] { return WorldTip(ammo.Get(), "TUT_STAGE2_AMMO", true, true); });
    PointArrowAt(lesson.GMgr, ammo.Get());
    co_await WaitUntil{[ammo] { return ammo && ammo->IsUsed(); }};
    Hide(lesson.tip);
}

/// The strip is free again, and its second slot is shown until the new gun is back in hand.
Routine SwitchBack(WeaponLesson& lesson) {
    if (lesson.switcher) lesson.switcher->ForceBlockSwitching = false;
    co_await engine::Seconds(0.2);
    auto secondSlot = SwitcherSlot(lesson.switcher, 1);
    lesson.tip = KeptUiTip(lesson.GMgr, secondSlot, "TUT_STAGE2_SWITCH", true, false);
    auto slotButton =
        secondSlot ? secondSlot->Owner().GetComponentInChildren<engine::Button>() : Ref<engine::Button>();
    if (slotButton)
        co_await TutorialCutout::ShowAndWait(slotButton, Cutout(CutoutMode::AnywhereIsInside, 0, 0));
    Hide(lesson.tip);
    const Manager GMgr = lesson.GMgr;
    co_await WaitUntil{[GMgr] {
        auto player = Player(GMgr);
        auto weapon = player ? player->Weapon() : Ref<WeaponController>();
        return player && weapon && weapon->UniqueTag() != player->DefaultWeapon;
    }};
}

Routine Stage2(Manager GMgr) {
    HoldClear(GMgr);
    HudStartState(GMgr);
    WeaponLesson lesson;
    lesson.GMgr = GMgr;
    lesson.switcher = GMgr->GetGameComponent<WeaponSwitcher>();
    if (lesson.switcher) lesson.switcher->ForceBlockSwitching = true;
    // The crate offers the first of the stage's lesson weapons that the character lacks: the last
    // step asks for a weapon in hand other than his own, and its rounds must run out.
    if (auto player = Player(GMgr); player && GMgr->Generator())
        lesson.weapon = LessonWeaponFor(LessonWeapons(GMgr->Generator()->StageScript()),
                                        player->DefaultWeapon, player->DefaultSecondWeapon);
    co_await TakeTheCrate(lesson);
    co_await PutTheGunInHand(lesson);
    co_await EmptyTheGun(lesson);
    PointArrowAt(GMgr, nullptr);
    co_await SwitchBack(lesson);
    co_await engine::Seconds(0.1);
    ReleaseClear(GMgr);
    co_await engine::NextFrame();
}

/// The tip on the ability over the joystick; the game stands still while it shows.
Ref<CustomTooltip> AbilityTip(const Manager& GMgr, const Ref<engine::RectTransform>& anchor) {
    if (!anchor || !TooltipManager::Find()) return {};
    auto tip = TooltipManager::ShowAbilityTooltip(*anchor, "Drag and release the joystick to smash", true,
                                                  Orientation::Top, false, true);
    if (tip && tip->UI) GMgr->StartGameSpeedControl(*tip->UI);
    return tip;
}

Ref<CustomTooltip> AbilityTip(const Manager& GMgr, const Ref<TouchJoystick>& joystick) {
    return AbilityTip(GMgr, joystick ? joystick->topAnchor : Ref<engine::RectTransform>());
}

/// The least time the family plot's first tip shows, however soon the ability goes off.
constexpr double kAbilityTipReadSeconds = 2.5;

Routine FirstAbilityTip(Manager GMgr, Ref<engine::RectTransform> anchor, std::function<bool()> used) {
    auto tip = AbilityTip(GMgr, anchor);
    const double shownAt = engine::Time::UnscaledNow();
    co_await WaitUntil{[used] { return !used || used(); }};
    co_await engine::Seconds(0.1);
    // A finger already on the stick as the dead climb out lifts at once and smashes them: the tip
    // still stays long enough to be read, and says what that lift did.
    co_await WaitUntil{[shownAt] { return engine::Time::UnscaledNow() - shownAt >= kAbilityTipReadSeconds; }};
    Hide(tip);
}

void StopPlayer(const Manager& GMgr) {
    if (auto player = Player(GMgr)) player->SetMovementInput(glm::vec3(0));
}

Routine Stage3(Manager GMgr) {
    HoldClear(GMgr);
    HudStartState(GMgr);
    co_await WaitUntil{[GMgr] { return PreStartOver(GMgr); }};
    co_await WaitUntil{[GMgr] { return !NoEnemyLeft(GMgr); }};
    if (auto ray = DynamicDescendant(TileObject(FirstTileOfStep(GMgr, 1)), "Point_Of_Interest_Ray"))
        ray->SetActive(false);
    // Only an ability that hurts can put the dead down: a character whose ability is a plain dash
    // keeps his feet and his gun, or the lesson could never end.
    const bool hold = [GMgr] {
        auto player = Player(GMgr);
        return player && AbilityCanHurt(player->Ability().get());
    }();
    if (hold) StopPlayer(GMgr);
    if (auto player = Player(GMgr); player && hold) player->IsControlBlocked = true;
    ActivateAbilityAnim(GMgr);
    co_await engine::Seconds(0.2);
    auto joystick = GMgr->GetGameComponent<TouchJoystick>();
    if (hold) StopPlayer(GMgr);
    co_await FirstAbilityTip(GMgr, joystick ? joystick->topAnchor : Ref<engine::RectTransform>(), [GMgr] {
        auto player = Player(GMgr);
        return !player || !player->CanUseAbility();
    });
    co_await engine::Seconds(0.45);
    co_await WaitUntil{[GMgr] {
        auto player = Player(GMgr);
        return !player || player->CanUseAbility();
    }};
    co_await engine::Seconds(0.1);
    auto tip = AbilityTip(GMgr, joystick);
    co_await engine::Seconds(0.1);
    co_await WaitUntil{[GMgr] { return NoEnemyLeft(GMgr); }};
    Hide(tip);
    if (auto player = Player(GMgr)) player->IsControlBlocked = false;
    ReleaseClear(GMgr);
}

/// The arrow on the ground leads to a lesson's chest until it is opened, or until the character has
/// gone on past the chest's tile, where the next lesson may point it elsewhere.
Routine ArrowToChest(Manager GMgr, Ref<engine::Component> chest, int32_t step, std::function<bool()> opened) {
    if (!chest) co_return;
    const glm::vec3 at = chest->Owner().WorldPosition();
    PointArrowAt(GMgr, chest.Get());
    co_await WaitUntil{[GMgr, step, opened] {
        auto player = Player(GMgr);
        return opened() || !player || player->MaximumProgressionID > step;
    }};
    if (auto player = Player(GMgr); player && player->TutorialTarget == at) PointArrowAt(GMgr, nullptr);
}

Routine Stage4(Manager GMgr) {
    HoldClear(GMgr);
    HudStartState(GMgr);
    auto tile = TileObject(FirstTileOfStep(GMgr, 1));
    auto chest = tile ? First(tile->powerUpChests) : Ref<PowerUpChest>();
    auto gate = Gate(tile);
    SetGate(gate, false);
    co_await WaitUntil{[GMgr] { return PreStartOver(GMgr); }};
    auto tip = KeptTip(GMgr, [chest] { return WorldTip(chest.Get(), "TUT_STAGE4_POWERUP", true, true); });
    GMgr->StartRoutine(ArrowToChest(GMgr, chest, 1, [chest] { return !chest || chest->IsBeingUsed(); }));
    co_await WaitUntil{[chest] { return chest && chest->IsBeingUsed(); }};
    Hide(tip);
    ActivatePowerupPanel(GMgr);
    co_await engine::Seconds(0.2);
    co_await WaitUntil{[GMgr] {
        auto player = Player(GMgr);
        return player && player->HasPowerup();
    }};
    SetGate(gate, true);
    co_await engine::Seconds(0.75);
    // The button is shown as the next zombie comes in sight; to a player who cleared the stage
    // before opening the chest, at once, or the stage would stay held for a zombie that never
    // comes.
    co_await WaitUntil{[GMgr] {
        auto player = Player(GMgr);
        return (player && player->HasTarget()) || NoEnemyLeft(GMgr);
    }};
    co_await engine::Seconds(0.25);
    auto panel = GMgr->GetGameComponent<PowerupPanel>();
    // The icon sits inside the panel's button: the cut-out frames the button that takes the tap.
    auto button = panel && panel->iconPanel ? panel->iconPanel->Owner().GetComponentInParent<engine::Button>()
                                            : Ref<engine::Button>();
    if (button) co_await TutorialCutout::ShowAndWait(button, Cutout(CutoutMode::AcceptOnlyInside, 0, 0.6f));
    co_await WaitUntil{[GMgr] { return NoEnemyLeft(GMgr); }};
    co_await engine::Seconds(0.25);
    if (PlaySession* run = Run()) run->AwardXP(100, false);
    co_await engine::Seconds(0.33);
    OpenScreen picker;
    if (PlaySession* run = Run()) picker = GMgr->Screens().ShowPerkPicker(*run, false);
    if (picker) {
        if (auto* control = dynamic_cast<IGameSpeedControl*>(picker.screen->UI()))
            GMgr->StartGameSpeedControl(*control);
        GMgr->IsInPerkPicker = true;
        co_await WaitUntil{[done = picker.done] { return done(); }};
    }
    GMgr->IsInPerkPicker = false;
    ReleaseClear(GMgr);
}

Routine Stage5(Manager GMgr) {
    HoldClear(GMgr);
    auto landmine = DynamicDescendant(TileObject(FirstTileOfStep(GMgr, 2)), "Landmine");
    if (!landmine)
        if (auto tile = TileObject(FirstTileOfStep(GMgr, 2)))
            landmine = Util::FindInDescendants(tile->GetNode(), "Landmine");
    // A player who steps round the mine and comes to the cabinet's tile is shown his health bar
    // there, rather than the lesson waiting for a mine that never goes off.
    co_await WaitUntil{[GMgr, landmine] {
        auto player = Player(GMgr);
        return !landmine || !player || player->MaximumProgressionID >= 3;
    }};
    co_await WaitUntil{[GMgr] { return PreStartOver(GMgr); }};
    co_await engine::Seconds(0.5);
    auto cabinetTile = TileObject(FirstTileOfStep(GMgr, 3));
    auto cabinet = cabinetTile ? First(cabinetTile->medCabinets) : Ref<HealingTerminal>();
    auto bar = RectOf(PlayerHealthBar(GMgr).Get());
    // The cabinet's tile announces the last stretch of the night as the character comes onto it:
    // the tip waits for that banner to go rather than stand over its lines.
    co_await WaitUntil{[GMgr] {
        auto banner = GMgr->EventAnnouncements();
        return !banner || !banner->Busy();
    }};
    co_await TipThenCutout(GMgr, bar, "TUT_STAGE5_HEALTH", Cutout(CutoutMode::AnywhereIsInside, 10, 0.6f));
    co_await engine::Seconds(0.15);
    // The cabinet heals the harm: an unhurt player (the mine went off away from him, or a perk
    // that regenerates healed him) has nothing for the cabinet to do, and the stage goes on
    // without it.
    auto unhurt = [GMgr, cabinet] {
        auto player = Player(GMgr);
        return (!cabinet || !cabinet->IsBeingUsed()) && player && player->HealthFraction() >= 1;
    };
    if (unhurt()) {
        ReleaseClear(GMgr);
        co_return;
    }
    auto tip = KeptTip(GMgr, [cabinet] { return WorldTip(cabinet.Get(), "TUT_STAGE5_MEDKIT", true, true); });
    // A player who walks on past the cabinet is led back to it by the arrow on the ground.
    PointArrowAt(GMgr, cabinet.Get());
    co_await WaitUntil{[cabinet, unhurt] { return (cabinet && cabinet->IsBeingUsed()) || unhurt(); }};
    Hide(tip);
    co_await WaitUntil{[cabinet, unhurt] { return (cabinet && cabinet->HasBeenActivated) || unhurt(); }};
    PointArrowAt(GMgr, nullptr);
    ReleaseClear(GMgr);
}

Routine Stage6(Manager GMgr) {
    auto tile = TileObject(FirstTileOfStep(GMgr, 1));
    auto gate = Gate(tile);
    auto chest = tile ? First(tile->weaponChests) : Ref<WeaponChest>();
    if (chest) {
        chest->SetDrop(Util::PickAtRandom(LegendaryLessonWeapons()), std::nullopt);
    }
    auto start = TileObject(FirstTileOfStep(GMgr, 0));
    if (start) start->safeTile = true;
    SetGate(gate, false);
    co_await WaitUntil{[GMgr] { return PreStartOver(GMgr); }};
    co_await engine::Seconds(0.3);
    auto tip = KeptTip(GMgr, [chest] { return WorldTip(chest.Get(), "TUT_STAGE6_LEGENDARY", true, true); });
    GMgr->StartRoutine(ArrowToChest(GMgr, chest, 1, [chest] { return !chest || chest->IsBeingUsed(); }));
    co_await WaitUntil{[chest] { return chest && chest->IsBeingUsed(); }};
    Hide(tip);
    co_await WaitUntil{[chest] { return chest && chest->IsUsed(); }};
    if (auto first = TileObject(FirstTileOfStep(GMgr, 0))) first->safeTile = false;
    Account::MyAccount().BrandNew = false;
    SetGate(gate, true);
}

Routine PowerupTutorial(Manager GMgr) {
    if (IsRerun()) co_return;
    auto pool = GMgr->PowerupPool;
    co_await WaitUntil{[pool] { return pool && pool->GetActiveCount() > 0; }};
    auto pickup = pool->GetFirstActive();
    auto tip = WorldTip(pickup.Get(), "TUT_STAGE4_POWERUP_PICKUP", false);
    Report("powerup_pickup");
    co_await WaitUntil{[GMgr, pickup] {
        auto player = Player(GMgr);
        return (player && player->HasPowerup()) || !pickup || pickup->IsLocked();
    }};
    Hide(tip);
    auto player = Player(GMgr);
    auto panel = GMgr->GetGameComponent<PowerupPanel>();
    if (!player || !player->CurrentPowerup || !panel) co_return;
    tip = WorldTip(panel->nameLabel.Get(), "TUT_STAGE4_POWERUP_ACTIVATION", false);
    Report("use_powerup");
    const int32_t uses = player->CurrentPowerup->UsesRemaining();
    co_await WaitUntil{[player, uses] {
        return !player || !player->CurrentPowerup || player->CurrentPowerup->UsesRemaining() != uses;
    }};
    Hide(tip);
}

// The hints.

bool AnyChestDropped(const Manager& GMgr) {
    return GMgr->ChestPool && GMgr->ChestPool->GetActiveCount() > 0;
}

Routine FirstChestDrop(Manager GMgr) {
    if (IsRerun()) co_return;
    HoldClear(GMgr);
    co_await WaitUntil{[GMgr] { return AnyChestDropped(GMgr); }};
    auto hasTarget = [GMgr] {
        auto player = Player(GMgr);
        return player && player->HasTarget();
    };
    while (true) {
        co_await WaitUntil{[hasTarget] { return !hasTarget(); }};
        co_await engine::Seconds(0.5);
        if (!hasTarget()) break;
    }
    co_await engine::Seconds(1);
    if (auto chest = GMgr->ChestPool ? GMgr->ChestPool->GetFirstActive() : Ref<PickupObject>()) {
        auto tip = KeptTip(GMgr, [chest] { return WorldTip(chest.Get(), "TUT_STAGE5_CHEST", false); });
        Report("first_chest");
        co_await WaitUntil{[chest] { return !chest || !chest->Active() || chest->IsLocked(); }};
        Hide(tip);
        co_await engine::RealSeconds(1);
    }
    co_await WaitUntil{[GMgr] { return !AnyChestDropped(GMgr); }};
    ReleaseClear(GMgr);
}

Routine GenericWaitForChestPickup(Manager GMgr) {
    if (IsRerun()) co_return;
    HoldClear(GMgr);
    co_await WaitUntil{[GMgr] { return AnyChestDropped(GMgr); }};
    co_await WaitUntil{[GMgr] { return !AnyChestDropped(GMgr); }};
    ReleaseClear(GMgr);
}

Ref<ZombieController> ChooseCarrier(const Manager& GMgr) {
    auto crowd = GMgr->Crowd();
    return crowd ? ItemLessonCarrier(crowd->GetTeamList(Team::Bad)) : Ref<ZombieController>();
}

bool BeltHoldsItems() {
    const UserAccount& account = Account::MyAccount();
    return account.ItemInventory && !account.ItemInventory->EquipedItems().empty();
}

Routine ItemTutorial(Manager GMgr) {
    if (IsRerun()) co_return;
    co_await engine::Seconds(0.1);
    co_await WaitUntil{[GMgr] { return !GMgr->CutscenePlaying(); }};
    Ref<ZombieController> carrier = ChooseCarrier(GMgr);
    while (!carrier) {
        co_await engine::NextFrame();
        carrier = ChooseCarrier(GMgr);
    }
    carrier->itemFixedReward = {"jalapeno"};
    auto pool = GMgr->ItemPool;
    co_await WaitUntil{[pool] { return pool && pool->GetActiveCount() > 0; }};
    if (BeltHoldsItems()) co_return;
    auto pickup = pool->GetFirstActive();
    if (!pickup) co_return;
    auto tip = KeptTip(GMgr, [pickup] { return WorldTip(pickup.Get(), "TUT_W0_STAGE1_ITEM_PICKUP", false); });
    Report("first_item");
    co_await WaitUntil{[pickup] { return BeltHoldsItems() || !pickup || pickup->IsLocked(); }};
    Hide(tip);
}

/// Waits for the level, then points at its first shop of that class once `near` lets it, and ends
/// when the shop's picker shows.
template <typename Shop>
Routine ShopHint(Manager GMgr, const char* key, const char* step, std::string pickerClass,
                 std::function<bool(const Shop&)> near, bool onboarding) {
    if (IsRerun()) co_return;
    co_await engine::Seconds(0.1);
    co_await WaitUntil{[GMgr] {
        auto generator = GMgr->Generator();
        return !(GMgr->CutscenePlaying() && !(generator && generator->IsRoomGenerated()));
    }};
    Tip tip;
    if (Ref<Shop> shop = FindShop<Shop>(GMgr)) {
        co_await WaitUntil{[shop, near] { return !shop || (shop->IsTileActive() && near(*shop)); }};
        if (shop) {
            if (onboarding)
                if (PlaySession* run = Run())
                    if constexpr (requires(Shop& s, PlaySession& p) { s.SetOnboarding(p); })
                        shop->SetOnboarding(*run);
            tip = KeptTip(GMgr, [shop, key] { return WorldTip(shop.Get(), key, false); });
            Report(step);
        }
    }
    co_await WaitUntil{[GMgr, pickerClass] { return ShopPickerShown(GMgr, pickerClass); }};
    Hide(tip);
}

Routine PerkShopTutorial(Manager GMgr) {
    return ShopHint<PerkShop>(
        GMgr, "TUT_PERK_SHOP", "perk_shop", "PerkShopPicker", [](const PerkShop&) { return true; }, true);
}

Routine PerkOrHealShopTutorial(Manager GMgr) {
    return ShopHint<PerkOrHealShop>(
        GMgr, "TUT_PERK_OR_HEAL_SHOP", "perk_or_heal_shop", "PerkOrHealShopPicker",
        [GMgr](const PerkOrHealShop& shop) {
            auto player = Player(GMgr);
            const LevelTile* shopTile = shop.CurrentTile();
            const LevelTile* playerTile = player ? player->CurrentTile() : nullptr;
            return shopTile && playerTile && shopTile->PathStepID - playerTile->PathStepID <= 2;
        },
        false);
}

using Maker = Routine (*)(GameManager&);

const std::unordered_map<std::string, Maker>& NameTable() {
    static const std::unordered_map<std::string, Maker> table = {
        {"intro", &IngameTutorials::FirstStageTutorial},
        {"move", &IngameTutorials::Stage1},
        {"weapon_intro", &IngameTutorials::SecondStageTutorial},
        {"weapon", &IngameTutorials::Stage2},
        {"ability", &IngameTutorials::Stage3},
        {"powerups", &IngameTutorials::Stage4},
        {"medkit", &IngameTutorials::Stage5},
        {"legendary", &IngameTutorials::Stage6},
        {"chest-open", &IngameTutorials::FirstChestDrop},
        {"generic-chest-open", &IngameTutorials::GenericWaitForChestPickup},
        {"items", &IngameTutorials::ItemTutorial},
        {"perk-shop", &IngameTutorials::PerkShopTutorial},
        {"perk-or-heal-shop", &IngameTutorials::PerkOrHealShopTutorial},
        {"home-base", &HomeBaseTutorial},
    };
    return table;
}

/// A stage script's "tutorials" must name routines of the table: a name without one is only
/// reported when the stage begins.
void CheckStageTutorials(engine::ContentReport& report) {
    std::unique_ptr<DataManager> data;
    try {
        data = DataManager::LoadFromContent();
    } catch (const engine::Error&) {
        return;  // The data check reports why the worlds cannot be read.
    }
    std::set<std::string> checked;
    for (const auto& world : data->Worlds().worlds)
        for (const std::string& file : world->StageDirections) {
            if (file.empty() || !checked.insert(file).second || !engine::ContentFileExists(file)) continue;
            nlohmann::ordered_json script;
            try {
                script = engine::Content::ParseJson(engine::ReadContentText(file), file);
            } catch (const engine::ContentError&) {
                continue;  // The kits' check reports a stage script it cannot read.
            }
            if (!script.is_object()) continue;
            for (const auto& [stage, members] : script.items()) {
                if (!members.is_object() || !members.contains("tutorials")) continue;
                const auto& names = members["tutorials"];
                const std::string path = "/" + stage + "/tutorials";
                if (!names.is_array()) {
                    report.Error(file, path, "expected a list of tutorial names");
                    continue;
                }
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (!names[i].is_string() || !IngameTutorials::Knows(names[i].get<std::string>()))
                        report.Error(file, path + "/" + std::to_string(i),
                                     "no tutorial is called " + names[i].dump());
                // The weapon lesson's crate offers a gun of the stage's own list.
                if (std::find(names.begin(), names.end(), "weapon") == names.end()) continue;
                const std::vector<std::string> weapons = LessonWeapons(members);
                if (weapons.empty())
                    report.Error(file, "/" + stage, "the weapon lesson needs a list \"lesson-weapons\"");
                for (const std::string& weapon : weapons)
                    if (!data->Equipment().GetWeaponForTag(weapon))
                        report.Error(file, "/" + stage + "/lesson-weapons",
                                     "no weapon is called '" + weapon + "'");
            }
        }
}
const engine::ContentCheck tutorialsCheck("stage tutorials", CheckStageTutorials);

// Every game manager made from here on finds its stage's tutorials here.
[[maybe_unused]] const bool installed = [] {
    TutorialLibrary::Install(
        [](GameManager& GMgr, const std::string& name) { return IngameTutorials::GetByName(GMgr, name); });
    return true;
}();

}  // namespace

bool IngameTutorials::Knows(const std::string& name) {
    return NameTable().contains(name);
}

std::optional<Routine> IngameTutorials::GetByName(GameManager& GMgr, const std::string& name) {
    const auto& table = NameTable();
    const auto found = table.find(name);
    if (found == table.end()) return std::nullopt;
    return found->second(GMgr);
}

Routine IngameTutorials::FirstStageTutorial(GameManager& GMgr) {
    return game::FirstStageTutorial(Manager(&GMgr));
}
Routine IngameTutorials::Stage1(GameManager& GMgr) {
    return game::Stage1(Manager(&GMgr));
}
Routine IngameTutorials::SecondStageTutorial(GameManager& GMgr) {
    return game::SecondStageTutorial(Manager(&GMgr));
}
Routine IngameTutorials::Stage2(GameManager& GMgr) {
    return game::Stage2(Manager(&GMgr));
}
Routine IngameTutorials::Stage3(GameManager& GMgr) {
    return game::Stage3(Manager(&GMgr));
}
Routine IngameTutorials::Stage4(GameManager& GMgr) {
    return game::Stage4(Manager(&GMgr));
}
Routine IngameTutorials::Stage5(GameManager& GMgr) {
    return game::Stage5(Manager(&GMgr));
}
Routine IngameTutorials::Stage6(GameManager& GMgr) {
    return game::Stage6(Manager(&GMgr));
}
Routine IngameTutorials::HudTipThenCutout(GameManager& GMgr, Ref<engine::RectTransform> on, const char* key,
                                          const CutoutStep& step) {
    return game::TipThenCutout(Manager(&GMgr), std::move(on), key, step);
}
Routine IngameTutorials::FirstAbilityTip(GameManager& GMgr, Ref<engine::RectTransform> anchor,
                                         std::function<bool()> used) {
    return game::FirstAbilityTip(Manager(&GMgr), std::move(anchor), std::move(used));
}

Routine IngameTutorials::PowerupTutorial(GameManager& GMgr) {
    return game::PowerupTutorial(Manager(&GMgr));
}
Routine IngameTutorials::FirstChestDrop(GameManager& GMgr) {
    return game::FirstChestDrop(Manager(&GMgr));
}
Routine IngameTutorials::GenericWaitForChestPickup(GameManager& GMgr) {
    return game::GenericWaitForChestPickup(Manager(&GMgr));
}
Routine IngameTutorials::ItemTutorial(GameManager& GMgr) {
    return game::ItemTutorial(Manager(&GMgr));
}
Routine IngameTutorials::PerkShopTutorial(GameManager& GMgr) {
    return game::PerkShopTutorial(Manager(&GMgr));
}
Routine IngameTutorials::PerkOrHealShopTutorial(GameManager& GMgr) {
    return game::PerkOrHealShopTutorial(Manager(&GMgr));
}

}  // namespace game

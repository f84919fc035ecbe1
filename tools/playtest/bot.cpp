#include "bot.h"

#include "actors/abilities/cone_attacks.h"
#include "actors/abilities/dashes.h"
#include "actors/core/actor.h"
#include "core/localization/loc_man.h"
#include "core/physics_layers.h"
#include "effects/pickups/pickup_object.h"
#include "enemies/events/event_kinds.h"
#include "enemies/events/stage_objectives.h"
#include "engine/camera/camera_brain.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/events.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/feedback/fading_marker.h"
#include "flow/level/farm/farm.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/level/stage_event.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "frontend/dialogs/wheel_of_fortune_dialog.h"
#include "frontend/dialogs/world_service_dialog.h"
#include "frontend/house_ad_card.h"
#include "frontend/shops/run_shops.h"
#include "frontend/shops/vending_machine_panel.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "player/input/touch_joystick.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "presentation/indicators/directions_aura.h"
#include "presentation/overlays/ad_overlays.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace playtest {

namespace {

constexpr int kGatherEvery = 60;        ///< frames between two gatherings of what the scene holds
constexpr int kLookEvery = 3;           ///< frames between two looks: a person does not react faster
constexpr float kCloseIn = 7.5f;        ///< farther zombies are walked toward
constexpr float kTooClose = 4.5f;       ///< nearer ones are backed away from
constexpr float kStrikeReach = 3.0f;    ///< a zombie this near strikes soon: it is backed away from
constexpr float kBackOffMore = 1.5f;    ///< how much farther a zombie is backed away from once begun
constexpr float kLootReach = 20.0f;     ///< loot this near (anywhere on screen) is walked over to
constexpr float kEscortLead = 8.0f;     ///< an escorted survivor farther behind is gone back for
constexpr float kStepLength = 1.2f;     ///< how far ahead the way must be free
constexpr float kEscapeLength = 2.5f;   ///< how far a way out of a crowd must be free
constexpr float kBodyRadius = 0.35f;    ///< the character's width, for what blocks its way
constexpr float kWayHomeMargin = 0.3f;  ///< kept between the body and a way-home pad
constexpr float kZombieBlock = 0.9f;    ///< a zombie this near a way out stands in it
constexpr int kStuckFrames = 45;        ///< wanting to move without moving for this long is stuck
constexpr int kDetourFrames = 40;
constexpr int kTapEvery = 30;            ///< frames between two taps on a dialog
constexpr float kDashRoom = 3.5f;        ///< the room ahead that a dash needs
constexpr float kVolleyReach = 2.5f;     ///< how near a back dash's volley must find a zombie
constexpr float kChargeReach = 6.0f;     ///< how far a charge carries the character into a zombie
constexpr int kLiftEvery = 200;          ///< frames between two lifts of the finger for the ability
constexpr int kArrowMemory = 180;        ///< frames an arrow seen on the ground is kept in mind
constexpr int kChaseMemory = 300;        ///< frames a chased zombie out of view is still gone after
constexpr int kGiveUpFrames = 900;       ///< frames of trying to reach a place before leaving it be
constexpr float kGridStep = 0.5f;        ///< the steps of a way round what holds it
constexpr int kGridReach = 14;           ///< steps of a way round each way from the character
constexpr int kWayRoundFrames = 240;     ///< frames a way round is followed at most
constexpr float kPressReach = 1.8f;      ///< how near a chest its last steps go straight at it
constexpr int kFetchFrames = 720;        ///< frames of walking at the same loot before leaving it
constexpr int kChaseFrames = 900;        ///< frames of closing in on a zombie without coming nearer
constexpr int kOutOfReachFrames = 1800;  ///< frames a zombie it could not reach is left be
constexpr float kBossReach = 3.0f;       ///< a boss this near swings
/// A boss nearer than this is stepped away from before it swings or lunges: it walks slower than
/// the character runs, and each step back buys seconds of standing to shoot.
constexpr float kBossKeep = 5.5f;
constexpr float kBossLunge = 2.5f;      ///< how much farther a boss that winds up reaches
constexpr float kBossLootReach = 4.0f;  ///< loot this near is taken in the middle of a boss fight
constexpr int kPointedPress = 240;      ///< frames a chest a bubble showed is walked into at most
constexpr int kBackLimit = 120;         ///< frames of backing off before it stands its ground
constexpr int kStandFrames = 120;       ///< frames it then stands its ground, sidestepping
constexpr float kSidestepReach = 1.6f;  ///< a zombie this near is sidestepped while standing

/// The sides of a map cell as the tiles number them, with their steps.
constexpr std::array<std::pair<int, glm::ivec2>, 4> kSides{{{game::Direction::North, {0, 1}},
                                                            {game::Direction::South, {0, -1}},
                                                            {game::Direction::West, {-1, 0}},
                                                            {game::Direction::East, {1, 0}}}};

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : glm::vec3(0);
}

/// A point put down on the ground's plane.
glm::vec3 Grounded(glm::vec3 v) {
    return {v.x, 0, v.z};
}

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

glm::vec3 Turn(glm::vec3 direction, float degrees) {
    const float r = glm::radians(degrees);
    return {direction.x * std::cos(r) - direction.z * std::sin(r), 0,
            direction.x * std::sin(r) + direction.z * std::cos(r)};
}

/// Whether a shot of the character's gun would reach the zombie: the thin ray a projectile flies
/// along, from the muzzle's height to where the gun aims, meets no wall, fence or prop first. A
/// lobbed shot flies over them. Props a body cannot pass but a shot flies over leave it clear.
bool ClearShot(const game::Actor& shooter, const game::Actor& zombie) {
    const auto weapon = shooter.Weapon();
    if (weapon && weapon->arcProjectile) return true;
    glm::vec3 from = shooter.GroundPosition() + glm::vec3(0, 1, 0);
    if (weapon && weapon->bulletTip) from.y = weapon->bulletTip->WorldPosition().y;
    const glm::vec3 to = zombie.TargetingCenter;
    const float length = glm::length(to - from);
    if (length < 0.5f) return true;
    std::array<engine::RaycastHit, 16> hits;
    const std::size_t count = engine::Physics::RaycastAll(from, (to - from) / length, length, hits,
                                                          game::RuntimeConstants::Layers().ProjectileCheck);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Collider* collider = hits[i].collider.Get();
        if (!collider || collider->IsTrigger()) continue;
        // Actors are no walls: a zombie in front takes the shot, the character is itself.
        if (collider->Owner().GetComponentInParent<game::Actor>()) continue;
        if (hits[i].distance < length - 0.3f) return false;
    }
    return true;
}

/// A chest that was opened already, or one that has nothing for the player (pickups are never
/// opened): a crate whose weapon was offered, or ammunition the weapon cannot take now, which the
/// player hears when standing at it.
bool Opened(const engine::Component& loot) {
    const auto* chest = dynamic_cast<const game::LootChest*>(&loot);
    if (!chest) return false;
    if (!chest->CanBeUsed() || chest->IsUsed()) return true;
    const auto* ammo = dynamic_cast<const game::AmmoChest*>(chest);
    return ammo && !ammo->WouldRefill();
}

/// Whether the object's class is, or derives from, the registered class of that name.
bool IsKind(const engine::Object& object, const engine::TypeRecord* wanted) {
    const engine::TypeRecord* own = engine::Types::Of(object);
    return wanted && own && own->IsA(*wanted);
}

/// What hurts whoever steps on it: pools of harm and buzzsaws, live gaps, spikes, snap traps and
/// mines, the player's own among them.
bool IsTrap(const engine::Object& object) {
    static const std::array<const engine::TypeRecord*, 6> kinds{engine::Types::Find("GroundHazardController"),
                                                                engine::Types::Find("ElectrocutionHazard"),
                                                                engine::Types::Find("SpikeStripController"),
                                                                engine::Types::Find("GroundTrap"),
                                                                engine::Types::Find("Landmine"),
                                                                engine::Types::Find("LayableLandmine")};
    return std::any_of(kinds.begin(), kinds.end(), [&](const auto* kind) { return IsKind(object, kind); });
}

/// The ground a trap's trigger covers: a rectangle turned with the trap, flat.
struct TrapPatch {
    glm::vec3 at{0}, right{1, 0, 0}, forward{0, 0, 1};
    glm::vec2 half{0.5f};

    /// Whether a body of that radius standing there would touch it.
    bool Touches(glm::vec3 point, float radius) const {
        const glm::vec3 offset = Grounded(point) - at;
        return std::abs(glm::dot(offset, right)) < half.x + radius &&
               std::abs(glm::dot(offset, forward)) < half.y + radius;
    }
};

TrapPatch PatchOf(const engine::Node& node) {
    TrapPatch patch;
    patch.at = Grounded(node.WorldPosition());
    const glm::vec3 scale = node.LossyScale();
    if (auto box = node.GetComponent<engine::BoxCollider>()) {
        const glm::quat turn = node.WorldRotation();
        patch.right = Flat(turn * glm::vec3(1, 0, 0));
        patch.forward = Flat(turn * glm::vec3(0, 0, 1));
        patch.half = 0.5f * glm::vec2(box->Size().x * scale.x, box->Size().z * scale.z);
    } else if (auto ball = node.GetComponent<engine::SphereCollider>()) {
        patch.half = glm::vec2(ball->Radius() * std::max(scale.x, scale.z));
    }
    return patch;
}

/// Words on the controls that a player taps to go on, and those that end the run or cost money,
/// as whole words.
int Appeal(const std::string& text) {
    std::string words = " ";
    for (char c : text)
        words += std::isalnum(static_cast<unsigned char>(c)) ? c : ' ';
    words += ' ';
    const auto has = [&words](const char* word) {
        return words.find(std::string(" ") + word + " ") != std::string::npos;
    };
    static const std::array<const char*, 8> bad{"Give up", "Quit",   "Home", "Buy",
                                                "Watch",   "Reroll", "No",   "Cancel"};
    static const std::array<const char*, 13> good{"OK",    "Continue", "Yes",     "Take",  "Pick",
                                                  "Next",  "Claim",    "Collect", "Close", "Start",
                                                  "Agree", "REVIVE",   "Revive"};
    for (const char* word : bad)
        if (has(word)) return -1;
    for (const char* word : good)
        if (has(word)) return 2;
    return 0;
}

/// The same, on a warp's checkpoint question, whose Yes takes the run home to wait there: the bot
/// plays on, so No is the answer there.
int CheckpointAppeal(const std::string& text) {
    if (text == "No") return 2;
    if (text == "Yes") return -1;
    return Appeal(text);
}

/// What `look` finds under the first root of the active scene where it finds anything: it answers
/// the node it found (or none, to stop looking), or nothing to go on to the next root, as a look
/// that only gathers does for every root.
template <typename Look>
engine::Ref<engine::Node> FromEachRoot(Look look) {
    engine::Scene& active = engine::Application::Current().ActiveScene();
    for (std::size_t i = 0; i < active.RootCount(); ++i)
        if (const auto root = active.Root(i))
            if (std::optional<engine::Ref<engine::Node>> found = look(*root)) return *found;
    return {};
}

using Answer = std::optional<engine::Ref<engine::Node>>;

/// The pixels of this screen to one of a screen 540 pixels wide: the finger moves to whole pixels
/// of that one, so that the same play on a bigger screen of the same shape pushes the stick the
/// very same way (a pixel's rounding on its own would turn the character by a hair, and a long
/// fight then goes otherwise).
float Grain(glm::vec2 screen) {
    return std::max(screen.x / 540.0f, 1e-3f);
}

}  // namespace

struct Bot::Sight {
    bool playing = false;           ///< a stage with a live character under control
    bool paused = false;            ///< the game stands still for a dialog or picker
    bool cleared = false;           ///< the stage is cleared: its exit is open
    bool stick = false;             ///< a movement stick is on screen
    bool stickUnderFinger = false;  ///< the stick shows under the finger
    glm::vec3 me{0};
    int health = 0, maxHealth = 0;
    float range = 11;  ///< of the weapon in hand
    /// The gun in hand has rounds of its own to run out of and is down to what its magazine holds,
    /// with no reserve behind it; dry, it has none left at all and fires no more.
    bool lastMagazine = false, dry = false;
    engine::View view;
    glm::vec2 screen{0};
    std::vector<glm::vec3> zombies;                      ///< in view, nearest first
    std::vector<engine::Ref<game::Actor>> zombieActors;  ///< the same, each as its actor
    /// The same again: whether a shot from here would reach it, or meet a wall or fence first.
    std::vector<bool> shootable;
    std::vector<glm::vec3> bosses;                          ///< the bosses among the zombies in view
    std::vector<engine::Ref<game::Actor>> bossActors;       ///< the same, each as its actor
    std::vector<glm::vec3> loot;                            ///< in view, nearest first
    std::vector<engine::Ref<engine::Component>> lootItems;  ///< the same, each as its object
    std::vector<glm::vec3> exits;                           ///< in view
    /// Traps and hazards in view, each as the patch of ground it hurts on.
    std::vector<TrapPatch> traps;
    /// The red rings in view that warn of a blow about to land there, each as its middle and
    /// radius on the ground.
    std::vector<std::pair<glm::vec3, float>> rings;
    /// The way the arrow on the ground under the character points, flat, and whether it is the
    /// one back toward zombies left behind.
    std::optional<glm::vec3> arrow;
    bool arrowBehind = false;
    /// Which way of moving the charged ability wants at the lift: +1 toward the nearest zombie (a
    /// charge through the crowd), -1 away from it (a hop that fires back), 0 any while backing away.
    int abilityWay = 0;
    bool abilityCharged = false;  ///< the ring at the character's feet is full
    /// How near the ability must find a zombie to hit it (a kick, a back dash's volley), or 0
    /// for one that reaches as far as the crowd.
    float abilityReach = 0;
    engine::Ref<game::RoomGenerator> map;
    engine::Ref<engine::Node> body;
    /// The character stands on a safe tile, behind its gates: no shot leaves it nor enters it.
    bool safeHere = false;
    /// The middle of the tile a running stage event holds the player to: one whose objective
    /// counts down on the panel (a horde to outlast, a cull to finish).
    std::optional<glm::vec3> eventGround;
    /// Where the survivor of a running escort stands while she has fallen far behind.
    std::optional<glm::vec3> escortee;

    bool InView(glm::vec3 world) const {
        const glm::vec3 at = view.WorldToScreen(world);
        return at.z > 0 && at.x >= 0 && at.y >= 0 && at.x <= screen.x && at.y <= screen.y;
    }
    glm::ivec2 Cell(glm::vec3 world) const { return map->WorldToTile(world); }
    bool Open(glm::ivec2 cell) const {
        if (cell.x < 0 || cell.y < 0 || cell.x >= map->MapWidth || cell.y >= map->MapHeight) return false;
        return map->GetTile(cell).Type != game::TileType::Void;
    }
    /// Whether a wall without a doorway stands on that side of the cell, or on the facing side of
    /// its neighbour, as the screen shows it.
    bool Walled(glm::ivec2 cell, int side) const {
        const auto closed = [this](glm::ivec2 at, int wall) {
            if (!Open(at)) return false;
            const game::LevelTile& tile = map->GetTile(at);
            return tile.Walls[static_cast<std::size_t>(wall)] &&
                   !tile.Doorways[static_cast<std::size_t>(wall)];
        };
        for (const auto& [facing, step] : kSides)
            if (facing == side) {
                const int opposite = side ^ 1;  // north and south, west and east
                return closed(cell, side) || closed(cell + step, opposite);
            }
        return false;
    }
};

Bot::Bot(std::mt19937& randomIn) : random(randomIn) {}

Bot::~Bot() {
    Release();
}

bool Bot::PlayerDied() const {
    auto manager = game::GameManager::GetInstance();
    if (!manager) return false;
    // A character on a stage still being made has not been brought to life yet: only one seen
    // alive can die.
    auto actor = manager->PlayerCharacter<game::Actor>();
    if (!actor) return false;
    if (actor->Alive()) {
        seenAlive = actor;
        return false;
    }
    return actor == seenAlive;
}

void Bot::Gather() {
    static const engine::TypeRecord* pickup = engine::Types::Find("PickupObject");
    static const engine::TypeRecord* exit = engine::Types::Find("LevelEnder");
    static const engine::TypeRecord* joystick = engine::Types::Find("TouchJoystick");
    static const engine::TypeRecord* wayHome = engine::Types::Find("CheckpointExit");
    nextGather = frame + kGatherEvery;
    scene = {};
    FromEachRoot([&](const engine::Node& root) -> Answer {
        for (const auto& component : root.GetComponentsInChildren<engine::Component>(true)) {
            if (auto actor = component.As<game::Actor>()) {
                scene.actors.push_back(actor);
            } else if (auto generator = component.As<game::RoomGenerator>()) {
                if (!scene.map) scene.map = generator;
            } else if (IsKind(*component, pickup) ||
                       (component.As<game::LootChest>() && !component.As<game::DailyLootChest>())) {
                // A closed chest is loot too: standing at it opens it. The home base's daily chest
                // asks first, and is left for the script to answer.
                scene.loot.push_back(component);
            } else if (IsKind(*component, exit)) {
                scene.exits.push_back(component);
            } else if (visitKind && engine::Types::Of(*component) == visitKind) {
                // Of that very kind: a wheel's `WorldDialogService` is not the money changer
                // built on it.
                scene.visits.push_back(component);
            } else if (auto tile = component.As<game::GenTileDescriptor>()) {
                // The end tile's light, which comes on when its exit opens.
                if (tile->endingLight) scene.lights.push_back(tile->endingLight);
            } else if (IsKind(*component, joystick)) {
                scene.stick = component;
            } else if (auto aura = component.As<game::DirectionsAura>()) {
                scene.arrows = aura;
            } else if (IsTrap(*component)) {
                scene.traps.push_back(component);
            } else if (component.As<game::FadingMarker>()) {
                scene.rings.push_back(component);
            } else if (IsKind(*component, wayHome)) {
                // Unless it was asked to walk up to one (then it is gathered to visit above).
                scene.wayHome.push_back(component);
            }
        }
        return std::nullopt;
    });
}

Bot::Sight Bot::Look() {
    Sight sight;
    auto manager = game::GameManager::GetInstance();
    auto camera = engine::Camera::Main();
    sight.paused = engine::Time::Scale() == 0 || game::DialogManager::AnyVisible() ||
                   (manager && (manager->IsInPerkPicker || manager->IsInWeaponPicker));
    if (!manager || !camera) return sight;
    sight.screen = glm::vec2(engine::Input::ScreenSize());
    // The camera as it stands without its shake, so that a jolt never changes what the bot does.
    sight.view = engine::CameraBrain::SteadyView(*camera, sight.screen);
    sight.cleared = manager->IsStageCleared();
    auto player = manager->PlayerCharacter<game::Actor>();
    if (!player || !player->Alive()) return sight;
    sight.body = player->GetNode();
    sight.me = player->GroundPosition();
    sight.safeHere = player->IsOnSafeTile();
    sight.health = player->Health;
    sight.maxHealth = player->MaxHealth();
    if (auto weapon = player->Weapon()) {
        sight.range = weapon->range;
        // An unlimited reserve counts below nought.
        if (weapon->ammoBased && weapon->CurrentTotalAmmoCount() == 0) {
            sight.lastMagazine = true;
            sight.dry = weapon->CurrentMagazineAmmoCount() == 0;
        }
    }
    if (auto* character = dynamic_cast<game::PlayerController*>(player.Get())) {
        const auto ability = character->Ability();
        if (dynamic_cast<const game::OffensiveDash*>(ability.get())) sight.abilityWay = 1;
        if (dynamic_cast<const game::BackDash*>(ability.get())) sight.abilityWay = -1;
        sight.abilityCharged = ability && character->AbilityCharge() >= ability->cooldown;
        if (sight.abilityWay < 0) sight.abilityReach = kVolleyReach;
        if (sight.abilityWay > 0) sight.abilityReach = kChargeReach;
        if (const auto* kick = dynamic_cast<const game::Kick*>(ability.get()))
            sight.abilityReach = 0.8f * kick->range;
    }
    sight.playing = manager->IsStageActive() && !manager->CutscenePlaying();

    // What the scene holds is gathered once a second (zombies come and go, pooled loot waits
    // switched off); each look only asks which of them are there and in view now.
    if (frame >= nextGather) Gather();
    sight.map = scene.map;
    sight.stick = static_cast<bool>(scene.stick) && scene.stick->IsActiveAndEnabled();
    if (auto* stick = dynamic_cast<game::TouchJoystick*>(scene.stick.Get()))
        sight.stickUnderFinger = sight.stick && stick->IsDragging();
    std::erase_if(outOfReach, [this](const auto& left) { return !left.first || frame >= left.second; });
    std::vector<std::pair<glm::vec3, engine::Ref<game::Actor>>> zombies;
    for (const auto& actor : scene.actors)
        if (actor && actor != player && actor->IsActiveAndEnabled() && actor->Alive() &&
            actor->GetTeam() == game::Team::Bad && sight.InView(actor->GroundPosition())) {
            // Where its body begins, on the way to the character: a big one reaches farther.
            glm::vec3 at = actor->GroundPosition();
            const float distance = FlatDistance(at, sight.me);
            // One it could not reach is left be until it comes near by itself, where a shot
            // reaches it.
            const bool leftBe = std::any_of(outOfReach.begin(), outOfReach.end(),
                                            [&](const auto& left) { return left.first == actor; });
            if (leftBe && (distance > kCloseIn || !ClearShot(*player, *actor))) continue;
            const float body = std::min(std::max(0.0f, actor->SphereRadius - 0.4f), distance * 0.5f);
            at += Flat(sight.me - at) * body;
            zombies.emplace_back(at, actor);
            // A boss shows its name and its long health bar.
            if (actor->type == game::ActorType::BossEnemy || actor->type == game::ActorType::UniqueEnemy) {
                sight.bosses.push_back(at);
                sight.bossActors.push_back(actor);
            }
        }
    // A player who carries a powerup (its button shows) leaves the next one lying: picking it up
    // would drop the carried one at their feet, to be swapped back again and again.
    const auto controller = manager->PlayerCharacter<game::PlayerController>();
    const bool carrying = controller && controller->HasPowerup();
    // Nor does one whose belt is full (each slot shows its item) stand at belt loot that would only
    // say "Your belt is full".
    const auto unwanted = [carrying, &controller](const engine::Component& item) {
        const auto* pickup = dynamic_cast<const game::PickupObject*>(&item);
        if (!pickup) return false;
        if (carrying && pickup->valueType == game::PickupType::Powerup) return true;
        return controller && !controller->CanPickUp(*pickup);
    };
    const auto leftBe = [this](const engine::Ref<engine::Component>& item) {
        return std::find(lootLeft.begin(), lootLeft.end(), item) != lootLeft.end();
    };
    std::vector<std::pair<glm::vec3, engine::Ref<engine::Component>>> loot;
    for (const auto& item : scene.loot)
        if (item && item->IsActiveAndEnabled() && !Opened(*item) && !unwanted(*item) && !leftBe(item) &&
            sight.InView(item->GetNode()->WorldPosition())) {
            loot.emplace_back(item->GetNode()->WorldPosition(), item);
            if (dynamic_cast<const game::LootChest*>(item.Get()) &&
                std::find(chestsSeen.begin(), chestsSeen.end(), item) == chestsSeen.end())
                chestsSeen.push_back(item);
        }
    // An ammunition chest is kept in mind once seen, full gun or not: it is where the rounds are
    // once the gun runs low.
    for (const auto& item : scene.loot)
        if (const auto* chest = dynamic_cast<const game::AmmoChest*>(item.Get());
            chest && item->IsActiveAndEnabled() && chest->CanBeUsed() && !chest->IsUsed() &&
            sight.InView(item->GetNode()->WorldPosition()) &&
            std::find(ammoSeen.begin(), ammoSeen.end(), item) == ammoSeen.end())
            ammoSeen.push_back(item);
    for (const auto& exit : scene.exits)
        if (exit && exit->IsActiveAndEnabled() && sight.InView(exit->GetNode()->WorldPosition()))
            sight.exits.push_back(exit->GetNode()->WorldPosition());
    for (const auto& light : scene.lights)
        if (light && light->ActiveInHierarchy() && sight.InView(light->WorldPosition()))
            sight.exits.push_back(light->WorldPosition());
    // The thing the script sent it to is kept in mind once seen, in the thick of a fight too: it is
    // gone to once the fight is over, wherever the fight took the character.
    for (const auto& thing : scene.visits)
        if (thing && thing->IsActiveAndEnabled() && sight.InView(thing->GetNode()->WorldPosition())) {
            visitSeen = thing->GetNode()->WorldPosition();
            visitThing = thing;
        }
    LookForTraps(sight);
    for (const auto& ring : scene.rings)
        if (const auto* marker = dynamic_cast<const game::FadingMarker*>(ring.Get());
            marker && marker->IsActiveAndEnabled() && marker->TimeLeft() > 0.1f && marker->Alpha() > 0.05f &&
            sight.InView(marker->GetNode()->WorldPosition()))
            sight.rings.emplace_back(Grounded(marker->GetNode()->WorldPosition()),
                                     marker->GetNode()->LossyScale().x * game::FadingMarker::kUnitRadius /
                                         std::max(marker->radiusScale, 0.1f));
    // The arrows on the ground: the one back toward zombies left behind first, then the way on.
    if (const auto& arrows = scene.arrows; arrows && arrows->IsActiveAndEnabled())
        for (const int which : {game::DirectionsAura::BEHIND, game::DirectionsAura::NEXT})
            if (arrows->IsActive(which) && arrows->Alpha(which) > 0.1f) {
                const glm::vec3 way = Flat(arrows->Target(which) - sight.me);
                if (way == glm::vec3(0)) continue;
                sight.arrow = way;
                sight.arrowBehind = which == game::DirectionsAura::BEHIND;
                break;
            }
    if (auto generator = manager->Generator(); generator && generator->ActiveStageEvent) {
        const game::AStageEvent& event = *generator->ActiveStageEvent;
        if (event.IsRunning() && event.OriginatingTile && event.RoomGen == generator)
            LookAtObjectives(sight, event);
    }
    const auto nearest = [&](const glm::vec3& a, const glm::vec3& b) {
        return FlatDistance(a, sight.me) < FlatDistance(b, sight.me);
    };
    std::sort(zombies.begin(), zombies.end(),
              [&](const auto& a, const auto& b) { return nearest(a.first, b.first); });
    for (const auto& [at, actor] : zombies) {
        sight.zombies.push_back(at);
        sight.zombieActors.push_back(actor);
        // None flies from a safe tile nor into one.
        sight.shootable.push_back(ClearShot(*player, *actor) && !sight.safeHere && !actor->IsOnSafeTile());
    }
    std::sort(loot.begin(), loot.end(),
              [&](const auto& a, const auto& b) { return nearest(a.first, b.first); });
    for (const auto& [at, item] : loot) {
        sight.loot.push_back(at);
        sight.lootItems.push_back(item);
    }
    return sight;
}

void Bot::LookAtObjectives(Sight& sight, const game::AStageEvent& event) const {
    for (const auto& objective : event.Objectives) {
        if (!objective || objective->CurrentState != game::StageObjective::State::Ongoing) continue;
        // An escort is won by clearing the stage, not by standing where she was met: she follows,
        // and the character only turns back for her when she has fallen far behind.
        if (const auto* escort = dynamic_cast<const game::NPCEscortObjective*>(objective.get())) {
            const game::Actor* survivor = escort->npc.Get();
            if (survivor && survivor->Alive() &&
                FlatDistance(survivor->GroundPosition(), sight.me) > kEscortLead)
                sight.escortee = survivor->GroundPosition();
            continue;
        }
        if (objective->TotalTime > 0 && !sight.eventGround) sight.eventGround = event.OriginatingTile->Center;
    }
}

void Bot::NoteStage() {
    const game::PlaySession* session = game::GameManager::Session();
    const int stage = session ? session->Stage : -1;
    if (session == stageKey && stage == stageNumber) return;
    stageKey = session;
    stageNumber = stage;
    seenCells.clear();
    visitedCells.clear();
    inViewAt.clear();
    exitSeen.reset();
    bossSeen = false;
    chestsSeen.clear();
    ammoSeen.clear();
    visitSeen.reset();
    visitStanding = visitStepping = 0;
    lootLeft.clear();
    fetchTimes.clear();
    wanderGoal.reset();
    arrowSeen.reset();
    givenUp.clear();
    exploring.reset();
    heldSteps.clear();
    nextGather = frame;
}

std::optional<glm::vec3> Bot::ChooseGoal(const Sight& sight) {
    // What the bot goes for, first things first: the first goal whose test passes and whose
    // action finds a place to go wins.
    using Test = bool (*)(const Bot&, const Sight&);
    using Action = std::optional<glm::vec3> (*)(Bot&, const Sight&);
    struct Goal {
        Test test;
        Action action;
    };
    static constexpr auto always = [](const Bot&, const Sight&) { return true; };
    static const std::array<Goal, 17> goals{{
        // A thing the script asked it to stand on (a mine, a way-home pad) is run to through a
        // fight: it does its work whatever stands about. A booth waits for the fight's end.
        {[](const Bot& bot, const Sight&) { return bot.visitKind != nullptr && !bot.VisitsBooth(); },
         [](Bot& bot, const Sight& sight) { return bot.Visit(sight); }},
        // A gun on its last magazine is filled at an ammunition chest seen on the stage once no
        // zombie is in view, and one run dry goes there at once, or looks for one: it harms no
        // zombie any more.
        {[](const Bot&, const Sight& sight) { return sight.lastMagazine; },
         [](Bot& bot, const Sight& sight) { return bot.FetchAmmo(sight); }},
        // The zombies in view are fought.
        {[](const Bot&, const Sight& sight) { return !sight.zombies.empty(); },
         [](Bot& bot, const Sight& sight) -> std::optional<glm::vec3> { return bot.Fight(sight); }},
        // Loot near is walked over to.
        {[](const Bot&, const Sight& sight) {
             return std::any_of(sight.loot.begin(), sight.loot.end(),
                                [&](const glm::vec3& at) { return FlatDistance(at, sight.me) < kLootReach; });
         },
         [](Bot& bot, const Sight& sight) { return bot.FetchLoot(sight); }},
        // The thing the script asked it to walk up to, once seen.
        {[](const Bot& bot, const Sight&) { return bot.visitKind != nullptr; },
         [](Bot& bot, const Sight& sight) { return bot.Visit(sight); }},
        // A survivor left far behind is gone back for, so that she is not lost on the way.
        {[](const Bot&, const Sight& sight) { return sight.escortee.has_value(); },
         [](Bot& bot, const Sight& sight) -> std::optional<glm::vec3> {
             bot.doing = "going back for the survivor";
             return *sight.escortee;
         }},
        // A timed event is fought out where it began: the horde comes there, and so does the cull.
        {[](const Bot&, const Sight& sight) { return sight.eventGround.has_value(); },
         [](Bot& bot, const Sight& sight) -> std::optional<glm::vec3> {
             bot.doing = FlatDistance(*sight.eventGround, sight.me) < 1.5f
                             ? "holding the event's ground"
                             : "going back to the event's ground";
             return *sight.eventGround;
         }},
        // A locked gate's keys are fetched from the chests seen, and the gate then opened.
        {always, [](Bot& bot, const Sight& sight) { return bot.OpenTheGate(sight); }},
        // A chest seen on the way is opened before the stage is left.
        {[](const Bot&, const Sight& sight) { return sight.cleared; },
         [](Bot& bot, const Sight&) { return bot.ChestSeen(); }},
        // Sent to a thing not seen yet, it looks through the cleared stage for it before leaving.
        {[](const Bot& bot, const Sight& sight) {
             return sight.cleared && bot.visitKind != nullptr && !bot.visitSeen.has_value();
         },
         [](Bot& bot, const Sight& sight) { return bot.Explore(sight); }},
        // Then the open exit, unless the thing the script asked it to walk up to stands on this
        // stage: the stage is not left before it.
        {[](const Bot& bot, const Sight& sight) {
             return sight.cleared && bot.exitSeen.has_value() && !bot.visitSeen.has_value();
         },
         [](Bot& bot, const Sight& sight) -> std::optional<glm::vec3> {
             bot.doing =
                 FlatDistance(*bot.exitSeen, sight.me) < 1 ? "standing in the exit" : "walking to the exit";
             return *bot.exitSeen;
         }},
        // What a tutorial's bubble showed, while the stage is not cleared.
        {[](const Bot&, const Sight& sight) { return !sight.cleared; },
         [](Bot& bot, const Sight& sight) { return bot.PointedAt(sight); }},
        // A zombie closed in on that the way round took out of view is still gone after, to where
        // it was last seen: the view turns back to it round the corner.
        {always, [](Bot& bot, const Sight& sight) { return bot.ChaseOn(sight); }},
        {always, [](Bot& bot, const Sight& sight) { return bot.FollowArrow(sight); }},
        {always, [](Bot& bot, const Sight& sight) { return bot.Explore(sight); }},
        {always, [](Bot& bot, const Sight& sight) { return bot.LookAgain(sight); }},
        // Or else wander to somewhere in view.
        {always, [](Bot& bot, const Sight& sight) -> std::optional<glm::vec3> { return bot.Wander(sight); }},
    }};
    for (const Goal& goal : goals)
        if (goal.test(*this, sight))
            if (auto place = goal.action(*this, sight)) return place;
    return std::nullopt;
}

std::optional<glm::vec3> Bot::FetchLoot(const Sight& sight) {
    for (std::size_t i = 0; i < sight.loot.size(); ++i)
        if (FlatDistance(sight.loot[i], sight.me) < kLootReach) {
            doing = "picking up loot";
            NoteFetch(sight.lootItems[i]);
            pressInto = dynamic_cast<const game::LootChest*>(sight.lootItems[i].Get()) != nullptr;
            return sight.loot[i];
        }
    return std::nullopt;
}

std::optional<glm::vec3> Bot::FetchAmmo(const Sight& sight) {
    // With rounds still in the gun, the zombies in view are fought first: a chest does not open
    // while the character has a zombie to aim at. A dry gun harms none of them, and the character
    // outruns them to the chest.
    if (!sight.dry && !sight.zombies.empty()) return std::nullopt;
    std::erase_if(ammoSeen, [this](const auto& item) {
        const auto* chest = dynamic_cast<const game::AmmoChest*>(item.Get());
        return !chest || !chest->CanBeUsed() || chest->IsUsed() ||
               std::find(lootLeft.begin(), lootLeft.end(), item) != lootLeft.end();
    });
    if (!ammoSeen.empty()) {
        const auto nearest =
            std::min_element(ammoSeen.begin(), ammoSeen.end(), [&](const auto& a, const auto& b) {
                return FlatDistance(a->GetNode()->WorldPosition(), sight.me) <
                       FlatDistance(b->GetNode()->WorldPosition(), sight.me);
            });
        doing =
            sight.dry ? "fetching ammunition for a dry gun" : "fetching ammunition before the gun runs dry";
        NoteFetch(*nearest);
        pressInto = true;
        return (*nearest)->GetNode()->WorldPosition();
    }
    // A cleared stage is left for the next one's chests.
    if (!sight.dry || sight.cleared) return std::nullopt;
    std::optional<glm::vec3> place = Explore(sight);
    if (!place) place = LookAgain(sight);
    if (place) doing = "looking for ammunition for a dry gun";
    return place;
}

std::optional<glm::vec3> Bot::ChestSeen(const char* why) {
    std::erase_if(chestsSeen, [this](const auto& chest) {
        return !chest || Opened(*chest) ||
               std::find(lootLeft.begin(), lootLeft.end(), chest) != lootLeft.end();
    });
    if (chestsSeen.empty()) return std::nullopt;
    doing = why;
    NoteFetch(chestsSeen.front());
    pressInto = true;
    return chestsSeen.front()->GetNode()->WorldPosition();
}

std::optional<glm::vec3> Bot::FollowArrow(const Sight& sight) {
    // The arrow on the ground shows the way on, or back to zombies left behind. It fades while the
    // character shoots: a person keeps in mind where it pointed for a while.
    if (sight.arrow) {
        arrowSeen = {*sight.arrow, sight.arrowBehind};
        arrowFrame = frame;
    }
    if (!arrowSeen || frame - arrowFrame >= kArrowMemory) return std::nullopt;
    doing = arrowSeen->second ? "following the arrow back" : "following the arrow";
    return Through(sight, arrowSeen->first);
}

std::optional<glm::vec3> Bot::ChaseOn(const Sight& sight) {
    if (!chased || !chased->Alive() || frame - chasedSeen > kChaseMemory) return std::nullopt;
    if (FlatDistance(chasedAt, sight.me) < 1.5f) {
        chasedSeen = -kChaseMemory - 1;
        return std::nullopt;
    }
    // The time it is given to come nearer runs on out of view.
    NoteChase(chased, FlatDistance(chased->GroundPosition(), sight.me), false);
    if (!chased) return std::nullopt;
    doing = fmt::format("going round to where a zombie was seen, {:.1f} m away",
                        FlatDistance(chasedAt, sight.me));
    return chasedAt;
}

std::optional<glm::vec3> Bot::OpenTheGate(const Sight& sight) {
    auto manager = game::GameManager::GetInstance();
    auto generator = manager ? manager->Generator() : nullptr;
    if (!generator || !generator->ActiveStageEvent) return std::nullopt;
    const auto* event = dynamic_cast<const game::GateKeyUnlockEvent*>(generator->ActiveStageEvent.Get());
    if (!event || !event->IsRunning() || event->RoomGen != generator) return std::nullopt;
    const game::InteractiveGate* gate = event->gate.Get();
    if (!gate || gate->HasBeenActivated) return std::nullopt;
    const auto controller = manager->PlayerCharacter<game::PlayerController>();
    if (controller && event->keyItem &&
        controller->HasQuestItem(event->keyItem->id, event->requiredQuantity)) {
        doing = "opening the gate";
        pressInto = true;
        return gate->GetNode()->WorldPosition();
    }
    if (auto chest = ChestSeen("looking for the gate's keys in a chest")) return chest;
    // The stage goes on only through the gate: chests left be while a fight kept pulling the bot
    // away (a boss on its heels) are tried again, as long as they stay shut.
    bool again = false;
    std::erase_if(lootLeft, [&](const engine::Ref<engine::Component>& item) {
        if (!item || !dynamic_cast<const game::LootChest*>(item.Get()) || Opened(*item)) return false;
        chestsSeen.push_back(item);
        again = true;
        return true;
    });
    return again ? ChestSeen("looking for the gate's keys in a chest") : std::nullopt;
}

void Bot::NoteHarm(const engine::Ref<game::Actor>& zombie) {
    // The nearest zombie is the one the gun aims at: what it has lost since it was last looked at
    // is the shots' work.
    if (zombie == shotAt && zombie->Health < shotAtHealth) harmDone += shotAtHealth - zombie->Health;
    shotAt = zombie;
    shotAtHealth = zombie->Health;
}

glm::vec3 Bot::Fight(const Sight& sight) {
    // The gun aims at the nearest zombie. One behind a wall or a fence takes no shot: the shots hit
    // what stands between. A zombie in reach of a shot is walked up to instead, until it is the
    // nearest; with none, the bot goes round to the nearest.
    std::size_t target = 0;
    if (!sight.shootable.front())
        for (std::size_t i = 1; i < sight.zombies.size(); ++i)
            if (sight.shootable[i]) {
                target = i;
                break;
            }
    const glm::vec3 zombie = sight.zombies[target];
    const float distance = FlatDistance(zombie, sight.me);
    const glm::vec3 toward = Flat(zombie - sight.me);
    const bool blocked = !sight.shootable[target];
    NoteHarm(sight.zombieActors.front());
    // Nearer with a short weapon: a bat reaches a step, a pistol across a yard.
    const float closeIn = std::min(kCloseIn, 0.7f * sight.range);
    // A crowd is kept farther off than one zombie: it closes the gaps between them.
    int crowd = 0;
    for (std::size_t i = 0; i < sight.zombies.size(); ++i)
        crowd += sight.shootable[i] && FlatDistance(sight.zombies[i], sight.me) < closeIn ? 1 : 0;
    const float tooClose = ReachWait(
        sight,
        std::min(std::min(kTooClose, 0.45f * sight.range) + 0.4f * std::max(0, crowd - 1), closeIn - 0.5f));
    if (reckless) {
        doing = fmt::format("walking into a zombie {:.1f} m away", distance);
        return zombie;
    }
    // From behind a safe tile's gates no shot hurts: the character steps out toward the zombie.
    // It goes out through the gate on the side nearest the zombie, into the place beyond: a
    // zombie pressed against the fence outside stands on the safe tile's own ground.
    if (sight.safeHere) {
        doing = fmt::format("stepping off the safe tile toward a zombie {:.1f} m away", distance);
        if (!sight.map) return zombie;
        const glm::ivec2 here = sight.Cell(sight.me);
        std::optional<glm::vec3> out;
        for (const auto& [side, step] : kSides)
            if (sight.Open(here + step) && !sight.Walled(here, side)) {
                const glm::vec3 there = sight.map->GetTile(here + step).Center;
                if (!out || FlatDistance(there, zombie) < FlatDistance(*out, zombie)) out = there;
            }
        return out.value_or(zombie);
    }
    if (!sight.bosses.empty()) {
        bossSeen = true;
        if (const auto place = FightBoss(sight, closeIn)) return *place;
    }
    if (distance > closeIn || blocked) NoteChase(sight.zombieActors[target], distance);
    if (distance > closeIn || (target == 0 && ChargesAt(sight))) {
        doing = distance > closeIn ? fmt::format("closing in on a zombie {:.1f} m away", distance)
                                   : fmt::format("running at a zombie {:.1f} m away to charge it", distance);
        return zombie;
    }
    // A moving gun throws its shots wide and never strikes home hard: only a zombie about to
    // strike is backed away from, until it is well off; the crowd behind it is shot standing.
    // A boss leaps, swings and throws from farther than that, and comes back from off screen: on
    // a stage where one was seen the bot keeps on the move. A zombie behind a fence strikes no one.
    if (!sight.bosses.empty()) bossSeen = true;
    const float strike = bossSeen ? tooClose : std::min(tooClose, kStrikeReach);
    if (distance < strike && !blocked) backingOff = true;
    if (distance > std::min(tooClose, strike + kBackOffMore) || blocked) backingOff = false;
    if (blocked) {
        doing = fmt::format("going round to a zombie {:.1f} m away behind a wall", distance);
        return zombie;
    }
    // Backing off for ever from a crowd that keeps coming shoots none of it down: after a few
    // steps back a player stands the ground a while, shooting into the crowd, and only sidesteps
    // the one at its face. A boss's stage keeps the bot on the move.
    if (standFrames > 0) standFrames -= kLookEvery;
    // A character hurt to half its health stands no ground: it backs away.
    const bool hale = 2 * sight.health > sight.maxHealth;
    if (!hale) standFrames = 0;
    if (distance < tooClose && backingOff && !bossSeen && hale && standFrames <= 0 &&
        (backedFrames += kLookEvery) > kBackLimit) {
        standFrames = kStandFrames;
        backedFrames = 0;
    }
    if (distance < tooClose && backingOff && standFrames > 0) {
        if (distance > kSidestepReach) {
            doing = fmt::format("standing its ground before a zombie {:.1f} m away", distance);
            return sight.me;
        }
        // Across the line the nearest comes along, to the side with room and fewer zombies, and a
        // little back.
        std::optional<glm::vec3> best;
        float bestScore = -1e9f;
        for (const float side : {1.0f, -1.0f}) {
            const glm::vec3 way = Turn(toward, 110 * side);
            if (!Free(sight.me, way, kStepLength)) continue;
            float score = ClearOfTraps(sight, way, kStepLength, sight.me + way * kStepLength) ? 0.0f : -5.0f;
            for (const glm::vec3& other : sight.zombies)
                score -= glm::dot(Flat(other - sight.me), way) > 0 ? 1.0f : 0.0f;
            if (side == sidestepSide) score += 0.5f;
            if (score > bestScore) {
                bestScore = score;
                best = way;
                sidestepSide = side;
            }
        }
        if (best) {
            doing = fmt::format("sidestepping a zombie {:.1f} m away", distance);
            return sight.me + *best * 2.0f;
        }
    }
    if (!(distance < tooClose && backingOff)) backedFrames = std::max(0, backedFrames - kLookEvery / 3);
    if (distance < tooClose && backingOff) {
        // Away from all those near, not only the nearest: backing from one into another is
        // how a crowd corners a player.
        glm::vec3 away(0);
        for (const glm::vec3& other : sight.zombies) {
            const float near = FlatDistance(other, sight.me);
            if (near < closeIn) away -= Flat(other - sight.me) / std::max(near, 0.5f);
        }
        away = Flat(away);
        if (away == glm::vec3(0)) away = -toward;
        doing = fmt::format("backing away from a zombie {:.1f} m away", distance);
        return Escape(sight, away, closeIn);
    }
    if (target != 0) {
        doing = fmt::format("walking up to a zombie {:.1f} m away that a shot reaches", distance);
        return zombie;
    }
    if (distance < tooClose) {
        doing = fmt::format("standing to shoot at a zombie {:.1f} m away", distance);
        return sight.me;
    }
    // At shooting distance: circle round it, changing the way every few seconds.
    const float side = (frame / 180) % 2 ? 1.0f : -1.0f;
    doing = fmt::format("shooting at a zombie {:.1f} m away", distance);
    return sight.me + Turn(toward, 90 * side) * 2.0f;
}

std::optional<glm::vec3> Bot::FightBoss(const Sight& sight, float closeIn) {
    std::size_t nearestBoss = 0;
    for (std::size_t i = 1; i < sight.bosses.size(); ++i)
        if (FlatDistance(sight.bosses[i], sight.me) < FlatDistance(sight.bosses[nearestBoss], sight.me))
            nearestBoss = i;
    const glm::vec3 boss = sight.bosses[nearestBoss];
    const game::Actor& actor = *sight.bossActors[nearestBoss];
    const float distance = FlatDistance(boss, sight.me);
    // A red ring on the ground under the character shows where a blow is about to land: it is
    // left by the shortest free way out of every ring, leaning away from the boss.
    if (auto out = OutOfRings(sight, Flat(sight.me - boss))) {
        doing = fmt::format("stepping out of a red ring, the boss {:.1f} m away", distance);
        return out;
    }
    // One of the dead it raised about to strike is backed away from as any other.
    const glm::vec3 nearest = sight.zombies.front();
    if (FlatDistance(nearest, sight.me) < kStrikeReach && FlatDistance(nearest, boss) > 0.5f)
        return std::nullopt;
    // A boss coming near, or one winding up a blow or a leap near, is stepped away from at a
    // slant, the gun still on it, long before it can swing; one that winds up farther off is
    // stepped across, out of the line it aims along and off the ground it marks. Otherwise the
    // character stands and shoots, for a still gun strikes home. A short gun keeps it less far off.
    const bool windingUp = actor.IsPerformingAction();
    const float side = (frame / 150) % 2 ? 1.0f : -1.0f;
    const glm::vec3 away = Flat(sight.me - boss) == glm::vec3(0) ? glm::vec3(0, 0, 1) : Flat(sight.me - boss);
    const float keep = std::max(kBossReach, std::min(kBossKeep, 0.5f * sight.range));
    if (distance < keep || (windingUp && distance < keep + kBossLunge)) {
        doing = fmt::format("stepping away from the boss {:.1f} m away", distance);
        return Escape(sight, Turn(away, 40 * side), closeIn);
    }
    if (windingUp) {
        doing = fmt::format("stepping across the boss's aim from {:.1f} m away", distance);
        return Escape(sight, Turn(away, 90 * side), closeIn);
    }
    // What it dropped, or what lies near, is taken when it lies clear of the boss.
    for (std::size_t i = 0; i < sight.loot.size(); ++i)
        if (FlatDistance(sight.loot[i], sight.me) < kBossLootReach &&
            FlatDistance(sight.loot[i], boss) > kBossReach + kBossLunge) {
            doing = "picking up loot in the boss fight";
            NoteFetch(sight.lootItems[i]);
            pressInto = dynamic_cast<const game::LootChest*>(sight.lootItems[i].Get()) != nullptr;
            return sight.loot[i];
        }
    bool shootable = true;
    for (std::size_t i = 0; i < sight.zombieActors.size(); ++i)
        if (sight.zombieActors[i] == sight.bossActors[nearestBoss]) shootable = sight.shootable[i];
    if (distance > 0.85f * sight.range || !shootable) {
        doing = fmt::format("closing in on the boss {:.1f} m away", distance);
        return boss;
    }
    doing = fmt::format("standing to shoot at the boss {:.1f} m away", distance);
    return sight.me;
}

std::optional<glm::vec3> Bot::OutOfRings(const Sight& sight, glm::vec3 away) const {
    const auto inside = [&](glm::vec3 at, float margin) {
        return std::any_of(sight.rings.begin(), sight.rings.end(), [&](const auto& ring) {
            return FlatDistance(at, ring.first) < ring.second + margin;
        });
    };
    if (!inside(sight.me, kBodyRadius + 0.2f)) return std::nullopt;
    if (away != glm::vec3(0)) away = glm::normalize(away);
    std::optional<glm::vec3> best;
    float bestScore = -1e9f;
    // A way out towards the boss runs into its swing: it is taken only when there is no other.
    for (int i = 0; i < 32; ++i) {
        const glm::vec3 way = Turn(glm::vec3(0, 0, 1), 22.5f * static_cast<float>(i % 16));
        if ((i < 16) != (glm::dot(way, away) > -0.2f) || (i >= 16 && best)) continue;
        for (float step = 0.5f; step <= 6.0f; step += 0.5f) {
            if (inside(sight.me + way * step, kBodyRadius + 0.5f)) continue;
            if (!Free(sight.me, way, step + 0.5f)) break;
            const float score = -step + 0.5f * glm::dot(way, away);
            if (score > bestScore) {
                bestScore = score;
                best = sight.me + way * (step + 0.5f);
            }
            break;
        }
    }
    return best;
}

void Bot::NoteBossFight(const Sight& sight) {
    // How long each boss took to kill and what it cost, for the one who reads the log.
    if (!bossFought && !sight.bossActors.empty()) {
        bossFought = sight.bossActors.front();
        bossFightStart = frame;
        bossFightHarm = bossFightDeaths = 0;
        bossFightHealth = sight.health;
    }
    if (!bossFought) return;
    // A character not there (between stages) has lost nothing; a dead one has lost what it had.
    const bool died = PlayerDied();
    if (sight.health > 0 || died) {
        if (sight.health < bossFightHealth) bossFightHarm += bossFightHealth - sight.health;
        if (died && bossFightHealth > 0) ++bossFightDeaths;
        bossFightHealth = sight.health;
    }
    if (!bossFought->Alive()) {
        std::fprintf(stderr,
                     "playtest: the bot killed a boss in %.0f s, losing %d health and dying %d times\n",
                     static_cast<float>(frame - bossFightStart) / 60.0f, bossFightHarm, bossFightDeaths);
        bossFought = {};
    }
}

std::optional<glm::vec3> Bot::Visit(const Sight& sight) {
    if (!visitKind) return std::nullopt;
    // One that shut (its purchase made) is no longer gone to.
    if (visitSeen && (!visitThing || !visitThing->IsActiveAndEnabled())) visitSeen.reset();
    if (!visitSeen) return std::nullopt;
    // A booth opens to a player who walks into it once it is free of zombies: one stood in that
    // stays shut is stepped out of and walked into again.
    if (visitStepping > 0) {
        --visitStepping;
        doing = "stepping out of the " + visitKind->name;
        return visitOut;
    }
    // Anything else (a mine to step on, a way-home pad) is stood on: it does its work at once.
    // The last steps go straight onto it, not round it as round a trap or a prop.
    if (!VisitsBooth()) {
        pressInto = true;
        doing = (FlatDistance(*visitSeen, sight.me) < 1.5f ? "standing at the " : "walking up to the ") +
                visitKind->name;
        return *visitSeen;
    }
    if (FlatDistance(*visitSeen, sight.me) < 1.5f) {
        if (++visitStanding > 90) {
            visitStanding = 0;
            visitStepping = 90;
            // Out the way it stands, unless that leads into an open exit beside the booth, which
            // would end the stage: then out the free way that keeps farthest from the exit.
            glm::vec3 away = Flat(sight.me - *visitSeen);
            if (away == glm::vec3(0)) away = glm::vec3(0, 0, 1);
            float best = -1e9f;
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 way = Turn(away, 45.0f * static_cast<float>(i));
                const glm::vec3 out = *visitSeen + way * 4.0f;
                float score = glm::dot(way, away) - (Free(sight.me, way, 2.0f) ? 0.0f : 4.0f);
                if (exitSeen) score += std::min(FlatDistance(out, *exitSeen), 6.0f);
                if (score > best) {
                    best = score;
                    visitOut = out;
                }
            }
        }
    } else {
        visitStanding = 0;
    }
    doing = "walking up to the " + visitKind->name;
    return *visitSeen;
}

bool Bot::VisitsBooth() const {
    static const engine::TypeRecord* booth = engine::Types::Find("WorldService");
    return visitKind && booth && visitKind->IsA(*booth);
}

void Bot::NoteFetch(const engine::Ref<engine::Component>& item) {
    // The time walked at each piece adds up: two that it goes back and forth between, each one
    // dropping out of view as it turns to the other, are each left in their turn.
    auto walked = std::find_if(fetchTimes.begin(), fetchTimes.end(),
                               [&](const auto& entry) { return entry.first == item; });
    if (walked == fetchTimes.end()) walked = fetchTimes.insert(fetchTimes.end(), {item, 0});
    walked->second += kLookEvery;
    // Loot it has walked at for long without taking it (out of reach behind a prop, or a chest
    // that does not open for it) is left where it lies.
    if (walked->second > kFetchFrames) {
        const engine::TypeRecord* kind = item ? engine::Types::Of(*item) : nullptr;
        std::fprintf(stderr, "playtest: the bot leaves a %s it could not take\n",
                     kind ? kind->name.c_str() : "piece of loot");
        lootLeft.push_back(item);
        fetchTimes.erase(walked);
    }
}

void Bot::NoteChase(const engine::Ref<game::Actor>& zombie, float distance, bool seen) {
    // A chase broken off for a second (another zombie came near) begins again.
    const bool fresh = zombie != chased || frame - chasedLast > 60;
    chasedLast = frame;
    if (seen) {
        chasedAt = zombie->GroundPosition();
        chasedSeen = frame;
    }
    if (fresh || distance < chasedNearest - 1.0f) {
        if (fresh) chasedNearest = distance;
        chased = zombie;
        chasedSince = frame;
        chasedNearest = std::min(chasedNearest, distance);
        return;
    }
    // Fifteen seconds on its way to the same zombie without a metre gained: whatever stands
    // between (a gap, a fence round it), it is left be, and the stage goes on elsewhere.
    if (frame - chasedSince > kChaseFrames) {
        outOfReach.emplace_back(chased, frame + kOutOfReachFrames);
        chased = {};
    }
}

glm::vec3 Bot::Escape(const Sight& sight, glm::vec3 away, float closeIn) const {
    // Through the widest gap: of the ways free of walls and props, the one that ends
    // farthest from every zombie near, leaning away from them and into the open. A crowd
    // corners a player who backs straight off.
    std::optional<glm::vec3> best;
    float bestScore = -1e9f;
    for (int i = 0; i < 16; ++i) {
        const glm::vec3 way = Turn(away, 22.5f * static_cast<float>(i));
        if (!Free(sight.me, way, kEscapeLength)) continue;
        const glm::vec3 end = sight.me + way * kEscapeLength;
        float room = 1e9f;
        // A way that runs into a zombie ahead is no way out: its body stops the character.
        bool blocked = false;
        for (const glm::vec3& other : sight.zombies) {
            room = std::min(room, FlatDistance(other, end));
            const float along = glm::dot(Flat(other - sight.me), way) * FlatDistance(other, sight.me);
            if (along > 0 && along < kEscapeLength + 0.5f &&
                FlatDistance(other, sight.me + way * along) < kZombieBlock)
                blocked = true;
        }
        // And a way that stays open farther leads into the open, not into a corner.
        float open = kEscapeLength;
        for (const float farther : {2 * kEscapeLength, 3 * kEscapeLength})
            if (Free(sight.me, way, farther)) open = farther;
        // A way over a trap is taken only when nothing better is left.
        const float trapped = ClearOfTraps(sight, way, kEscapeLength, end) ? 0.0f : 3.0f;
        const float score =
            std::min(room, closeIn) + glm::dot(way, away) + 0.4f * open - (blocked ? 10.0f : 0.0f) - trapped;
        if (score > bestScore) {
            bestScore = score;
            best = end;
        }
    }
    return best ? *best : sight.me + away * 3.0f;
}

std::optional<glm::vec3> Bot::Explore(const Sight& sight) {
    if (!sight.map) return std::nullopt;
    // The nearest place it has not stood on among those in view or seen before, and those the
    // open sides of seen places lead to, by the way there.
    const glm::ivec2 start = sight.Cell(sight.me);
    std::map<std::pair<int, int>, glm::ivec2> cameFrom;
    std::deque<glm::ivec2> open{start};
    cameFrom[{start.x, start.y}] = start;
    while (!open.empty()) {
        const glm::ivec2 cell = open.front();
        open.pop_front();
        if (!visitedCells.count({cell.x, cell.y}) && !givenUp.count({cell.x, cell.y}) && cell != start) {
            doing = sight.cleared ? "looking for the exit" : "looking for zombies";
            if (exploring != cell) {
                exploring = cell;
                exploringSince = frame;
            } else if (frame - exploringSince > kGiveUpFrames) {
                // Whatever keeps it from there, the place is left for others.
                givenUp.insert({cell.x, cell.y});
            }
            return sight.map->GetTile(cell).Center;
        }
        for (const auto& [side, step] : kSides) {
            const glm::ivec2 next = cell + step;
            const bool known = seenCells.count({next.x, next.y}) || seenCells.count({cell.x, cell.y});
            if (cameFrom.count({next.x, next.y}) || !known || !sight.Open(next) || sight.Walled(cell, side))
                continue;
            cameFrom[{next.x, next.y}] = cell;
            open.push_back(next);
        }
    }
    return std::nullopt;
}

// Nothing new in reach, and zombies may still be about (or the exit unseen): look again where
// the screen has not shown for longest, among the places it can walk to.
std::optional<glm::vec3> Bot::LookAgain(const Sight& sight) {
    if (!sight.map) return std::nullopt;
    const glm::ivec2 start = sight.Cell(sight.me);
    std::set<std::pair<int, int>> reached{{start.x, start.y}};
    std::deque<glm::ivec2> open{start};
    std::optional<glm::ivec2> oldest;
    int oldestFrame = frame;
    while (!open.empty()) {
        const glm::ivec2 cell = open.front();
        open.pop_front();
        const auto shown = inViewAt.find({cell.x, cell.y});
        const int at = shown == inViewAt.end() ? -1 : shown->second;
        if (at < oldestFrame) {
            oldestFrame = at;
            oldest = cell;
        }
        for (const auto& [side, step] : kSides) {
            const glm::ivec2 next = cell + step;
            if (reached.count({next.x, next.y}) || !seenCells.count({next.x, next.y}) || !sight.Open(next) ||
                sight.Walled(cell, side))
                continue;
            reached.insert({next.x, next.y});
            open.push_back(next);
        }
    }
    if (oldest && oldestFrame < frame - kLookEvery) {
        doing = fmt::format("looking again where it has not looked for {} s", (frame - oldestFrame) / 60);
        return sight.map->GetTile(*oldest).Center;
    }
    return std::nullopt;
}

glm::vec3 Bot::Wander(const Sight& sight) {
    if (!wanderGoal || FlatDistance(*wanderGoal, sight.me) < 1.5f || frame % 600 == 0) {
        // The middle of some place seen before, or else a point on the ground in view.
        std::vector<glm::vec3> places;
        if (sight.map)
            for (const auto& [x, y] : seenCells)
                if (sight.Open({x, y})) places.push_back(sight.map->GetTile(x, y).Center);
        if (!places.empty()) {
            wanderGoal = places[std::uniform_int_distribution<std::size_t>(0, places.size() - 1)(random)];
        } else {
            std::uniform_real_distribution<float> x(0, sight.screen.x), y(0, sight.screen.y);
            wanderGoal = sight.view.ScreenToGround({x(random), y(random)});
        }
    }
    doing = "wandering";
    return *wanderGoal;
}

float Bot::ReachWait(const Sight& sight, float tooClose) {
    // A charged ability of short reach lets the nearest zombie come within it before the
    // character backs off: lifted from farther, the kick or the volley falls short.
    return sight.abilityReach > 0 && sight.abilityCharged ? std::min(tooClose, sight.abilityReach - 0.3f)
                                                          : tooClose;
}

bool Bot::ChargesAt(const Sight& sight) {
    // A charged charge runs at the nearest zombie rather than round it, to go off on the way.
    return sight.abilityWay > 0 && InReach(sight);
}

bool Bot::InReach(const Sight& sight) {
    return sight.abilityReach > 0 && sight.abilityCharged && !sight.zombies.empty() &&
           FlatDistance(sight.zombies.front(), sight.me) < sight.abilityReach;
}

bool Bot::Free(glm::vec3 me, glm::vec3 direction, float length) const {
    const auto& masks = game::RuntimeConstants::Layers();
    const glm::vec3 from = me + glm::vec3(0, 0.6f, 0);
    std::array<engine::RaycastHit, 16> hits;
    const std::size_t count =
        engine::Physics::SphereCastAll(from, kBodyRadius, direction, length, hits, masks.ActorMoveCheck);
    for (std::size_t i = 0; i < count; ++i) {
        const auto node = hits[i].collider ? hits[i].collider->GetNode() : engine::Ref<engine::Node>();
        if (!node) continue;
        // Actors are no walls: zombies are shot, the character is itself.
        bool actor = false;
        for (auto at = node; at && !actor; at = at->Parent())
            actor = static_cast<bool>(at->GetComponent<game::Actor>());
        if (!actor) return false;
    }
    return OffWayHome(me, direction, length);
}

bool Bot::OnWayHome(glm::vec3 at, float margin) const {
    for (const auto& pad : scene.wayHome)
        if (pad && pad->IsActiveAndEnabled() && PatchOf(*pad->GetNode()).Touches(at, kBodyRadius + margin))
            return true;
    return false;
}

bool Bot::OffWayHome(glm::vec3 me, glm::vec3 direction, float length) const {
    // A little wider than the body, so that a push from a zombie does not carry it in; one that
    // stands that near already (the pad lit up beside it) keeps at least out of the pad itself,
    // and one standing in it walks off.
    if (scene.wayHome.empty() || OnWayHome(me, 0)) return true;
    const float margin = OnWayHome(me, kWayHomeMargin) ? 0.05f : kWayHomeMargin;
    for (float along = 0.25f; along <= length + 1e-3f; along += 0.25f)
        if (OnWayHome(me + direction * along, margin)) return false;
    return true;
}

bool Bot::Room(glm::vec3 at) const {
    if (OnWayHome(at, 0.05f)) return false;
    const auto& masks = game::RuntimeConstants::Layers();
    std::array<engine::Ref<engine::Collider>, 16> found;
    const std::size_t count = engine::Physics::OverlapSphere(Grounded(at) + glm::vec3(0, 0.6f, 0),
                                                             kBodyRadius, found, masks.ActorMoveCheck);
    for (std::size_t i = 0; i < count; ++i) {
        const auto node = found[i] ? found[i]->GetNode() : engine::Ref<engine::Node>();
        if (!node) continue;
        bool actor = false;
        for (auto up = node; up && !actor; up = up->Parent())
            actor = static_cast<bool>(up->GetComponent<game::Actor>());
        if (!actor) return false;
    }
    return true;
}

std::vector<glm::vec3> Bot::WayRound(const Sight& sight, glm::vec3 aim) const {
    // Breadth first over a grid round the character, each step one the body fits along.
    constexpr int size = 2 * kGridReach + 1;
    const glm::vec3 origin = Grounded(sight.me);
    const auto pointOf = [&](int at) {
        return origin + glm::vec3(static_cast<float>(at / size - kGridReach) * kGridStep, 0,
                                  static_cast<float>(at % size - kGridReach) * kGridStep);
    };
    const int start = kGridReach * size + kGridReach;
    std::vector<int> cameFrom(size * size, -1);
    cameFrom[static_cast<std::size_t>(start)] = start;
    std::deque<int> open{start};
    int best = start;
    float bestLeft = FlatDistance(origin, aim);
    static constexpr std::array<glm::ivec2, 8> kSteps{
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    // A body pressed hard against what holds it may find no step free at first: then its first step
    // needs only room. Else the first step must be free as well, or a step across a corner (a
    // post between two fences) that lands in room on the far side is pushed into for good.
    const bool pressed = std::none_of(kSteps.begin(), kSteps.end(), [&](glm::ivec2 step) {
        const glm::vec3 way =
            glm::vec3(static_cast<float>(step.x), 0, static_cast<float>(step.y)) * kGridStep;
        const glm::vec3 there = origin + way;
        return (!sight.map || sight.Open(sight.Cell(there))) && Room(there) &&
               Free(origin, glm::normalize(way), glm::length(way));
    });
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        const glm::vec3 here = pointOf(at);
        const float left = FlatDistance(here, aim);
        if (left < bestLeft - 1e-3f) {
            best = at;
            bestLeft = left;
        }
        if (left < kGridStep) break;
        for (const glm::ivec2 step : kSteps) {
            const int x = at / size + step.x, z = at % size + step.y;
            if (x < 0 || z < 0 || x >= size || z >= size) continue;
            const int next = x * size + z;
            if (cameFrom[static_cast<std::size_t>(next)] >= 0) continue;
            const glm::vec3 there = pointOf(next);
            if (sight.map && !sight.Open(sight.Cell(there))) continue;
            const glm::vec3 way = there - here;
            if (!Room(there) ||
                ((at != start || !pressed) && !Free(here, glm::normalize(way), glm::length(way))))
                continue;
            const auto held = [&](const std::pair<glm::vec3, glm::vec3>& tried) {
                return FlatDistance(tried.first, origin) < 0.5f && glm::dot(tried.second, Flat(way)) > 0.9f;
            };
            if (at == start && std::any_of(heldSteps.begin(), heldSteps.end(), held)) continue;
            cameFrom[static_cast<std::size_t>(next)] = at;
            open.push_back(next);
        }
    }
    std::vector<glm::vec3> steps;
    for (int at = best; at != start; at = cameFrom[static_cast<std::size_t>(at)])
        steps.push_back(pointOf(at));
    std::reverse(steps.begin(), steps.end());
    return steps;
}

std::optional<glm::vec3> Bot::FollowWayRound(const Sight& sight) {
    if (wayRoundFrames <= 0 || wayRound.empty()) return std::nullopt;
    // A zombie near is fought again.
    if (!sight.zombies.empty() && FlatDistance(sight.zombies.front(), sight.me) < kTooClose) {
        wayRound.clear();
        return std::nullopt;
    }
    wayRoundFrames -= kLookEvery;
    while (!wayRound.empty() && FlatDistance(wayRound.front(), sight.me) < 0.3f)
        wayRound.erase(wayRound.begin());
    if (wayRound.empty()) return std::nullopt;
    return Flat(wayRound.front() - sight.me);
}

void Bot::LookForTraps(Sight& sight) const {
    for (const auto& trap : scene.traps)
        if (trap && trap->IsActiveAndEnabled() && sight.InView(trap->GetNode()->WorldPosition()))
            sight.traps.push_back(PatchOf(*trap->GetNode()));
}

bool Bot::ClearOfTraps(const Sight& sight, glm::vec3 direction, float length, glm::vec3 goal) {
    for (const TrapPatch& trap : sight.traps) {
        // One under the goal is walked onto; one the character stands on already, walked off.
        if (trap.Touches(goal, 0) || trap.Touches(sight.me, kBodyRadius)) continue;
        for (float along = 0.25f; along <= length + 1e-3f; along += 0.25f)
            if (trap.Touches(sight.me + direction * along, kBodyRadius)) return false;
    }
    return true;
}

glm::vec3 Bot::Through(const Sight& sight, glm::vec3 way) const {
    // Through the open side of this place that lies most in that direction, into the next one.
    if (sight.map) {
        const glm::ivec2 here = sight.Cell(sight.me);
        const glm::vec3 centre = sight.map->GetTile(here).Center;
        std::optional<glm::vec3> best;
        float bestScore = 0.3f;
        for (const auto& [side, step] : kSides) {
            const glm::ivec2 next = here + step;
            if (!sight.Open(next) || sight.Walled(here, side)) continue;
            const glm::vec3 there = sight.map->GetTile(next).Center;
            const float score = glm::dot(Flat((centre + there) * 0.5f - sight.me), way);
            if (score > bestScore) {
                bestScore = score;
                best = there;
            }
        }
        if (best) return *best;
    }
    return sight.me + way * 4.0f;
}

glm::vec3 Bot::Steer(const Sight& sight, glm::vec3 goal) {
    // Through the cells on the way, when the goal lies in another one.
    glm::vec3 aim = goal;
    if (sight.map) {
        const glm::ivec2 start = sight.Cell(sight.me), target = sight.Cell(goal);
        if (start != target && sight.Open(target)) {
            std::map<std::pair<int, int>, glm::ivec2> cameFrom;
            std::deque<glm::ivec2> open{start};
            cameFrom[{start.x, start.y}] = start;
            while (!open.empty() && !cameFrom.count({target.x, target.y})) {
                const glm::ivec2 cell = open.front();
                open.pop_front();
                for (const auto& [side, step] : kSides) {
                    const glm::ivec2 next = cell + step;
                    const bool known = seenCells.count({next.x, next.y}) || next == target;
                    if (cameFrom.count({next.x, next.y}) || !known || !sight.Open(next) ||
                        sight.Walled(cell, side))
                        continue;
                    cameFrom[{next.x, next.y}] = cell;
                    open.push_back(next);
                }
            }
            if (cameFrom.count({target.x, target.y})) {
                glm::ivec2 step = target;
                while (cameFrom[{step.x, step.y}] != start)
                    step = cameFrom[{step.x, step.y}];
                // Toward the middle of the side it shares with the next cell.
                const game::LevelTile& here = sight.map->GetTile(start);
                const game::LevelTile& there = sight.map->GetTile(step);
                aim = step == target && FlatDistance(goal, there.Center) < there.Size
                          ? goal
                          : (here.Center + there.Center) * 0.5f;
                if (FlatDistance(aim, sight.me) < 0.8f) aim = there.Center;
            }
        }
    }
    aimed = aim;
    // A chest is opened by standing at it, facing it: the last steps go straight at it, into its
    // side, rather than round it.
    pressing = pressInto && FlatDistance(goal, sight.me) < kPressReach;
    if (pressing) return heading = Flat(goal - sight.me);
    if (FlatDistance(aim, sight.me) < 0.3f) return glm::vec3(0);  // there: the finger rests
    const glm::vec3 wanted = Flat(aim - sight.me);
    if (wanted == glm::vec3(0)) return wanted;
    // Round walls and props: the free direction nearest to the wanted one, keeping the last one
    // while it stays free and near enough, so that the character does not wobble.
    // Round the traps in view too, while a way round them is free; else over them.
    const auto walkable = [&](glm::vec3 direction) { return Free(sight.me, direction, kStepLength); };
    const auto safe = [&](glm::vec3 direction) {
        return walkable(direction) && ClearOfTraps(sight, direction, kStepLength, aim);
    };
    for (const auto& free :
         {std::function<bool(glm::vec3)>(safe), std::function<bool(glm::vec3)>(walkable)}) {
        if (free(wanted)) return heading = wanted;
        if (heading != glm::vec3(0) && glm::dot(heading, wanted) > 0.2f && free(heading)) return heading;
        for (float angle : {25.f, -25.f, 50.f, -50.f, 75.f, -75.f, 100.f, -100.f, 130.f, -130.f, 180.f}) {
            const glm::vec3 direction = Turn(wanted, angle);
            if (free(direction)) return heading = direction;
        }
    }
    return heading = wanted;
}

void Bot::Stick(glm::vec3 worldDirection, const Sight& sight) {
    glm::vec2 onScreen{0};
    if (worldDirection != glm::vec3(0)) {
        const glm::vec3 a = sight.view.WorldToScreen(sight.me);
        const glm::vec3 b = sight.view.WorldToScreen(sight.me + worldDirection);
        onScreen = glm::vec2(b) - glm::vec2(a);
        const float length = glm::length(onScreen);
        onScreen = length > 1e-3f ? onScreen / length : glm::vec2(0);
    }
    if (!sight.stick) {
        Keys(onScreen);
        return;
    }
    if (onScreen == glm::vec2(0)) {
        if (fingerDown) engine::Input::FeedPointer(0, engine::PointerPhase::Up, fingerOrigin);
        fingerDown = false;
        return;
    }
    // A thumb low in the middle of the screen, pushed well past the stick's reach.
    const float grain = Grain(sight.screen);
    const float reach = 0.2f * std::min(sight.screen.x, sight.screen.y) / grain;
    if (!fingerDown) {
        fingerOrigin = StickSpot(sight);
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, fingerOrigin);
        fingerDown = true;
        fingerFrames = 0;
        return;
    }
    // A press the stick did not take (it came up a frame later) shows no stick under the finger:
    // lift it and press again.
    if ((fingerFrames += kLookEvery) > 4 * kLookEvery && !sight.stickUnderFinger) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, fingerOrigin);
        fingerDown = false;
        return;
    }
    // A finger that stays where it is sends nothing: the screen reports a touch only when it moves
    // (and every event the interface hears makes it lay itself out again).
    const glm::vec2 at = glm::round(fingerOrigin / grain + onScreen * reach) * grain;
    if (fingerFrames > kLookEvery && at == fingerAt) return;
    fingerAt = at;
    engine::Input::FeedPointer(0, engine::PointerPhase::Move, at);
}

glm::vec2 Bot::StickSpot(const Sight& sight) const {
    // Low in the middle of the screen, or beside or above it where a bubble or a panel lies over
    // that spot: a press on them is theirs, and the stick never comes up under the finger.
    const auto* stick = dynamic_cast<const game::TouchJoystick*>(scene.stick.Get());
    const glm::vec2 first{sight.screen.x * 0.5f, sight.screen.y * 0.22f};
    if (!stick || !stick->touchArea) return first;
    const engine::Ref<engine::Node> area = stick->touchArea->GetNode();
    auto& ui = engine::UiSystem::Get();
    ui.LayOut();
    for (const float up : {0.22f, 0.32f, 0.14f, 0.42f})
        for (const float across : {0.5f, 0.72f, 0.28f}) {
            const glm::vec2 spot{sight.screen.x * across, sight.screen.y * up};
            if (engine::FindUiHandler(ui.Raycast(spot), engine::kUiPointerDown) == area) return spot;
        }
    return first;
}

void Bot::Keys(glm::vec2 screenDirection) {
    std::set<std::string> wanted;
    if (screenDirection.x > 0.38f) wanted.insert("d");
    if (screenDirection.x < -0.38f) wanted.insert("a");
    if (screenDirection.y > 0.38f) wanted.insert("w");
    if (screenDirection.y < -0.38f) wanted.insert("s");
    for (const auto& key : keysHeld)
        if (!wanted.count(key)) engine::Input::FeedKey(key, false);
    for (const auto& key : wanted)
        if (!keysHeld.count(key)) engine::Input::FeedKey(key, true);
    keysHeld = std::move(wanted);
}

bool Bot::AnswerDialog() {
    // An advertisement counting down is watched to its end: closing it early forfeits what it pays.
    const auto counting = FromEachRoot([](const engine::Node& root) -> Answer {
        for (const auto& ad : root.GetComponentsInChildren<game::HouseAdCard>())
            if (ad->Remaining() > 0) return ad->GetNode();
        return std::nullopt;
    });
    if (counting) {
        doing = "watching an advertisement";
        return false;
    }
    auto& ui = engine::UiSystem::Get();
    ui.LayOut();
    const auto& entries = ui.Entries();
    engine::Ref<engine::Node> best;
    glm::vec2 bestPoint{0};
    int bestAppeal = -2;
    std::vector<engine::Ref<engine::Node>> tried;
    const std::string checkpointText = game::LocMan::Get("CHECKPOINT_GO_TO_BASE_TEXT");
    bool atCheckpoint = false;
    for (const auto& entry : entries)
        if (!entry.world && ui.IsVisible(entry))
            for (const auto& text : entry.rect->GetNode()->GetComponents<engine::UiText>())
                if (text->text == checkpointText) atCheckpoint = true;
    const auto appealOf = atCheckpoint ? CheckpointAppeal : Appeal;
    // Drawn last is on top: the controls a blocker does not cover come first.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->world || !entry->raycast || !ui.IsVisible(*entry)) continue;
        const engine::Ref<engine::Node> node = entry->rect->GetNode();
        const engine::Ref<engine::Node> control = engine::FindUiHandler(node, engine::kUiPointerClick);
        if (!control || std::find(tried.begin(), tried.end(), control) != tried.end()) continue;
        tried.push_back(control);
        // The pause button answers nothing: pressed under a shop whose way out is not up yet, it
        // opens the game's menu over it, whose switches would then be tapped for good.
        if (control->name == "menu") continue;
        const engine::UiRect box =
            entry->clip ? entry->screenBounds.Intersect(*entry->clip) : entry->screenBounds;
        if (box.size.x <= 0 || box.size.y <= 0) continue;
        const glm::vec2 point = box.Center();
        if (engine::FindUiHandler(ui.Raycast(point), engine::kUiPointerClick) != control) continue;
        int appeal = 0;
        for (const auto& text : control->GetComponentsInChildren<engine::UiText>())
            appeal = std::max(appeal, appealOf(text->text));
        for (const auto& text : control->GetComponentsInChildren<engine::UiText>())
            if (appealOf(text->text) < 0) appeal = -1;
        if (appeal > bestAppeal) {
            best = control;
            bestPoint = point;
            bestAppeal = appeal;
        }
    }
    if (!best || bestAppeal < 0) return false;
    doing = "answering " + best->Path();
    engine::Input::FeedPointer(0, engine::PointerPhase::Down, bestPoint);
    tapUp = true;
    fingerOrigin = bestPoint;
    return true;
}

void Bot::NoteBubbles() {
    // Read as it shows, whatever the bot is busy with: a bubble that goes at the next touch of the
    // screen is still kept in mind.
    const game::TooltipManager* tooltips = game::TooltipManager::Find();
    if (!tooltips) return;
    const auto known = [this](const engine::Ref<engine::Node>& node) {
        return std::find(pointedSeen.begin(), pointedSeen.end(), node) != pointedSeen.end() ||
               std::find(pointedLeft.begin(), pointedLeft.end(), node) != pointedLeft.end();
    };
    for (const auto& tip : tooltips->tooltips)
        if (tip && tip->IsHint() && tip->UI && tip->UI->IsShowingOrShown() && tip->LastTargetObject() &&
            !known(tip->LastTargetObject()))
            pointedSeen.push_back(tip->LastTargetObject());
}

std::optional<glm::vec3> Bot::PointedAt(const Sight& sight) {
    // The home base's guide points at plots to buy: its steps are the script's to take.
    if (!sight.map || sight.map->IsHomeBase()) return std::nullopt;
    // A bubble that went away is kept in mind until what it showed is gone or used.
    std::erase_if(pointedSeen, [](const engine::Ref<engine::Node>& node) {
        if (!node || !node->ActiveInHierarchy()) return true;
        const auto chest = node->GetComponent<game::LootChest>();
        return chest && Opened(*chest);
    });
    if (pointedSeen.empty()) return std::nullopt;
    const engine::Ref<engine::Node> target = pointedSeen.front();
    // Only the time spent walking to it counts: a fight on the way does not use it up.
    if (target != pointedTarget) {
        pointedTarget = target;
        pointedWalked = pointedPressed = 0;
    } else if ((pointedWalked += kLookEvery) > kGiveUpFrames) {
        pointedLeft.push_back(target);
        pointedSeen.erase(pointedSeen.begin());
        return std::nullopt;
    }
    // A chest it showed is walked into until it opens; anything else (the arrow over a crate that
    // stands behind a gate, a crate already opened) has been seen once the character stands at
    // it, and the stage goes on.
    const float near = FlatDistance(target->WorldPosition(), sight.me);
    auto chest = target->GetComponent<game::LootChest>();
    if (!chest) chest = target->GetComponentInParent<game::LootChest>();
    const bool toOpen = chest && !Opened(*chest);
    if (near < (toOpen ? kPressReach : 2.0f) && (!toOpen || (pointedPressed += kLookEvery) > kPointedPress)) {
        pointedLeft.push_back(target);
        pointedSeen.erase(pointedSeen.begin());
        return std::nullopt;
    }
    doing = "walking to what a tutorial's bubble showed";
    pressInto = toOpen && near < 2.5f;
    return target->WorldPosition();
}

bool Bot::AnswerAbilityTip(const Sight& sight) {
    // A tutorial's tip over the stick that asks for the ability (not the first stage's passing hint)
    // holds the character until the ability goes off: the thumb goes down on the stick and comes up
    // again, as the tip says, once the ring at the character's feet is full.
    game::TooltipManager* tooltips = game::TooltipManager::Find();
    const auto tip = tooltips ? tooltips->GetTooltip("AbilityTooltip") : engine::Ref<game::CustomTooltip>();
    if (!tip || tip->IsHint() || !tip->UI || !tip->UI->IsShowingOrShown() || !sight.abilityCharged ||
        !sight.stick)
        return false;
    if (tapCooldown > 0) return true;
    doing = "answering the ability's tip";
    if (fingerDown && sight.stickUnderFinger) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, fingerOrigin);
        fingerDown = false;
        tapCooldown = kTapEvery / kLookEvery;
        return true;
    }
    if (!fingerDown) {
        fingerOrigin = StickSpot(sight);
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, fingerOrigin);
        fingerDown = true;
        fingerFrames = 0;
        return true;
    }
    // A press the stick did not take: lift it and press again.
    if ((fingerFrames += kLookEvery) > 4 * kLookEvery) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, fingerOrigin);
        fingerDown = false;
    }
    return true;
}

bool Bot::AnswerCutout() {
    const game::TutorialCutout* overlay = game::TutorialCutout::Instance();
    if (!overlay || !overlay->StepPending() || !overlay->myIndicator) return false;
    const glm::vec2 point = overlay->myIndicator->UnscaledInnerRect().Center();
    doing = "tapping a tutorial's cut-out";
    Release();
    engine::Input::FeedPointer(0, engine::PointerPhase::Down, point);
    tapUp = true;
    fingerOrigin = point;
    return true;
}

namespace {

/// The way out of a run shop's overlay that is open and waits for an answer, or none.
engine::Ref<engine::Node> OpenShopExit() {
    const auto open = [](const auto& picker) {
        return picker && !picker->IsPicked() && !picker->AdPending() && picker->IsControllingGameSpeed();
    };
    return FromEachRoot([&](const engine::Node& root) -> Answer {
        for (const auto& picker : root.GetComponentsInChildren<game::PerkShopPicker>())
            if (open(picker)) return picker->GetNode()->FindDeep("leave");
        for (const auto& picker : root.GetComponentsInChildren<game::PerkOrHealShopPicker>())
            if (open(picker)) return picker->GetNode()->FindDeep("leave");
        for (const auto& picker : root.GetComponentsInChildren<game::PowerupShopPicker>())
            if (open(picker)) return picker->GetNode()->FindDeep("leave");
        for (const auto& panel : root.GetComponentsInChildren<game::VendingMachinePanel>())
            if (open(panel)) return panel->GetNode()->FindDeep("leave");
        // The wheel is left once its free prize is claimed; the paid spin is never asked for.
        for (const auto& wheel : root.GetComponentsInChildren<game::WheelOfFortuneDialog>()) {
            if (!wheel || !wheel->IsShowingOrShown() || wheel->AdPending()) continue;
            const auto usable = [](const engine::Ref<engine::Button>& button) {
                return button && button->GetNode()->ActiveInHierarchy() && button->interactable;
            };
            if (usable(wheel->CloseButton)) return wheel->CloseButton->GetNode();
            if (usable(wheel->ClaimButton)) return wheel->ClaimButton->GetNode();
            if (wheel->IsFree && usable(wheel->SpinButton)) return wheel->SpinButton->GetNode();
        }
        return std::nullopt;
    });
}

/// The close button of a booth's dialog that a run's syringe seller or money changer opened: the
/// bot walks on without buying or changing money.
engine::Ref<engine::Node> BoothDialogExit() {
    return FromEachRoot([](const engine::Node& root) -> Answer {
        for (const auto& dialog : root.GetComponentsInChildren<game::InjectionShopDialog>())
            if (dialog && dialog->IsShowingOrShown()) return dialog->GetNode()->FindDeep("close");
        for (const auto& dialog : root.GetComponentsInChildren<game::ExchangeShopDialog>())
            if (dialog && dialog->IsShowingOrShown()) return dialog->GetNode()->FindDeep("close");
        return std::nullopt;
    });
}

/// The button to press on the question of a medical cabinet or a powerup chest that the bot
/// walked into: it watches the advertisement, as it would without the question, then closes it;
/// while the advertisement plays, none.
engine::Ref<engine::Node> AdQuestionButton() {
    const auto press = [](const auto& overlay, const auto& asker) -> engine::Ref<engine::Node> {
        if (asker && asker->AdPending()) return {};
        return overlay->GetNode()->FindDeep(asker && asker->WaitsForAd() ? "watch" : "close");
    };
    return FromEachRoot([&](const engine::Node& root) -> Answer {
        for (const auto& overlay : root.GetComponentsInChildren<game::MedicCabinetOverlay>())
            if (overlay && overlay->IsShown()) return press(overlay, overlay->currentHealingTerminal);
        for (const auto& overlay : root.GetComponentsInChildren<game::PowerUpChestOverlay>())
            if (overlay && overlay->IsShown()) return press(overlay, overlay->currentChest);
        return std::nullopt;
    });
}

}  // namespace

bool Bot::LeaveShop() {
    // A shop the bot walked into is left as it stands: it buys nothing and takes no free pick;
    // only the wheel, whose close button shows after its free prize, is spun once.
    engine::Ref<engine::Node> exit = OpenShopExit();
    if (!exit) exit = AdQuestionButton();
    if (!exit) exit = BoothDialogExit();
    if (!exit) return false;
    auto& ui = engine::UiSystem::Get();
    ui.LayOut();
    for (const auto& entry : ui.Entries()) {
        if (entry.world || !entry.raycast || !ui.IsVisible(entry)) continue;
        if (engine::FindUiHandler(entry.rect->GetNode(), engine::kUiPointerClick) != exit) continue;
        const glm::vec2 point = entry.screenBounds.Center();
        if (engine::FindUiHandler(ui.Raycast(point), engine::kUiPointerClick) != exit) continue;
        doing = "leaving the shop";
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, point);
        tapUp = true;
        fingerOrigin = point;
        return true;
    }
    return false;
}

void Bot::Act() {
    ++frame;
    if (tapUp) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, fingerOrigin);
        tapUp = false;
        return;
    }
    // A person reacts a few times a second; between looks the stick stays where it is.
    if (frame % kLookEvery != 0) return;
    if (tapCooldown > 0) tapCooldown -= 1;
    if (liftCooldown > 0) liftCooldown -= 1;
    NoteStage();
    if (tapCooldown <= 0 && AnswerCutout()) {
        tapCooldown = kTapEvery / kLookEvery;
        return;
    }
    Sight sight = Look();
    NoteBossFight(sight);
    if (AnswerAbilityTip(sight)) return;
    NoteBubbles();
    if (sight.paused || !sight.playing) {
        Release();
        doing = sight.paused ? "waiting for a dialog to answer" : "waiting for the stage to start";
        if (sight.paused && tapCooldown <= 0 && (LeaveShop() || AnswerDialog()))
            tapCooldown = kTapEvery / kLookEvery;
        return;
    }

    if (sight.map) {
        const glm::ivec2 here = sight.Cell(sight.me);
        if (visitedCells.insert({here.x, here.y}).second) ++placesReached;
        // A cell is seen when the screen shows any part of it: its middle or a corner.
        for (const game::LevelTile* tile : sight.map->AllTiles) {
            if (!tile || tile->Type == game::TileType::Void) continue;
            const float half = tile->Size * 0.45f;
            for (const glm::vec3 corner : {glm::vec3(0), glm::vec3(half, 0, half), glm::vec3(-half, 0, half),
                                           glm::vec3(half, 0, -half), glm::vec3(-half, 0, -half)})
                if (sight.InView(tile->Center + corner)) {
                    seenCells.insert({tile->TileX(), tile->TileY()});
                    break;
                }
            // Its middle on screen shows what stands in it.
            if (sight.InView(tile->Center)) inViewAt[{tile->TileX(), tile->TileY()}] = frame;
        }
    }
    if (!sight.exits.empty()) exitSeen = sight.exits.front();

    // The ability goes off when the finger is lifted: now and then, with zombies close.
    int close = 0;
    for (const glm::vec3& zombie : sight.zombies)
        close += FlatDistance(zombie, sight.me) < 5 ? 1 : 0;
    const bool cornered = !sight.zombies.empty() && FlatDistance(sight.zombies.front(), sight.me) < 2;
    // A charge goes off while running at the nearest zombie, a hop that fires back while running
    // from it; the rest while backing away.
    // A boss within the ability's reach takes it too, however few stand round it.
    bool bossNear = false;
    for (const glm::vec3& boss : sight.bosses)
        bossNear =
            bossNear || FlatDistance(boss, sight.me) < (sight.abilityReach > 0 ? sight.abilityReach : 6.0f);
    // One making for a spot to stand on does not dash past it.
    const bool standingFor = visitSeen.has_value() && !VisitsBooth();
    const bool ready = (close >= 2 || cornered || bossNear || InReach(sight)) && liftCooldown == 0 &&
                       fingerDown && sight.stickUnderFinger && !standingFor;
    bool wayFits = doing.starts_with("backing away") || doing.starts_with("stepping away");
    if (sight.abilityWay != 0 && !sight.zombies.empty()) {
        const glm::vec3 toward = Flat(sight.zombies.front() - sight.me);
        const float length = glm::length(toward);
        wayFits =
            length > 1e-3f && glm::length(moving) > 1e-3f &&
            glm::dot(glm::normalize(moving), toward / length) * static_cast<float>(sight.abilityWay) > 0.8f;
    }
    // A dash away carries the character the way the stick points: only into room, never into a
    // wall or another zombie. A charge runs at them.
    bool room = sight.abilityWay > 0 || (heading != glm::vec3(0) && Free(sight.me, heading, kDashRoom));
    if (sight.abilityWay <= 0)
        for (const glm::vec3& zombie : sight.zombies) {
            const float along = glm::dot(Flat(zombie - sight.me), heading);
            if (along > 0 && along < kDashRoom &&
                FlatDistance(zombie, sight.me + heading * along) < kZombieBlock)
                room = false;
        }
    // Nor one that carries it onto a way-home pad, whichever way it goes: the run would go home.
    std::vector<glm::vec3> ways{heading, moving};
    if (!sight.zombies.empty()) {
        ways.push_back(Flat(sight.zombies.front() - sight.me));
        ways.push_back(-ways.back());
    }
    for (const glm::vec3& way : ways)
        if (glm::length(way) > 1e-3f && !OffWayHome(sight.me, glm::normalize(way), kChargeReach))
            room = false;
    if (ready && wayFits && room) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, fingerOrigin);
        fingerDown = false;
        liftCooldown = kLiftEvery / kLookEvery;
        doing = "lifting the finger for the ability";
        return;
    }

    pressInto = pressing = false;
    const std::optional<glm::vec3> goal = ChooseGoal(sight);
    glm::vec3 direction = goal ? Steer(sight, *goal) : glm::vec3(0);
    // Stuck against something (or sliding to and fro along it): the way round it on a fine grid,
    // or, with none, a detour in a random direction.
    const std::optional<glm::vec3> round = FollowWayRound(sight);
    // Held by the chest it opens is no stuck.
    if (direction == glm::vec3(0) || detourFrames > 0 || round || pressing) {
        lastPosition = sight.me;
        stillFrames = 0;
    } else if ((stillFrames += kLookEvery) >= kStuckFrames) {
        if (FlatDistance(sight.me, lastPosition) < 0.5f) {
            // Held again where the last way round began: its first step led nowhere (what holds
            // the body escaped the look), and another is tried.
            if (wayRoundFirst != glm::vec3(0) && FlatDistance(sight.me, wayRoundFrom) < 0.5f)
                heldSteps.emplace_back(wayRoundFrom, wayRoundFirst);
            wayRound = WayRound(sight, aimed);
            wayRoundFrames = kWayRoundFrames;
            wayRoundFrom = sight.me;
            wayRoundFirst = wayRound.empty() ? glm::vec3(0) : Flat(wayRound.front() - sight.me);
            if (wayRound.empty()) {
                std::uniform_real_distribution<float> angle(-150, 150);
                detour = Turn(direction, angle(random));
                detourFrames = kDetourFrames;
            }
        }
        lastPosition = sight.me;
        stillFrames = 0;
    }
    if (round) {
        direction = *round;
        doing += ", on its way round";
    } else if (detourFrames > 0) {
        detourFrames -= kLookEvery;
        direction = detour;
        doing += ", on a detour";
    }
    // Whatever it is doing, it never steps onto a way-home pad: the nearest way that keeps off it.
    if (direction != glm::vec3(0) && !OffWayHome(sight.me, Flat(direction), kStepLength)) {
        const glm::vec3 wanted = Flat(direction);
        direction = glm::vec3(0);
        for (float angle : {25.f, -25.f, 50.f, -50.f, 75.f, -75.f, 100.f, -100.f, 130.f, -130.f, 180.f})
            if (Free(sight.me, Turn(wanted, angle), kStepLength)) {
                direction = Turn(wanted, angle);
                break;
            }
        doing += ", keeping off the way home";
    }
    Stick(direction, sight);
    moving = Flat(direction);
    // PLAYTEST_TRACE=1 follows the bot once a second on standard error.
    static const bool trace = std::getenv("PLAYTEST_TRACE") != nullptr;
    if (trace && frame % 60 == 0) {
        // What the stage holds, for the one who reads the trace: the bot itself sees only the chests
        // in view.
        const auto chests = std::count_if(scene.loot.begin(), scene.loot.end(), [](const auto& item) {
            return item && item->IsActiveAndEnabled() && dynamic_cast<const game::AmmoChest*>(item.Get());
        });
        const auto placed = std::count_if(scene.loot.begin(), scene.loot.end(), [](const auto& item) {
            return item && dynamic_cast<const game::AmmoChest*>(item.Get());
        });
        std::fprintf(
            stderr,
            "playtest: bot at (%.1f, %.1f) hp %d, %zu places seen, %zu stood on, %zu zombies and %zu loot in "
            "view, %s%s, %zu ammunition chests known of %td on the stage (%td placed), stick (%.2f, %.2f): "
            "%s (the nearest zombie's hp %d)\n",
            sight.me.x, sight.me.z, sight.health, seenCells.size(), visitedCells.size(), sight.zombies.size(),
            sight.loot.size(),
            sight.cleared ? (exitSeen ? "exit open and seen" : "exit open") : "not cleared",
            sight.dry ? ", the gun dry" : (sight.lastMagazine ? ", the gun on its last magazine" : ""),
            ammoSeen.size(), chests, placed, direction.x, direction.z, doing.c_str(),
            sight.zombieActors.empty() ? 0 : sight.zombieActors.front()->Health);
    }
}

void Bot::Release() {
    if (fingerDown || tapUp) engine::Input::FeedPointer(0, engine::PointerPhase::Up, fingerOrigin);
    fingerDown = tapUp = false;
    for (const auto& key : keysHeld)
        engine::Input::FeedKey(key, false);
    keysHeld.clear();
}

}  // namespace playtest

#pragma once
#include "engine/scene/object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Component;
class Node;
class TypeRecord;
}  // namespace engine
namespace game {
class AStageEvent;
class Actor;
class DirectionsAura;
class RoomGenerator;
}  // namespace game

namespace playtest {

/// Plays a run as a person would: it looks at what the screen shows (the zombies and loot in view,
/// the walls and props around the character, the exit once it has been seen) and acts through the
/// movement stick, taps and keys only. It closes in on zombies and keeps them at shooting distance
/// while the character fires by itself, backs away from those that come too close, walks over to
/// loot, explores the places it has not been, walks round what blocks its way, lifts its finger
/// now and then for the ability, answers dialogs and pickers with a tap, and goes to the exit once
/// it opens. Call `Act` before every frame.
class Bot {
public:
    explicit Bot(std::mt19937& random);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Whether it walks into the zombies instead of keeping them at a distance, to lose.
    void SetReckless(bool on) { reckless = on; }
    /// The kind of thing it walks up to once it has seen one (a booth, `PerkShop`, or a wheel's
    /// `WorldDialogService`), before anything but a fight; of that very kind, not one built on it
    /// (the money changer is a `WorldDialogService` too); none by default.
    void SetVisit(const engine::TypeRecord* kind) { visitKind = kind; }
    /// Looks and moves the fingers and keys for the next frame.
    void Act();
    /// Lifts the finger and lets go of every key.
    void Release();
    /// The places (map cells) the character has stood on in all stages so far.
    int PlacesReached() const { return placesReached; }
    /// The health the zombies it shot at have lost, in all stages so far: a long boss fight goes on.
    long long HarmDone() const { return harmDone; }
    /// The player's character has died.
    bool PlayerDied() const;
    /// What it was doing, for a message.
    std::string Doing() const { return doing; }

private:
    struct Sight;
    /// Gathers what the scene holds that a player could see: actors, loot, exits, the stick, the map.
    void Gather();
    Sight Look();
    /// What the running event's objectives ask of the character: the ground of a timed one to
    /// hold (a horde, a cull), or an escorted survivor to go back for.
    void LookAtObjectives(Sight& sight, const game::AStageEvent& event) const;
    /// Where to go now, and what for.
    std::optional<glm::vec3> ChooseGoal(const Sight& sight);
    /// The loot near that it walks over to, nearest first.
    std::optional<glm::vec3> FetchLoot(const Sight& sight);
    /// A closed chest seen on this stage, to open before the stage is left; `why` is what the bot
    /// says it is doing.
    std::optional<glm::vec3> ChestSeen(const char* why = "walking to a chest");
    /// With the gun on its last magazine, the nearest ammunition chest seen on this stage; with it
    /// dry and none seen, a place to look for one.
    std::optional<glm::vec3> FetchAmmo(const Sight& sight);
    /// The way the arrow on the ground shows, or showed a moment ago.
    std::optional<glm::vec3> FollowArrow(const Sight& sight);
    /// Where the zombie it closed in on was last seen, for a while after a wall took it out of
    /// view, until the character stands there.
    std::optional<glm::vec3> ChaseOn(const Sight& sight);
    /// With zombies in view: close in, back off through the widest gap, go round a wall or circle.
    glm::vec3 Fight(const Sight& sight);
    /// With a boss in view: step away from it while it is near or winds up, take loot that lies
    /// clear of it, and else stand and shoot; none while one of its dead is about to strike.
    std::optional<glm::vec3> FightBoss(const Sight& sight, float closeIn);
    /// Out of the red rings on the ground about the character, by the shortest free way, leaning
    /// `away`; none while it stands clear of them.
    std::optional<glm::vec3> OutOfRings(const Sight& sight, glm::vec3 away) const;
    /// Keeps count of how long the boss fought takes to die and of the health it costs.
    void NoteBossFight(const Sight& sight);
    /// Of the ways free of walls, props and traps, the end of the one that leads farthest from the
    /// zombies near and into the open.
    glm::vec3 Escape(const Sight& sight, glm::vec3 away, float closeIn) const;
    /// The nearest place not stood on yet, by the way there.
    std::optional<glm::vec3> Explore(const Sight& sight);
    /// The walkable place the screen has not shown for longest.
    std::optional<glm::vec3> LookAgain(const Sight& sight);
    /// Somewhere seen before, or a point on the ground in view.
    glm::vec3 Wander(const Sight& sight);
    /// The direction to walk in toward the goal, round what stands in the way.
    glm::vec3 Steer(const Sight& sight, glm::vec3 goal);
    /// Stuck on its way: the steps, half a metre each, that lead round what holds it to the point
    /// nearest the aim within a few metres, as the body fits between walls and props; empty when
    /// no step leads anywhere.
    std::vector<glm::vec3> WayRound(const Sight& sight, glm::vec3 aim) const;
    /// The direction along the way round, or none once it is walked or a zombie comes near.
    std::optional<glm::vec3> FollowWayRound(const Sight& sight);
    /// Whether the character's body fits standing there, clear of walls and props.
    bool Room(glm::vec3 at) const;
    /// Whether a body standing there would come within that margin of an open way-home pad,
    /// which would take the run home; a bot asked to walk up to one (`CheckpointExit`) sees none.
    bool OnWayHome(glm::vec3 at, float margin) const;
    /// Whether walking that far that way keeps the character off every open way-home pad it is
    /// not on already.
    bool OffWayHome(glm::vec3 me, glm::vec3 direction, float length) const;
    /// Whether the character could walk that far that way without meeting a wall or a prop, nor
    /// stepping onto a way-home pad.
    bool Free(glm::vec3 me, glm::vec3 direction, float length) const;
    /// How near the nearest zombie may come before it is backed away from, as the charged ability
    /// wants it: a kick or a back dash's volley reaches only a few steps, a charge some more.
    static float ReachWait(const Sight& sight, float tooClose);
    /// Keeps count of how long it has closed in on the same zombie without coming nearer; one it
    /// cannot reach is left out of its choice for a while (it still backs away from it once near).
    void NoteChase(const engine::Ref<game::Actor>& zombie, float distance, bool seen = true);
    /// Adds what the zombie the gun aims at has lost since the last look to the harm done.
    void NoteHarm(const engine::Ref<game::Actor>& zombie);
    /// Keeps count of how long it has walked at each piece of loot, all told; loot it cannot take
    /// is left be for the rest of the stage.
    void NoteFetch(const engine::Ref<engine::Component>& item);
    /// The charged ability of short reach would find the nearest zombie now.
    static bool InReach(const Sight& sight);
    /// A charged charge would carry the character into the nearest zombie from here.
    static bool ChargesAt(const Sight& sight);
    /// The traps and hazards in view, each as the patch of ground it hurts on.
    void LookForTraps(Sight& sight) const;
    /// Whether walking that far that way keeps the character off every trap in view but those
    /// under the goal itself (loot on a plate is still fetched).
    static bool ClearOfTraps(const Sight& sight, glm::vec3 direction, float length, glm::vec3 goal);
    /// A goal on the way in that direction: the next place through an open side.
    glm::vec3 Through(const Sight& sight, glm::vec3 way) const;
    void Stick(glm::vec3 worldDirection, const Sight& sight);
    /// Where the thumb goes down for the stick: a spot low on the screen that no control covers.
    glm::vec2 StickSpot(const Sight& sight) const;
    void Keys(glm::vec2 screenDirection);
    /// Taps the control a player would choose in a dialog or picker; true when it tapped.
    bool AnswerDialog();
    /// Where the thing it was asked to walk up to stands, once it has been seen on this stage.
    std::optional<glm::vec3> Visit(const Sight& sight);
    /// Whether what it was asked to walk up to is a booth, which opens once no zombie is near,
    /// rather than a thing to stand on.
    bool VisitsBooth() const;
    /// Taps inside the hole of a tutorial's cut-out that waits for its tap, as the step asks.
    bool AnswerCutout();
    /// Drags the stick and lets it go while a tutorial's tip over the stick asks for the charged
    /// ability; false when no such tip shows.
    bool AnswerAbilityTip(const Sight& sight);
    /// What a tutorial's bubble over a thing of the world showed while a run's stage is not
    /// cleared, kept in mind until it is gone or used, as a person goes over to what the bubble
    /// showed; a place it has not reached after 15 s of walking to it is left be.
    std::optional<glm::vec3> PointedAt(const Sight& sight);
    /// Keeps in mind what the tutorials' bubbles over things of the world show now.
    void NoteBubbles();
    /// A stage barred by a locked gate whose event runs: with the keys the bot walks into the
    /// gate until it opens; without them it goes to the chests it has seen and not opened yet,
    /// where the keys lie. Nothing once the gate is open or when no such event runs.
    std::optional<glm::vec3> OpenTheGate(const Sight& sight);
    /// Taps the way out of a run shop that stands open; false when none is open.
    bool LeaveShop();
    void NoteStage();

    std::mt19937& random;
    bool reckless = false;
    int frame = 0;
    int nextGather = 0;
    struct Gathered {
        std::vector<engine::Ref<game::Actor>> actors;
        std::vector<engine::Ref<engine::Component>> loot, exits;
        std::vector<engine::Ref<engine::Node>> lights;
        std::vector<engine::Ref<engine::Component>> traps;
        /// The rings on the ground that warn of a blow about to land, or show a blast's reach.
        std::vector<engine::Ref<engine::Component>> rings;
        /// The way-home pads of checkpoints: stepping onto one leaves the run for the home base.
        std::vector<engine::Ref<engine::Component>> wayHome;
        std::vector<engine::Ref<engine::Component>> visits;  ///< of the kind it was asked to walk up to
        engine::Ref<engine::Component> stick;
        engine::Ref<game::RoomGenerator> map;
        engine::Ref<game::DirectionsAura> arrows;
    } scene;
    std::string doing = "starting";
    // The finger on the stick, and the keys held.
    bool fingerDown = false;
    int fingerFrames = 0;  ///< since the finger went down
    bool tapUp = false;    ///< a tap went down last frame
    glm::vec2 fingerOrigin{0};
    glm::vec2 fingerAt{0};  ///< where the finger was last moved to
    std::set<std::string> keysHeld;
    int tapCooldown = 0;
    int liftCooldown = 0;
    glm::vec3 moving{0};  ///< the way the stick was last pushed, in the world
    // What it remembers of the stage being played.
    const void* stageKey = nullptr;
    int stageNumber = -1;
    std::set<std::pair<int, int>> seenCells, visitedCells;
    /// When the middle of each place was last on screen, in frames.
    std::map<std::pair<int, int>, int> inViewAt;
    std::optional<glm::vec3> exitSeen;
    std::vector<engine::Ref<engine::Component>> chestsSeen;  ///< closed ones, to open before leaving
    std::vector<engine::Ref<engine::Component>> ammoSeen;    ///< ammunition chests not used yet
    const engine::TypeRecord* visitKind = nullptr;
    std::optional<glm::vec3> visitSeen;         ///< where the thing to walk up to was seen
    engine::Ref<engine::Component> visitThing;  ///< the thing itself
    int visitStanding = 0;                      ///< frames stood at it without its opening
    int visitStepping = 0;                      ///< frames left of stepping out of it, to walk in again
    glm::vec3 visitOut{0};                      ///< where it steps out to
    engine::Ref<engine::Node> pointedTarget;    ///< what a tutorial's bubble points at
    int pointedWalked = 0;                      ///< frames walked to it so far
    int pointedPressed = 0;                     ///< frames walked into it, a chest, so far
    std::vector<engine::Ref<engine::Node>> pointedSeen;  ///< what tutorials' bubbles showed
    std::vector<engine::Ref<engine::Node>> pointedLeft;  ///< bubbles' targets not reached
    /// The last arrow seen on the ground (its way, and whether it points back), and when.
    std::optional<std::pair<glm::vec3, bool>> arrowSeen;
    int arrowFrame = 0;
    /// The place it is on its way to, since when, and those it gave up reaching.
    std::optional<glm::ivec2> exploring;
    int exploringSince = 0;
    std::set<std::pair<int, int>> givenUp;
    int placesReached = 0;
    /// The last character seen alive: only that one can have died.
    mutable engine::Ref<game::Actor> seenAlive;
    // Getting unstuck.
    glm::vec3 lastPosition{0};
    int stillFrames = 0;
    int detourFrames = 0;
    glm::vec3 detour{0};
    glm::vec3 heading{0};
    glm::vec3 aimed{0};      ///< where the last steering aimed
    bool pressInto = false;  ///< the goal is a chest, walked into to open it
    bool pressing = false;   ///< its last steps go straight into the chest
    std::vector<glm::vec3> wayRound;
    int wayRoundFrames = 0;
    /// Where the last way round began and the way its first step led; first steps that left the
    /// character where it stood, from where they were tried, are not tried again on this stage.
    glm::vec3 wayRoundFrom{0}, wayRoundFirst{0};
    std::vector<std::pair<glm::vec3, glm::vec3>> heldSteps;
    std::optional<glm::vec3> wanderGoal;
    // The zombie it closes in on, since when it came no nearer, how near it came, and those it
    // gave up reaching (until when).
    engine::Ref<game::Actor> chased;
    int chasedSince = 0, chasedLast = 0;
    float chasedNearest = 0;
    /// Where the chased zombie was last in view, and when.
    glm::vec3 chasedAt{0};
    int chasedSeen = -1000000;
    std::vector<std::pair<engine::Ref<game::Actor>, int>> outOfReach;
    /// The zombie the gun aimed at when last looked at, and its health then.
    engine::Ref<game::Actor> shotAt;
    int shotAtHealth = 0;
    long long harmDone = 0;
    /// It backs away from a zombie that came within striking reach until the zombie is well off.
    bool backingOff = false;
    /// Frames backed off lately, and frames left of standing its ground after backing off long.
    int backedFrames = 0, standFrames = 0;
    float sidestepSide = 1;  ///< the side it last sidestepped to
    bool bossSeen = false;   ///< a boss was seen on this stage
    /// The boss being fought, when the fight began, and the health lost since.
    engine::Ref<game::Actor> bossFought;
    int bossFightStart = 0, bossFightHarm = 0, bossFightHealth = 0, bossFightDeaths = 0;
    // How long it has walked at each piece of loot, and the loot it left be, on this stage.
    std::vector<std::pair<engine::Ref<engine::Component>, int>> fetchTimes;
    std::vector<engine::Ref<engine::Component>> lootLeft;
};

}  // namespace playtest

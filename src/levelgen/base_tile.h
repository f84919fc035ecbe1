#pragma once
#include "account/progress/home_base_progress.h"
#include "engine/physics/collider.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/manager/game_component.h"
#include "levelgen/tile_descriptor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class TimelineDirector;
}

namespace game {

class RoomGenerator;
class UserAccount;

/// A tile of the home base. It shows one of its state objects (locked, and each upgrade level),
/// bound to the account's record of its place on the base grid; tiles of one group share a state.
class BaseTileDescriptor : public ATileDescriptor {
public:
    static void Describe(engine::TypeInfo<BaseTileDescriptor>& type);

    /// Binds the record and shows the state it holds; `animate` is for upgrades seen by the player.
    void SetState(std::shared_ptr<HomeBaseTile> homeTile, bool animate);
    const std::shared_ptr<HomeBaseTile>& HomeTile() const { return homeTile; }
    bool IsOpen() const { return TileState >= HomeBaseTile::TileState::LEVEL_1; }

    std::string groupTag;
    /// One object per state from locked up; the one matching the record is active.
    engine::Ref<engine::Node> lockedState, level1State, level2State, level3State;
    HomeBaseTile::TileState TileState = HomeBaseTile::TileState::UNDISCOVERED;
    int32_t tileXPosition = 0;
    int32_t tileYPosition = 0;
    /// Lit while the home base's guide points at the tile.
    engine::Ref<engine::Node> onboardingGlow;

private:
    std::shared_ptr<HomeBaseTile> homeTile;
};

/// The sign of a home-base tile still locked: a player who stands at its fence for a moment pays
/// the tile's price in dukats and opens it. Without the price nothing changes: the error sound and
/// the way to the shop's dukats, until the player steps away and comes back.
class HomeBaseTileUpgrade : public InteractableObject {
public:
    static void Describe(engine::TypeInfo<HomeBaseTileUpgrade>& type);
    /// How far inside the plot's edge its price shows, in metres from its middle.
    static constexpr float PriceInset = 3.5f;

    engine::Ref<BaseTileDescriptor> tile;

    bool CanCurrentlyBeUsed(PlayerController& player, bool attempted) override;
    void InternalActivate(PlayerController& player) override;
    std::string UseText() const override;

    /// Pays the locked tile's price and opens it, the wallet, the tile and the counters saved in one
    /// write; false, with nothing changed, when the tile is not for sale or the wallet is short.
    static bool Unlock(UserAccount& account, HomeBaseTile& tile);
    /// Shows an opened tile in its stage: its open state, the fences moved to the new edge of the
    /// base, and the tiles that now border the base for sale.
    static void ShowUnlocked(RoomGenerator& gen, BaseTileDescriptor& tile, HomeBaseProgress& progress);

protected:
    void InternalUpdate() override;

private:
    /// Refused for want of dukats: no new try while the player still stands there.
    bool refused = false;
    int32_t presentTicks = 0;
};

/// The home base's character-switch spot: the player's character stepping onto it opens the
/// character carousel, once each time it steps on.
class CharacterSwitchTrigger : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<CharacterSwitchTrigger>&) {}
    bool SingleInstance() const override { return true; }
    /// The base's spot, while there is one.
    static engine::Ref<CharacterSwitchTrigger> Me();

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Component> carousel;
};

/// A spot of the home base with a short presentation of its own, a camera cut-scene over what it
/// shows. The base's guide plays it when it leads the player there.
class BasePointOfInterest : public GameComponent {
public:
    static void Describe(engine::TypeInfo<BasePointOfInterest>& type);
    bool SingleInstance() const override { return false; }

    /// The cut-scene the camera plays; without one the spot presents nothing.
    engine::Ref<engine::TimelineDirector> director;
    float blendTime = 1;

    /// Plays the presentation at once, without waiting for the player to walk into the spot.
    void TriggerlessStart();
};

/// Home-base tiles that are bought and upgraded together: the group takes the highest state of
/// its members and raises the others to it.
class BaseTileGroup {
public:
    explicit BaseTileGroup(std::string tag) : tag(std::move(tag)) {}
    const std::string& Tag() const { return tag; }
    HomeBaseTile::TileState GroupState = HomeBaseTile::TileState::UNDISCOVERED;
    void AddTile(BaseTileDescriptor& tile);
    const std::vector<engine::Ref<BaseTileDescriptor>>& Tiles() const { return tiles; }

private:
    std::string tag;
    std::vector<engine::Ref<BaseTileDescriptor>> tiles;
};

/// The tile groups of one home-base stage, by tag.
class BaseTileGroupsManager {
public:
    /// A second group of the same tag is refused.
    BaseTileGroup& AddGroup(const std::string& tag);
    BaseTileGroup& GetOrAdd(const std::string& tag);

private:
    std::map<std::string, std::unique_ptr<BaseTileGroup>> tileGroups;
};

}  // namespace game

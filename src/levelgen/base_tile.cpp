#include "levelgen/base_tile.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/localization/loc_man.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/camera/timeline.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/camera/camera_follower.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/run_screens.h"
#include "flow/level/level_ender.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_registry.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/sg_util.h"

#include <algorithm>

namespace game {

void BaseTileDescriptor::Describe(engine::TypeInfo<BaseTileDescriptor>& type) {
    type.Field("groupTag", &BaseTileDescriptor::groupTag);
    type.Field("lockedState", &BaseTileDescriptor::lockedState);
    type.Field("level1State", &BaseTileDescriptor::level1State);
    type.Field("level2State", &BaseTileDescriptor::level2State);
    type.Field("level3State", &BaseTileDescriptor::level3State);
    type.Field("tileXPosition", &BaseTileDescriptor::tileXPosition);
    type.Field("tileYPosition", &BaseTileDescriptor::tileYPosition);
    type.Field("onboardingGlow", &BaseTileDescriptor::onboardingGlow);
}

void BaseTileDescriptor::SetState(std::shared_ptr<HomeBaseTile> tile, bool animate) {
    homeTile = std::move(tile);
    if (!homeTile) return;
    const auto previous = TileState;
    TileState = homeTile->State;
    const int state = static_cast<int>(TileState);
    const engine::Ref<engine::Node> states[] = {lockedState, level1State, level2State, level3State};
    for (int i = 0; i < 4; ++i)
        if (states[i]) states[i]->SetActive(i == std::max(state, 0));
    // The stage files the price sign on the tile itself, out of the locked look: it goes with the
    // locked look by hand, or the sign of a plot bought during the visit would stay in the way of
    // the plot beside it, which has just come up for sale.
    for (const auto& sign : Owner().GetComponentsInChildren<HomeBaseTileUpgrade>(true))
        if (sign->tile.Get() == this) sign->GetNode()->SetActive(state <= 0);
    // A tile the player just opened raises what it built with a puff of dust.
    if (animate && TileState > previous)
        Feedback::Of(GameRegistry::GetInstance())
            .Dust(Owner().WorldPosition(), 6, {0.78f, 0.7f, 0.52f, 0.8f});
}

void HomeBaseTileUpgrade::Describe(engine::TypeInfo<HomeBaseTileUpgrade>& type) {
    type.Field("tile", &HomeBaseTileUpgrade::tile).Required();
}

bool HomeBaseTileUpgrade::CanCurrentlyBeUsed(PlayerController& player, bool) {
    presentTicks = 3;
    if (refused || !tile || !tile->HomeTile()) return false;
    const auto& record = *tile->HomeTile();
    if (record.State != HomeBaseTile::TileState::LOCKED || !record.Price) return false;
    // The price shows over the plot just past the fence where the player stands.
    if (popupMarker && !IsBeingUsed()) {
        const glm::vec3 centre = Owner().WorldPosition();
        // From the side it may sit most of a metre nearer the camera, level with the player, clear of
        // the base's buttons at the screen's edge; from the front it stays clear of the fence.
        glm::vec3 at = PositionOf(player);
        const bool fromSide = std::abs(at.x - centre.x) > PriceInset;
        at.x = std::clamp(at.x, centre.x - PriceInset, centre.x + PriceInset);
        at.z = std::clamp(at.z, centre.z - PriceInset - (fromSide ? 0.8f : 0.0f), centre.z + PriceInset);
        at.y = centre.y + 1;
        popupMarker->SetWorldPosition(at);
    }
    return true;
}

std::string HomeBaseTileUpgrade::UseText() const {
    const auto* record = tile ? tile->HomeTile().get() : nullptr;
    if (!record || !record->Price) return LocMan::Get(useVerb);
    return LocMan::Format("TILE_UNLOCK_FOR", record->Price->Amount());
}

void HomeBaseTileUpgrade::InternalUpdate() {
    InteractableObject::InternalUpdate();
    if (presentTicks > 0 && --presentTicks == 0) refused = false;
}

void HomeBaseTileUpgrade::InternalActivate(PlayerController&) {
    if (!tile || !tile->HomeTile() || !Account::IsAccountInitialized()) return;
    UserAccount& account = Account::MyAccount();
    if (!Unlock(account, *tile->HomeTile())) {
        // Another try once the player steps away and comes back.
        ResetInteractability(true);
        refused = true;
        RunScreens::Of(GMgr).ShowNotEnoughDukats();
        return;
    }
    auto generator = GMgr ? GMgr->Generator() : engine::Ref<RoomGenerator>();
    if (generator && account.HomeBaseProgress) ShowUnlocked(*generator, *tile, *account.HomeBaseProgress);
}

bool HomeBaseTileUpgrade::Unlock(UserAccount& account, HomeBaseTile& tile) {
    if (tile.State != HomeBaseTile::TileState::LOCKED || !tile.Price || !account.Wallet ||
        !account.HomeBaseProgress)
        return false;
    const MoneyAmount price = *tile.Price;
    if (!account.Wallet->HasAmount(price)) return false;
    // The price, the tile and its counter change together and are written in one save.
    account.Wallet->PayAmount(price, "home_tile");
    account.HomeBaseProgress->UpgradeTile(tile.X, tile.Y);
    if (account.UserHistory) account.UserHistory->UnlockedTile(tile.UniqueTag());
    Account::SaveMyAccount();
    engine::LogInfo("Home-base tile {} opened for {}", tile.UniqueTag(), price.Amount());
    return true;
}

void HomeBaseTileUpgrade::ShowUnlocked(RoomGenerator& gen, BaseTileDescriptor& opened,
                                       HomeBaseProgress& progress) {
    if (!opened.HomeTile()) return;
    opened.SetState(opened.HomeTile(), true);
    const int x = opened.HomeTile()->X, y = opened.HomeTile()->Y;
    if (!gen.OnMap(x, y)) return;
    // The fences stand between the open tiles and the rest: those toward an open neighbour come
    // down, and the new tile closes its other sides.
    for (int d = 0; d < 4; ++d) {
        const int nx = x + SGUtil::DirectionX[d], ny = y + SGUtil::DirectionY[d];
        if (!gen.OnMap(nx, ny)) continue;
        LevelTile& here = gen.Map(x, y);
        LevelTile& neighbour = gen.Map(nx, ny);
        auto other = neighbour.TileObject.As<BaseTileDescriptor>();
        const bool open = neighbour.Type != TileType::Void && other && other->IsOpen();
        WallDef& cell = gen.WallBeside(x, y, d);
        if (open) {
            if (cell.Type == WallType::OuterWall && gen.OnMap(cell.MasterX, cell.MasterY))
                if (const auto& master = gen.Map(cell.MasterX, cell.MasterY).TileObject)
                    if (auto wall = master->GetOuterWall(cell.MasterDir)) wall->SetActive(false);
            cell = WallDef{};
            here.Walls[static_cast<size_t>(d)] = false;
            neighbour.Walls[static_cast<size_t>(SGUtil::ReverseDirection(d))] = false;
        } else if (cell.Type != WallType::OuterWall) {
            cell.Type = WallType::OuterWall;
            cell.Vertical = SGUtil::DirectionX[d] != 0;
            cell.MasterX = x;
            cell.MasterY = y;
            cell.MasterDir = d;
            cell.Priority = opened.outerWallPriority;
            here.Walls[static_cast<size_t>(d)] = true;
            neighbour.Walls[static_cast<size_t>(SGUtil::ReverseDirection(d))] = true;
            if (auto wall = opened.GetOuterWall(d)) wall->SetActive(true);
        }
    }
    // Tiles that now border the open base, and whose turn has come, go on sale.
    for (int tx = 0; tx < gen.MapWidth; ++tx)
        for (int ty = 0; ty < gen.MapHeight; ++ty) {
            auto descriptor = gen.Map(tx, ty).TileObject.As<BaseTileDescriptor>();
            if (!descriptor || !descriptor->HomeTile()) continue;
            auto& record = *descriptor->HomeTile();
            if (record.State != HomeBaseTile::TileState::UNDISCOVERED || !progress.CanUpgrade(record))
                continue;
            record.SetTileState(HomeBaseTile::TileState::LOCKED);
            descriptor->SetState(descriptor->HomeTile(), false);
        }
}

void BaseTileGroup::AddTile(BaseTileDescriptor& tile) {
    if (tile.groupTag != tag) return;
    if (tile.TileState > GroupState) {
        GroupState = tile.TileState;
        for (const auto& member : tiles)
            if (member && member->HomeTile()) {
                member->HomeTile()->SetTileState(GroupState);
                member->SetState(member->HomeTile(), false);
            }
    }
    tiles.emplace_back(&tile);
}

BaseTileGroup& BaseTileGroupsManager::AddGroup(const std::string& tag) {
    auto [found, added] = tileGroups.emplace(tag, nullptr);
    if (!added) throw engine::Error("There is already a tile group '" + tag + "'");
    found->second = std::make_unique<BaseTileGroup>(tag);
    return *found->second;
}

BaseTileGroup& BaseTileGroupsManager::GetOrAdd(const std::string& tag) {
    auto found = tileGroups.find(tag);
    return found != tileGroups.end() ? *found->second : AddGroup(tag);
}

engine::Ref<CharacterSwitchTrigger> CharacterSwitchTrigger::Me() {
    auto manager = GameRegistry::GetInstance();
    return manager ? manager->GetGameComponent<CharacterSwitchTrigger>()
                   : engine::Ref<CharacterSwitchTrigger>{};
}

void CharacterSwitchTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!GMgr || carousel) return;
    if (!IsPlayerCharacterCollider(*Manager(), other)) return;
    carousel = RunScreens::Of(GMgr).ShowCharacterSwitch();
}

void BasePointOfInterest::Describe(engine::TypeInfo<BasePointOfInterest>& type) {
    type.Field("director", &BasePointOfInterest::director);
    type.Field("blendTime", &BasePointOfInterest::blendTime);
}

void BasePointOfInterest::TriggerlessStart() {
    auto manager = Manager();
    auto camera = manager ? manager->CameraController() : engine::Ref<CameraFollower>{};
    if (!director || !camera) return;
    camera->AnimatePlayableDirector(director, blendTime, {}, CameraAnimationMode::CUTSCENE, true, 0);
}

ENGINE_REGISTER(BaseTileDescriptor, ATileDescriptor);
ENGINE_REGISTER(BasePointOfInterest, GameComponent);
ENGINE_REGISTER(CharacterSwitchTrigger, GameComponent);
ENGINE_REGISTER(HomeBaseTileUpgrade, InteractableObject);

}  // namespace game

#include "frontend/onboarding/home_base_tutorial.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/counters.h"
#include "account/progress/home_base_progress.h"
#include "account/progress/user_history.h"
#include "account/progress/world_progress.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/scene_util.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/camera/camera_follower.h"
#include "flow/level/farm/farm.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "frontend/home_base/character_switch.h"
#include "frontend/home_base/farm_panels.h"
#include "frontend/home_base/home_base_exit.h"
#include "frontend/talents/talent_upgrade_ui.h"
#include "frontend/weapons/weapon_upgrade_overlay.h"
#include "levelgen/base_tile.h"
#include "levelgen/farm/crops_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/shops/world_shop.h"
#include "player/player_controller.h"
#include "services/analytics.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/weapons/weapon_views.h"
#include "ui/widgets/enhanced_button.h"

#include <string>

namespace game {

ENGINE_REGISTER(HomeBaseGuide, engine::Component);
ENGINE_MADE_IN_CODE(HomeBaseGuide, "the base's guide adds it to the game manager when a visit begins");

void HomeBaseGuide::Describe(engine::TypeInfo<HomeBaseGuide>&) {}

bool HomeBaseGuide::Leads() const {
    return showing || (merchantScreen && !merchantScreen->IsHidden());
}

bool HomeBaseGuide::LeadsNow() {
    if (!engine::Application::Exists()) return false;
    engine::Scene& scene = engine::Application::Current().ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (auto root = scene.Root(i))
            if (auto guide = root->GetComponentInChildren<HomeBaseGuide>(true); guide && guide->Leads())
                return true;
    return false;
}

engine::Routine HomeBaseGuide::UntilItLetsGo() {
    co_await engine::Until([] { return !LeadsNow(); });
}

namespace home_base_guide {

bool IsUnlocked(HomeBaseTile::TileState state) {
    return state >= HomeBaseTile::TileState::LEVEL_1;
}

void TopUp(Wallet& wallet, int dukats) {
    const Currency& dukat = Currency::Dukat();
    if (wallet.HasAmount(dukat, dukats)) return;
    wallet.AddAmount(dukat, dukats - wallet[dukat], "base_onboarding");
}

MoneyAmount UnlockPrice(const HomeBaseTile* record, int failsafe) {
    if (record && record->Price) return *record->Price;
    return MoneyAmount::For(failsafe, Currency::Dukat());
}

bool ShouldPointAtPlay(const Wallet& wallet, const HomeBaseTile* record, int failsafe, bool carouselSeen) {
    return !wallet.HasAmount(UnlockPrice(record, failsafe)) && carouselSeen;
}

}  // namespace home_base_guide

namespace {

using State = HomeBaseTile::TileState;

// The cells of the base's map that the guide leads to, column then row.
constexpr int TalentX = 51, TalentY = 52;
constexpr int WeaponX = 49, WeaponY = 52;
constexpr int ShopX = 51, ShopY = 51;
// The first plot of the road that comes up for sale.
constexpr int PathX = 54, PathY = 51;
constexpr int CropX = 54, CropY = 52;
constexpr int MarketX = 56, MarketY = 52;

constexpr int MerchantTopUp = 250;
constexpr int WeaponUpgradeTopUp = 200;
constexpr int PathFailsafe = 20;
constexpr int CropFailsafe = 150;
constexpr int FirstCornCount = 10;

engine::Ref<BaseTileDescriptor> TileAt(RoomGenerator& generator, int x, int y) {
    if (!generator.OnMap(x, y)) return {};
    const auto& object = generator.Map(x, y).TileObject;
    return object ? object.As<BaseTileDescriptor>() : engine::Ref<BaseTileDescriptor>{};
}

template <typename T>
engine::Ref<T> FindUnder(const engine::Ref<BaseTileDescriptor>& tile) {
    if (!tile) return {};
    return tile->GetNode()->GetComponentInChildren<T>(true);
}

void SetGlow(const engine::Ref<engine::Node>& glow, bool on) {
    if (glow) glow->SetActive(on);
}

bool Unlocked(const engine::Ref<BaseTileDescriptor>& tile) {
    return tile && home_base_guide::IsUnlocked(tile->TileState);
}

/// What the guide holds for one visit.
struct Visit {
    engine::Ref<GameManager> manager;
    engine::Ref<PlayButton> playButton;
    engine::Ref<DailyLootChest> dailyChest;
    engine::Ref<BaseTileDescriptor> talentTileDesc, weaponTileDesc, firstLockedPathTile, cropTileDesc,
        marketTileDesc;
    engine::Ref<TalentShop> talentShop;
    engine::Ref<WeaponShop> weaponShop;
    engine::Ref<MarketPlaceShop> marketShop;
    engine::Ref<CropsTile> cropTile;
    /// The merchants' own presentations, where their plots have them.
    engine::Ref<BasePointOfInterest> talentPointOfInterest, weaponPointOfInterest;
    engine::Ref<IAPShop> productShop;
    engine::Ref<TalentUpgradeUI> talentShopUI;
    engine::Ref<WeaponUpgradeOverlay> weaponShopUI;
    engine::Ref<engine::Node> weaponArrowPointers;
    engine::Ref<engine::Node> talentMerchant, weaponMerchant;
    /// The records of the plots that the play button's pointer watches, and what the next unlock
    /// costs when its record names no price.
    std::shared_ptr<HomeBaseTile> firstLockedPathHomeTile, cropHomeTile;
    MoneyAmount failsafeAmount;
    engine::Ref<CustomTooltip> tooltip;
    /// Where the visit tells the base's other screens whether the guide leads.
    engine::Ref<HomeBaseGuide> guide;

    /// The step leads the player into this merchant's screen.
    void Lead(const engine::Ref<DynamicUI>& screen) const {
        if (guide) guide->merchantScreen = screen;
    }
    void Showing(bool on) const {
        if (guide) guide->showing = on;
    }

    void Report(const std::string& step) const {
        const PlaySession* session = GameManager::Session();
        AnalyticsManager::EV_InGameTutorial(step, session ? session->Stage : 0,
                                            session ? session->WorldID : -1);
    }

    void Target(const engine::Ref<engine::Node>& node) const {
        if (!manager || !node) return;
        if (auto player = manager->PlayerCharacter()) player->TutorialTarget = node->WorldPosition();
    }

    void Mark(const std::string& event) const {
        if (auto& history = Account::MyAccount().UserHistory) history->MarkHomebaseEvent(event);
    }

    void ComeSeeMe(const engine::Ref<BaseTileDescriptor>& tile, const engine::Ref<engine::Node>& merchant) {
        if (!tile) return;
        tooltip =
            TooltipManager::ShowIngameTooltip(merchant ? *merchant : *tile->GetNode(), {0, 2, 0},
                                              "Come see me!", PointyPanel::Orientation::Top, false, false);
    }

    /// The greeting shares its bubble with the base's other guides (the belt screen's cut-outs):
    /// taken by one of them, it comes back once the bubble is free again.
    void KeepGreeting(const engine::Ref<BaseTileDescriptor>& tile,
                      const engine::Ref<engine::Node>& merchant) {
        if (!tooltip || !tile) return;
        const engine::Ref<engine::Node> greeted = merchant ? merchant : tile->GetNode();
        if (tooltip->LastTargetObject() == greeted || (tooltip->UI && tooltip->UI->IsVisible())) return;
        ComeSeeMe(tile, merchant);
    }

    void HideTooltip() {
        if (tooltip) tooltip->Hide();
        tooltip = {};
    }

    /// The pointer rule: while the plot waits for its buyer, the play button points the way to the
    /// dukats the player lacks for it.
    void PointAtPlayIfShort(const std::shared_ptr<HomeBaseTile>& record) const {
        if (!playButton || !playButton->pointerObj || playButton->pointerObj->ActiveSelf()) return;
        auto& account = Account::MyAccount();
        if (!account.Wallet) return;
        if (home_base_guide::ShouldPointAtPlay(*account.Wallet, record.get(), failsafeAmount.Amount(),
                                               CharacterSwitchDialog::HasFinishedFTUE2()))
            playButton->pointerObj->SetActive(true);
    }

    /// A merchant's plot: the player is given its price, led to it and greeted until it is bought.
    engine::Routine UnlockMerchant(engine::Ref<BaseTileDescriptor> tile, engine::Ref<engine::Node> merchant,
                                   engine::Ref<BasePointOfInterest> pointOfInterest, const char* report,
                                   const char* mark) {
        if (auto& wallet = Account::MyAccount().Wallet) home_base_guide::TopUp(*wallet, MerchantTopUp);
        SetGlow(tile->onboardingGlow, true);
        Target(tile->GetNode());
        Report(report);
        if (pointOfInterest) pointOfInterest->TriggerlessStart();
        co_await engine::Seconds(0.15);
        ComeSeeMe(tile, merchant);
        // The price stays in the wallet until the plot is bought: a first upgrade that another guide
        // asks for on the way must not leave the player short at the fence.
        co_await engine::Until([this, tile, merchant] {
            if (!tile || Unlocked(tile)) return true;
            if (auto& wallet = Account::MyAccount().Wallet) home_base_guide::TopUp(*wallet, MerchantTopUp);
            KeepGreeting(tile, merchant);
            return false;
        });
        HideTooltip();
        if (tile) SetGlow(tile->onboardingGlow, false);
        Mark(mark);
        co_await engine::Seconds(0.33);
    }
};

engine::Ref<BasePointOfInterest> PointOfInterestUnder(const engine::Ref<BaseTileDescriptor>& tile,
                                                      const char* name) {
    if (!tile) return {};
    auto node = Util::FindInDescendants(tile->GetNode(), name);
    return node ? node->GetComponent<BasePointOfInterest>() : engine::Ref<BasePointOfInterest>{};
}

engine::Routine Cutout(engine::Ref<engine::Button> button) {
    if (!button) co_return;
    co_await TutorialCutout::ShowAndWait(button);
}

/// The opening: what the guide watches, and what it holds back until its time comes.
void Gather(Visit& visit, RoomGenerator& generator) {
    GameManager& manager = *visit.manager;
    visit.guide = manager.GetNode()->GetComponent<HomeBaseGuide>();
    if (!visit.guide) visit.guide = manager.GetNode()->AddComponent<HomeBaseGuide>();
    visit.playButton = manager.GetGameComponent<PlayButton>();
    visit.dailyChest = manager.GetGameComponent<DailyLootChest>();
    visit.talentTileDesc = TileAt(generator, TalentX, TalentY);
    visit.weaponTileDesc = TileAt(generator, WeaponX, WeaponY);
    visit.firstLockedPathTile = TileAt(generator, PathX, PathY);
    visit.cropTileDesc = TileAt(generator, CropX, CropY);
    visit.marketTileDesc = TileAt(generator, MarketX, MarketY);
    visit.talentShop = FindUnder<TalentShop>(visit.talentTileDesc);
    visit.weaponShop = FindUnder<WeaponShop>(visit.weaponTileDesc);
    visit.marketShop = FindUnder<MarketPlaceShop>(visit.marketTileDesc);
    visit.productShop = FindUnder<IAPShop>(TileAt(generator, ShopX, ShopY));
    visit.cropTile = FindUnder<CropsTile>(visit.cropTileDesc);
    visit.talentPointOfInterest = PointOfInterestUnder(visit.talentTileDesc, "PointOfInterest_Talent_FTUE");
    visit.weaponPointOfInterest = PointOfInterestUnder(visit.weaponTileDesc, "PointOfInterest_Weapon_FTUE");
    visit.talentShopUI = manager.GetGameComponent<TalentUpgradeUI>();
    visit.weaponShopUI = manager.GetGameComponent<WeaponUpgradeOverlay>();
    if (visit.talentTileDesc)
        visit.talentMerchant = Util::FindInDescendants(visit.talentTileDesc->GetNode(), "merchant");
    if (visit.weaponTileDesc) {
        visit.weaponMerchant = Util::FindInDescendants(visit.weaponTileDesc->GetNode(), "merchant");
        visit.weaponArrowPointers = Util::FindInDescendants(visit.weaponTileDesc->GetNode(), "ArrowPointers");
    }
    if (visit.playButton) visit.playButton->GetNode()->SetActive(false);
    if (visit.dailyChest) visit.dailyChest->GetNode()->SetActive(false);
    if (visit.weaponArrowPointers) visit.weaponArrowPointers->SetActive(false);
    if (visit.productShop) visit.productShop->Lock();
    if (visit.weaponShop) visit.weaponShop->Lock();
}

/// The talent trainer's plot.
engine::Routine UnlockTalentTrainer(Visit& visit) {
    if (!visit.talentTileDesc || visit.talentTileDesc->TileState != State::LOCKED) co_return;
    co_await visit.UnlockMerchant(visit.talentTileDesc, visit.talentMerchant, visit.talentPointOfInterest,
                                  "talent_shop_unlock", "talent_shop_unlocked");
    if (!visit.talentShop) visit.talentShop = FindUnder<TalentShop>(visit.talentTileDesc);
}

/// The walk into a merchant's screen: the merchant glows and is pointed at until the player opens
/// its screen (which `mark`, when given, notes as visited), and the guide leads from then on.
template <typename Shop, typename Overlay>
engine::Routine EnterMerchant(Visit& visit, engine::Ref<Shop> shop, engine::Ref<Overlay> overlay,
                              const char* mark) {
    SetGlow(shop->onboardingGlow, true);
    visit.Target(shop->onboardingGlow ? shop->onboardingGlow : shop->GetNode());
    visit.Report("talent_shop_enter");
    visit.Lead(overlay ? overlay->MainUI : engine::Ref<DynamicUI>{});
    co_await engine::While([overlay] { return overlay && overlay->MainUI && overlay->MainUI->IsHidden(); });
    // A note that points at the base's buttons (the shop's new weapon) would stand over the
    // merchant's screen: it is put away as the screen opens.
    if (TooltipManager* tooltips = TooltipManager::Find())
        if (auto note = tooltips->GetTooltip("TitleTooltip")) note->Hide();
    if (mark) visit.Mark(mark);
    if (shop) SetGlow(shop->onboardingGlow, false);
    co_await engine::Until([overlay] { return !overlay || !overlay->MainUI || overlay->MainUI->IsShown(); });
    visit.Showing(true);
    co_await engine::RealSeconds(0.15);
}

/// A first talent: the player is led into the trainer's screen and shown its upgrade button.
engine::Routine FirstTalent(Visit& visit) {
    if (!visit.talentShop || !visit.talentTileDesc || visit.talentTileDesc->TileState <= State::LOCKED ||
        Account::MyAccount().PlayerUpgradeLevel() != 0)
        co_return;
    // The first talent is paid as the plot was: a newcomer who spent every dukat on the plot can
    // still take the upgrade that the cut-out lets through.
    const int firstTalent = DataManager::Instance().GetTalentUpgradePriceFor(0);
    if (auto& wallet = Account::MyAccount().Wallet) home_base_guide::TopUp(*wallet, firstTalent);
    auto overlay = visit.talentShopUI;
    co_await EnterMerchant(visit, visit.talentShop, overlay, nullptr);
    if (auto& wallet = Account::MyAccount().Wallet) home_base_guide::TopUp(*wallet, firstTalent);
    if (overlay && overlay->upgradeButton && overlay->upgradeButton->enhancedButton) {
        co_await Cutout(overlay->upgradeButton->enhancedButton.As<engine::Button>());
        visit.Report("talent_upgrade");
    }
    visit.Showing(false);
}

/// The play button comes on, and the guide waits for the first world to have been started: until
/// then the visit ends with the scene, and the weapon steps come on a later one.
engine::Routine FirstWorld(Visit& visit) {
    if (visit.productShop) visit.productShop->Unlock();
    if (visit.playButton) {
        visit.playButton->GetNode()->SetActive(true);
        visit.playButton->StartWiggle();
    }
    co_await engine::Seconds(0.33);
    const std::string started = "world.NORMAL.realistic-warped.started";
    co_await engine::Until([started] {
        const StatCounter* counter = Account::MyAccount().Counters().GetCounter(started);
        return counter && counter->IntValue() > 0;
    });
}

/// The weapon dealer's plot.
engine::Routine UnlockWeaponDealer(Visit& visit) {
    if (visit.weaponShop) visit.weaponShop->Unlock();
    if (visit.weaponArrowPointers) visit.weaponArrowPointers->SetActive(true);
    if (!visit.weaponTileDesc || visit.weaponTileDesc->TileState != State::LOCKED) co_return;
    co_await visit.UnlockMerchant(visit.weaponTileDesc, visit.weaponMerchant, visit.weaponPointOfInterest,
                                  "weapon_shop_unlock", "weapon_shop_unlocked");
    if (!visit.weaponShop) visit.weaponShop = FindUnder<WeaponShop>(visit.weaponTileDesc);
}

/// The button of the weapon's row in the dealer's list; none when the list lacks it.
engine::Ref<engine::Button> WeaponRow(const WeaponUpgradeOverlay& overlay, const std::string& weapon) {
    const auto& list = overlay.WeaponsList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->uniqueTag == weapon) {
            if (overlay.WeaponUpgradeContainer && i < overlay.WeaponUpgradeContainer->GetNode()->ChildCount())
                return overlay.WeaponUpgradeContainer->GetNode()->Child(i)->GetComponent<engine::Button>();
            break;
        }
    return {};
}

/// Through the dealer's screen, one cut-out after the other: the weapon's row, its upgrade, the
/// way back from its description and out of the screen; then the camera shows the road ahead.
engine::Routine ShowWeaponUpgrade(Visit& visit, engine::Ref<WeaponUpgradeOverlay> overlay,
                                  std::string weapon) {
    engine::Ref<engine::Button> shotgunDesc = WeaponRow(*overlay, weapon);
    co_await engine::RealSeconds(0.1);
    co_await Cutout(shotgunDesc);
    co_await engine::RealSeconds(0.3);
    if (overlay) co_await Cutout(overlay->UpgradeButton);
    co_await engine::RealSeconds(0.3);
    if (overlay) co_await Cutout(overlay->closeDescButton);
    co_await engine::RealSeconds(0.2);
    if (overlay) co_await Cutout(overlay->closeButton);
    co_await engine::RealSeconds(0.2);
    if (visit.firstLockedPathTile) {
        SetGlow(visit.firstLockedPathTile->onboardingGlow, true);
        visit.Target(visit.firstLockedPathTile->GetNode());
    }
    co_await engine::RealSeconds(1.2);
    auto manager = visit.manager;
    if (!manager) co_return;
    if (auto camera = manager->CameraController();
        camera && visit.weaponShop && !visit.weaponShop->onboardingLeaveKeyframes.empty())
        camera->Animate(visit.weaponShop->onboardingLeaveKeyframes, false, true, 1.5f, 0.75f, {},
                        CameraAnimationMode::CUTSCENE, {}, true);
    if (auto player = manager->PlayerCharacter()) player->StopMoving();
    co_await engine::RealSeconds(3);
    visit.Report("weapon_upgrade");
}

/// A first level of the character's weapon: the player is given its price and led into the
/// dealer's screen.
engine::Routine FirstWeaponLevel(Visit& visit) {
    auto& account = Account::MyAccount();
    const auto martin = DataManager::Instance().Characters().Get("player_martin");
    const std::string weapon = martin ? martin->defaultWeapon : std::string();
    if (!visit.weaponShop || !account.EquipmentInventory ||
        account.EquipmentInventory->GetEquipmentLevel(weapon) != 0)
        co_return;
    if (account.Wallet) home_base_guide::TopUp(*account.Wallet, WeaponUpgradeTopUp);
    auto overlay = visit.weaponShopUI;
    co_await EnterMerchant(visit, visit.weaponShop, overlay, "weapon_shop");
    if (overlay) co_await ShowWeaponUpgrade(visit, overlay, weapon);
    visit.Showing(false);
}

/// The first plot of the road, paid from the runs' dukats.
engine::Routine FirstPathPlot(Visit& visit) {
    auto tile = visit.firstLockedPathTile;
    if (!tile) co_return;
    SetGlow(tile->onboardingGlow, true);
    visit.Target(tile->GetNode());
    visit.firstLockedPathHomeTile = tile->HomeTile();
    visit.failsafeAmount = MoneyAmount::For(PathFailsafe, Currency::Dukat());
    co_await engine::Until([tile, &visit] {
        if (Unlocked(tile)) return true;
        visit.PointAtPlayIfShort(visit.firstLockedPathHomeTile);
        return false;
    });
    if (tile) SetGlow(tile->onboardingGlow, false);
    co_await engine::Seconds(0.33);
}

/// The farm: the daily chest comes on, and the crop field waits for its buyer.
engine::Routine CropField(Visit& visit) {
    if (visit.dailyChest) visit.dailyChest->GetNode()->SetActive(true);
    Account::MyAccount().UserInfoData["BaseFTUE"] = "true";
    auto tile = visit.cropTileDesc;
    if (!tile || tile->TileState != State::LOCKED) co_return;
    SetGlow(tile->onboardingGlow, true);
    visit.Target(tile->GetNode());
    visit.cropHomeTile = tile->HomeTile();
    visit.failsafeAmount = MoneyAmount::For(CropFailsafe, Currency::Dukat());
    visit.Report("farm_marked");
    if (!visit.cropTile) visit.cropTile = FindUnder<CropsTile>(tile);
    if (visit.cropTile) visit.cropTile->OnboardingActive = true;
    co_await engine::Until([tile, &visit] {
        if (Unlocked(tile)) return true;
        visit.PointAtPlayIfShort(visit.cropHomeTile);
        return false;
    });
    visit.Mark("first_crop_tile_unlocked");
    if (tile) SetGlow(tile->onboardingGlow, false);
    co_await engine::Seconds(0.75);
}

/// The field's first ten corn.
engine::Routine FirstCorn(Visit& visit) {
    if (visit.cropTileDesc) visit.Report("farm_crops");
    co_await engine::Until([] {
        auto& wallet = Account::MyAccount().Wallet;
        return wallet && wallet->HasAmount(Currency::CropsCorn(), FirstCornCount);
    });
    visit.Mark("first_10_corn");
    if (visit.cropTile) visit.cropTile->OnboardingActive = false;
    co_await engine::Seconds(0.33);
}

/// The marketplace, where the corn sells: its plot, then its stall.
engine::Routine Marketplace(Visit& visit) {
    if (visit.marketTileDesc && visit.marketTileDesc->TileState <= State::LOCKED) {
        auto tile = visit.marketTileDesc;
        SetGlow(tile->onboardingGlow, true);
        visit.Target(tile->GetNode());
        visit.Report("unlock_market");
        co_await engine::Until([tile] { return !tile || Unlocked(tile); });
        if (!visit.marketShop) visit.marketShop = FindUnder<MarketPlaceShop>(tile);
        if (tile) SetGlow(tile->onboardingGlow, false);
        co_await engine::Seconds(0.33);
    }
    if (!visit.marketShop || !visit.manager) co_return;
    SetGlow(visit.marketShop->onboardingGlow, true);
    auto marketUI = visit.manager->GetGameComponent<MarketPlaceUI>();
    visit.Target(visit.marketShop->onboardingGlow ? visit.marketShop->onboardingGlow
                                                  : visit.marketShop->GetNode());
    visit.Report("sell_crops");
    co_await engine::Until(
        [marketUI] { return !marketUI || !marketUI->MainUI || marketUI->MainUI->IsShown(); });
    if (visit.marketShop) SetGlow(visit.marketShop->onboardingGlow, false);
    visit.Mark("first_corn_sold");
}

/// The guide is done: the player has no target, and the home base is recorded as learned.
void Finish(Visit& visit) {
    if (visit.manager)
        if (auto player = visit.manager->PlayerCharacter()) player->TutorialTarget = glm::vec3(0);
    auto& account = Account::MyAccount();
    if (!account.WorldProgress.empty())
        account.WorldProgress.front()->UpdateWorldProgress("home_base", 1, false, true);
    Account::SaveMyAccount();
}

engine::Routine Guide(engine::Ref<GameManager> manager) {
    if (!manager) co_return;
    if (const PlaySession* session = GameManager::Session(); session && session->IsRerun) co_return;
    co_await engine::Seconds(0.1);
    co_await engine::While([manager] {
        auto generator = manager ? manager->Generator() : engine::Ref<RoomGenerator>{};
        return manager && manager->CutscenePlaying() && !(generator && generator->IsRoomGenerated());
    });
    if (!manager) co_return;
    auto generator = manager->Generator();
    if (!generator) co_return;

    Visit visit;
    visit.manager = manager;
    Gather(visit, *generator);
    co_await UnlockTalentTrainer(visit);
    co_await FirstTalent(visit);
    co_await FirstWorld(visit);
    co_await UnlockWeaponDealer(visit);
    co_await FirstWeaponLevel(visit);
    co_await FirstPathPlot(visit);
    co_await CropField(visit);
    // Without a marketplace the farm has nowhere to sell, and the guide ends here.
    if (visit.marketTileDesc) {
        co_await FirstCorn(visit);
        co_await Marketplace(visit);
    }
    Finish(visit);
}

}  // namespace

engine::Routine HomeBaseTutorial(GameManager& manager) {
    return Guide(engine::Ref<GameManager>(&manager));
}

}  // namespace game

#include "levelgen/shops/world_service.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "actors/core/damage.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "engine/content/link_codec.h"
#include "engine/content/type_info.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "flow/feedback/edge_indicators.h"
#include "flow/feedback/run_screens.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/current_run.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "levelgen/camera_facing.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/shops/world_shop.h"
#include "levelgen/shops/world_shop_steps.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace game {

/// A booth that counts the players it served.
class TestBooth : public WorldService {
public:
    /// One update of the booth; the scene's manager would give it one each frame.
    void Tick() { InternalUpdate(); }
    int activations = 0;

protected:
    void OnActivate(PlaySession&, engine::Ref<Actor>) override { ++activations; }
};
ENGINE_REGISTER(TestBooth, WorldService);

/// A shop of numbers that counts its preparations; its run is served through `Visit`.
class TestNumberShop : public WorldShop<int> {
public:
    std::string TrackerType() const override { return "number_shop"; }
    void Visit(PlaySession& session) { OnActivate(session, {}); }
    int preparations = 0;
    bool succeed = true;

protected:
    bool PrepareItem(PlaySession& session) override {
        ++preparations;
        if (succeed) Store(session, 40 + preparations);
        return succeed;
    }
};
ENGINE_REGISTER(TestNumberShop, WorldService);

/// The picker of the number shops: it records what it was shown and is picked at once.
class TestNumberPicker : public ShopPicker<int> {
public:
    bool Show(PlaySession& session, WorldShop<int>& shop) override {
        if (const int* item = shop.GetItemFor(session)) shown.push_back(*item);
        picked = true;
        return true;
    }
    std::vector<int> shown;
};
ENGINE_REGISTER(TestNumberPicker, GameComponent);

/// The screen's edge arrows as the rules see them: it notes who holds one.
class TestIndicators : public engine::Component, public IOutOfScreenIndicators {
public:
    static void Describe(engine::TypeInfo<TestIndicators>& type) {
        type.Implements<IOutOfScreenIndicators>();
    }
    engine::Ref<engine::Component> Reserve(const engine::Ref<WorldComponent>& component,
                                           const std::string& icon, glm::vec4) override {
        holders.push_back(component);
        icons.push_back(icon);
        return engine::Ref<engine::Component>(this);
    }
    void Release(const engine::Ref<WorldComponent>& component) override { std::erase(holders, component); }
    std::vector<engine::Ref<WorldComponent>> holders;
    std::vector<std::string> icons;
};
ENGINE_REGISTER(TestIndicators, engine::Component);

/// A money changer whose walk-in the test calls itself.
class TestExchange : public ExchangeShop {
public:
    void Visit(PlaySession& session) { OnActivate(session, {}); }
};
ENGINE_REGISTER(TestExchange, ExchangeShop);

namespace {

/// The run's screens with booth dialogs that are bare nodes of the scene, shown until hidden.
class BoothDialogScreens : public RunScreens {
public:
    static inline std::function<engine::Ref<engine::Component>()> make;
    static inline int shown = 0;
    engine::Ref<engine::Component> ShowBoothDialog(const engine::Template&, const std::string&,
                                                   const std::string&, bool, WorldService&,
                                                   engine::Ref<engine::Component>,
                                                   std::function<void()>) override {
        ++shown;
        return make();
    }
};

class WorldServiceTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        EnterScene("GameplayScene");
        manager = app->ActiveScene().CreateNode("GameManager")->AddComponent<GameManager>();
        manager->UseVitalKinds({});
        generator = app->ActiveScene().CreateNode("Room Generator")->AddComponent<RoomGenerator>();
        StageInputs inputs;
        inputs.SessionSeed = 7;
        inputs.RootWorld = test::GraveyardWorld();
        ASSERT_TRUE(generator->Generate(inputs));
    }
    glm::vec3 FreeTileCentre() const {
        for (int x = 0; x < RoomGenerator::MapSize; ++x)
            for (int y = 0; y < RoomGenerator::MapSize; ++y) {
                const auto& tile = generator->GetTile(x, y);
                if (tile.Type != TileType::Void && tile.TileObject && tile.Components.empty())
                    return generator->TileToLocal(x, y);
            }
        ADD_FAILURE() << "no free tile";
        return {};
    }
    engine::Ref<TestBooth> Booth() {
        auto node = app->ActiveScene().CreateNode("booth");
        node->SetWorldPosition(FreeTileCentre());
        auto lamp = node->AddChild("lamp")->AddComponent<engine::Light>();
        lamp->intensity = 0;
        auto booth = node->AddComponent<TestBooth>();
        booth->light = lamp;
        booth->TriggerAwake();
        Step();
        return booth;
    }
    /// Ticks of the booth, each as long as the last frame (1/60 s). The scene is not stepped: its
    /// manager, which has no vital kinds here, would give the scene up after a while.
    void Run(const engine::Ref<TestBooth>& booth, int frames) {
        for (int i = 0; i < frames; ++i)
            booth->Tick();
    }
    engine::Ref<GameManager> manager;
    engine::Ref<RoomGenerator> generator;
};

TEST_F(WorldServiceTest, OpensASecondAfterItIsMadeAndItsLightFollowsTheSmoothPhase) {
    auto booth = Booth();
    Run(booth, 50);
    EXPECT_FALSE(booth->IsOpen());
    EXPECT_FLOAT_EQ(booth->light->intensity, 0);
    Run(booth, 12);
    ASSERT_TRUE(booth->IsOpen());
    // Half way through the half second of its transition the light is at half of its 10.
    const float start = booth->OpenPhase();
    int frames = 0;
    while (booth->OpenPhase() < 0.5f && frames < 60) {
        Run(booth, 1);
        ++frames;
    }
    EXPECT_NEAR(frames, 15 - start * 30, 1.5);
    EXPECT_NEAR(booth->light->intensity, 10 * (3 * 0.25f - 2 * 0.125f), 0.8f);
    Run(booth, 30);
    EXPECT_FLOAT_EQ(booth->light->intensity, 10);
}

TEST_F(WorldServiceTest, ClosesWhileAZombieIsOnItsTileAndChangesAtMostOnceASecond) {
    auto booth = Booth();
    // Open at a second, and free to change again a second later.
    Run(booth, 125);
    ASSERT_TRUE(booth->IsOpen());
    LevelTile* tile = booth->CurrentTile();
    ASSERT_NE(tile, nullptr);
    tile->Teams[static_cast<int>(Team::Bad)].push_back({});
    Run(booth, 2);
    EXPECT_FALSE(booth->IsOpen());
    // Gone at once, but the booth waits out its second before it opens again.
    tile->Teams[static_cast<int>(Team::Bad)].clear();
    Run(booth, 50);
    EXPECT_FALSE(booth->IsOpen());
    Run(booth, 15);
    EXPECT_TRUE(booth->IsOpen());
}

TEST_F(WorldServiceTest, AnOpenBoothHoldsAnEdgeArrowUntilAZombieOrALockClosesIt) {
    // The scene names the pool by its node, whose first component is its rectangle on the screen.
    auto pool = app->ActiveScene().CreateNode("indicators");
    manager->OOSIndicatorsPool = pool->AddComponent<engine::RectTransform>();
    auto indicators = pool->AddComponent<TestIndicators>();
    auto booth = Booth();
    booth->indicatorIcon = "shop";
    booth->useIndicatorWhenOpen = true;
    Run(booth, 65);
    ASSERT_TRUE(booth->IsOpen());
    ASSERT_EQ(indicators->holders.size(), 1u);
    EXPECT_EQ(indicators->holders[0], engine::Ref<WorldComponent>(booth));
    EXPECT_EQ(indicators->icons[0], "shop");

    LevelTile* tile = booth->CurrentTile();
    ASSERT_NE(tile, nullptr);
    tile->Teams[static_cast<int>(Team::Bad)].push_back({});
    Run(booth, 65);
    EXPECT_FALSE(booth->IsOpen());
    EXPECT_TRUE(indicators->holders.empty());
    tile->Teams[static_cast<int>(Team::Bad)].clear();
    Run(booth, 65);
    ASSERT_TRUE(booth->IsOpen());
    EXPECT_EQ(indicators->holders.size(), 1u) << "open again, it asks again";
    booth->Lock();
    EXPECT_TRUE(indicators->holders.empty());
    EXPECT_EQ(indicators->icons.size(), 2u);
}

// The glow before the counter shows only while the booth is open, and fades in with the opening
// through the tint that the renderer draws it with.
TEST_F(WorldServiceTest, TheGlowBeforeTheCounterFadesInWithTheOpening) {
    auto booth = Booth();
    auto glow = booth->Owner().AddChild("glow")->AddComponent<engine::Model>();
    glow->model = "models/effects/booth_glow";
    glow->Build();
    glow->Owner().SetActive(false);
    booth->glow = glow;
    const auto tint = [&] { return glow->MaterialInstance().GetColor(engine::MaterialProperty::Color); };
    Run(booth, 50);
    EXPECT_FALSE(glow->Owner().ActiveSelf()) << "closed, it does not glow";
    Run(booth, 12 + 10);
    ASSERT_TRUE(booth->IsOpen());
    EXPECT_TRUE(glow->Owner().ActiveSelf());
    EXPECT_GT(tint().w, 0);
    EXPECT_LT(tint().w, 1);
    Run(booth, 40);
    EXPECT_EQ(tint(), booth->GlowColor);
    booth->Lock();
    Run(booth, 60);
    EXPECT_FALSE(glow->Owner().ActiveSelf());
}

TEST_F(WorldServiceTest, TheSignsGlowingPartLightsWithThePhaseAndItsOtherPartsStayAsTheyAre) {
    auto booth = Booth();
    auto sign = booth->Owner().AddChild("sign")->AddComponent<engine::Model>();
    sign->model = "models/talent_sign";
    sign->Build();
    const auto parts = sign->Renderers();
    ASSERT_EQ(parts.size(), 2u) << "the board and the face that glows";
    booth->sign = sign;
    booth->emissionMax = 0.3f;
    const auto glowOf = [](const engine::Ref<engine::MeshRenderer>& part) {
        return part->material ? part->material->GetColor("emission", glm::vec4(0)).w : 0.0f;
    };
    // An index beyond the sign's parts lights nothing, and the booth goes on.
    booth->signGlowMaterialIndex = 2;
    Run(booth, 65 + 45);
    ASSERT_TRUE(booth->IsOpen());
    for (const auto& part : parts)
        EXPECT_EQ(glowOf(part), 0);
    booth->Lock();
    Run(booth, 60);

    booth->signGlowMaterialIndex = 1;
    booth->Unlock();
    Run(booth, 15);
    const float halfway = glowOf(parts[1]);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 0.3f);
    Run(booth, 30);
    EXPECT_FLOAT_EQ(glowOf(parts[1]), 0.3f);
    EXPECT_EQ(glowOf(parts[0]), 0) << "the board does not glow";
    EXPECT_NE(parts[0]->material, parts[1]->material) << "the face glows with a material of its own";
    booth->Lock();
    Run(booth, 60);
    EXPECT_EQ(glowOf(parts[1]), 0);
}

TEST_F(WorldServiceTest, ALockTurnsAnOpeningBackAndHoldsUntilUnlocked) {
    auto booth = Booth();
    Run(booth, 65);
    ASSERT_TRUE(booth->IsOpen());
    Run(booth, 5);
    const float midway = booth->OpenPhase();
    ASSERT_GT(midway, 0);
    booth->Lock();
    Run(booth, 3);
    EXPECT_LT(booth->OpenPhase(), midway);
    Run(booth, 120);
    EXPECT_FALSE(booth->IsOpen());
    EXPECT_TRUE(booth->IsLocked());
    EXPECT_LE(booth->OpenPhase(), 0);
    booth->Unlock();
    EXPECT_TRUE(booth->IsOpen());
    EXPECT_FALSE(booth->IsLocked());
}

TEST_F(WorldServiceTest, AShopPreparesItsOfferOnceARunAndTriesAgainAfterAFailure) {
    auto run = WarpedRun(1);
    CurrentRun::Replace(run, false);
    auto picker = app->ActiveScene().CreateNode("picker")->AddComponent<TestNumberPicker>();
    auto node = app->ActiveScene().CreateNode("shop");
    node->SetWorldPosition(FreeTileCentre());
    auto shop = node->AddComponent<TestNumberShop>();
    shop->TriggerAwake();
    Step();
    ASSERT_TRUE(shop->ShopTracker);
    EXPECT_EQ(shop->ShopTracker->Type, "number_shop");
    EXPECT_EQ(run->ShopsGenerated, 1);

    shop->succeed = false;
    shop->Visit(*run);
    Step();
    EXPECT_EQ(shop->GetItemFor(*run), nullptr);
    EXPECT_TRUE(picker->shown.empty());

    shop->succeed = true;
    shop->Visit(*run);
    Step();
    shop->Visit(*run);
    Step();
    EXPECT_EQ(shop->preparations, 2);
    EXPECT_EQ(picker->shown, (std::vector<int>{42, 42}));

    // Another run gets an offer of its own.
    auto next = WarpedRun(1);
    CurrentRun::Replace(next, false);
    shop->Visit(*next);
    Step();
    EXPECT_EQ(shop->preparations, 3);
    ASSERT_NE(shop->GetItemFor(*next), nullptr);
    EXPECT_EQ(*shop->GetItemFor(*next), 43);
}

class BoothDialogTest : public WorldServiceTest {
protected:
    void SetUp() override {
        BoothDialogScreens::shown = 0;
        BoothDialogScreens::make = [this] {
            auto light = app->ActiveScene().CreateNode("dialog")->AddComponent<engine::Light>();
            return engine::Ref<engine::Component>(light.Get());
        };
        RunScreens::SetMaker([](GameRegistry*) { return std::make_unique<BoothDialogScreens>(); });
        WorldServiceTest::SetUp();
    }
    void TearDown() override {
        RunScreens::SetMaker(nullptr);
        BoothDialogScreens::make = nullptr;
        WorldServiceTest::TearDown();
    }
    /// A money changer on a free tile, or beside the one given.
    engine::Ref<TestExchange> Changer(const engine::Ref<TestExchange>& beside = {}) {
        auto node = app->ActiveScene().CreateNode("changer");
        node->SetWorldPosition(beside ? beside->Owner().WorldPosition() + glm::vec3(2.5f, 0, 0)
                                      : FreeTileCentre());
        auto booth = node->AddComponent<TestExchange>();
        // Any template that loads will do: the screens here show a bare node for it.
        booth->dialogTemplate = "templates/chests/medic_cabinet";
        booth->TriggerAwake();
        Step();
        return booth;
    }
};

TEST_F(BoothDialogTest, BesideABoothWhoseDialogShowsAnotherOpensNoneUntilItCloses) {
    auto run = WarpedRun(1);
    CurrentRun::Replace(run, false);
    auto first = Changer();
    auto second = Changer(first);
    first->Visit(*run);
    ASSERT_EQ(BoothDialogScreens::shown, 1);
    ASSERT_TRUE(first->dialog);

    // The second booth neither opens its dialog nor counts a visit while the first one shows.
    second->Visit(*run);
    first->Visit(*run);
    EXPECT_EQ(BoothDialogScreens::shown, 1);
    EXPECT_FALSE(second->dialog);
    EXPECT_LT(second->ShopTracker->Visited, 0);

    // Once the first has closed, the second opens.
    first->dialog->Owner().SetActive(false);
    second->Visit(*run);
    EXPECT_EQ(BoothDialogScreens::shown, 2);
    EXPECT_TRUE(second->dialog);
    EXPECT_GE(second->ShopTracker->Visited, 0);
}

TEST_F(WorldServiceTest, TheWeaponDealerOffersReachedWeaponsAndShopWeaponsOnlyOnceOwned) {
    auto& account = Account::MyAccount();
    auto latest = account.GetLatestUnlockedWorld(0);
    const int progress = latest ? latest->ProgressionIndex : 0;
    std::shared_ptr<EquipmentItem> unownedShopWeapon;
    for (const auto& item : DataManager::Instance().Equipment().GetItemsFor(EquipmentSlotType::MainWeapon)) {
        const auto* weapon = dynamic_cast<const WeaponEquipment*>(item.get());
        if (weapon && !weapon->abilityWeapon && weapon->showInShop && weapon->minWorldUnlocked <= progress &&
            !account.EquipmentInventory->IsOwned(weapon->uniqueTag))
            unownedShopWeapon = item;
    }
    const auto offer = WeaponShop::OfferFor(account);
    for (const auto& item : offer) {
        const auto* weapon = dynamic_cast<const WeaponEquipment*>(item.get());
        ASSERT_NE(weapon, nullptr);
        EXPECT_FALSE(weapon->abilityWeapon) << weapon->uniqueTag;
        EXPECT_LE(weapon->minWorldUnlocked, progress) << weapon->uniqueTag;
        EXPECT_TRUE(!weapon->showInShop || account.EquipmentInventory->IsOwned(weapon->uniqueTag))
            << weapon->uniqueTag;
    }
    if (!unownedShopWeapon) GTEST_SKIP() << "every reached shop weapon is owned";
    const auto listed = [](const auto& list, const auto& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    EXPECT_FALSE(listed(offer, unownedShopWeapon));
    account.EquipmentInventory->AddEquipment(*unownedShopWeapon, false, 0);
    EXPECT_TRUE(listed(WeaponShop::OfferFor(account), unownedShopWeapon));
}

}  // namespace
}  // namespace game

namespace game {

// The stage builder turns a tile to fit the path; what is laid to show its front (a booth, the
// fortune wheel, a medical cabinet, a weapon crate) goes round with the tile but keeps the facing
// it was laid with. A booth faces the camera, with the spot the player walks into on the camera's
// side; a cabinet or a crate faces as it does on the same tile unturned.
TEST(BoothFacing, WhatShowsItsFrontKeepsItsFacingOnATurnedTile) {
    std::set<std::string> turnedBooths;
    // The laid facing of each marked object of each tile, and whether an unturned (1) and a
    // turned (2) tile held it.
    std::map<std::string, std::pair<glm::vec3, int>> laid;
    for (int32_t seed = 1; seed <= 30; ++seed)
        for (const char* kit : {"templates/kits/graveyard", "templates/kits/rooftops"}) {
            test::GeneratedStage stage(seed, 0, 0, test::GraveyardWorld(kit));
            ASSERT_TRUE(stage.built) << kit << " seed " << seed;
            for (const auto& marked : stage.gen->RoomRoot->GetComponentsInChildren<CameraFacing>(true)) {
                auto tile = marked->GetNode()->GetComponentInParent<GenTileDescriptor>();
                ASSERT_TRUE(tile && tile->dynamicContent);
                const bool turned = (tile->dynamicContent->WorldRotation() * glm::vec3(0, 0, 1)).z < 0.99f;
                const glm::vec3 forward = marked->Owner().WorldRotation() * glm::vec3(0, 0, 1);
                SCOPED_TRACE(std::string(kit) + " seed " + std::to_string(seed) + " " + marked->Owner().name);
                if (auto booth = marked->GetNode()->GetComponentInChildren<WorldService>(true)) {
                    if (!turned) continue;
                    turnedBooths.insert(engine::Types::Of(*booth)->name);
                    EXPECT_NEAR(forward.x, 0, 1e-4f);
                    EXPECT_NEAR(forward.z, 1, 1e-4f);
                    EXPECT_LT(booth->Owner().WorldPosition().z, marked->Owner().WorldPosition().z - 1);
                    continue;
                }
                // "Tile_3_4_Main_[2]_graveyard_lanterns_IN_NORTH": the tile's own name after the step.
                std::string name = tile->Owner().name;
                name = name.substr(name.find("]_") + 2);
                name = name.substr(0, name.find("_IN_")) + "/" + marked->Owner().name;
                auto& [facing, seen] = laid.try_emplace(name, forward, 0).first->second;
                seen |= turned ? 2 : 1;
                EXPECT_LT(glm::length(facing - forward), 1e-3f) << name;
            }
        }
    EXPECT_GE(turnedBooths.size(), 3u) << "these seeds turned too few booths' tiles";
    EXPECT_TRUE(std::any_of(laid.begin(), laid.end(), [](const auto& each) {
        return each.second.second == 3;
    })) << "no cabinet or crate stood on its tile both turned and unturned";
}

}  // namespace game

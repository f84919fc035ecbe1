// How Martin looks: his skin from the character's data, what he wears of his equipment, and the
// tip that tells a new player how his charged ability goes off.
#include "player_fixture.h"

#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "actors/abilities/player_ability.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "engine/graphics/mesh_renderer.h"
#include "flow/session/play_session.h"
#include "support/log_guard.h"

namespace game::player_test {
namespace {

using PlayerLooks = PlayerTest;

TEST_F(PlayerLooks, MartinWearsHisDefaultSkinAndRefusesSkinsThatAreNotHisOrThatHeLacks) {
    auto& martin = SpawnPlayer();
    EXPECT_EQ(martin.availableSkins, std::vector<std::string>{"martin-pajamas"});
    EXPECT_TRUE(martin.SkinSupportsEquipment());
    auto& skins = DataManager::Instance().CharacterSkins();
    ASSERT_TRUE(skins.Get("survivor-camo"));
    {
        test::ExpectLoggedError error("Skin 'survivor-camo' isn't for character 'player_martin'!");
        EXPECT_FALSE(martin.ApplySkin(*skins.Get("survivor-camo")));
        EXPECT_EQ(error.Count(), 1);
    }
    {
        CharacterSkin tuxedo;
        tuxedo.TargetCharacter = "player_martin";
        tuxedo.SkinTag = "martin-tuxedo";
        test::ExpectLoggedError error(
            "Character 'player_martin' doesn't have the skin resources for 'martin-tuxedo'!");
        EXPECT_FALSE(martin.ApplySkin(tuxedo));
        EXPECT_EQ(error.Count(), 1);
    }
    EXPECT_TRUE(martin.ApplySkin(*skins.Get("martin-pajamas")));
}

TEST_F(PlayerLooks, ACapSitsOnTheHeadAndAVestBendsWithTheBodyUntilEachIsTakenOff) {
    auto& martin = SpawnPlayer();
    ASSERT_TRUE(martin.Session() && martin.Session()->Account);
    EquipmentInventory& inventory = *martin.Session()->Account->EquipmentInventory;
    auto& equipment = DataManager::Instance().Equipment();
    const auto cap = equipment.Get("cap"), vest = equipment.Get("vest");
    ASSERT_TRUE(cap && vest);
    ASSERT_TRUE(inventory.EquipItem(*cap, true, true, &martin));
    ASSERT_TRUE(inventory.EquipItem(*vest, true, true, &martin));
    auto model = martin.Owner().Find("SKIN_martin-pajamas")->GetComponent<engine::Model>();
    ASSERT_TRUE(model);
    const auto worn = martin.WornVisuals();
    ASSERT_EQ(worn.size(), 2u);
    EXPECT_EQ(worn[0]->Parent(), model->Bone("head").Get());
    // The vest's chest piece rides on Martin's own spine bone.
    auto spine = model->Bone("spine");
    bool vestOnSpine = false;
    for (std::size_t i = 0; i < spine->ChildCount(); ++i)
        vestOnSpine = vestOnSpine || (spine->Child(i)->name == "spine" &&
                                      spine->Child(i)->GetComponent<engine::MeshRenderer>());
    EXPECT_TRUE(vestOnSpine);
    // Putting the same cap on again shows no second one; taking it off leaves only the vest.
    martin.EquipmentChange(nullptr, inventory.GetEquippedItem(EquipmentSlotType::Head));
    EXPECT_EQ(martin.WornVisuals().size(), 2u);
    ASSERT_TRUE(inventory.UnequipItem(*cap, &martin));
    ASSERT_EQ(martin.WornVisuals().size(), 1u);
    EXPECT_EQ(martin.WornVisuals()[0], worn[1]);
}

/// Martin with the stick, in a run of the first world's first stage: the tip shows as soon as he
/// is charged, which he is when the stage starts.
class AbilityTip : public PlayerLooks {
protected:
    void SetUp() override {
        PlayerLooks::SetUp();
        martin = &SpawnPlayer();
        Stick();
        Step();
        ASSERT_TRUE(martin->Session() && martin->Ability());
        ASSERT_EQ(martin->Session()->WorldTag, DataManager::Instance().ProgressionWorlds()[0]->Tag);
        ASSERT_EQ(martin->Session()->Stage, 0);
    }
    /// A click fires the ability; then it charges fully again.
    void DashAndRecharge() {
        Stick().PointerDown(1, {300, 300}, false);
        Stick().PointerUp(1);
        Step();
        Run(martin->Ability()->cooldown + 0.6f);
    }
    PlayerController* martin = nullptr;
};

TEST_F(AbilityTip, TheFirstStageOfTheFirstWorldTellsAtMostThriceHowTheChargedAbilityGoesOff) {
    EXPECT_EQ(martin->AbilityTipText(), "Lift finger to dash");
    EXPECT_EQ(martin->AbilityTipsShown(), 1);
    Run(1);
    EXPECT_EQ(martin->AbilityTipsShown(), 1) << "once shown, it stays until the ability goes off";
    for (int dash = 0; dash < 4; ++dash)
        DashAndRecharge();
    EXPECT_EQ(martin->AbilityTipsShown(), 3);
}

TEST_F(AbilityTip, OtherStagesAndWorldsDoNotTellIt) {
    struct Case {
        const char* what;
        std::string world;
        int32_t stage;
    };
    const std::string firstWorld = martin->Session()->WorldTag;
    for (const Case& c : {Case{"a later stage", firstWorld, 1}, Case{"another world", "graveyard", 0}}) {
        SCOPED_TRACE(c.what);
        martin->Session()->WorldTag = c.world;
        martin->Session()->Stage = c.stage;
        DashAndRecharge();
        DashAndRecharge();
        EXPECT_EQ(martin->AbilityTipsShown(), 1);
    }
}

TEST_F(AbilityTip, TheTipWaitsWhileAPickerIsOpen) {
    for (bool* picker : {&manager->IsInPerkPicker, &manager->IsInWeaponPicker}) {
        const int32_t before = martin->AbilityTipsShown();
        *picker = true;
        DashAndRecharge();
        EXPECT_EQ(martin->AbilityTipsShown(), before);
        *picker = false;
        Step();
        EXPECT_EQ(martin->AbilityTipsShown(), before + 1);
    }
}

}  // namespace
}  // namespace game::player_test

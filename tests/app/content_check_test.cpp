// `deadacre --check-content` on damaged copies of the game's content: each damage is refused, with
// the file and the place inside it named. The cases share one copy of the content, and each puts
// back what it damaged.
#include "support/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;

class ContentCheck : public testing::Test {
public:
    static void SetUpTestSuite() {
        folder = new test::TempFolder();
        fs::create_directories(folder->path);
        fs::copy(std::getenv("DEADACRE_CONTENT"), Content(), fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static fs::path Content() { return folder->path / "content"; }

    /// Keeps a file's text, to be put back at the end of the case (or removed, when it was none).
    void Keep(const std::string& file) {
        if (kept.contains(file)) return;
        kept[file] =
            fs::exists(Content() / file) ? test::FileText(Content() / file) : std::optional<std::string>();
    }
    void Write(const std::string& file, const std::string& text) {
        Keep(file);
        std::ofstream(Content() / file, std::ios::binary) << text;
    }
    /// Cut short as a full disk leaves a file: 200 bytes, padded with zeros when it was shorter.
    void CutShort(const std::string& file) {
        Keep(file);
        fs::resize_file(Content() / file, 200);
    }
    void Remove(const std::string& file) {
        Keep(file);
        fs::remove(Content() / file);
    }
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = test::FileText(Content() / file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        Write(file, text.replace(at, from.size(), to));
    }
    void PutBack() {
        for (const auto& [file, text] : kept) {
            if (text)
                std::ofstream(Content() / file, std::ios::binary) << *text;
            else
                fs::remove(Content() / file);
        }
        kept.clear();
    }
    void TearDown() override { PutBack(); }

    static test::Ended Check() {
        return test::Run(DEADACRE_PROGRAM, {"--check-content"}, {"DEADACRE_CONTENT=" + Content().string()});
    }

    static test::TempFolder* folder;
    std::map<std::string, std::optional<std::string>> kept;
};

test::TempFolder* ContentCheck::folder = nullptr;

TEST_F(ContentCheck, SoundContentPassesAndTheCheckPrintsOnlyItsFindings) {
    const auto checked = Check();
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.out.find("info:"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("deadacre: the content at " + Content().string() + " is sound\n"),
              std::string::npos)
        << checked.out;
}

// Files that the game reads only once a run needs them: cut short, each is named, at its root.
TEST_F(ContentCheck, EveryFileCutShortIsNamed) {
    std::vector<std::string> files = {"data/actor-actions.json", "data/actor-effects.json",
                                      "data/powerups.json", "data/sounds/zombie_death.json"};
    for (const char* folder : {"data/effects", "data/actions", "data/frontend/events"})
        for (const auto& entry : fs::directory_iterator(Content() / folder)) {
            // A file of 200 bytes or fewer is not cut, and one of 201 loses only its last line
            // break: both are sound still.
            const std::string text = test::FileText(entry.path());
            if (text.find_first_not_of(" \r\n", 200) == std::string::npos) continue;
            files.push_back(fs::relative(entry.path(), Content()).generic_string());
        }
    ASSERT_GT(files.size(), 40u);
    for (const auto& file : files)
        CutShort(file);
    const auto checked = Check();
    EXPECT_EQ(checked.status, 1);
    for (const auto& file : files)
        EXPECT_NE(("\n" + checked.err).find("\n" + file + ": /: "), std::string::npos) << file << "\n"
                                                                                       << checked.err;
}

TEST_F(ContentCheck, AReferenceToNothingIsNamedWithItsFileAndField) {
    const struct {
        std::function<void(ContentCheck&)> damage;
        std::string fault;
    } cases[] = {
        // A model that a tile of the rooftops names, which every stage there would miss.
        {[](ContentCheck& check) { check.Remove("models/ac_unit.json"); },
         "templates/tiles/rooftops/roof_outside_plant.json: /children/content/children/car/Model/model: no "
         "file "
         "models/ac_unit.json for 'models/ac_unit'"},
        // An index that the game reads by its own path, which no other file names.
        {[](ContentCheck& check) { check.Remove("data/actor-actions.json"); },
         "data/actor-actions.json: /: cannot be read"},
        {[](ContentCheck& check) { check.Write("data/powerups.json", R"({"type": "ActorEffectIndex"})"); },
         "data/powerups.json: /: is not of the expected kind"},
        {[](ContentCheck& check) { check.Remove("clips/zombie.animator.json"); },
         "templates/actors/zombie.json: /children/Model/Animator/controller: no file "
         "clips/zombie.animator.json for "
         "'zombie'"},
        // A record inside a data file is held to its field list too.
        {[](ContentCheck& check) { check.Remove("templates/equipment/cap.json"); },
         "data/equipment.json: /passives/0/visualTemplate: no file templates/equipment/cap.json for "
         "'equipment/cap'"},
        {[](ContentCheck& check) { check.Replace("stages/home_base.json", "\"put base_field\"", "\"put\""); },
         "stages/home_base.json: /0/generator-script: "},
        {[](ContentCheck& check) {
             check.Replace("data/items.json", "\"sounds/ui/belt_equip\"", "\"sounds/ui/belt_eqip\"");
         },
         "data/items.json: /equipItemSound: no file sounds/ui/belt_eqip.json for 'sounds/ui/belt_eqip'"},
        // A plate that works no spikes, or calls spikes that are not there.
        {[](ContentCheck& check) {
             check.Replace("templates/traps/spike_plate.json", "\"onPress\": [\"Spikes:ExtendNow\"],", "");
         },
         "templates/traps/spike_plate.json: /children/Plate/PressurePlateController/onPress: is required"},
        {[](ContentCheck& check) {
             check.Replace("templates/traps/spike_plate.json", "\"Spikes:ExtendNow\"",
                           "\"Spikes/Bed:ExtendNow\"");
         },
         "templates/traps/spike_plate.json: /children/Plate/PressurePlateController/onPress/0: "
         "'Spikes/Bed' has no handler 'ExtendNow'"},
        {[](ContentCheck& check) { check.Write("models/stray.txt", "left over"); },
         "models/stray.txt: /: nothing reads this file"},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.fault);
        fault.damage(*this);
        const auto checked = Check();
        EXPECT_EQ(checked.status, 1);
        EXPECT_NE(checked.err.find(fault.fault), std::string::npos) << checked.err;
        PutBack();
    }
}

// Powers that only work for a time: without it, each is refused at the field that lacks it.
TEST_F(ContentCheck, APowerWithoutTheTimeItNeedsIsNamedWithItsField) {
    // An ability that ends before its cusp lands its work.
    Replace("data/abilities/kick.json", "\"DefaultDuration\": 0.5", "\"DefaultDuration\": 0.1");
    // A decoy that a dash leaves, and one that a turret carries, with no time to stand.
    Replace("data/abilities/decoy-dash.json", ", \"duration\": 3", "");
    Replace("data/abilities/spawn-turret.json", "\"lifetimeOverride\": 10,",
            "\"turretTaunt\": \"templates/abilities/taunt_dummy\",");
    // A slide, periodic props and an impact's decoy, each without a duration.
    Write("data/effects/test-slide.json", R"({"type": "LandSlideEffect"})");
    Write(
        "data/effects/test-barrels.json",
        R"({"type": "SpawnPropsEffect", "propTemplate": "templates/props/landmine", "periodicSpawning": true})");
    Write("data/effects/test-taunt.json",
          R"({"type": "TauntOnImpactEffect", "tauntTargetTemplate": "templates/abilities/taunt_dummy",
              "tauntEffect": "data/effects/status-taunted"})");
    const auto checked = Check();
    EXPECT_EQ(checked.status, 1);
    for (const char* fault : {
             "data/abilities/kick.json: /DefaultDuration: 0.1 s ends before the ability's work",
             "data/abilities/decoy-dash.json: /duration: ",
             "data/abilities/spawn-turret.json: /lifetimeOverride: needs a time above 0",
             "data/effects/test-slide.json: /DefaultDuration: needs a duration above 0",
             "data/effects/test-barrels.json: /DefaultDuration: needs a duration above 0",
             "data/effects/test-taunt.json: /durationMax: needs a duration above 0",
         })
        EXPECT_NE(checked.err.find(fault), std::string::npos) << fault << "\n" << checked.err;
}

// Enemy moves whose defaults do nothing: each is refused at the field that holds the zero.
TEST_F(ContentCheck, AnEnemyMoveThatWouldDoNothingIsNamedWithItsField) {
    for (const char* kind :
         {"ProjectileWaveAction", "GolfFireBurst", "RooftopBossBurstAttack", "GolfFireSpin", "BullRush"})
        Write(std::string("data/actions/test-") + kind + ".json",
              std::string(R"({"type": ")") + kind + R"(", "Tag": "test-)" + kind + R"("})");
    Write("data/actions/test-summon.json",
          R"({"type": "SpawnZombieAction", "Tag": "test-summon", "DefaultDuration": 1, "countMax": 0})");
    Write(
        "data/actions/test-spew.json",
        R"({"type": "ConeAttackAction", "Tag": "test-spew", "DefaultDuration": 1, "coneDirection": [0, 0, 0]})");
    const auto checked = Check();
    EXPECT_EQ(checked.status, 1);
    for (const char* fault : {
             "data/actions/test-ProjectileWaveAction.json: /DefaultDuration: needs a duration above 0",
             "data/actions/test-GolfFireBurst.json: /DefaultDuration: needs a duration above 0",
             "data/actions/test-RooftopBossBurstAttack.json: /DefaultDuration: needs a duration above 0",
             "data/actions/test-GolfFireSpin.json: /DefaultDuration: needs a duration above 0",
             "data/actions/test-BullRush.json: /DefaultDuration: needs a duration above 0",
             "data/actions/test-summon.json: /countMax: must not be zero",
             "data/actions/test-spew.json: /coneDirection: must not be zero",
         })
        EXPECT_NE(checked.err.find(fault), std::string::npos) << fault << "\n" << checked.err;
}

// An enricher that would place no event, and a key gate with more keys than chests to hide them in,
// which would stay shut for good: each is refused at its field.
TEST_F(ContentCheck, AnEnricherThatCouldLeaveAStageUnfinishableIsNamedWithItsField) {
    Replace("data/enrichers/key_gate.json", "\"keyCount\": 2", "\"keyCount\": 5");
    Replace("data/enrichers/horde.json", "\"Event\": \"templates/events/horde\",", "");
    const auto checked = Check();
    EXPECT_EQ(checked.status, 1);
    for (const char* fault : {
             "data/enrichers/key_gate.json: /keyCount: keyCount 5 is above chestCount 4",
             "data/enrichers/horde.json: /Event: is required",
         })
        EXPECT_NE(checked.err.find(fault), std::string::npos) << fault << "\n" << checked.err;
}

// A chest whose loot would never drop, one that cannot be used again where the player comes back,
// and one without the curves of its opening: each is refused at its field.
TEST_F(ContentCheck, AChestThatCouldNotOpenAsItShouldIsNamedWithItsField) {
    Replace("templates/chests/loot_chest.json", "\"dropTimeout\": 0.6", "\"dropTimeout\": 0");
    Replace("templates/chests/powerup_chest.json", "\"dropTimeout\": 0.6", "\"dropTimeout\": 1.5");
    Replace("templates/chests/weapon_chest.json", "\"reusable\": true", "\"reusable\": false");
    Replace("templates/chests/ammo_chest.json", "\"reusable\": true,", "");
    Replace("templates/chests/ammo_chest.json", "\"glowScale\": [[0, 0.1], [0.5, 1.4], [1, 0.6]],", "");
    // A tile that changes a chest it takes from a template is held to the same rules.
    Replace("templates/tiles/graveyard/graveyard_crypt.json",
            "\"template\": \"templates/chests/loot_chest\",",
            "\"template\": \"templates/chests/loot_chest\", \"LootChest\": {\"dropTimeout\": -1},");
    const auto checked = Check();
    EXPECT_EQ(checked.status, 1);
    for (const char* fault : {
             "templates/chests/loot_chest.json: /LootChest/dropTimeout: 0 never drops the loot",
             "templates/chests/powerup_chest.json: /PowerUpChest/dropTimeout: 1.5 comes after the opening's "
             "end",
             "templates/chests/weapon_chest.json: /WeaponChest/reusable: ",
             "templates/chests/ammo_chest.json: /AmmoChest/reusable: ",
             "templates/chests/ammo_chest.json: /AmmoChest/glowScale: is required",
             "templates/tiles/graveyard/graveyard_crypt.json: "
             "/children/content/children/static/children/loot_chest/"
             "LootChest/dropTimeout: -1 never drops the loot",
         })
        EXPECT_NE(checked.err.find(fault), std::string::npos) << fault << "\n" << checked.err;
}

// A drone that circles nowhere, a blade that could never cut, an action with nothing to do, and a
// perk and a scrap that would make no drone: each is refused at its field.
TEST_F(ContentCheck, ADroneThatCouldNotFightIsNamedWithItsField) {
    Replace("templates/actors/saw_drone.json", "\"orbitRadius\": 2.5", "\"orbitRadius\": 0");
    Replace("templates/actors/saw_drone.json", "\"SphereCollider\": {\"radius\": 0.4, \"isTrigger\": true},",
            "");
    Replace("templates/actors/saw_drone.json", "\"Action\": \"data/actions/drone-mortar\",", "");
    Replace("data/effects/perk-saw-drone.json", "templates/actors/saw_drone", "templates/props/landmine");
    Replace("templates/props/drone_scrap.json", "templates/actors/saw_drone", "templates/props/landmine");
    const auto checked = Check();
    EXPECT_EQ(checked.status, 1);
    for (const char* fault : {
             "templates/actors/saw_drone.json: /DroneController/orbitRadius: an orbiting drone needs a "
             "radius",
             "templates/actors/saw_drone.json: /DroneController/droneWeapons/0: the weapon's part has no "
             "trigger",
             "templates/actors/saw_drone.json: /DroneController/availableActions/0/Action: ",
             "data/effects/perk-saw-drone.json: /mortarDroneTemplate: names a template without a "
             "DroneController",
             "templates/props/drone_scrap.json: /DroneScrap/droneTemplate: names a template without a "
             "DroneController",
         })
        EXPECT_NE(checked.err.find(fault), std::string::npos) << fault << "\n" << checked.err;
}

}  // namespace

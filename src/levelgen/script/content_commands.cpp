/*
 * Puts content into a stage from script lines: tiles, walls, enemies and the rewards they carry.
 * Parse checks a command's words and keeps the outcome in the command object; Execute applies it
 * later, mostly to the tile under the cursor, with flags that say whether the map, the tiles or
 * the spawns are being worked on. Commands affect each other through the shared
 * ScriptedGeneratorState. A spawn refills LastSpawn, which promote and drop then change, so both
 * must follow a spawn in the script.
 */
#include "actors/core/actor_index.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "effects/powerups/powerup.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_effects.h"
#include "enemies/boss_spawner_task.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "levelgen/fillers.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/room_generator.h"
#include "levelgen/script/script_commands.h"
#include "levelgen/script/script_state.h"
#include "levelgen/sg_util.h"
#include "levelgen/tile_descriptor.h"

#include <fmt/format.h>

namespace game {
namespace {

using Definition = ScriptedGenerator::CommandParameterDefinition;

// Turns a missing kit into an exception, so callers can work with a plain reference and need no
// null test of their own.
KitDescriptor& KitOf(RoomGenerator& rgen) {
    auto kit = rgen.Kit();
    if (!kit) throw engine::NullReferenceError("The stage has no kit");
    return *kit;
}

// Returns the first tile whose UniqueTag equals the name exactly, so among duplicate tags the
// earlier one wins. Templates without a descriptor are passed over. No match gives an empty Ref,
// which both callers turn into a parse error.
engine::Ref<ATileDescriptor> FindByName(const std::vector<std::shared_ptr<engine::Template>>& tiles,
                                        const std::string& name) {
    for (const auto& tile : tiles)
        if (auto descriptor = KitDescriptor::DescriptorOf(tile);
            descriptor && descriptor->UniqueTag() == name)
            return descriptor;
    return {};
}

// Keeps the order of the list but leaves out templates without a descriptor, so the result can be
// shorter than the input, or empty.
std::vector<engine::Ref<ATileDescriptor>> Descriptors(
    const std::vector<std::shared_ptr<engine::Template>>& tiles) {
    std::vector<engine::Ref<ATileDescriptor>> found;
    for (const auto& tile : tiles)
        if (auto descriptor = KitDescriptor::DescriptorOf(tile)) found.push_back(descriptor);
    return found;
}

}  // namespace

// A class is picked now, from the stage's random, and holds for every pass.
void SGC_Put::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    tileArgument = tokens.DequeueExpected("tile tag or class").Value();
    // This case returns before the kit is asked for, so it parses even on a stage without one. No
    // tile is selected, and Place then leaves ReservedTile as it was.
    if (tileArgument == "$ANY") {
        deferedSelection = true;
        return;
    }
    KitDescriptor& kit = KitOf(RGen());
    // Without a leading $ the argument is the tag of one tile. A tag can reach tiles that the
    // classes below leave out, since allowRegularSelection is not tested, and it sets neither
    // startingTile nor endingTile.
    if (!tileArgument.starts_with("$")) {
        selectedTile = FindByName(kit.tiles, tileArgument);
        if (!selectedTile) Fail("Kit doesn't have a tile named '" + tileArgument + "'");
        return;
    }
    std::string kind = tileArgument.substr(1);
    std::vector<engine::Ref<ATileDescriptor>> candidates;
    if (kind == "START") {
        // Place reads this flag to record the tile as the stage's StartTile. The filter lets in
        // each tile whose own startingTile is anything but Ternary::No, not just those with a
        // definite yes.
        startingTile = true;
        for (auto& tile : Descriptors(kit.tiles))
            if (tile->startingTile != Ternary::No && tile->allowRegularSelection) candidates.push_back(tile);
    } else if (kind == "END") {
        // Only a GenTileDescriptor carries the endingTile mark, so the cast below also drops
        // descriptors of other kinds.
        endingTile = true;
        for (auto& tile : Descriptors(kit.tiles))
            if (auto gen = tile.As<GenTileDescriptor>(); gen && gen->endingTile && gen->allowRegularSelection)
                candidates.push_back(tile);
    } else if (kind == "SHOP") {
        // Shop and vending tiles have lists of their own in the kit, so each descriptor found
        // there is a candidate without a further test.
        candidates = Descriptors(kit.shopTiles);
    } else if (kind == "VENDING") {
        candidates = Descriptors(kit.vendingMachineTiles);
    } else {
        Fail("Unknown tile class '" + kind + "'");
    }
    // The result is a pointer that is null when nothing could be picked. The copy into
    // selectedTile relies on Fail not returning in that case.
    const auto* picked = Util::PickByFrequency(candidates, RGen().Randomizer.get());
    if (!picked) Fail("No eligible tiles found for class '" + kind + "'");
    selectedTile = *picked;
}

// The map step comes before the fill, so a call with both flags set fills a tile whose type and
// reserved descriptor are already decided. Coord is written whatever the flags say.
void SGC_Put::Execute(bool mapEnabled, bool tilesEnabled, bool, bool) {
    auto& state = State();
    LevelTile& tile = state.CurrentTile();
    tile.Coord = state.Position;
    if (mapEnabled) Place();
    if (tilesEnabled) {
        auto& rgen = RGen();
        // The home base has its own filler. Both fillers are handed state.Random, while the class
        // pick in Parse used the stage's Randomizer.
        if (rgen.IsHomeBase())
            BaseFiller::FillTile(rgen, state.Random, state.Position.X, state.Position.Y, false);
        else
            PathFiller::FillTile(rgen, state.Random, state.Position.X, state.Position.Y, false);
    }
}

// A tile away from the origin of a side room or hub belongs to it and shares its step.
void SGC_Put::Place() {
    auto& state = State();
    auto& rgen = RGen();
    LevelTile& tile = state.CurrentTile();
    // The side room is tested before the hub, so while both are open a new tile takes the side
    // room's step. With a side origin at step 7, tiles put away from it also get 7; the last of
    // them becomes LastPlacedTile, so the next main tile gets 8.
    if (state.SideOrigin && state.SideOrigin != &tile) {
        tile.Type = TileType::Side;
        tile.PathStepID = state.SideOrigin->PathStepID;
    } else if (state.HubOrigin && state.HubOrigin != &tile) {
        tile.Type = TileType::Side;
        tile.PathStepID = state.HubOrigin->PathStepID;
    } else {
        tile.Type = TileType::Main;
        // The first main tile gets step 0 and a later one the step of the last placed tile plus 1.
        // LastPlacedTile must be read here, before the end of this method points it at the tile
        // itself.
        tile.PathStepID = state.LastPlacedTile ? state.LastPlacedTile->PathStepID + 1 : 0;
        if (state.HubOrigin) {
            state.HubOrigin->HubTiles.push_back(&tile);
            tile.HubRoot = state.HubOrigin;
        }
    }
    // A hand-placed tile faces down unless "rotate" turns it.
    if (!deferedSelection) tile.ReservedTile = ObjectOrientation(selectedTile, SGUtil::SOUTH);
    // A later put of the same class overwrites the pointer, so the last one executed wins.
    if (startingTile) rgen.StartTile = &tile;
    if (endingTile) rgen.EndTile = &tile;
    // The switch is read at the moment the tile is put, so "zombies on" has to stand above the put
    // in the script. Each call appends, so placing the same tile again queues it again.
    if (state.Zombies) {
        rgen.EnemyFillQueue.push_back(&tile);
        if (tile.InflowDirection == SGUtil::NORTH) rgen.VisibleEnemyFillQueue.push_back(&tile);
    }
    state.LastPlacedTile = &tile;
}

// Accepts $ANY or the tag of a tile in the kit's outsideTiles. No other class exists here, so
// "$SHOP", for instance, is a parse error. As in SGC_Put, $ANY is settled before the kit is
// needed.
void SGC_Outside::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    tileArgument = tokens.DequeueExpected("tile tag or class").Value();
    if (tileArgument == "$ANY") {
        deferedSelection = true;
        return;
    }
    if (tileArgument.starts_with("$")) Fail("Unknown tile class '" + tileArgument.substr(1) + "'");
    selectedTile = FindByName(KitOf(RGen()).outsideTiles, tileArgument);
    if (!selectedTile) Fail("Kit doesn't have an outside tile named '" + tileArgument + "'");
}

void SGC_Outside::Execute(bool mapEnabled, bool tilesEnabled, bool, bool) {
    auto& state = State();
    LevelTile& tile = state.CurrentTile();
    tile.Coord = state.Position;
    if (mapEnabled) {
        // The type stays Void even with a tile reserved, so the rest of the script treats the spot
        // as empty: resume, hub and side refuse to start from it, and the path walk may still step
        // onto it.
        tile.Type = TileType::Void;
        // A main tile put straight after this one gets step -1 + 1 = 0. To go on with the earlier
        // numbering, the script has to use "resume" on a path tile first.
        tile.PathStepID = -1;
        if (!deferedSelection) tile.ReservedTile = ObjectOrientation(selectedTile, SGUtil::NORTH);
        state.LastPlacedTile = &tile;
    }
    // With $ANY no tile was selected, so deferedSelection must be tested before SourceTemplate is
    // called.
    if (tilesEnabled)
        VoidFiller::PutVoidTile(RGen(), state.Position.X, state.Position.Y,
                                deferedSelection ? nullptr : selectedTile->SourceTemplate());
}

void SGC_Wall::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    direction = DirectionWord(tokens.DequeueExpected("direction").Value(), Line());
}

// Works in two halves, of which one call runs at most one. The map half marks the wall and names
// the tile under the cursor as its master; the tile half sets type and priority. The second half
// needs the neighbour's final Type and a TileObject on the cursor's tile, so that tile must have
// been filled before.
void SGC_Wall::Execute(bool mapEnabled, bool tilesEnabled, bool, bool) {
    auto& state = State();
    auto& rgen = RGen();
    int x = state.Position.X;
    int y = state.Position.Y;
    int toX = x + SGUtil::DirectionX[direction];
    int toY = y + SGUtil::DirectionY[direction];
    WallDef& wall = rgen.WallBeside(x, y, direction);
    if (mapEnabled) {
        // The wall is marked on both tiles it divides, with the direction reversed for the
        // neighbour, so that either tile shows it when looked at alone.
        rgen.Map(x, y).Walls[direction] = true;
        rgen.Map(toX, toY).Walls[SGUtil::ReverseDirection(direction)] = true;
        wall.MasterDir = direction;
        wall.MasterX = x;
        wall.MasterY = y;
        wall.Vertical = SGUtil::IsSideways(direction);
    } else if (tilesEnabled) {
        // Inner walls take the outer priority of the tile too.
        wall.Type = rgen.Map(toX, toY).Type != TileType::Void ? WallType::InnerWall : WallType::OuterWall;
        wall.Priority = rgen.Map(x, y).TileObject->outerWallPriority;
    }
}

// The word is required and must be exactly "on" or "off"; other spellings, such as "On" or "1",
// are errors.
void SGC_Switch::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    const std::string& value = tokens.DequeueExpected("state").Value();
    if (value != "on" && value != "off") Fail("Invalid parameter '" + value + SyntaxHint());
    targetState = value == "on";
}

void SGC_AutoWalls::Execute(bool mapEnabled, bool, bool, bool) {
    // The return must stand before the test for a second use. The same command object can be
    // executed again for tiles or spawns, and would then find its own entry in UniqueCommands and
    // fail.
    if (!mapEnabled) return;
    auto& once = State().UniqueCommands;
    if (std::ranges::find(once, std::type_index(typeid(SGC_AutoWalls))) != once.end())
        FailAtRuntime("Command 'autoWalls' can be executed only once per script");
    // The entry is the type of the command and not its state, so a second "autoWalls" fails even
    // when it repeats the same word.
    once.emplace_back(typeid(SGC_AutoWalls));
    RGen().AutoInnerWalls = targetState;
}

// Ignores the flags and only changes the state. Tiles placed earlier keep their place in the enemy
// queues; tiles placed from here on, by put or by path, follow the new value.
void SGC_Zombies::Execute(bool, bool, bool, bool) {
    State().Zombies = targetState;
}

// Parse reads these by position: entry 0 is the tag or class, entry 1 the count.
const ScriptedGenerator::Definitions SGC_Spawn::OrderedParams{
    Definition("", "Actor tag or class", true, false, false),
    Definition("", "Number of actors to spawn", false, true, false),
};

// Parse looks these up by the same literal names, so a rename has to be made in both places.
const ScriptedGenerator::Definitions SGC_Spawn::NamedParams{
    Definition("name", "Actor tag", false, false, false),
    Definition("effects", "Define effects attached on mini-bosses", false, false, false),
    Definition("hp", "Custom max HP for boss (scaled with difficulty)", false, true, false),
};

// Settles whom to spawn while the script is being read, so an unknown tag stops the script before
// a stage is half filled. The class $MINIBOSS opens a second form of the command, and only there
// are "effects" and "hp" accepted.
void SGC_Spawn::Parse(ScriptedGenerator& generator, TokenQueue&) {
    auto ordered = ConsumedOrderedArgs(OrderedParams, true);
    auto named = ConsumeNamedArgs(NamedParams, false);
    actorTag = ordered[0]->Value();
    if (ordered.size() > 1) count = ordered[1]->IntValue();
    minibossMode = actorTag == "$MINIBOSS";
    if (!minibossMode) {
        if (named.contains("effects")) Fail("Parameter 'effects' is invalid when not spawning a boss");
        if (named.contains("hp")) Fail("Parameter 'hp' is invalid when not spawning a boss");
        LookUpActor();
        return;
    }
    // Without a name the kit's first boss is taken. If the stage, its kit or a boss is missing, no
    // actor is set here and no error is raised; the loop in Execute tests the actor and spawns
    // nothing without one.
    if (auto name = named.find("name"); name != named.end()) {
        actorTag = name->second->Value();
        LookUpActor();
    } else if (RoomGenerator* rgen = generator.RGen(); rgen && rgen->Kit() && !rgen->Kit()->bosses.empty())
        actor = rgen->Kit()->bosses.front();
    if (auto effects = named.find("effects"); effects != named.end()) {
        auto& index = BossEffectIndex::Instance();
        // Once "effects" is given, the list exists even if it stays empty, as with a count of 0.
        // Execute then passes a pointer to that empty list, and passes null only when the
        // parameter was left out.
        bossEffects.emplace();
        // A number asks for that many random effects, and anything else is read as a list of tags.
        // The draw happens once, here, so all bosses of this command share the same effects. A
        // draw that yields nothing is skipped, so the list can be shorter than the number.
        if (effects->second->HasInt()) {
            bossEffectCount = effects->second->IntValue();
            for (int32_t i = 0; i < *bossEffectCount; ++i)
                if (auto effect = index.GetRandomEffect()) bossEffects->push_back(effect);
        } else {
            for (const std::string& tag : effects->second->Segments()) {
                auto effect = index.GetEffect(tag);
                if (!effect) Fail("Boss effect '" + tag + "' does not exist in the current dataset");
                bossEffects->push_back(effect);
            }
        }
    }
    if (auto hp = named.find("hp"); hp != named.end()) bossCustomHealth = hp->second->IntValue();
}

// Reads actorTag, so it must be set first; for a mini-boss that means after the name has replaced
// "$MINIBOSS".
void SGC_Spawn::LookUpActor() {
    actor = ActorIndex::Instance().GetActor(actorTag);
    if (!actor) Fail("Actor '" + actorTag + "' does not exist");
}

void SGC_Spawn::Execute(bool, bool, bool spawningEnabled, bool) {
    if (!spawningEnabled) return;
    ScriptedGeneratorState& state = State();
    // Cleared before the first spawn, so that promote and drop touch only the actors of the latest
    // spawn command. If this command spawns nothing, the list stays empty and both of them fail.
    state.LastSpawn.clear();
    RoomGenerator& rgen = state.RGen();
    LevelTile& tile = state.CurrentTile();
    ATileDescriptor* descriptor = tile.TileObject.Get();
    for (int32_t i = 0; i < count && actor; ++i) {
        if (minibossMode) {
            // Each round takes a spot of its own from the tile's descriptor. Without a tile object
            // all bosses of the command land on the tile's centre.
            const glm::vec3 spot = descriptor ? descriptor->TakeBigSpawnSpot() : tile.Center;
            auto boss =
                BossSpawnerTask::GenerateBoss(rgen, state.Random, spot, rgen.StageID(), rgen.WorldID(), actor,
                                              false, bossEffects ? &*bossEffects : nullptr, bossCustomHealth);
            // The failed round still counts, so fewer bosses than asked for can appear.
            if (!boss) continue;
            boss->UpdateTiling(false);
            if (auto controller = boss->Owner().GetComponent<engine::CharacterController>())
                controller->SetEnabled(true);
            state.LastSpawn.push_back(boss);
            rgen.AddZombie(boss, true);
            engine::LogInfo("Special boss '{}' generated", boss->uiName);
            continue;
        }
        auto node = engine::Instantiate(*actor);
        node->SetWorldPosition(descriptor ? descriptor->TakeSmallSpawnSpot(false) : tile.Center);
        // One draw per actor from the random that later commands share. Adding or removing a draw
        // here changes what they get for the same seed.
        const float yaw = state.Random.Range(0.0f, 360.0f);
        node->SetWorldRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        auto zombie = node->GetComponent<ZombieController>();
        if (zombie) zombie->UpdateTiling(false);
        if (auto controller = node->GetComponent<engine::CharacterController>()) controller->SetEnabled(true);
        // Counts each regular actor, with or without a ZombieController. Mini-bosses have already
        // left the round through continue and are not counted here.
        ++tile.EnemyCount;
        // Anything with an Actor component can be promoted later, but drop passes over those that
        // are not a ZombieController.
        if (auto spawned = node->GetComponent<Actor>()) state.LastSpawn.push_back(spawned);
        if (zombie) rgen.AddZombie(zombie, false);
    }
}

void SGC_Promote::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    std::string value = tokens.DequeueExpected("name").Value();
    // Braces mark a localization key: "{big_boss}" looks up big_boss, while "Big_Boss" becomes the
    // literal name "Big Boss". The size test keeps "{}" from turning into a lookup with no key.
    localize = value.size() > 2 && value.starts_with("{") && value.ends_with("}");
    if (localize) {
        customName = value.substr(1, value.size() - 2);
    } else {
        std::ranges::replace(value, '_', ' ');
        customName = value;
    }
}

void SGC_Promote::Execute(bool, bool, bool spawningEnabled, bool) {
    if (!spawningEnabled) return;
    if (State().LastSpawn.empty()) FailAtRuntime("There were no previous spawns to promote");
    const std::string name = localize ? LocMan::Get(customName) : customName;
    for (const auto& spawned : State().LastSpawn) {
        // The list holds references to actors, and one that is empty by now is skipped.
        if (!spawned) continue;
        spawned->type = ActorType::UniqueEnemy;
        // With no name to give, the actor still becomes a UniqueEnemy but keeps the name it had.
        if (!name.empty()) spawned->ForceName(name);
    }
}

void SGC_Drop::ParseRange(const std::string& text) {
    auto invalid = [&] { Fail("Invalid range '" + text + "'"); };
    SGLine& line = Line();
    // The search starts at index 1 so that a leading minus is taken as a sign: "-5" is a single
    // number, "3-5" a range. In a range each '-' splits the text, so "-2-5" falls into three parts
    // and is refused.
    if (text.find('-', 1) == std::string::npos) {
        SGToken number(line, text);
        if (!number.HasInt()) invalid();
        countMin = countMax = number.IntValue();
        return;
    }
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '-')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // parts[1] is read below, so invalid() must not return for a wrong number of parts.
    if (parts.size() != 2) invalid();
    SGToken low(line, parts[0]);
    SGToken high(line, parts[1]);
    if (!low.HasInt() || !high.HasInt() || high.IntValue() < low.IntValue()) invalid();
    countMin = low.IntValue();
    countMax = high.IntValue();
}

// Draws anew on each call, so every enemy in a drop gets its own count. A range of 3-5 calls
// Range(3, 6); equal bounds give the number without using up a random draw.
int32_t SGC_Drop::GetCount() {
    return countMin == countMax ? countMin : State().Random.Range(countMin, countMax + 1);
}

// When no token is left, the bounds keep the values they already had.
void SGC_Drop::ParseOptionalCount(TokenQueue& tokens) {
    if (tokens.HasNext()) ParseRange(tokens.DequeueExpected("count").Value());
}

// The first word chooses the kind of drop and with it the words that may follow. Plain tags must
// exist now, but a class is only recorded, because the actual pick waits for Execute and can
// differ from enemy to enemy.
void SGC_Drop::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    std::string kind = tokens.DequeueExpected("drop type").Value();
    auto classOf = [](const std::string& value) -> std::optional<int32_t> {
        // The index is the rarity: $COMMON is 0 and $LEGENDARY is 3. It is cast straight to
        // ItemRarity and GeneralRarity, so this order has to agree with both enums.
        const char* classes[] = {"$COMMON", "$RARE", "$EPIC", "$LEGENDARY"};
        for (int32_t i = 0; i < 4; ++i)
            if (value == classes[i]) return i;
        return std::nullopt;
    };
    // Must be called after the count is parsed. Only the upper bound is tested, so "0-2" passes,
    // and an enemy that draws 0 ends up with an empty reward list.
    auto requirePositiveMax = [&] {
        if (countMax <= 0) Fail("Max count can't be zero or negative");
    };
    if (kind == "dukats" || kind == "gems") {
        dropType = kind == "dukats" ? DropType::Dukats : DropType::Gems;
        ParseOptionalCount(tokens);
        // A plain 0 is accepted here, unlike for items, chests and cards, and sets a fixed reward
        // of 0.
        if (countMin < 0 || countMax < 0) Fail("Count can't be negative");
    } else if (kind == "item") {
        dropType = DropType::Item;
        tag = tokens.DequeueExpected("item name or class").Value();
        if (auto rarity = classOf(tag)) {
            delayedItemPick = true;
            itemRarity = static_cast<ItemRarity>(*rarity);
        } else if (tag.starts_with("$")) {
            Fail("Invalid item class '" + tag + "'");
        } else if (!DataManager::Instance().Items().GetItem(tag, true)) {
            Fail("Item '" + tag + "' does not exist");
        }
        ParseOptionalCount(tokens);
        requirePositiveMax();
    } else if (kind == "chest") {
        dropType = DropType::MetaChest;
        std::string kindOfChest = tokens.DequeueExpected("chest type").Value();
        auto rarity = classOf(kindOfChest);
        if (!rarity) Fail("Invalid chest class '" + kindOfChest + "'");
        // A legendary class gives epic chests.
        chestType = static_cast<MetaChest::ChestType>(std::min(*rarity, 2));
        ParseOptionalCount(tokens);
        // The tag is read after the count, so it can only be given together with one, as in "chest
        // $RARE 1 sometag".
        if (tokens.HasNext()) tag = tokens.DequeueExpected("chest special tag").Value();
        requirePositiveMax();
    } else if (kind == "powerup") {
        dropType = DropType::Powerup;
        // No count is read in this branch, since an enemy holds a single powerup reward.
        powerup = tokens.DequeueExpected("powerup tag or class").Value();
        coolPowerup = powerup == "$COOL";
        if (powerup != "$ANY" && !coolPowerup && !PowerupIndex::Instance().GetPowerup(powerup))
            Fail("There's no powerup with '" + powerup + "' tag");
    } else if (kind == "card") {
        dropType = DropType::Card;
        tag = tokens.DequeueExpected("card tag or class").Value();
        if (auto rarity = classOf(tag)) {
            delayedItemPick = true;
            cardRarity = static_cast<GeneralRarity>(*rarity);
        } else if (tag.starts_with("$")) {
            Fail("Invalid card class '" + tag + "'");
        } else if (!DataManager::Instance().Equipment().Has(tag)) {
            Fail("Equipment item '" + tag + "' does not exist");
        }
        ParseOptionalCount(tokens);
        requirePositiveMax();
    } else {
        Fail("Unknown thing to spawn '" + kind + "'");
    }
}

// Overwrites the fixed rewards of the enemies from the latest spawn. A second drop of the same
// kind replaces the first, while drops of different kinds go to separate fields and add up.
void SGC_Drop::Execute(bool, bool, bool spawningEnabled, bool) {
    if (!spawningEnabled) return;
    if (State().LastSpawn.empty()) FailAtRuntime("There were no previous spawns to fill in");
    FastRandom& rnd = State().Random;
    auto& data = DataManager::Instance();
    for (const auto& spawned : State().LastSpawn) {
        // dynamic_cast gives null both for a null pointer and for an actor of another class, so
        // one test covers the two.
        auto* zombie = dynamic_cast<ZombieController*>(spawned.Get());
        if (!zombie) continue;
        switch (dropType) {
            case DropType::Dukats:
                zombie->dukatsFixedReward = GetCount();
                break;
            case DropType::Gems:
                zombie->gemsFixedReward = GetCount();
                break;
            case DropType::Item: {
                const int32_t count = GetCount();
                zombie->itemFixedReward.clear();
                for (int32_t i = 0; i < count; ++i) {
                    ItemIndex::Item item;
                    // A class is drawn again for each item, so one enemy can carry different
                    // items. A draw without a result adds nothing and leaves the list shorter than
                    // the count.
                    if (delayedItemPick) {
                        const auto* picked =
                            Util::PickByFrequency(data.Items().GetItemsOfRarity(itemRarity), &rnd);
                        if (picked) item = *picked;
                    } else {
                        item = data.Items().GetItem(tag, true);
                    }
                    if (item) zombie->itemFixedReward.push_back(item->id);
                }
                break;
            }
            case DropType::MetaChest: {
                const int32_t count = GetCount();
                zombie->chestFixedReward.clear();
                for (int32_t i = 0; i < count; ++i) {
                    MetaChest chest = State().RGen().GenerateStageChest(chestType);
                    chest.SpecialTag = tag;
                    zombie->chestFixedReward.push_back(std::move(chest));
                }
                break;
            }
            case DropType::Powerup: {
                auto& index = PowerupIndex::Instance();
                std::shared_ptr<Powerup> picked = coolPowerup         ? index.GetRandomCoolPowerup(&rnd)
                                                  : powerup == "$ANY" ? index.GetRandomPowerup(&rnd)
                                                                      : index.GetPowerup(powerup);
                // Written even when no powerup was found, so the tag of an earlier drop does not
                // stay behind.
                zombie->powerupsReward = picked ? picked->UniqueTag() : std::string();
                break;
            }
            case DropType::Card: {
                const int32_t count = GetCount();
                zombie->cardFixedReward.clear();
                std::vector<std::shared_ptr<EquipmentItem>> pool;
                // Only a class needs the pool. A plain tag was checked in Parse and is repeated
                // count times below.
                if (delayedItemPick) {
                    const auto& items = data.Equipment().GetItemsFor(cardRarity);
                    for (int32_t i = 0; i < items.Count(); ++i)
                        pool.push_back(items[i]);
                }
                for (int32_t i = 0; i < count; ++i) {
                    if (!delayedItemPick) {
                        zombie->cardFixedReward.push_back(tag);
                    } else if (const auto* picked = Util::PickByFrequency(pool, &rnd); picked && *picked) {
                        zombie->cardFixedReward.push_back((*picked)->UniqueTag());
                    }
                }
                break;
            }
        }
    }
}

}  // namespace game

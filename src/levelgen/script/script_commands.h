#pragma once
#include "account/gifts/meta_chest.h"
#include "core/data/general_rarity.h"
#include "core/data/items.h"
#include "levelgen/level_tile.h"
#include "levelgen/script/scripted_generator.h"
#include "levelgen/tile_descriptor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace game {

/// The commands of the generator language, one class a keyword. Cursor commands act in every
/// pass; the others act in the passes they belong to.
using SGCommand = ScriptedGenerator::AGeneratorCommand;

class BossEffect;
class ScriptedGeneratorState;

/// Puts a tile on the main path: it takes the step after the last placed tile's, becomes the last
/// placed tile, and joins the enemy queues while zombies are on.
void ClaimMainPathTile(ScriptedGeneratorState& state, LevelTile& tile, ByteCoord at);
/// "up", "down", "left", "right" as a direction.
int DirectionWord(const std::string& word, const SGLine& line);

/// "up", "down", "left", "right" and the unkeyed relative move: the cursor steps by a delta,
/// and a step that leaves the inner box of the map fails the pass.
class SGC_Move : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
    ByteCoord delta;

protected:
    /// A step count read as a signed byte: one word, or one tile without it.
    void ParseSteps(TokenQueue& tokens, int unitX, int unitY);
};

class SGC_Up : public SGC_Move {
public:
    void Parse(ScriptedGenerator&, TokenQueue& tokens) override { ParseSteps(tokens, 0, 1); }
};
class SGC_Down : public SGC_Move {
public:
    void Parse(ScriptedGenerator&, TokenQueue& tokens) override { ParseSteps(tokens, 0, -1); }
};
class SGC_Left : public SGC_Move {
public:
    void Parse(ScriptedGenerator&, TokenQueue& tokens) override { ParseSteps(tokens, -1, 0); }
};
class SGC_Right : public SGC_Move {
public:
    void Parse(ScriptedGenerator&, TokenQueue& tokens) override { ParseSteps(tokens, 1, 0); }
};

/// "set" and "move": the cursor jumps to a place inside the map's inner box.
class SGC_Set : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
    ByteCoord target;
};

class SGC_Origin : public SGCommand {
public:
    void Parse(ScriptedGenerator&, TokenQueue&) override {}
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
};

class SGC_Push : public SGCommand {
public:
    void Parse(ScriptedGenerator&, TokenQueue&) override {}
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
};

class SGC_Pop : public SGCommand {
public:
    void Parse(ScriptedGenerator&, TokenQueue&) override {}
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
};

/// Path steps continue from the placed tile under the cursor.
class SGC_Resume : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
};

/// "hub" and "side" start or stop a region whose tiles share the step of its first tile.
class SGC_Region : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    bool start = false;
};

class SGC_Hub : public SGC_Region {
public:
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
};

class SGC_Side : public SGC_Region {
public:
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
};

/// Turns the tile that the script placed under the cursor.
class SGC_Rotate : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
    int rotation = 0;
};

class SGC_Nop : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool, bool, bool, bool) override {}
};

/// A note for the script's reader; running it does nothing.
class SGC_Print : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool, bool, bool, bool) override {}
    std::string message;
};

/// A stretch of main path walked at random from the cursor, one tile a step.
class SGC_Path : public SGCommand {
public:
    static const ScriptedGenerator::Definitions OrderedParams;
    static const ScriptedGenerator::Definitions NamedParams;

    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;

    int32_t length = 0;
    int32_t width = 0;
    bool allowBackwards = false;
    bool finishUpward = true;
    bool stopOnLast = true;
    /// The tiles laid in the map pass, filled in the tiles pass.
    std::vector<LevelTile*> generatedTiles;

private:
    void Lay();
    bool Rejects(int i, int x, int y, int toX, int toY, int x0) const;
};

/// A tile of the main path, a hub or a side room, named or picked from a class of the kit's tiles.
class SGC_Put : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;

    std::string tileArgument;
    engine::Ref<ATileDescriptor> selectedTile;
    bool deferedSelection = false;
    bool startingTile = false;
    bool endingTile = false;

private:
    void Place();
};

/// A void tile outside the playable area.
class SGC_Outside : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;

    std::string tileArgument;
    engine::Ref<ATileDescriptor> selectedTile;
    bool deferedSelection = false;
};

/// A wall on one side of the tile under the cursor.
class SGC_Wall : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;
    int direction = 0;
};

/// An "on" or "off" word, with the command's own message for anything else.
class SGC_Switch : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    bool targetState = false;

protected:
    virtual std::string SyntaxHint() const = 0;
};

/// Whether the wall pass puts walls between neighbouring tiles of the level; once a script.
class SGC_AutoWalls : public SGC_Switch {
public:
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;

protected:
    std::string SyntaxHint() const override { return ", syntax is 'autoWalls on|off'"; }
};

/// Whether the tiles placed next get enemies from the spawner.
class SGC_Zombies : public SGC_Switch {
public:
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;

protected:
    std::string SyntaxHint() const override { return ", syntax is 'zombies on|off'"; }
};

/// Enemies or a mini-boss on the tile under the cursor.
class SGC_Spawn : public SGCommand {
public:
    static const ScriptedGenerator::Definitions OrderedParams;
    static const ScriptedGenerator::Definitions NamedParams;

    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;

    int32_t count = 1;
    /// The tag of the actor to spawn, and its template from the actor index.
    std::string actorTag;
    std::shared_ptr<engine::Template> actor;
    bool minibossMode = false;
    /// The mini-boss's effects, drawn or looked up at parsing; absent lets the boss draw its own.
    std::optional<std::vector<std::shared_ptr<BossEffect>>> bossEffects;
    /// Without a tag list, the number of effects drawn for the mini-boss.
    std::optional<int32_t> bossEffectCount;
    int32_t bossCustomHealth = 0;

private:
    void LookUpActor();
};

/// Makes the last spawned enemies unique, with a name of their own.
class SGC_Promote : public SGCommand {
public:
    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;

    std::string customName;
    bool localize = false;
};

/// The fixed reward of the last spawned enemies.
class SGC_Drop : public SGCommand {
public:
    enum class DropType { Dukats = 0, Gems = 1, Item = 2, MetaChest = 3, Powerup = 4, Card = 5 };

    void Parse(ScriptedGenerator& generator, TokenQueue& tokens) override;
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) override;

    /// "n", or "min-max" with max not below min.
    void ParseRange(const std::string& text);
    int32_t GetCount();

    DropType dropType = DropType::Dukats;
    int32_t countMin = 1;
    int32_t countMax = 1;
    std::string tag;
    bool delayedItemPick = false;
    ItemRarity itemRarity = ItemRarity::Common;
    GeneralRarity cardRarity = GeneralRarity::Common;
    MetaChest::ChestType chestType = MetaChest::ChestType::Common;
    std::string powerup;
    bool coolPowerup = false;

private:
    void ParseOptionalCount(TokenQueue& tokens);
};

}  // namespace game

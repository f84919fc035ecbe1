/*
 * Whether a character is available to an account is tested along its two paths, world progress and
 * shards, together with the random draw among owned characters. Progress is produced by completing
 * worlds through the account itself, so the rule is tested with the values it sees in play. The
 * installed game content supplies the worlds and characters.
 */
#include "core/data/characters.h"
#include "account/account_fixture.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"

#include <set>

namespace game {
namespace {

/// A fresh account on the game's own content, whose progression worlds are realistic-warped,
/// graveyard, desert, camp, rooftops, spooky-graveyard, golf and warp at positions 0 to 7.
class OwnedCharacters : public test::AccountTest {
protected:
    void SetUp() override { AccountTest::SetUp(); }
    /// Completes the progression worlds on normal in their order, up to and including `last`.
    static void CompleteWorldsUpTo(UserAccount& account, const std::string& last) {
        // Worlds are completed in progression order. A tag that matches none of them completes the
        // whole list, as the loop then has nothing to stop at.
        for (const auto& world : DataManager::Instance().ProgressionWorlds()) {
            // Index 0 is the normal difficulty, and reporting the full stage count marks the world
            // as completed.
            account.WorldProgress[0]->UpdateWorldProgress(world->Tag, account.StageCount(*world), false,
                                                          false);
            if (world->Tag == last) return;
        }
    }
};

TEST_F(OwnedCharacters, WorldProgressOnNormalUnlocksCharactersWithoutShards) {
    const struct {
        const char* completedUpTo;
        // Counts completed worlds, not positions. "camp" is at position 3, so completing up to it
        // makes 4 worlds: 4 is met and 5 is not. With 0 no progress is needed.
        int32_t minWorldUnlocked;
        bool available;
    } cases[] = {{"", 1, false},          {"realistic-warped", 1, true},
                 {"graveyard", 4, false}, {"camp", 4, true},
                 {"camp", 5, false},      {"golf", 8, false},
                 {"warp", 8, true},       {"", 0, true}};
    for (const auto& [completedUpTo, minWorldUnlocked, available] : cases) {
        // Each case starts on an empty store, since progress kept from the case before would
        // unlock too much. The account is fetched after this, because it belongs to the opened
        // device.
        OpenDevice(std::make_unique<engine::MemorySettingsStore>());
        auto& account = Account::MyAccount();
        // An empty name means no completed world. It must not reach the helper, which would find
        // no match and complete them all.
        if (*completedUpTo) CompleteWorldsUpTo(account, completedUpTo);
        CharacterItem character;
        character.uniqueTag = "free-runner";
        character.shardsRequired = false;
        character.minWorldUnlocked = minWorldUnlocked;
        EXPECT_EQ(character.IsAvailable(account), available) << completedUpTo << " " << minWorldUnlocked;
    }
}

TEST_F(OwnedCharacters, ShardsAloneUnlockACharacterThatNeedsThem) {
    auto& account = Account::MyAccount();
    CompleteWorldsUpTo(account, "warp");
    auto ranger = DataManager::Instance().Characters().Get("ranger");
    ASSERT_TRUE(ranger && ranger->shardsRequired);
    int32_t needed = ranger->GetShardsRequiredFor(0);
    // At least two shards are needed for the step with one shard missing to mean anything.
    ASSERT_GT(needed, 1);
    // With 0 the world condition is met by any account, so a refusal below can come from the
    // shards alone.
    ranger->minWorldUnlocked = 0;
    EXPECT_FALSE(ranger->IsAvailable(account)) << "world progress does not unlock it";
    // One short of the price; the last ranger shard below tips it.
    account.CharacterInventory->AddCharacterShards("ranger", needed - 1, false);
    EXPECT_FALSE(ranger->IsAvailable(account));
    account.CharacterInventory->AddCharacterShards("medic", 1, false);
    EXPECT_FALSE(ranger->IsAvailable(account)) << "another character's shards do not count";
    account.CharacterInventory->AddCharacterShards("ranger", 1, false);
    EXPECT_TRUE(ranger->IsAvailable(account));
}

TEST_F(OwnedCharacters, ARandomCharacterIsOneTheAccountOwnsUnlessNoGeneratorIsGiven) {
    auto& account = Account::MyAccount();
    auto& characters = DataManager::Instance().Characters();
    FastRandom rnd(3);
    auto draw = [&](FastRandom* generator) {
        std::set<std::string> drawn;
        // Sixty draws collected in a set show which characters can come up, not how often.
        for (int i = 0; i < 60; ++i)
            drawn.insert(characters.GetRandomCharacter(account, generator)->uniqueTag);
        return drawn;
    };
    // A fresh account owns just this one, so the draws cannot vary.
    EXPECT_EQ(draw(&rnd), std::set<std::string>{"player_martin"});
    account.CharacterInventory->AddCharacterShards("survivor", 0, false);
    // Asserted, because the next expectation depends on the character really being owned.
    ASSERT_TRUE(account.CharacterInventory->AddCharacter("survivor", 0, false));
    EXPECT_EQ(draw(&rnd), (std::set<std::string>{"player_martin", "survivor"}));
    EXPECT_GT(draw(nullptr).size(), 2u) << "without a generator any character may come";
}

}  // namespace
}  // namespace game

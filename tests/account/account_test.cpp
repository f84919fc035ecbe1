/*
 * Runs the account through its stored life on an in-memory device: built fresh, saved, loaded
 * after a relaunch, set aside when it cannot be read, and replaced by cloud data. A test usually
 * plants or saves data, calls Relaunch, which releases the held account and opens a new store with
 * the saved values, and then calls MyAccount, which loads the account or builds a fresh one.
 * References to an account and the old store therefore end at a relaunch, so the tests ask for the
 * account again and read through the fixture's renewed store pointer. Values put straight into the
 * store need its Save first, or the relaunch drops them. The second group of tests uses the same
 * steps to check what single fields mean once they are loaded.
 */
#include "account/account_fixture.h"
#include "account/storage/des_cryption.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "services/crash_reporter.h"

#include <random>

namespace {

using game::Account;
using game::Json;

// The fixture opens the store without asking for the account, so each test can still change the
// store or the settings before its first MyAccount call builds one.
class AccountLifecycle : public test::AccountTest {};

TEST_F(AccountLifecycle, AFreshAccountHasItsMembersInOrder) {
    auto& account = Account::MyAccount();
    auto json = account.ToJson();
    std::vector<std::string> names;
    for (const auto& [name, value] : json.items())
        names.push_back(name);
    // Comparing the lists as vectors checks the order as well as the names.
    EXPECT_EQ(names, game::UserAccount::MemberNames());
    // The fixed count catches a member that disappears from the account and from MemberNames
    // together, which the comparison above would let through.
    EXPECT_EQ(names.size(), 53u);

    EXPECT_EQ(account.Wallet->operator[](game::Currency::Energy()), 50);
    EXPECT_TRUE(account.EquipmentInventory->IsEquipped("shotgun"));
    EXPECT_EQ(account.FirstWeaponKey, "shotgun");
    EXPECT_TRUE(account.BrandNew);
    EXPECT_TRUE(account.FirstSession);
    EXPECT_EQ(account.DataVersion, 15);
    EXPECT_EQ(account.TenjinConversionValue, -1);
    EXPECT_EQ(account.DailyChestAvailableCount, 3);
    // Building the account already runs the first day's check, so a new player starts with one
    // login.
    EXPECT_EQ(account.Counters().GetCounter("meta.account.dailyLogins")->IntValue(), 1);
    EXPECT_EQ(Account::LatestLocalSaveID(), 0);
}

TEST_F(AccountLifecycle, TheFirstSaveIsNumberOneAndSurvivesARelaunchUnchanged) {
    auto& account = Account::MyAccount();
    account.Wallet->AddAmount(game::Currency::Gem(), 25, "test");
    account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", 3);
    ASSERT_TRUE(Account::SaveMyAccount());
    EXPECT_EQ(store->Saved("cloud.lastLocalSaveID"), engine::StoredValue(1));
    // Taken as a copy because the relaunch below releases the account that the reference points
    // to.
    auto saved = account.ToJson();

    Relaunch();
    auto& loaded = Account::MyAccount();
    EXPECT_FALSE(loaded.FirstSession);
    // Reading the account back schedules the special events, the one part the launch adds.
    saved["UserEvents"] = loaded.ToJson()["UserEvents"];
    EXPECT_EQ(loaded.ToJson(), saved);
    EXPECT_EQ(loaded.Counters().GetCounter("kills.normal.graveyard.zombie")->IntValue(), 3);
    EXPECT_EQ(Account::LatestLocalSaveID(), 1);
    // Numbering goes on from the loaded value: 1 was stored before the relaunch, so this save must
    // be 2 and not start again at 1.
    ASSERT_TRUE(Account::SaveMyAccount());
    EXPECT_EQ(store->Saved("cloud.lastLocalSaveID"), engine::StoredValue(2));
}

TEST_F(AccountLifecycle, AStartingWeaponThatDoesNotExistGivesTheShotgun) {
    // Has to be set before the first MyAccount call, since that call chooses the weapon.
    game::RemoteConfig::LocalDefaults()["startingWeapon"] = std::string("laser-sword");
    EXPECT_EQ(Account::MyAccount().FirstWeaponKey, "shotgun");
}

TEST_F(AccountLifecycle, AStoredFirstWeaponThatIsGoneIsReplaced) {
    auto json = Account::MyAccount().ToJson();
    Account::Release();
    // There are two steps of fallback. The configured weapon is taken if it exists, as with the
    // uzi; if that is missing too, a stored account gets the pistol, whereas a fresh one gets the
    // shotgun.
    const struct {
        const char* remote;
        const char* expected;
    } cases[] = {{"uzi", "uzi"}, {"laser-sword", "pistol"}};
    for (const auto& [remote, expected] : cases) {
        game::RemoteConfig::LocalDefaults()["startingWeapon"] = std::string(remote);
        json["FirstWeaponKey"] = "retired-gun";
        EXPECT_EQ(game::UserAccount::FromJson(json)->FirstWeaponKey, expected);
    }
}

TEST_F(AccountLifecycle, MemberNamesAreMatchedWithoutLetterCase) {
    auto json = Account::MyAccount().ToJson();
    Json shouted = Json::object();
    for (const auto& [name, value] : json.items()) {
        std::string upper = name;
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        shouted[upper] = value;
    }
    // Writing the account out again gives the names in their usual case, so a member missed while
    // reading would show up here as a difference.
    EXPECT_EQ(game::UserAccount::FromJson(shouted)->ToJson(), json);
}

TEST_F(AccountLifecycle, AnUnreadableAccountIsKeptAsStoredBeforeAFreshOneReplacesIt) {
    Account::MyAccount();
    ASSERT_TRUE(Account::SaveMyAccount());
    auto broken =
        game::DESCryption::Encrypt("{\"Wallet\": 12}", game::DevicePrefsProvider::BuiltInPassPhrase());
    // The two texts fail at different depths: the first cannot be decoded at all, while the second
    // decrypts to valid JSON whose wallet is a number.
    const std::string cases[] = {"not even base64", broken};
    for (const auto& stored : cases) {
        store->Set("userAccount_[P]", stored);
        store->Save();
        Relaunch();
        test::ExpectLoggedError parse("[UDATA]");
        auto& account = Account::MyAccount();
        EXPECT_TRUE(account.FirstSession);
        ASSERT_FALSE(Account::UnreadableAccountKeys().empty());
        // The copy is the stored text itself, still encoded. It is looked up among the saved
        // values before any SaveMyAccount, so it must be written out by the time the fresh account
        // is handed over.
        EXPECT_EQ(store->Saved(Account::UnreadableAccountKeys().back()), engine::StoredValue(stored));
        EXPECT_GE(parse.Count(), 1);
    }
}

TEST_F(AccountLifecycle, AnAccountNestedTooDeepOrFarLargerThanTheGameWritesIsKeptAsideUnread) {
    auto huge = Account::MyAccount().ToJson();
    huge["SpecialToken"] = std::string(50'000'000, 'x');
    // A hundred thousand nested arrays, enough to exhaust the stack of a parser that recurses
    // without a limit.
    const std::string deep =
        std::string(R"({"Wallet": )") + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    const std::string cases[] = {deep, huge.dump()};
    for (const auto& stored : cases) {
        SCOPED_TRACE(stored.size());
        store->Set("userAccount", stored);
        // The first round ends by saving an account under the protected name; without this it
        // would still lie beside the second planted text.
        store->Delete("userAccount_[P]");
        store->Save();
        Relaunch();
        test::ExpectLoggedError refused("[UDATA] Error parsing JSON data (key: 'userAccount'");
        auto& account = Account::MyAccount();
        EXPECT_TRUE(account.FirstSession);
        EXPECT_EQ(refused.Count(), 1);
        ASSERT_FALSE(Account::UnreadableAccountKeys().empty());
        EXPECT_EQ(store->Saved(Account::UnreadableAccountKeys().back()), engine::StoredValue(stored));
        ASSERT_TRUE(Account::SaveMyAccount());
        // Shows that the fresh account was saved and that none of the 50 million characters went
        // along with it.
        EXPECT_LT(std::get<std::string>(*store->Saved("userAccount_[P]")).size(), 100'000u);
    }
}

TEST_F(AccountLifecycle, EachUnreadableAccountIsKeptUnderItsOwnTimeAndTheFiveNewestStay) {
    store->Set(Account::UnreadableAccountKey, std::string("kept by an older version"));
    store->Save();
    std::vector<std::string> warnings;
    for (int damage = 1; damage <= 6; ++damage) {
        store->Set("userAccount_[P]", "damaged copy " + std::to_string(damage));
        store->Save();
        Relaunch();
        test::ExpectLoggedError parse("[UDATA]");
        Account::MyAccount();
        ASSERT_TRUE(Account::SaveMyAccount());
        // Moves the clock one minute, so that each copy gets a time of its own: damage 1 at 12:00,
        // damage 6 at 12:05.
        Advance(engine::TimeSpan(0, 0, 1, 0));
    }
    const auto keys = Account::UnreadableAccountKeys();
    // Six copies were made and the first has gone. The one planted without a time is not listed
    // either.
    ASSERT_EQ(keys.size(), 5u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store->Saved(keys[i]), engine::StoredValue("damaged copy " + std::to_string(i + 2)));
        // For i = 0 this is damaged copy 2, number 000002, made one minute after noon, so its key
        // ends in 20260615T120100.000Z. The number and time in the key must both agree with the
        // text kept under it.
        EXPECT_EQ(keys[i], fmt::format("userAccount.unreadable.{:06}.20260615T120{}00.000Z", i + 2, i + 1));
    }
    // Each warning names the key that its copy went to.
    const auto lines = test::LoggedLines();
    for (const auto& key : keys)
        EXPECT_TRUE(std::find(lines.begin(), lines.end(),
                              "[UDATA] Kept the unreadable account under '" + key + "'") != lines.end())
            << key;
}

TEST_F(AccountLifecycle, AStoredValueOfTheWrongKindNamesItsField) {
    const auto json = Account::MyAccount().ToJson();
    Account::Release();
    // A message begins with the path to the bad field: nested members are joined by dots and list
    // entries appear by index, so the first entry of WorldProgress gives
    // WorldProgress.0.graveyard.
    const struct {
        const char* member;
        Json value;
        std::string message;
    } cases[] = {
        {"SkipIntro", "yes", "SkipIntro: Expected a truth value, found string"},
        {"SeasonPoints", "many", "SeasonPoints: Expected a number, found string"},
        {"UserInfoData", {{"name", 7}}, "UserInfoData.name: Expected a text, found number"},
        {"WorldProgress", Json::array({{{"graveyard", "three"}}}),
         "WorldProgress.0.graveyard: Expected a number, found string"},
    };
    for (const auto& [member, value, message] : cases) {
        // Starts from the good account each time, so that only one field is wrong and the message
        // can only be about that one.
        auto broken = json;
        broken[member] = value;
        try {
            game::UserAccount::FromJson(broken);
            // Reached only if the reading did not throw.
            ADD_FAILURE() << member << " was read";
        } catch (const engine::FormatError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST_F(AccountLifecycle, AskingForTheAccountWhileItIsBuiltAnswersThatAccount) {
    Account::MyAccount();
    ASSERT_TRUE(Account::SaveMyAccount());
    Relaunch();
    // A full day passes so that the first check after loading finds a new day and calls the hook
    // below.
    Advance(engine::TimeSpan(1, 0, 0, 0));
    // A daily gift claimed in the first check of a new day asks for the account.
    game::UserAccount* seen = nullptr;
    // This call happens inside the outer MyAccount call below, before that one has returned.
    game::UserAccount::OnDailyReset = [&](game::UserAccount&) { seen = &Account::MyAccount(); };
    test::ExpectLoggedError reentry("[UDATA] Account creation re-entry!");
    auto& account = Account::MyAccount();
    // The hook is static and holds references to this test's locals, so it is cleared before they
    // go out of scope.
    game::UserAccount::OnDailyReset = nullptr;
    // The inner call must get the very object being built; a second account would take the day's
    // changes and then be lost.
    EXPECT_EQ(seen, &account);
    EXPECT_EQ(reentry.Count(), 1);
    EXPECT_FALSE(account.FirstSession);
}

TEST_F(AccountLifecycle, CloudDataThatFailsLeavesEverythingAsItWas) {
    auto& local = Account::MyAccount();
    local.Wallet->AddAmount(game::Currency::Gem(), 9);
    ASSERT_TRUE(Account::SaveMyAccount());
    auto storedBefore = *game::UserData::GetJSON("userAccount");
    auto* heldBefore = &Account::MyAccount();

    const Json cases[] = {Json{{"DataVersion", 15}, {"Wallet", {{"gem", 1}}}},  // no world progress
                          Json{{"DataVersion", 4}, {"WeaponsInventory", 1}},    // upgrade fails too
                          Json{{"Wallet", 3}},                                  // guessed 6, fails
                          Json("text")};
    for (const auto& cloud : cases) {
        test::ExpectLoggedError failed("[UDATA]");
        test::ExpectLoggedError upgrade("Error upgrading user data");
        EXPECT_FALSE(Account::UseCloudData({cloud, std::nullopt, 0, 40})) << cloud.dump();
        EXPECT_EQ(*game::UserData::GetJSON("userAccount"), storedBefore);
        EXPECT_EQ(game::UserData::GetInt("dataVersion"), 15);
        // The same object must still be held, so references taken before the failed attempt remain
        // valid.
        EXPECT_EQ(&Account::MyAccount(), heldBefore);
        // Still the number of the local save, not the 40 that came with the cloud data.
        EXPECT_EQ(Account::LatestLocalSaveID(), 1);
    }
}

TEST_F(AccountLifecycle, CloudDataReplacesTheAccountAndTheSavedRun) {
    Account::MyAccount();
    auto cloud = game::Account::BuildFreshAccount()->ToJson();
    cloud["Wallet"]["gem"] = 321;
    game::UserData::SetJSON("account.savedSession", Json{{"saveVersion", 0}});
    // Cloud data without a saved run removes the local one, since that run belonged to the
    // replaced account. The last number, 17, becomes the latest save number.
    ASSERT_TRUE(Account::UseCloudData({cloud, std::nullopt, 0, 17}));
    EXPECT_EQ(Account::MyAccount().Wallet->operator[](game::Currency::Gem()), 321);
    EXPECT_EQ(store->Saved("cloud.lastLocalSaveID"), engine::StoredValue(17));
    EXPECT_FALSE(game::UserData::HasKey("account.savedSession"));

    ASSERT_TRUE(Account::UseCloudData({cloud, Json{{"saveVersion", 1}}, 0, 18}));
    EXPECT_EQ(*game::UserData::GetJSON("account.savedSession"), (Json{{"saveVersion", 1}}));
}

TEST_F(AccountLifecycle, AnOldCloudAccountIsUpgradedInMemory) {
    Account::MyAccount();
    auto cloud = game::Account::BuildFreshAccount()->ToJson();
    // Marked as version 12 and without energy, the account must come out as version 15 with the
    // full 50.
    cloud["DataVersion"] = 12;
    cloud["Wallet"].erase("energy");
    ASSERT_TRUE(Account::UseCloudData({cloud, std::nullopt, 0, 3}));
    EXPECT_EQ(Account::MyAccount().Wallet->operator[](game::Currency::Energy()), 50);
    EXPECT_EQ(Account::MyAccount().DataVersion, 15);
}

TEST_F(AccountLifecycle, LogAccountWritesTheParsedAccountInChunksOf512) {
    Account::MyAccount();
    // Drops the lines logged so far, so that the counts below cover LogAccount alone.
    game::CrashReporter::Clear();
    Account::LogAccount();
    EXPECT_TRUE(game::CrashReporter::RecentLines().empty()) << "a fresh account parsed nothing";

    ASSERT_TRUE(Account::SaveMyAccount());
    Relaunch();
    Account::MyAccount();
    const auto& data = Account::AccountDataB64();
    ASSERT_FALSE(data.empty());
    Account::LogAccount();
    auto lines = game::CrashReporter::RecentLines();
    // Division rounded up: 512 characters make one chunk and 513 make two.
    auto count = (data.size() + 511) / 512;
    ASSERT_EQ(lines.size(), count);
    // Chunks are numbered from 1 and the last one holds the rest. With 1100 characters there are 3
    // chunks, and the last starts at 1024 and has 76.
    EXPECT_EQ(lines.back(), fmt::format("[UDATA][{}/{}] {}", count, count, data.substr((count - 1) * 512)));
}

TEST_F(AccountLifecycle, TruncatedAndMutatedSavesNeverCrashNorGetDestroyed) {
    auto& account = Account::MyAccount();
    account.Counters().IncrementIntCounter("meta.items.use.medkit", 2);
    ASSERT_TRUE(Account::SaveMyAccount());
    auto text = account.ToJson().dump(2);
    // A fixed seed repeats the same damage on every run of a build, so a failing round can be
    // reproduced by its number.
    std::mt19937 random(99);
    const std::string replacements[] = {"",   "null", "-1", "99999999999999999999", "1e308", "\"x\"", "[]",
                                        "{}", "true", "{"};
    for (int round = 0; round < 60; ++round) {
        std::string mutated = text;
        // Every third round cuts the text short, by at least one character and possibly down to
        // nothing; the others overwrite 1 to 12 characters. Round 13, for example, puts in the
        // number too large for any integer type.
        if (round % 3 == 0) {
            mutated.resize(std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random));
        } else {
            auto at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
            auto length = std::uniform_int_distribution<std::size_t>(1, 12)(random);
            // The length is limited to what is left of the text, for a position close to its end.
            mutated.replace(at, std::min(length, mutated.size() - at),
                            replacements[static_cast<std::size_t>(round) % std::size(replacements)]);
        }
        // Written through the provider, which encrypts it, so the kept copy has to be decrypted
        // below before it can be compared.
        game::UserData::SetString("userAccount", mutated);
        store->Save();
        Relaunch();
        test::ExpectLoggedError anything("");
        auto& loaded = Account::MyAccount();
        // Some damage only changes a value and still loads. A first session means that the text
        // was refused and replaced, and then the exact text must have been kept.
        if (loaded.FirstSession) {
            ASSERT_FALSE(Account::UnreadableAccountKeys().empty()) << round;
            auto kept = store->Saved(Account::UnreadableAccountKeys().back());
            ASSERT_TRUE(kept) << round;
            EXPECT_EQ(game::DESCryption::Decrypt(std::get<std::string>(*kept),
                                                 game::DevicePrefsProvider::BuiltInPassPhrase()),
                      mutated);
        }
        EXPECT_TRUE(Account::SaveMyAccount());
    }
}

}  // namespace

namespace {

class AccountRecord : public test::AccountTest {};

// The setting is an environment variable, and the answer follows it as it changes during the test.
// It is unset at the end because the environment belongs to the whole process and would reach
// later tests.
TEST_F(AccountRecord, TheSpecialTokenComesFromItsSetting) {
    auto& account = game::Account::MyAccount();
    EXPECT_FALSE(account.SpecialMode()) << "a fresh account holds an empty token";
    account.SpecialToken = "BLORMAX";
    EXPECT_TRUE(account.SpecialMode());
    ::setenv(game::UserAccount::SpecialTokenSetting, "", 1);
    account.SpecialToken = "";
    EXPECT_FALSE(account.SpecialMode()) << "an empty setting switches the mode off";
    ::setenv(game::UserAccount::SpecialTokenSetting, "OTHER", 1);
    account.SpecialToken = "BLORMAX";
    EXPECT_FALSE(account.SpecialMode());
    account.SpecialToken = "OTHER";
    EXPECT_TRUE(account.SpecialMode());
    ::unsetenv(game::UserAccount::SpecialTokenSetting);
}

TEST_F(AccountRecord, ANewDayKeepsItsSubscriptionOfferAfterLoading) {
    auto& account = game::Account::MyAccount();
    account.SubscriptionOfferAvailabe = false;
    ASSERT_TRUE(game::Account::SaveMyAccount());
    Relaunch();
    EXPECT_FALSE(game::Account::MyAccount().SubscriptionOfferAvailabe) << "same day";
    ASSERT_TRUE(game::Account::SaveMyAccount());
    // The clock moves between saving and launching, so the stored "false" is loaded first and the
    // new day's reset runs after it.
    Advance(engine::TimeSpan(1, 0, 0, 0));
    Relaunch();
    auto& loaded = game::Account::MyAccount();
    EXPECT_TRUE(loaded.SubscriptionOfferAvailabe) << "the day's reset has the last word";
    // One login from the first build and one from the new day; the relaunch on the same day added
    // none.
    EXPECT_EQ(loaded.Counters().GetCounter("meta.account.dailyLogins")->IntValue(), 2);
}

TEST_F(AccountRecord, UpdateGiftsComeAtTheFirstCheckAndOnEachNewDayOnlyToThoseTheyAreFor) {
    // The shipped gifts: 25 gems for everyone, 10 more for the owners of the first dukat pack.
    const auto gems = [] { return (*game::Account::MyAccount().Wallet)[game::Currency::Gem()]; };
    const int first = gems();
    EXPECT_EQ(first, 25) << "a fresh account has no gems but the day's gift";
    ASSERT_TRUE(game::Account::SaveMyAccount());
    Relaunch();
    EXPECT_EQ(gems(), first) << "the same day gives nothing more";
    ASSERT_TRUE(game::Account::SaveMyAccount());
    Advance(engine::TimeSpan(1, 0, 0, 0));
    Relaunch();
    // Exactly 25 more and not 35, because this account does not own the pack that the extra 10
    // gems are for.
    EXPECT_EQ(gems(), first + 25);
}

TEST_F(AccountRecord, WorldTotalsFollowTheAccountsOnboardingVariant) {
    // The first world has 5 stages and its boss in variant 0, 3 and its boss in variant 1.
    game::DataManager::Instance().AllWorlds().At("realistic-warped")->BaseStageCount = {5, 3};
    auto& account = game::Account::MyAccount();
    account.SavedConfig["onboarding"] = 1;
    // Progress 4 is the 3 stages and the boss of variant 1. Variant 0 would need 6, so the world
    // counts as completed only if the variant saved with the account is used.
    account.WorldProgress[0]->UpdateWorldProgress("realistic-warped", 4, false, false);
    ASSERT_TRUE(game::Account::SaveMyAccount());
    Relaunch();
    EXPECT_TRUE(game::Account::MyAccount().IsWorldCompleted(0, "realistic-warped"));
}

TEST_F(AccountRecord, TheLatestUnlockedWorldFollowsTheCompletionsOfEachDifficulty) {
    auto& account = game::Account::MyAccount();
    const auto& required = game::DataManager::Instance().Worlds().RequiredProgressionWorlds();
    // The checks below use required[1], the world that opens after the first.
    ASSERT_GE(required.Count(), 2);
    auto& normal = *account.WorldProgress[0];
    auto& harder = *account.WorldProgress[1];
    const auto complete = [&](game::WorldProgress& progress, int32_t w) {
        // A world is complete when its progress reaches the stage count, which is asked of the
        // account because it depends on the variant.
        progress.UpdateWorldProgress(required[w]->Tag, account.StageCount(*required[w]), false, false);
    };
    EXPECT_EQ(normal.LatestUnlockedWorld(), required[0]) << "a new player starts at the first world";
    EXPECT_EQ(harder.LatestUnlockedWorld(), nullptr) << "locked until the easier one is done";
    complete(normal, 0);
    EXPECT_EQ(normal.LatestUnlockedWorld(), required[1]);
    EXPECT_EQ(account.GetLatestUnlockedWorld(0), required[1]);
    for (int32_t w = 1; w < required.Count(); ++w)
        complete(normal, w);
    // The harder difficulty opens at its own first world once every required world of the normal
    // one is done.
    EXPECT_EQ(harder.LatestUnlockedWorld(), required[0]);
    EXPECT_EQ(account.GetLatestUnlockedWorld(1), required[0]);
}

TEST_F(AccountRecord, StoredEnumsAndNumbersOutOfRangeAreTamed) {
    auto json = game::Account::MyAccount().ToJson();
    json["GDPRConsentAnswer"] = 7;
    json["Medals"] = 1e300;
    json["SeasonPoints"] = -99999999999LL;
    // Too large for a 32-bit integer; it must come back as the world's real maximum, 7, and not
    // wrap round.
    json["WorldProgress"][0]["graveyard"] = 4000000000LL;
    auto read = game::UserAccount::FromJson(json);
    EXPECT_EQ(read->GDPRConsentAnswer, game::UserAccount::GDPRConsent::NOT_ANSWERED);
    EXPECT_EQ(read->Medals, 2147483647);
    EXPECT_EQ(read->WorldProgress[0]->GetProgress("graveyard"), 6 + 1) << "repaired to its stages and boss";
    // Odd values are repaired, but a missing difficulty is not: with an entry removed from the
    // list the whole account is refused.
    json["WorldProgress"].erase(2);
    EXPECT_THROW(game::UserAccount::FromJson(json), engine::FormatError);
}

}  // namespace

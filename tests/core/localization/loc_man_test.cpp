/*
 * Tests the text system from the language file to the finished sentence. A language is loaded as
 * lines of key and value, and a lookup returns the value or a marked-up key when it is missing.
 * Formatting then fills ${...} expressions with arguments and plural words, whose form depends on
 * the language's plural family. Some tests use a manager held by the fixture; others go through
 * the static LocMan calls, which need Create() first and Kill() afterwards. Export of rows and the
 * choice of a system language are covered too.
 */
#include "core/localization/loc_man.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace game {
namespace {

/// A manager over a language given as text, dropped again after the test.
class Localized : public testing::Test {
protected:
    // ASSERT_TRUE returns from this helper alone, so after a failed load the calling test still
    // runs on.
    void Use(std::string_view text,
             PluralForm family = PluralForm::R01_Germanic_FinnoUgric_Greek_Semitic_Romanic) {
        LanguageEntry entry{"xx_XX", "Test", family, "texts/test.csv"};
        manager = std::make_unique<LocMan>(std::vector<LanguageEntry>{entry}, "");
        ASSERT_TRUE(manager->LoadLanguageText(entry, text));
    }
    std::string Format(std::string_view key, std::vector<LocArgument> args) {
        return manager->InstFormat(key, args);
    }
    std::unique_ptr<LocMan> manager;
};

TEST_F(Localized, LanguageFileLines) {
    // The guards must exist before Use(), because the errors are logged while the file is being
    // read.
    test::ExpectLoggedError malformed("Malformated entry");
    test::ExpectLoggedError duplicate("has duplicate key 'A' on line 6");
    Use("A,plain\nB,\"has, comma\"\nC,one,two\nD,\nnocomma\nA,again\n,lead\nlower_key,x\nE,line\\nbreak\r\n"
        "F,\"say \\\"hi\\\"\"\nG,\"\"\"doubled\"\"\"\n   \n");
    EXPECT_EQ(manager->InstGet("A"), "plain");
    EXPECT_EQ(manager->InstGet("B"), "has, comma");
    // An unquoted value ends at the next comma, so "two" is dropped without an error.
    EXPECT_EQ(manager->InstGet("C"), "one");
    EXPECT_EQ(manager->InstGet("D"), "");
    EXPECT_EQ(manager->InstGet("lower_key"), "x");
    // The two characters \n in the file become a line break, while the carriage return before the
    // real line end stays in the value.
    EXPECT_EQ(manager->InstGet("E"), "line\nbreak\r");
    EXPECT_EQ(manager->InstGet("F"), "say \"hi\"") << "the export's escaped quotes survive";
    EXPECT_EQ(manager->InstGet("G"), "doubled");
    EXPECT_EQ(manager->InstGet("Z"), "!!! Z !!!");
    // The two are "nocomma" and ",lead", which has no key. The empty value of D and the line of
    // spaces aren't errors.
    EXPECT_EQ(malformed.Count(), 2);
    EXPECT_EQ(duplicate.Count(), 1);
    // Prefixes are matched with case, so "lower_key" doesn't count.
    EXPECT_EQ(manager->CountPrefixed("LOWER"), 0);
}

TEST_F(Localized, ExportedRowsReadBack) {
    // The value holds both quotes and a comma, the two characters that would cut it short if Row()
    // didn't quote and escape it.
    std::string text = LocUtils::Row("K", "a \"quoted\", text") + LocUtils::Row("L", "x");
    Use(text);
    EXPECT_EQ(manager->InstGet("K"), "a \"quoted\", text");
}

TEST_F(Localized, AnEmptyFileKeepsTheLanguageInUse) {
    Use("A,first\n");
    test::ExpectLoggedError refused("is either empty");
    // Text with nothing but blank lines is refused before anything is replaced, so tag and entries
    // both stay those of the first language.
    EXPECT_FALSE(
        manager->LoadLanguageText({"yy_YY", "Other", PluralForm::R02_Romanic, "texts/empty.csv"}, "\n  \n"));
    EXPECT_EQ(manager->LanguageTag(), "xx_XX");
    EXPECT_EQ(manager->InstGet("A"), "first");
}

TEST_F(Localized, ExpressionsAndPlurals) {
    Use("COIN,coin|coins\nC,${COIN|I}\nW,${COIN|w}\nN,${|I} and ${|S}\nNEST,<${C}> "
        "${MISSING}\nTWO,${|I}${|I}\n"
        "F,${COIN|F}\nFMT,${|F|0.0}\nLONG,${COIN|L}\nLOWER,${lower|I}\n");
    EXPECT_EQ(Format("C", {5}), "5 coins");
    EXPECT_EQ(Format("C", {1}), "1 coin");
    EXPECT_EQ(Format("C", {0}), "0 coins");
    // The sign is kept in the print but ignored for the plural: -1 takes the singular like 1.
    EXPECT_EQ(Format("C", {-1}), "-1 coin");
    EXPECT_EQ(Format("W", {1}), "coin");
    EXPECT_EQ(Format("W", {7}), "coins");
    EXPECT_EQ(Format("N", {3, std::string("Ana")}), "3 and Ana");
    // The text of C is put in as it stands; its own expression isn't evaluated, so no argument is
    // needed.
    EXPECT_EQ(Format("NEST", {}), "<${COIN|I}> !!! MISSING !!!");
    EXPECT_EQ(Format("F", {2.9f}), "2.9 coins");
    // The format 0.0 keeps one decimal, and the tie 0.25 goes up to 0.3.
    EXPECT_EQ(Format("FMT", {0.25f}), "0.3");
    EXPECT_EQ(Format("LONG", {int64_t{1}}), "1 coin");
    // A lower-case name isn't taken as an expression, so it stays in the text and asks for no
    // argument.
    EXPECT_EQ(Format("LOWER", {}), "${lower|I}");
    EXPECT_EQ(Format("NOPE", {}), "!#! NOPE !#!");
    {
        test::ExpectLoggedError count("needs at least 2, got 1");
        // Too few arguments spoil the whole text, whereas a wrong type, as below, leaves the
        // expressions unfilled in place.
        EXPECT_EQ(Format("TWO", {1}), "!$! TWO !$!");
    }
    {
        // Both arguments are checked even though the first has already failed, so each needs its
        // own guard.
        test::ExpectLoggedError mismatch("Type mismatch for argument #0, expected int, got string [N]");
        test::ExpectLoggedError second("Type mismatch for argument #1, expected string, got int [N]");
        EXPECT_EQ(Format("N", {std::string("x"), 4}), "${|I} and ${|S}");
    }
}

TEST_F(Localized, PluralFormCountMustMatchTheFamily) {
    // The word has two forms but this family needs three. The count is checked when the word is
    // used, not on loading, so Use() still succeeds.
    Use("COIN,coin|coins\nC,${COIN|I}\n", PluralForm::R07_Slavic);
    test::ExpectLoggedError wrong("Language of type R07_Slavic must have 3 plural forms, but 2 were found");
    EXPECT_EQ(Format("C", {2}), "${COIN|I}");
}

TEST(PluralRules, Families) {
    // Forms are indices from 0. The Arabic rule goes by the last two digits: 103 counts as 3 and
    // gives form 2, 111 as 11 and gives 3. In the Slavic rule 22 is form 1 but 12 is form 2, as
    // the teens are an exception. INT64_MIN has no positive counterpart in int64_t, so a plain
    // negation would overflow. A family outside the enum falls back to form 0.
    const struct {
        PluralForm family;
        int64_t number;
        int32_t form;
    } cases[] = {
        {PluralForm::R12_SemiticArabic, 100, 4},
        {PluralForm::R12_SemiticArabic, 101, 4},
        {PluralForm::R12_SemiticArabic, 102, 4},
        {PluralForm::R12_SemiticArabic, 103, 2},
        {PluralForm::R12_SemiticArabic, 111, 3},
        {PluralForm::R12_SemiticArabic, 0, 5},
        {PluralForm::R16_CelticBreton, 3, 3},
        {PluralForm::R16_CelticBreton, 4, 3},
        {PluralForm::R16_CelticBreton, 9, 3},
        {PluralForm::R16_CelticBreton, 13, 5},
        {PluralForm::R16_CelticBreton, 2000000, 4},
        {PluralForm::R07_Slavic, 22, 1},
        {PluralForm::R07_Slavic, 12, 2},
        {PluralForm::R07_Slavic, 21, 0},
        {PluralForm::R04_Celtic, 11, 0},
        {PluralForm::R04_Celtic, 20, 3},
        {PluralForm::R01_Germanic_FinnoUgric_Greek_Semitic_Romanic, INT64_MIN, 1},
        {static_cast<PluralForm>(40), 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluralFormFor(c.number, c.family), c.form) << c.number;
    EXPECT_EQ(PluralFormsCountFor(PluralForm::R00_Asian_Persian_Turkish_Thai), 1);
    EXPECT_EQ(PluralFormsCountFor(static_cast<PluralForm>(-2)), 1);
    // Six forms fit the highest Breton index in the table, 5.
    EXPECT_EQ(PluralFormsCountFor(PluralForm::R16_CelticBreton), 6);
}

TEST(LanguageResolver, ChoosesByRegionDefaults) {
    // Copying an initializer_list doesn't copy its elements; they last until the end of the full
    // expression that calls has(). The returned check must therefore be used within that
    // expression, as it is in each line below.
    auto has = [](std::initializer_list<std::string_view> tags) {
        return [tags](std::string_view tag) { return std::ranges::find(tags, tag) != tags.end(); };
    };
    EXPECT_EQ(LanguageResolver::SystemLanguageFor("en", "ca", has({"en_US", "de_DE"})), "en_US");
    EXPECT_EQ(LanguageResolver::SystemLanguageFor("sr", "BA", has({"sr_RS"})), "sr_RS");
    EXPECT_EQ(LanguageResolver::SystemLanguageFor("de", "de", has({"de_DE"})), "de_DE");
    // en_US is the last resort and is returned even though the check doesn't list it.
    EXPECT_EQ(LanguageResolver::SystemLanguageFor("ja", "JP", has({"de_DE"})), "en_US");
}

TEST(LocMan, WithoutAManager) {
    // A manager left by another test would answer these calls, so it is removed first.
    LocMan::Kill();
    test::ExpectLoggedError missing("LocalizationManager is not yet created");
    EXPECT_EQ(LocMan::Get("A"), "LOC_500");
    EXPECT_EQ(LocMan::Format("A", 1, 2.5, "text", int64_t{3}), "LOC_501");
    EXPECT_FALSE(LocMan::Contains("A"));
    // Tags are built from the prefix and the id, with the id in upper case and '-' turned into
    // '_', then _NAME or _DESC added.
    LocCache cache("frag-grenade", "ITEM", [] { return "Frag"; }, [] { return "Boom"; });
    EXPECT_EQ(cache.LocNameTag(), "ITEM_FRAG_GRENADE_NAME");
    EXPECT_EQ(cache.LocDescriptionTag(), "ITEM_FRAG_GRENADE_DESC");
    EXPECT_EQ(cache.Name(), "") << "before any language the cache is empty";
}

TEST(LocMan, CacheFollowsTheLanguage) {
    LocMan::Kill();
    LocMan& manager =
        LocMan::Create({{"aa_AA", "A", PluralForm::R01_Germanic_FinnoUgric_Greek_Semitic_Romanic, ""},
                        {"bb_BB", "B", PluralForm::R01_Germanic_FinnoUgric_Greek_Semitic_Romanic, ""}},
                       "");
    ASSERT_TRUE(manager.LoadLanguageText(manager.LanguageEntries()[0], "EQ_PISTOL_NAME,Pistol\n"));
    LocCache cache("pistol", "EQ", [] { return "own"; }, [] { return "own text"; });
    EXPECT_EQ(cache.Name(), "Pistol");
    // This language has no EQ_PISTOL_DESC, so the cache falls back to the text from the second
    // function.
    EXPECT_EQ(cache.Description(), "own text");
    ASSERT_TRUE(manager.LoadLanguageText(manager.LanguageEntries()[1], "EQ_PISTOL_NAME,Pistole\n"));
    // The same cache object is asked again: it must notice the new language and not repeat the
    // "Pistol" it read before.
    EXPECT_EQ(cache.Name(), "Pistole");
    LocMan::Kill();
}

TEST(LocUtils, AWriteThatFailsOnTheDiskReportsFailure) {
    // /dev/full can be opened, but writing to it fails for lack of space. With buffered output
    // that shows at the flush or close, so a check made after opening isn't enough.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs a device that is always full";
    auto folder = std::filesystem::temp_directory_path() / "deadacre-loc-utils-test";
    // Clears what an aborted run may have left, since create_symlink throws if the link already
    // exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // WriteRows() adds "_strings.csv" to the path it is given, so the name "Full" ends up on this
    // link.
    std::filesystem::create_symlink("/dev/full", folder / "Full_strings.csv");
    EXPECT_FALSE(LocUtils::WriteRows({{"A", "a"}}, (folder / "Full").string(), ""));
    EXPECT_TRUE(LocUtils::WriteRows({{"A", "a"}}, (folder / "Fine").string(), ""));
    // remove_all deletes the link itself and doesn't follow it to the device.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(LocMan, TheShippedEnglishLoads) {
    LocMan::Kill();
    // Reads the game's real language files, so this test also fails when one of the keys below is
    // renamed or reworded there.
    LocMan& manager = LocMan::CreateFromContent();
    EXPECT_EQ(manager.LanguageTag(), "en_US");
    EXPECT_GT(manager.EntryCount(), 100);
    EXPECT_EQ(LocMan::Get("GEN_RARITY_EPIC"), "Epic");
    EXPECT_EQ(LocMan::Format("REWARD_GEMS", 1), "You got 1 gem!");
    EXPECT_EQ(LocMan::Format("REWARD_GEMS", 12), "You got 12 gems!");
    EXPECT_EQ(LocMan::Format("STAGE_OF", 2, 6), "Stage 2 of 6");
    test::ExpectLoggedError unknown("Language 'xx_XX' not found");
    // An unknown tag is logged and the language in use stays.
    manager.SetLanguage("xx_XX");
    EXPECT_EQ(manager.LanguageTag(), "en_US");
    LocMan::Kill();
}

}  // namespace
}  // namespace game

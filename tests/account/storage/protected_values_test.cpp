/*
 * Checks the protection of stored values from the bottom up: the phrase mixing, the cipher text
 * and its Base64 form, then the device provider that puts them to use behind UserData. A protected
 * string is written encrypted under its key plus a suffix, and reads look there first and at the
 * plain key second. Bad input is an exception at the cipher level, but turns into a default value
 * once it is read through UserData.
 */
#include "account/account_fixture.h"
#include "account/storage/des_cryption.h"
#include "engine/base/errors.h"

namespace {

using game::DESCryption;

// The phrase is cut at half its length rounded down, each half is reversed and the length goes
// between them: "abcde" gives "ba", 5 and "edc". An empty phrase leaves just its length, 0.
TEST(ProtectedValues, SlicePassReversesBothHalvesAroundTheLength) {
    const struct {
        const char* phrase;
        const char* sliced;
    } cases[] = {{"abcde", "ba5edc"}, {"", "0"}, {"ab", "a2b"}, {"abcdef", "cba6fed"}};
    for (const auto& [phrase, sliced] : cases)
        EXPECT_EQ(DESCryption::SlicePass(phrase), sliced) << phrase;
}

TEST(ProtectedValues, EncryptionUsesAFreshSaltAndDecryptsBack) {
    std::string message = "{\"Wallet\": {\"gem\": 5}} ünïcode";
    auto first = DESCryption::Encrypt(message, "phrase");
    auto second = DESCryption::Encrypt(message, "phrase");
    // The same message and phrase must give different texts, as the salt is new on each call; it
    // travels in front of the cipher text so that decryption can find it.
    EXPECT_NE(first, second);
    EXPECT_EQ(DESCryption::Decrypt(first, "phrase"), message);
    EXPECT_EQ(DESCryption::Decrypt(second, "phrase"), message);
    // 32 bytes of salt and whole DES blocks.
    auto bytes = game::DecodeBase64(first);
    EXPECT_EQ((bytes.size() - 32) % 8, 0u);
    // At least, not exactly, since the last block may be filled up. The size is in bytes, so the
    // two accented letters count double.
    EXPECT_GE(bytes.size(), 32u + message.size());
}

TEST(ProtectedValues, DamagedCipherTextIsRefused) {
    auto good = DESCryption::Encrypt("secret", "phrase");
    std::string wrongPhrase;
    // Each text breaks a different rule: cutting four characters keeps valid Base64 but loses one
    // to three bytes of the last block, twenty bytes are too short for the salt, and an extra
    // letter breaks the groups of four.
    const std::string cases[] = {
        "",         "not base64!", good.substr(0, good.size() - 4), game::EncodeBase64(std::string(20, 'x')),
        good + "A", "QQ=="};
    for (const auto& text : cases)
        EXPECT_THROW(DESCryption::Decrypt(text, "phrase"), engine::FormatError) << text;
}

TEST(ProtectedValues, Base64AcceptsOnlyTheCanonicalForm) {
    EXPECT_EQ(game::EncodeBase64("Man"), "TWFu");
    EXPECT_EQ(game::EncodeBase64("Ma"), "TWE=");
    EXPECT_EQ(game::EncodeBase64("M"), "TQ==");
    EXPECT_EQ(game::DecodeBase64("TWE="), "Ma");
    // In order: an incomplete group, padding before the end, leftover bits that are not zero, a
    // line break, padding inside a group and a letter of the URL alphabet. A lax decoder would
    // read "TR==" as "M" just like "TQ==", giving two spellings of one value.
    for (const char* bad : {"TWF", "TWF=TWFu", "TR==", "TWF\n", "T=E=", "TW-u"})
        EXPECT_THROW(game::DecodeBase64(bad), engine::FormatError) << bad;
}

class ProtectedStore : public test::AccountTest {};

TEST_F(ProtectedStore, ProtectedKeysAreStoredEncryptedUnderTheSuffix) {
    game::UserData::SetString("userAccount", "first");
    auto stored = std::get<std::string>(*store->Get("userAccount_[P]"));
    game::UserData::SetString("userAccount", "first");
    EXPECT_NE(std::get<std::string>(*store->Get("userAccount_[P]")), stored);
    EXPECT_EQ(game::UserData::GetString("userAccount"), "first");
    EXPECT_FALSE(store->Has("userAccount"));
    // Only strings are protected here: the int goes to the plain name even though the key is a
    // protected one.
    game::UserData::SetInt("userAccount", 4);
    EXPECT_EQ(store->Get("userAccount"), engine::StoredValue(4));
}

TEST_F(ProtectedStore, APlainValueIsReadUntilTheFirstWriteProtectsIt) {
    store->Set("userAccount", std::string("plain"));
    EXPECT_EQ(game::UserData::GetString("userAccount"), "plain");
    EXPECT_TRUE(game::UserData::HasKey("userAccount"));
    game::UserData::SetString("userAccount", "new");
    // The first write moves the value: leaving the plain copy behind would keep the account
    // readable.
    EXPECT_FALSE(store->Has("userAccount"));
    EXPECT_TRUE(store->Has("userAccount_[P]"));

    // With both forms present the protected one wins, and clearing the key has to remove both, or
    // the plain one would come back to life.
    store->Set("userAccount", std::string("stale plain"));
    EXPECT_EQ(game::UserData::GetString("userAccount"), "new");
    game::UserData::ClearKey("userAccount");
    EXPECT_FALSE(store->Has("userAccount"));
    EXPECT_FALSE(store->Has("userAccount_[P]"));
    EXPECT_FALSE(game::UserData::HasKey("userAccount"));
}

TEST_F(ProtectedStore, ThePassPhraseComesFromTheSettingWithTheBuiltInDefault) {
    game::UserData::SetString("account.savedSession", "run");
    auto encrypted = std::get<std::string>(*store->Get("account.savedSession_[P]"));
    EXPECT_EQ(DESCryption::Decrypt(encrypted, game::DevicePrefsProvider::BuiltInPassPhrase()), "run");
    EXPECT_EQ(game::DevicePrefsProvider::BuiltInPassPhrase().size(), 32u);
    EXPECT_EQ(game::DevicePrefsProvider::BuiltInPassPhrase(), game::DevicePrefsProvider::BuiltInPassPhrase());

    ::setenv(game::DevicePrefsProvider::PassPhraseSetting, "another phrase", 1);
    // The setting is in the environment only while the provider is constructed, so the phrase must
    // be taken then and kept for later writes.
    game::DevicePrefsProvider custom(std::make_unique<engine::MemorySettingsStore>());
    ::unsetenv(game::DevicePrefsProvider::PassPhraseSetting);
    // A new provider does not know "k" as a protected key until it is told.
    custom.SetKeyProtection("k", true);
    custom.SetString("k", "v");
    EXPECT_EQ(DESCryption::Decrypt(std::get<std::string>(*custom.Store().Get("k_[P]")), "another phrase"),
              "v");
}

TEST_F(ProtectedStore, ValueKindsFollowTheStore) {
    store->Set("two", 2);
    store->Set("long", std::string("12x"));
    EXPECT_TRUE(game::UserData::GetBool("two"));
    EXPECT_TRUE(game::UserData::GetBool("missing", true));
    // "12x" is not read as 12: text that is not wholly a number gives the default.
    EXPECT_EQ(game::UserData::GetLong("long", 7), 7);
    game::UserData::SetLong("long", -5);
    // A long is stored as text, which is why GetInt on the same key finds no int and returns its
    // default.
    EXPECT_EQ(store->Get("long"), engine::StoredValue(std::string("-5")));
    EXPECT_EQ(game::UserData::GetLong("long", 7), -5);
    EXPECT_EQ(game::UserData::GetInt("long", 3), 3);

    store->Set("best", 10);
    int saves = store->saveCount;
    // Equal is not greater, so 10 over 10 causes no save, while 10 over 9 does.
    game::UserData::SetIfGreater("best", 10, 0, true);
    EXPECT_EQ(store->saveCount, saves);
    store->Set("best", 9);
    game::UserData::SetIfGreater("best", 10, 0, true);
    EXPECT_EQ(store->Saved("best"), engine::StoredValue(10));
}

TEST_F(ProtectedStore, JsonThatDoesNotReadGivesTheDefault) {
    game::UserData::SetString("settings.x", "");
    EXPECT_EQ(game::UserData::GetJSON("settings.x"), std::nullopt);
    // Valid JSON, but an array: only an object is accepted. The logged length is that of the six
    // characters of the text.
    game::UserData::SetString("settings.x", "[1, 2]");
    {
        test::ExpectLoggedError expected("Error parsing JSON data (key: 'settings.x', value length: 6)");
        EXPECT_EQ(game::UserData::GetJSON("settings.x", game::Json{{"d", 1}}), (game::Json{{"d", 1}}));
        EXPECT_EQ(expected.Count(), 1);
    }
    store->Set("userAccount_[P]", std::string("garbage"));
    test::ExpectLoggedError expected("Error parsing JSON data (key: 'userAccount', value length: 0)");
    EXPECT_EQ(game::UserData::GetJSON("userAccount"), std::nullopt);
    // A value that cannot be decrypted is logged with length 0 and left in the store, so a failed
    // read destroys nothing.
    EXPECT_EQ(store->Get("userAccount_[P]"), engine::StoredValue(std::string("garbage")));
}

}  // namespace

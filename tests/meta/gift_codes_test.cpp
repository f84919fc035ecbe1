/*
 * Checks how signed gift codes are claimed into an account's inbox. GiftCodeMaker plays the
 * signing side: it turns a device id and a JSON list into a code, and the fixture hands its public
 * key to the game through an environment setting. Each claim test then passes codes to
 * Account::ClaimGiftCode and compares the returned count with GiftInventory and ClaimedGifts. The
 * setting must be in place before a claim, since without it even a well-signed code yields
 * nothing.
 */
#include "meta/gift_codes.h"
#include "account/storage/des_cryption.h"
#include "core/byte_buffer.h"

#include "../account/account_fixture.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace {

using game::GiftItem;
using game::GiftUtil;

/// The makers' side of gift codes, which never ships: a key pair made for the test.
class GiftCodeMaker {
public:
    GiftCodeMaker() : key(EVP_RSA_gen(2048), EVP_PKEY_free) {
        // The public key is written as PEM into a memory BIO. BIO_get_mem_data only lends a
        // pointer into that BIO's buffer, so the text is copied into publicPem before the BIO is
        // freed at the end of the constructor.
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key.get());
        char* data = nullptr;
        auto length = BIO_get_mem_data(bio.get(), &data);
        publicPem.assign(data, static_cast<std::size_t>(length));
    }
    std::string Sign(const std::string& payload) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get());
        std::size_t length = 0;
        auto bytes = reinterpret_cast<const unsigned char*>(payload.data());
        // Called with no buffer, EVP_DigestSign only reports the room a signature may need; the
        // second call signs and sets the real length, to which the string is then cut. For this
        // 2048-bit RSA key that is 256 bytes.
        EVP_DigestSign(context.get(), nullptr, &length, bytes, payload.size());
        std::string signature(length, '\0');
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytes,
                       payload.size());
        signature.resize(length);
        return signature;
    }
    // The payload is the device id directly followed by the deflated JSON, with no separator. The
    // signature covers these raw bytes, not their base64 text, so neither the id nor the gifts can
    // change without a new signature.
    std::string Code(const std::string& device, const game::Json& gifts) const {
        auto text = gifts.dump();
        auto deflated = game::Codec::Deflate(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        std::string payload = device + std::string(deflated.begin(), deflated.end());
        return game::EncodeBase64(payload) + "." + game::EncodeBase64(Sign(payload));
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key;
    std::string publicPem;
};

class GiftCodes : public test::AccountTest {
protected:
    // One maker serves the whole suite, so the slow RSA key generation runs once and not before
    // each test.
    static void SetUpTestSuite() { maker = new GiftCodeMaker(); }
    static void TearDownTestSuite() { delete maker; }
    void SetUp() override {
        AccountTest::SetUp();
        ::setenv(GiftUtil::PublicKeySetting, maker->publicPem.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv(GiftUtil::PublicKeySetting);
        AccountTest::TearDown();
    }
    static game::Json Gems(int quantity) {
        return game::Json{
            {"G", 0}, {"T", "gift"}, {"Q", quantity}, {"X", "2030-01-01T00:00:00Z"}, {"M", "hi"}};
    }
    static inline GiftCodeMaker* maker = nullptr;
};

TEST_F(GiftCodes, ASignedCodeForThisDeviceFillsTheInboxOnce) {
    auto& account = game::Account::MyAccount();
    // 10000 gems is the largest quantity used here that is accepted; the refusal test below uses
    // 10001. The claim returns the number of gifts added, so two entries give 2 and a repeat gives
    // 0.
    auto code = maker->Code(GiftUtil::SigningID(), game::Json::array({Gems(50), Gems(10000)}));
    EXPECT_EQ(account.ClaimGiftCode(code), 2);
    EXPECT_EQ(account.GiftInventory.size(), 2u);
    EXPECT_EQ(account.GiftInventory[0]["Quantity"], 50);
    EXPECT_EQ(account.ClaimGiftCode(code), 0);
    EXPECT_EQ(account.GiftInventory.size(), 2u);
}

TEST_F(GiftCodes, ACodeTypedWithSpacesAroundItIsTheSameCode) {
    auto& account = game::Account::MyAccount();
    const auto code = maker->Code(GiftUtil::SigningID(), game::Json::array({Gems(50)}));
    EXPECT_EQ(account.ClaimGiftCode("  " + code + "\n"), 1);
    for (const auto& typed : {code, " " + code, code + "\t\r\n"})
        EXPECT_EQ(account.ClaimGiftCode(typed), 0) << "[" << typed.substr(0, 8) << "]";
    EXPECT_EQ(account.GiftInventory.size(), 1u);
    // The code is remembered without the surrounding whitespace, which is how the differently
    // typed forms above are recognised as already claimed.
    EXPECT_EQ(account.ClaimedGifts, std::vector<std::string>{code});
    // A code that an older version kept as it was typed is still known.
    account.ClaimedGifts = {" " + code + " "};
    EXPECT_EQ(account.ClaimGiftCode(code), 0);
    EXPECT_EQ(account.GiftInventory.size(), 1u);
}

TEST_F(GiftCodes, EveryOtherCodeIsRefusedAndChangesNothing) {
    auto& account = game::Account::MyAccount();
    auto device = GiftUtil::SigningID();
    auto good = maker->Code(device, game::Json::array({Gems(5)}));
    GiftCodeMaker stranger;
    std::string tampered = good;
    // Swapping in a letter that is sure to differ changes the signed part: base64 characters 4 to
    // 7 carry bytes 3 to 5, which lie within the 16-character device id. The signature is left as
    // it was.
    tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
    // The foreign id also has 16 characters, so it differs from this device's id in content and
    // not in length.
    const std::string codes[] = {
        maker->Code("SOMEONEELSE12345", game::Json::array({Gems(5)})),  // another device
        stranger.Code(device, game::Json::array({Gems(5)})),            // not our key
        maker->Code(device, game::Json::array({Gems(10001)})),          // a gift that fails Verify
        maker->Code(device, game::Json::array()),                       // no gifts
        maker->Code(device, game::Json{{"G", 0}}),                      // not a list
        tampered,
        good + "=",
        good.substr(0, good.size() - 2),
        "",
        "....",
        std::string(10000, 'A'),
    };
    test::ExpectLoggedError refused("[GIFTCODE] Gift code refused");
    test::ExpectLoggedError quantity("Gems quantity over/underflow");
    for (const auto& code : codes)
        EXPECT_EQ(account.ClaimGiftCode(code), 0) << code.substr(0, 40);
    EXPECT_TRUE(account.GiftInventory.empty());
    // A refused code is not remembered either, so a refusal does not use it up.
    EXPECT_TRUE(account.ClaimedGifts.empty());

    ::unsetenv(GiftUtil::PublicKeySetting);
    // The unaltered code has not been claimed in this test, so the 0 comes from the missing key
    // and not from an earlier claim.
    EXPECT_EQ(account.ClaimGiftCode(good), 0) << "without a key no code passes";
}

TEST_F(GiftCodes, TheSigningIdStaysWithTheDevice) {
    auto id = GiftUtil::SigningID();
    EXPECT_EQ(id.size(), 16u);
    // Codes are signed for one id, so an id that changed on relaunch would make codes already
    // handed out useless.
    Relaunch();
    EXPECT_EQ(GiftUtil::SigningID(), id);
}

}  // namespace

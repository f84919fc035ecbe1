/*
 * Checks the engine's encoding, compression and cryptography helpers against fixed, known results
 * and by round trips. Byte strings enter through AsBytes or FromHex and come back as text through
 * ToString or ToHex, so expectations can be written as plain literals. Malformed data is expected
 * to raise FormatError, whereas a signature check answers false even when the key cannot be read.
 * The tests share no state and can run in any order.
 */
#include "engine/base/crypto.h"
#include "engine/base/errors.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Turns each pair of digits into a byte. A single digit left at the end is dropped, and std::stoi
// throws if a pair does not begin with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

}  // namespace

TEST(Crypto, Base64RoundTripsAndChecksItsInput) {
    // The rows cover the three possible endings: one byte left over takes two padding signs, two
    // bytes take one, and a multiple of three takes none.
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(ToBase64(AsBytes(plain)), encoded);
        EXPECT_EQ(ToString(FromBase64(encoded, Base64Mode::Canonical)), plain);
    }
    // The lenient reader takes missing padding and line breaks; the canonical one only the exact text.
    for (const char* loose : {"Zg", "Zm9v\nYmFy", " Zm8= "}) {
        // Leaving out the mode selects the lenient reader.
        EXPECT_NO_THROW(FromBase64(loose)) << loose;
        EXPECT_THROW(FromBase64(loose, Base64Mode::Canonical), FormatError) << loose;
    }
    EXPECT_EQ(ToString(FromBase64("Zm9v\r\nYmFy")), "foobar");
    // "Zg==" is the exact text for "f". The digit g is 32, binary 100000, and h is 33, binary
    // 100001; the byte uses just the top two of those bits, so the last 1 belongs to nothing.
    EXPECT_THROW(FromBase64("Zh==", Base64Mode::Canonical), FormatError);  // stray bits after the last byte
    // Refused even by the lenient reader: a foreign character, a lone digit with just six bits,
    // text after the padding, too much padding, and padding in front.
    for (const char* broken : {"Zm9v!", "Z", "Zg==Zg==", "Zg===", "Zm8==", "=Zg"})
        EXPECT_THROW(FromBase64(broken), FormatError) << broken;
}

TEST(Crypto, DeflateRoundTripsAndInflateRefusesBadStreams) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "the quick zombie " + std::to_string(i % 7);
    const Bytes packed = Deflate(AsBytes(text));
    EXPECT_LT(packed.size(), text.size() / 10);
    EXPECT_EQ(ToString(Inflate(packed)), text);
    // Packing nothing still yields a valid stream that unpacks to nothing. Zero bytes, tested
    // below, are no stream at all.
    EXPECT_TRUE(Inflate(Deflate({})).empty());

    EXPECT_THROW(Inflate(AsBytes("not deflate at all")), FormatError);
    EXPECT_THROW(Inflate(ByteView(packed).first(packed.size() / 2)), FormatError);  // cut short
    EXPECT_THROW(Inflate({}), FormatError);
    Bytes trailing = packed;
    // A byte after the end of the stream is an error rather than being ignored.
    trailing.push_back(0);
    EXPECT_THROW(Inflate(trailing), FormatError);
    // A small stream that unpacks to a lot stops at the bound instead of taking the memory.
    const Bytes bomb = Deflate(Bytes(1 << 20, 0));
    EXPECT_THROW(Inflate(bomb, 1000), FormatError);
    // The bound is inclusive: a result of exactly that many bytes is still accepted.
    EXPECT_EQ(Inflate(bomb, 1 << 20).size(), 1u << 20);
}

TEST(Crypto, DesCbcMatchesTheStandardExample) {
    const Bytes key = FromHex("0123456789abcdef"), iv = FromHex("1234567890abcdef");
    // 24 characters fill three blocks of 8 bytes exactly. Padding is added even then, so the
    // cipher text is 32 bytes long.
    const std::string plain = "Now is the time for all ";
    const Bytes cipher = DesCbcEncrypt(key, iv, AsBytes(plain));
    ASSERT_EQ(cipher.size(), 32u);  // three blocks and a block of padding
    // Compares the three blocks of text and leaves out the block of padding.
    EXPECT_EQ(ToHex(ByteView(cipher).first(24)), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    EXPECT_EQ(ToString(DesCbcDecrypt(key, iv, cipher)), plain);
    EXPECT_EQ(DesCbcDecrypt(key, iv, DesCbcEncrypt(key, iv, {})).size(), 0u);

    // CBC carries no check of the key, so a wrong one is noticed through malformed padding.
    // Another wrong key could yield valid padding by chance, which is why this one is fixed.
    EXPECT_THROW(DesCbcDecrypt(FromHex("fedcba9876543210"), iv, cipher), FormatError);
    // 30 bytes are not a whole number of blocks.
    EXPECT_THROW(DesCbcDecrypt(key, iv, ByteView(cipher).first(30)), FormatError);
    // DES takes a key and a starting vector of 8 bytes each; two bytes are refused for either.
    EXPECT_THROW(DesCbcEncrypt(FromHex("0123"), iv, AsBytes(plain)), FormatError);
    EXPECT_THROW(DesCbcEncrypt(key, FromHex("0123"), AsBytes(plain)), FormatError);
}

TEST(Crypto, DigestsAndKeyDerivation) {
    EXPECT_EQ(ToHex(Md5({})), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ToHex(Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha256(AsBytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 6070.
    EXPECT_EQ(ToHex(Pbkdf2(AsBytes("password"), AsBytes("salt"), 1, 20)),
              "0c60c80f961f0e71f3a9b524af6012062fe037a6");
    EXPECT_EQ(ToHex(Pbkdf2(AsBytes("password"), AsBytes("salt"), 2, 20)),
              "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
    // At least one iteration is required.
    EXPECT_THROW(Pbkdf2(AsBytes("password"), AsBytes("salt"), 0, 8), Error);
    EXPECT_EQ(SecureRandomBytes(32).size(), 32u);
    // Two draws of 16 bytes are equal with a chance of 1 in 2^128, so this does not fail by
    // accident.
    EXPECT_NE(SecureRandomBytes(16), SecureRandomBytes(16));
}

TEST(Crypto, VerifiesSignaturesWithAPublicKey) {
    const std::string key =
        "-----BEGIN PUBLIC KEY-----\n"
        "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDPbRVm9u3UTVHUb0rk0xsIOLZn\n"
        "8vTc2jPLppuRh9DwyVuNnjxNY1D+vL/rPHtXmeDD2dyD1iTvZaw6GpTNDwQ47PHs\n"
        "z5SLWUaZd+AqrPLh/ItGzIzDuGtF4ygpywZzYqbv+E1tEIJab0WQ92LqnqtBVvJ2\n"
        "q+T437dT5+ENS7QNJwIDAQAB\n"
        "-----END PUBLIC KEY-----\n";
    const Bytes signature = FromHex(
        "5b728f33ab15b586e40832e712b260ece3215b6d30b3747ae71096ef0717cd0ad63ac21b935aba5dabb36806ea6432342009"
        "cc3901"
        "038d6ae5e4191320d9efda6daf3a3dc24aaaac8baa0c07ee265c3861f079e4a85c659ae0e83465faf32bb4dbae751cb7ad58"
        "41ba5f"
        "80a7bc07880d384170ff529a3d55bc5b8d30cc5437a3");
    EXPECT_TRUE(VerifyRsaSha256(AsBytes(key), AsBytes("gift:42"), signature));
    EXPECT_FALSE(VerifyRsaSha256(AsBytes(key), AsBytes("gift:43"), signature));
    Bytes tampered = signature;
    // Flips a single bit, which must be enough to make the signature invalid.
    tampered[10] ^= 1;
    EXPECT_FALSE(VerifyRsaSha256(AsBytes(key), AsBytes("gift:42"), tampered));
    // An empty signature and an unreadable key give false rather than an exception, so callers
    // have one kind of refusal to handle.
    EXPECT_FALSE(VerifyRsaSha256(AsBytes(key), AsBytes("gift:42"), {}));
    EXPECT_FALSE(VerifyRsaSha256(AsBytes("-----BEGIN PUBLIC KEY-----\n!!\n-----END PUBLIC KEY-----"),
                                 AsBytes("gift:42"), signature));
    EXPECT_FALSE(VerifyRsaSha256(AsBytes("garbage"), AsBytes("gift:42"), signature));
    // The same key as DER bytes.
    const std::size_t bodyStart = key.find('\n') + 1;
    // Takes the text between the two marker lines. It still contains line breaks, so it needs the
    // lenient reader.
    const Bytes der = FromBase64(key.substr(bodyStart, key.find("-----END") - bodyStart));
    EXPECT_TRUE(VerifyRsaSha256(der, AsBytes("gift:42"), signature));
}

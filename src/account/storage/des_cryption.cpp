/*
 * Turns a message and a pass phrase into printable text and back. Encrypt draws a salt, derives a
 * key from it and the sliced pass phrase, and joins salt and cipher data into one Base64 text;
 * Decrypt cuts the decoded bytes at the same offset and derives the same key again. Only the salt
 * travels with the data, so a change to the slicing, the iteration count, the key size or the salt
 * length makes existing values unreadable.
 */
#include "account/storage/des_cryption.h"

#include "engine/base/crypto.h"
#include "engine/base/errors.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Alphabet, built at compile time. -1 marks a byte outside it; "=" is one of those,
// so padding in a wrong place is refused like a stray character.
constexpr std::array<signed char, 256> DigitTable() {
    std::array<signed char, 256> table{};
    for (auto& entry : table)
        entry = -1;
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<signed char>(i);
    return table;
}

int DigitValue(char c) {
    static constexpr auto table = DigitTable();
    // Where char is signed, a byte above 127 would be a negative index without the cast.
    return table[static_cast<unsigned char>(c)];
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        auto v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                 static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += Alphabet[v >> shift & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One byte left gives two digits and "==", two give three digits and "=": "A" becomes "QQ==".
    if (rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += rest == 2 ? Alphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        throw engine::FormatError("Base64 text has a length that is not a multiple of 4");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int padding = 0;
        // A third-place "=" counts only when the fourth is one too, so "QQ=A" fails at the digit
        // lookup.
        if (last) padding = (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=');
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            int digit = k >= 4 - padding ? 0 : DigitValue(text[i + k]);
            if (digit < 0) throw engine::FormatError("Base64 text holds a character outside its alphabet");
            v = v << 6 | static_cast<std::uint32_t>(digit);
        }
        // "QQ==" gives v = 0x410000 and the single byte "A"; "QR==" gives 0x411000, whose leftover
        // bits are refused below.
        out += static_cast<char>(v >> 16 & 0xFF);
        if (padding < 2) out += static_cast<char>(v >> 8 & 0xFF);
        if (padding < 1) out += static_cast<char>(v & 0xFF);
        // Only the canonical form: bits below the last whole byte are zero.
        if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0))
            throw engine::FormatError("Base64 text is not in its canonical form");
    }
    return out;
}

std::string DESCryption::SlicePass(std::string_view passPhrase) {
    // For an odd length the middle character falls to the second half; an empty phrase gives "0".
    std::size_t half = passPhrase.size() / 2;
    std::string first(passPhrase.substr(0, half)), second(passPhrase.substr(half));
    std::reverse(first.begin(), first.end());
    std::reverse(second.begin(), second.end());
    return first + std::to_string(passPhrase.size()) + second;
}

namespace {

engine::Bytes DeriveKey(std::string_view passPhrase, engine::ByteView salt) {
    auto sliced = DESCryption::SlicePass(passPhrase);
    // Keysize counts bits, the derivation takes bytes: 64 / 8 = 8.
    return engine::Pbkdf2(engine::AsBytes(sliced), salt, DESCryption::DerivationIterations,
                          DESCryption::Keysize / 8, engine::HashKind::Sha1);
}

}  // namespace

std::string DESCryption::Encrypt(std::string_view message, std::string_view passPhrase) {
    // A new salt for each call makes equal messages encrypt to different texts, so stored texts
    // cannot be compared to find out whether a value changed.
    auto salt = engine::SecureRandomBytes(SaltBytes);
    auto key = DeriveKey(passPhrase, salt);
    auto cipher = engine::DesCbcEncrypt(key, key, engine::AsBytes(message));
    std::string bytes(salt.begin(), salt.end());
    bytes.append(cipher.begin(), cipher.end());
    return EncodeBase64(bytes);
}

std::string DESCryption::Decrypt(std::string_view encryptedMessage, std::string_view passPhrase) {
    auto bytes = DecodeBase64(encryptedMessage);
    // At least 32 + 8 = 40 bytes: the salt and one DES block. The check also keeps first() and
    // subspan() below within their range.
    if (bytes.size() < SaltBytes + 8)
        throw engine::FormatError("Protected value is too short to hold a salt and data");
    engine::ByteView all(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    auto key = DeriveKey(passPhrase, all.first(SaltBytes));
    auto plain = engine::DesCbcDecrypt(key, key, all.subspan(SaltBytes));
    return std::string(plain.begin(), plain.end());
}

}  // namespace game

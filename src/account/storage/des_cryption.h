#pragma once
#include <string>
#include <string_view>

namespace game {

/// The cipher of protected stored values: Base64 of a fresh 32-byte salt followed by DES-CBC data
/// whose key, also the initialisation vector, is PBKDF2 (HMAC-SHA1, 100 rounds) of the sliced pass
/// phrase. Weak, but it is the stored format of every existing save.
class DESCryption {
public:
    static constexpr int DerivationIterations = 100;
    static constexpr int Keysize = 64;
    static constexpr std::size_t SaltBytes = 32;

    static std::string Encrypt(std::string_view message, std::string_view passPhrase);
    /// Throws engine::FormatError for text that is not canonical Base64, too short, or whose
    /// padding does not check.
    static std::string Decrypt(std::string_view encryptedMessage, std::string_view passPhrase);
    /// The first half reversed, the length, the second half reversed: "abcde" gives "ba5edc".
    static std::string SlicePass(std::string_view passPhrase);
};

/// Standard Base64 with "=" padding and no line breaks.
std::string EncodeBase64(std::string_view bytes);
/// Accepts only the canonical form (the one `EncodeBase64` writes); throws engine::FormatError.
std::string DecodeBase64(std::string_view text);

}  // namespace game

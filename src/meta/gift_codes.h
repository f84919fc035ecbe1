#pragma once
#include "core/data/gift_item.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Gift codes: gifts bound to one device and signed by the game's makers. A code is the canonical
/// Base64 of the signed payload, a ".", and the canonical Base64 of its RSA-SHA256 signature. The
/// payload is the device's 16-character signing id followed by the raw Deflate of a JSON array of
/// gifts in their short form ("G", "T", "Q", "X", "M"). The signature and the device are checked
/// before anything is inflated, and every gift must pass `GiftItem::Verify`. Only the public key
/// ships, as a setting; without it every code is refused.
class GiftUtil {
public:
    static constexpr const char* PublicKeySetting = "DEADACRE_GIFT_PUBLIC_KEY";
    static constexpr std::size_t SigningIdLength = 16;
    static constexpr std::size_t MaxCodeLength = 8192;
    static constexpr std::size_t MaxInflatedBytes = 64 * 1024;
    static constexpr std::size_t MaxGifts = 50;

    /// The gifts of a code, or none (logged) when it does not decode, is not for this device, or
    /// holds a gift that fails verification.
    static std::optional<std::vector<GiftItem>> ParseGiftCode(const std::string& giftCode);
    /// The code as it is read and kept among the claimed ones: without the spaces typed around it.
    /// Its Base64 parts are read only in their canonical form, so one gift has one code.
    static std::string CanonicalCode(std::string_view giftCode);
    /// The device's signing id, made once and kept in the stored settings.
    static std::string SigningID();
    /// The public key in use (PEM text); the setting's value, or empty.
    static std::string PublicKey();
};

}  // namespace game

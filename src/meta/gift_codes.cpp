/*
 * Checks a typed gift code and puts its gifts into the account's inventory. The code is trimmed,
 * split, decoded, matched against the public key and this device's signing id, and only then
 * inflated and read as JSON. Each failed step logs its reason and ends the parse with no gifts.
 * Claiming adds the code to the account's list, which is searched before any parsing.
 */
#include "meta/gift_codes.h"

#include "account/account.h"
#include "account/user_account.h"

#include "account/storage/des_cryption.h"
#include "account/storage/user_data.h"
#include "core/byte_buffer.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace game {
namespace {

constexpr const char* SigningIdKey = "gift.signingId";
constexpr std::string_view IdCharacters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

std::optional<std::vector<GiftItem>> Refuse(const std::string& reason) {
    engine::LogError("[GIFTCODE] Gift code refused: {}", reason);
    return std::nullopt;
}

}  // namespace

std::string GiftUtil::PublicKey() {
    const char* key = std::getenv(PublicKeySetting);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return key ? key : "";
}

std::string GiftUtil::SigningID() {
    auto id = UserData::GetString(SigningIdKey, "");
    // A stored id of any other length is replaced and saved, after which codes made for the old id
    // no longer match.
    if (id.size() == SigningIdLength) return id;
    id.clear();
    for (auto byte : engine::SecureRandomBytes(SigningIdLength))
        id += IdCharacters[byte % IdCharacters.size()];
    UserData::SetString(SigningIdKey, id);
    UserData::Save();
    return id;
}

std::string GiftUtil::CanonicalCode(std::string_view giftCode) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!giftCode.empty() && space(giftCode.back()))
        giftCode.remove_suffix(1);
    while (!giftCode.empty() && space(giftCode.front()))
        giftCode.remove_prefix(1);
    return std::string(giftCode);
}

std::optional<std::vector<GiftItem>> GiftUtil::ParseGiftCode(const std::string& giftCode) {
    auto key = PublicKey();
    if (key.empty()) return Refuse("no key to check gift codes with is set");
    const std::string code = CanonicalCode(giftCode);
    if (code.empty() || code.size() > MaxCodeLength) return Refuse("empty or too long");
    // Exactly one dot is accepted: none, or a second one after the first, refuses the code.
    auto dot = code.find('.');
    if (dot == std::string::npos || code.find('.', dot + 1) != std::string::npos)
        return Refuse("not in two parts");
    std::string payload, signature;
    try {
        payload = DecodeBase64(code.substr(0, dot));
        signature = DecodeBase64(code.substr(dot + 1));
    } catch (const std::exception& error) {
        return Refuse(error.what());
    }
    // Equal length is refused too, since at least one byte must follow the id for there to be
    // anything to inflate.
    if (payload.size() <= SigningIdLength) return Refuse("too short");
    // The signature covers the whole payload, id included, so changing the id breaks it.
    if (!engine::VerifyRsaSha256(engine::AsBytes(key), engine::AsBytes(payload), engine::AsBytes(signature)))
        return Refuse("the signature does not check");
    if (payload.substr(0, SigningIdLength) != SigningID()) return Refuse("made for another device");
    std::vector<GiftItem> gifts;
    try {
        auto inflated =
            Codec::Inflate(reinterpret_cast<const std::uint8_t*>(payload.data()) + SigningIdLength,
                           payload.size() - SigningIdLength, MaxInflatedBytes);
        auto json = Json::parse(inflated.begin(), inflated.end());
        if (!json.is_array() || json.empty() || json.size() > MaxGifts)
            return Refuse("not a list of 1 to 50 gifts");
        for (const auto& entry : json)
            gifts.push_back(GiftItem::FromJson(entry, true));
    } catch (const std::exception& error) {
        return Refuse(error.what());
    }
    // All or nothing: one gift that fails refuses the whole code.
    for (const auto& gift : gifts)
        if (!gift.Verify()) return Refuse("it holds an invalid gift " + gift.ToString());
    return gifts;
}

int UserAccount::ClaimGiftCode(const std::string& giftCode) {
    // Older versions kept the code as it was typed, spaces and all.
    const auto code = GiftUtil::CanonicalCode(giftCode);
    // Both sides are trimmed before comparing, so spaces around a kept or typed code make no
    // difference. The answer 0 stands for an already claimed code as well as a refused one.
    if (std::ranges::any_of(ClaimedGifts, [&](const std::string& claimed) {
            return GiftUtil::CanonicalCode(claimed) == code;
        }))
        return 0;
    auto gifts = GiftUtil::ParseGiftCode(code);
    if (!gifts || gifts->empty()) return 0;
    // Recorded only after a successful parse, so a refused code can be tried again. The gifts are
    // queued as JSON and not applied here, and the save follows once the code and all its gifts
    // are in.
    ClaimedGifts.push_back(code);
    for (const auto& gift : *gifts)
        GiftInventory.push_back(gift.ToJson());
    Account::SaveMyAccount();
    return static_cast<int>(gifts->size());
}

}  // namespace game

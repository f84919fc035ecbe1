/*
 * Builds gifts, converts them to and from JSON, and reads the chest type out of a gift's tag.
 * Gifts are written with full member names only, while reading accepts either full or one-letter
 * names.
 */
#include "core/data/gift_item.h"

#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"

#include <algorithm>
#include <charconv>

namespace game {
namespace {

// Indexed by the numeric gift type, so the order must follow the enum, and TypeCount must grow
// with it.
constexpr const char* TypeNames[] = {
    "Gems",        "Medals",       "Item",       "Weapon",         "WorldUnlock",  "CharacterSkin",
    "StarterPack", "BeltSlot",     "MetaChest",  "EquipmentCard",  "SpecialToken", "AdRule",
    "Currency",    "TimedProduct", "SeasonPass", "CharacterShard", "CharacterItem"};
constexpr int TypeCount = 17;

}  // namespace

// The clock is read at construction, so the expiry counts from the moment the gift is built.
GiftItem::GiftItem(Type giftType, std::string tagData, int quantity)
    : GiftItem(giftType, std::move(tagData), quantity, engine::DateTime::UtcNow().AddDays(365), "") {}

GiftItem::GiftItem(Type giftType, std::string tagData, int quantity, engine::DateTime expirationDate,
                   std::string message)
    : GiftType(giftType),
      TagData(std::move(tagData)),
      Quantity(quantity),
      ExpirationDate(expirationDate),
      Message(std::move(message)) {}

// A tag without "|" is taken whole. "Epic|x" and "2|x" both give 2; names are case-sensitive, and
// "7", "2x" or an empty name give none.
std::optional<int> GiftItem::ParseChestType(const std::string& tag) {
    auto name = tag.substr(0, tag.find('|'));
    for (int i = 0; i < 4; ++i)
        if (name == ChestTypeNames[i]) return i;
    int number = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error == std::errc() && end == name.data() + name.size() && !name.empty() && number >= 0 &&
        number <= 3)
        return number;
    return std::nullopt;
}

std::string GiftItem::ToString() const {
    auto kind = static_cast<int>(GiftType);
    // A type outside the list is shown as its number, so logging an unknown gift does not index
    // past the table.
    std::string name = kind >= 0 && kind < TypeCount ? TypeNames[kind] : std::to_string(kind);
    return "[GIFT " + name + " " + TagData + " x" + std::to_string(Quantity) + "]";
}

Json GiftItem::ToJson() const {
    // The type is stored as a number, so renumbering the enum would change the meaning of stored
    // gifts.
    return Json{{"GiftType", static_cast<int>(GiftType)},
                {"TagData", TagData},
                {"Quantity", Quantity},
                {"ExpirationDate", DateText(ExpirationDate)},
                {"Message", Message}};
}

GiftItem GiftItem::FromJson(const Json& json, bool shortNames) {
    if (!json.is_object()) throw engine::FormatError("A gift must be a JSON object");
    // One choice of names applies to the whole object. The type is then clamped to -1 to 17, both
    // ends lying outside the list: 40 becomes 17, and -1 also stands in for a missing type.
    auto name = [&](const char* full, const char* brief) { return shortNames ? brief : full; };
    // The kind stays a number: one outside the list is answered as unknown when claimed.
    return GiftItem(
        static_cast<Type>(std::clamp(ReadMember(json, name("GiftType", "G"), ReadInt32, -1), -1, TypeCount)),
        ReadMember(json, name("TagData", "T"), ReadString, std::string()),
        ReadMember(json, name("Quantity", "Q"), ReadInt32, 0),
        ReadMember(json, name("ExpirationDate", "X"), ReadDate, engine::DateTime()),
        ReadMember(json, name("Message", "M"), ReadString, std::string()));
}

}  // namespace game

#pragma once
#include <array>
#include <string>

namespace game {

class GiftItem;
class UserAccount;

/// The icon that the interface draws for a gift: its item's, weapon's, currency's or chest's.
std::string GiftIcon(const GiftItem& gift);

/// What the gift inbox, reward views and chest cards show of a gift.
struct GiftDisplayData {
    /// The gift's icon (`GiftIcon`); the interface draws it on the background.
    std::string image;
    float imageScale = 1;
    /// A background icon, or "" for none.
    std::string background;
    std::array<float, 2> backgroundOffset{};
    float backgroundScale = 1;
    std::string name;
    int quantity = 0;
    /// What the account holds of it before the claim.
    int previousQuantity = 0;
    std::string message;
    /// For cards: the item's level and the cards the level before and the next ask for.
    int currentLevel = 0;
    int previousLevelLimit = 0;
    int nextLevelLimit = 0;
    /// The general rarity: 0 common to 3 legendary, 5 none.
    int rarity = 5;
};

/// The inbox's knowledge of how each kind of gift looks.
class GiftClaimerButton {
public:
    /// The display data of a gift of any kind. With `onlyImportantBackgrounds` only rare things
    /// (equipment, chests, characters and skins) get a background.
    static GiftDisplayData GetDataForGift(const UserAccount& account, const GiftItem& gift,
                                          bool onlyImportantBackgrounds);
    /// A title and description for gems, items, weapons and cards, meta chests and currencies;
    /// both empty for other kinds.
    static void GetTitleAndDescription(const GiftItem& gift, std::string& title, std::string& description);
};

}  // namespace game

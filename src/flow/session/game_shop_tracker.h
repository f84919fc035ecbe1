#pragma once
#include <string>
#include <vector>

namespace game {

class GameManager;

/// The record of one in-level shop of a stage.
class GameShopTracker {
public:
    explicit GameShopTracker(std::string type) : Type(std::move(type)) {}
    /// `Visited` = the manager's current stage time; a later visit overwrites it.
    void ShopVisited(const GameManager& manager);
    void SetItems(const std::vector<std::string>& items) {
        Items.insert(Items.end(), items.begin(), items.end());
    }
    void PurchasedItem(bool ad, bool gems, bool dukats, const std::string& item) {
        PurchasedViaAd = ad;
        PurchasedViaGems = gems;
        PurchasedViaDukats = dukats;
        PurchasedItems.push_back(item);
    }

    std::string Type;
    /// Stage time of the opening; below 0 means never opened.
    float Visited = -1;
    std::vector<std::string> Items;
    std::vector<std::string> PurchasedItems;
    bool PurchasedViaAd = false, PurchasedViaGems = false, PurchasedViaDukats = false;
    bool ConvertedGemsToDukats = false;
};

}  // namespace game

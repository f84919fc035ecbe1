#pragma once
#include "core/data/gift_item.h"

#include <vector>

namespace game {

class MetaChest;
class ProgressionSnapshot;
class UserAccount;

/// Fills meta chests from the chest-drop tables: cards of each rarity, and by chance consumables
/// and dukats, at the row of the snapshot's flat progression number. A chest is never empty.
class MetaLootGenerator {
public:
    /// Each opening counts into "meta.chests.open", which also seeds the draw, so that the same
    /// opening gives the same contents and the next one others.
    static std::vector<GiftItem> GenerateContentsFor(const MetaChest& chest, UserAccount& account,
                                                     const ProgressionSnapshot& progression);
};

}  // namespace game

#pragma once
#include "core/data/gift_item.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"

#include <string>

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

/// One gift of a reward list as a card: its picture on the background of a rare thing, its
/// quantity, and on a tap its title and description.
class RewardItemView : public ScrollListItem<GiftItem> {
public:
    static void Describe(engine::TypeInfo<RewardItemView>& type);

    engine::Ref<engine::UiImage> cardBackground, itemImage;
    engine::Ref<engine::UiText> countDisplay;
    std::string itemName;
    int quantity = 1;
    std::string title, description;

    void OnClick();
    /// The count a quantity shows: "x3" for things, the bare number for gems and currencies,
    /// nothing for a single one.
    static std::string CountText(const GiftItem& gift, int quantity);

protected:
    void pullData() override;
};

/// The rewards of a node of the season's track.
class RewardItemList : public ScrollListContainer<GiftItem> {
public:
    static void Describe(engine::TypeInfo<RewardItemList>& type) { DescribeList(type); }
};

}  // namespace game

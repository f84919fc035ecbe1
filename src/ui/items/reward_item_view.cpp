/*
 * Shows one gift of a scrolling list as a card and answers a tap on it with a tooltip. pullData
 * asks GiftClaimerButton for the gift's picture, quantity and texts and fills the widgets, and
 * OnClick later reads the title and description kept from that step. A tap therefore has something
 * to show only after pullData has run with the account initialized.
 */
#include "ui/items/reward_item_view.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/general_rarity.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "meta/gift_display.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

void RewardItemView::Describe(engine::TypeInfo<RewardItemView>& type) {
    type.Field("cardBackground", &RewardItemView::cardBackground);
    type.Field("itemImage", &RewardItemView::itemImage).Required();
    type.Field("countDisplay", &RewardItemView::countDisplay);
    type.Handler("OnClick", &RewardItemView::OnClick);
}

std::string RewardItemView::CountText(const GiftItem& gift, int shown) {
    // Zero and negative counts give an empty text too, so 0 gems show nothing rather than "0".
    if (shown <= 1) return "";
    if (gift.GiftType == GiftItem::Type::Gems || gift.GiftType == GiftItem::Type::Currency)
        return std::to_string(shown);
    return "x" + std::to_string(shown);
}

void RewardItemView::pullData() {
    const GiftItem& gift = MyItem();
    // The gift's data is looked up for the account, so before there is one the widgets are hidden
    // and the stored texts stay untouched.
    if (!Account::IsAccountInitialized()) {
        if (cardBackground) cardBackground->GetNode()->SetActive(false);
        itemImage->GetNode()->SetActive(false);
        if (countDisplay) countDisplay->GetNode()->SetActive(false);
        return;
    }
    const GiftDisplayData data = GiftClaimerButton::GetDataForGift(Account::MyAccount(), gift, true);
    itemName = data.name;
    quantity = data.quantity;
    if (countDisplay) {
        countDisplay->text = CountText(gift, quantity);
        countDisplay->GetNode()->SetActive(quantity > 1);
    }
    if (cardBackground) {
        const bool shown = !data.background.empty();
        cardBackground->GetNode()->SetActive(shown);
        // A rare thing stands on a plate of its rarity's colour.
        if (shown) {
            // The background's name only decides whether the plate shows: its icon is cleared and
            // the rarity's colour takes its place.
            cardBackground->icon.clear();
            cardBackground->color = GeneralRarityUtil::GetColor(static_cast<GeneralRarity>(data.rarity));
            cardBackground->GetNode()->SetLocalScale(glm::vec3(data.backgroundScale));
        }
    }
    const bool pictured = !data.image.empty();
    itemImage->GetNode()->SetActive(pictured);
    if (pictured) {
        itemImage->icon = data.image;
        itemImage->preserveAspect = true;
        itemImage->GetNode()->SetLocalScale(glm::vec3(data.imageScale));
    }
    // Emptied first, so that a text the call below leaves unset cannot remain from the gift shown
    // before.
    title.clear();
    description.clear();
    GiftClaimerButton::GetTitleAndDescription(gift, title, description);
}

void RewardItemView::OnClick() {
    // With either text missing the tap makes no sound and opens nothing.
    if (title.empty() || description.empty()) return;
    UISounds::PlayClick();
    if (auto rect = Owner().GetComponent<engine::RectTransform>())
        TooltipManager::ShowTitleTooltip(*rect, title, description, PointyPanel::Orientation::Top, false,
                                         false);
}

ENGINE_REGISTER(RewardItemView, engine::Component);
ENGINE_REGISTER(RewardItemList, engine::Component);

}  // namespace game

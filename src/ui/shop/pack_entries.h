#pragma once
#include "core/data/game_products.h"
#include "engine/base/event.h"
#include "engine/content/handler_list.h"
#include "ui/shop/shop_lists.h"

#include <boost/describe/enum.hpp>

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class MoneyAmountView;
class PriceView;

/// The countdown to the next advertisement of an exhausted daily limit, as hours, minutes and
/// seconds ("3:07:09").
std::string AdResetCountdown(const std::string& placement);

/// A dukat pack of the shop: its amount, name, saving and picture, and a price in gems, or an
/// advertisement while the day's watches last. A purchase takes the gems and gives the dukats in
/// one saved step, or gives nothing when the wallet cannot pay by then.
class DukatPackController : public ScrollListItem<DukatPackDescriptor> {
public:
    static constexpr const char* Placement = "dukatspack";
    static void Describe(engine::TypeInfo<DukatPackController>& type);

    engine::Ref<engine::UiText> labelAmount;
    engine::Ref<MoneyAmountView> storePrice;
    engine::Ref<engine::Node> adPrice, waitForAdObj;
    engine::Ref<engine::UiText> labelName, labelSave, labelAdTimer;
    engine::Ref<engine::Node> saveBanner, medal;
    engine::Ref<engine::UiImage> packImage;
    std::shared_ptr<engine::Template> notEnoughGemsDialog;
    DukatPackDescriptor packDescriptor;
    float phase = 0;

    void SetDukatPack(const DukatPackDescriptor& descriptor);
    void SetPrice(const DukatPackDescriptor& descriptor);
    void BuyDukats();

protected:
    void pullData() override { SetDukatPack(MyItem()); }
    void OnUpdate() override;

private:
    void PayAndGive(const DukatPackDescriptor& pack);
};

/// A gem pack of the shop: a store product, or an advertisement while the day's watches last.
/// The store grants the gems itself.
class GemPackController : public ScrollListItem<GemPackDescriptor> {
public:
    static constexpr const char* Placement = "gempack";
    static void Describe(engine::TypeInfo<GemPackController>& type);

    engine::Ref<engine::UiText> labelAmount;
    engine::Ref<PriceView> storePrice;
    engine::Ref<engine::Node> adPrice, waitForAdObj;
    engine::Ref<engine::UiText> labelName, labelSave, labelAdTimer;
    engine::Ref<engine::Node> saveBanner, medal;
    engine::Ref<engine::UiImage> packImage;
    engine::Ref<engine::Node> bestSeller;
    GemPackDescriptor packDescriptor;
    bool hasDescriptor = false;
    float phase = 0;

    const std::string& PackId() const { return packDescriptor.packId; }
    void SetGemPack(const GemPackDescriptor& descriptor);
    void SetPrice(const GemPackDescriptor& descriptor);
    void BuyGem();

protected:
    void pullData() override { SetGemPack(MyItem()); }
    void OnUpdate() override;
};

/// The five amounts of a timed pack's offer (dukats, gems, gold and silver keys, belt items); a
/// kind that the pack does not give shows an empty label.
class TimedPackView : public engine::Component {
public:
    static constexpr float UPDATE_TIME = 1;

    engine::Ref<engine::Node> pack;
    engine::Ref<engine::UiText> timeLeft;
    engine::Ref<PriceView> price;
    engine::Ref<engine::UiText> dukatAmount, gemAmount, goldKeysAmount, silverKeysAmount, itemsAmount;
    float phase = 0;

    /// The shop calls it before it shows; the pack's timer and price keep what the scene gives.
    void SetPack() {}
    void SetAmountLabels(const std::vector<GiftItem>& instantRewards);
    void OnStarterPack();

protected:
    template <typename Self>
    static void DescribePack(engine::TypeInfo<Self>& type, const char* packName, const char* timeLeftName,
                             const char* priceName);
    void OnUpdate() override;
};

/// The humble pack of the shop's offers.
class HumblePackView : public TimedPackView {
public:
    static void Describe(engine::TypeInfo<HumblePackView>& type);
    std::string activeHumblePack, offeredHumblePack;
};

/// The starter pack of the shop's offers and of its dialog.
class StarterPackView : public TimedPackView {
public:
    static void Describe(engine::TypeInfo<StarterPackView>& type);
    engine::Ref<engine::UiText> oldStarterPackPrice;
    bool discounted = false;
    std::string activeStarterPack, offeredStarterPack;
};

/// A weekly pass of the shop: its store price, or the owned marker while the store says it is
/// subscribed, asked at most once a minute.
class WeeklyPassView : public engine::Component {
public:
    enum class PassType { VIP, SILVER };
    BOOST_DESCRIBE_NESTED_ENUM(PassType, VIP, SILVER)
    static constexpr float UPDATE_TIME = 60;
    static void Describe(engine::TypeInfo<WeeklyPassView>& type);

    PassType passType = PassType::VIP;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<PriceView> price;
    engine::Ref<engine::Node> ownedObj;
    std::string iapID;
    float updatePhase = 0;

    void SetInfo(bool forceSuccess);
    void OnClick();

protected:
    void OnUpdate() override;
};

/// The button that leads to the shop's subscriptions, or tells that the store is not up or has
/// none. It asks the store every five seconds.
class SubscriptionButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SubscriptionButton>& type);

    engine::Ref<engine::Node> unactiveState, activeState, uninitializedState, unavailableState;
    std::shared_ptr<engine::Template> subscriptionDialog;
    float phase = 1;
    float time = 5;

    void OnClick();
    void OnProductPurchased(const std::string&, bool) {}

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Poll();
    bool startActive = false, startUnactive = false;
    engine::Subscription purchases;
};

/// A product of a list: name, description, icon and price. A price that is neither a store price
/// nor in gems or dukats shows empty.
class GameProductListView : public ScrollListItem<std::shared_ptr<GameProduct>> {
public:
    static void Describe(engine::TypeInfo<GameProductListView>& type);

    engine::Ref<engine::UiText> labelName, labelDescription;
    engine::Ref<engine::UiImage> icon;
    engine::Ref<PriceView> labelPrice;

protected:
    void pullData() override;
};

/// One product row of the product shop overlay: its button and price label.
struct IAPItem {
    static void Describe(engine::TypeInfo<IAPItem>& type);
    EIAPProducts PoductId = EIAPProducts::NONE;
    engine::Ref<engine::UiText> Price;
    engine::Ref<engine::Button> Button;
    GameProduct::Category Category = GameProduct::Category::IAPProduct;
};

/// The gem button of a run's screens: the gem packs in a dialog, or word that the store is down.
class InGameBuyGemsButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<InGameBuyGemsButton>& type);
    std::shared_ptr<engine::Template> buyGemsDialog;
    engine::HandlerList BuyGemCallBack;
    void OnClick();
};

/// Empties a price: a product whose price the shop cannot show sells nothing.
void ClearPrice(PriceView& view);

/// A store price as the product shop shows it: whole digits with an optional two-digit decimal
/// part and one trailing currency sign get the sign in front and a decimal point ("4,99€" reads
/// "€4.99"); every other price ("$4.99", "4,99 zł", "1.234,56€") stays as the store wrote it.
std::string LeadingSignPrice(std::string price);

/// Asks the store for a product behind a waiting dialog, which closes with the answer; a failed
/// purchase tells the player that nothing was charged. `done` hears whether it was bought.
void BuyInStore(const std::string& productId, std::function<void(bool success)> done = {});

}  // namespace game

#pragma once
#include "engine/content/handler_list.h"
#include "levelgen/shops/world_shop.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
class Button;
class Graphic;
class Node;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class MoneyAmountView;
class PerkDisplay;
class RewardButton;
enum class AdShowResult;

/// The exchange on the shop overlays: a fixed number of gems for dukats at the run's rate.
class CurrencyConverterButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CurrencyConverterButton>& type);

    engine::Ref<engine::UiText> gemLabel, dukatLabel;
    engine::Ref<engine::Button> button;
    /// Raised after an exchange, for the content's own bindings.
    engine::HandlerList convertEvent;
    std::function<void()> convertCallback;
    int32_t dukatReturn = 0;
    int32_t gemPrice = 0;
    int32_t rate = 0;
    RunHandle session;
    std::string shopTag = "unknown";

    void Setup(PlaySession& run, int32_t quantum, const std::string& tag, std::function<void()> callback);
    /// Shows the prices; the button works while the wallet holds the gems.
    void Refresh();
    void OnConvertClick();
};

/// What the shop pickers have in common: the status strip, the blocker, the exchange and the
/// way they close. A purchase is paid once: every answer after the first closing, or while an
/// advertisement is on, is ignored.
template <typename T>
class RunShopPicker : public ShopPicker<T> {
public:
    engine::Ref<engine::Graphic> blocker;
    engine::Ref<engine::AudioSource> selectEffect;
    engine::Ref<engine::UiImage> statusIcon;
    engine::Ref<engine::UiText> statusText;
    engine::Ref<DynamicUI> statusPanel;
    std::string statusOK = "check-mark", statusFail = "cross-mark";
    int32_t gemQuantum = 10;
    engine::Ref<CurrencyConverterButton> converterButton;
    engine::Ref<engine::Node> BG;

    /// While a rewarded advertisement is on for this picker.
    bool AdPending() const { return adPending; }

protected:
    /// The opening steps before and after the offer is prepared.
    bool Open(PlaySession& run, WorldShop<T>& shop, bool backdrop);
    /// Hides the overlay and lets the game go on; `IsPicked` from now on.
    void Close(bool backdrop);
    /// The run still being played, and the picker still open for it.
    PlaySession* LiveSession() const;
    void ShowStatus(bool ok);
    void Report(const char* kioskType);
    /// A rewarded advertisement with sound and time held; `answered` hears the result after
    /// both are given back, even when the picker is gone by then.
    void WatchAd(const std::string& placement, std::function<void(AdShowResult)> answered);
    /// The failure strip of an advertisement that did not run to its end.
    void AdFailed();
    void SetupConverter(PlaySession& run, const char* tag);

    RunHandle session;
    engine::Ref<WorldShop<T>> myShop;
    bool adPending = false;
};

/// Sells the run one perk for gems or for an advertisement.
class PerkShopPicker : public RunShopPicker<PerkShop::Item> {
public:
    static void Describe(engine::TypeInfo<PerkShopPicker>& type);

    engine::Ref<PerkDisplay> perkDisplay;
    engine::Ref<RewardButton> rewardButton;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::UiText> buyTitle, costText;
    engine::Ref<MoneyAmountView> price;
    engine::Ref<engine::Node> adRerollIcon, freeRerollText;

    bool buyGemsPressed = false;
    std::shared_ptr<PerkDescriptor> myPerk;
    int32_t myPrice = 0;

    bool Show(PlaySession& run, WorldShop<PerkShop::Item>& shop) override;
    /// The price in gems at a run level.
    static int32_t PriceAt(int32_t runLevel) { return runLevel * 2 + 10; }
    void OnBuyWithCurrency();
    void OnBuyWithAd();
    void OnBuyGems();
    void OnLeaveIt();

private:
    void PreparePerk(PlaySession& run);
    void RefreshBuyButton(PlaySession& run);
    bool IsOnboarding() const;
    /// Gives the perk and closes; `transaction` and `shownPrice` for the reports.
    void Grant(PlaySession& run, bool viaAd, bool viaGems, const char* transaction, int32_t shownPrice);
};

/// A free choice between a strong perk and a healing one.
class PerkOrHealShopPicker : public RunShopPicker<PerkOrHealShop::Item> {
public:
    static void Describe(engine::TypeInfo<PerkOrHealShopPicker>& type);

    engine::Ref<PerkDisplay> coolPerkDisplay, healPerkDisplay;
    std::shared_ptr<PerkDescriptor> myCoolPerk, myHealPerk;

    bool Show(PlaySession& run, WorldShop<PerkOrHealShop::Item>& shop) override;
    void NotifyPick(const PerkDescriptor& perk);
    void OnLeaveIt();
};

/// Sells the run one powerup for gems or for an advertisement.
class PowerupShopPicker : public RunShopPicker<PowerupShop::Item> {
public:
    static void Describe(engine::TypeInfo<PowerupShopPicker>& type);

    std::shared_ptr<engine::Template> buyMoreGemsDialog;
    engine::Ref<engine::UiText> powerupTitle, powerupDescription, powerupCount, costText;
    engine::Ref<engine::UiImage> powerupIcon;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<MoneyAmountView> buyPrice;

    std::shared_ptr<Powerup> myPowerup;
    int32_t myPrice = 0;

    bool Show(PlaySession& run, WorldShop<PowerupShop::Item>& shop) override;
    /// The price in gems at a run level, from the run's difficulty.
    static int32_t PriceAt(const PlaySession& run);
    void OnBuyWithCurrency();
    void OnBuyWithAd();
    void OnLeaveIt();

private:
    void PreparePowerup(PlaySession& run);
    void Give(const char* source);
};

}  // namespace game

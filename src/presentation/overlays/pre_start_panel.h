#pragma once
#include "engine/base/event.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Template;
class UiText;
}  // namespace engine

namespace game {

class Currency;
class PlaySession;

/// The panel through which every launch enters its run: play on (a fresh run pays the world's
/// entry price in energy, a resumed one nothing), start the world afresh, a paid start booster,
/// more energy, the no-advertisements offer, or the way to the home base. The stage waits
/// behind it until the player decides.
class PreStartPanel : public GameComponent {
public:
    static void Describe(engine::TypeInfo<PreStartPanel>& type);
    bool SingleInstance() const override { return true; }
    static constexpr int kLegendaryStartPrice = 10;
    static constexpr int kMultiplierStartPrice = 5;

    void Show();
    void OnPlay();
    void OnFreshStart();
    void OnLegendaryStart();
    void OnMultiplierStart();
    void BuyEnergy();
    void OnBuyNoAds();
    void OnBase();
    /// The fresh-start dialog's answer: legendary for gems, or a normal start for energy.
    void OnFreshStartAnswer(bool legendary);

    engine::Ref<engine::Component> refillEnergyDialog;
    engine::Ref<engine::UiText> PlayButtonPrice;
    engine::Ref<engine::UiText> legendaryStartPriceView;
    /// Asks for a legendary or a normal fresh start, with the world's entry price.
    std::shared_ptr<engine::Template> freshStartDialog;
    engine::Ref<engine::Component> subDailyRewardDialog;
    engine::Ref<engine::Node> regularContent;
    engine::Ref<engine::Node> firstTimeContent;
    engine::Ref<engine::Node> continuedStartObj;
    engine::Ref<engine::Node> freshStartObj;
    engine::Ref<engine::Component> noAdsDialog;
    std::vector<engine::Ref<engine::Node>> HCButtons;
    /// The colours of a price the wallet holds and of one it does not.
    glm::vec4 affordableColor{1, 1, 1, 1};
    glm::vec4 unaffordableColor{0.94f, 0.29f, 0.29f, 1};

    bool FirstTime() const { return firstTime; }
    /// The last refusal shown, such as "Not enough gems!".
    const std::string& LastMessage() const { return lastMessage; }

protected:
    void InternalDestroy() override;

private:
    PlaySession* Session() const;
    void OnChange(const Currency& currency, int amount);
    void StartGame();
    /// Pays gems for a start; false after telling the player they lack them.
    bool PayGems(int amount, const std::string& reason);
    /// Takes the world's entry price; false after offering energy when the wallet lacks it.
    bool PayEntryPrice();
    void GrantSubscriptionReward();
    void ShowMessage(const std::string& text);
    void Hide();

    bool firstTime = false;
    std::string lastMessage;
    engine::Subscription walletChange;
};

}  // namespace game

#pragma once
#include "engine/base/event.h"
#include "levelgen/shops/world_service.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Template;
class UiText;
}  // namespace engine

namespace game {

class CurrencyConverterButton;
class GameShopTracker;
class PlayerController;
class PlaySession;

/// The base of the dialogs that a booth of the level opens. While one is on screen the game
/// manager holds the run and keeps the player from harm.
class GameWorldServiceDialog : public GenericDialog {
public:
    /// What the booth hands its dialog: who walked in, the run, and the booth itself.
    struct WorldServiceRequest {
        WorldServiceRequest(engine::Ref<PlayerController> player, std::shared_ptr<PlaySession> session,
                            engine::Ref<WorldService> service)
            : Player(std::move(player)), Session(std::move(session)), Service(std::move(service)) {}
        engine::Ref<PlayerController> Player;
        std::shared_ptr<PlaySession> Session;
        engine::Ref<WorldService> Service;
    };

    static void Describe(engine::TypeInfo<GameWorldServiceDialog>& type);

    bool registeredEvents = false;
    std::optional<WorldServiceRequest> Request;
    std::shared_ptr<PlaySession> Session;
    engine::Ref<PlayerController> Player;
    engine::Ref<WorldService> Service;

    /// The custom data is the booth's `WorldServiceRequest`.
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;

protected:
    /// Fills the dialog for the request, each time it opens.
    virtual void PrepareData(const WorldServiceRequest& request) = 0;

private:
    std::vector<engine::Subscription> subscriptions;
};

/// Sells the run one revive injection for half the run's highest revive price in gems; a run holds
/// one bought injection at a time, and the booth locks after a sale.
class InjectionShopDialog : public GameWorldServiceDialog {
public:
    static void Describe(engine::TypeInfo<InjectionShopDialog>& type);

    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::UiText> labelPrice;
    int syringeCost = 1;

    void OnBuy();
    void OnClose();

protected:
    void PrepareData(const WorldServiceRequest& request) override;
};

/// The exchange booth's dialog: a handful of gems for dukats at the run's rate, as often as the
/// wallet holds the gems; the booth stays open.
class ExchangeShopDialog : public GameWorldServiceDialog {
public:
    static void Describe(engine::TypeInfo<ExchangeShopDialog>& type);

    engine::Ref<CurrencyConverterButton> converterButton;
    /// The gems of one exchange.
    int32_t gemQuantum = 10;

    void OnClose();

protected:
    void PrepareData(const WorldServiceRequest& request) override;
};

}  // namespace game

#pragma once
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Template;
class UiText;
}  // namespace engine

namespace game {

class PlaySession;

/// Refills the energy that a start costs: to its limit for 10 gems, or by 10 for an
/// advertisement, with a countdown to the refill by time.
class RefillEnergyDialog : public GenericDialog {
public:
    static constexpr int GemPrice = 10;
    static constexpr int AdEnergy = 10;
    static void Describe(engine::TypeInfo<RefillEnergyDialog>& type);

    engine::Ref<engine::UiText> labelPrice, labelCountdown;
    /// Opened with "Not enough gems!" when the gems fall short.
    std::shared_ptr<engine::Template> NotEnoughDialog;
    engine::Ref<engine::Button> adButton;
    /// The advertisement's picture on its button, and the line that would say when the next one
    /// is ready: the house advertisement is always there, so the picture shows and the line hides.
    engine::Ref<engine::Node> tvObj;
    engine::Ref<engine::UiText> timeToAdRefresh;
    engine::Ref<engine::Node> NoThanks;
    bool adFillReady = false;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnRefillEnergyGems();
    void OnRefillEnergyAd();
    void OnClose();

private:
    engine::Routine Countdown();
    engine::Routine RevealClose();
    void StartCountdown();
    std::string textFormat;
    engine::RoutineHandle countdown;
};

/// The choice between a normal fresh start, for the world's entry price, and a legendary one for
/// 10 gems. The custom data is the entry price (a `MoneyAmount`).
/// It answers `Yes` for the legendary start and `No` for the normal one.
class FreshStartDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<FreshStartDialog>& type);
    engine::Ref<engine::UiText> entryPriceView, legendaryStartPriceView;
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    /// Yes: the normal start; No: the legendary one.
    void OnNormal();
    void OnLegendary();
    void OnClose() { Close(true); }
};

/// Offered when a run saved at a checkpoint resumes: go on as it is, buy a heal or a bonus perk
/// first, or watch an advertisement for full ammunition (offered only while some is missing). A
/// resuming answer is `Yes` with the run as forward data.
class CheckpointDialog : public GenericDialog {
public:
    static constexpr int GemPrice = 10;
    static void Describe(engine::TypeInfo<CheckpointDialog>& type);
    engine::Ref<engine::Button> btnAmmoRefill;
    engine::Ref<engine::Node> objGetAmmo, objFullAmmo;
    /// Opened with "Not enough gems!" when the gems fall short; this dialog stays.
    std::shared_ptr<engine::Template> NotEnoughDialog;
    std::shared_ptr<PlaySession> session;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void RegularContinue();
    void ContinueCheckpoint() { RegularContinue(); }
    void Heal();
    void BonusPerk();
    void RefillAmmo();
    void NoThanks();

private:
    void Resume();
    bool Pay(const std::string& source);
};

}  // namespace game

#pragma once
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace game {

class PlaySession;

/// Offered in a run near its end: the run's dukats turn into gems once, at the difficulty's rate
/// (at least one gem), for free or three-fold after a rewarded advertisement. The dukats stay in
/// the wallet; the run only counts as converted. The custom data is the running `PlaySession`.
class WorldEndExchangeDialog : public GenericDialog {
public:
    static constexpr int AdFactor = 3;
    static void Describe(engine::TypeInfo<WorldEndExchangeDialog>& type);

    engine::Ref<engine::UiText> dukatCount, gemCount;
    engine::Ref<engine::Button> exchangeButton, exchangeX3Button, dismissButton;
    /// The advertisement's badge on the three-fold button, and the free one shown in its place
    /// in the introduction.
    engine::Ref<engine::Node> adLabel, freeLabel;
    int gems = 0;
    std::shared_ptr<PlaySession> Session;

    /// The gems that the run's dukats are worth at a rate: whole gems, and at least one.
    static int GemsFor(int dukats, int rate);

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnExchange();
    void OnExchangeAD();
    void OnDismiss();
    void DoConversion(bool ad);

private:
    engine::Routine CloseAfterwards();
    bool converted = false;
};

}  // namespace game

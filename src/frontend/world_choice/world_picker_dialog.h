#pragma once
#include "core/json.h"
#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Currency;
class HomeBaseExit;
class PlaySession;
class WorldDescriptor;

/// The world picker that the home base's exit opens: one progression world at a time with its
/// picture, the buttons "-1" and "1" to step between them, and two starts, the normal one for
/// energy and the legendary one for gems. A saved run on a warp checkpoint is offered first.
class WorldPickerDialog : public GenericDialog {
public:
    static constexpr int PlayPrice = 10;
    static constexpr int LegendaryStartPrice = 10;
    static void Describe(engine::TypeInfo<WorldPickerDialog>& type);

    engine::Ref<engine::UiText> worldName;
    std::vector<engine::Ref<engine::UiImage>> worldBgList;
    std::shared_ptr<engine::Template> refillEnergyDialog, checkpointDialog;
    engine::Ref<engine::UiText> PlayButton, legendaryStartPriceView;
    std::vector<engine::Ref<engine::Button>> SwitchButtons;
    std::vector<engine::Ref<engine::Node>> LockItems, unLockItems;
    engine::Ref<HomeBaseExit> exit;

    int CurrentWorldIndex() const { return currWorldIndex; }
    bool CheckpointExists() const { return checkpointExists; }

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnFullyShown();
    /// Steps by the pressed button's name, a signed number.
    void Switch(const engine::Ref<engine::Node>& button);
    void OnPrevious();
    void OnNext();
    void OnPlay();
    void OnLegendaryStart();
    void BuyEnergy();
    void OnClose();

private:
    void SetDisplayData(int index);
    void UpdateButtonStates();
    void SetPrices();
    void Start(std::optional<Json> savedRun, bool legendary);
    engine::Routine ResumeCheckpoint();

    int currWorldIndex = -1;
    bool checkpointExists = false;
    bool listening = false;
    engine::Subscription walletChange;
    engine::Subscription fullyShown;
};

}  // namespace game

#pragma once
#include "flow/session/current_run.h"
#include "frontend/dialogs/world_service_dialog.h"

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class AudioClip;
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class EquipmentItem;
class FortuneWheelManager;
class GameItem;
class PerkDescriptor;
class PieceObject;
class Powerup;
enum class AdShowResult;

/// The fortune wheel a stage may offer: six prizes for this run, five common ones and one
/// premium. The first spin is free; once its prize is claimed the wheel is filled anew and a
/// second spin costs a rewarded advertisement; after the second prize, or when the player closes
/// the dialog, the booth locks for the rest of the stage. Every prize is given once: a claim
/// needs a landed piece, and an advertisement that does not run to its end spins nothing.
class WheelOfFortuneDialog : public GameWorldServiceDialog {
public:
    /// What a prize key stands for: an amount of dukats or gems, or one thing of the run.
    using Prize = std::variant<int, const PerkDescriptor*, std::shared_ptr<Powerup>,
                               std::shared_ptr<GameItem>, std::shared_ptr<EquipmentItem>>;
    static constexpr const char* SpinPrompt = "Spin the wheel \n only winners here!";
    static constexpr const char* AdPlacement = "convertcoins";

    static void Describe(engine::TypeInfo<WheelOfFortuneDialog>& type);

    std::shared_ptr<engine::AudioClip> WheelStart, WheelReward;
    std::string DukatIcon, GemIcon;
    engine::Ref<engine::Button> SpinButton, ClaimButton, CloseButton;
    engine::Ref<engine::UiText> StatusText;
    engine::Ref<engine::UiImage> FortuneIcon;
    engine::Ref<engine::Node> InformationIcon;
    bool IsFree = true;
    engine::Ref<engine::Node> AdIcon;
    glm::vec3 OriginalPos{0};
    engine::Ref<engine::UiText> SpinText;
    std::optional<WorldServiceRequest> request;
    std::string SelectedKey;
    std::vector<std::string> SelectedKeys;
    glm::vec3 SpinTextOriginalPosition{0};
    std::map<std::string, Prize> WheelItems;
    engine::Ref<FortuneWheelManager> wheel;

    void OnClickSpinForMore();
    void OnSpinDone(const engine::Ref<PieceObject>& piece);
    void OnClickClaim();
    void OnClose();
    void OnClickInformation();
    void Complete();
    /// The name and description of the landed prize; two empty texts for a key the wheel does not
    /// hold.
    std::pair<std::string, std::string> GetDetails() const;
    /// Fills `WheelItems` and `SelectedKeys` for this run and dresses the wheel's pieces.
    void SetWheelItems();
    /// While a rewarded advertisement is on for the paid spin.
    bool AdPending() const { return adPending; }

protected:
    void PrepareData(const WorldServiceRequest& request) override;

private:
    static void Dress(FortuneWheelManager& wheel, std::size_t index, const std::string& key,
                      const Prize& prize, const std::string& dukatIcon, const std::string& gemIcon);
    void Spin();
    void AdAnswered(AdShowResult result);
    /// The run the wheel was filled for has ended: nothing more is given.
    bool RunGone() const { return Session && !run; }
    /// Gives the prize of the key to the account or the run; false for a key the wheel does not hold.
    bool Grant(const std::string& key);
    engine::Routine FlyPrize(engine::Ref<WheelOfFortuneDialog> self, std::string key);
    static void Show(const engine::Ref<engine::Button>& button, bool visible, bool interactable);

    /// The run the prizes are for; it reads as gone once that run has ended.
    RunHandle run;
    bool adPending = false;
    bool closed = false;
};

}  // namespace game

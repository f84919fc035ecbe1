#pragma once
#include "engine/base/date_time.h"
#include "ui/dialogs/generic_dialog.h"

#include <glm/glm.hpp>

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

/// The icon and scale of a row of the daily-reward track: gems, or a belt item's own icon.
struct DailyRewardLook {
    std::string icon;
    float scale = 1;
    static DailyRewardLook For(const std::string& key, const std::string& gemIcon);
};

/// One day of the daily-reward track in its dialog: what it gives, and whether it is claimed,
/// today's or still to come.
class DailyRewardController : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DailyRewardController>& type);
    enum class State { Normal, Available, Claimed };

    engine::Ref<engine::UiImage> backgroundImage, image;
    engine::Ref<engine::UiText> title, amount;
    std::string gemSprite = "gems";
    /// The tile's plate for a day to come, a day taken and the day to take: theme roles.
    std::string normalStateBgd = "plate.common", claimedStateBgd = "inset",
                availableStateBgd = "plate.legendary";
    engine::Ref<engine::Node> objClaimed, glow;
    glm::vec3 claimedScale{0.9f};
    glm::vec3 currentDayScale{1.1f};

    void SetInfo(int index);
    /// The state of the day `index` for a track whose next claim is `nextIndex`.
    static State StateFor(int index, int nextIndex, bool canClaim);
    State Shown() const { return shown; }

private:
    State shown = State::Normal;
};

/// Today's reward and tomorrow's on the home base, and the way into the track's dialog.
class DailyRewardsButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DailyRewardsButton>& type);
    static constexpr float UPDATE_TIME = 1;

    std::shared_ptr<engine::Template> dialog;
    engine::Ref<engine::Node> activeBox, unactiveBox;
    engine::Ref<engine::UiImage> imgCurrentReward, imgNextReward;
    std::string gemSprite = "gems";
    engine::Ref<engine::UiText> labelCurrentRewardAmount, labelNextRewardAmount, timeTillNextClaim;

    void SetRewards();
    void OnClick();
    /// The dialog closed: the button shows the track as it now stands.
    void OnCloseCallback(DialogResult result, const DialogValue& customResult,
                         const DialogValue& forwardData);

protected:
    void OnStart() override { SetRewards(); }
    void OnUpdate() override;

private:
    float phase = UPDATE_TIME;
};

/// The fifteen days of the daily-reward track; today's reward is taken once, plainly or doubled
/// after an advertisement. The account's claim is the one transaction (the index, the time, the
/// reward and the save), so a second tap, a tap while it closes or a clock set back finds the
/// day already taken.
class DailyRewardsDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<DailyRewardsDialog>& type);

    std::vector<engine::Ref<DailyRewardController>> dailyRewards;
    engine::Ref<engine::UiText> claimButtonTxt;
    engine::Ref<engine::Button> claimButton, claimAdButton;
    engine::DateTime openedTime;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void ClaimReward();
    void ClaimAdReward();
    void OnClose();

private:
    void Finish(bool claimed, const std::string& message);
    void Fly(const engine::Ref<engine::Button>& from, int times) const;
    void SetButtons(bool interactable);
    bool done = false;
};

}  // namespace game

#include "frontend/world_choice/world_choice_controller.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/difficulty_scaling.h"
#include "frontend/world_choice/world_rules.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cctype>

namespace game {

ENGINE_REGISTER(WorldChoicePanel, engine::Component);
ENGINE_REGISTER(WorldChoiceController, engine::Component);

namespace {

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

void WorldChoiceController::Describe(engine::TypeInfo<WorldChoiceController>& type) {
    type.Field("worldName", &WorldChoiceController::worldName).Required();
    type.Field("worldDescription", &WorldChoiceController::worldDescription);
    type.Field("worldImage", &WorldChoiceController::worldImage).Required();
    type.Field("stageInfoBar", &WorldChoiceController::stageInfoBar);
    type.Field("stageInfoLabel", &WorldChoiceController::stageInfoLabel);
    type.Field("newWorldNotification", &WorldChoiceController::newWorldNotification);
    type.Field("recordTime", &WorldChoiceController::recordTime);
    type.Field("recordTimeLabel", &WorldChoiceController::recordTimeLabel);
    type.Field("chainLock", &WorldChoiceController::chainLock);
    type.Field("rankLabel", &WorldChoiceController::rankLabel);
    type.Field("rankNumberLabel", &WorldChoiceController::rankNumberLabel);
    type.Field("topScoreObj", &WorldChoiceController::topScoreObj);
    type.Field("rankingContainer", &WorldChoiceController::rankingContainer);
    type.Field("costsContainer", &WorldChoiceController::costsContainer);
    type.Field("rewardsObj", &WorldChoiceController::rewardsObj);
    type.Field("rewardLabel", &WorldChoiceController::rewardLabel);
    type.Field("respondIfLocked", &WorldChoiceController::respondIfLocked);
    type.Field("alphaDelta", &WorldChoiceController::alphaDelta);
    type.Handler("OnWorldChange", &WorldChoiceController::OnWorldChange);
}

void WorldChoiceController::Set(engine::Ref<WorldChoicePanel> panel, const WorldDescriptor& world,
                                bool setLock) {
    worldChoicePanel = std::move(panel);
    IsLocked = setLock;
    SetMyItem(&world);
}

void WorldChoiceController::pullData() {
    const WorldDescriptor* world = MyItem();
    if (!world) return;
    UserAccount& account = Account::MyAccount();
    difficultyId =
        std::clamp(UserData::GetInt("account.difficulty", 0), 0, DifficultyScaling::LevelCount - 1);
    const DifficultyScaling& difficulty =
        *DifficultyScaling::Levels()[static_cast<std::size_t>(difficultyId)];
    worldName->text = WorldRules::Name(*world);
    if (worldDescription) worldDescription->text = WorldRules::Description(*world);
    worldImage->icon = WorldRules::Picture(*world);
    const bool locked = WorldRules::IsLocked(account, *world, difficultyId);
    if (locked) {
        // The two texts stay as they are: the first world's names the lock of the difficulty.
        if (worldDescription)
            worldDescription->text =
                LocMan::Get(world->ProgressionIndex != 0 ? "WORLD_DIFFICULTY_LOCKED_DESCRIPTION"
                                                         : "WORLD_LOCKED_DESCRIPTION");
        worldImage->color = {1, 1, 1, 1 - alphaDelta};
        SetActive(chainLock, true);
        unlocked = false;
        SetActive(rankingContainer, false);
        SetActive(costsContainer, false);
    } else {
        worldImage->color = {1, 1, 1, 1};
        SetActive(chainLock, IsLocked);
        unlocked = true;
        SetActive(rankingContainer, world->ShowInProgression && !world->IntroWorld && !world->Warp);
        const MoneyAmount reward = WorldIndex::GetBaseRewardFor(*world, difficulty.Gem);
        const bool hasReward = world->CompletionBaseReward.Amount() > 0;
        SetActive(costsContainer, hasReward);
        SetActive(rewardsObj, hasReward);
        if (hasReward && rewardLabel) rewardLabel->text = std::to_string(reward.Amount());
    }
    const int stage = WorldRules::RecordedStage(account, *world, difficultyId);
    if (world->Warp) {
        SetActive(topScoreObj, true);
        if (stageInfoBar) stageInfoBar->GetNode()->SetActive(false);
        if (rankLabel) rankLabel->text = LocMan::Get(stage >= 1 ? "WORLD_RANKED" : "WORLD_UNRANKED");
        if (rankNumberLabel) rankNumberLabel->text = stage >= 1 ? std::to_string(stage) : "?";
        SetActive(recordTime, false);
    } else {
        SetActive(topScoreObj, false);
        const int stages = world->StageCount();
        const int shown = std::max(stage, 0);
        if (stageInfoBar) {
            stageInfoBar->GetNode()->SetActive(true);
            stageInfoBar->max = static_cast<float>(stages);
            stageInfoBar->value = stage == 0 ? -1.0f : static_cast<float>(shown);
        }
        if (stageInfoLabel)
            stageInfoLabel->text =
                LocMan::Get("WORLD_STAGE") + ": " + std::to_string(shown) + "/" + std::to_string(stages);
        const StatCounter* record =
            account.Counters().GetCounter("worldTime." + Lower(difficulty.Name) + "." + world->Tag, true);
        if (record && record->HasValue()) {
            if (recordTimeLabel)
                recordTimeLabel->text = Util::FormatTimeFromSeconds(record->FloatValue(), true, true);
            SetActive(recordTime, true);
        } else {
            SetActive(recordTime, false);
        }
    }
    if (newWorldNotification) {
        if (!locked && stage < 1)
            newWorldNotification->Show();
        else
            newWorldNotification->Hide();
    }
}

void WorldChoiceController::OnWorldChange() {
    if ((unlocked || respondIfLocked) && worldChoicePanel && MyItem()) {
        UISounds::PlayClick();
        if (newWorldNotification) newWorldNotification->Hide();
        worldChoicePanel->OnWorldChangeTransition(*MyItem());
    } else {
        UISounds::PlayError();
    }
}

}  // namespace game

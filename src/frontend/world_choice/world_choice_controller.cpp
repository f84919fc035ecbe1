/*
 * Fills one world card from the account's progress and passes taps on to the panel that owns it.
 * Set stores the panel, the lock flag and the world; pullData derives what the card shows for the
 * stored difficulty and sets unlocked, which the tap handlers consult. IsLocked is separate: it
 * puts the chain over a world that is already open, so that AnimateUnlock has something to break.
 * That animation runs as a routine across frames and ends by hiding the chain.
 */
#include "frontend/world_choice/world_choice_controller.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/progress/user_events.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/gift_item.h"
#include "core/data/special_events.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/session/difficulty_scaling.h"
#include "frontend/world_choice/world_diorama.h"
#include "frontend/world_choice/world_rules.h"
#include "ui/dynamic_ui.h"
#include "ui/money/amount_views.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace game {

ENGINE_REGISTER(WorldChoicePanel, APanel);
ENGINE_REGISTER(WorldChoiceController, engine::Component);

namespace {

// Accepts an empty ref, since the node fields are not Required in Describe.
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char may hold for non-ASCII
    // bytes, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// worldName and worldImage are Required and used unchecked below; the other refs may be empty, so
// their uses need a check.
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
    type.Field("costView", &WorldChoiceController::costView);
    type.Field("costsArrow", &WorldChoiceController::costsArrow);
    type.Field("rewardView", &WorldChoiceController::rewardView);
    type.Field("keysView", &WorldChoiceController::keysView);
    type.Field("unlockFlare", &WorldChoiceController::unlockFlare);
    type.Field("specialEventObject", &WorldChoiceController::specialEventObject);
    type.Field("eventTooltip", &WorldChoiceController::eventTooltip);
    type.Field("eventIcon", &WorldChoiceController::eventIcon);
    type.Field("eventGlow", &WorldChoiceController::eventGlow);
    type.Field("respondIfLocked", &WorldChoiceController::respondIfLocked);
    type.Field("alphaDelta", &WorldChoiceController::alphaDelta);
    type.Handler("OnWorldChange", &WorldChoiceController::OnWorldChange);
    type.Handler("OnShowDescriptionTooltip", &WorldChoiceController::OnShowDescriptionTooltip);
}

void WorldChoiceController::Set(engine::Ref<WorldChoicePanel> panel, const WorldDescriptor& world,
                                bool setLock) {
    worldChoicePanel = std::move(panel);
    // Must come before SetMyItem, because pullData reads IsLocked for the chain. The item is a
    // pointer, so the descriptor has to outlive its use by the card.
    IsLocked = setLock;
    SetMyItem(&world);
}

void WorldChoiceController::pullData() {
    const WorldDescriptor* world = MyItem();
    if (!world) return;
    UserAccount& account = Account::MyAccount();
    // Clamped because the value indexes the table of levels; with nothing stored it falls back to
    // level 0.
    difficultyId =
        std::clamp(UserData::GetInt("account.difficulty", 0), 0, DifficultyScaling::LevelCount - 1);
    const DifficultyScaling& difficulty =
        *DifficultyScaling::Levels()[static_cast<std::size_t>(difficultyId)];
    worldName->text = WorldRules::Name(*world);
    if (worldDescription) worldDescription->text = WorldRules::Description(*world);
    worldImage->icon.clear();
    worldImage->texture = WorldDiorama(*world);
    // The lock is worked out per difficulty, so the card must be filled again when the level
    // changes.
    const bool locked = WorldRules::IsLocked(account, *world, difficultyId);
    if (locked) {
        // The two texts stay as they are: the first world's names the lock of the difficulty.
        if (worldDescription)
            worldDescription->text =
                LocMan::Get(world->ProgressionIndex != 0 ? "WORLD_DIFFICULTY_LOCKED_DESCRIPTION"
                                                         : "WORLD_LOCKED_DESCRIPTION");
        // With the default alphaDelta of 0.5 the picture drops to half opacity. The other branch
        // sets it back to 1, as the same card can be refilled.
        worldImage->color = {1, 1, 1, 1 - alphaDelta};
        SetActive(chainLock, true);
        unlocked = false;
        SetActive(rankingContainer, false);
        SetActive(costsContainer, false);
    } else {
        worldImage->color = {1, 1, 1, 1};
        // An open world still wears the chain when Set was given setLock, yet unlocked becomes
        // true, so the card already takes taps.
        SetActive(chainLock, IsLocked);
        unlocked = true;
        SetActive(rankingContainer, world->ShowInProgression && !world->IntroWorld && !world->Warp);
        // What a clear pays on this difficulty and the chest keys a full run can drop; the strip
        // hides the parents of the views it leaves out.
        const int base = world->CompletionBaseReward.Amount();
        const int keys = WorldIndex::GetMaxChestReward(*world, account.OnboardingVariant());
        // Either a reward or a key is enough for the strip: base 0 with 2 keys hides the reward's
        // parent and shows the keys, while base 0 with 0 keys hides the whole strip.
        if (base > 0 || keys >= 1) {
            if (costView) SetActive(costView->GetNode()->Parent(), false);
            if (rewardView) {
                if (base > 0) {
                    SetActive(rewardView->GetNode()->Parent(), true);
                    // base only decides whether a reward is shown; the figure itself also depends
                    // on this difficulty's Gem value.
                    rewardView->SetAmount(WorldIndex::GetBaseRewardFor(*world, difficulty.Gem));
                } else {
                    SetActive(rewardView->GetNode()->Parent(), false);
                }
            }
            if (keysView) {
                keysView->GetNode()->SetActive(keys >= 1);
                if (keys >= 1) keysView->SetGift(GiftItem(GiftItem::Type::MetaChest, "Common|", keys));
            }
            SetActive(rewardsObj, true);
            SetActive(costsArrow, false);
            SetActive(costsContainer, true);
        } else {
            SetActive(costsContainer, false);
        }
    }
    ShowSpecialEvent(account, *world);
    const int stage = WorldRules::RecordedStage(account, *world, difficultyId);
    // Warp worlds show the recorded stage as a rank, with "?" below 1; the others show it against
    // StageCount. Both branches set topScoreObj and recordTime, so a refill does not keep their
    // earlier state.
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
            // A recorded 5 gives 5, exactly 0 gives -1 and a negative stage gives 0; the label
            // prints 0 for both of the last two.
            stageInfoBar->value = stage == 0 ? -1.0f : static_cast<float>(shown);
        }
        if (stageInfoLabel)
            stageInfoLabel->text =
                LocMan::Get("WORLD_STAGE") + ": " + std::to_string(shown) + "/" + std::to_string(stages);
        // The key takes the difficulty's name in lower case but the tag as it is: a difficulty
        // named Hard and a tag X give "worldTime.hard.X". Whatever records the time must build the
        // same key.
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
        // New means open with no recorded stage of 1 or more on this difficulty, so a world played
        // on one level can count as new on another.
        if (!locked && stage < 1)
            newWorldNotification->Show();
        else
            newWorldNotification->Hide();
    }
}

// Only the first event in the list is shown; no event, or one without a template, hides the badge.
void WorldChoiceController::ShowSpecialEvent(UserAccount& account, const WorldDescriptor& world) {
    std::shared_ptr<SpecialEventTemplate> event;
    if (auto events = account.UserEvents.GetEventsForWorld(world.Tag); !events.empty())
        event = events.front()->EventTemplate();
    SetActive(specialEventObject, event != nullptr);
    if (!event) return;
    // Event templates carry no picture of their own: the badge keeps its template's icon and glow.
    if (eventTooltip) {
        LocCache loc(event->Tag, "EVENT", [&] { return event->Name; }, [&] { return event->Description; });
        eventTooltip->tooltipTitle = loc.Name();
        eventTooltip->tooltipText = loc.Description();
        // LocCache has already produced the final texts, so the tooltip must not look them up as
        // keys.
        eventTooltip->localizeStrings = false;
    }
}

// Takes the text from the rules, not from the label. A locked or empty card ignores the tap
// without a sound.
void WorldChoiceController::OnShowDescriptionTooltip() {
    if (!unlocked || !MyItem()) return;
    UISounds::PlayClick();
    if (auto rect = worldImage->GetNode()->GetComponent<engine::RectTransform>())
        TooltipManager::ShowIngameTooltip(*rect, WorldRules::Description(*MyItem()),
                                          PointyPanel::Orientation::Top, false);
}

void WorldChoiceController::AnimateUnlock() {
    StartRoutine(UnlockRoutine());
}

engine::Routine WorldChoiceController::UnlockRoutine() {
    animatingUnlock = true;
    float passed = 0;
    while (passed <= 0.15f) {
        co_await engine::NextFrame();
        passed += engine::Time::Delta();
    }
    // The links are thrown outward from the chain's middle and fall, fading as they go.
    // A link is a ring: its rim fades with its fill, each from its own strength.
    struct Link {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Graphic> graphic;
        glm::vec2 velocity;
        float fill = 1, rim = 0;
    };
    std::vector<Link> links;
    if (chainLock) {
        auto& random = engine::Application::Current().GetRandom();
        for (std::size_t i = 0; i < chainLock->ChildCount(); ++i) {
            auto child = chainLock->Child(i);
            auto rect = child->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            glm::vec2 away = rect->anchoredPosition;
            // A link less than 1 unit from the middle gives no useful direction, and a zero vector
            // cannot be normalized, so it gets a random one that points upward.
            if (glm::dot(away, away) < 1) away = {random.Range(-1.0f, 1.0f), 1};
            // Outward at 500 to 900 units a second, plus 300 upward. A link thrown straight up at
            // 500 starts at 800 and, losing 1800 a second, turns after about 0.44 s.
            Link link{rect, child->GetComponent<engine::Graphic>(),
                      glm::normalize(away) * random.Range(500.0f, 900.0f) + glm::vec2(0, 300)};
            if (link.graphic) link.fill = link.graphic->color.w;
            if (auto image = link.graphic.As<engine::UiImage>()) link.rim = image->rimColor.w;
            links.push_back(link);
        }
    }
    if (unlockFlare) unlockFlare->Show();
    passed = 0;
    while (passed <= 1.25f) {
        co_await engine::NextFrame();
        const float step = engine::Time::Delta();
        passed += step;
        for (Link& link : links) {
            // Only children with a rect were collected, so this check matters just for one that
            // went away while the routine waited between frames.
            if (!link.rect) continue;
            link.velocity.y -= 1800 * step;
            link.rect->anchoredPosition += link.velocity * step;
            // Opacity reaches 0 after 0.8 s: at 0.4 s left is 0.5, so a fill of 0.6 shows at 0.3.
            // The loop runs on past 1.25 s with the links invisible, which keeps the flare up
            // longer.
            const float left = std::max(0.0f, 1 - passed / 0.8f);
            if (link.graphic) link.graphic->color.w = link.fill * left;
            if (auto image = link.graphic.As<engine::UiImage>()) image->rimColor.w = link.rim * left;
        }
    }
    SetActive(chainLock, false);
    if (unlockFlare) unlockFlare->Hide();
    if (auto rect = worldImage->GetNode()->GetComponent<engine::RectTransform>())
        TooltipManager::ShowTextTooltip(*rect, LocMan::Get("SELECT_WORLD_TOOLTIP_TEXT"),
                                        PointyPanel::Orientation::Top, false, false);
    co_await engine::NextFrame();
    // Cleared one frame after the bubble is requested, so IsAnimatingUnlock covers the bubble's
    // first frame too.
    animatingUnlock = false;
}

// A closed card passes its world on only if respondIfLocked is set. With no panel or no world the
// tap ends in the error sound, so the panel is never handed a null world.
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

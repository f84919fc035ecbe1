/*
 * Drives the season track screen: the panel fills a scrolling list with a row for each node of the
 * account's current season, and a row draws itself from its node and answers its own taps. A
 * reward claim stays inside the row, which asks the node to claim and then redraws. A node
 * purchase goes back to the panel, which has the account pay, saves it and animates the bars. The
 * account is the shared state and is read afresh by most steps, while the panel remembers the
 * season ID its rows were built for, so that a new season leads to a rebuild. After the list is
 * set the rows need RefreshRows, which hands them the panel pointer their purchase offer depends
 * on.
 */
#include "frontend/season/season_panel.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/localization/loc_man.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/startup/game_constants.h"
#include "frontend/main_panel.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/items/reward_item_view.h"
#include "ui/panels/tab_switcher.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(NodeItemView, engine::Component);
ENGINE_REGISTER(SeasonNodeList, engine::Component);
ENGINE_REGISTER(SeasonPanel, APanel);
ENGINE_REGISTER(SeasonButton, engine::Component);

namespace {

// An unassigned node is skipped, so callers can pass optional parts of a layout, such as
// premiumMagic, without testing them first.
void ShowPart(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// The maximum is raised to at least 1, so that a node needing 0 points still gives the bar a range
// with some width: (0, 0) becomes a bar from 0 to 1 standing at 0. The value itself is not clamped
// here. The redraw comes last so that it sees all three numbers together.
void SetBar(const engine::Ref<FillBar>& bar, float max, float value) {
    if (!bar) return;
    bar->min = 0;
    bar->max = std::max(1.f, max);
    bar->value = value;
    bar->ForceUpdate();
}

}  // namespace

void NodeItemView::Describe(engine::TypeInfo<NodeItemView>& type) {
    using T = NodeItemView;
    type.Field("background", &T::background);
    // numberBackground, nodeNumber, basicRewards and premiumRewards are dereferenced without a
    // check in pullData, so they have to stay Required. Optional fields such as background or
    // purchasePriceDisplay are tested where they are used.
    type.Field("numberBackground", &T::numberBackground).Required();
    type.Field("basicRewards", &T::basicRewards).Required();
    type.Field("premiumRewards", &T::premiumRewards).Required();
    type.Field("nodeNumber", &T::nodeNumber).Required();
    type.Field("purchasePriceDisplay", &T::purchasePriceDisplay);
    type.Field("progressBar", &T::progressBar).Required();
    type.Field("purchaseButton", &T::purchaseButton).Required();
    type.Field("basicGet", &T::basicGet).Required();
    type.Field("basicCheck", &T::basicCheck).Required();
    type.Field("premiumGet", &T::premiumGet).Required();
    type.Field("premiumCheck", &T::premiumCheck).Required();
    type.Field("premiumLock", &T::premiumLock).Required();
    type.Field("premiumMagic", &T::premiumMagic);
    type.Field("nodeActiveColor", &T::nodeActiveColor);
    type.Field("nodeInactiveColor", &T::nodeInactiveColor);
    type.Field("nodeBlink", &T::nodeBlink);
    type.Handler("OnClaimBasic", &T::OnClaimBasic);
    type.Handler("OnClaimPremium", &T::OnClaimPremium);
    type.Handler("OnPurchaseNode", &T::OnPurchaseNode);
    type.Handler("OnNumberClick", &T::OnNumberClick);
    type.Handler("OnLockClick", &T::OnLockClick);
    type.Handler("OnBasicCheckClick", &T::OnBasicCheckClick);
    type.Handler("OnPremiumCheckClick", &T::OnPremiumCheckClick);
}

// The panel pointer is part of the test because OnPurchaseNode calls through it; a row drawn
// before RefreshRows has set it shows no offer. IDs count from 0, so with NextSeasonNodeID at 4
// the offer can appear only on the row that reads 5.
bool NodeItemView::OffersPurchase() const {
    const BPNode* node = MyItem();
    return node && parentPanel && node->Account && node->BasicRewardState() == BPRewardState::Locked &&
           node->ID == node->Account->NextSeasonNodeID;
}

// Redraws the row from its node alone. Each part is switched explicitly on or off, so nothing of
// an earlier state stays visible, and the method can run for a fresh row as well as after a claim.
void NodeItemView::pullData() {
    const BPNode* node = MyItem();
    if (!node) return;
    // The background is enabled on IDs 1, 3, 5, which are the rows that read 2, 4, 6.
    if (background) background->SetEnabled(node->ID % 2 == 1);
    nodeNumber->text = std::to_string(node->ID + 1);
    numberBackground->color = node->IsUnlocked() ? nodeActiveColor : nodeInactiveColor;
    // The range is the node's own stretch of points, not the season's total. PurchaseAnimation has
    // to bring its values to this same scale before it writes to the bar.
    SetBar(progressBar, static_cast<float>(node->PointsRequiredRelative),
           static_cast<float>(node->CurrentPoints()));
    ShowPart(purchaseButton, OffersPurchase());
    if (purchasePriceDisplay)
        purchasePriceDisplay->text = std::to_string(GameConstants::SeasonNodePurchasePriceGems);
    using State = BPRewardState;
    // The state is read once so that the four parts agree with each other. Paywalled shows the
    // glow and the lock, Locked the lock alone, AvailableToClaim the glow and premiumGet, Claimed
    // only the check.
    const State premium = node->PremiumRewardState();
    // The premium reward glows once the node is reached, until it is taken.
    ShowPart(premiumMagic, premium == State::Paywalled || premium == State::AvailableToClaim);
    ShowPart(premiumLock, premium == State::Paywalled || premium == State::Locked);
    ShowPart(premiumGet, premium == State::AvailableToClaim);
    ShowPart(premiumCheck, premium == State::Claimed);
    premiumRewards->Set(node->PremiumRewards);
    const State basic = node->BasicRewardState();
    ShowPart(basicGet, basic == State::AvailableToClaim);
    ShowPart(basicCheck, basic == State::Claimed);
    basicRewards->Set(node->BasicRewards);
}

// A tap has three outcomes: a claimed reward explains itself in a tooltip, a waiting one is
// claimed, and everything else, including an empty row or a claim that the node refuses, ends in
// the error sound without a redraw.
void NodeItemView::OnClaimBasic() {
    BPNode* node = MyItem();
    // This has to come before the test for AvailableToClaim, which would answer a claimed reward
    // with the error sound instead of the tooltip.
    if (node && node->BasicRewardState() == BPRewardState::Claimed) {
        OnBasicCheckClick();
        return;
    }
    // Only a reward that waits is claimed; a second tap finds it taken.
    if (!node || node->BasicRewardState() != BPRewardState::AvailableToClaim || !node->ClaimBasicReward()) {
        UISounds::PlayError();
        return;
    }
    UISounds::PlaySpentMoney();
    // The node's state has changed, so the row is drawn again to replace basicGet with basicCheck.
    pullData();
}

// Follows the basic claim with one more case: a paywalled reward is answered by the lock's
// tooltip, while a locked one still falls through to the error sound.
void NodeItemView::OnClaimPremium() {
    BPNode* node = MyItem();
    if (node && node->PremiumRewardState() == BPRewardState::Claimed) {
        OnPremiumCheckClick();
        return;
    }
    if (node && node->PremiumRewardState() == BPRewardState::Paywalled) {
        OnLockClick();
        return;
    }
    // The order matters: the claim itself stands last, so it is tried only when there is a node
    // and its premium reward is waiting.
    if (!node || node->PremiumRewardState() != BPRewardState::AvailableToClaim ||
        !node->ClaimPremiumReward()) {
        UISounds::PlayError();
        return;
    }
    UISounds::PlaySpentMoney();
    pullData();
}

void NodeItemView::OnLockClick() {
    ShowTooltip(premiumLock, "BATTLEPASS_EXCLUSIVE_REWARD", "BATTLEPASS_REWARD_LOCKED");
}

void NodeItemView::OnBasicCheckClick() {
    ShowTooltip(basicCheck, "BATTLEPASS_CLAIMED_REWARD", "BATTLEPASS_GOT_THIS");
}

void NodeItemView::OnPremiumCheckClick() {
    ShowTooltip(premiumCheck, "BATTLEPASS_CLAIMED_REWARD", "BATTLEPASS_GOT_THIS");
}

// Works from its arguments alone, without looking at a row. With a count of 10, id 9 gets the
// season texts and id 3 the chapter texts with number 4. A count of 0 makes no id from 0 upward
// the last one, so a chapter text results. The missing points appear only in the locked texts, so
// a zero or negative value for an unlocked node is never shown.
std::pair<std::string, std::string> NodeItemView::NumberTooltip(int id, int count, bool unlocked,
                                                                int missingPoints) {
    const int number = id + 1;
    const bool last = id == count - 1;
    if (last)
        return unlocked ? std::pair{LocMan::Get("BATTLEPASS_SEASON_COMPLETED"),
                                    LocMan::Get("BATTLEPASS_SEASON_DONE")}
                        : std::pair{LocMan::Get("BATTLEPASS_FINAL_CHAPTER"),
                                    LocMan::Format("BATTLEPASS_CHAPTER_LOCKED", missingPoints)};
    return unlocked ? std::pair{LocMan::Format("BATTLEPASS_CHAPTER_COMPLETED", number),
                                LocMan::Get("BATTLEPASS_CHAPTER_DONE")}
                    : std::pair{LocMan::Format("BATTLEPASS_CHAPTER", number),
                                LocMan::Format("BATTLEPASS_CHAPTER_LOCKED", missingPoints)};
}

void NodeItemView::OnNumberClick() {
    const BPNode* node = MyItem();
    if (!node || !node->Account) return;
    BPSeason* season = node->Account->CurrentSeason();
    const int count = season ? season->NodeCount() : 0;
    // Both numbers count from the start of the season: a node at 500 cumulative points with 420
    // held is 80 short.
    const auto [title, text] = NumberTooltip(node->ID, count, node->IsUnlocked(),
                                             node->PointsRequiredCumulative - node->Account->SeasonPoints);
    UISounds::PlayClick();
    if (auto rect = nodeNumber->GetNode()->GetComponent<engine::RectTransform>())
        TooltipManager::ShowTitleTooltip(*rect, title, text, PointyPanel::Orientation::Top);
}

// The title and text are localization keys that are looked up here, unlike those of NumberTooltip,
// which come already translated. If the part to point at is not assigned, the row's own node
// serves as the anchor.
void NodeItemView::ShowTooltip(const engine::Ref<engine::Node>& at, const char* title, const char* text) {
    UISounds::PlayClick();
    engine::Ref<engine::Node> anchor = at ? at : GetNode();
    if (auto rect = anchor->GetComponent<engine::RectTransform>())
        TooltipManager::ShowTitleTooltip(*rect, LocMan::Get(title), LocMan::Get(text),
                                         PointyPanel::Orientation::Bottom);
}

void NodeItemView::OnPurchaseNode() {
    // The offer is checked again at the tap, since the account may have moved on after the button
    // was drawn; a stale button then does nothing. The check also establishes that parentPanel is
    // set.
    if (OffersPurchase()) parentPanel->NotifyNodePurchase();
}

void SeasonPanel::Describe(engine::TypeInfo<SeasonPanel>& type) {
    using T = SeasonPanel;
    // The four texts and nodeList are used without a null check by the header, the countdown and
    // the list code, so they have to stay Required.
    type.Field("restartDays", &T::restartDays).Required();
    type.Field("restartTime", &T::restartTime).Required();
    type.Field("leftNodeText", &T::leftNodeText).Required();
    type.Field("rightNodeText", &T::rightNodeText).Required();
    type.Field("leftNodeStart", &T::leftNodeStart);
    type.Field("buySeasonPassFrame", &T::buySeasonPassFrame);
    type.Field("premiumOwnedFrame", &T::premiumOwnedFrame);
    type.Field("progressBar", &T::progressBar).Required();
    type.Field("nodeList", &T::nodeList).Required();
    type.Field("dailyQuestsDialog", &T::dailyQuestsDialog);
    type.Field("initialNodeBar", &T::initialNodeBar);
    type.Field("buySeasonPassButton", &T::buySeasonPassButton);
    type.Field("premiumPurchaseConfirmDialog", &T::premiumPurchaseConfirmDialog);
    type.Field("sfxPremiumPurchase", &T::sfxPremiumPurchase);
    type.Field("sfxNodeUnlock", &T::sfxNodeUnlock);
    type.Handler("OnClose", &T::OnClose);
    type.Handler("OnDailyQuests", &T::OnDailyQuests);
    type.Handler("OnBuyPremiumPass", &T::OnBuyPremiumPass);
}

void SeasonPanel::Instantiate() {
    APanel::Instantiate();
    // Without a season the list stays empty.
    if (Account::IsAccountInitialized() && Account::MyAccount().CurrentSeason()) RebuildNodes();
}

// The list is given pointers to the elements of the season's own Nodes, not copies. Rows therefore
// depend on those elements staying where they are, and code that replaces or resizes the container
// has to be followed by another rebuild.
void SeasonPanel::RebuildNodes() {
    BPSeason* season = Account::MyAccount().CurrentSeason();
    if (!season) return;
    std::vector<BPNode*> nodes;
    for (auto& node : season->Nodes)
        nodes.push_back(&node);
    nodeList->Set(nodes);
    // BeforeActivation and OnUpdate compare this with the running season to decide whether the
    // rows still belong to it.
    lastCreatedSeasonID = season->ID;
    RefreshRows();
}

void SeasonPanel::RefreshRows() {
    for (const auto& row : nodeList->ItemControllers())
        if (auto view = row.template As<NodeItemView>()) {
            // The pointer has to be set before the refresh: OffersPurchase is false without it,
            // and the purchase button would be drawn hidden.
            view->parentPanel = engine::Ref<SeasonPanel>(this);
            view->RefreshData();
        }
}

void SeasonPanel::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    UserAccount& account = Account::MyAccount();
    BPSeason* season = account.CurrentSeason();
    if (!season) return;
    // The recheck goes first, so that the header and the rows below are drawn from the node state
    // it leaves behind.
    account.RecheckSeasonNodes();
    UpdateHeader();
    // A new season needs new rows, and RebuildNodes already refreshes them, so the plain refresh
    // and the scroll are skipped in that case.
    if (season->ID != lastCreatedSeasonID) {
        RebuildNodes();
        return;
    }
    RefreshRows();
    // The first nodes are in view from the start.
    if (account.PreviousSeasonNodeID > 0) nodeList->ScrollTo(account.PreviousSeasonNodeID);
}

// Shows the node being worked on between its two neighbouring numbers. With NextSeasonNodeID at 4
// the right reads 5 and the left 4; at 0 the right reads 1, the left is empty and leftNodeStart
// takes its place.
void SeasonPanel::UpdateHeader() {
    if (BPSeason* running = Account::MyAccount().CurrentSeason(); running && !running->Nodes.empty())
        SetBar(initialNodeBar, static_cast<float>(running->Nodes.front().PointsRequiredRelative),
               static_cast<float>(running->Nodes.front().CurrentPoints()));
    UserAccount& account = Account::MyAccount();
    BPSeason* season = account.CurrentSeason();
    if (!season || season->Nodes.empty()) return;
    const bool premium = account.HasPremiumForCurrentSeason();
    ShowPart(buySeasonPassFrame, !premium);
    ShowPart(premiumOwnedFrame, premium);
    const int last = season->NodeCount() - 1;
    // A completed season stays on its last node. Otherwise the clamp keeps the index inside the
    // node list, and the return above for an empty list keeps the upper bound from falling below
    // the lower one, which std::clamp does not allow.
    const int next = account.IsSeasonCompleted ? last : std::clamp(account.NextSeasonNodeID, 0, last);
    rightNodeText->text = std::to_string(next + 1);
    leftNodeText->text = next <= 0 ? "" : std::to_string(next);
    ShowPart(leftNodeStart, next <= 0);
    const BPNode& node = season->Nodes[static_cast<std::size_t>(next)];
    // A completed season passes the maximum as the value too, so the bar is full whatever
    // CurrentPoints reports.
    if (account.IsSeasonCompleted)
        SetBar(progressBar, static_cast<float>(node.PointsRequiredRelative),
               static_cast<float>(node.PointsRequiredRelative));
    else
        SetBar(progressBar, static_cast<float>(node.PointsRequiredRelative),
               static_cast<float>(node.CurrentPoints()));
    UpdateCountdown();
}

// With 200000 seconds left, 2 days are taken out and 27200 seconds remain, which read 07:33:20.
void SeasonPanel::UpdateCountdown() {
    BPSeason* season = Account::MyAccount().CurrentSeason();
    if (!season) return;
    const auto left = season->EndTime_UTC - engine::DateTime::UtcNow();
    // The floor of 0 makes a season past its end read 0 days and 00:00:00 instead of negative
    // numbers.
    const std::int64_t seconds = std::max<std::int64_t>(0, left.Ticks() / engine::TimeSpan::TicksPerSecond);
    const std::int64_t days = seconds / 86400;
    restartDays->text = LocMan::Format("TIME_DAYS_NUMBER", static_cast<int>(days));
    const std::int64_t rest = seconds % 86400;
    restartTime->text = fmt::format("{:02}:{:02}:{:02}", rest / 3600, rest / 60 % 60, rest % 60);
}

void SeasonPanel::OnUpdate() {
    // Unscaled time keeps the countdown going while the game's time scale is 0.
    accumulator += engine::Time::UnscaledDelta();
    if (accumulator < 1) return;
    // Subtracting 1 instead of resetting keeps the remainder: 0.98 plus a frame of 0.05 leaves
    // 0.03, so the ticks do not drift. After a stall of several seconds the body runs on
    // successive frames until the surplus is used up.
    accumulator -= 1;
    if (!Account::IsAccountInitialized()) return;
    BPSeason* season = Account::MyAccount().CurrentSeason();
    TabSwitcher* tabs = TabSwitcher::Instance();
    // Only the panel in front may switch to the main one; a hidden panel doing so would pull the
    // player out of another tab.
    const bool shown = tabs && tabs->Switcher() && tabs->Switcher()->ActivePanel().Get() == this;
    if (!season) {
        // Only the switch back: nothing of a season is read without one.
        if (shown) TabSwitcher::Switch<MainPanel>();
        return;
    }
    UpdateCountdown();
    // Seasons are told apart by ID, which catches one that replaces another while the panel
    // exists.
    if (season->ID != lastCreatedSeasonID) {
        engine::LogInfo("Season changed!");
        RebuildNodes();
        UpdateHeader();
    }
}

void SeasonPanel::NotifyNodePurchase() {
    UserAccount& account = Account::MyAccount();
    // Taken before the purchase, because the animation needs the points from both before and after
    // it.
    const int startingPoints = account.SeasonPoints;
    // The gems, the points and the nodes change together and are saved together.
    if (!account.PurchaseSeasonNode()) {
        UISounds::PlayError();
        return;
    }
    // The save comes before the animation, which only changes what is displayed, so leaving the
    // screen halfway loses nothing of the purchase.
    Account::SaveMyAccount();
    UISounds::PlaySpentMoney();
    StartRoutine(PurchaseAnimation(startingPoints));
}

// Searches the rows that the list currently has controllers for. An index without one gives an
// empty reference, so callers have to test the result.
engine::Ref<NodeItemView> SeasonPanel::Row(int index) const {
    for (const auto& row : nodeList->ItemControllers())
        if (auto view = row.template As<NodeItemView>(); view && view->MyIndex() == index) return view;
    return {};
}

// Starts when the account has already changed and only lets the display catch up. The reached row
// is the node just bought, or the last one if that completed the season; the following row is the
// next node, if there is one.
engine::Routine SeasonPanel::PurchaseAnimation(int startingPoints) {
    animating = true;
    UserAccount& account = Account::MyAccount();
    BPSeason* season = account.CurrentSeason();
    const int last = season ? season->NodeCount() - 1 : -1;
    const auto reached = Row(account.IsSeasonCompleted ? last : account.PreviousSeasonNodeID);
    const auto following = account.NextSeasonNodeID >= 0 && account.NextSeasonNodeID < nodeList->Count()
                               ? Row(account.NextSeasonNodeID)
                               : engine::Ref<NodeItemView>();
    if (reached) ShowPart(reached->purchaseButton, false);
    const BPNode* node = reached ? reached->MyItem() : nullptr;
    const float target = static_cast<float>(account.SeasonPoints);
    // The reference is the season total at which the node begins. For a node with 500 cumulative
    // and 100 relative points it is 400, so a purchase that lifts the points from 430 to 500 moves
    // the bar from 30 to 100.
    const float reference =
        node ? static_cast<float>(node->PointsRequiredCumulative - node->PointsRequiredRelative) : 0;
    const float start = static_cast<float>(startingPoints);
    // The phase counts unscaled seconds, so the run takes about one second. The exit test stands
    // after the bars are written, so the last pass, with t clamped to 1, puts them exactly on the
    // target even when a frame overshoots.
    for (float phase = 0;; phase += engine::Time::UnscaledDelta()) {
        const float t = std::clamp(phase, 0.f, 1.f);
        // Eases in and out: t of 0.25 gives about 0.16, 0.5 gives 0.5, and 1 gives 1.
        const float s = 3 * t * t - 2 * t * t * t;
        const float value = (1 - s) * start + s * target - reference;
        if (progressBar) {
            progressBar->value = value;
            progressBar->ForceUpdate();
        }
        if (reached && reached->progressBar) {
            reached->progressBar->value = value;
            reached->progressBar->ForceUpdate();
        }
        // initialNodeBar mirrors the first node, as in UpdateHeader, so it moves only when that
        // node was the one bought.
        if (node && node->ID == 0 && initialNodeBar) {
            initialNodeBar->value = value;
            initialNodeBar->ForceUpdate();
        }
        if (phase >= 1) break;
        co_await engine::NextFrame();
    }
    // The redraw waits until the bars have arrived. UpdateHeader moves progressBar on to the next
    // node's range, which would spoil the run if it came earlier.
    RefreshRows();
    UpdateHeader();
    UISounds::Play(sfxNodeUnlock);
    if (reached && reached->nodeBlink) {
        // Shown at once and then hidden over a longer time, so that what the player sees is a
        // flash fading out.
        reached->nodeBlink->Show(0.0f);
        reached->nodeBlink->Hide(1.0f);
    }
    if (following) {
        following->RefreshData();
        // The offer is asked for again after the refresh. Hiding the button at zero length first
        // lets its entrance play from the beginning, although the refresh has already made it
        // visible.
        if (following->purchaseButton && following->OffersPurchase()) {
            following->purchaseButton->SetActive(true);
            if (auto appear = following->purchaseButton->GetComponent<DynamicUI>()) {
                appear->Hide(0.0f);
                appear->Show(0.5f);
            }
        }
    }
    animating = false;
}

void SeasonPanel::OnBuyPremiumPass() {
    if (!premiumPurchaseConfirmDialog) return;
    // The answer arrives after this method has returned, so the callback holds its own reference
    // and tests it before touching the panel.
    const engine::Ref<SeasonPanel> self(this);
    DialogManager::ShowDialog(*premiumPurchaseConfirmDialog, "", "", true, {}, {},
                              [self](DialogResult result, const DialogValue&, const DialogValue&) {
                                  if (!self || result != DialogResult::Yes) return;
                                  // The pass is the store's to sell: the step takes the lock
                                  // and gives it back, and the yes ends in the error sound.
                                  UserAccount& account = Account::MyAccount();
                                  if (account.CanPurchasePremiumSeason() && !self->purchasingLock) {
                                      if (self->buySeasonPassButton)
                                          self->buySeasonPassButton->interactable = false;
                                      UISounds::PlayClick();
                                      self->purchasingLock = true;
                                      if (self->buySeasonPassButton)
                                          self->buySeasonPassButton->interactable = true;
                                      self->purchasingLock = false;
                                  }
                                  UISounds::PlayError();
                              });
}

void SeasonPanel::OnDailyQuests() {
    UISounds::PlayClick();
    if (dailyQuestsDialog) DialogManager::ShowDialog(*dailyQuestsDialog, "", "", false, {}, {}, {});
}

void SeasonPanel::OnClose() {
    UISounds::PlayClick();
    TabSwitcher::Switch<MainPanel>();
}

void SeasonButton::Describe(engine::TypeInfo<SeasonButton>& type) {
    type.Handler("OnClick", &SeasonButton::OnClick);
}

void SeasonButton::OnClick() {
    // The initialization test stands first, so that the account is not asked for before it exists.
    if (!Account::IsAccountInitialized() || !Account::MyAccount().SeasonActive()) {
        UISounds::PlayError();
        return;
    }
    UISounds::PlayClick();
    TabSwitcher::Switch<SeasonPanel>();
}

}  // namespace game

/*
 * Runs the home tab: it remembers the chosen world and difficulty, starts runs and works through a
 * queue of front-end events. BeforeActivation settles the choice and may send a brand new account
 * straight into the introduction; AfterActivation checks the event templates and fills the queue,
 * which OnUpdate empties one event at a time. Starting a run builds a session, hands it over with
 * its tracker, closes the clapperboard and loads the gameplay scene. The flag gameplayStarting is
 * set on that way and holds the events back until a later activation clears it.
 */
#include "frontend/main_panel.h"

#include "account/gifts/meta_chest.h"
#include "frontend/chests/chest_open_panel.h"
#include "frontend/dev_cheat_controller.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/counters.h"
#include "account/progress/user_history.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/gift_item.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "core/util_time.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/session/current_run.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "frontend/events/front_end_event.h"
#include "frontend/home_base/home_base_ui.h"
#include "frontend/onboarding/home_base_tutorial.h"
#include "frontend/world_choice/difficulty_selector.h"
#include "meta/gift_codes.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/money/flying_coins.h"
#include "ui/panels/tab_switcher.h"
#include "ui/widgets/enhanced_button.h"
#include "ui/widgets/ui_sounds.h"

#include <boost/describe/enum_to_string.hpp>

#include <limits>

namespace game {

ENGINE_REGISTER(MainPanel, APanel);

namespace {

/// Cleared by the program's first check pass and never set again.
bool& FirstCheck() {
    // Belongs to the program and not to a panel, so a panel built anew after a run still finds the
    // mark cleared.
    static bool first = true;
    return first;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

int RandomSeed() {
    return Util::NewRunSeed();
}

/// Hands a new run to the game manager without the pre-start step and remembers its tracker.
void HandOver(UserAccount& account, std::shared_ptr<PlaySession> session) {
    auto tracker = SessionTracker::Start(*session);
    Lifecycle::SetSessionTracker(tracker);
    // Written even when there is no tracker, so that the one of an earlier run does not linger in
    // the history.
    account.UserHistory->GameSessionTracker =
        tracker ? std::optional<Json>(tracker->SerializeToJSON()) : std::nullopt;
    // Comes last, so the run becomes the current one only when its tracker is in place.
    CurrentRun::Replace(session, false);
}

}  // namespace

void MainPanel::Describe(engine::TypeInfo<MainPanel>& type) {
    type.Field("selectedDifficulty", &MainPanel::selectedDifficulty);
    type.Field("playButton", &MainPanel::playButton);
    type.Field("newDifficultyNotification", &MainPanel::newDifficultyNotification);
    type.Field("giftClaimingButton", &MainPanel::giftClaimingButton);
    type.Field("festivalButton", &MainPanel::festivalButton);
    type.Field("dbgGemsImage", &MainPanel::dbgGemsImage);
    type.Field("playButtonFrame", &MainPanel::playButtonFrame);
    type.Field("difficultySkins", &MainPanel::difficultySkins);
    type.Field("eventTemplates", &MainPanel::eventTemplates);
    type.Handler("OnPlay", &MainPanel::OnPlay);
    type.Handler("OnSecretTap", &MainPanel::OnSecretTap);
    type.Handler("OnEnterGiftCode", &MainPanel::OnEnterGiftCode);
    type.Handler("DEV_GiveGems", &MainPanel::DEV_GiveGems);
    type.Handler("DEV_GiveEnergy", &MainPanel::DEV_GiveEnergy);
    type.Handler("DEV_GoToChests", &MainPanel::DEV_GoToChests);
    type.Handler("DEV_ResetAccount", &MainPanel::DEV_ResetAccount);
    type.Handler("DEV_AddGift", &MainPanel::DEV_AddGift);
    type.Handler("OnDebugButton", &MainPanel::OnDebugButton);
}

bool MainPanel::FirstEventCheck() {
    return FirstCheck();
}

// Puts the mark back to its starting value, so that events meant for once per session pass the
// mode check again.
void MainPanel::ResetStatics() {
    FirstCheck() = true;
}

// Reads the stored tag on the first call and keeps the result until StoreChoice replaces it. A tag
// that is unknown, or that names a world with a negative ProgressionIndex, gives the default
// world, which must therefore exist in the data. ContainsKey is asked first so that At is not
// called for a missing tag.
const WorldDescriptor* MainPanel::ChosenWorld() {
    if (!chosenWorld) {
        auto& worlds = DataManager::Instance().AllWorlds();
        const std::string stored = UserData::GetString("account.worldTag", GameConstants::DefaultWorldTag);
        if (worlds.ContainsKey(stored) && worlds.At(stored)->ProgressionIndex >= 0)
            chosenWorld = worlds.At(stored).get();
        else
            chosenWorld = worlds.At(GameConstants::DefaultWorldTag).get();
    }
    return chosenWorld;
}

// Keeps the pointer and the stored settings in step. Only the address of the world is kept, so the
// descriptor has to outlive its use here. The settings are set but not written out; the start of a
// run calls UserData::Save.
void MainPanel::StoreChoice(const WorldDescriptor& world, int difficulty) {
    chosenWorld = &world;
    UserData::SetString("account.worldTag", world.Tag);
    UserData::SetInt("account.difficulty", difficulty);
}

void MainPanel::SetWorld(const DifficultyScaling& difficulty, const WorldDescriptor& world) {
    // Stored before the refreshes, so that whatever reads the settings during them finds the new
    // values.
    StoreChoice(world, difficulty.ID);
    if (selectedDifficulty) selectedDifficulty->Refresh();
    OnRefreshData();
}

void MainPanel::OnRefreshData() {
    RefreshButton();
}

void MainPanel::RefreshButton() {
    // Without a world carousel there is no scroll position to keep the button from.
}

// --- Activation and the event queue ------------------------------------------------------------

bool MainPanel::StartIntroduction(UserAccount& account) {
    // Returns true once the introduction run has been handed over, and false when a saved run is
    // to be offered instead; BeforeActivation then carries on as for a regular visit.
    engine::LogInfo("Account is brand new, going straight to intro gameplay...");
    auto saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey));
    auto& worlds = DataManager::Instance().AllWorlds();
    const WorldDescriptor& warped = *worlds.At(GameConstants::DefaultWorldTag);
    // A saved run past the first checkpoint of the experimental warp world is offered by the
    // saved-run event instead.
    if (saved && warped.WarpExperimental && !warped.WarpCheckpoints.empty()) {
        try {
            // Rebuilt only to learn its stage, and gone again at the end of the block.
            PlaySession session(saved->Session, account);
            // With the first checkpoint at stage 10, a saved run at stage 9 or later is kept for
            // the event, while one at stage 8 gives way to the introduction.
            if (session.Stage >= warped.WarpCheckpoints.front().StageID - 1) return false;
        } catch (const std::exception& error) {
            // A save that cannot be read does not hold a new player up: the introduction starts as
            // if there were none.
            engine::LogWarning("The saved run cannot be read: {}", error.what());
        }
    }
    // Equipped before the session is made, because the session is built from this account.
    account.EquipmentInventory->EquipItem("shotgun", true);
    auto session =
        std::make_shared<PlaySession>(warped.Tag, *DifficultyScaling::Levels()[0], 100, false, RandomSeed(),
                                      account, nullptr, warped.IntroWorld, GameConstants::StartingPowerup);
    HandOver(account, session);
    UserData::SetBool("account.currentlyDead", false);
    UserData::Save();
    gameplayStarting = true;
    // Counted here because this way goes directly to LoadGameplayScene and passes by
    // StartGameplay, which counts the other runs. The name "intro" stands in for the world's tag,
    // so the default world's own count is not raised.
    account.Counters().IncrementIntCounter(DifficultyScaling::Normal().StartCounter("intro"), 1);
    session->InformCrashReporter();
    engine::Ref<MainPanel> self(this);
    // The clapperboard calls back later, when the panel may be gone, so the callback tests its
    // reference first.
    Clapperboard::Close([self] {
        if (self) self->StartRoutine(self->LoadGameplayScene());
    });
    return true;
}

// Acts on the mode. The first activation on boot leads to the introduction or the default world,
// the first one after gameplay may bring back the world just played, and any other switch leaves
// the choice as it is. Each path except a started introduction clears gameplayStarting, which lets
// OnUpdate run events again.
void MainPanel::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode mode) {
    UserAccount& account = Account::MyAccount();
    auto& worlds = DataManager::Instance().AllWorlds();
    const WorldDescriptor& warped = *worlds.At(GameConstants::DefaultWorldTag);
    if (mode == PanelSwitchMode::FirstTimeOnBoot) {
        // StartIntroduction stands last in the chain because it has effects: it is called only for
        // a brand new account that does not skip the introduction and whose saved onboarding value
        // is not 4.
        if (account.BrandNew && !account.SkipIntro && account.GetSavedInt("onboarding") != 4 &&
            StartIntroduction(account))
            return;
        // The test is repeated because a brand new account also gets here when StartIntroduction
        // returns false, and the message would be wrong for it.
        if (!account.BrandNew || account.SkipIntro || account.GetSavedInt("onboarding") == 4)
            engine::LogInfo("Account is NOT brand new, proceeding regularly...");
        gameplayStarting = false;
        StoreChoice(warped, 0);
    } else if (mode == PanelSwitchMode::FirstTimeAfterGameplay) {
        gameplayStarting = false;
        auto latest = Lifecycle::LatestSessionTracker();
        // A run that ended by death or was aborted brings its own world and difficulty back. After
        // any other end, without a tracker, or for a world with a negative ProgressionIndex, the
        // default world at difficulty 0 is chosen.
        if (latest && latest->World &&
            (latest->State() == SessionTracker::SessionState::EndedByDeath ||
             latest->State() == SessionTracker::SessionState::Aborted) &&
            latest->World->ProgressionIndex >= 0) {
            StoreChoice(*latest->World, latest->difficultyID);
            if (selectedDifficulty) selectedDifficulty->Refresh();
        } else {
            StoreChoice(warped, 0);
        }
        if (auto current = SessionTracker::Current()) {
            engine::LogInfo("WE HAVE A GAMEPLAY SESSION!");
            engine::LogInfo("HasCompletedDifficultyLevelFirstTime: {}",
                            TrueFalse(current->HasCompletedDifficultyLevelFirstTime()));
            engine::LogInfo("HasCompletedWorld: {}", TrueFalse(current->HasCompletedWorld()));
            engine::LogInfo("HasCompletedWorldFirstTime: {}",
                            TrueFalse(current->HasCompletedWorldFirstTime()));
            engine::LogInfo("IsAborted: {}", TrueFalse(current->IsAborted));
            engine::LogInfo("IsDone: {}", TrueFalse(current->IsDone));
            engine::LogInfo("Survived: {}", TrueFalse(current->Survived));
            engine::LogInfo("HasAdvancedMaxStage: {}", TrueFalse(current->HasAdvancedMaxStage()));
            engine::LogInfo("LastCompletedStage: {}", current->LastCompletedStage);
            // Kept for AfterActivation, which hands it to the event checks and then clears it, so
            // one run is offered to one pass only.
            sessionForEvents = current;
        }
    } else {
        gameplayStarting = false;
    }
    OnRefreshData();
    if (festivalButton) festivalButton->SetActive(false);
}

// Makes one pass over the event templates. Each is first sifted by its check mode and then asked
// itself, and those that agree are queued in the order of the list, which is also the order in
// which they run. An error in one check is logged and the pass goes on with the next template.
void MainPanel::AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode mode) {
    UserAccount& account = Account::MyAccount();
    // The switcher hides the header when it shows its first panel; the home tab wants it.
    FrontendHeader::ApplyState(HeaderState());
    // A request left by GoToChestsWhenActivated. It is cleared before the switch, so that coming
    // back to this tab does not open the chests again. The event pass is left out this time, and
    // sessionForEvents stays for the next one.
    if (immediatellyOpenChests) {
        immediatellyOpenChests = false;
        // An empty optional tells OpenChests to leave the panel's prepared list as it is;
        // otherwise the chests come from the inbox.
        OpenChests(chestsAlreadySetUp ? std::nullopt : std::optional(InboxChests(account)));
        return;
    }
    // No new pass while events are pending, and none beside an event still running.
    if (!specialEventQueue.empty() || gameplayStarting ||
        (currentSpecialEvent && currentSpecialEvent->IsRunning()))
        return;
    // A second reference is needed because sessionForEvents is cleared at the end of this pass,
    // while the queued events run in later frames and still want the session.
    sessionForQueue = sessionForEvents;
    currentSpecialEvent = nullptr;
    using Mode = FrontEndEvent::EventCheckMode;
    for (std::size_t index = 0; index < eventTemplates.size(); ++index) {
        const auto& event = eventTemplates[index];
        try {
            if (!event) {
                Util::Panic(
                    fmt::format("[FE-EVENT] Front-end event is NULL at index {}, setup is wrong!", index));
                continue;
            }
            const Mode check = event->CheckMode;
            // OncePerSession passes only while the first pass is under way, AfterGameplay only on
            // the return from a run, and StartupOrAfterGameplay on the boot or on that return. A
            // mode not named here is never eliminated. An ordinary tab switch later in the program
            // therefore drops all three kinds.
            const bool eliminated =
                (check == Mode::OncePerSession && !FirstCheck()) ||
                (check == Mode::AfterGameplay && mode != PanelSwitchMode::FirstTimeAfterGameplay) ||
                (check == Mode::StartupOrAfterGameplay && mode != PanelSwitchMode::FirstTimeOnBoot &&
                 mode != PanelSwitchMode::FirstTimeAfterGameplay);
            if (eliminated) {
                engine::LogInfo("[FE-EVENT] Eliminated {} because of mode = {}", event->Name(),
                                boost::describe::enum_to_string(check, "?"));
                continue;
            }
            if (event->Check(specialEventQueue, account, sessionForEvents)) {
                engine::LogInfo("[FE-EVENT] ENQUED EVENT: {}", event->Name());
                specialEventQueue.push_back(event);
                // This part runs at once, during the pass; Execute waits until the event's turn
                // comes in OnUpdate.
                event->ImmediateAction(account, sessionForQueue);
            } else {
                engine::LogInfo("[FE-EVENT] Eliminated {} because of internal check", event->Name());
            }
        } catch (const std::exception& error) {
            engine::LogError("[FE-EVENT] Error checking front-end event {} : {}\n", event->Name(),
                             error.what());
        }
    }
    // Cleared after the loop and not inside it, so that every once-per-session event of the first
    // pass still finds it set.
    FirstCheck() = false;
    sessionForEvents = nullptr;
    // With an empty queue there is no last event for OnUpdate to finish, so the crash reporter is
    // cleared here instead.
    if (specialEventQueue.empty()) PlaySession::ClearCrashReporter();
}

// Starts at most one event per frame, and the next one only when the current one no longer runs.
// Nothing happens while a run is starting.
void MainPanel::OnUpdate() {
    if (gameplayStarting) return;
    // Events switch the screens, so they wait until the tab row has settled on its first tab, and
    // open no dialog over the home base's guide while it leads the player through a merchant.
    TabSwitcher* tabs = TabSwitcher::Instance();
    // A missing switcher, a transition under way, a missing tab menu or an active tab id of -1 all
    // count as not settled.
    const bool settled =
        tabs && !tabs->IsInTransition() && tabs->TabMenu && tabs->TabMenu->ActiveTabId() != -1;
    if (settled && !specialEventQueue.empty() &&
        (!currentSpecialEvent || !currentSpecialEvent->IsRunning()) && !HomeBaseGuide::LeadsNow()) {
        // Moved out of the queue before it executes, so the queue holds only events that have not
        // begun, while this reference lets later frames see whether the event still runs.
        currentSpecialEvent = specialEventQueue.front();
        specialEventQueue.pop_front();
        engine::LogInfo("[FE-EVENT] STARTING EVENT: {}", currentSpecialEvent->Name());
        currentSpecialEvent->Execute(Account::MyAccount(), sessionForQueue);
    } else if (specialEventQueue.empty() && currentSpecialEvent && !currentSpecialEvent->IsRunning()) {
        // Reached when the queue is empty and the last event has stopped. Resetting the reference
        // makes this happen once and not on each following frame.
        engine::LogInfo("[FE-EVENT] LAST EVENT COMPLETED: {}", currentSpecialEvent->Name());
        currentSpecialEvent = nullptr;
        PlaySession::ClearCrashReporter();
    }
    RefreshButton();
}

// Only leaves a note that the next AfterActivation acts on. Pass true when the chest panel's list
// is already filled, and false to have it filled from the inbox.
void MainPanel::GoToChestsWhenActivated(bool chestsAlreadyPrepared) {
    immediatellyOpenChests = true;
    chestsAlreadySetUp = chestsAlreadyPrepared;
}

// --- Starting a run -----------------------------------------------------------------------------

void MainPanel::OnPlay() {
    // Set first, so that OnUpdate starts no event while the run is being prepared and the
    // clapperboard closes.
    gameplayStarting = true;
    UserAccount& account = Account::MyAccount();
    account.EquipmentInventory->EquipItem("shotgun", true);
    const WorldDescriptor& world = *ChosenWorld();
    // Without a selector in the layout the first difficulty level is played.
    const DifficultyScaling& difficulty =
        selectedDifficulty ? selectedDifficulty->Selected() : *DifficultyScaling::Levels()[0];
    auto session = std::make_shared<PlaySession>(world.Tag, difficulty, 100, false, RandomSeed(), account,
                                                 nullptr, false, GameConstants::StartingPowerup);
    HandOver(account, session);
    // Stored from what is really being played, so the settings agree with the run that was handed
    // over.
    UserData::SetString("account.worldTag", world.Tag);
    UserData::SetInt("account.difficulty", difficulty.ID);
    UserData::SetBool("account.currentlyDead", false);
    UserData::Save();
    // Saved after HandOver, so the history goes out with the tracker of this run, and before the
    // scene begins to load.
    Account::SaveMyAccount();
    session->InformCrashReporter();
    engine::Ref<MainPanel> self(this);
    Clapperboard::Close([self] {
        if (self) self->StartGameplay();
    });
}

// For a run that is already current: unlike OnPlay it builds no session and saves nothing.
void MainPanel::StartTransitionToGameplay() {
    gameplayStarting = true;
    engine::Ref<MainPanel> self(this);
    Clapperboard::Close([self] {
        if (self) self->StartGameplay();
    });
}

// Counts the start by difficulty and world tag. A missing run or world is not counted, but the
// scene is loaded all the same.
void MainPanel::StartGameplay() {
    if (PlaySession* session = CurrentRun::Get(); session && session->World)
        Account::MyAccount().Counters().IncrementIntCounter(
            session->Difficulty.StartCounter(session->World->Tag), 1);
    engine::Ref<MainPanel> self(this);
    Clapperboard::Close([self] {
        if (self) self->StartRoutine(self->LoadGameplayScene());
    });
}

engine::Routine MainPanel::LoadGameplayScene() {
    auto load = engine::Application::Current().LoadScene(GameConstants::GameplaySceneName);
    // Loading goes on in the background, but the new scene may not take over for two more frames,
    // even when it is ready sooner.
    load->allowActivation = false;
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    load->allowActivation = true;
}

// --- The hidden gift-code entry and the developer buttons --------------------------------------

void MainPanel::OnSecretTap() {
    // Counts taps that follow one another within half a second; a longer pause starts again at 1.
    // Each gap is measured from the tap before, so taps at 0.0, 0.4, 0.8, 1.2 and 1.6 seconds make
    // five and show the button, although they span more than a second.
    const double now = engine::Time::Realtime();
    if (lastSecretTap >= 0 && now - lastSecretTap < 0.5)
        ++secretTapsCount;
    else
        secretTapsCount = 1;
    lastSecretTap = now;
    if (secretTapsCount >= 5 && giftClaimingButton && !giftClaimingButton->IsVisible()) {
        engine::LogInfo("Gift claiming activated!");
        giftClaimingButton->Show();
    }
}

void MainPanel::OnEnterGiftCode() {
    const std::string message = std::string("v") + DEADACRE_VERSION +
                                " - Account ID: " + GiftUtil::SigningID() + "\n\nPaste gift code:";
    DialogManager::ShowInput("", message, false, std::string(), {},
                             [](DialogResult result, const DialogValue& custom, const DialogValue&) {
                                 // Any answer but Yes ends the entry without a message.
                                 if (result != DialogResult::Yes) return;
                                 const std::string* code = DialogValueAs<std::string>(custom);
                                 if (!code || code->empty()) {
                                     DialogManager::ShowMessage("", "Gift code was empty!");
                                     return;
                                 }
                                 const int count = Account::MyAccount().ClaimGiftCode(*code);
                                 // The count decides the message: 0 or less means that the code
                                 // was refused, 1 reads "1 gift box" and 3 reads "3 gift boxes".
                                 if (count <= 0)
                                     DialogManager::ShowMessage("", "Gift code is not valid.");
                                 else
                                     DialogManager::ShowMessage(
                                         "",
                                         fmt::format("You got {} gift box{}!", count, count > 1 ? "es" : ""));
                             });
}

void MainPanel::DEV_GiveGems() {
    UserAccount& account = Account::MyAccount();
    if (!account.SpecialMode()) return;
    engine::LogInfo("[DEV_BUILD] GUI give 1000 gems");
    account.Wallet->AddAmount(MoneyAmount(1000, Currency::Gem()), "main_menu_cheat");
    Account::SaveMyAccount();
    // The two numbers are independent: the wallet has already received 1000, and 10 is only passed
    // to the flight. Without the image there is no place to launch from, so the flight is left
    // out.
    if (dbgGemsImage) CoinLauncher::LaunchGems(glm::vec3(dbgGemsImage->WorldCenter(), 0), 10);
    UISounds::PlayClick();
}

void MainPanel::DEV_GiveEnergy() {
    UserAccount& account = Account::MyAccount();
    if (!account.SpecialMode()) return;
    engine::LogInfo("[DEV_BUILD] GUI give 10 energy");
    account.Wallet->AddAmount(MoneyAmount(10, Currency::Energy()), "main_menu_cheat");
    Account::SaveMyAccount();
    UISounds::PlayClick();
}

void MainPanel::DEV_GoToChests() {
    // Like the other developer buttons: nothing outside special mode.
    if (!Account::MyAccount().SpecialMode()) return;
    engine::LogInfo("[DEV] Go to chests!");
    UserAccount& account = Account::MyAccount();
    // The test chest holds one machine gun card and four gem gifts of 50, which makes 200 gems in
    // all.
    MetaChest chest;
    chest.Type = MetaChest::ChestType::Common;
    chest.Progression = ProgressionSnapshot::CreateFor(account);
    chest.Items.emplace_back(GiftItem::Type::EquipmentCard, "machineGun", 1);
    for (int i = 0; i < 4; ++i)
        chest.Items.emplace_back(GiftItem::Type::Gems, "", 50);
    // The screen opens only what the inbox holds, so the test chest waits there first.
    account.ChestInbox.push_back(chest.ToJson());
    // The chest is also passed directly, so that the panel's list holds this one alone and not the
    // older chests of the inbox.
    OpenChests(std::vector<MetaChest>{chest});
}

// Reads the inbox without changing it. A chest that cannot be read is logged and left out, so the
// result may be shorter than the inbox.
std::vector<MetaChest> MainPanel::InboxChests(const UserAccount& account) {
    std::vector<MetaChest> chests;
    for (const Json& stored : account.ChestInbox) {
        try {
            chests.push_back(MetaChest::FromJson(stored));
        } catch (const std::exception& error) {
            engine::LogWarning("A chest of the inbox cannot be read: {}", error.what());
        }
    }
    return chests;
}

// An empty optional keeps the list the panel already has, while an empty vector replaces it with
// nothing. The list is set before the switch, so the panel has it when it comes to the front.
// Without the panel there is no switch at all.
void MainPanel::OpenChests(std::optional<std::vector<MetaChest>> chests) {
    auto panel = TabSwitcher::GetPanel<ChestOpenPanel>();
    if (!panel) return;
    if (chests) panel->ChestsToOpen = std::move(*chests);
    TabSwitcher::Switch<ChestOpenPanel>();
}

void MainPanel::DEV_ResetAccount() {
    if (Account::MyAccount().SpecialMode()) AskToResetAccount();
}

void MainPanel::DEV_AddGift() {
    if (!Account::MyAccount().SpecialMode()) return;
    engine::Ref<MainPanel> self(this);
    DialogManager::ShowInput(
        "", "Enter gift JSON data below:", true, DEV_lastGiftData, {},
        [self](DialogResult result, const DialogValue& custom, const DialogValue&) {
            const std::string* text = DialogValueAs<std::string>(custom);
            if (!text || text->empty()) {
                DialogManager::ShowMessage("", "Data is empty or invalid.");
                return;
            }
            // Remembered before the answer is looked at, so a cancelled text also comes back as
            // the default next time. Only this line needs the panel; the rest works on the account
            // and goes on without it.
            if (self) self->DEV_lastGiftData = *text;
            if (result != DialogResult::Yes) return;
            UserAccount& account = Account::MyAccount();
            GiftItem gift;
            try {
                // Both steps may throw, the parsing on malformed JSON and the conversion on data
                // that is no gift; either way the account has not been touched yet.
                gift = GiftItem::FromJson(Json::parse(*text));
            } catch (const std::exception& error) {
                engine::LogError("[DEV_BUILD] Bad gift JSON: {}\n{}", error.what(), *text);
                DialogManager::ShowMessage("", std::string("Bad data: ") + error.what());
                return;
            }
            // Replaces any date in the entered data with 24 hours from now. It has to come before
            // CheckWith, so that the check sees the new date and not an old one from the text.
            gift.ExpirationDate = Util::UTCTime().AddHours(24);
            const GiftItem::ClaimStatus status = gift.CheckWith(account);
            const std::string name = boost::describe::enum_to_string(status, "?");
            if (status != GiftItem::ClaimStatus::OK) {
                engine::LogError("[DEV_BUILD] Failed to add gift, status: {}\n{}", name, *text);
                DialogManager::ShowMessage("", "Failed with status: " + name);
                return;
            }
            engine::LogInfo("[DEV_BUILD] Gift manually added!");
            // Reached only with the status OK, so a refused gift never enters the inventory.
            account.GiftInventory.push_back(gift.ToJson());
            Account::SaveMyAccount();
            DialogManager::ShowMessage("", "Gift added!");
        });
}

}  // namespace game

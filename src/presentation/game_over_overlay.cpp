#include "presentation/game_over_overlay.h"

#include "account/account.h"
#include "account/monetisation/ad_rules.h"
#include "account/progress/counters.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/actor.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "core/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "meta/achievements.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/outside_services.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

constexpr const char* kResurrectionPhase = "ResurrectionPhaseDelay";
constexpr const char* kDeathPhase = "DeathPhaseDelay";
constexpr const char* kFov = "FOV";
constexpr const char* kFovPulse = "FOVPulse";
constexpr const char* kCurrentlyDead = "account.currentlyDead";

void SetAlpha(const engine::Ref<engine::UiImage>& image, float alpha) {
    if (image) image->color.w = alpha;
}

void HideHudPair(GameManager* gmgr, bool show) {
    if (!gmgr || gmgr->hudElements.size() < 2) return;
    for (std::size_t i = 0; i < 2; ++i)
        if (auto* ui = dynamic_cast<IUIElement*>(gmgr->hudElements[i].Get()))
            show ? ui->Show(false) : ui->Hide(false);
}

std::string LowerName(const PlaySession& session) {
    std::string name = session.Difficulty.Name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

int Sum(const std::map<std::string, int>& values) {
    int sum = 0;
    for (const auto& [key, value] : values)
        sum += value;
    return sum;
}

}  // namespace

void GameOverOverlay::Describe(engine::TypeInfo<GameOverOverlay>& type) {
    type.Field("scrollView", &GameOverOverlay::scrollView);
    type.Field("soundEffect", &GameOverOverlay::soundEffect);
    type.Field("sndGameOver", &GameOverOverlay::sndGameOver);
    type.Field("countdownFill", &GameOverOverlay::countdownFill);
    type.Field("countdownSource", &GameOverOverlay::countdownSource);
    type.Field("sndBeep", &GameOverOverlay::sndBeep);
    type.Field("ResurrectionPhaseDelay", &GameOverOverlay::ResurrectionPhaseDelay);
    type.Field("DeathPhaseDelay", &GameOverOverlay::DeathPhaseDelay);
    type.Field("GameOverBlackScreenDelay", &GameOverOverlay::GameOverBlackScreenDelay);
    type.Field("CountDownTime", &GameOverOverlay::CountDownTime);
    type.Field("zbdClaimDialog", &GameOverOverlay::zbdClaimDialog);
    type.Field("AdButton", &GameOverOverlay::AdButton);
    type.Field("reviveContent", &GameOverOverlay::reviveContent);
    type.Field("deadContent", &GameOverOverlay::deadContent);
    type.Field("blackBG", &GameOverOverlay::blackBG);
    type.Field("BloodyBG", &GameOverOverlay::BloodyBG);
    type.Field("FOVOffset", &GameOverOverlay::FOVOffset);
    type.Field("FOVPulseTime", &GameOverOverlay::FOVPulseTime);
    type.Field("CV", &GameOverOverlay::CV);
    type.Field("TalentPrefab", &GameOverOverlay::TalentPrefab);
    type.Field("PerkContainer", &GameOverOverlay::PerkContainer);
    type.Field("CompletionText", &GameOverOverlay::CompletionText);
    type.Field("MotivationText", &GameOverOverlay::MotivationText);
    type.Field("Level", &GameOverOverlay::Level);
    type.Field("TotalZombiesKilled", &GameOverOverlay::TotalZombiesKilled);
    type.Field("SpecialZombiesKilled", &GameOverOverlay::SpecialZombiesKilled);
    type.Field("DamageDone", &GameOverOverlay::DamageDone);
    type.Field("DamageTaken", &GameOverOverlay::DamageTaken);
    type.Field("CurrencyEarned", &GameOverOverlay::CurrencyEarned);
    type.Field("NumberOfMissionsCleared", &GameOverOverlay::NumberOfMissionsCleared);
    type.Field("XPGained", &GameOverOverlay::XPGained);
    type.Field("HealingDone", &GameOverOverlay::HealingDone);
    type.Field("GemsEarned", &GameOverOverlay::GemsEarned);
    type.Field("NumberOfPowerUpsUsed", &GameOverOverlay::NumberOfPowerUpsUsed);
    type.Field("TitleCollection", &GameOverOverlay::TitleCollection);
    type.Field("ZBDClaim", &GameOverOverlay::ZBDClaim);
    type.Handler("Skip", &GameOverOverlay::Skip);
    type.Handler("OnResurrectAD", &GameOverOverlay::OnResurrectAD);
    type.Handler("DoGameover", &GameOverOverlay::DoGameover);
    type.Handler("OnClick", &GameOverOverlay::OnClick);
    type.Handler("OnClickClaim", &GameOverOverlay::OnClickClaim);
}

bool GameOverOverlay::CharacterAlive() const {
    auto actor = GMgr ? GMgr->PlayerCharacter<Actor>() : engine::Ref<Actor>();
    return actor && actor->Alive();
}

bool GameOverOverlay::WorldCleared(const PlaySession& session) const {
    return CharacterAlive() && !session.HasNextStageInCurrentWorld();
}

void GameOverOverlay::SetAdButton(bool interactable) {
    if (!AdButton) return;
    AdButton->SetActive(true);
    if (auto button = AdButton->GetComponent<engine::Selectable>()) button->interactable = interactable;
}

void GameOverOverlay::Show() {
    HideHudPair(Manager().Get(), false);
    // A hint that points at the HUD (the first item's, the ability's) goes with it.
    TooltipManager::HideAll();
    if (IUIElement* ui = UI()) ui->Show(false);
    shown = true;
    adPlaying = false;
    done = false;
    statsShown = false;
    UserData::SetBool(kCurrentlyDead, true);
    UserData::Save();
    SetAdButton(true);
    canStartHeartBeat = true;
    countdownMax = countdown = CountDownTime;
    if (countdownSource) {
        countdownSource->loop = true;
        countdownSource->PlayOneShot(sndBeep);
    }
    ResetViews();
    PlaySession* session = GameManager::Session();
    const bool alive = CharacterAlive();
    engine::Ref<GameOverOverlay> self(this);
    if ((session && session->Resurrections != 0) || alive) {
        auto sequence = engine::Tweens::NewSequence(self);
        sequence->AppendInterval(alive ? CountDownTime : DeathPhaseDelay);
        sequence->AppendCallback([self] {
            if (self) self->ShowStatistics(false);
        });
        sequence->AppendInterval(GameOverBlackScreenDelay);
        sequence->AppendCallback([self] {
            if (!self) return;
            if (self->blackBG) self->blackBG->Hide();
            if (self->soundEffect) self->soundEffect->PlayOneShot(self->sndGameOver);
        });
        sequence->SetUnscaled()->SetId(kDeathPhase);
    } else {
        auto sequence = engine::Tweens::NewSequence(self);
        sequence->AppendInterval(ResurrectionPhaseDelay);
        sequence->AppendCallback([self] {
            if (self) self->DoResurrection();
        });
        sequence->SetUnscaled()->SetId(kResurrectionPhase);
    }
}

void GameOverOverlay::ResetViews() {
    if (deadContent) deadContent->InstantHide();
    if (reviveContent) reviveContent->InstantHide();
    if (auto camera = GMgr ? GMgr->CameraController() : engine::Ref<CameraFollower>())
        if (camera->cameraComponent) OriginalFOV = camera->cameraComponent->fieldOfView;
    if (countdownFill)
        if (auto ring = countdownFill->GetNode()->Parent()) ring->SetLocalScale(glm::vec3(0));
    SetAlpha(BloodyBG, 0);
}

void GameOverOverlay::Skip() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    // The statistics are final: they pay once, and a later skip has nothing to shorten.
    if (!shown || statsShown) return;
    PlaySession* session = GameManager::Session();
    if ((session && session->Resurrections != 0) || CharacterAlive())
        DoGameover();
    else
        DoResurrection();
}

void GameOverOverlay::DoResurrection() {
    engine::Tweens::Kill(kResurrectionPhase);
    if (reviveContent) reviveContent->Show();
    if (BloodyBG) BloodyBG->GetNode()->SetActive(true);
    if (countdownFill)
        if (auto ring = countdownFill->GetNode()->Parent())
            engine::Tweens::Scale(ring, 1.0f, 0.5f)->SetEase(engine::Ease::OutBack)->SetUnscaled();
}

void GameOverOverlay::DoGameover() {
    if (statsShown) return;
    engine::Tweens::Kill(kDeathPhase);
    engine::Ref<GameOverOverlay> self(this);
    auto sequence = engine::Tweens::NewSequence(self);
    sequence->AppendCallback([self] {
        if (self) self->ShowStatistics(true);
    });
    sequence->AppendInterval(GameOverBlackScreenDelay);
    sequence->AppendCallback([self] {
        if (!self) return;
        if (self->blackBG) self->blackBG->Hide();
        if (self->soundEffect) self->soundEffect->PlayOneShot(self->sndGameOver);
    });
    sequence->SetUnscaled()->SetId(kDeathPhase);
}

void GameOverOverlay::ShowStatistics(bool fromDeath) {
    if (statsShown) return;
    statsShown = true;
    if (fromDeath) {
        if (reviveContent) reviveContent->InstantHide();
        if (auto camera = GMgr ? GMgr->CameraController() : engine::Ref<CameraFollower>())
            if (camera->cameraComponent) OriginalFOV = camera->cameraComponent->fieldOfView;
        if (countdownFill)
            if (auto ring = countdownFill->GetNode()->Parent()) ring->SetLocalScale(glm::vec3(0));
        SetAlpha(BloodyBG, 0);
    }
    if (soundEffect) {
        soundEffect->loop = false;
        soundEffect->Stop();
    }
    canStartHeartBeat = false;
    done = true;
    if (deadContent) deadContent->Show();
    SetStats();
    if (fromDeath) engine::Haptics::Play(engine::HapticPreset::Failure);
    if (blackBG) blackBG->InstantShow();
}

std::string GameOverOverlay::Format(const engine::Ref<engine::UiText>& label) const {
    auto found = formats.find(label.Get());
    return found != formats.end() ? found->second : label->text;
}

void GameOverOverlay::WriteStat(const engine::Ref<engine::UiText>& label, int value) {
    if (!label) return;
    const std::string format = formats.emplace(label.Get(), label->text).first->second;
    label->text = fmt::format(fmt::runtime(format), value);
}

void GameOverOverlay::SetStats() {
    PlaySession* session = GameManager::Session();
    if (!session) return;
    UserAccount* account = session->Account;

    std::vector<const PerkDescriptor*> perks;
    for (const std::string& tag : session->ActivePerks)
        if (auto perk = DataManager::Instance().Perks().GetPerk(tag)) perks.push_back(perk.get());
    std::stable_sort(perks.begin(), perks.end(), [](const PerkDescriptor* a, const PerkDescriptor* b) {
        return a->applicationPhase < b->applicationPhase;
    });
    if (PerkContainer) {
        for (std::size_t i = PerkContainer->ChildCount(); i-- > 0;) {
            auto child = PerkContainer->Child(i);
            if (child != TalentPrefab) engine::Destroy(child);
        }
    }
    if (ZBDClaim) ZBDClaim->SetActive(OutsideServices::Current().rewardServer->IsConfigured());
    if (TalentPrefab && PerkContainer) {
        TalentPrefab->SetActive(false);
        for (const PerkDescriptor* perk : perks) {
            auto badge = engine::CopyNode(*TalentPrefab, PerkContainer);
            if (auto plate = badge->Child(0)->GetComponent<engine::UiImage>()) plate->color = perk->color;
            if (auto image = badge->Child(1)->GetComponent<engine::UiImage>()) image->icon = perk->icon;
            badge->SetActive(true);
        }
    }
    const bool alive = CharacterAlive();
    if (TitleCollection && TitleCollection->ChildCount() >= 2) {
        TitleCollection->Child(0)->SetActive(!alive);
        TitleCollection->Child(1)->SetActive(alive);
    }
    // A death on the last stage is an ordinary death: the world counts as cleared only when the
    // character lives to see its end.
    const bool cleared = WorldCleared(*session);
    // The run's time so far, the stage it ends in included: that stage is counted into the run's
    // finished stages only when the player leaves the panel.
    const std::string time = Util::FormatTimeFromSeconds(session->RealPlaySessionTime(), true, true);
    if (CompletionText) {
        const std::string format = formats.emplace(CompletionText.Get(), CompletionText->text).first->second;
        CompletionText->text = cleared
                                   ? "You took <color=#55FF86>" + time + "</color> to clear all the stages"
                                   : fmt::format(fmt::runtime(format), session->Stage + 1, time);
    }
    WriteStat(Level, session->Level);
    WriteStat(TotalZombiesKilled, session->WorldKills);
    WriteStat(SpecialZombiesKilled, session->SpecialWorldKills);
    WriteStat(DamageDone, session->worldWeaponsDealtDamage ? Sum(*session->worldWeaponsDealtDamage) : 0);
    WriteStat(DamageTaken, session->WorldDamageTaken);
    WriteStat(CurrencyEarned, session->WorldDukats);
    WriteStat(NumberOfMissionsCleared, session->ObjectivesCompleted);
    WriteStat(XPGained, session->XP);
    WriteStat(HealingDone, session->HealingDone);
    WriteStat(NumberOfPowerUpsUsed, session->PowerupChargesUsed);
    if (PerkContainer) {
        auto parent = PerkContainer->Parent();
        std::size_t index = 0;
        for (; parent && index < parent->ChildCount(); ++index)
            if (parent->Child(index) == PerkContainer) break;
        if (parent && index > 0)
            if (auto label = parent->Child(index - 1)->GetComponent<engine::UiText>())
                label->text = fmt::format("Perks taken :  <color=#55FF86>{0}</color>", perks.size());
    }
    if (MotivationText)
        MotivationText->text = cleared ? "You're the <color=#55FF86>best</color>!" : "You're almost there!";

    gemsShown = session->WorldGems;
    const std::string completionTag = session->WorldTag + "-" + LowerName(*session) + "-completed";
    if (account && session->World) {
        const auto& claimed = account->ClaimedAchievements;
        const bool achievementClaimed =
            std::find(claimed.begin(), claimed.end(), completionTag) != claimed.end();
        if (!cleared || achievementClaimed) {
            // The game manager counted this clear among the day's completions already: leave it
            // out, so that a limit of one pays the day's first clear.
            if (cleared && WorldIndex::CanGetBaseReward(*session->World, 1)) {
                // Raised by the difficulty as the world picker promised it.
                const MoneyAmount reward =
                    WorldIndex::GetBaseRewardFor(*session->World, session->Difficulty.Gem);
                if (reward.Amount() > 0) {
                    account->Wallet->AddAmount(reward, "world_completion");
                    if (reward.GetCurrency() == Currency::Gem()) gemsShown += reward.Amount();
                }
            }
        } else if (Achievement* achievement = account->Achievements().Get(completionTag)) {
            if (achievement->IsCompleted() && !achievement->IsRewardClaimed()) {
                int gems = 0;
                for (const GiftItem& gift : achievement->GiftRewards)
                    if (gift.GiftType == GiftItem::Type::Gems) {
                        gems = gift.Quantity;
                        break;
                    }
                achievement->Claim();
                Account::SaveMyAccount();
                gemsShown += gems;
            }
        }
    }
    WriteStat(GemsEarned, gemsShown);
}

void GameOverOverlay::InternalUpdate() {
    if (!canStartHeartBeat || adPlaying || done || (CV && !CV->interactable)) return;
    PlaySession* session = GameManager::Session();
    const bool dead = !CharacterAlive();
    const bool offerRuns = session && session->Resurrections == 0 && dead;
    if (offerRuns && !engine::Tweens::IsTweening(kResurrectionPhase)) {
        countdown = std::max(0.0f, countdown - engine::Time::UnscaledDelta());
        const float fill = countdownMax > 0 ? countdown / countdownMax : 0;
        if (countdownFill) countdownFill->fillAmount = fill;
        SetAlpha(BloodyBG, 1 - fill);
    }
    if (dead && !engine::Tweens::IsTweening(kFov)) Heartbeat();
    if (countdown <= 0 && offerRuns) OfferRanOut();
}

void GameOverOverlay::Heartbeat() {
    auto camera = GMgr ? GMgr->CameraController() : engine::Ref<CameraFollower>();
    engine::Ref<engine::VirtualCamera> spin =
        camera ? camera->spinVCam : engine::Ref<engine::VirtualCamera>();
    auto setFov = [spin](const float& fov) {
        if (spin) spin->fieldOfView = fov;
    };
    auto getFov = [spin] { return spin ? spin->fieldOfView : 0.0f; };
    engine::Ref<GameOverOverlay> self(this);
    auto sequence = engine::Tweens::NewSequence(self);
    sequence->AppendCallback([] { engine::Haptics::Play(engine::HapticPreset::Failure); });
    sequence->Append(engine::Tweens::To<float>(getFov, setFov, OriginalFOV - FOVOffset, FOVPulseTime * 0.5f));
    sequence->Append(engine::Tweens::To<float>(getFov, setFov, OriginalFOV, FOVPulseTime * 0.5f));
    sequence->SetLoops(2, engine::LoopType::Restart)
        ->SetEase(engine::Ease::OutBack)
        ->SetUnscaled()
        ->SetId(kFov);
    sequence->OnComplete([self] {
        if (self) engine::Tweens::NewSequence(self)->AppendInterval(0.558f)->SetUnscaled()->SetId(kFov);
    });
}

void GameOverOverlay::OfferRanOut() {
    SetAdButton(false);
    done = true;
    canStartHeartBeat = false;
    if (countdownSource) {
        countdownSource->loop = false;
        countdownSource->Stop();
    }
    engine::LogInfo("Clearing saved session...");
    engine::Tweens::Kill(kFovPulse);
    engine::Tweens::Kill(kFov);
    engine::Ref<GameOverOverlay> self(this);
    engine::Tweens::NewSequence(self)
        ->AppendInterval(1.289f)
        ->AppendCallback([self] {
            if (self) self->DoGameover();
        })
        ->SetUnscaled();
}

void GameOverOverlay::OnResurrectAD() {
    if (done || adPlaying) return;
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    heldVolume = engine::AudioListener::Volume();
    engine::AudioListener::SetVolume(0);
    heldTimeScale = engine::Time::Scale();
    engine::Time::SetScale(0);
    adPlaying = true;
    engine::Ref<GameOverOverlay> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self](AdShowResult result) {
            if (!self) return;
            self->adPlaying = false;
            engine::AudioListener::SetVolume(self->heldVolume);
            engine::Time::SetScale(self->heldTimeScale);
            if (result != AdShowResult::Completed) {
                UISounds::PlayError();
                return;
            }
            self->Revived();
        },
        "Revive");
}

void GameOverOverlay::Revived() {
    done = true;
    canStartHeartBeat = false;
    if (countdownSource) {
        countdownSource->loop = false;
        countdownSource->Stop();
    }
    if (auto actor = GMgr ? GMgr->PlayerCharacter<Actor>() : engine::Ref<Actor>()) actor->Resurrect(5, 1);
    if (Manager()) Manager()->NotifyResurrection();
    PlaySession* session = GameManager::Session();
    if (session) session->IncrementResurrections(true);
    if (IUIElement* ui = UI()) ui->Hide(false);
    shown = false;
    HideHudPair(Manager().Get(), true);
    engine::Haptics::Play(engine::HapticPreset::Success);
    UISounds::PlayRevive();
    UserData::SetBool(kCurrentlyDead, false);
    UserData::Save();
    if (session && session->Account)
        session->Account->Counters().IncrementIntCounter(session->CounterActions + "general.revive", 1);
    if (session) AnalyticsManager::EV_Revive(Manager().Get(), *session, 0, ReviveType::AD);
    engine::Tweens::Kill(kFovPulse);
}

void GameOverOverlay::OnClick() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    if (PlaySession* session = GameManager::Session()) session->FailStage();
    if (Manager()) Manager()->OnRestart();
}

void GameOverOverlay::OnClickClaim() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    if (auto* ui = dynamic_cast<IUIElement*>(zbdClaimDialog.Get())) ui->Show(false);
}

ENGINE_REGISTER(GameOverOverlay, GameComponent);

}  // namespace game

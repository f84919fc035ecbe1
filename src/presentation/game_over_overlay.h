#pragma once
#include "flow/manager/game_component.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
class CanvasGroup;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class PlaySession;

/// The overlay that ends a run. After a death it offers one revive for a rewarded advertisement
/// with a countdown and a heartbeat; when that is declined, runs out or was used, and after the
/// last stage of a world is cleared, it shows the run's statistics over a black screen and pays
/// what the world gives for its clearing. The game stands still behind it, so all its timers run
/// on real time.
class GameOverOverlay : public GameComponent {
public:
    static void Describe(engine::TypeInfo<GameOverOverlay>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<engine::Component> scrollView;
    engine::Ref<engine::AudioSource> soundEffect;
    std::shared_ptr<engine::AudioClip> sndGameOver;
    engine::Ref<engine::UiImage> countdownFill;
    engine::Ref<engine::AudioSource> countdownSource;
    std::shared_ptr<engine::AudioClip> sndBeep;
    float ResurrectionPhaseDelay = 5;
    float DeathPhaseDelay = 5;
    float GameOverBlackScreenDelay = 3;
    float CountDownTime = 5;
    engine::Ref<engine::Component> zbdClaimDialog;
    engine::Ref<engine::Node> AdButton;
    engine::Ref<DynamicUI> reviveContent, deadContent, blackBG;
    engine::Ref<engine::UiImage> BloodyBG;
    float OriginalFOV = 0;
    float FOVOffset = 10;
    float FOVPulseTime = 0.6f;
    engine::Ref<engine::CanvasGroup> CV;
    engine::Ref<engine::Node> TalentPrefab, PerkContainer;
    engine::Ref<engine::UiText> CompletionText, MotivationText, Level, TotalZombiesKilled,
        SpecialZombiesKilled, DamageDone, DamageTaken, CurrencyEarned, NumberOfMissionsCleared, XPGained,
        HealingDone, GemsEarned, NumberOfPowerUpsUsed;
    engine::Ref<engine::Node> TitleCollection;
    engine::Ref<engine::Node> ZBDClaim;

    virtual void Show();
    /// Shortens the wait at hand: to the revive offer after a first death, else to the statistics.
    void Skip();
    void DoResurrection();
    void DoGameover();
    void OnResurrectAD();
    void OnClick();
    void OnClickClaim();

    bool IsShown() const { return shown; }
    bool StatsShown() const { return statsShown; }
    bool Done() const { return done; }
    float Countdown() const { return countdown; }
    /// The gems the statistics page shows.
    int GemsShown() const { return gemsShown; }

protected:
    void InternalUpdate() override;

private:
    bool CharacterAlive() const;
    /// Alive with no stage after this one: the world is cleared.
    bool WorldCleared(const PlaySession& session) const;
    void ResetViews();
    void ShowStatistics(bool fromDeath);
    void SetStats();
    void WriteStat(const engine::Ref<engine::UiText>& label, int value);
    std::string Format(const engine::Ref<engine::UiText>& label) const;
    void Heartbeat();
    void OfferRanOut();
    void Revived();
    void SetAdButton(bool interactable);

    bool shown = false;
    bool adPlaying = false;
    bool canStartHeartBeat = false;
    float countdown = 0, countdownMax = 0;
    bool done = false;
    bool statsShown = false;
    int gemsShown = 0;
    float heldTimeScale = 1, heldVolume = 1;
    /// The authored text of each statistic, its format.
    std::map<const engine::UiText*, std::string> formats;
};

}  // namespace game

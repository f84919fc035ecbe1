#pragma once
#include "account/storage/storage_provider.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

struct CloudData;

/// The cloud save client. The desktop has none: its status is `Failed` and nothing is
/// listed or uploaded. Tests put in a scripted one.
class IOnlineClient {
public:
    enum class ServiceStatus { Inactive = 0, Initializing = 1, Operational = 2, Failed = 3, Terminated = 4 };
    struct SaveMeta {
        std::string OriginalName;
    };
    virtual ~IOnlineClient() = default;
    virtual ServiceStatus GamesServiceStatus() const { return ServiceStatus::Failed; }
    bool IsGamesServiceAvailable() const;
    virtual int CurrentSlot() const { return 0; }
    virtual int NewestCloudSaveID() const { return -1; }
    virtual void FetchSavedGames(int slot, std::function<void(std::optional<std::vector<SaveMeta>>)> done);
    virtual void GetSaveDataForID(int id, std::function<void(std::shared_ptr<CloudData>)> done);
    virtual void DispatchSave(int slot, long long timestamp, int id);

    static IOnlineClient& Instance();
    static void SetInstance(std::shared_ptr<IOnlineClient> client);
};

/// What the start-up's cloud reconciliation decides.
enum class CloudDecision { Nothing, DownloadLatest, UploadLocal, AskPlayer };
/// The decision table: the first row that holds decides; logs its line.
CloudDecision DecideCloudSave(int local, int latest, int confirmed);

/// The start-up of the game: the one behaviour of the loader scene. It waits for the
/// game services and the remote configuration, reconciles the local save with the cloud save,
/// starts the reward server's request, push messages, the advertisement set-up, the consent
/// question and attribution, chooses the run (the saved one when it can be resumed, else a new
/// one) and loads the gameplay scene behind the curtain.
class GameLoader : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GameLoader>& type);

    bool SkipCloudSaves = false;
    std::string AccountDataOverride;
    std::string SaveGameDataOverride;
    /// The consent dialog's template path; shown when consent is unanswered.
    std::string GDPRDialog;

    /// The screens the start-up waits for. Each shows and calls back once with the answer; until
    /// the dialogs exist (issue 12) a test or the app answers them.
    struct Screens {
        /// A message that must be acknowledged (text already localised).
        std::function<void(const std::string& text, std::function<void()> closed)> showMessage;
        /// A yes/no question; the answer is true for yes.
        std::function<void(const std::string& text, std::function<void(bool)> answered)> askQuestion;
        /// The consent dialog; calls back when it is no longer visible.
        std::function<void(std::function<void()> closed)> showConsent;
    };
    static Screens& ScreensInUse();

    /// The two reward settings that the reward server's answer sets (`UserAccount.IsZBDEnabled` and
    /// `Currency.MaxZBDClaimCurrency`); on only in a development build until then.
    struct RewardSettings {
        bool IsZBDEnabled = false;
        int MaxZBDClaimCurrency = 60;
        bool developmentBuild = false;
    };
    static const RewardSettings& Rewards();
    /// Chooses the run the player enters (step 14) and makes it current.
    static void ChooseRun();
    /// Handles the reward server's answer text (step 8): malformed answers change nothing.
    static void HandleGameConfig(int responseCode, const std::string& error, const std::string& response);

    bool IsDone() const { return done; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine LoadProcedure();
    engine::Routine CloudReconciliation();
    engine::Routine ReadGameplayContent();
    engine::Routine LoadAsyncGameplayScene();
    engine::Routine LoadAsyncHomeBaseScene();
    bool done = false;
};

}  // namespace game

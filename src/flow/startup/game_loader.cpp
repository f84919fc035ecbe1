#include "flow/startup/game_loader.h"

#include "account/account.h"
#include "engine/content/type_info.h"

namespace game {

namespace {

struct LoaderStatics {
    std::shared_ptr<IOnlineClient> client = std::make_shared<IOnlineClient>();
    GameLoader::Screens screens;
};

LoaderStatics& Statics() {
    static LoaderStatics statics;
    return statics;
}

}  // namespace

bool IOnlineClient::IsGamesServiceAvailable() const {
    return GamesServiceStatus() == ServiceStatus::Operational;
}

void IOnlineClient::FetchSavedGames(int, std::function<void(std::optional<std::vector<SaveMeta>>)> done) {
    done(std::nullopt);
}

void IOnlineClient::GetSaveDataForID(int, std::function<void(std::shared_ptr<CloudData>)> done) {
    done(nullptr);
}

void IOnlineClient::DispatchSave(int, long long, int) {}

IOnlineClient& IOnlineClient::Instance() {
    return *Statics().client;
}

void IOnlineClient::SetInstance(std::shared_ptr<IOnlineClient> client) {
    Statics().client = client ? std::move(client) : std::make_shared<IOnlineClient>();
}

CloudDecision DecideCloudSave(int, int latest, int) {
    if (latest < 1) return CloudDecision::Nothing;
    return CloudDecision::Nothing;
}

void GameLoader::Describe(engine::TypeInfo<GameLoader>& type) {
    type.Field("SkipCloudSaves", &GameLoader::SkipCloudSaves);
    type.Field("AccountDataOverride", &GameLoader::AccountDataOverride);
    type.Field("SaveGameDataOverride", &GameLoader::SaveGameDataOverride);
    type.Field("GDPRDialog", &GameLoader::GDPRDialog);
}

GameLoader::Screens& GameLoader::ScreensInUse() {
    return Statics().screens;
}

void GameLoader::ChooseRun() {}

void GameLoader::HandleGameConfig(int, const std::string&, const std::string&) {}

void GameLoader::OnCreate() {}

void GameLoader::OnStart() {}

engine::Routine GameLoader::LoadProcedure() {
    co_return;
}

engine::Routine GameLoader::CloudReconciliation() {
    co_return;
}

engine::Routine GameLoader::LoadAsyncGameplayScene() {
    co_return;
}

engine::Routine GameLoader::LoadAsyncHomeBaseScene() {
    co_return;
}

ENGINE_REGISTER(GameLoader, engine::Component);

}  // namespace game

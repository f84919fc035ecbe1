// The account is saved after every run and loaded at every start: both must stay well inside a
// frame even for a player with a long history.
#include "account/account.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/base/log.h"
#include "platform/store/sqlite_settings_store.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Times saving and loading an account with a long history, against a settings store in a temporary
// folder of the process. Both benchmarks go through the same steps: take an emptied folder, open
// the store on it, fill the account, run the timed loop, release the account and delete the
// folder. The account is reached through static calls on `Account`, so the two share it and each
// must release it at its end.
std::filesystem::path BenchFolder() {
    auto folder =
        std::filesystem::temp_directory_path() / ("deadacre-account-bench-" + std::to_string(::getpid()));
    // Both benchmarks get the same path within one process, so what the earlier one left is
    // cleared here. A folder that does not exist is no error.
    std::filesystem::remove_all(folder);
    return folder;
}

/// What many runs leave behind: kills of every kind in every world, item uses, best times,
/// progress and money.
void PlayMany(game::UserAccount& account) {
    const char* difficulties[] = {"normal", "nightmare", "hell"};
    for (const auto* difficulty : difficulties)
        for (const auto& world : game::DataManager::Instance().AllWorlds()) {
            // Each pair of difficulty and world gets 15 kill counters, 5 of specials, 10 of item
            // uses and one time: 31 keys, or 93 per world over the three difficulties.
            for (int enemy = 0; enemy < 15; ++enemy) {
                auto suffix = std::string(difficulty) + "." + world->Tag + ".zombie_" + std::to_string(enemy);
                account.Counters().IncrementIntCounter("kills." + suffix, 40 + enemy);
                if (enemy < 5) account.Counters().IncrementIntCounter("specials." + suffix, 3);
            }
            for (int item = 0; item < 10; ++item)
                account.Counters().IncrementIntCounter("itemUse." + std::string(difficulty) + "." +
                                                       world->Tag + ".item" + std::to_string(item));
            account.Counters().PutNewTime(
                "worldTime." + std::string(difficulty) + "." + world->Tag + ".shotgun", 321.5f);
        }
    // Repeats one counter key, so its number grows to 200 but no keys are added; the wallet is
    // given 200 * 150 = 30000.
    for (int i = 0; i < 200; ++i) {
        account.Wallet->AddAmount(game::Currency::Dukat(), 150, "run_reward");
        account.Counters().IncrementIntCounter("sessions.count");
    }
    const auto& required = game::DataManager::Instance().RequiredProgressionWorlds();
    // `First()` is dereferenced, so an empty list has to be skipped.
    if (!required.Empty())
        account.WorldProgress[0]->UpdateWorldProgress(required.First()->Tag,
                                                      account.StageCount(*required.First()), false, false);
    for (int i = 0; i < 40; ++i)
        account.ClaimedGifts.push_back("GIFT-CODE-" + std::to_string(i));
}

void OpenDevice(const std::filesystem::path& folder) {
    game::Account::Release();
    game::Account::LoadAtStart(platform::OpenSettingsStore(folder));
}

void BM_SaveWellPlayed(benchmark::State& state) {
    engine::Log::SetThreshold(engine::LogLevel::Warning);
    auto folder = BenchFolder();
    OpenDevice(folder);
    PlayMany(game::Account::MyAccount());
    for (auto _ : state)
        benchmark::DoNotOptimize(game::Account::SaveMyAccount());
    // Taken after the loop, so it costs no measured time. It is the length of the JSON text
    // indented by two, not the size of a file on disk.
    state.counters["stored_kB"] =
        static_cast<double>(game::Account::MyAccount().ToJson().dump(2).size()) / 1024.0;
    game::Account::Release();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveWellPlayed)->Name("Account/SaveWellPlayed")->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    engine::Log::SetThreshold(engine::LogLevel::Warning);
    auto folder = BenchFolder();
    OpenDevice(folder);
    PlayMany(game::Account::MyAccount());
    // The loop begins by releasing this account, so its history has to be in the store before
    // then.
    game::Account::SaveMyAccount();
    for (auto _ : state) {
        // The measured time covers the release and the opening of the store as well as the load.
        OpenDevice(folder);
        benchmark::DoNotOptimize(&game::Account::MyAccount());
    }
    game::Account::Release();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Load)->Name("Account/Load")->Unit(benchmark::kMillisecond);

}  // namespace

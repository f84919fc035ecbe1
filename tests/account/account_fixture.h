#pragma once
#include "account/account.h"
#include "account/storage/device_prefs_provider.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/game_statics.h"
#include "engine/base/date_time.h"
#include "engine/base/errors.h"
#include "engine/base/memory_settings_store.h"
#include "services/remote_config.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace test {

/// A device with an empty store in memory, the game's shipped data and a clock fixed at noon on
/// a known day. The game's statics (the held account, the stored settings, the game data, remote
/// configuration) start and end reset.
class AccountTest : public testing::Test {
protected:
    void SetUp() override {
        game::GameStatics::ResetAll();
        SetTime(engine::DateTime(2026, 6, 15, 12, 0, 0, engine::DateTimeKind::Utc));
        engine::DateTime::SetUtcOffset([](engine::DateTime) { return engine::TimeSpan(); });
        OpenDevice(std::make_unique<engine::MemorySettingsStore>());
    }
    void TearDown() override {
        game::GameStatics::ResetAll();
        engine::DateTime::SetClock({});
        engine::DateTime::SetUtcOffset({});
    }

    void SetTime(engine::DateTime utc) {
        now = utc.Ticks();
        engine::DateTime::SetClock([this] { return now; });
    }
    void Advance(engine::TimeSpan span) { now += span.Ticks(); }

    /// Starts the game on this store, as a launch would: the provider checks for upgrades.
    void OpenDevice(std::unique_ptr<engine::MemorySettingsStore> newStore) {
        game::Account::Release();
        store = newStore.get();
        game::UserData::Start(std::move(newStore));
    }
    /// Quits and launches again on the same saved data; unsaved changes are lost, as in a kill.
    void Relaunch() {
        auto copy = std::make_unique<engine::MemorySettingsStore>();
        for (const auto& key : store->Keys())
            if (auto value = store->Saved(key)) copy->Set(key, *value);
        copy->Save();
        OpenDevice(std::move(copy));
    }
    /// Launches on a store that an older version of the game left behind: the account (none for
    /// a store without one) under its protection, the data version and any other stored keys.
    void LaunchOn(int version, std::optional<game::Json> account,
                  std::map<std::string, engine::StoredValue> extra = {}) {
        auto old = std::make_unique<engine::MemorySettingsStore>();
        game::DevicePrefsProvider writer(std::make_unique<engine::MemorySettingsStore>());
        writer.SetKeyProtection("userAccount", true);
        if (account) writer.SetJSON("userAccount", *account);
        for (const auto& key : writer.Store().Keys())
            old->Set(key, *writer.Store().Get(key));
        old->Set("dataVersion", version);
        for (const auto& [key, value] : extra)
            old->Set(key, value);
        old->Save();
        OpenDevice(std::move(old));
    }
    game::DevicePrefsProvider& Provider() {
        return static_cast<game::DevicePrefsProvider&>(game::UserData::Provider());
    }

    /// Puts this text in place of the shipped table of that name, until the test ends.
    static void UseTable(const std::string& name, std::string csv) {
        game::DataTableDescriptor table;
        table.name = name;
        table.text = std::move(csv);
        game::DataManager::Instance().tables.Set(name, std::move(table));
    }
    /// Adds an entry of this test's own to an index of the game's data (an index of tagged
    /// entries, or a list), until the test ends; `fill` sets its fields.
    template <typename Entry, typename Index, typename Fill>
    static std::shared_ptr<Entry> AddEntry(Index& index, Fill&& fill) {
        auto entry = std::make_shared<Entry>();
        fill(*entry);
        if constexpr (requires { index.Add(entry); })
            index.Add(entry);
        else
            index.push_back(entry);
        return entry;
    }

    engine::MemorySettingsStore* store = nullptr;
    std::int64_t now = 0;
};

}  // namespace test

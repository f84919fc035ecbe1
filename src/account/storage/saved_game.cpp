/*
 * Packs a run's session and tracker with three version numbers and a timestamp into one JSON
 * record, and unpacks such a record again. Load accepts a record only when all three versions
 * equal the current ones, so raising any of them discards the runs stored before.
 */
#include "account/storage/saved_game.h"

#include "account/account.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace game {

std::shared_ptr<SavedGame> SavedGame::Save(const Json& session, const Json& tracker,
                                           const std::string& dataKey) {
    auto saved = std::make_shared<SavedGame>();
    saved->Session = session;
    saved->Tracker = tracker;
    saved->jsonData = Json{{"saveVersion", DataVersion},
                           {"dataVersion", DataManager::Instance().Version()},
                           {"generatorVersion", GeneratorVersion},
                           {"session", session},
                           {"tracker", tracker},
                           {"timestamp", DateText(saved->Timestamp)}};
    // With an empty key nothing is stored, and the caller just gets the object with its JSON.
    if (!dataKey.empty()) {
        UserData::SetJSON(dataKey, *saved->jsonData);
        UserData::Save();
    }
    return saved;
}

// Gives null both for no record and for an unreadable one; only the second is logged, and no
// exception derived from std::exception leaves the function.
std::shared_ptr<SavedGame> SavedGame::Load(const std::optional<Json>& json) {
    if (!json) return nullptr;
    try {
        const auto& record = *json;
        auto version = [&](const char* key) { return ReadMember(record, key, ReadInt32, -1); };
        // The versions are compared for equality, so a run from a newer game is refused like one
        // from an older game.
        if (version("saveVersion") != DataVersion)
            throw engine::FormatError("Save version mistmatch, can't load save.");
        if (version("dataVersion") != DataManager::Instance().Version())
            throw engine::FormatError("Data version mistmatch, can't load save.");
        if (version("generatorVersion") != GeneratorVersion)
            throw engine::FormatError("Generator version mistmatch, can't load save.");
        auto saved = std::make_shared<SavedGame>();
        saved->Timestamp = ReadMember(record, "timestamp", ReadDate, engine::DateTime());
        // The contains check comes first because operator[] on a const Json must not be used with
        // a missing key.
        const auto* session = record.contains("session") ? &record["session"] : nullptr;
        const auto* tracker = record.contains("tracker") ? &record["tracker"] : nullptr;
        if (!session || !session->is_object())
            throw engine::FormatError("The saved run has no readable session");
        // A run without its tracker cannot be described or resumed: it is as unreadable as any.
        if (!tracker || !tracker->is_object())
            throw engine::FormatError("The saved run has no readable tracker");
        // Unlike Save, this does not fill jsonData.
        saved->Session = *session;
        saved->Tracker = *tracker;
        return saved;
    } catch (const std::exception& error) {
        engine::LogError("Failed to parse saved game: {}", error.what());
        return nullptr;
    }
}

void SavedGame::ClearDefaultSession(const std::optional<Json>& currentTracker) {
    // Hands the tracker to the account's history before the stored run is deleted; without one the
    // history keeps what it has.
    if (currentTracker) Account::MyAccount().UserHistory->GameSessionTracker = currentTracker;
    UserData::ClearKey(DefaultKey);
    UserData::Save();
}

}  // namespace game

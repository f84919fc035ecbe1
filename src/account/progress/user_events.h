#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/special_events.h"
#include "core/hash_list.h"
#include "engine/base/date_time.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace game {

class UserAccount;

/// The player's special-event instances: rescheduled when the account loads, ticked every frame,
/// and the account saved when they changed.
class UserEventCollection {
public:
    const std::vector<SpecialEventInstance>& UserEvents() const { return userEvents; }
    SpecialEventInstance* operator[](const std::string& tag);
    void Reschedule(const UserAccount* account, engine::Random& random);
    /// The per-frame tick outside a run; saves the account when the collection changed.
    void Update(UserAccount& account);
    /// Ticks the event with the run and its player when a run is being played, and says so
    /// (defined by the game flow, flow/session/data_rules.cpp).
    static bool TickInRun(const SpecialEventTemplate& item, SpecialEventInstance& instance,
                          UserAccount& account);
    void MarkDirty() { dirty = true; }
    bool IsDirty() const { return dirty; }
    void PurgeWithoutTemplates();
    std::vector<SpecialEventInstance*> GetEventsForWorld(const std::string& worldTag);

    Json ToJson() const;
    /// Instances whose template is gone are dropped at once.
    static UserEventCollection FromJson(const Json& json);

private:
    bool dirty = false;
    std::vector<SpecialEventInstance> userEvents;
};

/// How often and when a limited stage event was shown.
struct UserLimitedEvent {
    explicit UserLimitedEvent(std::string tag = "") : uniqueTag(std::move(tag)) {}
    std::string uniqueTag;
    int showings = 0;
    engine::DateTime lastTimeShown;

    Json ToJson() const;
    static UserLimitedEvent FromJson(const Json& json);
};

/// The engine's shared random source, or one of its own when no application runs.
engine::Random& SharedRandom();

}  // namespace game

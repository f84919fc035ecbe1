#pragma once
#include "core/hash_list.h"
#include "core/json.h"
#include "engine/base/date_time.h"
#include "engine/content/asset.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Random;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class PlaySession;
class PlayerController;
class RoomGenerator;

class UserAccount;
class UserEventCollection;
class SpecialEventTemplate;

/// One scheduled occurrence of a special event for this player, kept in the saved account.
class SpecialEventInstance {
public:
    SpecialEventInstance(std::string eventTag, engine::DateTime startTime, engine::DateTime endTime,
                         std::vector<std::string> affectedWorlds);

    bool IsActiveOn(const engine::DateTime& moment) const {
        return !IsCompleted && StartTime <= moment && moment < EndTime;
    }
    bool IsOngoing() const;
    engine::TimeSpan Length() const { return EndTime - StartTime; }
    /// The template of this instance's tag in the event index, or none.
    std::shared_ptr<SpecialEventTemplate> EventTemplate() const;
    const std::string& UniqueTag() const { return EventTag; }

    Json ToJson() const;
    static SpecialEventInstance FromJson(const Json& json);

    std::map<std::string, bool> BoolData;
    std::map<std::string, double> DoubleData;
    std::map<std::string, int> IntegerData;
    std::map<std::string, std::string> StringData;
    std::string EventTag;
    engine::DateTime StartTime;
    engine::DateTime EndTime;
    std::vector<std::string> AffectedWorlds;
    bool IsCompleted = false;
    int SchedulingsCount = 0;
    int CompletionsCount = 0;
};

/// How a special event is scheduled: how far apart and how long its occurrences run, in which
/// worlds, whether it repeats and within which dates. Kinds of event override the hooks. The
/// templates are the files that data/events lists.
class SpecialEventTemplate : public engine::Asset, public IUniqueTag {
public:
    static void Describe(engine::TypeInfo<SpecialEventTemplate>& type);
    std::string UniqueTag() const override { return Tag; }

    /// The next occurrence after the last one, or none while the last one runs or is still to come.
    std::optional<SpecialEventInstance> CheckSchedule(const UserAccount* account,
                                                      const SpecialEventInstance* lastInstance,
                                                      engine::Random& random) const;
    virtual void FillInData(SpecialEventInstance&) const {}
    /// Called while a stage of an affected world is set up, before its tasks run; it may push
    /// generation tasks of its own.
    virtual void OnStageGeneration(SpecialEventInstance&, UserAccount&, PlaySession&, RoomGenerator&) const {}
    virtual void FrontEndTick(SpecialEventInstance&, UserAccount&) const {}
    /// The tick during a run, with the run and its player (null while there is none).
    virtual void GameplayTick(SpecialEventInstance&, UserAccount&, PlaySession&, PlayerController*) const {}
    /// Closes the occurrence before its end; the account is saved at the collection's next tick.
    virtual void CloseEvent(SpecialEventInstance& instance, UserEventCollection& events) const;

    std::string Tag;
    std::string Name;
    std::string Description;
    std::vector<std::string> PotentialWorlds;
    int WorldsMin = 0;
    int WorldsMax = 0;
    bool Repeatable = true;
    double IntervalSpacingMinDays = 0, IntervalSpacingMaxDays = 0;
    double LengthMinDays = 0, LengthMaxDays = 0;
    bool CalendarLimited = false;
    std::string StartDateISO, EndDateISO;
    std::vector<std::string> CustomAnnounceMessages, CustomOngoingMessages;
};

/// The special events' templates in the designers' order, found by tag. The data manager holds
/// the one the game uses.
class SpecialEventIndex : public GenericDataIndex<std::shared_ptr<SpecialEventTemplate>> {};

}  // namespace game

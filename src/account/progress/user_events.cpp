/*
 * Plans time-limited events for a player, ticks them and moves them to and from JSON. Reschedule
 * asks the known templates for a new instance through CheckSchedule, which looks at the last
 * instance and draws a time window and worlds at random; the result replaces the old instance. An
 * instance finds its template by tag through Templates() at each use, so callers must cope with
 * null. Changes to the schedule and closed events set a dirty flag, which Update turns into a
 * single account save after the ticks.
 */
#include "account/progress/user_events.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/special_events.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/application.h"

#include <chrono>

namespace game {
namespace {

// An absent or null key gives an empty map, so records without it still load; any other value that
// is not an object throws. An exception from read for one entry also leaves this function, so no
// partial map is returned.
template <typename T, typename Read>
std::map<std::string, T> ReadMap(const Json& json, const char* key, Read read) {
    std::map<std::string, T> map;
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return map;
    if (!found->is_object())
        throw engine::FormatError(std::string("\"") + key + "\" of an event is not a JSON object");
    for (const auto& [name, value] : found->items())
        map.emplace(name, read(value));
    return map;
}

// Whole numbers pass too, since is_number holds for integers: a stored 3 becomes 3.0. A number
// stored as text throws.
double ReadReal(const Json& value) {
    if (!value.is_number())
        throw engine::FormatError(std::string("Expected a number, found ") + value.type_name());
    return value.get<double>();
}

template <typename T>
Json WriteMap(const std::map<std::string, T>& map) {
    Json json = Json::object();
    for (const auto& [name, value] : map)
        json[name] = value;
    return json;
}

/// The game's special-event templates, or none when the content cannot be read: the account then
/// runs on its built-in data, which has no events.
SpecialEventIndex* Templates() {
    // Just ContentError becomes null here; other exceptions still reach the caller.
    try {
        return &DataManager::Instance().EventIndex();
    } catch (const engine::ContentError&) {
        return nullptr;
    }
}

}  // namespace

engine::Random& SharedRandom() {
    if (engine::Application::Exists()) return engine::Application::Current().GetRandom();
    // Seeded from the clock once, at the first call made without an application; later calls of
    // that kind continue the same sequence.
    static engine::Random random(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

SpecialEventInstance::SpecialEventInstance(std::string eventTag, engine::DateTime startTime,
                                           engine::DateTime endTime, std::vector<std::string> affectedWorlds)
    : EventTag(std::move(eventTag)),
      StartTime(startTime),
      EndTime(endTime),
      AffectedWorlds(std::move(affectedWorlds)) {}

bool SpecialEventInstance::IsOngoing() const {
    return IsActiveOn(engine::DateTime::UtcNow());
}

// The lookup is repeated at each call. Null can mean that the content is unreadable as a whole,
// which is why PurgeWithoutTemplates checks Templates() before it treats null as a reason to drop
// an event.
std::shared_ptr<SpecialEventTemplate> SpecialEventInstance::EventTemplate() const {
    auto* templates = Templates();
    return templates ? templates->Get(EventTag) : nullptr;
}

Json SpecialEventInstance::ToJson() const {
    return Json{{"BoolData", WriteMap(BoolData)},
                {"DoubleData", WriteMap(DoubleData)},
                {"IntegerData", WriteMap(IntegerData)},
                {"StringData", WriteMap(StringData)},
                {"EventTag", EventTag},
                {"StartTime", DateText(StartTime)},
                {"EndTime", DateText(EndTime)},
                {"AffectedWorlds", AffectedWorlds},
                {"IsCompleted", IsCompleted},
                {"SchedulingsCount", SchedulingsCount},
                {"CompletionsCount", CompletionsCount}};
}

// Missing members fall back to defaults, while a map or world list of the wrong JSON type throws.
// The counts must survive loading, because CheckSchedule reads CompletionsCount to decide whether
// an event may come back.
SpecialEventInstance SpecialEventInstance::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::FormatError("A special event must be a JSON object");
    std::vector<std::string> worlds;
    if (auto found = json.find("AffectedWorlds"); found != json.end() && !found->is_null()) {
        if (!found->is_array()) throw engine::FormatError("\"AffectedWorlds\" of an event is not a list");
        for (const auto& world : *found)
            worlds.push_back(ReadString(world));
    }
    SpecialEventInstance instance(ReadMember(json, "EventTag", ReadString, std::string()),
                                  ReadMember(json, "StartTime", ReadDate, engine::DateTime()),
                                  ReadMember(json, "EndTime", ReadDate, engine::DateTime()),
                                  std::move(worlds));
    instance.IsCompleted = ReadMember(json, "IsCompleted", ReadBool, false);
    instance.BoolData = ReadMap<bool>(json, "BoolData", ReadBool);
    instance.DoubleData = ReadMap<double>(json, "DoubleData", ReadReal);
    instance.IntegerData = ReadMap<int>(json, "IntegerData", ReadInt32);
    instance.StringData = ReadMap<std::string>(json, "StringData", ReadString);
    instance.SchedulingsCount = ReadMember(json, "SchedulingsCount", ReadInt32, 0);
    instance.CompletionsCount = ReadMember(json, "CompletionsCount", ReadInt32, 0);
    return instance;
}

// An empty result tells Reschedule to keep the instance it has. The random draws come in the order
// spacing, length, world count, shuffle; changing that order changes the schedule a given seed
// produces.
std::optional<SpecialEventInstance> SpecialEventTemplate::CheckSchedule(const UserAccount*,
                                                                        const SpecialEventInstance* last,
                                                                        engine::Random& random) const {
    auto base = engine::DateTime::UtcNow();
    if (last) {
        if (last->IsOngoing()) return std::nullopt;
        // A non-repeatable event is barred by a completion, not by having been scheduled: if its
        // window passed without CloseEvent, it can be scheduled again.
        if (!Repeatable && last->CompletionsCount > 0) return std::nullopt;
        // Catches an instance whose window still lies ahead, and one completed before its window
        // ended. Both stay until EndTime.
        if (last->EndTime > base) return std::nullopt;
        // Spacing counts from the previous end, not from now. With an end ten days ago, a spacing
        // of 3 and a length of 2, the new window runs from seven to five days ago; the next
        // Reschedule continues from there.
        base = last->EndTime;
    }
    float spacing =
        random.Range(static_cast<float>(IntervalSpacingMinDays), static_cast<float>(IntervalSpacingMaxDays));
    auto start = base.AddDays(spacing);
    float length = random.Range(static_cast<float>(LengthMinDays), static_cast<float>(LengthMaxDays));
    auto end = start.AddDays(length);
    if (CalendarLimited) {
        // The whole window must fit between the two dates, so a start inside them with an end
        // beyond gives no event. If either date fails to parse, the comparison is never reached:
        // the error is logged and scheduling goes on without the limit.
        try {
            auto first = engine::DateTime::Parse(StartDateISO);
            auto second = engine::DateTime::Parse(EndDateISO);
            if (start < first || end > second) return std::nullopt;
        } catch (const std::exception& error) {
            engine::LogError("Wrongly formated dates in event '{}' : {}\n", Tag, error.what());
        }
    }
    // The draw is capped by WorldsMax and by the worlds on offer. With WorldsMin 2, WorldsMax 4,
    // three potential worlds and a draw of 4, the count is 3. Zero or less leaves the world list
    // empty.
    int count = std::min(
        {random.Range(WorldsMin, WorldsMax + 1), WorldsMax, static_cast<int>(PotentialWorlds.size())});
    std::vector<std::string> worlds;
    if (count > 0) {
        // Shuffles a copy, as the template itself is const here, and takes the front part, so no
        // list position is picked twice. The swap relies on the integer Range leaving out its
        // upper bound: at the first step i equals the size and would index past the end.
        auto shuffled = PotentialWorlds;
        for (std::size_t i = shuffled.size(); i > 1; --i) {
            auto j = static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(i)));
            std::swap(shuffled[i - 1], shuffled[j]);
        }
        worlds.assign(shuffled.begin(), shuffled.begin() + count);
    }
    SpecialEventInstance instance(Tag, start, end, std::move(worlds));
    // Reschedule erases the old instance, so its running counts are handed on here. An event
    // scheduled twice before gets a SchedulingsCount of 3.
    if (last) {
        instance.SchedulingsCount = last->SchedulingsCount;
        instance.CompletionsCount = last->CompletionsCount;
    }
    instance.SchedulingsCount += 1;
    // Runs last, so that it receives the instance with its window, worlds and counts in place.
    FillInData(instance);
    return instance;
}

// Leaves EndTime alone, so even a repeatable event gets no successor before its window is over.
// MarkDirty makes the next Update save the completion.
void SpecialEventTemplate::CloseEvent(SpecialEventInstance& instance, UserEventCollection& events) const {
    instance.CompletionsCount += 1;
    instance.IsCompleted = true;
    events.MarkDirty();
}

// The pointer aims into the vector: Reschedule and PurgeWithoutTemplates can move or erase the
// instances and so invalidate it. Null means no such event.
SpecialEventInstance* UserEventCollection::operator[](const std::string& tag) {
    for (auto& instance : userEvents)
        if (instance.UniqueTag() == tag) return &instance;
    return nullptr;
}

void UserEventCollection::Reschedule(const UserAccount* account, engine::Random& random) {
    auto* templates = Templates();
    if (!templates) return;
    for (const auto& item : templates->ItemList) {
        auto next = item->CheckSchedule(account, (*this)[item->Tag], random);
        if (!next) continue;
        // The new instance is a separate object by now, so erasing the one it was derived from
        // does not affect it. Erasing before adding keeps one instance per tag.
        std::erase_if(userEvents, [&](const SpecialEventInstance& instance) {
            return instance.EventTag == next->EventTag;
        });
        userEvents.push_back(std::move(*next));
        dirty = true;
    }
}

void UserEventCollection::Update(UserAccount& account) {
    // During a run the events tick with the run and its player; elsewhere with the account alone.
    for (std::size_t i = 0; i < userEvents.size(); ++i) {
        auto item = userEvents[i].EventTemplate();
        if (item && !TickInRun(*item, userEvents[i], account)) item->FrontEndTick(userEvents[i], account);
    }
    // The flag is cleared after the save returns, so a save that throws leaves it set for the next
    // Update.
    if (dirty) {
        Account::SaveMyAccount();
        dirty = false;
    }
}

void UserEventCollection::PurgeWithoutTemplates() {
    // Without the content no template is known; the events wait for a start that has it.
    if (!Templates()) return;
    std::erase_if(userEvents, [](const SpecialEventInstance& instance) { return !instance.EventTemplate(); });
}

// An event that lists no worlds matches none. The pointers last only until the collection is next
// changed.
std::vector<SpecialEventInstance*> UserEventCollection::GetEventsForWorld(const std::string& worldTag) {
    std::vector<SpecialEventInstance*> found;
    for (auto& instance : userEvents)
        if (instance.IsOngoing() && std::find(instance.AffectedWorlds.begin(), instance.AffectedWorlds.end(),
                                              worldTag) != instance.AffectedWorlds.end())
            found.push_back(&instance);
    return found;
}

Json UserEventCollection::ToJson() const {
    Json list = Json::array();
    for (const auto& instance : userEvents)
        list.push_back(instance.ToJson());
    return Json{{"userEvents", std::move(list)}};
}

// Null, or an object without the list, gives an empty collection; one malformed instance makes the
// whole load throw. Purging comes last, once the instances have been read.
UserEventCollection UserEventCollection::FromJson(const Json& json) {
    UserEventCollection collection;
    if (json.is_null()) return collection;
    if (!json.is_object()) throw engine::FormatError("Stored user events are not a JSON object");
    if (auto found = json.find("userEvents"); found != json.end() && !found->is_null()) {
        if (!found->is_array()) throw engine::FormatError("\"userEvents\" is not a list");
        for (const auto& instance : *found)
            collection.userEvents.push_back(SpecialEventInstance::FromJson(instance));
    }
    collection.PurgeWithoutTemplates();
    return collection;
}

Json UserLimitedEvent::ToJson() const {
    return Json{{"uniqueTag", uniqueTag}, {"showings", showings}, {"lastTimeShown", DateText(lastTimeShown)}};
}

UserLimitedEvent UserLimitedEvent::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::FormatError("A limited event must be a JSON object");
    UserLimitedEvent event(ReadMember(json, "uniqueTag", ReadString, std::string()));
    event.showings = ReadMember(json, "showings", ReadInt32, 0);
    event.lastTimeShown = ReadMember(json, "lastTimeShown", ReadDate, engine::DateTime());
    return event;
}

}  // namespace game

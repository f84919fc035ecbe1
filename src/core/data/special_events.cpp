/*
 * Loads the special events into the event index. ReadEvents, registered by a static initializer,
 * reads the list of names in data/events and hands each to ReadEvent, which parses that event's
 * own file, builds the template and checks its fields. Events that load are added in the order of
 * the list, while a failed one is left out.
 */
#include "core/data/special_events.h"

#include "core/data/content_codecs.h"
#include "core/data/data_manager.h"
#include "core/data/data_reading.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"

namespace game {

void SpecialEventTemplate::Describe(engine::TypeInfo<SpecialEventTemplate>& type) {
    using T = SpecialEventTemplate;
    // UniqueTag returns this tag, by which the index finds the template and a saved
    // SpecialEventInstance finds its way back to it.
    GAME_FIELD(Tag).Required();
    GAME_FIELD(Name);
    GAME_FIELD(Description);
    GAME_FIELD(PotentialWorlds);
    GAME_FIELD(WorldsMin);
    GAME_FIELD(WorldsMax);
    GAME_FIELD(Repeatable);
    GAME_FIELD(IntervalSpacingMinDays);
    GAME_FIELD(IntervalSpacingMaxDays);
    GAME_FIELD(LengthMinDays);
    GAME_FIELD(LengthMaxDays);
    GAME_FIELD(CalendarLimited);
    GAME_FIELD(StartDateISO);
    GAME_FIELD(EndDateISO);
    GAME_FIELD(CustomAnnounceMessages);
    GAME_FIELD(CustomOngoingMessages);
}
ENGINE_REGISTER(SpecialEventTemplate, engine::Asset);

/// data/events: the files of the special events, in the designers' order.
class SpecialEventCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<SpecialEventCatalogue>& type);
    /// The events' names, each a file of data/events.
    std::vector<std::string> events;
};

void SpecialEventCatalogue::Describe(engine::TypeInfo<SpecialEventCatalogue>& type) {
    // The pattern must agree with the path that ReadEvent puts together: the name "frost" stands
    // for data/events/frost.json in both.
    type.Field("events", &SpecialEventCatalogue::events).NamesFile("data/events/", "data/events/{}.json");
}
ENGINE_REGISTER(SpecialEventCatalogue, engine::Asset);

namespace {

/// One event's file, read as the kind its "type" names, which must be a special event.
std::shared_ptr<SpecialEventTemplate> ReadEvent(const std::string& name,
                                                std::vector<engine::ContentIssue>* issues) {
    // The context carries the file's path and the issue list through parsing, reading and
    // checking, so it is filled before the first of them.
    engine::ReadContext context;
    context.file = "data/events/" + name + ".json";
    context.issues = issues;
    const std::optional<nlohmann::ordered_json> json = DataReading::ParseFile(context, issues);
    if (!json) return nullptr;
    // The cast gives null both when nothing was read and when the asset is of an unrelated kind;
    // either way the caller skips the event.
    auto event = std::dynamic_pointer_cast<SpecialEventTemplate>(
        engine::ReadInlineAsset(*json, &engine::Types::Of<SpecialEventTemplate>(), context));
    if (!event) return nullptr;
    // The content path has no ".json", unlike the file path above.
    event->contentPath = "data/events/" + name;
    // The record is asked of the object and not of the base class, because the file may have named
    // a derived kind.
    const engine::TypeRecord* type = engine::Types::Of(*event);
    engine::CheckFieldRules(*type, type->Self(*event), context);
    return event;
}

void ReadEvents(DataManager& data, std::vector<engine::ContentIssue>* issues) {
    // A content without special events has none to schedule.
    if (!engine::ContentFileExists("data/events.json")) return;
    auto catalogue = DataReading::ReadCatalogue<SpecialEventCatalogue>("data/events", issues);
    auto& index = data.EventIndex();
    for (const std::string& name : catalogue->events)
        if (auto event = ReadEvent(name, issues)) index.Add(event);
}

// Initializing this constant registers the reader; its value is not used.
[[maybe_unused]] const bool kRead = DataManager::AddIndex(9, &ReadEvents);

}  // namespace
}  // namespace game

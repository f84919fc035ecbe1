#pragma once
#include "core/data/data_manager.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the data indices share to read their files of content/data.

namespace game::DataReading {

/// The JSON of the context's file, or nothing when it cannot be read or parsed: the fault goes to
/// `issues`, or is thrown without them.
inline std::optional<nlohmann::ordered_json> ParseFile(const engine::ReadContext& context,
                                                       std::vector<engine::ContentIssue>* issues) {
    try {
        return engine::Content::ParseJson(engine::ReadContentText(context.file), context.file);
    } catch (const engine::ContentError& error) {
        if (!issues) throw;
        issues->push_back({error.file, error.path, error.message});
        return std::nullopt;
    }
}

/// Reads one file of content/data as its catalogue. Faults go to `issues`, or throw without it.
template <typename Catalogue>
std::shared_ptr<Catalogue> ReadCatalogue(const std::string& path, std::vector<engine::ContentIssue>* issues) {
    auto made = std::make_shared<Catalogue>();
    const engine::TypeRecord& type = engine::Types::Of<Catalogue>();
    engine::ReadContext context;
    context.file = path + ".json";
    context.issues = issues;
    const std::optional<nlohmann::ordered_json> parsed = ParseFile(context, issues);
    if (!parsed) return made;
    const nlohmann::ordered_json& json = *parsed;
    if (!json.is_object()) {
        context.Fail("expected an object");
        return made;
    }
    auto kind = json.find("type");
    if (kind == json.end() || !kind->is_string() || kind->get<std::string>() != type.name) {
        engine::ReadContext::Scope scope(context, "type");
        context.Fail("expected \"" + type.name + "\"");
    }
    engine::ReadFields(type, made.get(), json, context, {"type"});
    engine::CheckFieldRules(type, made.get(), context);
    return made;
}

/// Faults for required fields that a list's records leave empty.
template <typename T>
void RequireFields(const std::vector<T>& list, const std::string& file, const std::string& key,
                   std::vector<engine::ContentIssue>* issues) {
    engine::ReadContext context;
    context.file = file + ".json";
    context.issues = issues;
    for (size_t i = 0; i < list.size(); ++i)
        for (const auto& field : engine::RecordType<T>().fields)
            if (field.required && field.isSet && !field.isSet(&list[i]))
                context.Fail({key, std::to_string(i), field.name}, "is required");
}

/// Each value as an entry of its own, as the indices hold them.
template <typename T>
std::vector<std::shared_ptr<T>> Shared(const std::vector<T>& values) {
    std::vector<std::shared_ptr<T>> shared;
    for (const auto& value : values)
        shared.push_back(std::make_shared<T>(value));
    return shared;
}

}  // namespace game::DataReading

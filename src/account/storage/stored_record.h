#pragma once
#include "core/json.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/date_time.h"
#include "engine/base/errors.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {

/// How a plain value of a stored record reads and writes.
template <typename V>
struct StoredValue;

template <>
struct StoredValue<int> {
    static int Read(const Json& json) { return ReadInt32(json); }
    static Json Write(int value) { return value; }
};
template <>
struct StoredValue<bool> {
    static bool Read(const Json& json) { return ReadBool(json); }
    static Json Write(bool value) { return value; }
};
template <>
struct StoredValue<std::string> {
    static std::string Read(const Json& json) { return ReadString(json); }
    static Json Write(const std::string& value) { return value; }
};
template <>
struct StoredValue<engine::DateTime> {
    static engine::DateTime Read(const Json& json) { return ReadDate(json); }
    static Json Write(const engine::DateTime& value) { return DateText(value); }
};
template <>
struct StoredValue<std::vector<std::string>> {
    static std::vector<std::string> Read(const Json& json) {
        if (!json.is_array())
            throw engine::FormatError(std::string("Expected a list of texts, found ") + json.type_name());
        std::vector<std::string> list;
        for (const auto& element : json)
            list.push_back(ReadString(element));
        return list;
    }
    static Json Write(const std::vector<std::string>& value) { return value; }
};

/// One description of a stored record's members in their stored order, from which its reading,
/// its writing and its member list all follow. A record is read into `Parts` (what its
/// construction takes) and, for the members applied once it stands, into `Record` itself;
/// it is written from `Record`.
///
/// Reading takes member names in any letter case and passes over members it does not know; a
/// member that is absent or null reaches its reader as none, which keeps the default. Checks that
/// a member must be there belong to the record's construction. A member that cannot be read
/// throws `StoredValueError` naming it. A record described with `ExactNames` is read by its
/// names as they are written, and its readers see a stored null as it is.
template <typename Parts, typename Record>
class StoredRecord {
public:
    using Reader = std::function<void(Parts&, const Json*)>;
    using LateReader = std::function<void(Record&, const Json*)>;
    using Writer = std::function<Json(const Record&)>;

    /// A member read before the record is built.
    StoredRecord& Member(std::string name, Reader read, Writer write) {
        members.push_back({std::move(name), std::move(read), nullptr, std::move(write)});
        return *this;
    }
    /// A member applied to the record once it is built.
    StoredRecord& Late(std::string name, LateReader read, Writer write) {
        members.push_back({std::move(name), nullptr, std::move(read), std::move(write)});
        return *this;
    }
    /// Names match in their own letter case only, and a stored null reaches its reader as the
    /// null value: for the records that were always read so, which tell null from absent.
    StoredRecord& ExactNames() {
        exact = true;
        return *this;
    }

    /// A member that is worked out when written and never read back.
    StoredRecord& Computed(std::string name, Writer write) {
        members.push_back({std::move(name), nullptr, nullptr, std::move(write)});
        return *this;
    }

    /// A plain value that the parts and the record keep under the same name.
    template <typename V>
    StoredRecord& Plain(std::string name, V Parts::* in, V Record::* out) {
        return Member(
            std::move(name),
            [in](Parts& parts, const Json* value) {
                if (value) parts.*in = StoredValue<V>::Read(*value);
            },
            [out](const Record& record) { return StoredValue<V>::Write(record.*out); });
    }
    /// A JSON object kept in its stored form: none when absent or null, damage when not an object.
    StoredRecord& Object(std::string name, Json Parts::* in, Json Record::* out, std::string what) {
        return Member(
            std::move(name),
            [in, what](Parts& parts, const Json* value) {
                if (!value) return;
                if (!value->is_object())
                    throw engine::FormatError("Stored " + what + " is not a JSON object");
                parts.*in = *value;
            },
            [out](const Record& record) { return record.*out; });
    }
    /// A JSON list kept in its stored form.
    StoredRecord& List(std::string name, Json Parts::* in, Json Record::* out) {
        return Member(
            std::move(name),
            [in](Parts& parts, const Json* value) {
                if (!value) return;
                if (!value->is_array())
                    throw engine::FormatError(std::string("Expected a list, found ") + value->type_name());
                parts.*in = *value;
            },
            [out](const Record& record) { return record.*out; });
    }

    const std::vector<std::string>& Names() const {
        if (names.empty())
            for (const auto& member : members)
                names.push_back(member.name);
        return names;
    }

    Json Write(const Record& record) const {
        Json json = Json::object();
        for (const auto& member : members)
            json[member.name] = member.write(record);
        return json;
    }

    /// Reads the members taken before construction; `Finish` applies the others.
    void Read(const Json& json, Parts& parts) const {
        auto stored = ByName(json);
        for (const auto& member : members)
            if (member.read) InField(member.name, [&] { member.read(parts, Find(stored, member.name)); });
    }
    void Finish(const Json& json, Record& record) const {
        auto stored = ByName(json);
        for (const auto& member : members)
            if (member.late) InField(member.name, [&] { member.late(record, Find(stored, member.name)); });
    }

private:
    struct Entry {
        std::string name;
        Reader read;
        LateReader late;
        Writer write;
    };
    using Index = std::map<std::string, const Json*>;

    static std::string Lower(std::string text) {
        std::ranges::transform(text, text.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }
    std::string Key(const std::string& name) const { return exact ? name : Lower(name); }
    Index ByName(const Json& json) const {
        Index index;
        for (const auto& [name, value] : json.items())
            index.emplace(Key(name), &value);
        return index;
    }
    const Json* Find(const Index& index, const std::string& name) const {
        auto found = index.find(Key(name));
        if (found == index.end()) return nullptr;
        return found->second->is_null() && !exact ? nullptr : found->second;
    }

    std::vector<Entry> members;
    bool exact = false;
    mutable std::vector<std::string> names;
};

}  // namespace game

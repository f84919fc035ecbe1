/*
 * Keeps the process-wide table of class records and uses the records to create, read, write, copy
 * and clone objects. Registration adds records through Types::Add, and later lookups by name or by
 * C++ type go through two maps over the same records. A record finds its base through Types::Find
 * at the time of the question, so a class may register before its base does. Reading reports its
 * faults through the ReadContext, while Types::Create and Asset::Clone throw.
 */
#include "engine/content/type_info.h"
#include "engine/content/content_use.h"
#include "engine/content/link.h"

#include "engine/base/maths.h"

#include <boost/core/demangle.hpp>

#include <algorithm>
#include <map>

namespace engine {
namespace {

// The vector owns the records and both maps hold plain pointers to them. These stay valid as the
// vector grows, because each record is allocated on its own.
struct Registry {
    std::vector<std::unique_ptr<TypeRecord>> records;
    std::map<std::string, TypeRecord*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeRecord*> byType;
};

// A function-local static is built on first use, so registrations in different .cpp files can add
// to it before main in whatever order they run.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Escapes one key for a JSON Pointer, where '/' separates the keys: "a/b~c" becomes "a~1b~0c".
// Going through the key once, character by character, keeps the '~' of a new "~1" from being
// escaped again.
std::string EscapePointer(const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

// The registry.

TypeRecord& Types::Add(std::string name, std::type_index type) {
    auto& registry = TheRegistry();
    // Checked before anything is stored, so a repeated name throws and leaves the registry as it
    // was.
    if (registry.byName.contains(name)) throw Error("class registered twice: " + name);
    auto& record = *registry.records.emplace_back(std::make_unique<TypeRecord>());
    record.name = std::move(name);
    record.type = type;
    registry.byName.emplace(record.name, &record);
    registry.byType.emplace(type, &record);
    return record;
}

const TypeRecord* Types::Find(std::string_view name) {
    auto& registry = TheRegistry();
    // The map's std::less<> compares a string_view directly, so the lookup builds no string.
    auto found = registry.byName.find(name);
    return found == registry.byName.end() ? nullptr : found->second;
}

const TypeRecord* Types::Find(std::type_index type) {
    auto& registry = TheRegistry();
    auto found = registry.byType.find(type);
    return found == registry.byType.end() ? nullptr : found->second;
}

// Follows the name map, so the records come sorted by name, whatever order the classes registered
// in.
std::vector<const TypeRecord*> Types::All() {
    std::vector<const TypeRecord*> all;
    for (const auto& [name, record] : TheRegistry().byName)
        all.push_back(record);
    return all;
}

std::shared_ptr<Object> Types::Create(std::string_view name) {
    const TypeRecord* record = Find(name);
    if (!record) throw Error("no class named '" + std::string(name) + "'");
    // The factory is also empty for a class without a default constructor, not just for an
    // abstract one.
    if (!record->factory) throw Error("class '" + std::string(name) + "' cannot be made on its own");
    return record->factory();
}

// One record.

const TypeRecord* TypeRecord::Base() const {
    // typeid(void) marks a root class. A base that was named but never registered gives nullptr
    // too, which ends every walk up the chain at that point.
    return baseType == typeid(void) ? nullptr : Types::Find(baseType);
}

bool TypeRecord::IsA(const TypeRecord& other) const {
    for (const TypeRecord* record = this; record; record = record->Base())
        if (record == &other) return true;
    return false;
}

// Collects the chain from this class up, then goes through it backwards: for C derived from B
// derived from A, the chain is C, B, A and the fields come out as A's, B's, C's. The pointers lead
// into the records' own vectors, so adding a field to a record may invalidate them.
std::vector<const FieldRecord*> TypeRecord::AllFields() const {
    std::vector<const TypeRecord*> chain;
    for (const TypeRecord* record = this; record; record = record->Base())
        chain.push_back(record);
    std::vector<const FieldRecord*> all;
    for (auto record = chain.rbegin(); record != chain.rend(); ++record)
        for (const auto& field : (*record)->fields)
            all.push_back(&field);
    return all;
}

// Searches from this class up, so a subclass field hides a base field of the same name here, while
// AllFields lists both.
const FieldRecord* TypeRecord::FindField(std::string_view fieldName) const {
    for (const TypeRecord* record = this; record; record = record->Base())
        for (const auto& field : record->fields)
            if (field.name == fieldName) return &field;
    return nullptr;
}

const std::function<void(Object&)>* TypeRecord::FindHandler(std::string_view handlerName) const {
    for (const TypeRecord* record = this; record; record = record->Base())
        for (const auto& [name, handler] : record->handlers)
            if (name == handlerName) return &handler;
    return nullptr;
}

std::vector<std::type_index> TypeRecord::Requirements() const {
    std::vector<const TypeRecord*> chain;
    for (const TypeRecord* record = this; record; record = record->Base())
        chain.push_back(record);
    std::vector<std::type_index> all;
    // The first mention keeps its place: a base that needs X, Y and a subclass that needs Y, Z
    // give X, Y, Z.
    for (auto record = chain.rbegin(); record != chain.rend(); ++record)
        for (const auto& type : (*record)->requirements)
            if (std::find(all.begin(), all.end(), type) == all.end()) all.push_back(type);
    return all;
}

// The nearest class that lists the interface wins. The result points at the interface part of the
// object, whose address may differ from the object's own, so it may be cast back only to that
// interface type.
void* TypeRecord::CastTo(Object& object, std::type_index interfaceType) const {
    for (const TypeRecord* record = this; record; record = record->Base())
        for (const auto& [type, cast] : record->interfaces)
            if (type == interfaceType) return cast(object);
    return nullptr;
}

// Gives nullptr for a null object, an unregistered class and a class that does not list the
// interface. Unlike InterfaceOf, it has no dynamic_cast to fall back on for unregistered classes.
void* InterfaceOfObject(Object* object, const std::type_info& interfaceType) {
    if (!object) return nullptr;
    if (const TypeRecord* record = Types::Of(*object))
        return record->CastTo(*object, std::type_index(interfaceType));
    return nullptr;
}

std::string ReadableTypeName(const std::type_info& type) {
    return boost::core::demangle(type.name());
}

std::string Object::ClassName() const {
    if (const TypeRecord* record = Types::Of(*this)) return record->name;
    return ReadableTypeName(typeid(*this));
}

// Reading and writing fields.

std::string ReadContext::PathText() const {
    // An empty path gives an empty text, which in a JSON Pointer means the whole document; the
    // keys "a" and "0" give "/a/0".
    std::string text;
    for (const auto& key : path)
        text += "/" + EscapePointer(key);
    return text;
}

void ReadContext::Fail(const std::string& message) {
    Fail(path, message);
}

void ReadContext::Fail(const std::vector<std::string>& at, const std::string& message) {
    std::string text;
    for (const auto& key : at)
        text += "/" + EscapePointer(key);
    // Without a list of issues the first fault throws. With one, Fail returns normally, so the
    // caller must itself return or skip the bad value.
    if (!issues) throw ContentError(file, text, message);
    issues->push_back({file, text, message});
}

void ReadContext::Link() {
    // Moving the list out first lets a running link add new ones without disturbing this loop;
    // those wait for the next call.
    auto pending = std::move(links);
    links.clear();
    for (auto& link : pending)
        link();
}

void ReadFields(const TypeRecord& type, void* owner, const nlohmann::ordered_json& value,
                ReadContext& context, std::initializer_list<std::string_view> reservedKeys) {
    // The JSON's keys drive the reading, not the field list, so a field that the JSON leaves out
    // keeps the value it already had.
    if (!value.is_object()) return context.Fail("expected an object");
    for (const auto& [key, item] : value.items()) {
        if (std::find(reservedKeys.begin(), reservedKeys.end(), key) != reservedKeys.end()) continue;
        ReadContext::Scope scope(context, key);
        const FieldRecord* field = type.FindField(key);
        if (!field) {
            context.Fail("unknown key '" + key + "' for " + type.name);
            continue;
        }
        field->read(owner, item, context);
    }
}

nlohmann::ordered_json WriteFields(const TypeRecord& type, const void* owner) {
    auto object = nlohmann::ordered_json::object();
    // Base fields come first, so where a subclass repeats a name its value replaces the base's.
    for (const FieldRecord* field : type.AllFields())
        object[field->name] = field->write(owner);
    return object;
}

void CopyFields(const TypeRecord& type, void* target, const void* source, CopyContext& context) {
    for (const FieldRecord* field : type.AllFields())
        field->copy(target, source, context);
}

std::shared_ptr<Object> ReadInlineAsset(const nlohmann::ordered_json& value, const TypeRecord* defaultType,
                                        ReadContext& context) {
    const TypeRecord* type = defaultType;
    // find gives end() for a value that is not an object, so such a value goes on with defaultType
    // and is reported by ReadFields.
    if (auto found = value.find("type"); found != value.end()) {
        if (!found->is_string()) {
            context.Fail("expected the name of a class at 'type'");
            return nullptr;
        }
        type = Types::Find(found->get<std::string>());
        // A named class must be the default class or derive from it, since the caller expects an
        // object of that kind.
        if (!type || (defaultType && !type->IsA(*defaultType))) {
            context.Fail("no suitable class '" + found->get<std::string>() + "'");
            return nullptr;
        }
    }
    if (!type || !type->factory) {
        context.Fail("an inline asset needs a 'type'");
        return nullptr;
    }
    auto made = type->factory();
    NoteContentClassRead(type->name);
    // The key "type" has already chosen the class; without the reservation it would be looked up
    // as a field.
    ReadFields(*type, type->Self(*made), value, context, {"type"});
    return made;
}

nlohmann::ordered_json WriteInlineAsset(const Object& asset) {
    const TypeRecord* type = Types::Of(asset);
    if (!type) return nullptr;
    auto object = WriteFields(*type, type->Self(asset));
    // Set after the fields, so it stands last among new keys and replaces the value of a field
    // with the same name.
    object["type"] = type->name;
    return object;
}

namespace codec_detail {
const TypeRecord* RecordOf(std::type_index type) {
    return Types::Find(type);
}
}  // namespace codec_detail

void FieldCodec<glm::vec4>::Read(const nlohmann::ordered_json& value, glm::vec4& target,
                                 ReadContext& context) {
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        unsigned parts[4] = {0, 0, 0, 255};
        const bool six = text.size() == 7, eight = text.size() == 9;
        // Checking every digit here keeps std::stoul below from throwing on bad text.
        if (text.empty() || text[0] != '#' || !(six || eight) ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return context.Fail("expected a colour such as \"#4f6b45\"");
        // Pair i starts at 1 + 2 * i: "#4f6b45" gives 79, 107 and 69, or about 0.31, 0.42 and 0.27
        // after the division. With six digits alpha keeps its 255 and the colour is opaque.
        for (int i = 0; i < (eight ? 4 : 3); ++i)
            parts[i] = std::stoul(text.substr(1 + 2 * i, 2), nullptr, 16);
        target = glm::vec4(parts[0], parts[1], parts[2], parts[3]) / 255.0f;
        return;
    }
    VectorCodec<4, glm::vec4>::Read(value, target, context);
}

void FieldCodec<glm::quat>::Read(const nlohmann::ordered_json& value, glm::quat& target,
                                 ReadContext& context) {
    if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
        value[2].is_number()) {
        target = EulerToQuat(glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>()));
        return;
    }
    if (value.is_array() && value.size() == 4) {
        glm::vec4 raw;
        VectorCodec<4, glm::vec4>::Read(value, raw, context);
        // raw holds w last, while the glm::quat constructor takes it first. Normalizing lets
        // rounded numbers in content still give a unit rotation.
        target = glm::normalize(glm::quat(raw.w, raw.x, raw.y, raw.z));
        return;
    }
    context.Fail("expected three angles in degrees");
}

// Makes a new object of the exact class and copies only its registered fields; other members stay
// as the constructor left them, apart from contentPath, which is set by hand.
std::shared_ptr<Asset> Asset::Clone() const {
    const TypeRecord* type = Types::Of(*this);
    if (!type || !type->factory) throw Error("cannot clone an unregistered asset");
    auto copy = std::static_pointer_cast<Asset>(type->factory());
    CopyContext context;
    CopyFields(*type, type->Self(*copy), type->Self(*this), context);
    copy->contentPath = contentPath;
    return copy;
}

ENGINE_REGISTER(Asset, void);

}  // namespace engine

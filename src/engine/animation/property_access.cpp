/*
 * Resolves a field name to a handle that reads and writes that field as a float, through a
 * registered pointer getter or else through the field's JSON read and write functions. Find does
 * the lookups by name once; the handle keeps the route but not the object, so Get and Set must be
 * given an object of the class it was found for.
 */
#include "engine/animation/property_access.h"

#include "engine/base/numeric.h"
#include "engine/content/type_info.h"

#include <nlohmann/json.hpp>

#include <map>

namespace engine {
namespace {

using DirectMap = std::map<std::pair<std::type_index, std::string>, FloatProperty::Direct, std::less<>>;

/// Filled before main by the classes' registrations, like the class registry itself.
DirectMap& DirectAccess() {
    // Built on first use, so registrations that run during static initialisation find a ready map
    // whatever order the source files start in.
    static DirectMap access;
    return access;
}

}  // namespace

// Registering the same class and field again replaces the earlier accessor.
void FloatProperty::RegisterDirect(std::type_index type, std::string field, Direct access) {
    DirectAccess()[{type, std::move(field)}] = std::move(access);
}

FloatProperty FloatProperty::Find(Object& object, std::string_view field) {
    FloatProperty found;
    const TypeRecord* exact = Types::Of(object);
    // Goes from the object's own class up through its bases, so the most derived registration of a
    // name wins, and any direct accessor wins over the JSON route.
    for (const TypeRecord* record = exact; record; record = record->Base()) {
        if (auto direct = DirectAccess().find(std::pair{record->type, std::string(field)});
            direct != DirectAccess().end()) {
            found.direct = direct->second;
            return found;
        }
    }
    if (!exact) return found;
    for (const FieldRecord* record : exact->AllFields())
        if (record->name == field) {
            // Only numbers: a clip's keys are numbers.
            const auto value = record->write(exact->Self(object));
            if (!value.is_number()) return found;
            found.record = record;
            found.type = exact;
            return found;
        }
    return found;
}

float FloatProperty::Get(Object& object) const {
    if (direct) return *direct(object);
    if (!record) return 0;
    const auto value = record->write(type->Self(object));
    return value.is_number() ? value.get<float>() : 0.0f;
}

void FloatProperty::Set(Object& object, float value) const {
    if (direct) {
        *direct(object) = value;
        return;
    }
    if (!record) return;
    ReadContext context;
    context.file = "an animation";
    // A whole-number field takes the value truncated toward zero, as a keyed count should.
    const auto current = record->write(type->Self(object));
    // The codec gets the kind of number the field writes now: 2.7 reaches a whole-number field as
    // 2 and a float field as 2.7.
    if (current.is_number_integer())
        record->read(type->Self(object), nlohmann::ordered_json(ToInt64(value)), context);
    else
        record->read(type->Self(object), nlohmann::ordered_json(value), context);
}

bool IsOfClassNamed(const Object& object, std::string_view className) {
    for (const TypeRecord* record = Types::Of(object); record; record = record->Base())
        if (record->name == className) return true;
    return false;
}

}  // namespace engine

#pragma once
#include "engine/scene/object.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

struct FieldRecord;
class TypeRecord;

/// Reads and writes one number field of one object for a clip: directly when its class made the
/// field animatable, else through the field's JSON codec.
class FloatProperty {
public:
    using Direct = std::function<float*(Object&)>;

    /// The field `field` of `object`'s class or of one of its bases; empty when there is none.
    static FloatProperty Find(Object& object, std::string_view field);
    /// Makes a float field of a class quick to animate; call it from the class's registration.
    static void RegisterDirect(std::type_index type, std::string field, Direct access);

    explicit operator bool() const { return direct || record; }
    float Get(Object& object) const;
    void Set(Object& object, float value) const;

private:
    Direct direct;
    const FieldRecord* record = nullptr;
    const TypeRecord* type = nullptr;
};

/// `static const AnimatableFloat<Light> intensity("intensity", &Light::intensity);` in a class's
/// .cpp lets clips set that field without going through JSON.
template <typename T>
struct AnimatableFloat {
    AnimatableFloat(std::string field, float T::* member) {
        FloatProperty::RegisterDirect(typeid(T), std::move(field), [member](Object& object) {
            return &(static_cast<T&>(object).*member);
        });
    }
};

/// Whether `object`'s class or one of its registered bases is named `className`.
bool IsOfClassNamed(const Object& object, std::string_view className);

}  // namespace engine

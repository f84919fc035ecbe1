#pragma once
#include "engine/base/errors.h"
#include "engine/scene/object.h"

#include <typeinfo>

namespace engine {

/// The object seen as the interface, when its registered class implements it (`InterfaceOf`, for
/// code that does not include the type registry).
void* InterfaceOfObject(Object* object, const std::type_info& interfaceType);

/// A reference to an object of the same scene or template, written as its path like a `Ref`, and
/// seen through an interface `I` that the object's class implements (`TypeInfo::Implements<I>`).
/// It lets a class hold an object whose class it cannot know, from a layer above its own: the path
/// must name an object that implements `I`, or content is refused (engine/content/link_codec.h,
/// which the class's `Describe` includes).
template <typename I>
class Link {
public:
    Link() = default;
    template <typename T>
    Link(const Ref<T>& target) : object(target) {}

    /// The object as `I`, or nullptr when it is gone or empty.
    I* Get() const { return static_cast<I*>(InterfaceOfObject(object.Get(), typeid(I))); }
    I* operator->() const {
        if (I* found = Get()) return found;
        throw NullReferenceError("the linked object is gone");
    }
    explicit operator bool() const { return Get() != nullptr; }
    /// The object itself, for comparisons and tests.
    const Ref<Object>& Target() const { return object; }

private:
    Ref<Object> object;
};

}  // namespace engine

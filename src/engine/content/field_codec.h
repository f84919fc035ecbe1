#pragma once
#include "engine/base/errors.h"
#include "engine/content/asset.h"
#include "engine/scene/object.h"

#include <boost/describe/enum.hpp>
#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class TypeRecord;

/// One fault found while reading content.
struct ContentIssue {
    std::string file;
    std::string path;
    std::string message;
    std::string Text() const { return file + ": " + (path.empty() ? "/" : path) + ": " + message; }
};

/// Where assets named by path come from while content is read.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    /// The asset at this content path ("data/items/medkit"), loaded on first use; nullptr when
    /// there is none.
    virtual std::shared_ptr<Object> FindAsset(std::string_view path) = 0;
};

/// The state of one read of a content file: where in it we are, what went wrong, and the
/// references that are linked once every object of the file exists.
class ReadContext {
public:
    std::string file;
    std::vector<std::string> path;
    /// Faults are collected here; without a list the first fault throws a ContentError.
    std::vector<ContentIssue>* issues = nullptr;
    AssetSource* assets = nullptr;
    /// Finds the object that a reference names ("child/grandchild", from `referenceBase`),
    /// accepted by the filter.
    std::function<Object*(Object* base, std::string_view, const std::function<bool(Object*)>&)> resolve;
    /// What reference paths start from while fields are read: the root of the template at hand.
    Object* referenceBase = nullptr;
    /// Reference links, run after every object of the file has been made.
    std::vector<std::function<void()>> links;

    std::string PathText() const;
    void Fail(const std::string& message);
    void Fail(const std::vector<std::string>& at, const std::string& message);
    /// Runs the links in order and clears them.
    void Link();

    /// Enters a key or an index of the JSON for the lifetime of the scope.
    class Scope {
    public:
        Scope(ReadContext& context, std::string key) : context(context) {
            context.path.push_back(std::move(key));
        }
        ~Scope() { context.path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& context;
    };
};

/// The objects of a copy, by the original's slot: references to these are redirected to their
/// copies, all others are kept.
struct CopyContext {
    std::unordered_map<std::uint32_t, Object*> copies;

    template <typename T>
    Ref<T> Map(const Ref<T>& original) const {
        if (T* object = original.Get()) {
            auto found = copies.find(object->Slot());
            if (found != copies.end()) return Ref<T>(static_cast<T*>(found->second));
        }
        return original;
    }
};

/// Reads an object's listed fields from a JSON object; unknown keys are faults.
void ReadFields(const TypeRecord& type, void* owner, const nlohmann::ordered_json& value,
                ReadContext& context, std::initializer_list<std::string_view> reservedKeys = {});
nlohmann::ordered_json WriteFields(const TypeRecord& type, const void* owner);
void CopyFields(const TypeRecord& type, void* target, const void* source, CopyContext& context);

/// Makes an asset from an inline JSON object with a "type" key (or of the default class).
std::shared_ptr<Object> ReadInlineAsset(const nlohmann::ordered_json& value, const TypeRecord* defaultType,
                                        ReadContext& context);

nlohmann::ordered_json WriteInlineAsset(const Object& asset);

namespace codec_detail {
const TypeRecord* RecordOf(std::type_index type);
template <typename T>
bool IsSetDefault(const T&) {
    return true;
}
}  // namespace codec_detail

/// How one kind of value is read from content, written back, copied and checked. Specialised
/// below for the kinds that fields may have.
template <typename T, typename = void>
struct FieldCodec;

template <typename T>
struct BasicCodec {
    static void Copy(T& target, const T& source, CopyContext&) { target = source; }
    static bool IsSet(const T&) { return true; }
    static bool IsZero(const T&) { return false; }
    static void CollectTexts(const T&, std::vector<std::string>&) {}
};

template <>
struct FieldCodec<bool> : BasicCodec<bool> {
    static void Read(const nlohmann::ordered_json& value, bool& target, ReadContext& context) {
        if (!value.is_boolean()) return context.Fail("expected true or false");
        target = value.get<bool>();
    }
    static nlohmann::ordered_json Write(bool value) { return value; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : BasicCodec<T> {
    static void Read(const nlohmann::ordered_json& value, T& target, ReadContext& context) {
        if (value.is_number_integer()) {
            if (value.is_number_unsigned()) {
                const auto number = value.get<std::uint64_t>();
                if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return context.Fail("number out of range");
                target = static_cast<T>(number);
                return;
            }
            const auto number = value.get<std::int64_t>();
            if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (number > 0 && static_cast<std::uint64_t>(number) >
                                   static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return context.Fail("number out of range");
            target = static_cast<T>(number);
            return;
        }
        context.Fail("expected a whole number");
    }
    static nlohmann::ordered_json Write(T value) { return value; }
    static bool IsZero(T value) { return value == 0; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : BasicCodec<T> {
    static void Read(const nlohmann::ordered_json& value, T& target, ReadContext& context) {
        if (!value.is_number()) return context.Fail("expected a number");
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<T>::max())
            return context.Fail("expected a finite number");
        target = static_cast<T>(number);
    }
    static nlohmann::ordered_json Write(T value) { return value; }
    static bool IsZero(T value) { return value == 0; }
};

template <>
struct FieldCodec<std::string> : BasicCodec<std::string> {
    static void Read(const nlohmann::ordered_json& value, std::string& target, ReadContext& context) {
        if (!value.is_string()) return context.Fail("expected a text");
        target = value.get<std::string>();
    }
    static nlohmann::ordered_json Write(const std::string& value) { return value; }
    static bool IsSet(const std::string& value) { return !value.empty(); }
    static void CollectTexts(const std::string& value, std::vector<std::string>& found) {
        if (!value.empty()) found.push_back(value);
    }
};

/// Enumerations described with BOOST_DESCRIBE_ENUM are read by name (or number).
template <typename T>
struct FieldCodec<T,
                  std::enable_if_t<std::is_enum_v<T> && boost::describe::has_describe_enumerators<T>::value>>
    : BasicCodec<T> {
    static void Read(const nlohmann::ordered_json& value, T& target, ReadContext& context) {
        if (value.is_string()) {
            const auto text = value.get<std::string>();
            if (!boost::describe::enum_from_string(text.c_str(), target))
                context.Fail("unknown value '" + text + "'");
            return;
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            bool known = false;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
                [&](auto entry) { known = known || static_cast<std::int64_t>(entry.value) == number; });
            if (!known) return context.Fail("no such value: " + std::to_string(number));
            target = static_cast<T>(number);
            return;
        }
        context.Fail("expected a name");
    }
    static nlohmann::ordered_json Write(T value) {
        return std::string(boost::describe::enum_to_string(value, "?"));
    }
};

template <int N, typename V>
struct VectorCodec : BasicCodec<V> {
    static void Read(const nlohmann::ordered_json& value, V& target, ReadContext& context) {
        if (!value.is_array() || value.size() != N)
            return context.Fail("expected " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!value[i].is_number()) return context.Fail("expected " + std::to_string(N) + " numbers");
            target[i] = value[i].template get<float>();
        }
    }
    static nlohmann::ordered_json Write(const V& value) {
        auto array = nlohmann::ordered_json::array();
        for (int i = 0; i < N; ++i)
            array.push_back(value[i]);
        return array;
    }
    static bool IsZero(const V& value) { return value == V(0); }
};
template <>
struct FieldCodec<glm::vec2> : VectorCodec<2, glm::vec2> {};
template <>
struct FieldCodec<glm::vec3> : VectorCodec<3, glm::vec3> {};
/// Four numbers, or a colour as "#rrggbb" or "#rrggbbaa".
template <>
struct FieldCodec<glm::vec4> : VectorCodec<4, glm::vec4> {
    static void Read(const nlohmann::ordered_json& value, glm::vec4& target, ReadContext& context);
};
template <>
struct FieldCodec<glm::ivec2> : BasicCodec<glm::ivec2> {
    static void Read(const nlohmann::ordered_json& value, glm::ivec2& target, ReadContext& context) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
            !value[1].is_number_integer())
            return context.Fail("expected 2 whole numbers");
        target = {value[0].get<int>(), value[1].get<int>()};
    }
    static nlohmann::ordered_json Write(const glm::ivec2& value) { return {value.x, value.y}; }
};
/// Three angles in degrees (about x, y and z), or a quaternion as x, y, z, w.
template <>
struct FieldCodec<glm::quat> : BasicCodec<glm::quat> {
    static void Read(const nlohmann::ordered_json& value, glm::quat& target, ReadContext& context);
    static nlohmann::ordered_json Write(const glm::quat& value) {
        return {value.x, value.y, value.z, value.w};
    }
};

template <typename T>
struct FieldCodec<std::optional<T>> {
    static void Read(const nlohmann::ordered_json& value, std::optional<T>& target, ReadContext& context) {
        if (value.is_null()) {
            target.reset();
            return;
        }
        // Read in place: references inside are linked to it later.
        target.emplace();
        FieldCodec<T>::Read(value, *target, context);
    }
    static nlohmann::ordered_json Write(const std::optional<T>& value) {
        return value ? FieldCodec<T>::Write(*value) : nlohmann::ordered_json();
    }
    static void Copy(std::optional<T>& target, const std::optional<T>& source, CopyContext& context) {
        if (!source) {
            target.reset();
            return;
        }
        T inner{};
        FieldCodec<T>::Copy(inner, *source, context);
        target = std::move(inner);
    }
    static bool IsSet(const std::optional<T>& value) { return value.has_value(); }
    static bool IsZero(const std::optional<T>&) { return false; }
    static void CollectTexts(const std::optional<T>& value, std::vector<std::string>& found) {
        if (value) FieldCodec<T>::CollectTexts(*value, found);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::ordered_json& value, std::vector<T>& target, ReadContext& context) {
        if (!value.is_array()) return context.Fail("expected a list");
        target.clear();
        target.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            ReadContext::Scope scope(context, std::to_string(i));
            FieldCodec<T>::Read(value[i], target.emplace_back(), context);
        }
    }
    static nlohmann::ordered_json Write(const std::vector<T>& value) {
        auto array = nlohmann::ordered_json::array();
        for (const auto& item : value)
            array.push_back(FieldCodec<T>::Write(item));
        return array;
    }
    static void Copy(std::vector<T>& target, const std::vector<T>& source, CopyContext& context) {
        target.clear();
        target.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            FieldCodec<T>::Copy(target[i], source[i], context);
    }
    static bool IsSet(const std::vector<T>& value) { return !value.empty(); }
    static bool IsZero(const std::vector<T>&) { return false; }
    static void CollectTexts(const std::vector<T>& value, std::vector<std::string>& found) {
        for (const auto& item : value)
            FieldCodec<T>::CollectTexts(item, found);
    }
};

/// Reads the path of an object of the same scene or template ("." for the root itself,
/// "arm_r/hand"): once every object of the file is made, `link` gets the first object at the path
/// that `accepts` takes. A null clears the target through `link(nullptr)` at once.
template <typename Accepts, typename LinkTo>
void ReadObjectPath(const nlohmann::ordered_json& value, ReadContext& context, Accepts accepts, LinkTo link) {
    if (value.is_null()) return link(nullptr);
    if (!value.is_string()) return context.Fail("expected the path of an object");
    if (!context.resolve) return context.Fail("references to objects are not allowed here");
    context.links.push_back([&context, accepts, link, path = value.get<std::string>(), at = context.path,
                             base = context.referenceBase] {
        Object* found = context.resolve(base, path, accepts);
        if (!found) return context.Fail(at, "nothing suitable at '" + path + "'");
        link(found);
    });
}

/// A reference to a node or component of the same scene or template, written as its path from
/// the root.
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::ordered_json& value, Ref<T>& target, ReadContext& context) {
        ReadObjectPath(
            value, context, [](Object* object) { return dynamic_cast<T*>(object) != nullptr; },
            [&target](Object* found) { target = Ref<T>(dynamic_cast<T*>(found)); });
    }
    static nlohmann::ordered_json Write(const Ref<T>&) { return nullptr; }
    static void Copy(Ref<T>& target, const Ref<T>& source, CopyContext& context) {
        target = context.Map(source);
    }
    static bool IsSet(const Ref<T>& value) { return static_cast<bool>(value); }
    static bool IsZero(const Ref<T>&) { return false; }
    static void CollectTexts(const Ref<T>&, std::vector<std::string>&) {}
};

/// A shared asset: the content path of an asset file, or an inline object.
template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static void Read(const nlohmann::ordered_json& value, std::shared_ptr<T>& target, ReadContext& context) {
        if (value.is_null()) {
            target.reset();
            return;
        }
        std::shared_ptr<Object> made;
        if (value.is_string()) {
            if (!context.assets) return context.Fail("assets cannot be named here");
            made = context.assets->FindAsset(value.get<std::string>());
            if (!made) return context.Fail("no asset '" + value.get<std::string>() + "'");
        } else if (value.is_object()) {
            made = ReadInlineAsset(value, codec_detail::RecordOf(typeid(T)), context);
            if (!made) return;
        } else {
            return context.Fail("expected the path of an asset or an object");
        }
        auto typed = std::dynamic_pointer_cast<T>(made);
        if (!typed) return context.Fail("the asset is of the wrong kind");
        target = std::move(typed);
    }
    static nlohmann::ordered_json Write(const std::shared_ptr<T>& value) {
        if (!value) return nullptr;
        if constexpr (std::is_base_of_v<Asset, T>)
            if (!value->contentPath.empty()) return value->contentPath;
        return WriteInlineAsset(*value);
    }
    static void Copy(std::shared_ptr<T>& target, const std::shared_ptr<T>& source, CopyContext&) {
        target = source;
    }
    static bool IsSet(const std::shared_ptr<T>& value) { return value != nullptr; }
    static bool IsZero(const std::shared_ptr<T>&) { return false; }
    static void CollectTexts(const std::shared_ptr<T>&, std::vector<std::string>&) {}
};

}  // namespace engine

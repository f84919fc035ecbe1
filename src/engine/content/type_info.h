#pragma once
#include "engine/content/field_codec.h"
#include "engine/scene/object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// One field that content may set: how to read it from JSON, write it back, copy it between two
/// objects of the class, and check it.
struct FieldRecord {
    std::string name;
    bool required = false;  ///< a reference that must not be empty, or a text that must not be blank
    bool nonZero = false;   ///< a number that something divides by
    bool textKey = false;   ///< a text that names a localized text key
    /// For a text that names a content file: the folder the file must lie in ("models/") and how
    /// the text becomes its path, with "{}" for the text ("{}.json", "clips/{}.animator.json").
    std::string namedFolder, namedFile;
    // Each takes the owner as a pointer to its own class (see TypeRecord::Self).
    std::function<void(void*, const nlohmann::ordered_json&, ReadContext&)> read;
    std::function<nlohmann::ordered_json(const void*)> write;
    std::function<void(void*, const void*, CopyContext&)> copy;
    /// For checks: whether the value counts as set (references found, texts not empty).
    std::function<bool(const void*)> isSet;
    std::function<bool(const void*)> isZero;
    std::function<void(const void*, std::vector<std::string>&)> texts;
    /// Checks the rules of the fields of the records that the field holds.
    std::function<void(const void*, ReadContext&)> checkNested;
};

/// The rules of the fields of records held by a field; none for plain values.
template <typename M, typename = void>
struct NestedRules {
    static constexpr bool any = false;
    static void Check(const M&, ReadContext&) {}
};

/// What the engine knows of one registered class: its exact name, its base, how to make one, its
/// fields, the handlers a button may call, the components it needs beside it and the interfaces
/// it can be seen as.
class TypeRecord {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::shared_ptr<Object>()> factory;  ///< empty for abstract classes
    /// The object as a pointer to this class, which the field functions take.
    std::function<void*(Object&)> self;
    std::vector<FieldRecord> fields;  ///< this class's own, in listed order
    std::vector<std::pair<std::string, std::function<void(Object&)>>> handlers;
    std::vector<std::type_index> requirements;  ///< this class's own
    std::vector<std::pair<std::type_index, std::function<void*(Object&)>>> interfaces;

    /// The registered base class, or nullptr.
    const TypeRecord* Base() const;
    bool IsA(const TypeRecord& other) const;
    void* Self(Object& object) const { return self(object); }
    const void* Self(const Object& object) const { return self(const_cast<Object&>(object)); }
    /// Every field, the base's first.
    std::vector<const FieldRecord*> AllFields() const;
    const FieldRecord* FindField(std::string_view fieldName) const;
    /// A handler of this class or a base, or nullptr.
    const std::function<void(Object&)>* FindHandler(std::string_view handlerName) const;
    /// The requirements of this class and all its bases, without repeats, the base's first.
    std::vector<std::type_index> Requirements() const;
    /// The object seen as the interface, or nullptr when the class does not implement it.
    void* CastTo(Object& object, std::type_index interfaceType) const;
};

/// A class's name as written in C++ ("engine::Theme"), for messages.
std::string ReadableTypeName(const std::type_info& type);

/// The registry of classes. Registration happens before main, in each class's own .cpp.
class Types {
public:
    static const TypeRecord* Find(std::string_view name);
    static const TypeRecord* Find(std::type_index type);
    template <typename T>
    static const TypeRecord& Of() {
        if (const TypeRecord* record = Find(std::type_index(typeid(T)))) return *record;
        throw Error("class not registered: " + ReadableTypeName(typeid(T)));
    }
    /// The record of an object's exact class (nullptr for unregistered classes).
    static const TypeRecord* Of(const Object& object) { return Find(std::type_index(typeid(object))); }
    static std::vector<const TypeRecord*> All();
    /// Makes an object of the named class; throws for unknown or abstract classes.
    static std::shared_ptr<Object> Create(std::string_view name);

    static TypeRecord& Add(std::string name, std::type_index type);
};

/// The builder that a class's `Describe` fills in.
template <typename T>
class TypeInfo {
public:
    explicit TypeInfo(TypeRecord& record) : record(record) {}

    class FieldBuilder {
    public:
        explicit FieldBuilder(FieldRecord& field) : field(field) {}
        FieldBuilder& Required() {
            field.required = true;
            return *this;
        }
        FieldBuilder& NonZero() {
            field.nonZero = true;
            return *this;
        }
        FieldBuilder& TextKey() {
            field.textKey = true;
            return *this;
        }
        /// The text names a file below `folder`, found at `file` with "{}" for the text: a name
        /// with no such file is a fault of the file that holds it.
        FieldBuilder& NamesFile(std::string folder, std::string file = "{}.json") {
            field.namedFolder = std::move(folder);
            field.namedFile = std::move(file);
            return *this;
        }

    private:
        FieldRecord& field;
    };

    template <typename M>
    FieldBuilder Field(std::string name, M T::* member) {
        return Add<M>(std::move(name), [member](auto& owner) -> auto& { return owner.*member; });
    }

    /// A field of a record that the class holds, listed under a name of the class's own, as though
    /// it stood in the class: content keeps its flat keys while the code groups the fields.
    template <typename R, typename M>
    FieldBuilder Field(std::string name, R T::* holder, M R::* member) {
        return Add<M>(std::move(name),
                      [holder, member](auto& owner) -> auto& { return (owner.*holder).*member; });
    }

    /// A method that a button or an animation event may call by name.
    void Handler(std::string name, void (T::*method)()) {
        record.handlers.emplace_back(std::move(name),
                                     [method](Object& object) { (static_cast<T&>(object).*method)(); });
    }

    /// Components of these classes must stand on the same node (or be up first, for the game's
    /// vital components); inherited by subclasses.
    template <typename... Components>
    void Requires() {
        (record.requirements.emplace_back(typeid(Components)), ...);
    }

    /// The class can be seen as the interface I.
    template <typename I>
    void Implements() {
        record.interfaces.emplace_back(
            typeid(I), [](Object& object) -> void* { return static_cast<I*>(&static_cast<T&>(object)); });
    }

private:
    /// `access` gives the field of an owner, const or not.
    template <typename M, typename Access>
    FieldBuilder Add(std::string name, Access access) {
        FieldRecord& field = record.fields.emplace_back();
        field.name = std::move(name);
        field.read = [access](void* owner, const nlohmann::ordered_json& value, ReadContext& context) {
            FieldCodec<M>::Read(value, access(*static_cast<T*>(owner)), context);
        };
        field.write = [access](const void* owner) {
            return FieldCodec<M>::Write(access(*static_cast<const T*>(owner)));
        };
        field.copy = [access](void* target, const void* source, CopyContext& context) {
            FieldCodec<M>::Copy(access(*static_cast<T*>(target)), access(*static_cast<const T*>(source)),
                                context);
        };
        field.isSet = [access](const void* owner) {
            return FieldCodec<M>::IsSet(access(*static_cast<const T*>(owner)));
        };
        field.isZero = [access](const void* owner) {
            return FieldCodec<M>::IsZero(access(*static_cast<const T*>(owner)));
        };
        field.texts = [access](const void* owner, std::vector<std::string>& found) {
            FieldCodec<M>::CollectTexts(access(*static_cast<const T*>(owner)), found);
        };
        if constexpr (NestedRules<M>::any)
            field.checkNested = [access](const void* owner, ReadContext& context) {
                NestedRules<M>::Check(access(*static_cast<const T*>(owner)), context);
            };
        return FieldBuilder(field);
    }

    TypeRecord& record;
};

/// Registers T under its name with its base class; the name is the C++ name without namespaces.
template <typename T, typename Base>
struct Registration {
    explicit Registration(const char* name) {
        TypeRecord& record = Types::Add(name, typeid(T));
        record.baseType = typeid(Base);
        record.self = [](Object& object) -> void* { return static_cast<T*>(&object); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            record.factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
        if constexpr (requires(TypeInfo<T>& info) { T::Describe(info); }) {
            TypeInfo<T> info(record);
            T::Describe(info);
        }
    }
};

/// The field list of a plain record: a struct that is not an object but has a `Describe`.
template <typename T>
const TypeRecord& RecordType() {
    static const TypeRecord record = [] {
        TypeRecord made;
        made.name = ReadableTypeName(typeid(T));
        made.type = typeid(T);
        TypeInfo<T> info(made);
        T::Describe(info);
        return made;
    }();
    return record;
}

template <typename T>
concept DescribedRecord =
    std::is_class_v<T> && !std::is_base_of_v<Object, T> && requires(TypeInfo<T>& info) { T::Describe(info); };

template <DescribedRecord T>
struct FieldCodec<T, void> {
    static void Read(const nlohmann::ordered_json& value, T& target, ReadContext& context) {
        if (!value.is_object()) return context.Fail("expected an object");
        ReadFields(RecordType<T>(), &target, value, context);
    }
    static nlohmann::ordered_json Write(const T& value) { return WriteFields(RecordType<T>(), &value); }
    static void Copy(T& target, const T& source, CopyContext& context) {
        CopyFields(RecordType<T>(), &target, &source, context);
    }
    static bool IsSet(const T&) { return true; }
    static bool IsZero(const T&) { return false; }
    static void CollectTexts(const T& value, std::vector<std::string>& found) {
        for (const auto& field : RecordType<T>().fields)
            field.texts(&value, found);
    }
};

/// Checks the rules that the field list gives (required, not zero, text keys, named files) on one
/// object or record, and on the records it holds; faults go to the context.
void CheckFieldRules(const TypeRecord& type, const void* owner, ReadContext& context);

template <DescribedRecord T>
struct NestedRules<T, void> {
    static constexpr bool any = true;
    static void Check(const T& value, ReadContext& context) {
        CheckFieldRules(RecordType<T>(), &value, context);
    }
};
template <typename T>
struct NestedRules<std::vector<T>, std::enable_if_t<NestedRules<T>::any>> {
    static constexpr bool any = true;
    static void Check(const std::vector<T>& values, ReadContext& context) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            ReadContext::Scope scope(context, std::to_string(i));
            NestedRules<T>::Check(values[i], context);
        }
    }
};
template <typename T>
struct NestedRules<std::optional<T>, std::enable_if_t<NestedRules<T>::any>> {
    static constexpr bool any = true;
    static void Check(const std::optional<T>& value, ReadContext& context) {
        if (value) NestedRules<T>::Check(*value, context);
    }
};

/// A value that holds the interface I of whatever object it refers to, as long as it lives.
template <typename I>
I* InterfaceOf(Object* object) {
    if (!object) return nullptr;
    if (const TypeRecord* record = Types::Of(*object))
        return static_cast<I*>(record->CastTo(*object, typeid(I)));
    return dynamic_cast<I*>(object);
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
/// In a class's .cpp: `ENGINE_REGISTER(LureBell, WorldComponent)`; `void` for a root class.
#define ENGINE_REGISTER(T, Base)                                                          \
    static const ::engine::Registration<T, Base> ENGINE_CONCAT(registration_, __LINE__) { \
        #T                                                                                \
    }

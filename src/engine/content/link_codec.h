#pragma once
#include "engine/content/link.h"
#include "engine/content/type_info.h"

#include <string>
#include <vector>

namespace engine {

template <typename I>
struct FieldCodec<Link<I>> {
    static void Read(const nlohmann::ordered_json& value, Link<I>& target, ReadContext& context) {
        if (value.is_null()) {
            target = {};
            return;
        }
        if (!value.is_string()) return context.Fail("expected the path of an object");
        if (!context.resolve) return context.Fail("references to objects are not allowed here");
        context.links.push_back([&target, &context, path = value.get<std::string>(), at = context.path,
                                 base = context.referenceBase] {
            Object* found =
                context.resolve(base, path, [](Object* object) { return InterfaceOf<I>(object) != nullptr; });
            if (!found) return context.Fail(at, "nothing suitable at '" + path + "'");
            target = Link<I>(Ref<Object>(found));
        });
    }
    static nlohmann::ordered_json Write(const Link<I>&) { return nullptr; }
    static void Copy(Link<I>& target, const Link<I>& source, CopyContext& context) {
        target = Link<I>(context.Map(source.Target()));
    }
    static bool IsSet(const Link<I>& value) { return static_cast<bool>(value); }
    static bool IsZero(const Link<I>&) { return false; }
    static void CollectTexts(const Link<I>&, std::vector<std::string>&) {}
};

}  // namespace engine

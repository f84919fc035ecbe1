/*
 * Reads a Link<I> field as a path to an object that can be seen as the interface I, and copies it
 * by mapping its target through the CopyContext.
 */
#pragma once
#include "engine/content/link.h"
#include "engine/content/type_info.h"

#include <string>
#include <vector>

namespace engine {

template <typename I>
struct FieldCodec<Link<I>> {
    static void Read(const nlohmann::ordered_json& value, Link<I>& target, ReadContext& context) {
        // The second callback holds target by reference, so the owner must not move before it
        // runs; a null result clears the link.
        ReadObjectPath(
            value, context, [](Object* object) { return InterfaceOf<I>(object) != nullptr; },
            [&target](Object* found) { target = found ? Link<I>(Ref<Object>(found)) : Link<I>(); });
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

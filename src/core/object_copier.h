#pragma once
#include "engine/content/type_info.h"

#include <memory>
#include <optional>

namespace game {

/// Deep copies of the game's described records by their one field list: every field the record
/// describes is copied, nested records and their own records too.
struct ObjectCopier {
    template <engine::DescribedRecord T>
    static T Clone(const T& source) {
        T copy;
        engine::CopyContext context;
        engine::FieldCodec<T>::Copy(copy, source, context);
        return copy;
    }
    /// None stays none.
    template <engine::DescribedRecord T>
    static std::optional<T> Clone(const T* source) {
        if (!source) return std::nullopt;
        return Clone(*source);
    }
};

}  // namespace game

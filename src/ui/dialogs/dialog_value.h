#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <variant>

namespace game {

/// What an opener hands a dialog and what the dialog hands back: nothing, a truth value, a whole
/// number, a real, a text, or any other record. A truth value is never read as a number.
using DialogValue = std::variant<std::monostate, bool, std::int32_t, float, std::string, std::any>;

/// The value as a T, or nullptr when it holds something else.
template <typename T>
const T* DialogValueAs(const DialogValue& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>) {
        return std::get_if<T>(&value);
    } else {
        const std::any* any = std::get_if<std::any>(&value);
        return any ? std::any_cast<T>(any) : nullptr;
    }
}

inline bool IsEmpty(const DialogValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

}  // namespace game

#pragma once
#include "core/json.h"

#include <cstdint>
#include <string>

namespace game {

// Readers of stored JSON, which is outside input: a value of the wrong kind throws
// engine::FormatError, and a number beyond the target's range is clamped into it.

std::int32_t ReadInt32(const Json& value);
std::int64_t ReadInt64(const Json& value);
bool ReadBool(const Json& value);
/// A text; JSON null reads as the empty text.
std::string ReadString(const Json& value);
/// The member read by `read`, or the fallback when the member is missing or null.
template <typename Read, typename T>
auto ReadMember(const Json& object, const char* key, Read read, T fallback) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return decltype(read(*found))(fallback);
    return read(*found);
}

}  // namespace game

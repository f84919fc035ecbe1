#pragma once
#include "core/json.h"
#include "engine/base/errors.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Readers of stored JSON, which is outside input: a value of the wrong kind throws
// engine::FormatError, and a number beyond the target's range is clamped into it.

std::int32_t ReadInt32(const Json& value);
std::int64_t ReadInt64(const Json& value);
bool ReadBool(const Json& value);
/// A text; JSON null reads as the empty text.
std::string ReadString(const Json& value);

/// A stored value of the wrong kind, with the path of the field that holds it ("Wallet.gem").
class StoredValueError : public engine::FormatError {
public:
    StoredValueError(std::string field, std::string reason)
        : engine::FormatError(field + ": " + reason), field(std::move(field)), reason(std::move(reason)) {}
    std::string field;
    std::string reason;
};

/// Runs `read`, the reading of the field `name`; a fault it throws names the field, after the
/// fields that it lies in.
template <typename Read>
auto InField(std::string_view name, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const StoredValueError& error) {
        throw StoredValueError(std::string(name) + "." + error.field, error.reason);
    } catch (const engine::FormatError& error) {
        throw StoredValueError(std::string(name), error.what());
    }
}
/// The field's value read by `read`; a fault names the field.
template <typename Read>
auto ReadField(std::string_view name, Read&& read, const Json& value) -> decltype(read(value)) {
    return InField(name, [&] { return read(value); });
}

/// The member read by `read`, or the fallback when the member is missing or null.
template <typename Read, typename T>
auto ReadMember(const Json& object, const char* key, Read read, T fallback) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return decltype(read(*found))(fallback);
    return ReadField(key, read, *found);
}

}  // namespace game

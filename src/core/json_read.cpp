/*
 * Checks a JSON value's kind before converting it, so a wrong kind surfaces as engine::FormatError
 * and not as the JSON library's own exception. The 32-bit reader clamps what the 64-bit one
 * returns, so both treat unsigned, signed and real numbers alike.
 */
#include "core/json_read.h"

#include "engine/base/errors.h"

#include <cmath>

namespace game {

std::int64_t ReadInt64(const Json& value) {
    // Tested before is_number_integer, which is true for unsigned values too; without this cap,
    // one above INT64_MAX would turn negative.
    if (value.is_number_unsigned())
        return static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), INT64_MAX));
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double real = value.get<double>();
        if (std::isnan(real)) return 0;
        // The limits lie just inside the 64-bit range, since casting a real beyond it is
        // undefined; below them the cast drops the fraction, so -2.9 reads as -2.
        if (real >= 9.2e18) return INT64_MAX;
        if (real <= -9.2e18) return INT64_MIN;
        return static_cast<std::int64_t>(real);
    }
    throw engine::FormatError(std::string("Expected a number, found ") + value.type_name());
}

std::int32_t ReadInt32(const Json& value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ReadInt64(value), INT32_MIN, INT32_MAX));
}

bool ReadBool(const Json& value) {
    if (!value.is_boolean())
        throw engine::FormatError(std::string("Expected a truth value, found ") + value.type_name());
    return value.get<bool>();
}

std::string ReadString(const Json& value) {
    if (value.is_null()) return "";
    if (!value.is_string())
        throw engine::FormatError(std::string("Expected a text, found ") + value.type_name());
    return value.get<std::string>();
}

}  // namespace game

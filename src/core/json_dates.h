#pragma once
#include "core/json.h"
#include "engine/base/date_time.h"

namespace game {

/// A date-time as the account JSON writes it: ISO 8601 with "Z" for universal times, the offset
/// for local ones, the fraction of the second only when it is not zero.
std::string DateText(const engine::DateTime& date);
/// Reads a stored date-time; null gives the minimum date. Throws engine::FormatError otherwise.
engine::DateTime ReadDate(const Json& value);

}  // namespace game

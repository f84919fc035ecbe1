#pragma once
#include <nlohmann/json.hpp>

namespace game {

/// The game's JSON value: members keep the order in which they were written, as saves and
/// content rely on.
using Json = nlohmann::ordered_json;

}  // namespace game

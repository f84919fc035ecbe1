#pragma once
#include "engine/scene/object.h"

#include <string>
#include <vector>

namespace engine {
class Model;
class Node;
}  // namespace engine

namespace game {

/// Puts a worn piece's look (a template under templates/) on a body under `wearer`: a head piece
/// on `headPoint` (the body's "head" bone when none is given), any other piece bound to the body's
/// bones, each on the wearer's layer. Hands back the copy, or none when the look or the place on
/// the body is missing; `parts` gets the bones that went onto the body's.
engine::Ref<engine::Node> WearLook(bool head, const std::string& visual, engine::Node& wearer,
                                   const engine::Model& body, engine::Ref<engine::Node> headPoint,
                                   std::vector<engine::Ref<engine::Node>>& parts);

}  // namespace game

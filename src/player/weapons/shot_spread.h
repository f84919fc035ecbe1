#pragma once
#include <glm/vec3.hpp>

namespace game {

/// A point inside the unit sphere, drawn by rejection from the engine's random source, three draws
/// (x, y, z) a try: the scatter of a weapon's or a turret's shot around its aim.
glm::vec3 InsideUnitSphere();

}  // namespace game

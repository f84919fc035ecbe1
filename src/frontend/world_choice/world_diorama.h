#pragma once
#include <memory>

namespace engine {
struct Image;
}

namespace game {

class WorldDescriptor;

/// A world's picture on its card, in the world picker and the pause menu: a small square diorama
/// of its ground, its path and its things, drawn by the game in the world's own colours under a
/// dusk sky. Each world's is drawn once and kept.
std::shared_ptr<const engine::Image> WorldDiorama(const WorldDescriptor& world);

}  // namespace game

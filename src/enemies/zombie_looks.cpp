// The look each zombie wears out of its kind's atlas: a tint over the model's own colours, so
// that a crowd is not all twins. It is for the eye only and draws no number the stage uses.
#include "core/fast_random.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

namespace game {

namespace {

/// The zombies' looks, drawn apart from the stage's random numbers.
struct LookRandom {
    FastRandom random{0x600d};
};

}  // namespace

void ZombieController::ApplyTextureVariation() {
    const int32_t columns = textureVariations.x, rows = textureVariations.y;
    if (!variationRenderer || columns <= 0 || rows <= 0) return;
    if (variationAtlas.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        engine::LogError("'{}' has {} look cells for {} x {} variations", uniqueTag, variationAtlas.size(),
                         columns, rows);
        return;
    }
    // Only the eye sees the cell: it comes from a generator of its own, so the stage's draws (and
    // with them every replay) stay the same whichever look each body gets.
    FastRandom& looks = engine::AppStatic<LookRandom>().random;
    const int32_t column = looks.Range(0, columns);
    const int32_t row = looks.Range(0, rows);
    variationCell = row * columns + column;
    const glm::vec4 tint = variationAtlas[static_cast<std::size_t>(variationCell)];
    for (const auto& renderer : variationRenderer->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer) renderer->MaterialInstance().SetColor("color", tint);
}

}  // namespace game

#pragma once
#include "flow/manager/game_component.h"

#include <cstdint>

namespace game {

/// Shows, for whoever looks at a scene while it plays, which map cell an object stands on,
/// whether that tile is awake and whether the camera sees the object. Updated every frame.
class TileProbe : public GameComponent {
public:
    static void Describe(engine::TypeInfo<TileProbe>& type);
    bool SingleInstance() const override { return false; }

    /// The map cell under the object; -1 until the stage stands.
    int32_t tileX = -1;
    int32_t tileY = -1;
    /// Whether that tile is shown and updated.
    bool tileActive = false;
    /// Whether the object's position lies inside the camera's view of the ground.
    bool screenVisible = false;

protected:
    void InternalUpdate() override;
};

}  // namespace game

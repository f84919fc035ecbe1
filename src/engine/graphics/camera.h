#pragma once
#include "engine/graphics/render_world.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/view.h"
#include "engine/scene/component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace engine {

enum class CameraClear { Sky, Color, Nothing };
BOOST_DESCRIBE_ENUM(CameraClear, Sky, Color, Nothing)

/// A camera that draws the scene from its node: into the game's picture, or into its target
/// texture. The game asks it where things are on screen and what lies under a pointer; that works
/// without a window too, on the game's picture size.
class Camera : public Component {
public:
    static void Describe(TypeInfo<Camera>& type);

    float fieldOfView = 40;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 200;
    /// Cameras draw in order of depth, the lowest first.
    int depth = 0;
    CameraClear clear = CameraClear::Sky;
    glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 1};
    /// Bit n draws the nodes of layer n.
    int cullingMask = ~0;
    /// Draws here instead of into the game's picture when set.
    std::shared_ptr<RenderTexture> targetTexture;

    /// The picture it draws: its target's size, else the game's picture size.
    glm::vec2 Viewport() const;
    View GetView() const;
    View GetView(glm::vec2 viewport) const;
    /// Pixel x and y from the bottom left, and the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return GetView().WorldToScreen(world); }
    Ray ScreenPointToRay(const glm::vec2& screen) const { return GetView().ScreenToRay(screen); }
    /// Where the ray through this pixel meets the level plane at `height`.
    std::optional<glm::vec3> ScreenToGround(const glm::vec2& screen, float height = 0) const {
        return GetView().ScreenToGround(screen, height);
    }

    /// The camera on a node tagged "MainCamera", else the first one enabled; empty when none.
    static Ref<Camera> Main();
    /// Every enabled camera, in drawing order.
    static std::vector<Ref<Camera>> All();

    /// The size of the game's picture in pixels: the window's letterboxed part, or 540 x 960
    /// without a window.
    static glm::ivec2 ScreenSize();
    static void SetScreenSize(glm::ivec2 size);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Registry<Camera>;
    int registryIndex = -1;
};

}  // namespace engine

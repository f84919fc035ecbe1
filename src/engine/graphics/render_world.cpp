/*
 * Turns the live scene into one frame for a camera: view, lights, colour grade, clear mode and
 * draw list. Renderables add themselves to a registry when enabled and leave it when disabled or
 * destroyed; building a frame walks that registry and lets each one on a layer the camera draws
 * add its own content. The view is worked out first, since both the frustum and the choice of
 * point lights depend on it.
 */
#include "engine/graphics/render_world.h"

#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/post_volume.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

struct RenderableRegistry {
    Registry<Renderable> registry;
    // Counts frames built for any camera of the application; the first is number 1.
    std::uint64_t frames = 0;
};

/// Point lights beyond this many are left out: the ones baked into the ground before those that
/// move (shots, blasts), and the farthest from what the camera looks at first.
constexpr std::size_t kMaxPointLights = 4;

void GatherLights(const View& view, const Frustum& frustum, Environment& environment) {
    environment.pointLights.clear();
    bool haveSun = false;
    for (const auto& member : Lights().Members()) {
        const Light* light = member.Get();
        if (!light) continue;
        const Node& node = light->Owner();
        if (light->kind == LightKind::Sun) {
            // Only the first sun in the registry counts; later ones are ignored.
            if (haveSun) continue;
            haveSun = true;
            environment.sun.direction = glm::normalize(node.Forward());
            environment.sun.color = light->color;
            environment.sun.intensity = light->intensity;
            environment.sun.shadows = light->shadows;
            environment.sun.shadowStrength = light->shadowStrength;
        } else {
            environment.pointLights.push_back(
                {node.WorldPosition(), light->color, light->range, light->intensity, light->baked});
        }
    }
    // The environment starts as a copy of the scene's, so without a sun light its sun must be
    // switched off here.
    if (!haveSun) environment.sun.intensity = 0;
    auto& points = environment.pointLights;
    if (points.size() > kMaxPointLights) {
        // The focus is the ground point under the middle of the screen, or the camera's own
        // position when there is no such point.
        const glm::vec3 focus = view.ScreenToGround(view.viewport * 0.5f).value_or(view.position);
        // Tuples sort by their first differing member: false before true puts moving lights ahead
        // of baked ones, then comes the distance to the edge of the light's reach, then the index
        // to settle ties. A light 10 away with range 8 scores 2 and beats one 5 away with range 1,
        // which scores 4.
        std::vector<std::tuple<bool, float, std::size_t>> order;
        for (std::size_t i = 0; i < points.size(); ++i)
            order.emplace_back(points[i].baked, glm::distance(points[i].position, focus) - points[i].range,
                               i);
        std::sort(order.begin(), order.end());
        std::vector<PointLight> nearest;
        for (std::size_t i = 0; i < kMaxPointLights; ++i)
            nearest.push_back(points[std::get<2>(order[i])]);
        points = std::move(nearest);
    }
}

}  // namespace

void Renderable::Describe(TypeInfo<Renderable>&) {}
void Renderable::OnEnable() {
    Renderables().Add(*this);
}
void Renderable::OnDisable() {
    Renderables().Remove(*this);
}
void Renderable::OnDestroy() {
    Renderables().Remove(*this);
}

Registry<Renderable>& Renderables() {
    return AppStatic<RenderableRegistry>().registry;
}

void BuildFrame(const Camera& camera, glm::vec2 viewport, Frame& frame) {
    // The caller's frame is reused, so the draw list and the culled count of the previous build
    // must be cleared first.
    frame.list.Clear();
    frame.culled = 0;
    frame.view = camera.GetView(viewport);
    frame.environment = SceneEnvironment();
    const Frustum frustum(frame.view.ViewProjection());
    GatherLights(frame.view, frustum, frame.environment);
    frame.post = PostVolume::Current();
    frame.clear = camera.clear == CameraClear::Sky     ? Frame::Clear::Sky
                  : camera.clear == CameraClear::Color ? Frame::Clear::Color
                                                       : Frame::Clear::Nothing;
    frame.clearColor = camera.backgroundColor;
    FrameBuilder builder{frame, frustum, camera.cullingMask, ++AppStatic<RenderableRegistry>().frames};
    // A stage holds thousands of renderables scattered in memory, most of them out of sight: the
    // walk asks for the renderables and their nodes a few steps ahead, so that it seldom waits.
    constexpr std::size_t kAhead = 8;
    const auto& members = Renderables().Members();
    const std::size_t count = members.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Two distances because reading the owner touches the renderable itself: its memory is
        // requested 16 steps ahead, and 8 steps later its node can be looked up with little
        // waiting. These are only hints and do not change what is drawn.
        if (i + 2 * kAhead < count)
            if (const Renderable* ahead = members[i + 2 * kAhead].Get()) {
                // A renderable's fields and its bounds as last worked out span its first lines.
                for (int line = 0; line < 4; ++line)
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64 * line);
            }
        if (i + kAhead < count)
            if (const Renderable* ahead = members[i + kAhead].Get())
                if (const Node* node = ahead->OwnerOrNull()) {
                    __builtin_prefetch(node);
                    // The layer is requested separately, as it may lie on another cache line than
                    // the node's start.
                    __builtin_prefetch(&node->layer);
                }
        Renderable* renderable = members[i].Get();
        if (!renderable) continue;
        // The layer test comes before collecting, so a masked renderable costs no bounds or
        // drawing work.
        if (!builder.DrawsLayer(renderable->Owner().layer)) continue;
        renderable->Collect(builder);
    }
}

ENGINE_REGISTER(Renderable, Component);

}  // namespace engine

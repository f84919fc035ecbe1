#pragma once
#include "engine/graphics/frame.h"
#include "engine/graphics/view.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;

/// The live members of one kind, kept by the members themselves as they are enabled and
/// disabled, so that a frame walks only what draws instead of the whole scene. Each member keeps
/// its index, which makes leaving cheap even when thousands leave at once.
template <typename T>
class Registry {
public:
    void Add(T& member) {
        if (member.registryIndex >= 0) return;
        member.registryIndex = static_cast<int>(members.size());
        members.emplace_back(&member);
    }
    void Remove(T& member) {
        const int at = member.registryIndex;
        if (at < 0 || at >= static_cast<int>(members.size())) return;
        member.registryIndex = -1;
        members[static_cast<size_t>(at)] = members.back();
        members.pop_back();
        if (at < static_cast<int>(members.size()))
            if (T* moved = members[static_cast<size_t>(at)].Get()) moved->registryIndex = at;
    }
    /// Members that are gone are skipped by whoever walks them.
    const std::vector<Ref<T>>& Members() const { return members; }
    std::size_t Size() const { return members.size(); }

private:
    std::vector<Ref<T>> members;
};

/// What a renderer needs to add itself to a frame: the frame, the camera's view and what it sees.
struct FrameBuilder {
    Frame& frame;
    Frustum frustum;
    int cullingMask = ~0;
    std::uint64_t serial = 0;  ///< a number no other frame's builder has, for what is worked out once

    /// Whether the camera draws things on `layer`.
    bool DrawsLayer(int layer) const { return layer < 0 || layer >= 32 || (cullingMask & (1 << layer)); }

    /// Whether a box in world space is worth drawing; counts the ones left out.
    bool Sees(const Bounds& bounds) {
        if (frustum.Sees(bounds)) return true;
        ++frame.culled;
        return false;
    }
};

/// Anything that draws: meshes, particles, lines, trails and ground marks. It takes part in
/// frames while it is active and enabled.
class Renderable : public Component {
public:
    static void Describe(TypeInfo<Renderable>& type);
    /// Adds what it draws to the frame.
    virtual void Collect(FrameBuilder& builder) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Registry<Renderable>;
    int registryIndex = -1;
};

/// Every renderable that takes part in frames now.
Registry<Renderable>& Renderables();

/// Fills `frame` with what `camera` sees in a picture of `viewport` pixels: its view, the scene's
/// light and post-processing, and every visible renderable on a layer it draws. The frame's
/// buffers are reused, so that a frame builds without allocating once it has run.
void BuildFrame(const Camera& camera, glm::vec2 viewport, Frame& frame);

}  // namespace engine

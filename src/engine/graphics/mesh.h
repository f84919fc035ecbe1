#pragma once
#include "engine/base/maths.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// One corner of a triangle. Faces are shaded flat by the plane they lie in, so corners are shared
/// between faces of one colour; the normal is the mean of theirs, which outlines push along.
struct Vertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    std::uint32_t color = 0xffffffff;  ///< RGBA, red in the lowest byte
};

/// Triangles in one buffer. The renderer uploads a mesh once and again whenever `version` grows.
class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// A skinned mesh's: the bone that moves each corner, by its index in the model. Empty for a
    /// mesh that moves as one piece.
    std::vector<std::uint8_t> bones;
    Bounds bounds;
    std::uint64_t version = 0;

    /// A number no other mesh shares, for caches keyed by mesh.
    std::uint64_t Id() const { return id; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Recomputes `bounds` and marks the mesh for upload.
    void Changed();
    /// Merges corners at the same place with the same colour, so that each is shaded once
    /// however many faces meet there.
    void Weld();

private:
    std::uint64_t id = NextId();
    static std::uint64_t NextId();
};

/// Packs a colour with channels in 0..1.
std::uint32_t PackColor(const glm::vec4& color);
glm::vec4 UnpackColor(std::uint32_t packed);

}  // namespace engine

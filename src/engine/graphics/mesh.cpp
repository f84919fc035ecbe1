/*
 * Recomputes what a mesh derives from its corners, merges duplicate corners and packs colours into
 * 32 bits. `Weld` rewrites the vertices and indices but leaves `bounds` and `version` alone, so
 * `Changed` belongs after it, as after any other edit. Meshes and render textures draw their ids
 * from separate counters, so the two kinds can share a number.
 */
#include "engine/graphics/mesh.h"

#include "engine/graphics/renderer.h"

#include <atomic>
#include <functional>
#include <unordered_map>

namespace engine {

void Mesh::Changed() {
    // Starts from an empty box; otherwise corners that were moved or removed would keep it too
    // large.
    bounds = {};
    for (const Vertex& vertex : vertices)
        bounds.Add(vertex.position);
    ++version;
}

void Mesh::Weld() {
    struct Key {
        glm::vec3 position;
        std::uint32_t color;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            std::size_t hash = std::hash<std::uint32_t>()(key.color);
            // Adding 0.0f turns -0.0 into 0.0. The two compare equal, so they must also hash
            // alike, or corners at the same place would stay apart.
            for (int axis = 0; axis < 3; ++axis)
                hash = hash * 1000003u ^ std::hash<float>()(key.position[axis] + 0.0f);
            return hash;
        }
    };
    std::unordered_map<Key, std::uint32_t, KeyHash> found;
    std::vector<Vertex> merged;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> remap(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& vertex = vertices[i];
        // A new key gets the index its corner is about to take in `merged`; a known key keeps the
        // one it has.
        auto [at, added] =
            found.try_emplace({vertex.position, vertex.color}, static_cast<std::uint32_t>(merged.size()));
        if (added) {
            merged.push_back(vertex);
            normals.emplace_back(0);
        }
        remap[i] = at->second;
    }
    // Each face adds its normal to its corners by its area, so a big face bends the mean most.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = vertices[indices[i]].position;
        const glm::vec3 face =
            glm::cross(vertices[indices[i + 1]].position - a, vertices[indices[i + 2]].position - a);
        for (std::size_t corner = 0; corner < 3; ++corner)
            normals[remap[indices[i + corner]]] += face;
    }
    // Faces without area, or ones that cancel out, leave a sum that cannot be normalised; the
    // corner then keeps the normal of the first one merged into it.
    for (std::size_t i = 0; i < merged.size(); ++i)
        if (glm::length(normals[i]) > 1e-12f) merged[i].normal = glm::normalize(normals[i]);
    // Only now, since the loop over the faces needs the old indices to look up the old vertices.
    for (std::uint32_t& index : indices)
        index = remap[index];
    vertices = std::move(merged);
}

std::uint64_t Mesh::NextId() {
    // Atomic, so meshes made on several threads get different ids. The first is 1, which leaves 0
    // unused.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::uint64_t RenderTexture::NextId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::uint32_t PackColor(const glm::vec4& color) {
    // The added half makes the cast round instead of cut: 0.5 becomes 127.5, then 128. Clamping
    // first keeps a channel from spilling into the next.
    const glm::vec4 clamped = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<std::uint32_t>(clamped.x) | static_cast<std::uint32_t>(clamped.y) << 8 |
           static_cast<std::uint32_t>(clamped.z) << 16 | static_cast<std::uint32_t>(clamped.w) << 24;
}

glm::vec4 UnpackColor(std::uint32_t packed) {
    return glm::vec4(packed & 0xff, packed >> 8 & 0xff, packed >> 16 & 0xff, packed >> 24 & 0xff) / 255.0f;
}

}  // namespace engine

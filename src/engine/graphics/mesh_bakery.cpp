/*
 * Joins the meshes under a root into one mesh per material, so that fewer things are drawn.
 * `MergeMeshes` collects the active, enabled renderers, groups them by material, then for each
 * group switches the old renderers off and adds a child node with the combined mesh. `Combine`
 * does the geometry, with each part's matrix already relative to the root. Nodes are destroyed
 * only at the end and only on request, and those with colliders stay.
 */
#include "engine/graphics/mesh_bakery.h"

#include "engine/base/log.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

/// The names from the scene's top down to the node, joined with ".".
std::string DottedPath(const Node& node) {
    std::vector<std::string> names;
    for (const Node* at = &node; at; at = at->Parent().Get())
        names.push_back(at->name);
    std::string path;
    // The names were gathered from the node upward, so they are read backwards: "Lamp", then
    // "Stage", gives "Stage.Lamp".
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path += (path.empty() ? "" : ".") + *name;
    return path;
}

void AddOnce(std::vector<Ref<Node>>& nodes, const Ref<Node>& node) {
    if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
}

/// One part as it goes into a merged mesh: its mesh and where it stands under the root.
struct CombineEntry {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 matrix{1};
};

void Combine(const std::vector<CombineEntry>& entries, Mesh& into) {
    for (const auto& entry : entries) {
        // An entry that the caller left unfilled has no mesh and adds nothing.
        if (!entry.mesh) continue;
        // Indices count from the start of their own mesh, so each part's are moved past the
        // vertices already there: after a part with 24 vertices, index 0 becomes 24.
        const auto first = static_cast<std::uint32_t>(into.vertices.size());
        // The inverse transpose keeps normals at right angles to their faces under uneven scale:
        // doubling x turns (1, 1, 0) into (0.5, 1, 0) before it is normalised.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(entry.matrix)));
        // Taken by value, because the source mesh is shared and must not change.
        for (Vertex vertex : entry.mesh->vertices) {
            vertex.position = glm::vec3(entry.matrix * glm::vec4(vertex.position, 1));
            const glm::vec3 normal = normals * vertex.normal;
            const float length = glm::length(normal);
            if (length > 1e-12f) vertex.normal = normal / length;
            into.vertices.push_back(vertex);
        }
        for (std::uint32_t index : entry.mesh->indices)
            into.indices.push_back(first + index);
    }
    into.Changed();
}

void DestroyWithoutColliders(const std::vector<Ref<Node>>& nodes) {
    // A collider on the node or below it keeps the node, since things may still have to collide
    // with it after its mesh has moved into the merged one.
    for (const auto& node : nodes)
        if (node && !node->GetComponentInChildren<Collider>(true)) Destroy(node);
}

}  // namespace

// Returns true on every path; a missing mesh, a missing material or an overflow is only logged,
// and the rest is still merged.
bool MeshBakery::MergeMeshes(Node& root, bool destroyMerged, bool destroyUseless) {
    std::vector<Ref<MeshRenderer>> kept;
    std::vector<Ref<Node>> useless;
    for (const auto& renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
        Node& node = renderer->Owner();
        if (!node.ActiveInHierarchy()) continue;
        if (!renderer->mesh) {
            LogError("[MergeMeshes] Mesh renderer {} doesn't have a MeshFilter!", node.name);
            continue;
        }
        // An enabled renderer tagged "DontBake" lands in neither list: it goes on drawing by
        // itself and its node is not destroyed.
        if (renderer->Enabled() && node.tag != "DontBake")
            kept.push_back(renderer);
        else if (!renderer->Enabled())
            AddOnce(useless, Ref<Node>(&node));
    }
    // This comes before the clean-up, so with nothing to merge no node is destroyed, whatever the
    // flags say.
    if (kept.empty()) return true;

    // The groups keep the order in which their materials were first met.
    std::vector<std::pair<std::shared_ptr<const Material>, std::vector<Submesh>>> groups;
    for (const auto& renderer : kept) {
        // This engine's mesh is one part, drawn with the renderer's one material.
        const auto& material = renderer->material;
        // A renderer without a material joins no group and stays enabled.
        if (!material) {
            LogError("Material is null on object '{}'!", renderer->Owner().name);
            continue;
        }
        // Materials are matched by pointer, so two that look alike but are separate objects get a
        // merged mesh each.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& entry) { return entry.first == material; });
        if (group == groups.end()) group = groups.insert(groups.end(), {material, {}});
        const Mesh& mesh = *renderer->mesh;
        const SubmeshDescriptor descriptor{0, static_cast<int>(mesh.indices.size()), 0,
                                           static_cast<int>(mesh.vertices.size()), mesh.bounds};
        group->second.push_back(Submesh{renderer->mesh, descriptor, renderer, 0});
    }

    std::vector<Ref<Node>> merged;
    // Takes world positions into the root's space. With an unrotated, unscaled root at x = 10, a
    // part at x = 13 is baked at x = 3, and the merged child puts it back at 13.
    const glm::mat4 rootFromWorld = glm::inverse(root.WorldMatrix());
    for (const auto& [material, submeshes] : groups) {
        std::vector<CombineEntry> entries(submeshes.size());
        long long vertices = 0;
        for (std::size_t i = 0; i < submeshes.size(); ++i) {
            const Submesh& part = submeshes[i];
            if (!part.BaseMesh || !part.Filter) continue;
            entries[i] = {part.BaseMesh, rootFromWorld * part.Filter->Owner().WorldMatrix()};
            vertices += part.SubmeshDesc.vertexCount;
        }
        // Tested before any renderer is switched off, so a group that is too big goes on being
        // drawn from its separate parts.
        if (vertices > VertexMax) {
            LogError("[Bakery] OVERFLOW! {} vertices for material {} on {}!", vertices, material->name,
                     DottedPath(root));
            continue;
        }
        for (const Submesh& part : submeshes)
            if (part.Filter) {
                // Switched off even when the nodes are kept, or the parts would be drawn twice.
                part.Filter->SetEnabled(false);
                AddOnce(merged, Ref<Node>(&part.Filter->Owner()));
            }
        auto bakedNode = root.AddChild("MERGED_" + material->name);
        // The vertices are already in the root's space, so the child must add no move, turn or
        // scale of its own.
        bakedNode->SetLocalPose(glm::vec3(0), glm::quat(1, 0, 0, 0));
        bakedNode->SetLocalScale(glm::vec3(1));
        auto baked = std::make_shared<Mesh>();
        Combine(entries, *baked);
        auto renderer = bakedNode->AddComponent<MeshRenderer>();
        renderer->mesh = std::move(baked);
        renderer->material = material;
        bakedNode->SetActive(true);
    }
    // Waits until all groups are done, because a node merged early may have children whose
    // renderers belong to a later group.
    if (destroyMerged) DestroyWithoutColliders(merged);
    if (destroyUseless) DestroyWithoutColliders(useless);
    return true;
}

}  // namespace engine

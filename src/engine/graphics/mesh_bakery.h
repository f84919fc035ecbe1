#pragma once
#include "engine/base/maths.h"
#include "engine/scene/object.h"

#include <memory>

namespace engine {

class Mesh;
class MeshRenderer;
class Node;

/// Merges the mesh renderers below a root into one mesh per material, so that a still set piece
/// of many parts draws in a few calls: a tool for setting a level up, which the running game
/// never calls. Every problem is logged and only leaves out the renderer, the part or the material
/// concerned.
class MeshBakery {
public:
    /// The most corners one merged mesh may have, as its indices are 16 bits wide.
    static constexpr int VertexMax = 65535;

    /// Where a part lies in its mesh: this engine's meshes are one list of triangles each.
    struct SubmeshDescriptor {
        int indexStart = 0;
        int indexCount = 0;
        int firstVertex = 0;
        int vertexCount = 0;
        Bounds bounds;
    };
    /// One part of a renderer's mesh that goes into the merged mesh of its material.
    struct Submesh {
        std::shared_ptr<const Mesh> BaseMesh;
        SubmeshDescriptor SubmeshDesc;
        Ref<MeshRenderer> Filter;
        int Index = 0;
    };

    /// Merges the enabled renderers on `root` and below, each material's into a new child of
    /// `root` named "MERGED_" and the material's name, and turns the merged ones off. Renderers on
    /// objects tagged "DontBake" stay as they are. With `destroyMerged` the objects that were
    /// merged go, with `destroyUseless` those whose renderer was off, unless a collider stands on
    /// them or below. Always true.
    static bool MergeMeshes(Node& root, bool destroyMerged, bool destroyUseless);
};

}  // namespace engine

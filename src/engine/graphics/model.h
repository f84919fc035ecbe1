#pragma once
#include "engine/graphics/mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// A named joint of a model. Parts sit on bones; animation turns and moves the bones' nodes.
struct Bone {
    std::string name;
    int parent = -1;  ///< index of the parent bone, -1 for the root
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

enum class Shape { Box, Wedge, Cylinder, Cone, Sphere };

/// One coloured primitive of a model, placed in its bone's space.
struct Primitive {
    Shape shape = Shape::Box;
    int bone = 0;
    glm::vec3 position{0};
    glm::vec3 size{1};
    glm::vec3 rotation{0};  ///< Euler angles, degrees
    glm::vec2 taper{1};     ///< scale of the top face in x and z
    glm::vec4 color{1};
    int sides = 8;
};

/// A model built from primitives on named bones. The parts of each bone are merged into one
/// flat-shaded mesh in that bone's own space, so that a bone's node draws its mesh as it moves.
class ModelAsset {
public:
    std::string name;
    std::vector<Bone> bones;
    /// One mesh per bone, null for a bone without parts.
    std::vector<std::shared_ptr<Mesh>> meshes;
    /// The bones' meshes side by side in one, each corner still in its bone's space and tagged
    /// with it, so that a whole posed model draws at once; null when fewer than two bones have
    /// parts.
    std::shared_ptr<Mesh> skin;

    /// Reads a model's JSON; faults are `ContentError`s that name `file` and the path inside it.
    static std::shared_ptr<ModelAsset> FromJson(const nlohmann::ordered_json& data, const std::string& file);
    static std::shared_ptr<ModelAsset> Build(std::string name, std::vector<Bone> bones,
                                             const std::vector<Primitive>& primitives);

    /// -1 when there is no such bone.
    int FindBone(std::string_view boneName) const;
    int TriangleCount() const;
    /// The box around every part in the rest pose, in model space.
    Bounds RestBounds() const;
};

/// Appends one primitive's triangles to `mesh`, moved by `matrix`.
void AddPrimitive(Mesh& mesh, const Primitive& primitive, const glm::mat4& matrix);

/// A rotation from Euler angles in degrees: z first, then x, then y.
glm::quat EulerDegrees(const glm::vec3& angles);

/// "#rrggbb" or "#rrggbbaa"; throws `FormatError` for anything else.
glm::vec4 ParseHexColor(std::string_view text);

/// The models of the content folder by path ("models/zombie_walker" reads
/// models/zombie_walker.json), each loaded once per application.
class Models {
public:
    /// Throws `ContentError` when the file is missing or wrong.
    static std::shared_ptr<ModelAsset> Get(const std::string& path);

private:
    std::unordered_map<std::string, std::shared_ptr<ModelAsset>> loaded;
};

}  // namespace engine

#pragma once
#include "engine/content/field_codec.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/model.h"
#include "engine/graphics/render_world.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Model;
class Node;

/// Content names a material by its path: "material": "materials/moss".
template <>
struct FieldCodec<std::shared_ptr<const Material>> {
    static void Read(const nlohmann::ordered_json& value, std::shared_ptr<const Material>& target,
                     ReadContext& context);
    static nlohmann::ordered_json Write(const std::shared_ptr<const Material>& value);
    static void Copy(std::shared_ptr<const Material>& target, const std::shared_ptr<const Material>& source,
                     CopyContext&) {
        target = source;
    }
    static bool IsSet(const std::shared_ptr<const Material>& value) { return value != nullptr; }
    static bool IsZero(const std::shared_ptr<const Material>&) { return false; }
    static void CollectTexts(const std::shared_ptr<const Material>&, std::vector<std::string>&) {}
};

/// An outline around a model: for targets and the player.
struct OutlineSettings {
    static void Describe(TypeInfo<OutlineSettings>& type);
    bool enabled = false;
    float width = 0.04f;  ///< metres
    glm::vec4 color{0.08f, 0.06f, 0.1f, 1};
};

/// Draws one mesh with one material at its node. Shapes that share a mesh and a material are
/// drawn together, so a private material (`MaterialInstance`) costs a draw call of its own.
class MeshRenderer : public Renderable {
public:
    static void Describe(TypeInfo<MeshRenderer>& type);

    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    bool castShadows = true;
    OutlineSettings outline;
    /// Shows as a flat shape of `silhouetteColor` where walls hide it.
    bool silhouette = false;
    glm::vec4 silhouetteColor{0.9f, 0.95f, 1.0f, 0.45f};

    /// Its own copy of the material, made on first use, for changes that only it should show.
    Material& MaterialInstance();
    /// The mesh's box in world space, or an empty box without a mesh.
    Bounds WorldBounds() const;
    void Collect(FrameBuilder& builder) override;

private:
    friend class Model;
    std::shared_ptr<Material> instance;
    /// The model whose bone it draws, which draws it in one call with its other bones when it can.
    Ref<Model> skin;
    mutable Bounds cachedBounds;
    mutable std::uint64_t cachedPose = 0;
    mutable const Mesh* cachedMesh = nullptr;
};

/// A model from the content folder on a node: it makes one child node per bone, named after the
/// bone, each drawing that bone's parts, so that animation moves the bones as nodes. While all of
/// its bones draw and are shaded alike, it draws them itself in one skinned call: a crowd of one
/// model is then one instance each instead of one for every bone.
class Model : public Renderable {
public:
    static void Describe(TypeInfo<Model>& type);

    /// A content path such as "models/zombie_walker".
    std::string model;
    float scale = 1;
    /// Empty for the plain one.
    std::shared_ptr<const Material> material;
    bool castShadows = true;
    OutlineSettings outline;
    bool silhouette = false;

    /// Builds the bones now when it was not yet created (for code that sets `model` itself).
    void Build();
    const ModelAsset* Asset() const { return asset.get(); }
    /// The node of a bone, or an empty reference.
    Ref<Node> Bone(std::string_view name) const;
    /// The node that holds the bones; its scale is the model's.
    Ref<Node> Root() const { return root; }
    std::vector<Ref<MeshRenderer>> Renderers() const;
    /// One private copy of the material shared by all its bones: a hit flash on this model only.
    Material& MaterialInstance();
    void SetOutline(bool enabled);
    void SetOutline(bool enabled, float width, glm::vec4 color);
    void SetSilhouette(bool enabled, glm::vec4 color);
    /// Whether the frame of `builder` draws the bones in one skinned call, worked out once a frame.
    bool DrawsSkin(const FrameBuilder& builder);
    void Collect(FrameBuilder& builder) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    bool BonesDrawAlike(const FrameBuilder& builder) const;

    std::shared_ptr<const ModelAsset> asset;
    Ref<Node> root;
    std::vector<Ref<Node>> bones;
    /// Each bone's renderer, empty for a bone without parts.
    std::vector<Ref<MeshRenderer>> parts;
    std::shared_ptr<Material> instance;
    std::uint64_t skinFrame = 0;  ///< the builder that `drawsSkin` was worked out for
    bool drawsSkin = false;
};

}  // namespace engine

#include "engine/graphics/mesh_renderer.h"

#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

namespace engine {

void FieldCodec<std::shared_ptr<const Material>>::Read(const nlohmann::ordered_json& value,
                                                       std::shared_ptr<const Material>& target,
                                                       ReadContext& context) {
    if (value.is_null()) {
        target = nullptr;
        return;
    }
    if (!value.is_string()) return context.Fail("expected the path of a material");
    try {
        target = Materials::Get(value.get<std::string>());
    } catch (const Error& error) {
        context.Fail(error.what());
    }
}

nlohmann::ordered_json FieldCodec<std::shared_ptr<const Material>>::Write(
    const std::shared_ptr<const Material>& value) {
    if (!value) return nullptr;
    return value->name;
}

void OutlineSettings::Describe(TypeInfo<OutlineSettings>& type) {
    type.Field("enabled", &OutlineSettings::enabled);
    type.Field("width", &OutlineSettings::width);
    type.Field("color", &OutlineSettings::color);
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& type) {
    type.Field("material", &MeshRenderer::material);
    type.Field("castShadows", &MeshRenderer::castShadows);
    type.Field("outline", &MeshRenderer::outline);
    type.Field("silhouette", &MeshRenderer::silhouette);
    type.Field("silhouetteColor", &MeshRenderer::silhouetteColor);
}

Material& MeshRenderer::MaterialInstance() {
    if (!instance) {
        instance = (material ? *material : *Material::Default()).Clone();
        material = instance;
    }
    return *instance;
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return {};
    const Node& node = Owner();
    if (cachedPose != node.PoseVersion() || cachedMesh != mesh.get()) {
        cachedBounds = mesh->bounds.Transformed(node.WorldMatrix());
        cachedPose = node.PoseVersion();
        cachedMesh = mesh.get();
    }
    return cachedBounds;
}

void MeshRenderer::Collect(FrameBuilder& builder) {
    if (!mesh || mesh->indices.empty()) return;
    if (!builder.Sees(WorldBounds())) return;
    const Material& shading = material ? *material : *Material::Default();
    std::uint8_t flags = 0;
    if (!castShadows || !shading.castsShadows) flags |= kDrawNoShadow;
    if (outline.enabled && outline.width > 0) flags |= kDrawOutline;
    if (silhouette) flags |= kDrawSilhouette;
    DrawItem& item = builder.frame.list.Add(*mesh, shading, Owner().WorldMatrix(), flags);
    item.outlineWidth = outline.width;
    item.outlineColor = outline.color;
    item.silhouetteColor = silhouetteColor;
}

void Model::Describe(TypeInfo<Model>& type) {
    type.Field("model", &Model::model).Required();
    type.Field("scale", &Model::scale).NonZero();
    type.Field("material", &Model::material);
    type.Field("castShadows", &Model::castShadows);
    type.Field("outline", &Model::outline);
    type.Field("silhouette", &Model::silhouette);
}

void Model::OnCreate() {
    // Code that adds a model sets its path afterwards and builds it then.
    if (!asset && !model.empty()) Build();
}

void Model::Build() {
    if (root) Destroy(Ref<Object>(root.Get()));
    root = {};
    bones.clear();
    instance.reset();
    asset = Models::Get(model);
    Node& owner = Owner();
    root = owner.AddChild("model");
    root->SetLocalScale(glm::vec3(scale));
    for (size_t i = 0; i < asset->bones.size(); ++i) {
        const engine::Bone& bone = asset->bones[i];
        Ref<Node> parent = bone.parent < 0 ? root : bones.at(static_cast<size_t>(bone.parent));
        Ref<Node> node = parent->AddChild(bone.name);
        node->SetLocalPose(bone.position, bone.rotation);
        bones.push_back(node);
        if (const auto& mesh = asset->meshes[i]) {
            auto renderer = node->AddComponent<MeshRenderer>();
            renderer->mesh = mesh;
            renderer->material = material;
            renderer->castShadows = castShadows;
            renderer->outline = outline;
            renderer->silhouette = silhouette;
        }
    }
}

Ref<Node> Model::Bone(std::string_view name) const {
    if (asset)
        if (const int index = asset->FindBone(name); index >= 0) return bones.at(static_cast<size_t>(index));
    return {};
}

std::vector<Ref<MeshRenderer>> Model::Renderers() const {
    std::vector<Ref<MeshRenderer>> found;
    for (const auto& bone : bones)
        if (bone)
            if (auto renderer = bone->GetComponent<MeshRenderer>()) found.push_back(renderer);
    return found;
}

Material& Model::MaterialInstance() {
    if (!instance) {
        instance = (material ? *material : *Material::Default()).Clone();
        for (const auto& renderer : Renderers())
            renderer->material = instance;
    }
    return *instance;
}

void Model::SetOutline(bool enabled) {
    SetOutline(enabled, outline.width, outline.color);
}

void Model::SetOutline(bool enabled, float width, glm::vec4 color) {
    outline = {enabled, width, color};
    for (const auto& renderer : Renderers())
        renderer->outline = outline;
}

void Model::SetSilhouette(bool enabled, glm::vec4 color) {
    silhouette = enabled;
    for (const auto& renderer : Renderers()) {
        renderer->silhouette = enabled;
        renderer->silhouetteColor = color;
    }
}

ENGINE_REGISTER(MeshRenderer, Renderable);
ENGINE_REGISTER(Model, Component);

}  // namespace engine

/*
 * Puts meshes and whole bone models into a frame's draw list. `Model::Build` turns a loaded asset
 * into a tree of bone nodes, with a `MeshRenderer` on each bone that has a mesh. When a frame is
 * collected, each of those renderers asks its model whether the model draws all bones in one
 * skinned call, and stays out if so; otherwise each adds an item of its own. Renderers and model
 * must get the same answer within a frame, so the model works it out once per builder and keeps
 * it.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/base/log.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// JSON null clears the target. On a wrong type or a material that cannot be got, the error goes to
// the context and the target keeps the value it had.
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

// The counterpart of `Read`: no material is written as JSON null, which reads back as no material.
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

// The copy also becomes `material`, as that is the pointer `Collect` draws with. Later calls
// return the same copy, so changes add up.
Material& MeshRenderer::MaterialInstance() {
    if (!instance) {
        instance = (material ? *material : *Material::Default()).Clone();
        material = instance;
    }
    return *instance;
}

// The box is worked out again only when the node's pose version or the mesh pointer differs from
// the last call, so a still renderer pays for the transform once. `cachedMesh` starts as null, so
// the first call with a mesh fills the cache whatever the pose version is.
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
    // This must come before anything is added: when the model draws the skin, a bone that went on
    // here would show twice.
    if (skin && skin->DrawsSkin(builder)) return;
    if (!builder.Sees(WorldBounds())) return;
    const Material& shading = material ? *material : *Material::Default();
    std::uint8_t flags = 0;
    // A shadow needs the consent of both the renderer and its material.
    if (!castShadows || !shading.castsShadows) flags |= kDrawNoShadow;
    if (outline.enabled && outline.width > 0) flags |= kDrawOutline;
    if (silhouette) flags |= kDrawSilhouette;
    DrawItem& item = builder.frame.list.Add(*mesh, shading, Owner().WorldMatrix(), flags);
    item.outlineWidth = outline.width;
    item.outlineColor = outline.color;
    item.silhouetteColor = silhouetteColor;
}

void Model::Describe(TypeInfo<Model>& type) {
    type.Field("model", &Model::model).Required().NamesFile("models/");
    type.Field("scale", &Model::scale).NonZero();
    type.Field("material", &Model::material);
    type.Field("castShadows", &Model::castShadows);
    type.Field("outline", &Model::outline);
    type.Field("silhouette", &Model::silhouette);
}

// The check for `asset` keeps a model that code has already built from being built a second time.
void Model::OnCreate() {
    // Code that adds a model sets its path afterwards and builds it then.
    if (!asset && !model.empty()) Build();
}

// Can be called again after `model` has changed. The old tree and both lists are dropped first,
// and the private material too, so that the next `MaterialInstance` starts from `material` again.
void Model::Build() {
    if (root) Destroy(Ref<Object>(root.Get()));
    root = {};
    bones.clear();
    parts.clear();
    instance.reset();
    asset = Models::Get(model);
    Node& owner = Owner();
    root = owner.AddChild("model");
    root->SetLocalScale(glm::vec3(scale));
    for (size_t i = 0; i < asset->bones.size(); ++i) {
        const engine::Bone& bone = asset->bones[i];
        // A parent must stand before its children in the asset, as its node is looked up among
        // those already made. Parent -1 hangs the bone below the root, and parent 0 below
        // `bones[0]`.
        Ref<Node> parent = bone.parent < 0 ? root : bones.at(static_cast<size_t>(bone.parent));
        Ref<Node> node = parent->AddChild(bone.name);
        node->SetLocalPose(bone.position, bone.rotation);
        bones.push_back(node);
        // A bone without a mesh gets an empty entry as well, so that `bones`, `parts` and the
        // asset's `meshes` share one index. `BonesDrawAlike` relies on this.
        Ref<MeshRenderer>& part = parts.emplace_back();
        if (const auto& mesh = asset->meshes[i]) {
            part = node->AddComponent<MeshRenderer>();
            part->mesh = mesh;
            part->material = material;
            part->castShadows = castShadows;
            part->outline = outline;
            part->silhouette = silhouette;
            if (asset->skin) part->skin = Ref<Model>(this);
        }
    }
    // Only a model with a skin takes part in frames itself.
    if (asset->skin && IsActiveAndEnabled())
        Renderables().Add(*this);
    else if (!asset->skin)
        Renderables().Remove(*this);
}

// When code adds a model without a path, there is no asset yet and nothing happens here; `Build`
// then adds the model to the renderables.
void Model::OnEnable() {
    if (asset && asset->skin) Renderable::OnEnable();
}

// Whoever asks first in a frame works the answer out, be it a bone or the model. If it could
// change between two askers, bones would be drawn twice or not at all.
bool Model::DrawsSkin(const FrameBuilder& builder) {
    if (skinFrame != builder.serial) {
        skinFrame = builder.serial;
        drawsSkin = BonesDrawAlike(builder);
    }
    return drawsSkin;
}

namespace {
bool SameOutline(const OutlineSettings& a, const OutlineSettings& b) {
    return a.enabled == b.enabled && (!a.enabled || (a.width == b.width && a.color == b.color));
}
}  // namespace

// Compares each bone's renderer with the first one found, since one draw call has just one
// material, one set of flags and one outline for all of them.
bool Model::BonesDrawAlike(const FrameBuilder& builder) const {
    if (!asset || !asset->skin || !IsActiveAndEnabled()) return false;
    const int layer = Owner().layer;
    if (!builder.DrawsLayer(layer)) return false;
    const MeshRenderer* first = nullptr;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!asset->meshes[i]) continue;
        const MeshRenderer* part = parts[i].Get();
        // A bone that is hidden, moved to another layer or given another mesh draws on its own.
        if (!part || !part->IsActiveAndEnabled() || part->mesh != asset->meshes[i] ||
            part->Owner().layer != layer)
            return false;
        if (!first) {
            first = part;
            continue;
        }
        const Material& shading = part->material ? *part->material : *Material::Default();
        const Material& firstShading = first->material ? *first->material : *Material::Default();
        if (part->castShadows != first->castShadows || !SameOutline(part->outline, first->outline) ||
            part->silhouette != first->silhouette ||
            (part->silhouette && part->silhouetteColor != first->silhouetteColor) ||
            !shading.ShadesLike(firstShading))
            return false;
    }
    return first != nullptr;
}

// Adds one item for the whole model. The settings of the first renderer stand for all, which holds
// because `BonesDrawAlike` has compared them.
void Model::Collect(FrameBuilder& builder) {
    if (!DrawsSkin(builder)) return;
    const MeshRenderer* first = nullptr;
    Bounds posed;
    // The bones' boxes are joined, so the model is culled as a whole.
    for (const auto& part : parts)
        if (const MeshRenderer* drawn = part.Get()) {
            if (!first) first = drawn;
            posed.Add(drawn->WorldBounds());
        }
    if (!builder.Sees(posed)) return;
    const Material& shading = first->material ? *first->material : *Material::Default();
    std::uint8_t flags = 0;
    if (!first->castShadows || !shading.castsShadows) flags |= kDrawNoShadow;
    if (first->outline.enabled && first->outline.width > 0) flags |= kDrawOutline;
    if (first->silhouette) flags |= kDrawSilhouette;
    DrawList& list = builder.frame.list;
    const int firstBone = static_cast<int>(list.bones.size());
    // Bones without a mesh add their matrix too, because the skin's corners name bones by their
    // index in the asset. With 40 matrices already in the list, bone 3 lands at 43. A bone whose
    // node is gone leaves a zero matrix, which collapses its corners and keeps the later ones in
    // place.
    for (const auto& bone : bones)
        list.bones.push_back(bone ? bone->WorldMatrix() : glm::mat4(0));
    // The skin's corners sit in their bones' spaces: its box is laid over the posed model's.
    const Mesh& skin = *asset->skin;
    // The lower limit keeps a flat skin from dividing by zero below.
    const glm::vec3 from = glm::max(skin.bounds.max - skin.bounds.min, glm::vec3(1e-4f));
    // Read from the right: move the skin's lowest corner to the origin, scale, then move to the
    // posed box. With x from -1 to 1 in the skin and 4 to 5 posed, the scale is 0.5, so -1 lands
    // on 4 and 1 on 5.
    const glm::mat4 box = glm::translate(glm::mat4(1), posed.min) *
                          glm::scale(glm::mat4(1), (posed.max - posed.min) / from) *
                          glm::translate(glm::mat4(1), -skin.bounds.min);
    DrawItem& item = list.Add(skin, shading, box, flags);
    item.outlineWidth = first->outline.width;
    item.outlineColor = first->outline.color;
    item.silhouetteColor = first->silhouetteColor;
    item.firstBone = firstBone;
}

Ref<Node> Model::Bone(std::string_view name) const {
    if (asset)
        if (const int index = asset->FindBone(name); index >= 0) return bones.at(static_cast<size_t>(index));
    return {};
}

// Asks the nodes instead of reading `parts`, and skips bones whose node is gone.
std::vector<Ref<MeshRenderer>> Model::Renderers() const {
    std::vector<Ref<MeshRenderer>> found;
    for (const auto& bone : bones)
        if (bone)
            if (auto renderer = bone->GetComponent<MeshRenderer>()) found.push_back(renderer);
    return found;
}

// All bones get the same copy, so they still shade alike and one skinned call stays possible. The
// model's own `material` keeps pointing at the shared one.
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

// The settings are also kept on the model, so that a later `Build` hands them to the new bones.
void Model::SetOutline(bool enabled, float width, glm::vec4 color) {
    outline = {enabled, width, color};
    for (const auto& renderer : Renderers())
        renderer->outline = outline;
}

// The model itself keeps only the switch; the colour is held by the renderers.
void Model::SetSilhouette(bool enabled, glm::vec4 color) {
    silhouette = enabled;
    for (const auto& renderer : Renderers()) {
        renderer->silhouette = enabled;
        renderer->silhouetteColor = color;
    }
}

ENGINE_REGISTER(MeshRenderer, Renderable);
ENGINE_MADE_IN_CODE(MeshRenderer, "a model makes one for each of its meshes");
ENGINE_REGISTER(Model, Renderable);

}  // namespace engine

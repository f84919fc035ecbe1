/*
 * Keeps the tree of nodes in a scene, with their cached world matrices, activation hooks and
 * components. Pose setters write local values and mark the subtree stale through PoseChanged;
 * WorldMatrix rebuilds a stale matrix on demand, parents first. Activation changes run down the
 * tree through ActivationChanged, which creates, enables or disables components. The parent's
 * children, or the scene's roots, own a node by shared pointer, while the link up is a raw
 * pointer, so SetParent has to change list, link and scene together.
 */
#include "engine/scene/node.h"

#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Node::Node(Scene& scene, std::string name) : scene(&scene), name(std::move(name)) {}

Node::~Node() = default;

bool Node::ActiveInHierarchy() const {
    for (const Node* node = this; node; node = node->parent)
        if (!node->activeSelf) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (activeSelf == active) return;
    // Under an inactive parent only the flag changes: the node is inactive in the hierarchy before
    // and after, so no hook runs.
    bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    if (ActiveInHierarchy() != wasActive) ActivationChanged(wasActive);
}

// Call this only after the state in the hierarchy has flipped, because the new state is taken as
// the opposite of wasActive. The node's own components come before its children.
void Node::ActivationChanged(bool wasActive) {
    if (IsDestroying() || scene->dormant) return;
    bool nowActive = !wasActive;
    if (Application::Exists() && Application::Current().creationHolds > 0) return;
    // Hooks may add or remove components and children: walk copies.
    auto ownComponents = components;
    for (const auto& component : ownComponents) {
        // An earlier hook may have destroyed this component or taken it off the node; the copied
        // pointer only keeps its memory valid.
        if (component->IsDestroying() || component->node != this) continue;
        if (nowActive) {
            component->Create();
            if (component->enabled) component->Enable();
        } else if (component->live) {
            component->Disable();
        }
    }
    auto ownChildren = children;
    // A child whose own flag is off was inactive before and stays so, and so does all below it.
    for (const auto& child : ownChildren)
        if (child->activeSelf && child->parent == this) child->ActivationChanged(wasActive);
}

void Node::SetLocalPosition(const glm::vec3& position) {
    localPosition = position;
    PoseChanged();
}

void Node::SetLocalRotation(const glm::quat& rotation) {
    localRotation = rotation;
    PoseChanged();
}

void Node::SetLocalScale(const glm::vec3& scale) {
    localScale = scale;
    PoseChanged();
}

void Node::SetLocalPose(const glm::vec3& position, const glm::quat& rotation) {
    localPosition = position;
    localRotation = rotation;
    PoseChanged();
}

void Node::PoseChanged() {
    // A stale world matrix means that nobody has looked at this pose since it last changed, nor
    // at any pose below it (a child's matrix brings its parent's up to date first, and reading
    // the version reads the matrix): the whole subtree is marked already. So an animator that
    // sets every bone of a skeleton walks it once, not once per bone.
    if (worldDirty) return;
    worldDirty = true;
    ++poseVersion;
    for (const auto& child : children)
        child->PoseChanged();
}

// Rebuilds only when stale, and the recursion brings stale ancestors up to date first. The
// reference points at the cache, so a later rebuild changes what it shows.
const glm::mat4& Node::WorldMatrix() const {
    if (worldDirty) {
        // Scale applies first, then rotation, then translation: without rotation, scale 2 and
        // position (5, 0, 0) take the point (1, 0, 0) to x = 7 in the parent's space.
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                          glm::scale(glm::mat4(1), localScale);
        worldMatrix = parent ? parent->WorldMatrix() * local : local;
        worldDirty = false;
    }
    return worldMatrix;
}

glm::vec3 Node::WorldPosition() const {
    return glm::vec3(WorldMatrix()[3]);
}

// Multiplies the local rotations up the chain, each parent on the left, so no scale enters and the
// matrix cache is not touched.
glm::quat Node::WorldRotation() const {
    glm::quat rotation = localRotation;
    for (const Node* node = parent; node; node = node->parent)
        rotation = node->localRotation * rotation;
    return rotation;
}

glm::vec3 Node::LossyScale() const {
    // The first three columns are the node's axes in world space, so their lengths are the scales,
    // without a sign.
    const glm::mat4& matrix = WorldMatrix();
    return {glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
            glm::length(glm::vec3(matrix[2]))};
}

void Node::SetWorldPosition(const glm::vec3& position) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Node::SetWorldRotation(const glm::quat& rotation) {
    SetLocalRotation(parent ? glm::inverse(parent->WorldRotation()) * rotation : rotation);
}

glm::vec3 Node::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldMatrix() * glm::vec4(point, 1));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(point, 1));
}

Ref<Node> Node::Child(std::size_t index) const {
    if (index >= children.size())
        throw IndexError(fmt::format("child {} of '{}', which has {}", index, name, children.size()));
    return Ref<Node>(children[index].get());
}

// Follows the current parent, so it names the old list before a move and the new one after it.
std::vector<std::shared_ptr<Node>>& Node::Siblings() {
    return parent ? parent->children : GetScene().roots;
}

int Node::SiblingIndex() const {
    if (!parent && !scene) return -1;
    const auto& siblings = parent ? parent->children : scene->roots;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    int current = SiblingIndex();
    if (current < 0) return;
    auto self = siblings[current];
    siblings.erase(siblings.begin() + current);
    // The limit is the size after the erase: moving A to index 9 in [A, B, C] leaves [B, C],
    // clamps to 2 and gives [B, C, A].
    int target = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + target, std::move(self));
}

void Node::SetParent(const Ref<Node>& newParentRef, bool keepWorldPose) {
    Node* newParent = newParentRef.Get();
    if (newParent == parent) return;
    // The walk up from the new parent starts with that parent itself, and it runs before anything
    // changes, so a throw leaves the tree as it was.
    for (Node* node = newParent; node; node = node->parent)
        if (node == this) throw Error(fmt::format("'{}' cannot be moved below itself", name));
    // The world values must be read while the old parent still stands. Reading the position also
    // freshens this node's matrix, so the PoseChanged below does raise the version and mark the
    // subtree.
    glm::vec3 worldPosition = WorldPosition();
    glm::quat worldRotation = WorldRotation();
    glm::vec3 worldScale = LossyScale();
    bool wasActive = ActiveInHierarchy();

    auto& siblings = Siblings();
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const auto& node) { return node.get() == this; });
    // This pointer keeps the node alive across the erase, which may drop the last other owner.
    std::shared_ptr<Node> self =
        found != siblings.end() ? *found : std::static_pointer_cast<Node>(shared_from_this());
    if (found != siblings.end()) siblings.erase(found);

    parent = newParent;
    Scene& targetScene = newParent ? *newParent->scene : *scene;
    if (&targetScene != scene) MoveToScene(targetScene);
    Siblings().push_back(std::move(self));

    if (keepWorldPose) {
        localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation = parent ? glm::inverse(parent->WorldRotation()) * worldRotation : worldRotation;
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1);
        // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale
        // is 0 cannot be divided, so it takes the world scale unchanged.
        for (int axis = 0; axis < 3; ++axis)
            localScale[axis] =
                parentScale[axis] != 0 ? worldScale[axis] / parentScale[axis] : worldScale[axis];
    }
    PoseChanged();
    if (ActiveInHierarchy() != wasActive) ActivationChanged(wasActive);
}

void Node::MoveToScene(Scene& target) {
    scene = &target;
    for (const auto& child : children)
        child->MoveToScene(target);
}

Ref<Node> Node::AddChild(std::string childName) {
    // The constructor is private, so make_shared cannot be used. The child starts with a stale
    // matrix, which keeps PoseChanged's rule true even under a stale parent.
    auto child = std::shared_ptr<Node>(new Node(*scene, std::move(childName)));
    child->parent = this;
    children.push_back(child);
    return Ref<Node>(child.get());
}

// An empty path gives the node itself, and empty parts are skipped, so "a//b" equals "a/b". A
// missing name, or ".." above a root, ends the walk with an empty reference.
Ref<Node> Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            node = node->parent;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& child : node->children)
            if (child->name == part && !child->IsDestroying()) {
                next = child.get();
                break;
            }
        node = next;
    }
    return Ref<Node>(node);
}

// All direct children are compared before any of them is searched, so a direct child wins over a
// deeper match under an earlier sibling.
Ref<Node> Node::FindDeep(std::string_view childName) const {
    for (const auto& child : children)
        if (child->name == childName) return Ref<Node>(child.get());
    for (const auto& child : children)
        if (auto found = child->FindDeep(childName)) return found;
    return {};
}

// Starts with the root's own name, which Find called on that root would look for among its
// children.
std::string Node::Path() const {
    std::string path = name;
    for (const Node* node = parent; node; node = node->parent)
        path = node->name + "/" + path;
    return path;
}

Ref<Component> Node::AddComponent(std::string_view className) {
    const TypeRecord* record = Types::Find(className);
    if (!record) throw Error(fmt::format("no component class '{}'", className));
    auto made = std::dynamic_pointer_cast<Component>(Types::Create(className));
    if (!made) throw Error(fmt::format("'{}' is not a component", className));
    Ref<Component> ref(made.get());
    Attach(std::move(made));
    return ref;
}

Ref<Component> Node::ComponentAt(std::size_t index) const {
    if (index >= components.size())
        throw IndexError(fmt::format("component {} of '{}', which has {}", index, name, components.size()));
    return Ref<Component>(components[index].get());
}

void Node::Attach(std::shared_ptr<Component> component) {
    // The classes that this one needs come first, once each.
    if (const TypeRecord* record = Types::Of(static_cast<const Object&>(*component))) {
        for (const auto& needed : record->Requirements()) {
            // A subclass of the needed class counts, a component being destroyed does not. The
            // list is read afresh for each requirement, so one added for an earlier requirement
            // can meet a later one.
            bool present = std::any_of(components.begin(), components.end(), [&](const auto& own) {
                const TypeRecord* ownRecord = Types::Of(*own);
                const TypeRecord* neededRecord = Types::Find(needed);
                return !own->IsDestroying() && ownRecord && neededRecord && ownRecord->IsA(*neededRecord);
            });
            const TypeRecord* neededRecord = Types::Find(needed);
            if (!present && neededRecord && neededRecord->factory)
                if (auto made = std::dynamic_pointer_cast<Component>(neededRecord->factory()))
                    Attach(std::move(made));
        }
    }
    // The node pointer and the list entry are set before Create or Enable can run, so these hooks
    // find the component in place.
    component->node = this;
    components.push_back(component);
    if (Application::Exists()) {
        Application::Current().Register(*component);
    } else if (ActiveInHierarchy()) {
        component->Create();
        if (component->enabled) component->Enable();
    }
}

// Drops the node's owning pointer, which frees the component unless another shared pointer holds
// it. A component that is not listed changes nothing.
void Node::Detach(Component& component) {
    auto found = std::find_if(components.begin(), components.end(),
                              [&](const auto& own) { return own.get() == &component; });
    if (found != components.end()) components.erase(found);
}

}  // namespace engine

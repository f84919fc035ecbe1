#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

/// An object in a scene: a name, a tag, a layer, an active flag, a transform, ordered children
/// and components. Nodes are made by a scene, a parent or a template copy; destroying one takes
/// it out of its parent's children at once and frees it at the end of the frame. Its public
/// fields `name`, `tag` and `layer` stand below, where the memory layout wants them.
class alignas(64) Node : public Object {
public:
    ~Node() override;

    // Activation.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // The transform, in the parent's space; world values go through the parents.
    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalPose(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    /// The world scale as far as a matrix without shear gives it.
    glm::vec3 LossyScale() const;
    void SetWorldPosition(const glm::vec3& position);
    void SetWorldRotation(const glm::quat& rotation);
    const glm::mat4& WorldMatrix() const;
    glm::vec3 Forward() const { return WorldRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return WorldRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return WorldRotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    /// Asks for the memory that a pose write touches, so that it arrives while other work runs: the
    /// rotation's line, and the position's and scale's when they are written too.
    void PrefetchPose(bool positionOrScale) const {
        __builtin_prefetch(this, 1);
        if (positionOrScale) __builtin_prefetch(reinterpret_cast<const char*>(this) + 64, 1);
    }
    /// Changes whenever the world pose changes, also through a parent.
    std::uint64_t PoseVersion() const {
        WorldMatrix();
        return poseVersion;
    }

    // The hierarchy.
    Ref<Node> Parent() const { return Ref<Node>(parent); }
    std::size_t ChildCount() const { return children.size(); }
    /// Throws IndexError outside 0..ChildCount()-1.
    Ref<Node> Child(std::size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Moves the node under another parent (none: to the root of its scene), keeping its world
    /// pose or its local one.
    void SetParent(const Ref<Node>& newParent, bool keepWorldPose = true);
    /// A new child with this name.
    Ref<Node> AddChild(std::string childName);
    /// A descendant by path ("arm_r/hand"); "." is the node itself.
    Ref<Node> Find(std::string_view path) const;
    /// The first descendant with this name, depth first.
    Ref<Node> FindDeep(std::string_view childName) const;
    std::string Path() const;
    /// The scene it stands in; a node that was freed (held only by a `Pin`) has none and throws.
    Scene& GetScene() const {
        if (!scene) throw NullReferenceError("the node was destroyed and has left its scene");
        return *scene;
    }

    // Components.
    template <typename T>
    Ref<T> AddComponent() {
        auto component = std::make_shared<T>();
        Ref<T> ref(component.get());
        Attach(component);
        return ref;
    }
    /// Adds a component of a registered class by name.
    Ref<Component> AddComponent(std::string_view className);
    template <typename T>
    Ref<T> GetComponent() const {
        for (const auto& component : components)
            if (!component->IsDestroying())
                if (T* found = dynamic_cast<T*>(component.get())) return Ref<T>(found);
        return {};
    }
    template <typename T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        for (const auto& component : components)
            if (!component->IsDestroying())
                if (T* typed = dynamic_cast<T*>(component.get())) found.emplace_back(typed);
        return found;
    }
    /// On this node or a descendant, depth first; inactive ones only when asked.
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return {};
        if (auto own = GetComponent<T>()) return own;
        for (const auto& child : children)
            if (auto found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return {};
    }
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <typename T>
    Ref<T> GetComponentInParent() const {
        for (const Node* node = this; node; node = node->parent)
            if (auto found = node->GetComponent<T>()) return found;
        return {};
    }
    std::size_t ComponentCount() const { return components.size(); }
    Ref<Component> ComponentAt(std::size_t index) const;

private:
    friend class Scene;
    friend class Application;
    friend class Component;
    friend class TemplateCopier;
    Node(Scene& scene, std::string name);

    template <typename T>
    void CollectInChildren(std::vector<Ref<T>>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& own : GetComponents<T>())
            found.push_back(own);
        for (const auto& child : children)
            child->CollectInChildren(found, includeInactive);
    }
    void Attach(std::shared_ptr<Component> component);
    void Detach(Component& component);
    void PoseChanged();
    void ActivationChanged(bool wasActive);
    void MoveToScene(Scene& target);
    std::vector<std::shared_ptr<Node>>& Siblings();

    // What a bone write, a world matrix and an activation test read comes first, beside the
    // object's own header. With the node on a cache line's start, the first line holds the flags,
    // the parent and the rotation, which is all that turning a bone or walking up the parents for
    // activation or world rotation reads; a skeleton's clips mostly key rotations only. Position
    // and scale open the second line, which `layer` shares with `poseVersion`, as a frame reads
    // both of every renderable's node.
    bool activeSelf = true;
    mutable bool worldDirty = true;
    Node* parent = nullptr;
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localPosition{0};
    glm::vec3 localScale{1};

public:
    int layer = 0;

private:
    std::uint64_t poseVersion = 1;
    std::vector<std::shared_ptr<Node>> children;
    mutable glm::mat4 worldMatrix{1};
    Scene* scene;
    std::vector<std::shared_ptr<Component>> components;

public:
    std::string name;
    std::string tag;
};

}  // namespace engine

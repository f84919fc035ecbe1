#pragma once
#include "engine/content/type_info.h"
#include "engine/scene/node.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RectTransform;
class Graphic;
}  // namespace engine

namespace game {

/// A three-way condition of tile filters: no matter, must not, must.
enum class Ternary : int32_t { Optional = 0, No = 1, Yes = 2 };
BOOST_DESCRIBE_ENUM(Ternary, Optional, No, Yes)

namespace TernaryUtils {
inline bool Check(Ternary ternary, bool value) {
    if (ternary == Ternary::Yes) return value;
    if (ternary == Ternary::No) return !value;
    return true;
}
}  // namespace TernaryUtils

/// A key frame of a camera path: where, facing which way, and for how long.
struct PositionRotation {
    static void Describe(engine::TypeInfo<PositionRotation>& type);
    glm::vec3 Position{0};
    glm::vec3 Rotation{0};
    float Duration = 0;
};

namespace CollectionUtils {
/// The element at the index, or the default value outside the list.
template <typename T>
T GetValueOrDefault(const std::vector<T>& list, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return T{};
    return list[static_cast<size_t>(index)];
}
}  // namespace CollectionUtils

namespace Util {

/// The node itself or the first node of its subtree, depth first, with exactly that name.
engine::Ref<engine::Node> FindInDescendants(const engine::Ref<engine::Node>& node, std::string_view name);
/// The same for a name that contains the text.
engine::Ref<engine::Node> FindInDescendantsPartial(const engine::Ref<engine::Node>& node,
                                                   std::string_view text);
/// The names from the root down joined with "."; "NULL" for no node.
std::string GetFullPath(const engine::Ref<engine::Node>& node);
void SetLayerRecursive(const engine::Ref<engine::Node>& node, int layer);
/// The node's component, else its nearest ancestor's.
template <typename T>
engine::Ref<T> GetComponentInAncestors(const engine::Ref<engine::Node>& node) {
    for (engine::Ref<engine::Node> at = node; at; at = at->Parent())
        if (auto found = at->GetComponent<T>()) return found;
    return nullptr;
}
/// The components of the node, then of each child's subtree in order, added to the list.
template <typename T>
std::vector<engine::Ref<T>>& GetComponentsInChildrenRecursive(const engine::Ref<engine::Node>& node,
                                                              std::vector<engine::Ref<T>>& list) {
    if (!node) return list;
    for (auto& own : node->GetComponents<T>())
        list.push_back(own);
    for (size_t i = 0; i < node->ChildCount(); ++i)
        GetComponentsInChildrenRecursive<T>(node->Child(i), list);
    return list;
}
/// How many of `count` views along the line from start to end see `lookAt` unobstructed by the
/// layers of the mask (trigger volumes ignored); count is at least 2.
int32_t CameraSweep(uint32_t mask, int32_t count, glm::vec3 start, glm::vec3 end, glm::vec3 lookAt);
/// Flashes the graphic in a colour for a while, blinking with a non-zero interval and fading
/// towards its own colour with fadeOut; the routine runs on the graphic itself.
void FlashWithColor(engine::Ref<engine::Graphic> graphic, glm::vec4 flashColor, float duration,
                    float interval, bool fadeOut);
inline glm::vec3 ForwardToRight(const glm::vec3& d) {
    return {d.z, d.y, -d.x};
}
inline glm::vec3 ForwardToLeft(const glm::vec3& d) {
    return {-d.z, d.y, d.x};
}
inline float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace Util

namespace TransformDeepChildExtension {
/// A direct child of the name first, then the same search in each child in order.
engine::Ref<engine::Node> FindDeepChild(const engine::Ref<engine::Node>& node, std::string_view name);
/// The node when it has the engine tag, then the matches of each child's subtree.
std::vector<engine::Ref<engine::Node>>& GetTaggedObjectsInSubtree(
    const engine::Ref<engine::Node>& node, std::string_view tag,
    std::vector<engine::Ref<engine::Node>>& list);
}  // namespace TransformDeepChildExtension

namespace SceneObjectExtensions {
std::vector<engine::Ref<engine::Node>> GetFirstLevelChildrenAsObjects(const engine::Ref<engine::Node>& node);
/// The components of the direct children in order, skipping inactive children unless asked.
template <typename T>
std::vector<engine::Ref<T>> GetFirstLevelChildren(const engine::Ref<engine::Node>& node,
                                                  bool includeInactive) {
    std::vector<engine::Ref<T>> found;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        auto child = node->Child(i);
        if (!includeInactive && !child->ActiveSelf()) continue;
        if (auto component = child->GetComponent<T>()) found.push_back(component);
    }
    return found;
}
}  // namespace SceneObjectExtensions

namespace RectLayoutExtensions {
void SetPivotAndAnchors(engine::RectTransform& rect, glm::vec2 point);
glm::vec2 GetSize(const engine::RectTransform& rect);
/// Grows the element around its pivot.
void SetSize(engine::RectTransform& rect, glm::vec2 size);
void SetHeight(engine::RectTransform& rect, float height);
}  // namespace RectLayoutExtensions

}  // namespace game

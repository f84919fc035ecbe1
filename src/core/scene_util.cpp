/*
 * Searches and edits node trees, counts clear camera views, flashes a graphic and sizes layout
 * rectangles. The two name searches of Util share one recursive walker and differ only in the test
 * they hand it, while the deep child search has its own order. The flash is the one piece that
 * outlives its call: it is handed to the graphic as a routine and resumes frame by frame. The size
 * setters work by reading the current offsets, moving them and writing them back.
 */
#include "core/scene_util.h"

#include "engine/base/numeric.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/physics/world.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"

#include <cmath>

namespace game {
namespace {

// Tests the node before its children and finishes one child's subtree before the next, so the
// first match in that order ends the walk.
engine::Ref<engine::Node> FindMatching(const engine::Ref<engine::Node>& node,
                                       const std::function<bool(const std::string&)>& matches) {
    if (!node) return nullptr;
    if (matches(node->name)) return node;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (auto found = FindMatching(node->Child(i), matches)) return found;
    return nullptr;
}

// Mixes all four components, alpha included; phase is not clamped here, so the caller keeps it in
// 0 to 1.
glm::vec4 Towards(glm::vec4 from, glm::vec4 to, float phase) {
    return from + (to - from) * phase;
}

// The parameters are taken by value because the routine goes on after the starting call has
// returned.
engine::Routine Flash(engine::Ref<engine::Graphic> graphic, glm::vec4 flashColor, float duration,
                      float interval, bool fadeOut) {
    if (!graphic) co_return;
    glm::vec4 base = graphic->color;
    graphic->color = flashColor;
    bool on = true;
    float t = 0;
    for (;;) {
        co_await engine::NextFrame();
        // Tested again after each wait, before the graphic is touched.
        if (!graphic) co_return;
        t += engine::Time::UnscaledDelta();
        // The end is checked before any blinking, so the last write restores the exact starting
        // colour whatever the blink state was.
        if (t >= duration) {
            graphic->color = base;
            co_return;
        }
        float phase = engine::Clamp01(duration > 0 ? t / duration : 1);
        if (interval != 0) {
            // Even intervals show the flash and odd ones the base colour: with interval 0.1, t =
            // 0.25 falls in interval 2 and is on.
            bool wanted = static_cast<int64_t>(std::floor(t / interval)) % 2 == 0;
            // The colour is written only when the state switches, so a fading blink steps down
            // once per switch-on: with duration 1 and interval 0.25, the one starting at t = 0.5
            // is about halfway to base.
            if (wanted != on) {
                on = wanted;
                graphic->color = on ? (fadeOut ? Towards(flashColor, base, phase) : flashColor) : base;
            }
        } else if (fadeOut) {
            graphic->color = Towards(flashColor, base, phase);
        }
    }
}

}  // namespace

void PositionRotation::Describe(engine::TypeInfo<PositionRotation>& type) {
    type.Field("Position", &PositionRotation::Position);
    type.Field("Rotation", &PositionRotation::Rotation);
    type.Field("Duration", &PositionRotation::Duration);
}

engine::Ref<engine::Node> Util::FindInDescendants(const engine::Ref<engine::Node>& node,
                                                  std::string_view name) {
    return FindMatching(node, [&](const std::string& candidate) { return candidate == name; });
}

// An empty text is contained in every name, so it returns the starting node.
engine::Ref<engine::Node> Util::FindInDescendantsPartial(const engine::Ref<engine::Node>& node,
                                                         std::string_view text) {
    return FindMatching(
        node, [&](const std::string& candidate) { return candidate.find(text) != std::string::npos; });
}

// Prepends each ancestor's name while climbing, giving "A.B.C" for C under B under A. Dots inside
// names are not escaped.
std::string Util::GetFullPath(const engine::Ref<engine::Node>& node) {
    if (!node) return "NULL";
    std::string path = node->name;
    for (auto parent = node->Parent(); parent; parent = parent->Parent())
        path = parent->name + "." + path;
    return path;
}

int32_t Util::CameraSweep(uint32_t mask, int32_t count, glm::vec3 start, glm::vec3 end, glm::vec3 lookAt) {
    auto& world = engine::PhysicsWorld::Current();
    int32_t clear = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Spreads the views over both ends: a count of 5 gives t = 0, 0.25, 0.5, 0.75 and 1. The
        // test on count avoids dividing by zero for a single view.
        float t = count > 1 ? engine::Clamp01(static_cast<float>(i) / static_cast<float>(count - 1)) : 0;
        glm::vec3 from = start + (end - start) * t;
        glm::vec3 toward = lookAt - from;
        float length = glm::length(toward);
        // A view at the target itself counts as clear, and testing that first avoids dividing by a
        // zero length. The ray stops at the target, so obstacles behind it do not matter.
        if (length <= 0 || !world.Raycast(from, toward / length, length, mask, engine::QueryTriggers::Ignore))
            ++clear;
    }
    return clear;
}

void Util::FlashWithColor(engine::Ref<engine::Graphic> graphic, glm::vec4 flashColor, float duration,
                          float interval, bool fadeOut) {
    if (!graphic) return;
    graphic->StartRoutine(Flash(graphic, flashColor, duration, interval, fadeOut));
}

void Util::SetLayerRecursive(const engine::Ref<engine::Node>& node, int layer) {
    if (!node) return;
    node->layer = layer;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        SetLayerRecursive(node->Child(i), layer);
}

// Never returns the starting node. This is not a search by depth: with children B and C, a match
// at B/D/X wins over the shallower C/X, because B is searched to the bottom first.
engine::Ref<engine::Node> TransformDeepChildExtension::FindDeepChild(const engine::Ref<engine::Node>& node,
                                                                     std::string_view name) {
    if (!node) return nullptr;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (auto child = node->Child(i); child->name == name) return child;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (auto found = FindDeepChild(node->Child(i), name)) return found;
    return nullptr;
}

// Appends to the caller's list without clearing it, so the matches of several subtrees can be
// gathered by repeated calls.
std::vector<engine::Ref<engine::Node>>& TransformDeepChildExtension::GetTaggedObjectsInSubtree(
    const engine::Ref<engine::Node>& node, std::string_view tag,
    std::vector<engine::Ref<engine::Node>>& list) {
    if (!node) return list;
    if (node->tag == tag) list.push_back(node);
    for (size_t i = 0; i < node->ChildCount(); ++i)
        GetTaggedObjectsInSubtree(node->Child(i), tag, list);
    return list;
}

std::vector<engine::Ref<engine::Node>> SceneObjectExtensions::GetFirstLevelChildrenAsObjects(
    const engine::Ref<engine::Node>& node) {
    std::vector<engine::Ref<engine::Node>> children;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        children.push_back(node->Child(i));
    return children;
}

void RectLayoutExtensions::SetPivotAndAnchors(engine::RectTransform& rect, glm::vec2 point) {
    rect.pivot = point;
    rect.anchorMin = point;
    rect.anchorMax = point;
}

glm::vec2 RectLayoutExtensions::GetSize(const engine::RectTransform& rect) {
    return rect.OffsetMax() - rect.OffsetMin();
}

// Shares the change in size between the two corners by the pivot: growing a width from 100 to 140
// with pivot x 0.25 moves the lower edge by -10 and the upper by +30. Both offsets are computed
// before either is written, so the first write cannot affect the second.
void RectLayoutExtensions::SetSize(engine::RectTransform& rect, glm::vec2 size) {
    glm::vec2 delta = size - GetSize(rect);
    glm::vec2 lower = rect.OffsetMin() - delta * rect.pivot;
    glm::vec2 upper = rect.OffsetMax() + delta * (glm::vec2(1) - rect.pivot);
    rect.SetOffsetMin(lower);
    rect.SetOffsetMax(upper);
}

void RectLayoutExtensions::SetHeight(engine::RectTransform& rect, float height) {
    SetSize(rect, {GetSize(rect).x, height});
}

}  // namespace game

#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Node;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

/// A power converter on the rooftops: the points where the boss's healing arcs end (on top) and
/// where its cables join (left and right). It does nothing itself; the boss finds every converter
/// of the stage among the manager's special components under `SpecialName`.
class BossPowerConverterNode : public engine::Component {
public:
    static void Describe(engine::TypeInfo<BossPowerConverterNode>& type);
    static constexpr const char* SpecialName = "power-node";

    engine::Ref<engine::Node> TopHealingNode;
    engine::Ref<engine::Node> LeftConnectNode;
    engine::Ref<engine::Node> RightConnectNode;
};

}  // namespace game

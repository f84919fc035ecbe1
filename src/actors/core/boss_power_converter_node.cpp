/*
 * Registers the converter as an engine component and describes its three node references to the
 * type system, each one marked required; no other behaviour is attached here.
 */
#include "actors/core/boss_power_converter_node.h"

#include "engine/content/type_info.h"
#include "engine/scene/node.h"

namespace game {

void BossPowerConverterNode::Describe(engine::TypeInfo<BossPowerConverterNode>& type) {
    type.Field("TopHealingNode", &BossPowerConverterNode::TopHealingNode).Required();
    type.Field("LeftConnectNode", &BossPowerConverterNode::LeftConnectNode).Required();
    type.Field("RightConnectNode", &BossPowerConverterNode::RightConnectNode).Required();
}

ENGINE_REGISTER(BossPowerConverterNode, engine::Component);

}  // namespace game

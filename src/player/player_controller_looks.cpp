// How the player's character looks: the skins its template carries ("SKIN_" children), of which one
// shows, and the visuals of the equipment the account has it wear, on the head's rigid point or
// bound to the body's bones.
#include "player/player_controller.h"
#include "player/worn_looks.h"

#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "core/data/characters.h"
#include "core/data/equipment.h"
#include "core/scene_util.h"
#include "core/util.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/session/play_session.h"

#include <algorithm>

namespace game {

namespace {

/// Gives every node of the tree the layer.
void SetLayerOfTree(engine::Node& node, int layer) {
    node.layer = layer;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        SetLayerOfTree(*node.Child(i), layer);
}

/// Moves every bone of a worn model's copy onto the character's bone of the same name, so that the
/// piece bends with the body; bones the character lacks stay where they are. Hands back the moved ones.
std::vector<engine::Ref<engine::Node>> BindToBones(engine::Node& instance, const engine::Model& body) {
    std::vector<engine::Ref<engine::Node>> moved;
    auto worn = instance.GetComponent<engine::Model>();
    if (!worn) return moved;
    if (!worn->Asset()) worn->Build();
    std::vector<std::pair<engine::Ref<engine::Node>, engine::Ref<engine::Node>>> moves;
    std::vector<engine::Ref<engine::Node>> stack{worn->Root()};
    while (!stack.empty()) {
        engine::Ref<engine::Node> node = stack.back();
        stack.pop_back();
        if (!node) continue;
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
            stack.push_back(node->Child(i));
        if (node == worn->Root()) continue;
        if (auto bone = body.Bone(node->name)) moves.emplace_back(node, bone);
    }
    for (auto& [node, bone] : moves) {
        node->SetParent(bone, false);
        node->SetLocalPosition(glm::vec3(0));
        node->SetLocalRotation(glm::quat(1, 0, 0, 0));
        moved.push_back(node);
    }
    return moved;
}

/// Destroys a worn piece: its copy and the bones that went onto the character's.
void TakeOff(const engine::Ref<engine::Node>& instance, const std::vector<engine::Ref<engine::Node>>& parts) {
    for (const auto& part : parts)
        if (part) engine::Destroy(part);
    if (instance) engine::Destroy(instance);
}

}  // namespace

void PlayerController::ReadSkins() {
    skins.clear();
    availableSkins.clear();
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        auto child = Owner().Child(i);
        const std::string& name = child->name;
        if (!name.starts_with("SKIN_")) continue;
        // The skin's model may not have made its bones yet when the character wakes with it.
        if (auto model = child->GetComponent<engine::Model>();
            model && !model->Asset() && !model->model.empty())
            model->Build();
        Skin skin;
        skin.tag = name.substr(5);
        skin.object = child;
        skin.skinAnimator = child->GetComponent<engine::Animator>();
        skin.skinWeaponMarker = Util::FindInDescendants(child, "ShotgunPlaceholder");
        skin.backWeaponMarker = Util::FindInDescendants(child, "BackPlaceholder");
        skin.meleeWeaponMarker = Util::FindInDescendants(child, "MeleePlaceholder");
        if (!skin.skinWeaponMarker)
            Util::Panic("Skin '" + skin.tag + "' doesn't have a 'ShotgunPlaceholder' and thus is broken!");
        if (!skin.backWeaponMarker)
            Util::Panic("Skin '" + skin.tag + "' doesn't have a 'BackPlaceholder' and thus is broken!");
        if (!skin.meleeWeaponMarker)
            Util::Panic("Skin '" + skin.tag + "' doesn't have a 'MeleePlaceholder' and thus is broken!");
        if (!skins.empty()) child->SetActive(false);
        availableSkins.push_back(skin.tag);
        skins.push_back(std::move(skin));
    }
}

bool PlayerController::ApplySkin(const CharacterSkin& skin) {
    if (skin.TargetCharacter != uniqueTag) {
        engine::LogError("Skin '{}' isn't for character '{}'!", skin.SkinTag, uniqueTag);
        return false;
    }
    return ApplySkin(skin.SkinTag);
}

bool PlayerController::ApplySkin(const std::string& skinTag) {
    const auto found = std::find(availableSkins.begin(), availableSkins.end(), skinTag);
    if (found == availableSkins.end()) {
        engine::LogError("Character '{}' doesn't have the skin resources for '{}'!", uniqueTag, skinTag);
        return false;
    }
    const auto index = static_cast<std::size_t>(found - availableSkins.begin());
    for (std::size_t i = 0; i < skins.size(); ++i) {
        Skin& skin = skins[i];
        if (i != index) {
            if (skin.object) skin.object->SetActive(false);
            continue;
        }
        if (skin.object) skin.object->SetActive(true);
        modelObject = skin.object;
        modelAnimator = skin.skinAnimator;
        // The skin's animator is the model's now: without its parameters he could not fall.
        CheckAnimationState();
        wpHandIdle = skin.skinWeaponMarker;
        weaponsContainer = skin.skinWeaponMarker;
        backpack = skin.backWeaponMarker;
        if (skin.skinWeaponMarker) {
            baseWpHandleIdlePosition = skin.skinWeaponMarker->WorldPosition();
            baseWpHandleIdleRotation = skin.skinWeaponMarker->WorldRotation();
        }
        ReindexRenderers(skin.object);
        UpdateMaterials(true);
    }
    appliedSkin = static_cast<int32_t>(index);
    engine::LogInfo("Applied skin '{}' to the player character.", skinTag);
    // Only the first skin is made to wear equipment; the others come as they are.
    if (index == 0) {
        skinSupportsEquipment = true;
        ReadEquipmentVisuals();
    } else {
        skinSupportsEquipment = false;
        RemoveEquipmentVisuals();
    }
    return true;
}

void PlayerController::ReadEquipmentVisuals() {
    PlaySession* session = Session();
    if (!session || !session->Account || !session->Account->EquipmentInventory) return;
    // The held weapon is the run's to make; only what the character wears is looked at here.
    for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots())
        if (slot != EquipmentSlotType::MainWeapon)
            if (auto equipped = session->Account->EquipmentInventory->GetEquippedItem(slot))
                EquipmentChange(nullptr, equipped);
}

void PlayerController::EquipmentChange(const std::shared_ptr<OwnedEquipment>& previous,
                                       const std::shared_ptr<OwnedEquipment>& next) {
    auto isWeapon = [](const std::shared_ptr<OwnedEquipment>& entry) {
        return entry && entry->definition && entry->definition->targetSlot == EquipmentSlotType::MainWeapon;
    };
    // A weapon that comes into the main slot in a run (from a crate, the strip or a resumed run) is
    // taken into the hand with the rounds the run keeps for it: its item alone arms it full. At
    // home the hand holds no gun to arm. Nothing to wear changes with a weapon.
    if (isWeapon(next) && previous != next && Session() && !Session()->IsHomeBase()) ReloadWeapon();
    if (isWeapon(previous) || isWeapon(next)) return;
    if (previous && previous->definition) {
        ReadStats(false, true);
        const EquipmentItem& item = *previous->definition;
        const std::string visual = item.VisualTemplate();
        if (item.attachmentPoint != EquipmentAttachmentPoint::None && !visual.empty())
            for (auto it = wornVisuals.begin(); it != wornVisuals.end();) {
                if (it->head == (item.attachmentPoint == EquipmentAttachmentPoint::HeadRigid) &&
                    it->visual == visual) {
                    TakeOff(it->instance, it->parts);
                    it = wornVisuals.erase(it);
                } else {
                    ++it;
                }
            }
    }
    if (!skinSupportsEquipment || !next || !next->definition || appliedSkin < 0) return;
    const EquipmentItem& item = *next->definition;
    const std::string visual = item.VisualTemplate();
    if (item.attachmentPoint == EquipmentAttachmentPoint::None || visual.empty()) return;
    const bool head = item.attachmentPoint == EquipmentAttachmentPoint::HeadRigid;
    for (const WornVisual& worn : wornVisuals)
        if (worn.head == head && worn.visual == visual) return;
    const std::string path = "templates/" + visual;
    if (!engine::Content::Exists(path)) {
        engine::LogError("The visual '{}' of '{}' doesn't exist!", visual, item.uniqueTag);
        return;
    }
    const engine::Ref<engine::Node> skin = skins[static_cast<std::size_t>(appliedSkin)].object;
    auto model = skin ? skin->GetComponent<engine::Model>() : engine::Ref<engine::Model>();
    if (!model) return;
    std::vector<engine::Ref<engine::Node>> parts;
    const engine::Ref<engine::Node> instance =
        WearLook(head, visual, *skin, *model, headAttachmentPoint, parts);
    if (!instance) return;
    SetLayerOfTree(*instance, Owner().layer);
    wornVisuals.push_back({head, visual, instance, std::move(parts)});
    ReindexRenderers(skin);
    UpdateMaterials(true);
}

engine::Ref<engine::Node> WearLook(bool head, const std::string& visual, engine::Node& wearer,
                                   const engine::Model& body, engine::Ref<engine::Node> headPoint,
                                   std::vector<engine::Ref<engine::Node>>& parts) {
    const std::string path = "templates/" + visual;
    if (visual.empty() || !engine::Content::Exists(path)) return {};
    engine::Ref<engine::Node> instance;
    if (head) {
        if (!headPoint) headPoint = body.Bone("head");
        if (!headPoint) return {};
        instance = engine::Instantiate(*engine::Content::LoadTemplate(path), headPoint);
        instance->SetLocalPosition(glm::vec3(0));
        instance->SetLocalRotation(glm::quat(1, 0, 0, 0));
    } else {
        instance =
            engine::Instantiate(*engine::Content::LoadTemplate(path), engine::Ref<engine::Node>(&wearer));
        parts = BindToBones(*instance, body);
    }
    SetLayerOfTree(*instance, wearer.layer);
    return instance;
}

std::vector<engine::Ref<engine::Node>> PlayerController::WornVisuals() const {
    std::vector<engine::Ref<engine::Node>> instances;
    for (const WornVisual& worn : wornVisuals)
        instances.push_back(worn.instance);
    return instances;
}

void PlayerController::RemoveEquipmentVisuals() {
    for (const WornVisual& worn : wornVisuals)
        TakeOff(worn.instance, worn.parts);
    wornVisuals.clear();
}

engine::Ref<engine::Node> PlayerController::HandMarker() const {
    if (appliedSkin >= 0 && appliedSkin < static_cast<int32_t>(skins.size()))
        return skins[static_cast<std::size_t>(appliedSkin)].skinWeaponMarker;
    return wpHandIdle;
}

}  // namespace game

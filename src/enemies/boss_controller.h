#pragma once
#include "enemies/boss_effects.h"
#include "enemies/zombie_controller.h"
#include "engine/graphics/material.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class SpecialEventInstance;

/// A zombie composed at generation from up to three boss effects (a prefix, a main effect and a
/// suffix) that give it effects, actions, a colour, an attachment and its displayed name. A boss
/// placed by a special event closes that event when it dies.
class BossController : public ZombieController {
public:
    static void Describe(engine::TypeInfo<BossController>& type);

    /// Composes the boss; called once after it was made and its health was set.
    void SetEffects(const std::vector<std::shared_ptr<BossEffect>>& effects);
    const std::vector<std::shared_ptr<BossEffect>>& Effects() const { return myEffects; }
    const std::string& DisplayedName() const { return displayedName; }

    bool uniqueName = false;
    std::string shaderColor1 = engine::MaterialProperty::Color;  // what the renderer tints with
    std::string shaderColor2 = "_PrimaryColor";
    std::string shaderColor3 = "_SecondaryColor";
    std::string shaderColor4 = "_TernaryColor";
    std::string shaderColor5;
    std::shared_ptr<SpecialEventInstance> BoundEvent;

protected:
    void HandleDeath() override;
    void InternalUpdate() override;

private:
    std::vector<std::shared_ptr<BossEffect>> myEffects;
    std::string displayedName;
};

}  // namespace game

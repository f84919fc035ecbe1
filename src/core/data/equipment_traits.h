#pragma once
#include "core/hash_list.h"

#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>

namespace game {

class EquipmentItem;
class GunDroneProp;
class PerkDescriptor;
class WeaponController;
struct WeaponStats;

/// One row of the stat list that the equipment screens show for an item at a level: a value with
/// the next level's gain in green, a tooltip, an icon and its frame.
class EquipmentTrait {
public:
    explicit EquipmentTrait(LevelOf<std::shared_ptr<EquipmentItem>> source) : Source(std::move(source)) {}
    virtual ~EquipmentTrait() = default;

    virtual std::string MainLabel() const = 0;
    virtual std::optional<std::string> CurrentLevelLabel() const { return std::nullopt; }
    virtual std::string TooltipTitle() const = 0;
    virtual std::string TooltipText() const = 0;
    virtual std::string MainIcon() const = 0;
    virtual float MainIconScale() const { return 1; }
    virtual glm::vec4 MainIconColor() const { return {1, 1, 1, 1}; }
    virtual bool MainIconShadow() const { return true; }
    virtual std::string Background() const { return {}; }
    virtual float BackgroundScale() const { return 1; }
    virtual glm::vec4 BackgroundColor() const { return {1, 1, 1, 1}; }
    virtual std::string Badge() const { return {}; }
    virtual float BadgeScale() const { return 1; }
    virtual glm::vec4 BadgeColor() const { return {1, 1, 1, 1}; }
    virtual glm::vec4 FrameColor() const { return {0, 0, 1, 1}; }

    /// A value's gain at the next level follows it in green: "12 → 14".
    static constexpr const char* NextLevelGain = " → <color=#00ff00ff>";
    /// A level's gain over the base follows the base value in green: "12 +3.5".
    static constexpr const char* LevelGain = " <color=#00ff00ff>+";
    static constexpr const char* GainEnd = "</color>";

    /// An effect's multiplier as a percentage at a scale, with the gain to the next scale in green:
    /// 1.1 at 1.1 and 1.15 reads "+11%" and a green "+0.5%".
    static std::string GetMultiplierLabel(float multiplier, float scale, float nextScale,
                                          bool percentage = false, bool zeroBased = false);

    const LevelOf<std::shared_ptr<EquipmentItem>> Source;
};

/// A row whose every part is given.
class CustomTrait : public EquipmentTrait {
public:
    struct Look {
        std::string mainIcon;
        float mainIconScale = 1;
        glm::vec4 mainIconColor{1, 1, 1, 1};
        bool mainIconShadow = true;
        std::string background;
        float backgroundScale = 1;
        glm::vec4 backgroundColor{1, 1, 1, 1};
        std::string badge;
        float badgeScale = 1;
        glm::vec4 badgeColor{1, 1, 1, 1};
        glm::vec4 frameColor{0, 0, 1, 1};
    };
    CustomTrait(LevelOf<std::shared_ptr<EquipmentItem>> target, std::string mainLabel,
                std::string tooltipTitle, std::string tooltipText, Look look)
        : EquipmentTrait(std::move(target)),
          mainLabel(std::move(mainLabel)),
          tooltipTitle(std::move(tooltipTitle)),
          tooltipText(std::move(tooltipText)),
          look(std::move(look)) {}

    std::string MainLabel() const override { return mainLabel; }
    std::string TooltipTitle() const override { return tooltipTitle; }
    std::string TooltipText() const override { return tooltipText; }
    std::string MainIcon() const override { return look.mainIcon; }
    float MainIconScale() const override { return look.mainIconScale; }
    glm::vec4 MainIconColor() const override { return look.mainIconColor; }
    bool MainIconShadow() const override { return look.mainIconShadow; }
    std::string Background() const override { return look.background; }
    float BackgroundScale() const override { return look.backgroundScale; }
    glm::vec4 BackgroundColor() const override { return look.backgroundColor; }
    std::string Badge() const override { return look.badge; }
    float BadgeScale() const override { return look.badgeScale; }
    glm::vec4 BadgeColor() const override { return look.badgeColor; }
    glm::vec4 FrameColor() const override { return look.frameColor; }

private:
    std::string mainLabel, tooltipTitle, tooltipText;
    Look look;
};

/// The perk that belongs to a weapon.
class UniquePerkTrait : public EquipmentTrait {
public:
    UniquePerkTrait(LevelOf<std::shared_ptr<EquipmentItem>> target, std::shared_ptr<PerkDescriptor> perk)
        : EquipmentTrait(std::move(target)), Perk(std::move(perk)) {}
    std::string MainLabel() const override { return "Perk"; }
    std::string TooltipTitle() const override;
    std::string TooltipText() const override;
    std::string MainIcon() const override;
    float MainIconScale() const override { return 0.8f; }
    std::string Background() const override;
    glm::vec4 BackgroundColor() const override;
    glm::vec4 FrameColor() const override { return {0, 1, 0, 1}; }

    const std::shared_ptr<PerkDescriptor> Perk;
};

/// The rows of a weapon item, read from its weapon template's stats leveled to the row's level;
/// each row is computed when it is read.
class WeaponTrait : public EquipmentTrait {
public:
    using EquipmentTrait::EquipmentTrait;
    /// The source item's weapon template, or null when it names none.
    const WeaponController* Weapon() const;

protected:
    /// The template's base stats leveled to `level`.
    WeaponStats StatsAt(int32_t level) const;
    /// Whether the item has a level after the row's.
    bool HasNextLevel() const;
};

/// The damage range, with the next level's in green.
class WeaponDamageTrait : public WeaponTrait {
public:
    using WeaponTrait::WeaponTrait;
    std::string MainLabel() const override;
    std::optional<std::string> CurrentLevelLabel() const override;
    std::string TooltipTitle() const override { return "Damage"; }
    std::string TooltipText() const override;
    std::string MainIcon() const override;
    bool MainIconShadow() const override { return false; }
};

/// Attacks per second.
class WeaponFireRateTrait : public WeaponTrait {
public:
    using WeaponTrait::WeaponTrait;
    std::string MainLabel() const override;
    std::optional<std::string> CurrentLevelLabel() const override;
    std::string TooltipTitle() const override { return "Fire rate"; }
    std::string TooltipText() const override {
        return "Base fire rate of this weapon, in attacks per second (APS)";
    }
    std::string MainIcon() const override;
};

/// The largest reserve; "∞" for an unlimited one.
class WeaponMaxAmmoTrait : public WeaponTrait {
public:
    using WeaponTrait::WeaponTrait;
    std::string MainLabel() const override;
    std::optional<std::string> CurrentLevelLabel() const override;
    std::string TooltipTitle() const override { return "Max ammo"; }
    std::string TooltipText() const override { return "Maximum ammo capacity of this weapon"; }
    std::string MainIcon() const override;
};

/// Rounds per magazine.
class WeaponMagazineTrait : public WeaponTrait {
public:
    using WeaponTrait::WeaponTrait;
    std::string MainLabel() const override;
    std::optional<std::string> CurrentLevelLabel() const override;
    std::string TooltipTitle() const override { return "Magazine size"; }
    std::string TooltipText() const override { return "Base magazine size of this weapon"; }
    std::string MainIcon() const override;
};

/// The mean reload time in seconds.
class WeaponReloadTrait : public WeaponTrait {
public:
    using WeaponTrait::WeaponTrait;
    std::string MainLabel() const override;
    std::optional<std::string> CurrentLevelLabel() const override;
    std::string TooltipTitle() const override { return "Reload speed"; }
    std::string TooltipText() const override { return "Base reload speed of this weapon"; }
    std::string MainIcon() const override;
};

/// The rows of a pet item whose companion is a gun drone, read from the drone template's stats:
/// the base values, and from level 1 on the gain of the row's level over them. The item's icon
/// sits on each row as a badge.
class PetTrait : public EquipmentTrait {
public:
    using EquipmentTrait::EquipmentTrait;
    /// The source item's companion when it is a gun drone, else null.
    const GunDroneProp* Drone() const;
    std::string Badge() const override;
    float BadgeScale() const override;

protected:
    /// The drone's base stats leveled to `level`.
    WeaponStats StatsAt(int32_t level) const;
};

/// The drone's base damage range, with the gain of the row's level in its mean.
class PetDamageTrait : public PetTrait {
public:
    using PetTrait::PetTrait;
    std::string MainLabel() const override;
    std::string TooltipTitle() const override { return "Pet damage"; }
    std::string TooltipText() const override;
    std::string MainIcon() const override;
    bool MainIconShadow() const override { return false; }
};

/// The drone's attacks per second.
class PetFireRateTrait : public PetTrait {
public:
    using PetTrait::PetTrait;
    std::string MainLabel() const override;
    std::string TooltipTitle() const override { return "Pet fire rate"; }
    std::string TooltipText() const override {
        return "Base fire rate of your pet, in attacks per second (APS)";
    }
    std::string MainIcon() const override;
};

}  // namespace game

/*
 * Adds a set of damage resistances to the owner whenever its stats are worked out, and describes
 * the same set as info text and as trait rows. In a calculation, the four source blocks each go
 * through ApplyBlock, which writes straight into the owner's current stats. For display,
 * GatherTraits hands modes and blocks to AssembleResistances, which compares the percents, picks
 * the shortest set of rows that tells them, and pushes these through AddRow. The display side
 * changes neither the owner nor the effect.
 */
#include "effects/stats/resistance_effect.h"

#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/util.h"
#include "engine/content/type_info.h"

#include <array>

namespace game {
namespace {

constexpr glm::vec4 Grey{0.4f, 0.4f, 0.4f, 1};
constexpr glm::vec4 Yellow{1, 0.92156863f, 0.015686275f, 1};
// Loops cast every number from 0 up to this count to DamageType, so the enum's values have to run
// from 0 without gaps.
constexpr int32_t TypeCount = ResistanceBlock::DamageTypesCount;

/// One of the four ways a hit arrives, with its name and badge on trait rows.
struct Kind {
    ResistanceMode mode;
    // Held by reference, so a Kind must not outlive the block it was built from; both tables below
    // are locals of the method that uses them.
    const ResistanceBlock& block;
    // In the info text this is a suffix with its own leading space and brackets; in trait rows it
    // is a bare word set into titles and sentences.
    const char* name;
    // An icon key for IconOf, left empty in the info text, where no badge is drawn.
    const char* badge;
};

// Comparisons here look at the percent alone; the rest of an entry matters only when a row's label
// is made from it.
int32_t PercentOf(const ResistanceBlock& block, int32_t type) {
    return block.GetResistance(static_cast<DamageType>(type)).Percent;
}

// Gives the whole entry rather than its percent, since AddRow asks the entry itself for its label
// text.
const ResistanceStat& EntryOf(const ResistanceBlock& block, DamageType type) {
    return block.GetResistance(type);
}

std::string IconOf(const char* key) {
    return DataManager::Instance().Icons().Get(key, key);
}

std::string TypeIcon(DamageType type) {
    return DataManager::Instance().GetDamageTypeIcon(static_cast<int32_t>(type));
}

// The entry makes both labels, a plain one for the row and one for the tooltip. The tooltip text
// is joined on without a separator, so textAfterLabel has to begin with a space.
void AddRow(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
            const ResistanceStat& entry, float scale, std::string title, const std::string& textAfterLabel,
            CustomTrait::Look look) {
    // Set here for all rows, so a frame colour chosen by the caller is overwritten.
    look.frameColor = {0, 0, 0, 1};
    traits.push_back(
        std::make_shared<CustomTrait>(equipment, entry.AsTraitLabel(scale, false), std::move(title),
                                      entry.AsTraitLabel(scale, true) + textAfterLabel, std::move(look)));
}

// For rows that cover all damage types of a source: the shield is the main icon itself, with
// nothing on top of it.
CustomTrait::Look ShieldLook() {
    CustomTrait::Look look;
    look.mainIcon = IconOf("shield");
    look.mainIconColor = Grey;
    return look;
}

/// A main icon in white on the grey shield.
CustomTrait::Look OnShieldLook(std::string icon, float iconScale) {
    // mainIconColor is not set, so the icon keeps the default colour of Look.
    CustomTrait::Look look;
    look.mainIcon = std::move(icon);
    look.mainIconScale = iconScale;
    look.background = IconOf("shield");
    look.backgroundColor = Grey;
    return look;
}

}  // namespace

void ResistanceEffect::Describe(engine::TypeInfo<ResistanceEffect>& type) {
    // The strings are the registered field names and stand apart from the C++ names, so renaming a
    // member does not rename its field.
    type.Field("groundMode", &ResistanceEffect::groundMode);
    type.Field("groundResistances", &ResistanceEffect::groundResistances);
    type.Field("blastMode", &ResistanceEffect::blastMode);
    type.Field("blastResistances", &ResistanceEffect::blastResistances);
    type.Field("directMode", &ResistanceEffect::directMode);
    type.Field("directResistances", &ResistanceEffect::directResistances);
    type.Field("projectileMode", &ResistanceEffect::projectileMode);
    type.Field("projectileResistances", &ResistanceEffect::projectileResistances);
}

// Writes through the reference that the owner's block returns, one type at a time. A type's result
// depends only on its own two percents, so the order of types does not matter.
void ResistanceEffect::ApplyBlock(ResistanceMode mode, const ResistanceBlock& effect,
                                  ResistanceBlock& owner) {
    for (int32_t type = 0; type < TypeCount; ++type) {
        const int32_t percent = PercentOf(effect, type);
        int32_t& target = owner.GetResistance(static_cast<DamageType>(type)).Percent;
        switch (mode) {
            case ResistanceMode::PercentageChange:
                // The effect's percent is a change relative to the present value: 50 is passed as
                // 150, which turns a resistance of 20 into 30.
                target = Util::CeilPercent(target, percent + 100);
                break;
            case ResistanceMode::Replace:
                // The owner's earlier value is lost, including what effects applied before this
                // one had added.
                target = percent;
                break;
            case ResistanceMode::Add:
                target += percent;
                break;
            case ResistanceMode::DontTouch:
                break;
        }
    }
}

void ResistanceEffect::OnStatsCalculation() {
    Actor* owner = Owner.Get();
    if (!owner || !owner->CurrentStats) return;
    ActorStats& stats = *owner->CurrentStats;
    // Each round works on the result of the one before. With three rounds, an Add of 10 gives 30
    // in total, PercentageChange compounds, and Replace ends where one round would.
    for (int32_t i = 0; i < LevelIterations; ++i) {
        ApplyBlock(groundMode, groundResistances, stats.groundResistances);
        ApplyBlock(blastMode, blastResistances, stats.blastResistances);
        ApplyBlock(directMode, directResistances, stats.directResistances);
        ApplyBlock(projectileMode, projectileResistances, stats.projectileResistances);
    }
}

// Changes the effect's own blocks, whatever their modes, so later calculations and texts both
// start from the scaled values.
void ResistanceEffect::Scale(float percentage) {
    groundResistances.Scale(percentage);
    blastResistances.Scale(percentage);
    directResistances.Scale(percentage);
    projectileResistances.Scale(percentage);
}

// Judges by the modes alone: a block of zeros set to Add still counts as a value.
bool ResistanceEffect::HasValue() const {
    return groundMode != ResistanceMode::DontTouch || blastMode != ResistanceMode::DontTouch ||
           directMode != ResistanceMode::DontTouch || projectileMode != ResistanceMode::DontTouch;
}

std::string ResistanceEffect::GenerateInfoText() {
    const std::array<Kind, 4> kinds{{{groundMode, groundResistances, " (from ground)", ""},
                                     {blastMode, blastResistances, " (from explosions)", ""},
                                     {directMode, directResistances, " (direct)", ""},
                                     {projectileMode, projectileResistances, " (projectile)", ""}}};
    std::string text;
    for (const Kind& kind : kinds) {
        if (kind.mode == ResistanceMode::DontTouch) continue;
        // The separator goes in before every part but the first, so skipped kinds leave no stray
        // one behind.
        if (!text.empty()) text += "; ";
        text += kind.block.ToString() + kind.name;
    }
    return text.empty() ? "No stat changes" : text;
}

// The next level's scale is ignored; rows show the values for the present scale only.
void ResistanceEffect::GatherTraits(const EquipmentLevel& equipment,
                                    std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                    float) {
    AssembleResistances(equipment, traits, groundMode, groundResistances, blastMode, blastResistances,
                        directMode, directResistances, scale, projectileMode, projectileResistances);
}

// Type 0 is the measure for the others, so the loop starts at 1. A block of zeros counts as
// uniform.
bool ResistanceEffect::AreElementsSameInBlock(const ResistanceBlock& block) {
    for (int32_t type = 1; type < TypeCount; ++type)
        if (PercentOf(block, type) != PercentOf(block, 0)) return false;
    return true;
}

// Ground is the measure for the other three blocks. Only percents are compared, not the modes they
// are applied with.
bool ResistanceEffect::IsElementSameAcrossBlocks(DamageType type, const ResistanceBlock& ground,
                                                 const ResistanceBlock& blast, const ResistanceBlock& direct,
                                                 const ResistanceBlock& projectile) {
    const auto index = static_cast<int32_t>(type);
    const int32_t first = PercentOf(ground, index);
    return PercentOf(blast, index) == first && PercentOf(direct, index) == first &&
           PercentOf(projectile, index) == first;
}

void ResistanceEffect::AssembleResistances(const EquipmentLevel& equipment,
                                           std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                                           ResistanceMode groundMode, const ResistanceBlock& ground,
                                           ResistanceMode blastMode, const ResistanceBlock& blast,
                                           ResistanceMode directMode, const ResistanceBlock& direct,
                                           float scale, ResistanceMode projectileMode,
                                           const ResistanceBlock& projectile) {
    const std::array<Kind, 4> kinds{{{groundMode, ground, "Ground", "dmg-ground"},
                                     {blastMode, blast, "Splash", "dmg-splash"},
                                     {directMode, direct, "Melee", "dmg-melee"},
                                     {projectileMode, projectile, "Projectile", "dmg-projectile"}}};
    // Once same reaches TypeCount the four blocks are equal, and ground can speak for all of them;
    // the single-row cases below rely on this.
    int32_t same = 0, sameElemental = 0, groundPositive = 0;
    for (int32_t type = 0; type < TypeCount; ++type) {
        const int32_t first = PercentOf(ground, type);
        if (IsElementSameAcrossBlocks(static_cast<DamageType>(type), ground, blast, direct, projectile)) {
            ++same;
            if (DamageTypeUtil::IsElemental(static_cast<DamageType>(type))) ++sameElemental;
        }
        if (first > 0) ++groundPositive;
    }
    auto uniform = [](const ResistanceBlock& block) { return AreElementsSameInBlock(block); };
    // True when the types that are not elemental are all zero. One non-zero percent among them is
    // enough to rule the block out.
    auto elementalOnly = [](const ResistanceBlock& block) {
        int32_t elemental = -1;
        for (int32_t type = 0; type < TypeCount; ++type) {
            const int32_t percent = PercentOf(block, type);
            if (!DamageTypeUtil::IsElemental(static_cast<DamageType>(type))) {
                if (percent != 0) return false;
            } else if (elemental < 0) {
                elemental = percent;
            } else if (percent != elemental) {
                return false;
            }
        }
        return true;
    };
    auto hasValues = [](const ResistanceBlock& block) {
        for (int32_t type = 0; type < TypeCount; ++type)
            if (PercentOf(block, type) != 0) return true;
        return false;
    };
    int32_t uniformBlocks = 0, elementalBlocks = 0;
    for (const Kind& kind : kinds) {
        if (uniform(kind.block)) ++uniformBlocks;
        if (elementalOnly(kind.block)) ++elementalBlocks;
    }

    // Equal blocks that are also uniform hold one single number, so any type's entry would do;
    // Claw is simply the one read.
    if (same == TypeCount && uniformBlocks == 4) {
        AddRow(equipment, traits, EntryOf(ground, DamageType::Claw), scale, "Damage reduction",
               " damage reduction from all sources", ShieldLook());
        return;
    }
    // Met only when exactly five elemental types agree, so the 5 is tied to how many types
    // IsElemental accepts. Acid's entry then stands for all of them.
    if (sameElemental == 5 && elementalBlocks == 4) {
        CustomTrait::Look look = OnShieldLook(IconOf("elemental"), 0.7f);
        AddRow(equipment, traits, EntryOf(ground, DamageType::Acid), scale, "Elemental damage reduction",
               " elemental damage reduction (" + DamageTypeUtil::GetElementalList() + ")", look);
        return;
    }
    // Rows per source, unless the blocks are equal and just one type is positive. Claw 20 and
    // Piercing 10 in all four blocks make two rows per source, eight in all; Claw 20 alone skips
    // this part and ends in one row.
    if (groundPositive != 1 || same != TypeCount) {
        for (const Kind& kind : kinds) {
            // Zero blocks must go first, because the uniform test below would accept them and add
            // an empty promise.
            if (!hasValues(kind.block) || kind.mode == ResistanceMode::DontTouch) continue;
            const std::string name = kind.name;
            // Takes the look by value and marks it with the source's badge, which tells apart rows
            // that share a main icon.
            auto badged = [&](CustomTrait::Look look) {
                look.badge = IconOf(kind.badge);
                look.badgeColor = Yellow;
                return look;
            };
            if (uniform(kind.block)) {
                AddRow(equipment, traits, EntryOf(kind.block, DamageType::Claw), scale,
                       name + " damage reduction", " damage reduction from " + name + " sources",
                       badged(ShieldLook()));
            } else if (elementalOnly(kind.block)) {
                AddRow(equipment, traits, EntryOf(kind.block, DamageType::Acid), scale,
                       name + " elemental damage reduction",
                       " elemental damage reduction from " + name + " sources",
                       badged(OnShieldLook(IconOf("elemental"), 0.8f)));
            } else {
                for (int32_t type = 0; type < TypeCount; ++type) {
                    // Only zero is left out; a negative percent still gets its row.
                    if (PercentOf(kind.block, type) == 0) continue;
                    const auto damageType = static_cast<DamageType>(type);
                    const std::string typeName = DamageTypeUtil::GetLocalizedName(damageType);
                    AddRow(equipment, traits, EntryOf(kind.block, damageType), scale,
                           name + " " + typeName + " damage reduction",
                           " " + typeName + " damage reduction from " + name + " sources",
                           badged(OnShieldLook(TypeIcon(damageType), 0.8f)));
                }
            }
        }
        return;
    }
    // The default is never kept: exactly one ground percent is positive here, and percents are
    // whole numbers, so the search finds it.
    DamageType chosen = DamageType::Claw;
    for (int32_t type = 0; type < TypeCount; ++type)
        if (PercentOf(ground, type) >= 1) {
            chosen = static_cast<DamageType>(type);
            break;
        }
    const std::string typeName = DamageTypeUtil::GetLocalizedName(chosen);
    AddRow(equipment, traits, EntryOf(ground, chosen), scale, typeName + " damage reduction",
           " " + typeName + " damage reduction from all sources", OnShieldLook(TypeIcon(chosen), 1));
}

ENGINE_REGISTER(ResistanceEffect, ActorEffect);

}  // namespace game

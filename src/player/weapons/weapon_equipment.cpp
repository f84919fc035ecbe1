// The weapon items' rules that read their weapon templates: equipping one puts the weapon into
// the hand, and its stat rows come from the template's stats at the item's level.
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "core/data/shop_indices.h"
#include "core/util.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "player/weapons/weapon_controller.h"

#include <fmt/format.h>

namespace game {

namespace {

// The path starts from the item's own `weaponTemplate`, and a data entry under `uniqueTag` with a
// non-empty template replaces it. Null means there is no application or no such content, so
// callers test the result before use.
std::shared_ptr<engine::Template> TemplateOf(const WeaponEquipment& item) {
    // Templates are made in the application's dormant scene; without one there are none to read.
    if (!engine::Application::Exists()) return nullptr;
    std::string path = "templates/weapons/" + item.weaponTemplate;
    // An entry's path hangs directly under "templates/", not under "templates/weapons/": an entry
    // "guns/a" gives "templates/guns/a", while the item's own "a" gives "templates/weapons/a".
    if (auto entry = DataManager::Instance().Weapons().Get(item.uniqueTag);
        entry && !entry->weaponTemplate.empty())
        path = "templates/" + entry->weaponTemplate;
    if (!engine::Content::Exists(path)) return nullptr;
    return engine::Content::LoadTemplate(path);
}

// Uses the fixed American format, so 2 reads "2.0" with a point as its decimal mark.
std::string Fixed1(float value) {
    return Util::AmericanCulture.Format(value, "0.0");
}
// -1 is the stats' mark for an unlimited amount and becomes the sign; other numbers print as they
// are.
std::string Whole(int32_t value) {
    return value == -1 ? std::string("∞") : std::to_string(value);
}

/// The value, then the next level's in green when there is one and it differs.
std::string WithGain(const std::string& current, const std::string& next, bool hasNext) {
    // The texts are compared, not the numbers: 2.01 and 2.04 both read "2.0", so no gain is shown
    // for them.
    if (!hasNext || next == current) return current;
    return current + EquipmentTrait::NextLevelGain + next + EquipmentTrait::GainEnd;
}

}  // namespace

// Same lookup as `TemplateOf`, but with only a tag at hand the fallback path is built from the
// tag. The ref is empty when nothing is found, and callers check it.
engine::Ref<WeaponController> WeaponTemplateFor(const std::string& weaponTag) {
    if (!engine::Application::Exists()) return {};
    std::string path = "templates/weapons/" + weaponTag;
    if (auto entry = DataManager::Instance().Weapons().Get(weaponTag);
        entry && !entry->weaponTemplate.empty())
        path = "templates/" + entry->weaponTemplate;
    if (!engine::Content::Exists(path)) return {};
    return engine::Content::LoadTemplate(path)->root->GetComponent<WeaponController>();
}

// Empty tells a missing weapon apart from one whose stats are merely the defaults. The result is a
// copy, so a caller may change it without touching the controller's stats.
std::optional<WeaponStats> WeaponStatsFor(const std::string& weaponTag, int32_t level) {
    auto* weapon = WeaponTemplateFor(weaponTag).Get();
    if (!weapon) return std::nullopt;
    WeaponStats stats;
    weapon->GetStatsForLevel(level).CopyTo(stats);
    return stats;
}

// The level goes to the controller on the template found by `uniqueTag`; without one the call does
// nothing.
void WeaponEquipment::ApplyLevel(int32_t level) {
    if (auto weapon = WeaponTemplateFor(uniqueTag)) weapon->SetWeaponLevel(level);
}

// The result is true on each path, also when `player` is no Actor or the template is missing, so
// it does not tell whether a weapon reached the hand.
bool WeaponEquipment::Equip(engine::Object* player, int32_t itemLevel, bool) {
    auto* actor = dynamic_cast<Actor*>(player);
    if (!actor) return true;
    if (auto found = TemplateOf(*this)) actor->EquipWeapon(found, itemLevel);
    return true;
}

bool WeaponEquipment::Unequip(engine::Object* player) {
    auto* actor = dynamic_cast<Actor*>(player);
    // The tags are compared so that unequipping an item leaves the hand alone when it already
    // holds a different weapon.
    if (actor && actor->Weapon() && actor->Weapon()->uniqueTag == uniqueTag) actor->EquipWeapon(nullptr, 0);
    return true;
}

void WeaponEquipment::GatherCustomTraits(std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                                         int32_t level) {
    // The rows point at the item without owning it: items live as long as the game's data.
    LevelOf<std::shared_ptr<EquipmentItem>> source{
        std::shared_ptr<EquipmentItem>(std::shared_ptr<EquipmentItem>(), this), level};
    // Rows are appended behind whatever `traits` already holds, and the order of these calls is
    // their order in the list.
    traits.push_back(std::make_shared<WeaponDamageTrait>(source));
    traits.push_back(std::make_shared<WeaponFireRateTrait>(source));
    traits.push_back(std::make_shared<WeaponMaxAmmoTrait>(source));
    traits.push_back(std::make_shared<WeaponMagazineTrait>(source));
    traits.push_back(std::make_shared<WeaponReloadTrait>(source));
    // Perks are read from the template's controller; without a template or controller the item
    // keeps just its five stat rows.
    if (auto found = TemplateOf(*this))
        if (const WeaponController* weapon = found->root->GetComponent<WeaponController>().Get())
            for (const auto& perk : weapon->GetWeaponPerks())
                traits.push_back(std::make_shared<UniquePerkTrait>(source, perk));
}

// The template is looked up again on each call and nothing is cached in the trait. Null covers an
// empty source, an item that is no weapon, and a missing template or controller.
const WeaponController* WeaponTrait::Weapon() const {
    const auto* item = dynamic_cast<const WeaponEquipment*>(Source.Item.get());
    if (!item) return nullptr;
    auto found = TemplateOf(*item);
    return found ? found->root->GetComponent<WeaponController>().Get() : nullptr;
}

// Levels a copy of the base stats, so the template stays at its base and asking for level 5 after
// level 3 does not add up both gains. Without a weapon the record's defaults come back, which show
// as "∞" ammo and a magazine of 0.
WeaponStats WeaponTrait::StatsAt(int32_t level) const {
    WeaponStats stats;
    if (const WeaponController* weapon = Weapon()) {
        weapon->baseStats.CopyTo(stats);
        weapon->statsLevelIncrement.Modify(stats, level);
    }
    return stats;
}

// With a `maxLevel` of 10, level 9 has a next level and level 10 has none.
bool WeaponTrait::HasNextLevel() const {
    return Source.Item && Source.Level + 1 <= Source.Item->maxLevel;
}

std::optional<std::string> WeaponDamageTrait::CurrentLevelLabel() const {
    const WeaponStats stats = StatsAt(Source.Level);
    return fmt::format("{}-{}", stats.Damages().MinDamage(), stats.Damages().MaxDamage());
}

std::string WeaponDamageTrait::MainLabel() const {
    std::string label = *CurrentLevelLabel();
    if (!HasNextLevel()) return label;
    const WeaponStats next = StatsAt(Source.Level + 1);
    const int32_t min = next.Damages().MinDamage(), max = next.Damages().MaxDamage();
    // Equal bounds shrink to one number, so 12 and 12 read "12" here, while the current level's
    // label keeps "12-12". The gain is added whenever a next level exists, without `WithGain`'s
    // test for a difference.
    label += NextLevelGain + (min == max ? std::to_string(min) : fmt::format("{}-{}", min, max)) + GainEnd;
    return label;
}

std::string WeaponDamageTrait::TooltipText() const {
    const WeaponController* weapon = Weapon();
    // Stays a default block when there is no weapon, so the tooltip still gets a damage type to
    // name. The type is judged from the base stats, not the levelled ones.
    DamageBlock base;
    if (weapon) base.CopyFrom(weapon->baseStats.Damages());
    return "Base damage of this weapon.\n(" + DamageTypeUtil::GetLocalizedName(base.GetHighestDamageType()) +
           ")";
}

std::string WeaponDamageTrait::MainIcon() const {
    const WeaponController* weapon = Weapon();
    DamageBlock base;
    if (weapon) base.CopyFrom(weapon->baseStats.Damages());
    // The icon is asked for by the damage type's number, so renumbering that enum changes which
    // icon is requested.
    return DataManager::Instance().GetDamageTypeIcon(static_cast<int32_t>(base.GetHighestDamageType()));
}

std::optional<std::string> WeaponFireRateTrait::CurrentLevelLabel() const {
    return Fixed1(StatsAt(Source.Level).fireRate) + " APS";
}

std::string WeaponFireRateTrait::MainLabel() const {
    // The next level's figure is computed even at the top level, where `WithGain` drops it. The
    // unit follows the closing mark, so it is written once for both figures and stays outside the
    // green.
    return WithGain(Fixed1(StatsAt(Source.Level).fireRate), Fixed1(StatsAt(Source.Level + 1).fireRate),
                    HasNextLevel()) +
           " APS";
}

std::string WeaponFireRateTrait::MainIcon() const {
    return DataManager::Instance().Icons().Get("speed");
}

std::optional<std::string> WeaponMaxAmmoTrait::CurrentLevelLabel() const {
    return Whole(StatsAt(Source.Level).maxAmmoAmount);
}

std::string WeaponMaxAmmoTrait::MainLabel() const {
    // An amount that is unlimited at both levels gives "∞" twice, and `WithGain` then shows it
    // once.
    return WithGain(Whole(StatsAt(Source.Level).maxAmmoAmount),
                    Whole(StatsAt(Source.Level + 1).maxAmmoAmount), HasNextLevel());
}

std::string WeaponMaxAmmoTrait::MainIcon() const {
    return DataManager::Instance().Icons().Get("max-ammo");
}

std::optional<std::string> WeaponMagazineTrait::CurrentLevelLabel() const {
    return std::to_string(StatsAt(Source.Level).magazineSize);
}

std::string WeaponMagazineTrait::MainLabel() const {
    return WithGain(std::to_string(StatsAt(Source.Level).magazineSize),
                    std::to_string(StatsAt(Source.Level + 1).magazineSize), HasNextLevel());
}

std::string WeaponMagazineTrait::MainIcon() const {
    return DataManager::Instance().Icons().Get("magazine");
}

std::optional<std::string> WeaponReloadTrait::CurrentLevelLabel() const {
    // The figure is the midpoint of the reload range: 1 and 2 seconds read "1.5s".
    return Fixed1(StatsAt(Source.Level).BaseAvgReloadSpeed()) + "s";
}

std::string WeaponReloadTrait::MainLabel() const {
    return WithGain(Fixed1(StatsAt(Source.Level).BaseAvgReloadSpeed()),
                    Fixed1(StatsAt(Source.Level + 1).BaseAvgReloadSpeed()), HasNextLevel()) +
           "s";
}

std::string WeaponReloadTrait::MainIcon() const {
    return DataManager::Instance().Icons().Get("time");
}

}  // namespace game

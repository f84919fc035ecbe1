/*
 * Finds ammunition by its tag in an index loaded from the data, and builds the text keys of a type
 * from that same tag. The first call of Instance loads the index and keeps it in a slot, so later
 * calls return the same object, and Get walks its list.
 */
#include "player/weapons/ammo.h"

#include "effects/actor_effect.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "player/projectiles/bullet_hell.h"

#include <fmt/format.h>

#include <cctype>

namespace game {

namespace {

// The tag "fire-bolt" with the suffix "NAME" gives "AMMO_FIRE_BOLT_NAME".
std::string Key(const std::string& tag, const char* suffix) {
    std::string upper;
    // A plain char can be negative, for which toupper is undefined; hence the step through
    // unsigned char.
    for (char c : tag)
        upper += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return fmt::format("AMMO_{}_{}", upper, suffix);
}

}  // namespace

void Ammo::Describe(engine::TypeInfo<Ammo>& type) {
    type.Field("visualAiming", &Ammo::visualAiming);
    type.Field("throwRecoveryLength", &Ammo::throwRecoveryLength);
    type.Field("alignProjectile", &Ammo::alignProjectile);
    type.Field("arcProjectile", &Ammo::arcProjectile);
    type.Field("arcGravity", &Ammo::arcGravity);
    type.Field("maxArcScale", &Ammo::maxArcScale);
    type.Field("aimAtFeet", &Ammo::aimAtFeet);
    type.Field("icon", &Ammo::icon);
    type.Field("iconScale", &Ammo::iconScale);
    type.Field("uiName", &Ammo::uiName);
    type.Field("uiDescription", &Ammo::uiDescription);
    type.Field("uniqueTag", &Ammo::uniqueTag);
    type.Field("projectileDescriptor", &Ammo::projectileDescriptor);
    type.Field("effects", &Ammo::effects);
    type.Field("baseStats", &Ammo::baseStats);
    type.Field("weaponTags", &Ammo::weaponTags);
}

std::string Ammo::NameKey() const {
    return Key(uniqueTag, "NAME");
}
std::string Ammo::DescriptionKey() const {
    return Key(uniqueTag, "DESC");
}

void AmmoIndex::Describe(engine::TypeInfo<AmmoIndex>& type) {
    type.Field("ItemList", &AmmoIndex::ItemList);
}

namespace {
// Shared by the early read and by Instance, so that both ask for the same content.
constexpr const char* AmmunitionFile = "data/ammunition";
// Read by the start and the check, before any run needs it.
[[maybe_unused]] const bool kReadAmmunition = engine::FixedContent::Add<AmmoIndex>(AmmunitionFile);
}  // namespace

AmmoIndex& AmmoIndex::Instance() {
    struct Slot {
        std::shared_ptr<AmmoIndex> index;
    };
    // The slot owns the index: the reference returned is good for as long as the slot keeps it.
    Slot& slot = engine::AppStatic<Slot>();
    if (!slot.index) slot.index = engine::Content::Load<AmmoIndex>(AmmunitionFile);
    return *slot.index;
}

// Tags are compared exactly, case included. The first match in list order wins, so a later entry
// with the same tag is never returned; empty entries are skipped.
std::shared_ptr<Ammo> AmmoIndex::Get(std::string_view tag) const {
    for (const auto& ammo : ItemList)
        if (ammo && ammo->uniqueTag == tag) return ammo;
    return nullptr;
}

ENGINE_REGISTER(Ammo, engine::Asset);
ENGINE_REGISTER(AmmoIndex, engine::Asset);

}  // namespace game

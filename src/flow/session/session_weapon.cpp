/*
 * Keeps one weapon's ammunition record: it is built from live or stored weapon data, topped up
 * between stages, and written to and read from JSON. Writing and reading go through the same
 * member table, so the two directions cannot drift apart. The sign of the reserve carries meaning,
 * and the ammunition arithmetic keeps a limited reserve from slipping below 0.
 */
#include "flow/session/session_weapon.h"

#include "engine/base/errors.h"
#include "flow/session/saved_members.h"
#include "player/weapons/weapon_controller.h"
#include "player/weapons/weapon_stats.h"

#include <algorithm>

namespace game {

namespace {

/// Every member may be missing, as in the oldest saves: it then reads as empty (no tag, 0).
const SavedForm<SessionWeapon>& StoredForm() {
    using W = SessionWeapon;
    // Built on the first call and shared by every later read and write.
    static const SavedForm<W> form = [] {
        SavedForm<W> f;
        f.ExactNames();
        DefaultedMember(f, "weaponTag", &W::WeaponTag, std::string());
        DefaultedMember(f, "magazineSize", &W::MagazineSize, 0);
        DefaultedMember(f, "magAmmoCount", &W::MagAmmoCount, 0);
        DefaultedMember(f, "maxAmmoCount", &W::MaxAmmoCount, 0);
        DefaultedMember(f, "totalAmmoCount", &W::TotalAmmoCount, 0);
        DefaultedMember(f, "damageMin", &W::DamageMin, 0.0f);
        DefaultedMember(f, "damageMax", &W::DamageMax, 0.0f);
        DefaultedMember(f, "fireRateAvg", &W::FireRateAvg, 0.0f);
        return f;
    }();
    return form;
}

}  // namespace

SessionWeapon SessionWeapon::Of(WeaponController& weapon) {
    // The values fill the struct by position, so their order must follow the declaration order of
    // the members; the three adjacent ammunition counts would swap without a compile error.
    return {weapon.uniqueTag,
            weapon.CurrentStats().magazineSize,
            weapon.CurrentMagazineAmmoCount(),
            weapon.CurrentStats().maxAmmoAmount,
            weapon.CurrentTotalAmmoCount(),
            static_cast<float>(weapon.Damages().MinDamage()),
            static_cast<float>(weapon.Damages().MaxDamage()),
            weapon.CurrentBaseAvgFireRate()};
}

SessionWeapon SessionWeapon::Of(std::string tag, const WeaponStats& stats, int magazine, int total) {
    return {std::move(tag),
            stats.magazineSize,
            magazine,
            stats.maxAmmoAmount,
            total,
            static_cast<float>(stats.Damages().MinDamage()),
            static_cast<float>(stats.Damages().MaxDamage()),
            stats.fireRate};
}

void SessionWeapon::RefreshAmmo() {
    // With a magazine of 30 and a maximum of 120 this gives 30 and 90. A maximum of -1 gives a
    // reserve of -31, which still reads as unlimited.
    MagAmmoCount = MagazineSize;
    TotalAmmoCount = MaxAmmoCount - MagazineSize;
    // A limited weapon whose maximum is below a magazine would get a negative reserve, which
    // reads as unlimited.
    if (MaxAmmoCount >= 0) TotalAmmoCount = std::max(0, TotalAmmoCount);
}

void SessionWeapon::StageEndReload() {
    int missing = MagazineSize - MagAmmoCount;
    // A magazine at or above its size is left alone; a negative count would otherwise move rounds
    // back into the reserve.
    if (missing <= 0) return;
    if (TotalAmmoCount < 0) {
        MagAmmoCount = MagazineSize;
        return;
    }
    // With 12 of 30 rounds loaded and 10 in reserve, 18 are missing but 10 are taken, leaving 22
    // and 0.
    int taken = std::min(missing, TotalAmmoCount);
    MagAmmoCount += taken;
    TotalAmmoCount -= taken;
}

Json SessionWeapon::ToJson() const {
    return StoredForm().Write(*this);
}

SessionWeapon SessionWeapon::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::Error("a session weapon is not an object");
    SessionWeapon weapon;
    StoredForm().Read(json, weapon);
    return weapon;
}

}  // namespace game

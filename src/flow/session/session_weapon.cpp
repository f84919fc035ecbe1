#include "flow/session/session_weapon.h"

#include "engine/base/errors.h"
#include "player/weapons/weapon_controller.h"
#include "player/weapons/weapon_stats.h"

#include <algorithm>

namespace game {

SessionWeapon SessionWeapon::Of(WeaponController& weapon) {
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
    MagAmmoCount = MagazineSize;
    TotalAmmoCount = MaxAmmoCount - MagazineSize;
    // A limited weapon whose maximum is below a magazine would get a negative reserve, which
    // reads as unlimited.
    if (MaxAmmoCount >= 0) TotalAmmoCount = std::max(0, TotalAmmoCount);
}

void SessionWeapon::StageEndReload() {
    int missing = MagazineSize - MagAmmoCount;
    if (missing <= 0) return;
    if (TotalAmmoCount < 0) {
        MagAmmoCount = MagazineSize;
        return;
    }
    int taken = std::min(missing, TotalAmmoCount);
    MagAmmoCount += taken;
    TotalAmmoCount -= taken;
}

Json SessionWeapon::ToJson() const {
    Json json = Json::object();
    json["weaponTag"] = WeaponTag;
    json["magazineSize"] = MagazineSize;
    json["magAmmoCount"] = MagAmmoCount;
    json["maxAmmoCount"] = MaxAmmoCount;
    json["totalAmmoCount"] = TotalAmmoCount;
    json["damageMin"] = DamageMin;
    json["damageMax"] = DamageMax;
    json["fireRateAvg"] = FireRateAvg;
    return json;
}

SessionWeapon SessionWeapon::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::Error("a session weapon is not an object");
    SessionWeapon weapon;
    weapon.WeaponTag = json.value("weaponTag", std::string());
    weapon.MagazineSize = json.value("magazineSize", 0);
    weapon.MagAmmoCount = json.value("magAmmoCount", 0);
    weapon.MaxAmmoCount = json.value("maxAmmoCount", 0);
    weapon.TotalAmmoCount = json.value("totalAmmoCount", 0);
    weapon.DamageMin = json.value("damageMin", 0.0f);
    weapon.DamageMax = json.value("damageMax", 0.0f);
    weapon.FireRateAvg = json.value("fireRateAvg", 0.0f);
    return weapon;
}

}  // namespace game

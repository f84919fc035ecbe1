#include "flow/session/session_weapon.h"

#include "engine/base/errors.h"

#include <algorithm>

namespace game {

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
    weapon.WeaponTag = json.at("weaponTag").get<std::string>();
    weapon.MagazineSize = json.at("magazineSize").get<int>();
    weapon.MagAmmoCount = json.at("magAmmoCount").get<int>();
    weapon.MaxAmmoCount = json.at("maxAmmoCount").get<int>();
    weapon.TotalAmmoCount = json.at("totalAmmoCount").get<int>();
    weapon.DamageMin = json.at("damageMin").get<float>();
    weapon.DamageMax = json.at("damageMax").get<float>();
    weapon.FireRateAvg = json.at("fireRateAvg").get<float>();
    return weapon;
}

}  // namespace game

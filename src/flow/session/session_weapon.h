#pragma once
#include "account/storage/storage_provider.h"

#include <string>

namespace game {

/// The ammunition of one weapon carried in a run, kept by the play session per weapon
/// tag. A reserve (`TotalAmmoCount`) below 0 is unlimited.
struct SessionWeapon {
    std::string WeaponTag;
    int MagazineSize = 0;
    int MagAmmoCount = 0;
    int MaxAmmoCount = 0;
    int TotalAmmoCount = 0;
    float DamageMin = 0, DamageMax = 0, FireRateAvg = 0;

    std::string UniqueTag() const { return WeaponTag; }
    bool IsUnlimited() const { return TotalAmmoCount < 0; }
    void UpdateAmmo(int total, int magazine) {
        TotalAmmoCount = total;
        MagAmmoCount = magazine;
    }
    /// Tops the magazine up from the reserve at a stage end.
    void StageEndReload();
    Json ToJson() const;
    /// Throws on a missing key or a wrong type.
    static SessionWeapon FromJson(const Json& json);
};

}  // namespace game

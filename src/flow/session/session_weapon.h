#pragma once
#include "account/storage/storage_provider.h"

#include <string>

namespace game {

class WeaponController;
struct WeaponStats;

/// The ammunition of one weapon carried in a run, kept by the play session per weapon
/// tag. A reserve (`TotalAmmoCount`) below 0 is unlimited.
struct SessionWeapon {
    std::string WeaponTag;
    int MagazineSize = 0;
    int MagAmmoCount = 0;
    int MaxAmmoCount = 0;
    int TotalAmmoCount = 0;
    float DamageMin = 0, DamageMax = 0, FireRateAvg = 0;

    /// The weapon's tag, magazine, reserve and maximum, its damage sums and its level's fire rate.
    static SessionWeapon Of(WeaponController& weapon);
    static SessionWeapon Of(std::string tag, const WeaponStats& stats, int magazine, int total);

    std::string UniqueTag() const { return WeaponTag; }
    bool IsMagFull() const { return MagAmmoCount == MagazineSize; }
    /// Refills the weapon: a full magazine and the rest of the maximum in reserve; a limited
    /// reserve never drops below 0, an unlimited one stays unlimited.
    void RefreshAmmo();
    bool IsUnlimited() const { return TotalAmmoCount < 0; }
    void UpdateAmmo(int total, int magazine) {
        TotalAmmoCount = total;
        MagAmmoCount = magazine;
    }
    /// Tops the magazine up from the reserve at a stage end.
    void StageEndReload();
    Json ToJson() const;
    /// A missing key reads as empty (no tag, 0); a wrong type throws.
    static SessionWeapon FromJson(const Json& json);
};

}  // namespace game

#pragma once
#include "core/object_pool.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

namespace game {

class Currency;
class GameItem;
class GiftItem;
class GlowBlink;
class MoneyAmount;
class Powerup;
class WeaponController;

/// One icon of a burst: it grows while it scatters from the launch point, then slides into its
/// target, shrinking at the end, and flashes the target as it lands. Real time throughout.
class CoinObject : public PoolableComponent {
public:
    static void Describe(engine::TypeInfo<CoinObject>& type);
    engine::Ref<engine::UiImage> SpriteImage;
    bool RandomRotation = true;

    void PoolInitialize() override;
    void PoolStart() override;
    void Explode(const engine::Ref<GlowBlink>& endBlink, glm::vec3 origin, glm::vec3 target,
                 float explodeRadius, float explodeTime, float slideTime, float scaleMultiplier);
    void SetSprite(const std::string& icon, float scale);
    void Tick(float dt);
    bool Exploding() const { return exploding; }

private:
    void PlaceAt(glm::vec3 world);
    engine::Ref<GlowBlink> endBlink;
    bool exploding = false;
    float explosionPhase = 0, explodeTimeout = 0, slidePhase = 0, explodeSpeed = 1, slideSpeed = 1;
    float originalTime = 1, spinSpeed = 0, scaleMultiplier = 1;
    glm::vec3 explosionVector{0}, origin{0}, target{0};
};

/// A pool of icons that launches bursts and moves every icon in flight each frame.
class FlyingCoinsPool : public ObjectPool<CoinObject> {
public:
    static void Describe(engine::TypeInfo<FlyingCoinsPool>& type);
    float ScaleMultiplier = 1;

    void StartTransfer(int count, const engine::Ref<GlowBlink>& endBlink, const std::string& icon,
                       glm::vec3 start, glm::vec3 end, float explosionRadius, float explodeTime,
                       float slideTime, float scaleMultiplier);

    int InFlight() const { return static_cast<int>(flying.size()); }

protected:
    void OnUpdate() override;

private:
    std::vector<engine::Ref<CoinObject>> flying;
};

/// The one entry point of the flying rewards: a burst of icons from where a gain happened to the
/// counter that receives it. It only animates; the caller changes the wallet.
class CoinLauncher : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CoinLauncher>& type);

    int maxParticleCount = 16;
    float explosionRadius = 100;
    engine::Ref<engine::RectTransform> gemDestination, dukatDestination, energyDestination, medalDestination,
        itemDestination, weaponDestination, powerupDestination;
    engine::Ref<FlyingCoinsPool> gemPool, dukatPool, energyPool, zbdPool, medalPool, itemPool, ammoPool,
        powerupPool;
    engine::Ref<GlowBlink> gemBlink, dukatBlink, energyBlink, medalBlink, itemBlink, weaponBlink,
        powerupBlink;
    float dukatSlideTime = 1;
    float dukatExplodeTime = 1;
    float powerupSlideTime = 1;
    float powerupExplodeTime = 1;

    static CoinLauncher* Instance();
    static void LaunchDukats(glm::vec3 start, int count);
    static void LaunchDukats(glm::vec3 start, glm::vec3 end, int count);
    static void LaunchGems(glm::vec3 start, int count);
    static void LaunchEnergy(glm::vec3 start, int count);
    static void LaunchZBD(glm::vec3 start, glm::vec3 end, int count);
    static void LaunchMedals(glm::vec3 start, int count);
    /// Icons of the item fly to the belt's counter.
    static void LaunchItems(const GameItem& item, glm::vec3 start, int count);
    /// One icon of the weapon, from the item pool, flies to the weapons' counter.
    static void LaunchWeapon(const WeaponController& weapon, glm::vec3 start);
    /// Twenty rounds fly from a crate to where the caller says.
    static void LaunchAmmo(glm::vec3 start, glm::vec3 end);
    static void LaunchPowerup(const Powerup& powerup, glm::vec3 start);
    /// By the currency: dukats, gems and energy fly; other currencies show nothing.
    static void Launch(glm::vec3 start, const Currency& currency, int count);
    static void Launch(glm::vec3 start, const MoneyAmount& amount);
    /// Gems, belt items and currencies fly; other gifts show nothing.
    static void LaunchGift(const GiftItem& gift, glm::vec3 start);

protected:
    void OnCreate() override;

private:
    void Burst(const engine::Ref<FlyingCoinsPool>& pool, int count, const engine::Ref<GlowBlink>& blink,
               glm::vec3 start, glm::vec3 end, float explodeTime, float slideTime,
               const std::string& icon = "", float scale = 1) const;
    float ScaledRadius() const;
};

}  // namespace game

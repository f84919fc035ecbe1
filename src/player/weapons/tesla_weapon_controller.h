#pragma once
#include "flow/feedback/feedback.h"
#include "player/weapons/weapon_controller.h"

#include <array>

namespace engine {
class AudioSource;
class Light;
}  // namespace engine

namespace game {

/// The tesla gun: it fires no projectile but strikes the aimed zombie at once with lightning when
/// nothing stands in the way, and the bolt jumps on to other zombies around it, each jump dealing
/// half a roll of the weapon's damage. With `concentrateArcs` the jumps that find nobody go into the
/// main strike instead. Readiness, timers, the magazine and the poses are the weapon controller's.
class TeslaWeaponController : public WeaponController {
public:
    static void Describe(engine::TypeInfo<TeslaWeaponController>& type);

    /// Bolts to the target that follow each other closer than this (seconds of unscaled time)
    /// draw only the first one: a fast tesla does not stack a bundle of lightning on one zombie.
    static constexpr float ArcRedrawInterval = 0.15f;
    static constexpr float ArcSeconds = 0.25f;
    /// The most zombies a strike looks at around its target.
    static constexpr std::size_t ScanSize = 8;

    bool Shoot(Actor* shooter, glm::vec3 target, Actor* targetActor, BulletHell* bulletHell) override;

    /// Jumps the last strike delivered to other zombies.
    int32_t LastDeliveredArcs() const { return lastDeliveredArcs; }

    engine::Ref<engine::Light> muzzleLight;
    engine::Ref<engine::AudioSource> arcingSource;
    SoundGroup arcingSounds;

protected:
    void CustomUpdate() override;

private:
    /// The jumps from the target to the `found` (at least one) actors of the scan around it.
    void DeliverSecondaryArcs(Actor* shooter, Actor& targetActor, glm::vec3 origin, int32_t found,
                              float damageScale);
    void StrikeTarget(Actor* shooter, Actor& targetActor, glm::vec3 origin, float criticalModulator,
                      float damageScale);
    void Zap(const ArcEnd& from, const engine::Ref<Actor>& to, Actor* shooter);
    void PlayStrikeSounds(Actor* shooter, glm::vec3 origin);
    void SpendRound();

    double lastArc = -1000;
    float lightIntensity = 3;
    std::array<engine::Ref<Actor>, ScanSize> sphereCheck;
    int32_t lastDeliveredArcs = 0;
};

}  // namespace game

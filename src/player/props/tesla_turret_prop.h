#pragma once
#include "player/props/gun_turret_prop.h"

#include <array>

namespace engine {
class AudioSource;
class Light;
}  // namespace engine

namespace game {

struct ArcEnd;

/// A coil on a stand that strikes the nearest enemy in its radius with lightning, which jumps on
/// to others around it, each jump dealing half a roll. With `concentrateArcs` the jumps that find
/// nobody go into the main strike instead. It shares the gun turret's stats, search and clocks,
/// but fires no projectile and does not turn.
class TeslaTurretProp : public GunTurretProp {
public:
    static void Describe(engine::TypeInfo<TeslaTurretProp>& type);

    static constexpr float ArcRedrawInterval = 0.15f;
    static constexpr float ArcSeconds = 0.25f;

    void Shoot(Actor* shooter, glm::vec3 targetPoint, Actor* targetActor, BulletHell* bulletHell) override;

    /// Jumps the last strike delivered to others.
    int32_t LastDeliveredArcs() const { return lastDeliveredArcs; }

    float secondaryRadius = 5;
    int32_t maxSecondaryArcs = 3;
    bool concentrateArcs = false;
    engine::Ref<engine::Light> muzzleLight;
    engine::Ref<engine::AudioSource> arcingSource;
    SoundGroup arcingSounds;

protected:
    void InternalUpdate() override;

private:
    void Zap(const ArcEnd& from, const engine::Ref<Actor>& to);

    double lastArc = -1000;
    float lightIntensity = 3;
    std::array<engine::Ref<Actor>, 8> sphereCheck;
    int32_t lastDeliveredArcs = 0;
};

}  // namespace game

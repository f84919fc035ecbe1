#pragma once
#include "core/object_pool.h"
#include "engine/gui/ui_types.h"

#include <boost/describe/enum.hpp>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
struct Image;
class RawImage;
class RectTransform;
class UiImage;
}  // namespace engine

namespace game {

class Confetti;
class Currency;
class GameItem;
class GiftItem;
class GlowBlink;
class MoneyAmount;
class Powerup;
class WeaponController;

/// A picture of frames that a flying icon can play: a coin turning about its upright axis, one
/// turn a row, each row lit a little differently. Made by the game, in grey to be tinted.
enum class CoinSheet { None, SpinningCoin };
BOOST_DESCRIBE_ENUM(CoinSheet, None, SpinningCoin)

/// The spinning coin's frames, `columns` across and `rows` down, `framePixels` a side each.
std::shared_ptr<const engine::Image> SpinningCoinSheet(int columns, int rows, int framePixels = 64);

/// One icon of a burst: it grows while it scatters from the launch point, then slides into its
/// target, shrinking at the end, and flashes the target as it lands. Real time throughout. It
/// shows either the frames of a sheet in its raw image, one a frame, or an icon that spins.
class CoinObject : public PoolableComponent {
public:
    static void Describe(engine::TypeInfo<CoinObject>& type);
    engine::Ref<engine::RawImage> MyImage;
    engine::Ref<engine::UiImage> SpriteImage;
    CoinSheet sheet = CoinSheet::None;
    bool SheetAnimated = true;
    /// Each row of the sheet is an animation of its own, one picked a flight.
    bool SingleRowMode = true;
    int Columns = 32;
    int Rows = 4;
    bool RandomStartFrame = true;
    bool RandomRotation = true;

    void PoolInitialize() override;
    void PoolStart() override;
    void Explode(const engine::Ref<GlowBlink>& endBlink, glm::vec3 origin, glm::vec3 target,
                 float explodeRadius, float explodeTime, float slideTime, float scaleMultiplier);
    void SetSprite(const std::string& icon, float scale);
    void Tick(float dt);
    bool Exploding() const { return exploding; }
    int PickedRow() const { return pickedRow; }
    int CurrentFrame() const { return currentFrame; }
    /// Where it is in the pool's box, from the box's middle.
    glm::vec2 LocalPosition() const;

private:
    void PlaceAt(glm::vec3 world);
    void ShowFrame();
    bool Sheet() const { return MyImage && !sprites.empty(); }
    std::vector<std::vector<engine::UiRect>> sprites;
    int pickedRow = 0, currentFrame = 0;
    engine::Ref<GlowBlink> endBlink;
    bool exploding = false;
    float explosionPhase = 0, explodeTimeout = 0, slidePhase = 0, explodeSpeed = 1, slideSpeed = 1;
    float originalTime = 1, spinSpeed = 0, scaleMultiplier = 1;
    glm::vec3 explosionVector{0}, origin{0}, target{0};
};

/// A pool of icons that launches bursts and moves every icon in flight each frame, with a puff
/// of dust and a flare where a burst starts and sparkles on the icons as they fly.
class FlyingCoinsPool : public ObjectPool<CoinObject> {
public:
    static void Describe(engine::TypeInfo<FlyingCoinsPool>& type);
    engine::Ref<Confetti> DustSystem;
    engine::Ref<Confetti> FlaresSystem;
    /// The canvas whose scale widens the scatter; the pool's own canvas when none is set.
    engine::Ref<engine::Canvas> EnclosingCanvas;
    /// Sparkle tries a frame: each picks an icon of the pool and sparkles it if it flies.
    int SparklesPerFrame = 5;
    /// The size of the flares: the launch's flare is this times the flares' own size.
    float StartFlareSize = 150;
    float ScaleMultiplier = 1;

    void StartTransfer(int count, const engine::Ref<GlowBlink>& endBlink, const std::string& icon,
                       glm::vec3 start, glm::vec3 end, float explosionRadius, float explodeTime,
                       float slideTime, float scaleMultiplier);

    int InFlight() const { return static_cast<int>(flying.size()); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::vector<engine::Ref<CoinObject>> flying;
    float flareStartSize = 1;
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

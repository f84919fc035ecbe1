#include "ui/money/flying_coins.h"

#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/gift_item.h"
#include "core/data/items.h"
#include "effects/powerups/powerup.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "player/weapons/weapon_controller.h"
#include "ui/widgets/glow.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ENGINE_REGISTER(CoinObject, engine::Component);
ENGINE_REGISTER(FlyingCoinsPool, engine::Component);
ENGINE_REGISTER(CoinLauncher, engine::Component);

namespace {

struct LauncherSlot {
    engine::Ref<CoinLauncher> instance;
};

constexpr float StandardFlight = 1;
constexpr int AmmoRounds = 20;
constexpr float AmmoScale = 2.5f;

/// The scatter is for show: it draws from its own generator, never from the game's.
struct CoinDice {
    engine::Random random{0x51ed27u};
};

engine::Random& Dice() {
    return engine::AppStatic<CoinDice>().random;
}

glm::vec3 WorldOf(const engine::Ref<engine::RectTransform>& rect) {
    return rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
}

}  // namespace

void CoinObject::Describe(engine::TypeInfo<CoinObject>& type) {
    type.Field("SpriteImage", &CoinObject::SpriteImage).Required();
    type.Field("RandomRotation", &CoinObject::RandomRotation);
}

/// Layout places interface nodes from their boxes, so a coin moves by its anchored position: its
/// anchors meet at the middle of the pool's box.
void CoinObject::PlaceAt(glm::vec3 world) {
    auto parent = Owner().Parent() ? Owner().Parent()->GetComponent<engine::RectTransform>()
                                   : engine::Ref<engine::RectTransform>();
    auto rect = GetNode()->GetComponent<engine::RectTransform>();
    if (!parent || !rect) return;
    if (const auto local = parent->WorldToLocal(glm::vec2(world))) {
        const engine::UiRect& box = parent->Rect();
        rect->anchoredPosition = *local - (box.min + box.size * rect->anchorMin);
    }
}

void CoinObject::PoolInitialize() {
    Owner().SetActive(false);
}

void CoinObject::PoolStart() {
    if (RandomRotation)
        Owner().SetLocalRotation(
            glm::angleAxis(glm::radians(Dice().Range(-180.0f, 180.0f)), glm::vec3(0, 0, 1)));
    slidePhase = 0;
    Owner().SetActive(true);
    SetEnabled(true);
    Owner().SetLocalScale(glm::vec3(0));
}

void CoinObject::Explode(const engine::Ref<GlowBlink>& blink, glm::vec3 from, glm::vec3 to, float radius,
                         float explodeTime, float slideTime, float scale) {
    PlaceAt(from);
    origin = from;
    target = to;
    endBlink = blink;
    exploding = true;
    explosionPhase = 0;
    float x = 0, y = 0;
    Dice().InsideUnitCircle(x, y);
    explosionVector = glm::vec3(x * radius, y * radius, 0);
    explodeSpeed = 1 / explodeTime;
    slideSpeed = 1 / slideTime;
    slidePhase = 0;
    const float share = Dice().Range(0.5f, 0.75f);
    originalTime = explodeTimeout = share * explodeTime;
    if (scale != 0) scaleMultiplier = scale;
}

void CoinObject::SetSprite(const std::string& icon, float scale) {
    if (SpriteImage) SpriteImage->icon = icon;
    scaleMultiplier = scale;
    const float speed = Dice().Range(0.5f, 1.0f);
    const float turn = Dice().Range(0.0f, 1.0f);
    spinSpeed = turn > 0.5f ? -speed : speed;
}

void CoinObject::Tick(float dt) {
    if (SpriteImage)
        SpriteImage->Owner().SetLocalRotation(
            SpriteImage->Owner().LocalRotation() *
            glm::angleAxis(glm::radians(spinSpeed * dt * 180), glm::vec3(0, 0, 1)));
    explosionPhase = std::clamp(explosionPhase + dt * explodeSpeed, 0.0f, 1.0f);
    float scale;
    if (explodeTimeout > 0) {
        explodeTimeout -= dt * explodeSpeed;
        scale = scaleMultiplier * (1 - explodeTimeout / originalTime);
    } else {
        slidePhase += dt * slideSpeed;
        scale = scaleMultiplier * std::clamp(5 * (1 - slidePhase), 0.0f, 1.0f);
    }
    Owner().SetLocalScale(glm::vec3(scale));
    slidePhase = std::clamp(slidePhase, 0.0f, 1.0f);
    const float ease = 1 - (1 - explosionPhase) * (1 - explosionPhase);
    const float slide = slidePhase * slidePhase;
    const glm::vec3 p = origin + explosionVector * ease;
    PlaceAt(p + (target - p) * slide);
    if (slidePhase >= 1) {
        SetActive(false);
        exploding = false;
        Owner().SetActive(false);
        if (endBlink) endBlink->Blink();
    }
}

void FlyingCoinsPool::Describe(engine::TypeInfo<FlyingCoinsPool>& type) {
    type.Field("templateComponent",
               static_cast<engine::Ref<CoinObject> FlyingCoinsPool::*>(&FlyingCoinsPool::templateComponent))
        .Required();
    type.Field("prewarmCount", static_cast<int32_t FlyingCoinsPool::*>(&FlyingCoinsPool::prewarmCount))
        .NonZero();
    type.Field("ScaleMultiplier", &FlyingCoinsPool::ScaleMultiplier);
}

void FlyingCoinsPool::StartTransfer(int count, const engine::Ref<GlowBlink>& endBlink,
                                    const std::string& icon, glm::vec3 start, glm::vec3 end, float radius,
                                    float explodeTime, float slideTime, float scaleMultiplier) {
    if (count <= 0) return;
    auto canvas = GetNode()->GetComponentInParent<engine::Canvas>();
    const float k = canvas ? canvas->ScaleFactor() : 1.0f;
    for (int i = 0; i < count; ++i) {
        auto coin = Get();
        if (std::find(flying.begin(), flying.end(), coin) == flying.end()) flying.push_back(coin);
        coin->Explode(endBlink, start, end, k * radius, explodeTime, slideTime,
                      ScaleMultiplier * scaleMultiplier);
        if (!icon.empty()) coin->SetSprite(icon, ScaleMultiplier * scaleMultiplier);
    }
}

void FlyingCoinsPool::OnUpdate() {
    const float dt = engine::Time::UnscaledDelta();
    const auto inFlight = flying;
    for (const auto& coin : inFlight)
        if (coin && coin->Active() && coin->Exploding()) coin->Tick(dt);
    std::erase_if(flying, [](const engine::Ref<CoinObject>& coin) { return !coin || !coin->Exploding(); });
}

void CoinLauncher::Describe(engine::TypeInfo<CoinLauncher>& type) {
    type.Field("maxParticleCount", &CoinLauncher::maxParticleCount);
    type.Field("explosionRadius", &CoinLauncher::explosionRadius);
    // The counters that icons fly to belong to the screens, which set them.
    type.Field("gemDestination", &CoinLauncher::gemDestination);
    type.Field("dukatDestination", &CoinLauncher::dukatDestination);
    type.Field("energyDestination", &CoinLauncher::energyDestination);
    type.Field("medalDestination", &CoinLauncher::medalDestination);
    type.Field("itemDestination", &CoinLauncher::itemDestination);
    type.Field("weaponDestination", &CoinLauncher::weaponDestination);
    type.Field("powerupDestination", &CoinLauncher::powerupDestination);
    type.Field("gemPool", &CoinLauncher::gemPool).Required();
    type.Field("dukatPool", &CoinLauncher::dukatPool).Required();
    type.Field("energyPool", &CoinLauncher::energyPool).Required();
    type.Field("zbdPool", &CoinLauncher::zbdPool).Required();
    type.Field("medalPool", &CoinLauncher::medalPool).Required();
    type.Field("itemPool", &CoinLauncher::itemPool).Required();
    type.Field("ammoPool", &CoinLauncher::ammoPool).Required();
    type.Field("powerupPool", &CoinLauncher::powerupPool).Required();
    type.Field("gemBlink", &CoinLauncher::gemBlink);
    type.Field("dukatBlink", &CoinLauncher::dukatBlink);
    type.Field("energyBlink", &CoinLauncher::energyBlink);
    type.Field("medalBlink", &CoinLauncher::medalBlink);
    type.Field("itemBlink", &CoinLauncher::itemBlink);
    type.Field("weaponBlink", &CoinLauncher::weaponBlink);
    type.Field("powerupBlink", &CoinLauncher::powerupBlink);
    type.Field("dukatSlideTime", &CoinLauncher::dukatSlideTime).NonZero();
    type.Field("dukatExplodeTime", &CoinLauncher::dukatExplodeTime).NonZero();
    type.Field("powerupSlideTime", &CoinLauncher::powerupSlideTime).NonZero();
    type.Field("powerupExplodeTime", &CoinLauncher::powerupExplodeTime).NonZero();
}

void CoinLauncher::OnCreate() {
    engine::AppStatic<LauncherSlot>().instance = engine::Ref<CoinLauncher>(this);
}

CoinLauncher* CoinLauncher::Instance() {
    return engine::AppStatic<LauncherSlot>().instance.Get();
}

float CoinLauncher::ScaledRadius() const {
    return explosionRadius;
}

void CoinLauncher::Burst(const engine::Ref<FlyingCoinsPool>& pool, int count,
                         const engine::Ref<GlowBlink>& blink, glm::vec3 start, glm::vec3 end,
                         float explodeTime, float slideTime, const std::string& icon, float scale) const {
    if (!pool || count <= 0 || end == glm::vec3(0)) return;
    pool->StartTransfer(std::min(count, maxParticleCount), blink, icon, start, end, ScaledRadius(),
                        explodeTime, slideTime, scale);
}

void CoinLauncher::LaunchDukats(glm::vec3 start, int count) {
    if (CoinLauncher* launcher = Instance()) LaunchDukats(start, WorldOf(launcher->dukatDestination), count);
}

void CoinLauncher::LaunchDukats(glm::vec3 start, glm::vec3 end, int count) {
    if (CoinLauncher* launcher = Instance())
        launcher->Burst(launcher->dukatPool, count, launcher->dukatBlink, start, end,
                        launcher->dukatExplodeTime, launcher->dukatSlideTime);
}

void CoinLauncher::LaunchGems(glm::vec3 start, int count) {
    if (CoinLauncher* launcher = Instance())
        launcher->Burst(launcher->gemPool, count, launcher->gemBlink, start,
                        WorldOf(launcher->gemDestination), StandardFlight, StandardFlight);
}

void CoinLauncher::LaunchEnergy(glm::vec3 start, int count) {
    if (CoinLauncher* launcher = Instance())
        launcher->Burst(launcher->energyPool, count, launcher->energyBlink, start,
                        WorldOf(launcher->energyDestination), StandardFlight, StandardFlight);
}

void CoinLauncher::LaunchZBD(glm::vec3 start, glm::vec3 end, int count) {
    if (CoinLauncher* launcher = Instance())
        launcher->Burst(launcher->zbdPool, count, {}, start, end, StandardFlight, StandardFlight);
}

void CoinLauncher::LaunchMedals(glm::vec3 start, int count) {
    if (CoinLauncher* launcher = Instance())
        launcher->Burst(launcher->medalPool, count, launcher->medalBlink, start,
                        WorldOf(launcher->medalDestination), StandardFlight, StandardFlight);
}

void CoinLauncher::LaunchItems(const GameItem& item, glm::vec3 start, int count) {
    if (CoinLauncher* launcher = Instance())
        launcher->Burst(launcher->itemPool, count, launcher->itemBlink, start,
                        WorldOf(launcher->itemDestination), StandardFlight, StandardFlight, item.icon,
                        item.iconScale + 2);
}

void CoinLauncher::LaunchWeapon(const WeaponController& weapon, glm::vec3 start) {
    if (CoinLauncher* launcher = Instance())
        launcher->Burst(launcher->itemPool, 1, launcher->weaponBlink, start,
                        WorldOf(launcher->weaponDestination), StandardFlight, StandardFlight, weapon.shopIcon,
                        weapon.iconScale * 2.5f);
}

void CoinLauncher::LaunchAmmo(glm::vec3 start, glm::vec3 end) {
    if (CoinLauncher* launcher = Instance()) {
        // Every round of the crate flies, however few icons other bursts may take.
        if (!launcher->ammoPool || end == glm::vec3(0)) return;
        launcher->ammoPool->StartTransfer(AmmoRounds, {}, "", start, end, launcher->ScaledRadius(),
                                          StandardFlight, StandardFlight, AmmoScale);
    }
}

void CoinLauncher::LaunchPowerup(const Powerup& powerup, glm::vec3 start) {
    if (CoinLauncher* launcher = Instance())
        launcher->Burst(launcher->powerupPool, 1, launcher->powerupBlink, start,
                        WorldOf(launcher->powerupDestination), launcher->powerupExplodeTime,
                        launcher->powerupSlideTime, powerup.icon, 1);
}

void CoinLauncher::Launch(glm::vec3 start, const Currency& currency, int count) {
    switch (currency.ID) {
        case CurrencyID::Dukat:
            return LaunchDukats(start, count);
        case CurrencyID::Gem:
            return LaunchGems(start, count);
        case CurrencyID::Energy:
            return LaunchEnergy(start, count);
        default:
            return;
    }
}

void CoinLauncher::Launch(glm::vec3 start, const MoneyAmount& amount) {
    Launch(start, amount.GetCurrency(), amount.Amount());
}

void CoinLauncher::LaunchGift(const GiftItem& gift, glm::vec3 start) {
    switch (gift.GiftType) {
        case GiftItem::Type::Gems:
            return LaunchGems(start, gift.Quantity);
        case GiftItem::Type::Item:
            if (auto item = DataManager::Instance().Items().GetItem(gift.TagData, false))
                LaunchItems(*item, start, gift.Quantity);
            return;
        case GiftItem::Type::Currency:
            if (const Currency* currency = Currency::GetByKey(gift.TagData))
                Launch(start, *currency, gift.Quantity);
            return;
        default:
            return;
    }
}

}  // namespace game

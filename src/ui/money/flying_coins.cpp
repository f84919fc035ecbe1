/*
 * Sends bursts of icons from a point to a counter on screen. A static Launch call looks up the
 * launcher, picks a pool, a blink and a destination and passes them, through Burst or for ammo
 * directly, to the pool's StartTransfer. That takes coins from the pool and gives each a flight
 * with Explode; the pool's OnUpdate then ticks them in unscaled time until each lands, switches
 * itself off and blinks the counter. The spinning coin's frames are drawn in code, once for each
 * sheet size, and the random draws share one generator.
 */
#include "ui/money/flying_coins.h"

#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/gift_item.h"
#include "core/data/items.h"
#include "effects/powerups/powerup.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"
#include "engine/graphics/image.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "player/weapons/weapon_controller.h"
#include "ui/widgets/confetti.h"
#include "ui/widgets/glow.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(CoinObject, engine::Component);
ENGINE_REGISTER(FlyingCoinsPool, engine::Component);
ENGINE_REGISTER(CoinLauncher, engine::Component);

namespace {

struct LauncherSlot {
    engine::Ref<CoinLauncher> instance;
};

// Seconds, used both as the scatter's time and as the slide's.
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

// A missing destination becomes the zero vector, which Burst takes to mean that there is nowhere
// to fly.
glm::vec3 WorldOf(const engine::Ref<engine::RectTransform>& rect) {
    return rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
}

}  // namespace

// The sizes are raised to their minimum before the lookup, so 0 columns and 1 column share one
// sheet and nothing below divides by 0. A finished image is kept and handed to each later caller
// that asks for the same size, which is why it is const.
std::shared_ptr<const engine::Image> SpinningCoinSheet(int columns, int rows, int framePixels) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    framePixels = std::max(framePixels, 4);
    struct Made {
        int columns, rows, pixels;
        std::shared_ptr<const engine::Image> image;
    };
    static std::vector<Made> made;
    for (const auto& sheet : made)
        if (sheet.columns == columns && sheet.rows == rows && sheet.pixels == framePixels) return sheet.image;
    auto image = std::make_shared<engine::Image>();
    image->width = columns * framePixels;
    image->height = rows * framePixels;
    image->pixels.assign(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4,
                         0);
    // Leaves a margin: a 64 pixel frame gets a radius of 29.44, about 2.5 pixels short of its
    // edge.
    const float radius = 0.46f * static_cast<float>(framePixels);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // A turn about the upright axis across the row; each row catches the light higher.
            const float turn =
                glm::two_pi<float>() * static_cast<float>(column) / static_cast<float>(columns);
            const float facing = std::cos(turn);
            // The coin narrows as it turns. The floor of 0.14 keeps an edge-on coin visible as a
            // sliver and keeps the division by across below from meeting 0.
            const float across = std::max(std::abs(facing), 0.14f) * radius;
            // Runs from 0.2 in the first row to 0.8 in the last; a single row gets 0.2, with the
            // max guarding the division.
            const float glint =
                0.2f + 0.6f * static_cast<float>(row) / static_cast<float>(std::max(rows - 1, 1));
            const float face = facing >= 0 ? 0.95f : 0.8f;
            for (int y = 0; y < framePixels; ++y)
                for (int x = 0; x < framePixels; ++x) {
                    // Four samples a pixel for smooth edges.
                    float shade = 0, cover = 0;
                    for (int sample = 0; sample < 4; ++sample) {
                        // The samples sit at 0.25 and 0.75 of the pixel in both directions: sample
                        // 2 is at x + 0.25, y + 0.75.
                        const float px =
                            static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(sample % 2);
                        const float py =
                            static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(sample / 2);
                        const float dx = (px - 0.5f * static_cast<float>(framePixels)) / across;
                        const float dy = (py - 0.5f * static_cast<float>(framePixels)) / radius;
                        // A squared distance in units of the coin's own half-axes, so 1 is the
                        // edge at any turn. The limits below are squares too: 0.72 puts the rim's
                        // start at about 0.85 of the radius.
                        const float reach = dx * dx + dy * dy;
                        if (reach > 1) continue;
                        cover += 0.25f;
                        float lit = face;
                        if (reach > 0.72f)
                            lit = 0.62f;  // the rim
                        else if (reach > 0.42f && reach < 0.52f)
                            lit = 0.7f;  // the emblem's ring
                        // A slanted band of light, higher on later rows.
                        const float band = dy + 0.6f * dx - (1 - 2 * glint);
                        // The light covers the face and the ring but not the rim. On the coin's
                        // upright axis the band centres at 1 - 2 * glint: 0.6 for the first of
                        // several rows, -0.6 for the last.
                        if (std::abs(band) < 0.18f && reach <= 0.72f) lit = 1;
                        shade += 0.25f * lit;
                    }
                    // Pixels outside the coin stay fully transparent, and the division by cover
                    // never meets 0.
                    if (cover <= 0) continue;
                    const std::size_t at = (static_cast<std::size_t>(row * framePixels + y) *
                                                static_cast<std::size_t>(image->width) +
                                            static_cast<std::size_t>(column * framePixels + x)) *
                                           4;
                    // The grey is averaged over the covered samples alone and alpha carries the
                    // coverage, so edges fade without darkening: two samples lit at 0.8 give a
                    // grey of 204 at alpha 128.
                    const auto grey = static_cast<std::uint8_t>(std::lround(255 * shade / cover));
                    image->pixels[at] = image->pixels[at + 1] = image->pixels[at + 2] = grey;
                    image->pixels[at + 3] = static_cast<std::uint8_t>(std::lround(255 * cover));
                }
        }
    made.push_back({columns, rows, framePixels, image});
    return image;
}

void CoinObject::Describe(engine::TypeInfo<CoinObject>& type) {
    type.Field("MyImage", &CoinObject::MyImage);
    type.Field("SpriteImage", &CoinObject::SpriteImage);
    type.Field("sheet", &CoinObject::sheet);
    type.Field("SheetAnimated", &CoinObject::SheetAnimated);
    type.Field("SingleRowMode", &CoinObject::SingleRowMode);
    // PoolInitialize divides by both and takes a remainder by Columns, so 0 must not pass.
    type.Field("Columns", &CoinObject::Columns).NonZero();
    type.Field("Rows", &CoinObject::Rows).NonZero();
    type.Field("RandomStartFrame", &CoinObject::RandomStartFrame);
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
        // Takes the anchor's point in the parent's box away from the local point. For a box from
        // (-100, -50) of size (200, 100) and an anchor of 0.5 that point is (0, 0), and the
        // anchored position equals the local one.
        rect->anchoredPosition = *local - (box.min + box.size * rect->anchorMin);
    }
}

// Undoes PlaceAt, but measures from the centre of the parent's box; the pool passes the result to
// its particle systems as emissionCenter. Without a rect or a parent it gives zero.
glm::vec2 CoinObject::LocalPosition() const {
    auto rect = Owner().GetComponent<engine::RectTransform>();
    auto parent = Owner().Parent() ? Owner().Parent()->GetComponent<engine::RectTransform>()
                                   : engine::Ref<engine::RectTransform>();
    if (!rect || !parent) return glm::vec2(0);
    const engine::UiRect& box = parent->Rect();
    return box.min + box.size * rect->anchorMin + rect->anchoredPosition - box.Center();
}

// Cuts the sheet into uv rectangles: in SingleRowMode one list for each row, otherwise one list
// that runs through all rows. With 4 columns and 2 rows, frame 5 of the single list is column 1,
// row 1, at (0.25, 0.5). The coin ends inactive, waiting for PoolStart.
void CoinObject::PoolInitialize() {
    sprites.clear();
    if (MyImage) {
        if (sheet == CoinSheet::SpinningCoin) MyImage->texture = SpinningCoinSheet(Columns, Rows);
        const glm::vec2 frame(1.0f / static_cast<float>(Columns), 1.0f / static_cast<float>(Rows));
        if (SingleRowMode) {
            for (int row = 0; row < Rows; ++row) {
                auto& frames = sprites.emplace_back();
                for (int column = 0; column < Columns; ++column)
                    frames.push_back({glm::vec2(column, row) * frame, frame});
            }
        } else {
            auto& frames = sprites.emplace_back();
            for (int i = 0; i < Columns * Rows; ++i)
                frames.push_back({glm::vec2(i % Columns, i / Columns) * frame, frame});
        }
    }
    Owner().SetActive(false);
}

// Both indices wrap, so Tick can go on adding to currentFrame and the animation loops.
void CoinObject::ShowFrame() {
    if (!Sheet()) return;
    const auto& frames = sprites[static_cast<std::size_t>(pickedRow) % sprites.size()];
    if (!frames.empty()) MyImage->uvRect = frames[static_cast<std::size_t>(currentFrame) % frames.size()];
}

// Resets what the last flight left: the rotation, the slide, and the sheet image that SetSprite
// may have disabled. The zero scale hides the coin until Tick grows it.
void CoinObject::PoolStart() {
    if (SingleRowMode) {
        pickedRow = Dice().Range(0, Rows);
        currentFrame = RandomStartFrame ? Dice().Range(0, Columns) : 0;
    } else {
        pickedRow = 0;
        currentFrame = RandomStartFrame ? Dice().Range(0, Columns * Rows) : 0;
    }
    Owner().SetLocalRotation(
        RandomRotation ? glm::angleAxis(glm::radians(Dice().Range(-180.0f, 180.0f)), glm::vec3(0, 0, 1))
                       : glm::quat(1, 0, 0, 0));
    slidePhase = 0;
    if (MyImage) {
        MyImage->SetEnabled(true);
        ShowFrame();
    }
    Owner().SetActive(true);
    SetEnabled(true);
    Owner().SetLocalScale(glm::vec3(0));
}

// Only sets up the flight; Tick carries it out. Neither time may be 0, as the speeds are their
// inverses. A scale of 0 keeps the multiplier the coin already has.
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
    // Each coin draws its own wait, so they set off for the target at different moments: with an
    // explodeTime of 1, after 0.5 to 0.75 seconds.
    const float share = Dice().Range(0.5f, 0.75f);
    originalTime = explodeTimeout = share * explodeTime;
    if (scale != 0) scaleMultiplier = scale;
}

void CoinObject::SetSprite(const std::string& icon, float scale) {
    // The icon takes the place of the sheet for this flight.
    if (SpriteImage) {
        SpriteImage->icon = icon;
        if (MyImage) MyImage->SetEnabled(false);
    }
    scaleMultiplier = scale;
    // Tick turns the icon by spinSpeed * 180 degrees a second, so by 90 to 180, either way round.
    const float speed = Dice().Range(0.5f, 1.0f);
    const float turn = Dice().Range(0.0f, 1.0f);
    spinSpeed = turn > 0.5f ? -speed : speed;
}

void CoinObject::Tick(float dt) {
    if (SheetAnimated && Sheet() && MyImage->Enabled()) {
        // One frame for each tick, whatever dt is.
        ++currentFrame;
        ShowFrame();
    } else {
        engine::Ref<engine::Graphic> spun = MyImage && MyImage->Enabled()
                                                ? engine::Ref<engine::Graphic>(MyImage)
                                                : engine::Ref<engine::Graphic>(SpriteImage);
        if (spun)
            spun->Owner().SetLocalRotation(
                spun->Owner().LocalRotation() *
                glm::angleAxis(glm::radians(spinSpeed * dt * 180), glm::vec3(0, 0, 1)));
    }
    explosionPhase = std::clamp(explosionPhase + dt * explodeSpeed, 0.0f, 1.0f);
    float scale;
    // While the wait lasts the coin grows from 0 to its full scale. Afterwards it slides and keeps
    // that scale until slidePhase passes 0.8, then shrinks to nothing: at 0.9 it is at half.
    if (explodeTimeout > 0) {
        explodeTimeout -= dt * explodeSpeed;
        scale = scaleMultiplier * (1 - explodeTimeout / originalTime);
    } else {
        slidePhase += dt * slideSpeed;
        scale = scaleMultiplier * std::clamp(5 * (1 - slidePhase), 0.0f, 1.0f);
    }
    Owner().SetLocalScale(glm::vec3(scale));
    slidePhase = std::clamp(slidePhase, 0.0f, 1.0f);
    // The scatter starts fast and slows down, the slide starts slowly and speeds up: at a phase of
    // 0.5, ease is 0.75 and slide 0.25.
    const float ease = 1 - (1 - explosionPhase) * (1 - explosionPhase);
    const float slide = slidePhase * slidePhase;
    const glm::vec3 p = origin + explosionVector * ease;
    // The slide blends from the scattered point, which may still be moving, so there is no jump
    // when it begins, and at slide 1 the coin is on the target.
    PlaceAt(p + (target - p) * slide);
    if (slidePhase >= 1) {
        SetActive(false);
        // With exploding false, the pool drops the coin from flying after this round of ticks.
        exploding = false;
        Owner().SetActive(false);
        if (endBlink) endBlink->Blink();
    }
}

void FlyingCoinsPool::Describe(engine::TypeInfo<FlyingCoinsPool>& type) {
    // The member is inherited, so its address has the base class's type; the cast makes it one of
    // FlyingCoinsPool for Field.
    type.Field("templateComponent",
               static_cast<engine::Ref<CoinObject> FlyingCoinsPool::*>(&FlyingCoinsPool::templateComponent))
        .Required();
    type.Field("prewarmCount", static_cast<int32_t FlyingCoinsPool::*>(&FlyingCoinsPool::prewarmCount))
        .NonZero();
    type.Field("DustSystem", &FlyingCoinsPool::DustSystem);
    type.Field("FlaresSystem", &FlyingCoinsPool::FlaresSystem);
    type.Field("EnclosingCanvas", &FlyingCoinsPool::EnclosingCanvas);
    type.Field("SparklesPerFrame", &FlyingCoinsPool::SparklesPerFrame);
    type.Field("StartFlareSize", &FlyingCoinsPool::StartFlareSize);
    type.Field("ScaleMultiplier", &FlyingCoinsPool::ScaleMultiplier);
}

void FlyingCoinsPool::OnCreate() {
    // Read at creation, before any pool that shares the flares has resized them.
    if (FlaresSystem) flareStartSize = FlaresSystem->maxSize;
    ObjectPool<CoinObject>::OnCreate();
}

// Starts count coins at one point and adds a flare and dust there. The caller's scale is
// multiplied by the pool's own ScaleMultiplier, the radius by the canvas's scale factor. A count
// of 0 must return early, because last is used after the loop.
void FlyingCoinsPool::StartTransfer(int count, const engine::Ref<GlowBlink>& endBlink,
                                    const std::string& icon, glm::vec3 start, glm::vec3 end, float radius,
                                    float explodeTime, float slideTime, float scaleMultiplier) {
    if (count <= 0) return;
    const auto canvas = EnclosingCanvas ? EnclosingCanvas : GetNode()->GetComponentInParent<engine::Canvas>();
    const float k = canvas ? canvas->ScaleFactor() : 1.0f;
    engine::Ref<CoinObject> last;
    for (int i = 0; i < count; ++i) {
        last = Get();
        // Listed once only, or a coin taken again would be ticked twice in a frame and fly at
        // double speed.
        if (std::find(flying.begin(), flying.end(), last) == flying.end()) flying.push_back(last);
        last->Explode(endBlink, start, end, k * radius, explodeTime, slideTime,
                      ScaleMultiplier * scaleMultiplier);
        if (!icon.empty()) last->SetSprite(icon, ScaleMultiplier * scaleMultiplier);
    }
    const glm::vec2 from = last->LocalPosition();
    if (FlaresSystem && StartFlareSize > 0) {
        // Holds for this one flare; OnUpdate sets the size to StartFlareSize for the sparkles.
        FlaresSystem->maxSize = StartFlareSize * flareStartSize;
        FlaresSystem->emissionCenter = from;
        FlaresSystem->EmitParticles(1, 0);
    }
    if (DustSystem) {
        DustSystem->emissionCenter = from;
        DustSystem->EmitParticles(10, 0);
    }
}

void FlyingCoinsPool::OnUpdate() {
    const float dt = engine::Time::UnscaledDelta();
    // A copy, since a landing coin's blink runs inside the loop and a transfer started from there
    // would add to flying.
    const auto inFlight = flying;
    for (const auto& coin : inFlight)
        if (coin && coin->Active() && coin->Exploding()) coin->Tick(dt);
    std::erase_if(flying, [](const engine::Ref<CoinObject>& coin) { return !coin || !coin->Exploding(); });
    if (!FlaresSystem) return;
    FlaresSystem->maxSize = StartFlareSize;
    if (Count() == 0) return;
    for (int i = 0; i < SparklesPerFrame; ++i) {
        // Picks from the whole pool, resting coins included, and a resting one gives no sparkle:
        // with 5 of 10 coins in flight, about half the draws count.
        auto coin = At(Dice().Range(0, Count()));
        if (coin && coin->Exploding()) {
            FlaresSystem->emissionCenter = coin->LocalPosition();
            FlaresSystem->EmitParticles(1, 0);
        }
    }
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
    // Explode divides by these times.
    type.Field("dukatSlideTime", &CoinLauncher::dukatSlideTime).NonZero();
    type.Field("dukatExplodeTime", &CoinLauncher::dukatExplodeTime).NonZero();
    type.Field("powerupSlideTime", &CoinLauncher::powerupSlideTime).NonZero();
    type.Field("powerupExplodeTime", &CoinLauncher::powerupExplodeTime).NonZero();
}

// The launcher created last is the one that the static calls use.
void CoinLauncher::OnCreate() {
    engine::AppStatic<LauncherSlot>().instance = engine::Ref<CoinLauncher>(this);
}

CoinLauncher* CoinLauncher::Instance() {
    return engine::AppStatic<LauncherSlot>().instance.Get();
}

// Returns the plain radius; StartTransfer applies the canvas's scale.
float CoinLauncher::ScaledRadius() const {
    return explosionRadius;
}

// The count is capped, so an amount of 500 with a maxParticleCount of 20 sends 20 icons. A missing
// pool or a zero end sends none.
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

// The 2 is added to the item's own scale: an iconScale of 1 flies at 3, before the pool's
// ScaleMultiplier.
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

// Goes past Burst and its cap, so it repeats Burst's tests of the pool and the end.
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
        // Other currencies send nothing from here; ZBD is one of them, as LaunchZBD needs its end
        // from the caller.
        default:
            return;
    }
}

void CoinLauncher::Launch(glm::vec3 start, const MoneyAmount& amount) {
    Launch(start, amount.GetCurrency(), amount.Amount());
}

// TagData is read by the gift's type: it finds an item for Item and a currency for Currency. A tag
// that finds nothing sends nothing, and neither do the other gift types.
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

#pragma once
#include "core/object_pool.h"
#include "engine/base/event.h"
#include "engine/base/gradient.h"
#include "engine/base/maths.h"
#include "flow/feedback/feedback.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Node;
class RectTransform;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Actor;
class ChargeOnStillList;
class WeaponController;

/// The small bar that follows the point above an actor's head: green health with a red trail that
/// catches up after a hit, a frame coloured by rank, the name and badge of rare, boss and unique
/// enemies, a status icon that cycles through the visible effects, poison's colour cycle, and on
/// the player's bar the magazine and the charge of effects that charge while the player stands
/// still. The player's bar is larger and in the hero's colour; a common enemy's shows only once
/// it is hurt, so that a crowd reads by its shapes. Bars are pooled; one goes back to its pool by
/// itself once its actor is gone, dead or on a hidden tile.
/// Where a name plate goes: of the places inside `screen` that overlap none of the `blocked`
/// rects, the one nearest `plate`; when none is found, `plate` pulled inside the screen.
engine::Rect KeepClear(const engine::Rect& plate, const engine::Rect& screen,
                       std::span<const engine::Rect> blocked);

class HealthBar : public PoolableComponent {
public:
    static void Describe(engine::TypeInfo<HealthBar>& type);

    engine::Ref<Actor> actor;
    engine::Ref<engine::Camera> projectionCamera;
    engine::Ref<engine::UiImage> mainBarImage;
    engine::Ref<engine::RectTransform> container, greenBar, redBar;
    engine::Ref<engine::Node> textContainer;
    engine::Ref<engine::UiText> nameLabel;
    engine::Ref<engine::Node> badge;
    engine::Ref<engine::UiImage> effectImage;
    engine::Ref<ChargeOnStillList> chargeEffectsList;
    engine::Ref<engine::UiImage> background;
    engine::Ref<engine::Slider> reloadSlider;
    engine::Ref<engine::UiText> ammoLeft;
    glm::vec4 basicColor{1}, rareColor{0.23f, 0.63f, 1, 1}, bossColor{0.94f, 0.29f, 0.29f, 1},
        uniqueColor{1, 0.69f, 0.13f, 1};
    /// The player's bar stands out of a crowd: the hero's colour, and larger.
    glm::vec4 heroColor{0.23f, 0.63f, 1, 1};
    float heroScale = 1.4f;
    engine::Gradient poisonGradient;
    std::string icoPoison = "skull-crossed-bones";

    /// One update that never returns the bar, then the placement.
    void ForceUpdate();
    /// The magazine of the player's bar.
    void UpdateReloadUI();
    /// The charge indicators of the actor's charge-on-still effects.
    void UpdateChargeEffects();
    /// Shows the name on the plate in capitals, with the badge just before its first letter.
    void ShowName(const std::string& name);

    void PoolStart() override;
    void PoolStop() override;

    float TrailFraction() const { return lastHealth; }

protected:
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    /// False when the bar went back to its pool.
    bool Step(bool mayReturn);
    void SetUp(Actor& shown);
    /// The player's shots and reloads refresh the magazine.
    void Subscribe(Actor& shown);
    void Place();
    /// The bar with its name and badge, in pixels from the bar's pivot.
    engine::Rect PlateExtent() const;
    glm::vec4 RankColor() const;
    /// The frame in the rank's (or poison's) colour.
    void PaintFrame(glm::vec4 color);
    /// Puts the badge just before the name's first letter, once the label has its width.
    void PlaceBadge();

    bool hadActor = false;
    float lastHealth = 1;
    float spinAngle = 0;
    bool wasPoisoned = false;
    float iconBaseY = 0;
    bool iconBaseKnown = false;
    float badgeBaseX = 0;
    bool badgeBaseKnown = false;
    /// The label's width the badge was last placed for; below 0 after a new name.
    float badgeRoom = -1;
    /// The share of the name's width that its text takes, as last placed.
    float nameShare = 1;
    glm::vec4 frameInside{0};
    bool frameInsideKnown = false;
    glm::vec4 healthColor{0};
    bool healthColorKnown = false;
    glm::vec3 baseScale{1};
    /// Whether the bar is drawn: an unhurt common enemy's is not.
    bool drawn = true;
    void Draw(bool now);
    engine::Ref<WeaponController> heldWeapon;
    bool reloading = false;
    engine::Subscriptions subscriptions;
};

/// The pool of health bars that the crowd attaches to actors as they register or come into view.
class HealthBarPool : public ObjectPool<HealthBar>, public IHealthBars {
public:
    static void Describe(engine::TypeInfo<HealthBarPool>& type);
    /// The actor's bar, restarted when it was stopped, or a fresh one from the pool.
    engine::Ref<HealthBar> Attach(Actor& actor);
    void AttachTo(Actor& actor) override { Attach(actor); }

    /// The HUD's parts that a named bar keeps clear of while they show: the top bar, the buttons.
    std::vector<engine::Ref<engine::RectTransform>> keepClearOf;
    /// The gap a named bar keeps to them and to the screen's edges, in canvas units.
    float margin = 8;
    /// The screen, in pixels.
    engine::Rect CanvasRect() const;
    /// The screen less the margin, in pixels.
    engine::Rect ScreenRect() const;
    /// The parts to keep clear of that show now, grown by the margin, in pixels.
    std::vector<engine::Rect> BlockedRects() const;
    /// The name plates already placed in this frame, grown by the margin, in pixels: a plate
    /// placed later keeps clear of them, so that two bosses side by side show both names.
    std::span<const engine::Rect> PlatesPlaced();
    void NotePlate(const engine::Rect& plate);

private:
    std::vector<engine::Rect> platesPlaced;
    std::int64_t platesFrame = -1;
};

}  // namespace game

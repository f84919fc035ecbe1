/*
 * Sizes the bars over actors' heads from their health in each update and moves them to their
 * screen position in the late update. HealthBarPool::Attach ties a bar to an actor and runs one
 * forced step and placement at once; after that Step reads the actor and calls PoolStop when it is
 * gone, dead or on an inactive tile. SetUp runs on the first step that has an actor, with hadActor
 * as its guard, and saves authored colours and offsets before overwriting them, because a bar
 * serves one actor after another. Named bars also share the pool's list of plates placed this
 * frame, which KeepClear steers later plates around.
 */
#include "presentation/hud/health_bar.h"

#include "actors/core/actor.h"
#include "effects/actor_effect.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "flow/session/session_weapon.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "presentation/hud/charge_on_still_list.h"
#include "ui/dynamic_ui.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace game {

namespace {

// Moves each channel the given share of its way to 1, alpha included: at 0.5 the default boss red
// (0.94, 0.29, 0.29) becomes (0.97, 0.645, 0.645), a paler tone of the same hue.
glm::vec4 TowardWhite(glm::vec4 color, float share) {
    return color + (glm::vec4(1) - color) * share;
}

std::string Upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char holding a byte above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// UpdateReloadUI starts its slider tween under this id, so that Step or a newer refresh can kill
// it before driving the slider itself.
constexpr const char* kReloadTween = "reloadSlider";

// The ranks whose bars carry a name plate and are drawn even at full health.
bool Named(ActorType type) {
    return type == ActorType::RareEnemy || type == ActorType::BossEnemy || type == ActorType::UniqueEnemy;
}

void SetWidth(const engine::Ref<engine::RectTransform>& bar, float width) {
    if (bar) bar->SetSizeWithCurrentAnchors(0, width);
}

/// The red trail lies under the green bar, as long as it at least: it is drawn only while it
/// reaches out beyond the green by a visible bit, so that a crowd of unhurt zombies does not
/// pay for bars nobody sees.
void SetTrail(const engine::Ref<engine::RectTransform>& trail, float green, float red) {
    if (!trail) return;
    SetWidth(trail, red);
    if (auto image = trail->GetNode()->GetComponent<engine::UiImage>()) {
        constexpr float kVisible = 0.25f;
        // A green bar that has outgrown the red one after healing gives a negative difference,
        // which hides the trail as well.
        const bool shows = red - green > kVisible;
        if (image->Enabled() != shows) image->SetEnabled(shows);
    }
}

engine::Rect WorldRect(const engine::RectTransform& rect) {
    const engine::UiRect bounds = rect.WorldBounds();
    return engine::Rect::FromMinMax(bounds.min, bounds.Max());
}

engine::Rect Grown(const engine::Rect& rect, float by) {
    return engine::Rect::FromMinMax(rect.Min() - by, rect.Max() + by);
}

/// The scale of the canvas that holds `part`: 1 outside a scaled canvas.
float CanvasScale(const engine::Component& part) {
    const auto canvas = part.Owner().GetComponentInParent<engine::Canvas>();
    // A scale of 0 or less also counts as 1, since Place divides by the result.
    return canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
}

}  // namespace

engine::Rect KeepClear(const engine::Rect& plate, const engine::Rect& screen,
                       std::span<const engine::Rect> blocked) {
    const auto inside = [&](engine::Rect rect) {
        // For a rect larger than the screen the upper limit would fall below the lower one; the
        // max keeps the clamp's range valid and pins such a rect to the screen's minimum corner.
        const glm::vec2 high = glm::max(screen.Min(), screen.Max() - rect.size);
        rect.position = glm::clamp(rect.position, screen.Min(), high);
        return rect;
    };
    const auto clear = [&](const engine::Rect& rect) {
        return std::none_of(blocked.begin(), blocked.end(),
                            [&](const engine::Rect& part) { return rect.Overlaps(part); });
    };
    const engine::Rect pulled = inside(plate);
    if (clear(pulled)) return pulled;
    // Pushed off each part it overlaps to each side, and again from there: a plate in a corner
    // between the top bar and a button may need two pushes.
    std::optional<engine::Rect> best;
    // Holds a meaningful value only once best is set, which is why the comparison below tests best
    // first.
    float bestDistance = 0;
    std::vector<engine::Rect> tried{pulled};
    // Three rounds bound the search, as each place can branch into four candidates per part it
    // overlaps. Places still blocked after the third are dropped.
    for (int round = 0; round < 3 && !tried.empty(); ++round) {
        std::vector<engine::Rect> next;
        for (const engine::Rect& place : tried) {
            for (const engine::Rect& part : blocked) {
                if (!place.Overlaps(part)) continue;
                const glm::vec2 at = place.position;
                // Left, right, below and above the part, flush with its edge. A plate 100 wide at
                // x 50 against a part from x 120 to 200 gets x 20 or x 200, and the first wins
                // with a distance of 30 against 150.
                for (const glm::vec2 moved :
                     {glm::vec2(part.Min().x - place.size.x, at.y), glm::vec2(part.Max().x, at.y),
                      glm::vec2(at.x, part.Min().y - place.size.y), glm::vec2(at.x, part.Max().y)}) {
                    const engine::Rect candidate = inside({moved, place.size});
                    if (candidate.Overlaps(part)) continue;  // the screen's edge pushed it back
                    if (!clear(candidate)) {
                        next.push_back(candidate);
                        continue;
                    }
                    // Measured from the plate as asked for, not from the pulled or pushed place,
                    // so that pushes over several rounds do not hide how far it has drifted from
                    // its actor.
                    const float distance = glm::length(candidate.position - plate.position);
                    if (!best || distance < bestDistance) {
                        best = candidate;
                        bestDistance = distance;
                    }
                }
            }
        }
        tried = std::move(next);
    }
    // With no free place the plate overlaps something but still lies inside the screen.
    return best ? *best : pulled;
}

// SetUp dereferences container and greenBar without a test, hence Required on both; the other
// references may stay unset and are tested where they are used.
void HealthBar::Describe(engine::TypeInfo<HealthBar>& type) {
    type.Field("actor", &HealthBar::actor);
    type.Field("projectionCamera", &HealthBar::projectionCamera);
    type.Field("mainBarImage", &HealthBar::mainBarImage);
    type.Field("container", &HealthBar::container).Required();
    type.Field("greenBar", &HealthBar::greenBar).Required();
    type.Field("redBar", &HealthBar::redBar);
    type.Field("textContainer", &HealthBar::textContainer);
    type.Field("nameLabel", &HealthBar::nameLabel);
    type.Field("badge", &HealthBar::badge);
    type.Field("effectImage", &HealthBar::effectImage);
    type.Field("chargeEffectsList", &HealthBar::chargeEffectsList);
    type.Field("background", &HealthBar::background);
    type.Field("reloadSlider", &HealthBar::reloadSlider);
    type.Field("ammoLeft", &HealthBar::ammoLeft);
    type.Field("basicColor", &HealthBar::basicColor);
    type.Field("rareColor", &HealthBar::rareColor);
    type.Field("bossColor", &HealthBar::bossColor);
    type.Field("uniqueColor", &HealthBar::uniqueColor);
    type.Field("heroColor", &HealthBar::heroColor);
    type.Field("heroScale", &HealthBar::heroScale).NonZero();
    type.Field("poisonGradient", &HealthBar::poisonGradient);
    type.Field("icoPoison", &HealthBar::icoPoison);
}

// Clears what the last actor left on show. Resetting hadActor makes the next Step that finds an
// actor run SetUp again.
void HealthBar::PoolStart() {
    Owner().SetActive(true);
    if (chargeEffectsList) chargeEffectsList->Set({});
    if (effectImage) effectImage->SetEnabled(false);
    hadActor = false;
    SetActive(true);
}

void HealthBar::PoolStop() {
    subscriptions.Clear();
    heldWeapon = {};
    reloading = false;
    // The actor may hold a different bar by now, so its link is cleared only if it still points
    // here. This has to come before actor itself is emptied.
    if (actor && actor->AttachedHealthBar == engine::Ref<HealthBar>(this)) actor->AttachedHealthBar = {};
    actor = {};
    hadActor = false;
    SetActive(false);
    Owner().SetActive(false);
}

glm::vec4 HealthBar::RankColor() const {
    // Without an actor the player's case stands in, which falls to the default and gives
    // basicColor.
    switch (actor ? actor->GetActorType() : ActorType::Player) {
        case ActorType::BossEnemy:
            return bossColor;
        case ActorType::RareEnemy:
            return rareColor;
        case ActorType::UniqueEnemy:
            return uniqueColor;
        default:
            return basicColor;
    }
}

void HealthBar::PaintFrame(glm::vec4 color) {
    if (!mainBarImage) return;
    // A frame with a rim is one shape: the rim in the colour round the dark inside that the
    // background shows, one layer fewer for every bar over a crowd; without the background the
    // whole frame takes the colour.
    if (mainBarImage->rim <= 0) {
        mainBarImage->color = color;
        return;
    }
    // The authored inside colour is saved before the first overwrite; later the image may hold a
    // rank or poison colour, which must not be taken for it.
    if (!frameInsideKnown) {
        frameInside = mainBarImage->color;
        frameInsideKnown = true;
    }
    const bool backed = background && background->GetNode()->ActiveSelf();
    mainBarImage->rimColor = color;
    mainBarImage->color = backed ? frameInside : color;
}

void HealthBar::Draw(bool now) {
    // SetUp gets past this early return by flipping drawn first.
    if (drawn == now) return;
    drawn = now;
    // Scaled to nothing rather than switched off: the bar keeps its place in the pool's books.
    Owner().SetLocalScale(now ? baseScale : glm::vec3(0));
}

void HealthBar::SetUp(Actor& shown) {
    const float width = container->Size().x;
    const bool hero = shown.GetActorType() == ActorType::Player;
    if (auto green = greenBar->GetNode()->GetComponent<engine::UiImage>()) {
        // Saved once, before the hero's colour can replace it, so that a bar reused for an enemy
        // after the player gets the authored green back.
        if (!healthColorKnown) {
            healthColor = green->color;
            healthColorKnown = true;
        }
        green->color = hero ? heroColor : healthColor;
    }
    baseScale = glm::vec3(hero ? heroScale : 1.0f);
    const bool wanted = hero || Named(shown.GetActorType()) || shown.HealthFraction() < 1;
    // Set to the opposite so that Draw cannot return early: a reused bar may already have the
    // right flag but still carry the scale of its last actor.
    drawn = !wanted;
    Draw(wanted);
    // The trail starts level with the health, so an actor that comes into view already hurt shows
    // no trail for damage taken earlier.
    lastHealth = shown.HealthFraction();
    SetWidth(greenBar, width * lastHealth);
    SetTrail(redBar, width * lastHealth, width * lastHealth);
    hadActor = true;
    // Must come before PaintFrame, which reads whether the background is active to choose the
    // colour inside the rim.
    if (background) background->GetNode()->SetActive(shown.healthBarMultiplier != 0);
    const glm::vec4 rank = RankColor();
    PaintFrame(rank);
    const ActorType type = shown.GetActorType();
    const bool named = Named(type);
    if (badge) badge->SetActive(type == ActorType::BossEnemy || type == ActorType::UniqueEnemy);
    if (textContainer) textContainer->SetActive(named);
    if (named && nameLabel) {
        nameLabel->color = TowardWhite(rank, 0.5f);
        ShowName(shown.LocName());
    }
    // Bars are drawn in their order under the pool: the common ones first, so that a crowd's bars
    // never cover a boss's name or the hero's own bar.
    if (hero || named)
        Owner().SetSiblingIndex(std::numeric_limits<int>::max());  // clamped to the last place
    else
        Owner().SetSiblingIndex(0);
    if (effectImage) {
        auto rect = effectImage->GetNode()->GetComponent<engine::RectTransform>();
        // The authored height is kept because the line below overwrites it; subtracting from the
        // current value would lower the icon further with each reuse.
        if (rect && !iconBaseKnown) {
            iconBaseY = rect->anchoredPosition.y;
            iconBaseKnown = true;
        }
        // With a multiplier of 0 the background is hidden as well, and the icon moves 25 units
        // down: from a base of 30 to 5.
        if (rect) rect->anchoredPosition.y = iconBaseY - (shown.healthBarMultiplier == 0 ? 25.0f : 0.0f);
    }
    const bool magazine = shown.Weapon() && shown.Weapon()->HasAmmo();
    if (reloadSlider) reloadSlider->GetNode()->SetActive(magazine);
    if (ammoLeft) ammoLeft->GetNode()->SetActive(magazine);
    Subscribe(shown);
    // Remembered so that the next Step does not take the weapon for a newly drawn one and refresh
    // the magazine again.
    heldWeapon = shown.Weapon();
    if (magazine) UpdateReloadUI();
    if (!shown.ChargeOnStillEffects().empty()) UpdateChargeEffects();
}

void HealthBar::ShowName(const std::string& name) {
    if (!nameLabel) return;
    nameLabel->text = Upper(name);
    // No laid-out label has a width of -1, so PlaceBadge measures again even if the new name's
    // label is as wide as the old one.
    badgeRoom = -1;
    PlaceBadge();
}

void HealthBar::PlaceBadge() {
    if (!nameLabel) return;
    const auto label = nameLabel->GetNode()->GetComponent<engine::RectTransform>();
    const auto mark =
        badge ? badge->GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
    if (!label || !mark) return;
    // Laid out once the plate has been: before that the label has no width to measure against.
    const float room = label->Size().x;
    // A width already handled means the badge is in place. This makes the call from Place in each
    // late update cheap.
    if (room <= 0 || room == badgeRoom) return;
    badgeRoom = room;
    if (!badgeBaseKnown) {
        badgeBaseX = mark->anchoredPosition.x;
        badgeBaseKnown = true;
    }
    // The badge keeps the gap to the text that it has to a name as long as the label: a short
    // name has it close by, not across an empty stretch, and one too long to fit keeps it off.
    const float text = nameLabel->Layout().size.x;
    // Half the spare room, assuming the text sits in the label's middle: a label of 120 with a
    // text of 80 moves the badge 20 to the right, and a text of 140 moves it 10 to the left.
    mark->anchoredPosition.x = badgeBaseX + (room - text) / 2;
    const auto box = textContainer ? textContainer->GetComponent<engine::RectTransform>()
                                   : engine::Ref<engine::RectTransform>();
    // PlateExtent narrows the plate by this share: a text of 80 in a box of 120 gives about 0.67.
    // A box without width counts as fully used.
    nameShare = box && box->Size().x > 0 ? std::clamp(text / box->Size().x, 0.0f, 1.0f) : 1.0f;
}

void HealthBar::UpdateChargeEffects() {
    if (chargeEffectsList && actor) chargeEffectsList->Set(actor->ChargeOnStillEffects());
}

// Does the work of one update and returns false once the bar has stopped itself. With mayReturn
// false it never stops, which lets Attach finish a bar whose actor is dead or on an inactive tile.
bool HealthBar::Step(bool mayReturn) {
    const float width = container ? container->Size().x : 0;
    if (mayReturn && hadActor && !actor) {
        PoolStop();
        return false;
    }
    if (!hadActor && actor) SetUp(*actor);
    // A forced step fills in the bar even on an inactive tile; an ordinary one goes straight to
    // the return check at the end.
    if (actor && (actor->IsTileActive() || !mayReturn)) {
        const float fraction = actor->HealthFraction();
        // Brings out a common enemy's bar at its first loss of health. Step does not hide it again
        // after healing.
        if (!drawn && fraction < 1) Draw(true);
        // Closes a share of the gap equal to the frame's time, so the trail runs fast at first and
        // then slows. After a hit from 1 to 0.5, a frame of 0.02 s moves it to 0.99: on a width of
        // 100 the green is at 50 and the red at 99.
        lastHealth += (fraction - lastHealth) * engine::Time::Delta();
        SetWidth(greenBar, width * fraction);
        SetTrail(redBar, width * fraction, width * lastHealth);
        if (actor->GetActorType() == ActorType::Player) {
            const auto weapon = actor->Weapon();
            if (weapon != heldWeapon) {
                // Another weapon in hand: its magazine, or none.
                heldWeapon = weapon;
                const bool magazine = weapon && weapon->HasAmmo();
                if (reloadSlider) reloadSlider->GetNode()->SetActive(magazine);
                if (ammoLeft) ammoLeft->GetNode()->SetActive(magazine);
                if (magazine) UpdateReloadUI();
            }
            if (weapon && weapon->ReloadPhase() > 0 && reloadSlider) {
                // A tween left from the last shot would write the slider too and fight with the
                // reload value set below.
                engine::Tweens::Kill(kReloadTween);
                reloadSlider->GetNode()->SetActive(true);
                if (ammoLeft) ammoLeft->text.clear();
                reloadSlider->minValue = 0;
                reloadSlider->maxValue = 1;
                // The range was just set to 0 to 1, so a phase of 0.25 shows as 0.75 and the
                // slider fills as the phase falls towards 0.
                reloadSlider->SetValue(1 - std::clamp(weapon->ReloadPhase(), 0.0f, 1.0f), false);
                reloading = true;
            } else if (reloading) {
                reloading = false;
                UpdateReloadUI();
            }
        } else if (reloadSlider) {
            reloadSlider->GetNode()->SetActive(false);
        }
        const bool poisoned = actor->IsPoisoned();
        if (poisoned) {
            const double cycle = engine::Time::Realtime();
            // The fraction of the current second picks the colour, so the gradient runs through
            // once per second: at 12.25 s it is read at 0.25.
            PaintFrame(poisonGradient.Evaluate(static_cast<float>(cycle - std::floor(cycle))));
        } else if (wasPoisoned) {
            PaintFrame(RankColor());
        }
        wasPoisoned = poisoned;
        if (effectImage) {
            const auto& effects = actor->VisibleEffects();
            if (!effects.empty()) {
                const auto index =
                    static_cast<std::size_t>(std::floor(engine::Time::Realtime())) % effects.size();
                const auto& effect = effects[index];
                effectImage->icon = effect ? effect->Icon : std::string();
                if (effect && effect->SpinIcon) {
                    // Half a turn per second, wrapped at 360 so that the angle does not grow
                    // without limit.
                    spinAngle = std::fmod(spinAngle + 180 * engine::Time::Delta(), 360.0f);
                    effectImage->GetNode()->SetLocalRotation(
                        glm::angleAxis(glm::radians(spinAngle), glm::vec3(0, 0, 1)));
                } else {
                    // The identity rotation, with w first; without it an icon would keep the tilt
                    // left by a spinning one before it.
                    effectImage->GetNode()->SetLocalRotation(glm::quat(1, 0, 0, 0));
                }
                effectImage->SetEnabled(true);
            } else if (poisoned) {
                effectImage->icon = icoPoison;
                effectImage->GetNode()->SetLocalRotation(glm::quat(1, 0, 0, 0));
                effectImage->SetEnabled(true);
            } else {
                effectImage->SetEnabled(false);
            }
        }
        if (actor->Alive()) return true;
    }
    // Reached by an ordinary step when the actor is missing, dead or on an inactive tile; a living
    // one on an active tile has returned above.
    if (mayReturn && (!actor || !actor->Alive() || !actor->IsTileActive())) {
        PoolStop();
        return false;
    }
    return true;
}

void HealthBar::Place() {
    if (!actor || !actor->IsTileActive() || !projectionCamera) return;
    const glm::vec3 screen = projectionCamera->WorldToScreenPoint(actor->HealthBarPosition());
    auto rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float factor = CanvasScale(*this);
    // Anchored to the parent's corner, so that the anchored position below can be a plain offset
    // from it.
    rect->anchorMin = rect->anchorMax = glm::vec2(0);
    glm::vec2 point(screen);
    // A named bar that shows at all shows whole, off the top bar and the HUD's buttons, as near
    // its actor's head as that allows; one wholly out of view stays there, to the arrow at the
    // edge, and the common ones follow their actors anywhere.
    const bool named = textContainer && textContainer->ActiveSelf();
    // Has to run before PlateExtent, which relies on the nameShare worked out there.
    if (named) PlaceBadge();
    const auto pool = named ? Owner().GetComponentInParent<HealthBarPool>() : engine::Ref<HealthBarPool>();
    const engine::Rect extent = PlateExtent();
    const engine::Rect plate{point + extent.position, extent.size};
    if (pool && extent.size.x > 0 && pool->CanvasRect().Overlaps(plate)) {
        std::vector<engine::Rect> blocked = pool->BlockedRects();
        const auto others = pool->PlatesPlaced();
        // Copied rather than used through the span, because NotePlate below appends to the vector
        // the span looks into.
        blocked.insert(blocked.end(), others.begin(), others.end());
        const engine::Rect placed = KeepClear(plate, pool->ScreenRect(), blocked);
        // Turns the plate's corner back into the bar's pivot. With an extent starting at -40 and a
        // pivot at x 30 the plate starts at -10; pushed to 8, it puts the pivot at 48.
        point = placed.position - extent.position;
        pool->NotePlate(placed);
    }
    // From pixels to canvas units: 600 pixels at a scale of 2 become 300.
    rect->anchoredPosition = point / factor;
}

engine::Rect HealthBar::PlateExtent() const {
    const auto own = Owner().GetComponent<engine::RectTransform>();
    if (!own) return {};
    engine::Rect plate = WorldRect(*own);
    for (const engine::Node* part : {textContainer.Get(), badge.Get()}) {
        if (!part || !part->ActiveInHierarchy()) continue;
        if (auto box = part->GetComponent<engine::RectTransform>()) {
            engine::Rect more = WorldRect(*box);
            if (part == textContainer.Get()) {
                // Only as wide as the name's text, round the middle.
                const float wide = more.size.x * nameShare;
                // Keeps the narrowed rect centred: a box 120 wide with a share of 0.5 becomes 60
                // wide and starts 30 further right.
                more.position.x += (more.size.x - wide) / 2;
                more.size.x = wide;
            }
            plate = engine::Rect::FromMinMax(glm::min(plate.Min(), more.Min()),
                                             glm::max(plate.Max(), more.Max()));
        }
    }
    // The bounds are taken where the bar stands now, from its last placement; removing its own
    // position leaves an offset that Place can add to the new point.
    plate.position -= glm::vec2(Owner().WorldMatrix()[3]);
    return plate;
}

void HealthBar::ForceUpdate() {
    Step(false);
    Place();
}

void HealthBar::OnUpdate() {
    if (Active()) Step(true);
}

void HealthBar::OnLateUpdate() {
    // PoolStop in this frame's Step clears the active flag, so a returned bar is not placed.
    if (Active()) Place();
}

void HealthBar::Subscribe(Actor& shown) {
    // Drops the links to an earlier actor first, so that a bar set up twice does not refresh twice
    // per shot.
    subscriptions.Clear();
    auto* player = dynamic_cast<PlayerController*>(&shown);
    if (!player) return;
    engine::Ref<HealthBar> self(this);
    // Holds a reference instead of a bare this, so that an event firing after the bar is destroyed
    // finds it empty and does nothing.
    auto refresh = [self] {
        if (self) self->UpdateReloadUI();
    };
    subscriptions += player->OnShoot.Subscribe(refresh);
    subscriptions += player->OnReloadEvent.Subscribe(refresh);
}

void HealthBar::UpdateReloadUI() {
    if (!actor || actor->GetActorType() != ActorType::Player || !reloadSlider || !ammoLeft) return;
    const auto weapon = actor->Weapon();
    // During a reload Step drives the slider with a range of 0 to 1, which the magazine's range
    // would upset.
    if (!weapon || !weapon->HasAmmo() || weapon->IsReloading()) return;
    PlaySession* session = CurrentRun::Get();
    const SessionWeapon* record = session ? session->GetSessionWeapon(weapon->uniqueTag) : nullptr;
    if (!record) return;
    reloadSlider->minValue = 0;
    // At least 1, so that the slider's range is never empty, even for a magazine size of 0.
    reloadSlider->maxValue = static_cast<float>(std::max(1, record->MagazineSize));
    engine::Tweens::Kill(kReloadTween);
    engine::Ref<engine::Slider> slider = reloadSlider;
    // Slides from the value now shown to the new count within 0.1 s, in unscaled time so that slow
    // motion does not stretch it. The number beside it changes at once.
    engine::Tweens::Value(slider->Value(), static_cast<float>(weapon->CurrentMagazineAmmoCount()), 0.1f,
                          [slider](float value) {
                              if (slider) slider->SetValue(value, false);
                          })
        ->SetId(kReloadTween)
        ->SetUnscaled();
    ammoLeft->text = std::to_string(weapon->CurrentMagazineAmmoCount());
}

ENGINE_REGISTER(HealthBar, PoolableComponent);

void HealthBarPool::Describe(engine::TypeInfo<HealthBarPool>& type) {
    // The type arguments are spelled out because templateComponent and prewarmCount are inherited,
    // and a pointer to an inherited member has the base class's type.
    type.Field<engine::Ref<HealthBar>>("templateComponent", &HealthBarPool::templateComponent).Required();
    type.Field<int32_t>("prewarmCount", &HealthBarPool::prewarmCount);
    type.Field("keepClearOf", &HealthBarPool::keepClearOf);
    type.Field("margin", &HealthBarPool::margin);
    type.Implements<IHealthBars>();
}

engine::Ref<HealthBar> HealthBarPool::Attach(Actor& actor) {
    if (auto bar = actor.AttachedHealthBar.As<HealthBar>()) {
        // The actor still holds this bar but it was stopped, so it starts afresh; its next Step
        // runs SetUp again.
        if (!bar->Active() || !bar->Owner().ActiveInHierarchy()) bar->PoolStart();
        return bar;
    }
    mode = PoolingMode::ExpandAsNeeded;
    auto bar = Get();
    bar->actor = engine::Ref<Actor>(&actor);
    if (auto gmgr = GameRegistry::GetInstance())
        if (auto camera = gmgr->CameraController())
            if (camera->cameraComponent) bar->projectionCamera = camera->cameraComponent;
    actor.AttachedHealthBar = bar;
    // Needs the actor and camera set above. The bar is set up and placed before it is handed out,
    // not left with its last actor's look until the next update.
    bar->ForceUpdate();
    return bar;
}

engine::Rect HealthBarPool::CanvasRect() const {
    const auto own = Owner().GetComponent<engine::RectTransform>();
    return own ? WorldRect(*own) : engine::Rect{};
}

engine::Rect HealthBarPool::ScreenRect() const {
    // A negative growth shrinks the rect: a margin of 8 at a scale of 1.5 takes 12 pixels off each
    // side, so 1920 by 1080 becomes 1896 by 1056.
    return Grown(CanvasRect(), -margin * CanvasScale(*this));
}

std::vector<engine::Rect> HealthBarPool::BlockedRects() const {
    std::vector<engine::Rect> rects;
    const float gap = margin * CanvasScale(*this);
    for (const auto& part : keepClearOf) {
        if (!part || !part->GetNode()->ActiveInHierarchy()) continue;
        // A DynamicUI can be hidden while its node is still active, so the node's state alone does
        // not tell whether the part shows.
        if (auto shown = part->GetNode()->GetComponent<DynamicUI>(); shown && shown->IsHidden()) continue;
        const engine::Rect rect = WorldRect(*part);
        // Growing an empty rect by the gap would make it a real obstacle where nothing is drawn.
        if (rect.size.x <= 0 || rect.size.y <= 0) continue;
        rects.push_back(Grown(rect, gap));
    }
    return rects;
}

std::span<const engine::Rect> HealthBarPool::PlatesPlaced() {
    // The list empties itself at the first call in a new frame, so no one has to reset it. The
    // returned span is good only until the next NotePlate.
    if (platesFrame != engine::Time::Frame()) {
        platesFrame = engine::Time::Frame();
        platesPlaced.clear();
    }
    return platesPlaced;
}

void HealthBarPool::NotePlate(const engine::Rect& plate) {
    // Called for its clearing: without it a plate noted first in a frame would join those of an
    // earlier one.
    PlatesPlaced();
    platesPlaced.push_back(Grown(plate, margin * CanvasScale(*this)));
}

ENGINE_REGISTER(HealthBarPool, engine::Component);

}  // namespace game

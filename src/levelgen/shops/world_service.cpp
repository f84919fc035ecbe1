/*
 * Runs booths that open and close with the state of their tile and act on a player who walks in.
 * InternalUpdate checks the tile, flips the open flag through Open and Close, and moves openPhase
 * after it frame by frame, while UpdateElements turns that phase into light, glow and sign. A lock
 * stops the tile check but lets the fade go on. OnTriggerEnter hands the visitor to OnActivate, at
 * once or after the camera flight, and the dialog booths answer there by showing their dialog.
 */
#include "levelgen/shops/world_service.h"

#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "engine/content/type_info.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/feedback/edge_indicators.h"
#include "flow/feedback/run_screens.h"
#include "flow/level/level_ender.h"
#include "flow/level/position_slider.h"
#include "flow/manager/game_manager.h"
#include "flow/session/current_run.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "services/analytics.h"

#include <algorithm>

namespace game {

void WorldService::Describe(engine::TypeInfo<WorldService>& type) {
    type.Field("sliders", &WorldService::sliders);
    type.Field("light", &WorldService::light);
    type.Field("glow", &WorldService::glow);
    type.Field("sign", &WorldService::sign);
    type.Field("signGlowMaterialIndex", &WorldService::signGlowMaterialIndex);
    type.Field("GlowColor", &WorldService::GlowColor);
    type.Field("emissionMax", &WorldService::emissionMax);
    type.Field("lightIntensity", &WorldService::lightIntensity);
    // InternalUpdate divides by this to step openPhase, so it must not be zero. The lock time is
    // only waited for and handed to the sliders.
    type.Field("transitionTime", &WorldService::transitionTime).NonZero();
    type.Field("lockTransitionTime", &WorldService::lockTransitionTime);
    type.Field("disableOnLock", &WorldService::disableOnLock);
    type.Field("useIndicatorWhenOpen", &WorldService::useIndicatorWhenOpen);
    type.Field("indicatorIcon", &WorldService::indicatorIcon);
    type.Field("indicatorColor", &WorldService::indicatorColor);
    type.Field("shouldAnimateEntry", &WorldService::shouldAnimateEntry);
    type.Field("entryKeyframes", &WorldService::entryKeyframes);
    type.Field("onboardingGlow", &WorldService::onboardingGlow);
    type.Field("onboardingLeaveKeyframes", &WorldService::onboardingLeaveKeyframes);
}

void WorldService::InternalAwake() {
    WorldComponent::InternalAwake();
    // The fades rewrite only the fourth component of both colours, so the other three are set once
    // here.
    currentGlowColor = GlowColor;
    currentEmissiveColor = {1, 1, 1, 0};
    changeCooldown = ChangeCooldown;
}

// A booth without a tile counts as clear.
bool WorldService::IsCoastClear() const {
    LevelTile* tile = CurrentTile();
    return !tile || !tile->HasAny(static_cast<int>(Team::Bad));
}

// Decides first, then fades, so a booth opened in this frame already takes its first step. With a
// delta of 0.1 and a transitionTime of 0.5 the phase moves by 0.2 a frame, and a booth that closes
// at 0.6 fades back from there, not from 1.
void WorldService::InternalUpdate() {
    WorldComponent::InternalUpdate();
    const float delta = engine::Time::Delta();
    // The frame that uses up the cooldown does not look at the tile; the next one does. The
    // cooldown also runs down while the booth is locked.
    if (changeCooldown > 0) {
        changeCooldown -= delta;
    } else if (!locked) {
        const bool clear = IsCoastClear();
        if (clear && !open) {
            Open();
            changeCooldown = ChangeCooldown;
            ReserveIndicator();
        } else if (!clear && open) {
            Close();
            changeCooldown = ChangeCooldown;
            ReleaseIndicator();
        }
    }
    // Kept outside the lock test so that a locked booth still fades out. The last step may carry
    // the phase past 1 or below 0, which ends the stepping; UpdateElements clamps it before use.
    if (open && openPhase < 1) {
        openPhase += delta / transitionTime;
        UpdateElements();
    } else if (!open && openPhase > 0) {
        openPhase -= delta / transitionTime;
        UpdateElements();
    }
}

engine::Link<IOutOfScreenIndicators> WorldService::IndicatorPool() const {
    if (!GMgr || !GMgr->OOSIndicatorsPool) return {};
    // The scene names the pool by its node, whose first component is its rectangle on the screen:
    // the pool is the component of that node that answers for the arrows.
    const engine::Node& node = GMgr->OOSIndicatorsPool->Owner();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i)
        if (engine::Link<IOutOfScreenIndicators> pool(node.ComponentAt(i)); pool) return pool;
    return {};
}

// An arrow already held is kept, so a repeated call reserves no second one. Without a pool
// indicatorInstance stays empty and the next opening tries again.
void WorldService::ReserveIndicator() {
    if (!useIndicatorWhenOpen || indicatorInstance) return;
    if (const auto pool = IndicatorPool())
        indicatorInstance = pool->Reserve(engine::Ref<WorldComponent>(this), indicatorIcon, indicatorColor);
}

void WorldService::ReleaseIndicator() {
    if (!useIndicatorWhenOpen || !indicatorInstance) return;
    if (const auto pool = IndicatorPool()) pool->Release(engine::Ref<WorldComponent>(this));
    // Cleared even when the pool is gone, or ReserveIndicator would take the old arrow for a live
    // one.
    indicatorInstance = {};
}

void WorldService::UpdateElements() {
    const float p = std::clamp(openPhase, 0.0f, 1.0f);
    // A smoothstep, flat at both ends, so the fade starts and stops gently. A phase of 0.25 gives
    // 0.1875 - 0.03125 = 0.15625, which sets a lightIntensity of 10 to about 1.56.
    const float t = 3 * p * p - 2 * p * p * p;
    if (light) {
        light->intensity = lightIntensity * t;
        const bool lit = light->intensity > 0;
        if (light->Enabled() != lit) light->SetEnabled(lit);
    }
    currentGlowColor.w = GlowColor.w * t;
    currentEmissiveColor.w = emissionMax * t;
    if (glow) glow->MaterialInstance().SetColor(engine::MaterialProperty::Color, currentGlowColor);
    if (sign) {
        // The glowing bone draws with a copy of its own, so that the sign's other parts and the
        // other signs of its kind stay as they are.
        const auto faces = sign->Renderers();
        // An index outside the sign's renderers leaves the sign unchanged. The test for a negative
        // comes before the cast, which would turn -1 into a huge number.
        if (signGlowMaterialIndex >= 0 && static_cast<size_t>(signGlowMaterialIndex) < faces.size()) {
            engine::Material& face = faces[static_cast<size_t>(signGlowMaterialIndex)]->MaterialInstance();
            face.SetColor(engine::MaterialProperty::Emission, currentEmissiveColor);
        }
    }
    if (glow) {
        // Follows the phase, not the open flag, so a closing booth keeps its glow until the fade
        // has ended.
        const bool shown = p > 0;
        if (glow->Owner().ActiveSelf() != shown) glow->Owner().SetActive(shown);
    }
}

void WorldService::SlideAll(const char* pose, float time, const char* fallback, float fallbackTime) {
    for (const auto& slider : sliders) {
        if (!slider) continue;
        if (slider->HasState(pose))
            slider->TransitionTo(pose, time);
        else
            slider->TransitionTo(fallback, fallbackTime);
    }
}

void WorldService::Open() {
    open = true;
    if (glow && !glow->Owner().ActiveSelf()) glow->Owner().SetActive(true);
    UpdateElements();
    SlideAll("Open", transitionTime, "Open", transitionTime);
    OnOpen();
}

void WorldService::Close() {
    open = false;
    UpdateElements();
    SlideAll("Closed", transitionTime, "Closed", transitionTime);
    OnClose();
}

// Acts at once, whatever the tile or the cooldown says, and runs OnClose even for a booth that was
// already closed. Setting locked keeps InternalUpdate from opening it again.
void WorldService::Lock() {
    locked = true;
    open = false;
    UpdateElements();
    SlideAll("Locked", lockTransitionTime, "Closed", transitionTime);
    OnClose();
    ReleaseIndicator();
    if (disableOnLock) StartRoutine(HideAfterLock());
}

// Opens without asking IsCoastClear; if the tile is not clear, InternalUpdate closes the booth
// again once the cooldown has run out.
void WorldService::Unlock() {
    locked = false;
    open = true;
    UpdateElements();
    SlideAll("Open", lockTransitionTime, "Closed", transitionTime);
    OnOpen();
}

engine::Routine WorldService::HideAfterLock() {
    co_await engine::Seconds(lockTransitionTime);
    // The booth may have been unlocked during the wait and must then stay visible.
    if (locked) Owner().SetActive(false);
}

void WorldService::OnTriggerEnter(engine::Collider& other) {
    if (locked || !IsTileActive() || !open) return;
    auto manager = Manager();
    if (!manager || !IsPlayerCharacterCollider(*manager, other)) return;
    engine::Ref<Actor> player;
    // The collider may sit on a child of the actor's node, so the search climbs the parents to the
    // nearest Actor. Finding none leaves player empty, and the booth still activates.
    for (engine::Node* node = &other.Owner(); node && !player; node = node->Parent().Get())
        player = node->GetComponent<Actor>();
    PlaySession* session = GameManager::Session();
    if (!session) return;
    auto camera = manager->CameraController();
    if (!shouldAnimateEntry || !camera) {
        OnActivate(*session, player);
        return;
    }
    if (player) player->StopMoving();
    // The flight can outlast this call, so the callback checks that the booth still exists and
    // asks for the session anew instead of keeping the pointer.
    engine::Ref<WorldService> self(this);
    camera->Animate(
        entryKeyframes, false, false, 0.5f, 0.5f, {}, CameraAnimationMode::STOPABLE_CUTSCENE,
        [self, player] {
            if (!self) return;
            if (PlaySession* current = GameManager::Session()) self->OnActivate(*current, player);
        },
        true, 0);
}

ENGINE_REGISTER(WorldService, WorldComponent);

void WorldDialogService::Describe(engine::TypeInfo<WorldDialogService>& type) {
    type.Field("dialogTemplate", &WorldDialogService::dialogTemplate).Required().NamesFile("", "{}.json");
    type.Field("title", &WorldDialogService::title);
    type.Field("text", &WorldDialogService::text);
    type.Field("dismissable", &WorldDialogService::dismissable);
}

void WorldDialogService::OnActivate(PlaySession&, engine::Ref<Actor> player) {
    ShowDialog(std::move(player), {});
}

bool WorldDialogService::DialogShowing() const {
    if (dialog && dialog->Owner().ActiveInHierarchy()) return true;
    // Two booths side by side: while the one walked into first shows its dialog, the other opens none.
    auto manager = Manager();
    return manager && manager->Screens().BoothDialogOpen();
}

// On an early return closed is dropped without being called. A player is stopped before the
// template loads, so even a failed load halts them.
void WorldDialogService::ShowDialog(engine::Ref<Actor> player, std::function<void()> closed) {
    auto manager = Manager();
    if (!manager || dialogTemplate.empty() || DialogShowing()) return;
    RunScreens& screens = manager->Screens();
    if (player) player->StopMoving();
    auto loaded = engine::Content::LoadTemplate(dialogTemplate);
    if (!loaded) return;
    dialog = screens.ShowBoothDialog(*loaded, title, text, dismissable, *this,
                                     engine::Ref<engine::Component>(player.Get()), std::move(closed));
    screens.NoteBoothDialog(dialog);
}

namespace {

std::shared_ptr<GameShopTracker> MakeTracker(const char* type, const char* item) {
    auto tracker = std::make_shared<GameShopTracker>(type);
    tracker->SetItems({item});
    return tracker;
}

/// The booth's record as the kiosk report gives it, once its dialog has closed.
void ReportKiosk(const GameManager* manager, const GameShopTracker* tracker) {
    const PlaySession* run = CurrentRun::Get();
    if (!run || !tracker) return;
    AnalyticsManager::EV_Kiosk(manager, *run, tracker->Type, tracker->PurchasedItems, tracker->Items,
                               tracker->PurchasedViaAd, tracker->PurchasedViaDukats,
                               tracker->ConvertedGemsToDukats, tracker->Visited, tracker->PurchasedViaGems);
}

}  // namespace

void WorldDialogService::ShowTrackedDialog(engine::Ref<Actor> player) {
    // Tested here as well as in ShowDialog, since otherwise walking in while a dialog is up would
    // count as a visit.
    if (DialogShowing()) return;
    if (auto manager = Manager(); manager && ShopTracker) ShopTracker->ShopVisited(*manager);
    engine::Ref<WorldDialogService> self(this);
    ShowDialog(std::move(player), [self] {
        if (self) ReportKiosk(self->Manager().Get(), self->ShopTracker.get());
    });
}

void ExchangeShop::InternalAwake() {
    WorldDialogService::InternalAwake();
    ShopTracker = MakeTracker("exchange_shop", "gems");
}

void ExchangeShop::OnActivate(PlaySession&, engine::Ref<Actor> player) {
    ShowTrackedDialog(std::move(player));
}

void InjectionShop::InternalAwake() {
    WorldDialogService::InternalAwake();
    ShopTracker = MakeTracker("injection_shop", "revive_injection");
    // Must follow MakeTracker, as the run is handed that same tracker. Outside a run the booth
    // still has its record.
    if (PlaySession* run = CurrentRun::Get()) run->IncrementShops(ShopTracker);
}

void InjectionShop::OnActivate(PlaySession&, engine::Ref<Actor> player) {
    ShowTrackedDialog(std::move(player));
}

ENGINE_REGISTER(WorldDialogService, WorldService);
ENGINE_REGISTER(ExchangeShop, WorldDialogService);
ENGINE_REGISTER(InjectionShop, WorldDialogService);

}  // namespace game

#pragma once
#include "core/scene_util.h"
#include "engine/content/content.h"
#include "engine/content/link.h"
#include "engine/physics/collider.h"
#include "flow/manager/world_component.h"

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Light;
class MeshRenderer;
class Model;
}  // namespace engine

namespace game {

class GameShopTracker;
class IOutOfScreenIndicators;
class PlaySession;
class Actor;
class PositionSlider;

/// A booth on a level tile that the player walks into: a shop, the currency exchange, the
/// injection seller. It opens only while no zombie stands on its tile, at most one change a
/// second, and fades its light, glow and sign in and out along the way; after a sale it may be
/// locked for good. Walking into an open booth calls its kind's `OnActivate`, after a short
/// camera flight when it has one.
class WorldService : public WorldComponent, public engine::TriggerListener {
public:
    static constexpr float ChangeCooldown = 1;
    static void Describe(engine::TypeInfo<WorldService>& type);
    bool SingleInstance() const override { return false; }

    std::vector<engine::Ref<PositionSlider>> sliders;
    engine::Ref<engine::Light> light;
    /// A glow on the ground before the counter, tinted and faded by the opening.
    engine::Ref<engine::Model> glow;
    /// The booth's sign: a model's materials are its bones', one each, and the one at
    /// `signGlowMaterialIndex` glows while the booth is open.
    engine::Ref<engine::Model> sign;
    int32_t signGlowMaterialIndex = 0;
    glm::vec4 GlowColor{1, 1, 1, 1};
    float emissionMax = 0.75f;
    float lightIntensity = 10;
    float transitionTime = 0.5f;
    float lockTransitionTime = 0.5f;
    bool disableOnLock = false;
    bool useIndicatorWhenOpen = false;
    std::string indicatorIcon;
    glm::vec4 indicatorColor{0, 0, 1, 1};
    bool shouldAnimateEntry = false;
    std::vector<PositionRotation> entryKeyframes;
    /// Lit while the home base's guide points at the booth.
    engine::Ref<engine::Node> onboardingGlow;
    /// The camera's flight as the guide leaves the booth.
    std::vector<PositionRotation> onboardingLeaveKeyframes;

    /// The record of the booth's visits and sales, for the booths that sell.
    std::shared_ptr<GameShopTracker> ShopTracker;

    void Open();
    void Close();
    /// Closes for good, until `Unlock`.
    void Lock();
    void Unlock();
    bool IsLocked() const { return locked; }
    bool IsOpen() const { return open; }
    float OpenPhase() const { return openPhase; }
    /// No zombie is on the booth's tile.
    bool IsCoastClear() const;
    /// Shows the phase on the light, the glow and the sign.
    virtual void UpdateElements();

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    virtual void OnOpen() {}
    virtual void OnClose() {}
    /// What the booth does for the player who walked in; a bare booth (one a dialog only locks)
    /// does nothing.
    virtual void OnActivate(PlaySession& session, engine::Ref<Actor> player) {}

    float changeCooldown = ChangeCooldown;
    glm::vec4 currentGlowColor{1, 1, 1, 1};
    glm::vec4 currentEmissiveColor{1, 1, 1, 0};
    /// The arrow at the screen's edge that points here while open, when the booth asks for one.
    engine::Ref<engine::Component> indicatorInstance;

private:
    /// The game manager's edge arrows, seen through what the rules ask of them.
    engine::Link<IOutOfScreenIndicators> IndicatorPool() const;
    void ReserveIndicator();
    void ReleaseIndicator();
    void SlideAll(const char* pose, float time, const char* fallback, float fallbackTime);
    engine::Routine HideAfterLock();

    bool open = false;
    bool locked = false;
    float openPhase = 0;
};

/// A booth of the level that opens its dialog for the player who walks in, with the booth's
/// request; the dialog decides when the booth locks.
class WorldDialogService : public WorldService {
public:
    static void Describe(engine::TypeInfo<WorldDialogService>& type);

    /// The dialog's template, read when the booth first opens: it is the view's.
    std::string dialogTemplate;
    std::string title, text;
    bool dismissable = false;
    /// The dialog opened last, while it is on screen.
    engine::Ref<engine::Component> dialog;

protected:
    void OnActivate(PlaySession& session, engine::Ref<Actor> player) override;
    /// Shows the dialog for the player; `closed` hears when it closes, however it closes.
    void ShowDialog(engine::Ref<Actor> player, std::function<void()> closed);
    /// For a booth that keeps a record: notes the visit, shows the dialog, and reports the record
    /// when the dialog closes.
    void ShowTrackedDialog(engine::Ref<Actor> player);
    /// This booth's dialog, or another booth's, is on screen: none opens beside it.
    bool DialogShowing() const;
};

/// The currency exchange of a run: its dialog trades gems for dukats. It keeps the record of the
/// booth's visits and exchanges, reported when the dialog closes.
class ExchangeShop : public WorldDialogService {
public:
    static void Describe(engine::TypeInfo<ExchangeShop>&) {}

protected:
    void InternalAwake() override;
    void OnActivate(PlaySession& session, engine::Ref<Actor> player) override;
};

/// The revive-injection seller of a run: its dialog sells one injection for gems and locks the
/// booth. The run counts it among its shops; its record is reported when the dialog closes.
class InjectionShop : public WorldDialogService {
public:
    static void Describe(engine::TypeInfo<InjectionShop>&) {}

protected:
    void InternalAwake() override;
    void OnActivate(PlaySession& session, engine::Ref<Actor> player) override;
};

}  // namespace game

/*
 * Arms a laid mine under the first actor that steps on it and burns the fuse it shares with the
 * tile mine. The trigger callback only arms; the frame update runs the prop's own update, then the
 * fuse, and explodes in the one frame where the fuse runs out. With the default times the blast
 * comes about 2.5 s after the step: 0.5 s of wait and 2 s of countdown.
 */
#include "player/props/layable_landmine.h"

#include "actors/core/actor.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_registry.h"
#include "player/props/landmine.h"

#include <algorithm>
#include <cmath>

namespace game {

void LayableLandmine::Describe(engine::TypeInfo<LayableLandmine>& type) {
    type.Field("DamageTag", &LayableLandmine::DamageTag);
    type.Field("Countdown", &LayableLandmine::Countdown);
    type.Field("PreCountdown", &LayableLandmine::PreCountdown);
    type.Field("Damage", &LayableLandmine::Damage);
    type.Field("Radius", &LayableLandmine::Radius).NonZero();
    type.Field("Falloff", &LayableLandmine::Falloff);
    type.Field("PushForce", &LayableLandmine::PushForce);
    type.Field("RadiusMarker", &LayableLandmine::RadiusMarker);
    type.Field("TriggerSound", &LayableLandmine::TriggerSound);
    type.Field("ExplosionSound", &LayableLandmine::ExplosionSound);
    type.Field("BeeperSource", &LayableLandmine::BeeperSource);
    type.Field("Tickers", &LayableLandmine::Tickers);
}

void LayableLandmine::OnTriggerEnter(engine::Collider& other) {
    // The prop has to be running as well as its tile active. No team is compared after this,
    // unlike with the tile mine.
    if (fuse.triggered || !IsTileActive() || !IsRunning) return;
    if (!other.Owner().GetComponent<Actor>()) return;
    const glm::vec3 at = Owner().WorldPosition();
    if (GMgr && !TriggerSound.clips.empty()) GMgr->View().Play(&TriggerSound, at, 1);
    fuse.Arm(Countdown, PreCountdown, Radius, RadiusMarker);
}

void LayableLandmine::InternalUpdate() {
    ActorProp::InternalUpdate();
    // IsRunning gates the arming alone; a burning fuse does not look at it.
    if (fuse.Burn(engine::Time::Delta(), Tickers, BeeperSource)) Explode();
}

void LayableLandmine::Explode() {
    // It hurts both sides, the one who laid it included.
    MineBlast{Damage,        DamageTag, Radius, Falloff, PushForce, Team::Neutral, cameraShakeDefinition,
              ExplosionSound}
        .At(GMgr.Get(), Owner().WorldPosition());
    // Comes last because the blast reads its damage, tag and sound through references into this
    // object.
    engine::Destroy(engine::Ref<engine::Object>(&Owner()));
}

ENGINE_REGISTER(LayableLandmine, ActorProp);

}  // namespace game

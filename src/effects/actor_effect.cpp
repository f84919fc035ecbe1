/*
 * Runs the life of an effect copy and finds effect assets by tag. Starting binds the copy to its
 * owner, sets its clock and calls the subclass's start hook; each update counts down and then
 * hands over to the update hook; stopping calls the stop hook before the owner lets go of the
 * copy. The index takes its list from the game's content and builds a tag table from it at the
 * first lookup.
 */
#include "effects/actor_effect.h"

#include "actors/core/actor.h"
#include "core/util.h"
#include "engine/camera/impulse.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"

#include <algorithm>
#include "core/localization/loc_man.h"

namespace game {

void ActorEffect::Describe(engine::TypeInfo<ActorEffect>& type) {
    type.Field("LocNameKey", &ActorEffect::LocNameKey).TextKey();
    type.Field("Tag", &ActorEffect::Tag);
    type.Field("StopOnDeath", &ActorEffect::StopOnDeath);
    type.Field("Priority", &ActorEffect::Priority);
    type.Field("DefaultDuration", &ActorEffect::DefaultDuration);
    type.Field("IsPerk", &ActorEffect::IsPerk);
    type.Field("IsUserVisible", &ActorEffect::IsUserVisible);
    type.Field("Icon", &ActorEffect::Icon);
    type.Field("SpinIcon", &ActorEffect::SpinIcon);
    type.Field("cameraShakeDefinition", &ActorEffect::cameraShakeDefinition);
}

void ActorEffect::StartEffect(const engine::Ref<GameManager>& gmgr, Actor* owner, bool firstTime,
                              float durationOverride, Actor* source, glm::vec3 incomingDirection) {
    GMgr = gmgr;
    Owner = owner;
    SourceActor = source;
    IncomingDirection = incomingDirection;
    // An override of 0 or less falls back to the default: -1 with a default of 5 gives 5. If the
    // default is 0 as well, the effect is untimed and runs until something stops it.
    const float lifetime = durationOverride > 0 ? durationOverride : DefaultDuration;
    Duration = lifetime;
    TimeRemaining = lifetime;
    IsFirstTime = firstTime;
    // Set before the hook, so that a hook which calls `StopEffect` leaves the copy inactive.
    IsActive = true;
    InternalStartEffect();
}

void ActorEffect::Update() {
    if (!IsActive) return;
    if (Duration > 0) {
        TimeRemaining -= engine::Time::Delta();
        if (TimeRemaining <= 0) {
            StopEffect();
            return;
        }
    }
    InternalUpdate();
}

void ActorEffect::StopEffect() {
    // The owner's lists may hold the last reference; this copy lives to the end of the call.
    const auto self = std::static_pointer_cast<ActorEffect>(shared_from_this());
    // The hook runs while `Owner` is still set, so a subclass can undo its work on the owner
    // there.
    InternalStopEffect();
    IsActive = false;
    if (Actor* owner = Owner.Get()) owner->UnregisterEffect(*this);
    Owner = nullptr;
}

// Restarts the clock at the new length. 0 makes the effect untimed, since `Update` counts down
// only durations above 0.
void ActorEffect::OverrideDuration(float time) {
    Duration = time;
    TimeRemaining = time;
}

std::shared_ptr<ActorEffect> ActorEffect::Copy() const {
    return std::static_pointer_cast<ActorEffect>(Clone());
}

std::shared_ptr<ActorEffect> ActorEffect::GetScaled(float percentage) const {
    auto copy = Copy();
    copy->Scale(percentage);
    return copy;
}

// The text is built once and kept, so a later `Scale` shows in it only after `RegenerateInfoText`.
const std::string& ActorEffect::Info() {
    if (infoText.empty()) infoText = GenerateInfoText();
    return infoText;
}

std::string ActorEffect::LocName() const {
    return LocMan::Get(LocNameKey);
}

void ActorEffectIndex::Describe(engine::TypeInfo<ActorEffectIndex>& type) {
    type.Field("ActorEffects", &ActorEffectIndex::ActorEffects);
}

namespace {
constexpr const char* EffectsFile = "data/actor-effects";
// Read by the start and the check, before any run needs it.
[[maybe_unused]] const bool kReadEffects = engine::FixedContent::Add<ActorEffectIndex>(EffectsFile);
}  // namespace

ActorEffectIndex& ActorEffectIndex::Instance() {
    struct Slot {
        std::shared_ptr<ActorEffectIndex> index;
    };
    Slot& slot = engine::AppStatic<Slot>();
    if (!slot.index) slot.index = engine::Content::Load<ActorEffectIndex>(EffectsFile);
    return *slot.index;
}

// Rebuilds the table in list order and skips null entries. `GetEffect` calls this only while no
// table exists, so a later change to `ActorEffects` needs another call.
void ActorEffectIndex::CreateMap() {
    map.clear();
    for (const auto& effect : ActorEffects) {
        if (!effect) continue;
        const bool taken =
            std::ranges::any_of(map, [&](const auto& entry) { return entry.first == effect->Tag; });
        if (taken) {
            Util::Panic("There are two or more actor effects with UNIQUE tag set to '" + effect->Tag +
                        "', this must be fixed!");
            continue;
        }
        map.emplace_back(effect->Tag, effect);
    }
    mapBuilt = true;
}

std::shared_ptr<ActorEffect> ActorEffectIndex::GetEffect(std::string_view tag) {
    if (!mapBuilt) CreateMap();
    for (const auto& [key, effect] : map)
        if (key == tag) return effect;
    return nullptr;
}

ENGINE_REGISTER(ActorEffect, engine::Asset);
ENGINE_REGISTER(ActorEffectIndex, engine::Asset);

}  // namespace game

/*
 * Dresses the generated stage from its kit: sun, sky light, fog, outer plane, ambient loop, baked
 * ground light and colour grade. Most of it is written into the scene's shared environment or the
 * game manager, so it outlasts the call and each stage has to overwrite or clear what the last one
 * left. SetupEnvironment comes before BakeLighting, because the bake reads the sky light it sets
 * and because it drops any baked picture. Beauty mode adds a skybox, hills and a lens flare on
 * top, and has a matching method that takes them away.
 */
#include "levelgen/room_generator.h"

#include "core/data/worlds.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/model.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_manager.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/light_baker.h"

namespace game {

// Without a kit only the old baked light is dropped; sun, sky and fog stay as they were. Beauty
// mode comes last, on top of the finished surroundings.
void RoomGenerator::SetupEnvironment() {
    engine::Environment& environment = engine::SceneEnvironment();
    // The last stage's ground light goes with it.
    environment.bakedLight.reset();
    if (!kit) return;
    if (sun) {
        sun->color = kit->lightColor;
        sun->intensity = kit->lightIntensity;
        sun->shadowStrength = kit->shadowStrength;
        sun->Owner().SetWorldRotation(engine::EulerDegrees(kit->lightRotation));
    }
    environment.skyLight = kit->ambientColor;
    environment.fog = kit->fogEnabled;
    if (kit->fogEnabled) {
        environment.fogColor = kit->fogColor;
        environment.fogMode = kit->fogMode;
        // Linear fog is described by two distances, the other modes by a density; the fields of
        // the unused kind keep their old values.
        if (kit->fogMode == engine::FogMode::Linear) {
            environment.fogStart = kit->fogNear;
            environment.fogEnd = kit->fogFar;
        } else {
            environment.fogDensity = kit->fogDensity;
        }
    }
    if (kit->exteriorSurface && exteriorPlane) {
        // An inactive plane builds its model on its first activation: shown first, then dressed.
        exteriorPlane->Owner().SetActive(true);
        for (const auto& renderer : exteriorPlane->Renderers())
            renderer->material = kit->exteriorSurface;
        // The plane was switched on only to get its renderers, so the kit's own choice is applied
        // after the material is set.
        exteriorPlane->Owner().SetActive(kit->exteriorPlaneEnabled);
        // The plane lies 0.1 below the kit's offset: an offset of 0 puts it at a height of -0.1.
        exteriorPlane->Owner().SetWorldPosition({0, kit->exteriorPlaneOffset - 0.1f, 0});
    }
    if (auto manager = GameManager::GetInstance(); manager && manager->beautyShotMode) EnableBeautyMode();
}

void RoomGenerator::SetupAudio() {
    if (!kit || !kit->ambientSound || !ambientSource) return;
    ambientSource->clip = kit->ambientSound;
    ambientSource->loop = true;
    // Every stage hears the loop from another point. The point has a random of its own: the
    // stage's draws stay as they are, and so does the game's shared sequence, which the fight
    // draws from.
    engine::Random loopPoint(static_cast<uint32_t>(levelSeed) ^ 0x9e3779b9u);
    // The start lies within the clip's length and depends on the level seed alone, so the same
    // level starts its loop at the same point.
    ambientSource->SetTime(loopPoint.Range(0.0f, kit->ambientSound->Length()));
    ambientSource->Play();
}

// Each part checks for what it needs and is skipped alone: without a manager there is no picture,
// flare or far clip, but sky and hills are still set.
void RoomGenerator::EnableBeautyMode() {
    GameManager* manager = GameManager::GetInstance().Get();
    CameraFollower* camera = manager ? manager->CameraController().Get() : nullptr;
    if (kit && kit->skybox) {
        engine::Environment& environment = engine::SceneEnvironment();
        // Saved only if nothing is saved yet. Enabling twice would otherwise record the kit's
        // colours as the usual ones, and DisableBeautyMode could not bring the real ones back.
        if (!usualSky) usualSky.emplace(environment.skyTop, environment.skyHorizon);
        // A colour the skybox does not define falls back to the present one.
        environment.skyTop = kit->skybox->GetColor("skyTop", environment.skyTop);
        environment.skyHorizon = kit->skybox->GetColor("skyHorizon", environment.skyHorizon);
    }
    if (kit && !kit->skyboxSprite.empty() && camera) {
        const auto picture = engine::Models::Get(kit->skyboxSprite);
        // The camera carries one attachment, so the first mesh that exists is used and the loop
        // ends there.
        for (const auto& mesh : picture->meshes)
            if (mesh) {
                const glm::vec3& turn = kit->skyboxSpriteRotation;
                camera->SetAttachment(mesh, turn.x, turn.y, turn.z, kit->skyboxSpriteScale);
                camera->ShowAttachment();
                break;
            }
    }
    if (kit && kit->hillScale > 0 && kit->hillSurface && hills) {
        // Round the middle of the map, raised to the kit's height.
        hills->SetActive(true);
        const glm::vec3 middle = Middle();
        hills->SetWorldPosition({middle.x, 0, middle.z});
        // Only the height is replaced; the width and depth of the hills stay as the scene has
        // them.
        glm::vec3 scale = hills->LocalScale();
        scale.y = kit->hillScale;
        hills->SetLocalScale(scale);
        for (const auto& hill : hills->GetComponentsInChildren<engine::Model>(true))
            for (const auto& renderer : hill->Renderers()) {
                renderer->material = kit->hillSurface;
                // DisableBeautyMode switches the renderers off as well as the node, so activating
                // the node alone would not show the hills again.
                renderer->SetEnabled(true);
            }
    }
    if (manager && manager->lensFlare) {
        if (kit && kit->useLensFlare) {
            manager->lensFlare->SetLocalRotation(engine::EulerDegrees(kit->lensFlareRotation));
            manager->lensFlare->SetLocalScale(glm::vec3(kit->lensFlareBrightness));
            manager->lensFlare->SetActive(true);
        } else {
            // The flare belongs to the manager and may still be on from another kit, so a kit
            // without one turns it off.
            manager->lensFlare->SetActive(false);
        }
    }
    if (manager && manager->MainCamera) manager->MainCamera->farClip = BeautyFarClip;
}

// Undoes EnableBeautyMode part by part under the same kit conditions, so it expects the kit that
// was in place when the mode was enabled.
void RoomGenerator::DisableBeautyMode() {
    GameManager* manager = GameManager::GetInstance().Get();
    CameraFollower* camera = manager ? manager->CameraController().Get() : nullptr;
    if (kit && kit->skybox && usualSky) {
        engine::Environment& environment = engine::SceneEnvironment();
        environment.skyTop = usualSky->first;
        environment.skyHorizon = usualSky->second;
        // Emptied so that the next enabling saves the sky colours afresh.
        usualSky.reset();
    }
    if (kit && !kit->skyboxSprite.empty() && camera) camera->HideAttachment();
    if (kit && kit->hillScale > 0 && kit->hillSurface && hills) {
        for (const auto& hill : hills->GetComponentsInChildren<engine::Model>(true))
            for (const auto& renderer : hill->Renderers())
                renderer->SetEnabled(false);
        hills->SetActive(false);
    }
    if (manager && manager->lensFlare) manager->lensFlare->SetActive(false);
    if (manager && manager->MainCamera) manager->MainCamera->farClip = PlayingFarClip;
}

// Bakes the ground light of the finished stage into the environment. Without a kit the stage is
// left with no baked light.
void RoomGenerator::BakeLighting() {
    engine::Environment& environment = engine::SceneEnvironment();
    environment.bakedLight.reset();
    if (!kit) return;
    constexpr int32_t kResolution = 64;
    LightBaker::Ground ground =
        LightBaker::BakeGround(*this, environment.skyLight, kResolution, kit->lightMultiplier,
                               kit->ambientMultiplier, kit->cloudIntensity);
    // Picture, area and height come from one bake and are replaced together.
    environment.bakedLight = std::move(ground.picture);
    environment.bakedArea = ground.area;
    environment.bakedHeight = ground.height;
}

// Chooses the colour grade: the root world's entry for this stage if it loads, otherwise the
// kit's, which may be null.
std::shared_ptr<PostProcessProfile> RoomGenerator::StagePostProcess() const {
    std::shared_ptr<PostProcessProfile> profile = kit ? kit->postProcessData : nullptr;
    engine::LogInfo("Trying to apply post process forroot  World :{}", rootWorld ? rootWorld->Tag : "");
    engine::LogInfo("Trying to apply post process for World :{}", kit ? kit->uiName : "");
    if (!rootWorld || rootWorld->PostProcessForStage.empty()) return profile;
    engine::LogInfo("rootWorld.PostProcessForStage!=null ");
    for (const auto& stageOverride : rootWorld->PostProcessForStage) {
        // The first entry with the stage's number decides. With entries for stages 3 and 7, stage
        // 7 passes over the first and loads the second; stage 4 matches neither and keeps the
        // kit's grade.
        if (stageOverride.StageID != inputs.Stage) continue;
        engine::LogInfo("Trying to apply post process for StageID :{}", inputs.Stage);
        engine::LogInfo("Has level override");
        // Existence is checked before loading, so a wrong path ends in the error below and the
        // kit's grade, not in a failed load.
        auto found = engine::Content::Exists(stageOverride.Profile)
                         ? engine::Content::Load<PostProcessProfile>(stageOverride.Profile)
                         : nullptr;
        if (!found)
            engine::LogError("[RGEN] The world {} names no colour grade at '{}' for stage {}", rootWorld->Tag,
                             stageOverride.Profile, inputs.Stage);
        else
            profile = found;
        break;
    }
    return profile;
}

void RoomGenerator::DoPostProcess() {
    const auto chosen = StagePostProcess();
    auto manager = GameManager::GetInstance();
    if (!manager) return;
    // The manager gets a profile object of its own, built from the chosen one; with none chosen it
    // gets null, which replaces the last stage's profile.
    manager->SetProcessProfile(chosen ? std::make_shared<engine::PostProfile>(chosen->profile) : nullptr);
    manager->ApplyProcessProfile(nullptr);
}

}  // namespace game

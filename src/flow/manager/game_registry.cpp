/*
 * Answers the lookups that a playing scene's components share: other components by class, the
 * feedback and screens of the view, and the ground the camera covers. Filing a component writes
 * the slot of the well-known table that the header's accessors read by position, so the table's
 * order and the enum's must agree; both come from one macro list. UpdateVisibilityBounds stores
 * the corners and edge normals that IsPointVisible tests against, so a visibility answer is as
 * fresh as the last update. The cutscene and AI questions reach the camera follower through the
 * same table.
 */
#include "flow/manager/game_registry.h"

#include "effects/powerups/powerup_pickup.h"
#include "engine/audio/audio_clip.h"
#include "engine/camera/camera_brain.h"
#include "engine/content/link_codec.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/view.h"
#include "engine/scene/node.h"
#include "flow/camera/camera_follower.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/feedback/run_screens.h"
#include "flow/manager/game_component.h"
#include "flow/manager/game_manager.h"
#include "levelgen/room_generator.h"

#include <algorithm>
#include <optional>

namespace game {

namespace {

/// The class names of the well-known table, by slot, in the order registration tests them.
constexpr std::string_view kWellKnownNames[] = {
#define GAME_WELL_KNOWN_NAME(Kind, Name) #Kind,
    GAME_WELL_KNOWN_KINDS(GAME_WELL_KNOWN_NAME)
#undef GAME_WELL_KNOWN_NAME
};

/// The slot of a well-known class name, or none.
std::optional<std::size_t> WellKnownSlot(std::string_view kind) {
    // The name must match exactly: a subclass's name finds no slot, although FileWellKnown would
    // file a component of that subclass.
    for (std::size_t i = 0; i < std::size(kWellKnownNames); ++i)
        if (kWellKnownNames[i] == kind) return i;
    return std::nullopt;
}

}  // namespace

// MainCamera is not among the described fields, because UpdateVisibilityBounds looks it up at run
// time.
void GameRegistry::Describe(engine::TypeInfo<GameRegistry>& type) {
    type.Field("dodgeSounds", &GameRegistry::dodgeSounds);
    type.Field("DukatPool", &GameRegistry::DukatPool);
    type.Field("ZBDPool", &GameRegistry::ZBDPool);
    type.Field("GemPool", &GameRegistry::GemPool);
    type.Field("GiftPool", &GameRegistry::GiftPool);
    type.Field("HealthPool", &GameRegistry::HealthPool);
    type.Field("ChestPool", &GameRegistry::ChestPool);
    type.Field("ItemPool", &GameRegistry::ItemPool);
    type.Field("ShardsPool", &GameRegistry::ShardsPool);
    type.Field("QuestPickupPool", &GameRegistry::QuestPickupPool);
    type.Field("CropsPickupPool", &GameRegistry::CropsPickupPool);
    type.Field("CardPool", &GameRegistry::CardPool);
    type.Field("PowerupPool", &GameRegistry::PowerupPool);
    type.Field("OOSIndicatorsPool", &GameRegistry::OOSIndicatorsPool);
    type.Field("bannerAdArea", &GameRegistry::bannerAdArea);
    type.Field("IceShatterEffect", &GameRegistry::IceShatterEffect);
    type.Field("DirectionalIceShatterEffect", &GameRegistry::DirectionalIceShatterEffect);
    type.Field("ArcPool", &GameRegistry::ArcPool);
    type.Field("FireCinderEffect", &GameRegistry::FireCinderEffect);
    type.Field("DirectionalCinderEffect", &GameRegistry::DirectionalCinderEffect);
    type.Field("MortarMarkerPool", &GameRegistry::MortarMarkerPool);
    type.Field("MineExplosionPool", &GameRegistry::MineExplosionPool);
    type.Field("slashEffect", &GameRegistry::slashEffect);
}

GameRegistry::GameRegistry() = default;

GameRegistry::~GameRegistry() = default;

engine::Ref<GameRegistry> GameRegistry::GetInstance() {
    return GameManager::GetInstance();
}

// Compares type records, so a derived class counts as its base. A name with no record gives false,
// not an error.
bool GameRegistry::IsKind(const engine::Object& object, const std::string& kind) {
    const engine::TypeRecord* own = engine::Types::Of(object);
    const engine::TypeRecord* wanted = engine::Types::Find(kind);
    return own && wanted && own->IsA(*wanted);
}

// Built on the first call and owned by the registry, so later calls return the same object and the
// reference must not outlive the registry.
Feedback& GameRegistry::View() {
    if (!feedback) feedback = Feedback::Make(this);
    return *feedback;
}

RunScreens& GameRegistry::Screens() {
    if (!screens) screens = RunScreens::Make(this);
    return *screens;
}

// The first kind that matches in table order takes the component, and the return keeps it to one
// slot. Where one listed kind derives from another, their order in the macro list therefore
// decides the slot. A later component of the same kind overwrites the earlier one.
void GameRegistry::FileWellKnown(GameComponent& component) {
    for (std::size_t i = 0; i < std::size(kWellKnownNames); ++i)
        if (IsKind(component, std::string(kWellKnownNames[i]))) {
            wellKnown[i] = engine::Ref<GameComponent>(&component);
            return;
        }
}

// A name outside the table gives an empty reference here, whereas SetWellKnown throws for it.
engine::Ref<GameComponent> GameRegistry::WellKnown(std::string_view kind) const {
    const auto slot = WellKnownSlot(kind);
    return slot ? wellKnown[*slot] : engine::Ref<GameComponent>();
}

void GameRegistry::SetWellKnown(const std::string& kind, engine::Ref<GameComponent> component) {
    const auto slot = WellKnownSlot(kind);
    if (!slot) throw engine::Error("No well-known slot for " + kind);
    wellKnown[*slot] = component;
}

engine::Ref<GameComponent> GameRegistry::GetGameComponentByName(const std::string& className) const {
    // Walks the ordered list and not the map, so that a base class name with several matches gives
    // the earliest entry every time. Empty references are skipped.
    for (const auto& entry : singleInstanceOrder)
        if (entry && IsKind(*entry.Get(), className)) return entry;
    return {};
}

void GameRegistry::RemoveSingleInstance(std::type_index type) {
    auto found = singleInstances.find(type);
    if (found == singleInstances.end()) return;
    // Copied before the erase, which invalidates the iterator, because the reference is still
    // needed to find the entry in the ordered list.
    auto ref = found->second;
    singleInstances.erase(found);
    // Both containers must lose the entry, or the lookups that walk the list would still find it.
    // The well-known slot is not touched; SetWellKnown changes that.
    singleInstanceOrder.erase(std::remove(singleInstanceOrder.begin(), singleInstanceOrder.end(), ref),
                              singleInstanceOrder.end());
}

void GameRegistry::UpdateVisibilityBounds() {
    // The scene's camera is made after the manager, which looks for it until it is there.
    if (!MainCamera) MainCamera = engine::Camera::Main();
    // Without a camera the bounds of the last update stay in place.
    if (!MainCamera) return;
    // Read from the camera as it stands without its shake: a jolt moves the picture, never what
    // counts as on screen.
    const engine::View view = engine::CameraBrain::SteadyView(*MainCamera);
    CameraGroundCenter = view.position;
    CameraGroundRadius = 0;
    const glm::vec2 viewport = view.viewport;
    // Counter-clockwise seen from above, so that each edge's normal points out of the view.
    const std::array<glm::vec2, 4> corners = {glm::vec2(0, 0), glm::vec2(viewport.x, 0), viewport,
                                              glm::vec2(0, viewport.y)};
    auto generator = Generator();
    for (int i = 0; i < 4; ++i) {
        // A corner with no ground point keeps its previous one, and the tile and radius below are
        // then worked out from that older point.
        if (auto ground = view.ScreenToGround(corners[static_cast<size_t>(i)]))
            CameraGroundBounds[static_cast<size_t>(i)] = *ground;
        if (generator)
            CameraTileBounds[static_cast<size_t>(i)] =
                generator->WorldToTile(CameraGroundBounds[static_cast<size_t>(i)]);
        // The radius grows to the farthest corner, so a circle of that size around the centre
        // holds all four.
        CameraGroundRadius =
            std::max(CameraGroundRadius, glm::length(CameraGroundBounds[i] - CameraGroundCenter));
    }
    for (int i = 0; i < 4; ++i) {
        glm::vec3 d = CameraGroundBounds[(i + 1) % 4] - CameraGroundBounds[i];
        float length = glm::length(d);
        // Turns the edge by a quarter in the ground plane: an edge along (4, 0, 0) gets the normal
        // (0, 0, -1). An edge of almost no length gets a zero normal, which avoids the division
        // and rejects no point.
        CameraEdgeInsideNormal[i] =
            length > 0.00001f ? glm::vec3(d.z / length, 0, -d.x / length) : glm::vec3(0);
    }
    glm::ivec2 low = CameraTileBounds[0], high = CameraTileBounds[0];
    for (const auto& tile : CameraTileBounds) {
        low = glm::min(low, tile);
        high = glm::max(high, tile);
    }
    // Limits the box to tiles 1 to 98 on both axes: corners from (-3, 40) to (105, 60) give (1,
    // 40) to (98, 60).
    TileBoundAA = glm::clamp(low, glm::ivec2(1), glm::ivec2(98));
    TileBoundBB = glm::clamp(high, glm::ivec2(1), glm::ivec2(98));
}

// A point is out of view once it lies on the outer side of one edge. With the edge from (0, 0, 0)
// to (4, 0, 0), the point (2, 0, -1) gives 1 and is rejected, while (2, 0, 3) gives -3 and passes.
// Height is ignored, and a point exactly on an edge counts as visible.
bool GameRegistry::IsPointVisible(const glm::vec3& point) const {
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& corner = CameraGroundBounds[i];
        const glm::vec3& normal = CameraEdgeInsideNormal[i];
        if ((point.x - corner.x) * normal.x + (point.z - corner.z) * normal.z > 0) return false;
    }
    return true;
}

bool GameRegistry::CutscenePlaying() const {
    auto camera = CameraController();
    return camera && (camera->IsCutsceneAnimating() || camera->IsCloseupSpinning() ||
                      camera->AnimationMode() == CameraAnimationMode::STOPABLE_CUTSCENE);
}

// Narrower than CutscenePlaying: a close-up spin or a stoppable cutscene alone does not halt the
// regular AI. Without a camera follower the AI runs.
bool GameRegistry::RegularAI() const {
    auto camera = CameraController();
    return !camera || !camera->IsCutsceneAnimating();
}

ENGINE_REGISTER(GameRegistry, engine::Component);

}  // namespace game

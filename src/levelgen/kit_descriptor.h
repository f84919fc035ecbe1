#pragma once
#include "core/random/balancing_random_pool.h"
#include "engine/content/asset.h"
#include "engine/content/field_codec.h"
#include "engine/graphics/fog_mode.h"
#include "engine/graphics/post_profile.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
class Material;
class AudioClip;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class ATileDescriptor;
class GenTileDescriptor;

/// A 2 by 2 block of tiles that a hub of the main path may be built from, one list of templates
/// for each quarter.
class KitHubDescriptor : public engine::Asset, public IRandomFrequency {
public:
    static void Describe(engine::TypeInfo<KitHubDescriptor>& type);
    float RelativeFrequency() const override { return frequency; }
    float Frequency() const { return frequency; }

    float frequency = 1;
    bool AllowRotation = true;
    std::vector<std::shared_ptr<engine::Template>> UpperLeft, UpperRight, LowerLeft, LowerRight;
};

/// A place and turn of the camera, authored with a kit for showing its stages; degrees.
class KitKeyframe : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<KitKeyframe>& type);
    glm::vec3 position{0};
    glm::vec3 rotation{0};
};

/// The colour grade of a stage, as content: a kit holds one inline, a world's override for one of
/// its stages names one by its path ("data/looks/dusk").
class PostProcessProfile : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<PostProcessProfile>& type);
    engine::PostProfile profile;
};

/// A world's look and level pieces: the tiles a stage is built from, the outside tiles around it,
/// hub blocks, shop tiles, trees and foliage for the void, and the light, fog and sound of the
/// world. It sits on the root of a kit template.
class KitDescriptor : public engine::Component {
public:
    static void Describe(engine::TypeInfo<KitDescriptor>& type);

    using Tiles = std::vector<engine::Ref<ATileDescriptor>>;
    using GenTiles = std::vector<engine::Ref<GenTileDescriptor>>;
    /// Each list has one entry per unique tag: a later template of the same name takes the
    /// earlier one's place.
    const Tiles& AllInsideTiles() const;
    const GenTiles& AllGenericTiles() const;
    const Tiles& RegularInsideTiles() const;
    const Tiles& AllOutsideTiles() const;
    const Tiles& RegularOutsideTiles() const;
    /// The descriptor on a tile template's root, or none.
    /// Every template that the kit names: its tiles, hubs, props, bosses and directors.
    std::vector<std::shared_ptr<engine::Template>> Templates() const;
    static engine::Ref<ATileDescriptor> DescriptorOf(const std::shared_ptr<engine::Template>& tile);
    static GenTiles GenericOf(const std::vector<std::shared_ptr<engine::Template>>& tiles);

    /// What keeps stages of this kit from being built, each with the place in the kit's file it
    /// concerns ("/KitDescriptor/tiles"): no start or exit tile, no tile for the rest of the path,
    /// or outside tiles that leave walls out or gaps in the border.
    std::vector<engine::ContentIssue> Faults(const std::string& file) const;
    /// The director template the kit brings for a stage: the end-boss director on the end boss's
    /// stage, the regular-stage director on the others; none when it brings no such template.
    std::shared_ptr<engine::Template> DirectorFor(bool endBossStage) const {
        return endBossStage ? endBossDirector : regularStageDirector;
    }

    std::string uiName;
    /// The bosses that the boss spawners and the scripts' mini-bosses choose from.
    std::vector<std::shared_ptr<engine::Template>> bosses;
    float tileSize = 10;
    std::shared_ptr<engine::Template> customRoom;
    /// Director templates for the kit's stages; none leaves the playing scene's own director.
    std::shared_ptr<engine::Template> regularStageDirector;
    std::shared_ptr<engine::Template> endBossDirector;
    std::vector<std::shared_ptr<engine::Template>> tiles;
    std::vector<std::shared_ptr<engine::Template>> shopTiles;
    std::vector<std::shared_ptr<engine::Template>> vendingMachineTiles;
    std::vector<std::shared_ptr<engine::Template>> outsideTiles;
    std::vector<std::shared_ptr<KitHubDescriptor>> hubs;
    bool outsideTileSpawning = true;
    bool spreadOutSpawning = false;
    float customHubChance = 0.5f;
    std::vector<std::shared_ptr<engine::Template>> trees;
    float treeKillChance = 0.25f;
    int32_t voidBorderWidth = 2;
    std::vector<std::shared_ptr<engine::Template>> foliage;
    float foliageKillChance = 0.2f;
    std::shared_ptr<engine::Template> tileBarriers;
    bool sideRoomNorth = true, sideRoomSouth = true, sideRoomWest = true, sideRoomEast = true;
    std::shared_ptr<KitHubDescriptor> endBossHub;
    std::shared_ptr<engine::Template> endBossEntryTile;
    std::shared_ptr<engine::Template> endBossExitTile;
    glm::vec4 lightColor{0};
    float lightIntensity = 0;
    float shadowStrength = 0;
    glm::vec3 lightRotation{0};
    glm::vec4 ambientColor{0};
    /// The stage's colour grade; none keeps the scene's own.
    std::shared_ptr<PostProcessProfile> postProcessData;
    /// The world's looping ambience, heard from a random point of the loop.
    std::shared_ptr<engine::AudioClip> ambientSound;
    std::shared_ptr<const engine::Material> exteriorSurface;
    // Beauty mode, for showcase shots: the sky's colours ("skyTop" and "skyHorizon" of the
    // material), a picture fixed in the sky (a model), the hills round the level with their
    // surface and height, and the sun's flare.
    std::shared_ptr<const engine::Material> skybox;
    std::string skyboxSprite;
    glm::vec3 skyboxSpriteRotation{0};
    float skyboxSpriteScale = 1;
    std::shared_ptr<const engine::Material> hillSurface;
    float hillScale = 0;
    /// Camera keyframes authored with the kit; stage generation does not read them.
    std::vector<std::shared_ptr<KitKeyframe>> introKeyframes;
    bool useLensFlare = false;
    float lensFlareBrightness = 1;
    glm::vec3 lensFlareRotation{0};
    bool exteriorPlaneEnabled = true;
    float exteriorPlaneOffset = 0;
    float lightMultiplier = 0.25f;
    float ambientMultiplier = 0;
    float cloudIntensity = 0.1f;
    /// Linear fog runs from `fogNear` to `fogFar`; the exponential kinds thicken by `fogDensity`.
    bool fogEnabled = false;
    engine::FogMode fogMode = engine::FogMode::Linear;
    glm::vec4 fogColor{0};
    float fogNear = 0;
    float fogFar = 0;
    float fogDensity = 0;

private:
    mutable std::optional<Tiles> allInside, regularInside, allOutside, regularOutside;
    mutable std::optional<GenTiles> allGeneric;
};

}  // namespace game

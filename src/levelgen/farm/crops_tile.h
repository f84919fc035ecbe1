#pragma once
#include "engine/physics/collider.h"
#include "flow/manager/game_component.h"
#include "levelgen/shops/world_service.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

namespace game {

class HomeBaseTile;

/// The crop tile's plots: each shows its growing or its ripe crop. The player who walks in
/// harvests the ripe ones, whose corn springs out of the ground to be picked up; with nothing ripe
/// the farm offers rain.
class CropsTile : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<CropsTile>& type);
    bool SingleInstance() const override { return true; }

    /// Each plot holds a child "growing" and a child "ripe".
    std::vector<engine::Ref<engine::Node>> crops;
    std::int32_t tileX = 54, tileY = 52;
    /// Set while the home base's guide points at the crops.
    bool OnboardingActive = false;

    /// The account's record of the tile, or none.
    HomeBaseTile* Record() const;
    int RipeCount() const;
    /// Harvests what is ripe and throws its corn out of each plot, where its furrow comes nearest
    /// to `near` (the harvester).
    int HarvestRipe(glm::vec3 near);
    /// Ripens every plot (the rain's reward).
    void RainOnCrops();
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    void ShowPlots();
    float refresh = 0;
};

/// The home base's marketplace: walking in opens its panel, where the farm's corn sells.
class MarketPlaceShop : public WorldService {
public:
    static void Describe(engine::TypeInfo<MarketPlaceShop>&) {}
    bool SingleInstance() const override { return true; }

protected:
    void OnActivate(PlaySession& session, engine::Ref<Actor> player) override;
};

/// The home base's barn: walking in opens its panel, which brings in the crops it stocked.
class BarnShop : public WorldService {
public:
    static void Describe(engine::TypeInfo<BarnShop>&) {}
    bool SingleInstance() const override { return true; }

protected:
    void OnActivate(PlaySession& session, engine::Ref<Actor> player) override;
};

}  // namespace game

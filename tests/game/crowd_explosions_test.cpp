// The crowd's three explosions against one ring of bodies: what each hurts, counts, draws from the
// random, shows and shakes, side by side.
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "engine/camera/impulse.h"
#include "engine/camera/noise.h"
#include "engine/graphics/mesh_renderer.h"
#include "flow/camera/camera_follower.h"
#include "flow/feedback/fading_marker.h"

#include "core/random/util_random.h"
#include "enemies/crowd_fixture.h"

namespace game {
namespace {

using test::CrowdDummy;

/// An ability effect that notes whom it was triggered on.
struct NotingAbility : IAE_AbilityEffect {
    std::vector<Actor*> triggered;
    EffectTarget Target() override { return EffectTarget::Zombie; }
    void TriggerEffect(Actor& target) override { triggered.push_back(&target); }
};

enum class Blast { WholeNumber, Block, Arc };

/// The bodies around the epicenter, by their offset on the ground.
enum Body { Near, GoodSide, PastRim, Behind, Inside, Frozen, Excepted, OutOfReach, BodyCount };

constexpr float kRadius = 4;
constexpr float kFalloff = 0.5f;
constexpr float kArcMinRadius = 1;
constexpr float kArcAngle = 60;
/// What a body that takes a hit draws from the random for showing it.
constexpr int kHitDraws = 2;

class CrowdExplosionsTest : public test::CrowdTest {
protected:
    void SetUp() override {
        test::CrowdTest::SetUp();
        auto& scene = app->ActiveScene();
        auto marker = scene.CreateNode("marker");
        marker->SetActive(false);
        marker->AddComponent<engine::MeshRenderer>();
        markers = scene.CreateNode("Explosion Markers")->AddComponent<ExplosionMarkerPool>();
        markers->templateComponent = marker->AddComponent<FadingMarker>();
        markers->mode = PoolingMode::ExpandAsNeeded;
        crowd->explosionMarkers = markers;
        auto camera = scene.CreateNode("Camera");
        camera->SetActive(false);
        follower = camera->AddComponent<CameraFollower>();
        follower->ShakeSource = scene.CreateNode("Shake")->AddComponent<engine::ImpulseSource>();
        manager->SetWellKnown("CameraFollower", engine::Ref<GameComponent>(follower.Get()));
        impulse->rawSignal = std::make_shared<engine::NoiseProfile>();
    }

    /// The ring of bodies around a tile's centre, each with 1000 health; returns the epicenter at
    /// their targeting height. The frozen one took a chilling hit first.
    glm::vec3 Ring(const LevelTile& tile, std::array<engine::Ref<CrowdDummy>, BodyCount>& bodies) {
        const glm::vec3 centre = CenterOf(tile);
        auto at = [&](Body body, glm::vec3 offset, Team team) {
            bodies[body] = Spawn<CrowdDummy>(centre + offset, team,
                                             [](CrowdDummy& dummy) { dummy.baseStats.maxHealth = 1000; });
        };
        at(Near, {2, 0, 0}, Team::Bad);
        const float sphere = bodies[Near]->SphereRadius;
        at(GoodSide, {1.5f, 0, 1.5f}, Team::Good);
        // Found by the scan, its sphere reaching in, but its centre beyond the rim.
        at(PastRim, {kRadius + sphere / 2, 0, 0}, Team::Bad);
        at(Behind, {-2, 0, 0}, Team::Bad);
        at(Inside, {0.5f, 0, 0}, Team::Bad);
        at(Frozen, {2, 0, -0.5f}, Team::Bad);
        at(Excepted, {3, 0, 0.2f}, Team::Bad);
        at(OutOfReach, {kRadius + sphere + 1, 0, 0}, Team::Bad);
        Actor& frozen = *bodies[Frozen];
        frozen.Damage(frozen.TargetingCenter, {}, nullptr, nullptr, Team::Neutral, 300, false,
                      DamageType::Ice, DamageSource::Projectile, DamageOrigin::WeaponDirect, "chill", 0);
        EXPECT_TRUE(frozen.IsFrozen());
        return centre + (bodies[Near]->TargetingCenter - bodies[Near]->Owner().WorldPosition());
    }

    int32_t SetOff(Blast blast, glm::vec3 epicenter, Team source, Actor* exception, bool ignoreFrozen,
                   std::span<const EffectCapability<IAE_AbilityEffect>> abilities) {
        switch (blast) {
            case Blast::WholeNumber:
                return crowd->Explosion(epicenter, kRadius, DamageType::Claw, 10, 11,
                                        DamageOrigin::WeaponIndirect, "test", 0, kFalloff, source, nullptr,
                                        exception, true, ignoreFrozen, impulse, false, abilities);
            case Blast::Block: {
                DamageBlock block;
                block.Piercing() = DamageStat(DamageType::Piercing, 10);
                return crowd->Explosion(epicenter, kRadius, block, DamageOrigin::WeaponIndirect, "test", 0,
                                        kFalloff, source, nullptr, exception, true, ignoreFrozen, impulse,
                                        abilities);
            }
            case Blast::Arc:
                return crowd->ExplosionInArc(epicenter, {1, 0, 0}, kRadius, kArcMinRadius, kArcAngle,
                                             DamageType::Claw, 10, 11, DamageOrigin::WeaponIndirect, "test",
                                             0, kFalloff, source, nullptr, exception, ignoreFrozen, impulse);
        }
        return -1;
    }

    /// The draws taken from the engine's random since `before`.
    static int DrawsSince(engine::Random::State before) {
        engine::Random replay;
        replay.SetState(before);
        const auto now = Util::EngineRandom().GetState();
        for (int draws = 0; draws < 1000; ++draws) {
            if (replay.GetState() == now) return draws;
            replay.NextBits();
        }
        return -1;
    }

    /// The ring markers showing now, with their colours.
    std::vector<glm::vec4> ShownRings() const {
        std::vector<glm::vec4> colors;
        for (int32_t i = 0; i < markers->Count(); ++i)
            if (auto marker = markers->At(i); marker->Active() && marker->TimeLeft() > 0)
                colors.push_back(
                    marker->Owner().GetComponent<engine::MeshRenderer>()->MaterialInstance().GetColor(
                        FadingMarker::spTint));
        return colors;
    }

    std::shared_ptr<engine::ImpulseDefinition> impulse = std::make_shared<engine::ImpulseDefinition>();
    engine::Ref<ExplosionMarkerPool> markers;
    engine::Ref<CameraFollower> follower;
};

TEST_F(CrowdExplosionsTest, EachFormHurtsCountsDrawsShowsAndShakesItsOwnWay) {
    // Claw 10 to 11 for the whole-number forms, a block of piercing 10, radius 4, falloff 0.5 at
    // the rim. The near bodies at 2 take a factor of 0.75 (the block's 7.5 rounds to the even 8,
    // the whole numbers truncate to 7 and double on the bad team); the one past the rim takes the
    // rim's 0.5 from the round blasts, and from the arc, whose falloff runs on, less (4.25 away:
    // 0.47, 4 to 5 doubled); the arc of 60 degrees along +x from 1 to 4 leaves out the body
    // behind and the one inside its inner radius. The whole-number forms roll once for each body
    // they count whose scaled bounds differ (not at the rim's 5 to 5.5); the block of equal bounds
    // rolls nothing; each body that takes a hit draws twice more for showing it.
    struct Case {
        Blast blast;
        Team source;
        bool ignoreFrozen;
        std::array<int, BodyCount> hurt;
        int count;
        int abilities;
        int rolls;
        bool ring;
    };
    //                                                    Near Good Rim Behind Inside Frozen Exc Out
    const Case cases[] = {
        {Blast::WholeNumber, Team::Neutral, true, {14, 7, 10, 14, 18, 0, 0, 0}, 5, 5, 4, true},
        {Blast::WholeNumber, Team::Good, false, {14, 0, 10, 14, 18, 14, 0, 0}, 6, 5, 5, true},
        {Blast::Block, Team::Neutral, true, {8, 7, 5, 8, 9, 0, 0, 0}, 5, 5, 0, true},
        {Blast::Block, Team::Good, false, {8, 0, 5, 8, 9, 7, 0, 0}, 6, 5, 0, true},
        {Blast::Arc, Team::Neutral, true, {14, 7, 8, 0, 0, 0, 0, 0}, 3, 0, 3, false},
        {Blast::Arc, Team::Good, false, {14, 0, 8, 0, 0, 14, 0, 0}, 4, 0, 4, false},
    };
    // A zombie far off keeps the stage going while each row's ring leaves.
    Zombie(CenterOf(*Path().back()));
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(testing::Message() << "row " << row);
        std::array<engine::Ref<CrowdDummy>, BodyCount> bodies;
        const glm::vec3 epicenter = Ring(*Path()[Path().size() / 2], bodies);
        std::array<int32_t, BodyCount> before{};
        for (int body = 0; body < BodyCount; ++body)
            before[body] = bodies[body]->Health;
        NotingAbility noting;
        const std::vector<EffectCapability<IAE_AbilityEffect>> abilities{{nullptr, &noting}};
        const auto ringsBefore = ShownRings();
        follower->ShakeSource->definition = nullptr;
        const auto random = Util::EngineRandom().GetState();

        EXPECT_EQ(SetOff(c.blast, epicenter, c.source, bodies[Excepted].Get(), c.ignoreFrozen, abilities),
                  c.count);

        const int hurtCount =
            static_cast<int>(std::ranges::count_if(c.hurt, [](int hurt) { return hurt > 0; }));
        EXPECT_EQ(DrawsSince(random), c.rolls + kHitDraws * hurtCount);
        for (int body = 0; body < BodyCount; ++body)
            EXPECT_EQ(before[body] - bodies[body]->Health, c.hurt[body]) << "body " << body;
        EXPECT_EQ(static_cast<int>(noting.triggered.size()), c.abilities);
        for (Actor* target : noting.triggered)
            EXPECT_NE(target->team, c.source);
        EXPECT_EQ(follower->ShakeSource->definition, impulse);
        const auto rings = ShownRings();
        EXPECT_EQ(rings.size(), ringsBefore.size() + (c.ring ? 1 : 0));
        const glm::vec4 color =
            DamageColors::Get(c.blast == Blast::Block ? DamageType::Piercing : DamageType::Claw);
        EXPECT_EQ(std::ranges::count(rings, color),
                  std::ranges::count(ringsBefore, color) + (c.ring ? 1 : 0));
        for (const auto& body : bodies)
            engine::Destroy(body->GetNode());
        Step();
    }
}

TEST_F(CrowdExplosionsTest, AnExplosionThatHitsNobodyShakesNothingButStillShowsItsRing) {
    const struct {
        Blast blast;
        bool ring;
    } cases[] = {{Blast::WholeNumber, true}, {Blast::Block, true}, {Blast::Arc, false}};
    for (const auto& [blast, ring] : cases) {
        SCOPED_TRACE(static_cast<int>(blast));
        const std::size_t ringsBefore = ShownRings().size();
        follower->ShakeSource->definition = nullptr;
        EXPECT_EQ(SetOff(blast, CenterOf(*Path().back()), Team::Good, nullptr, false, {}), 0);
        EXPECT_EQ(follower->ShakeSource->definition, nullptr);
        EXPECT_EQ(ShownRings().size(), ringsBefore + (ring ? 1 : 0));
    }
}

}  // namespace
}  // namespace game

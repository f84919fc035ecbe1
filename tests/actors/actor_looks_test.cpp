#include "actor_fixture.h"

#include "account/storage/user_data.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"

#include <gtest/gtest.h>

namespace game::actor_test {
namespace {

engine::Material& MaterialOf(Actor& actor, std::string_view part) {
    return actor.Owner().Find("Model")->Find(part)->GetComponent<engine::MeshRenderer>()->MaterialInstance();
}

/// An actor whose model has a torso and a head, and a blob shadow of alpha 0.6 under its feet.
Actor& Body(Arena& arena) {
    return arena.Spawn("body", {}, [](Actor& actor) {
        auto model = actor.Owner().Find("Model");
        model->AddChild("torso")->AddComponent<engine::MeshRenderer>();
        model->AddChild("head")->AddComponent<engine::MeshRenderer>();
        auto blob = actor.Owner().AddChild("Blob")->AddComponent<engine::MeshRenderer>();
        blob->MaterialInstance().SetColor("color", {0, 0, 0, 0.6f});
        actor.blobShadowObject = blob->GetNode();
    });
}

TEST(ActorLooks, AHurtFlashFadesOnEveryRendererStillThereAndANewModelTakesTheCurrentLook) {
    Arena arena;
    Actor& body = Body(arena);
    arena.Run(1.0f / 60);
    for (const char* part : {"torso", "head"}) {
        EXPECT_EQ(MaterialOf(body, part).GetColor("emission"), glm::vec4(1, 1, 1, 0)) << part;
        EXPECT_EQ(MaterialOf(body, part).GetFloat("flash", -1), 0) << part;
    }

    body.FlashColor({1, 1, 1, 0.5f}, 0.5f);
    arena.Run(1.0f / 60);
    const float early = MaterialOf(body, "head").GetFloat("flash");
    EXPECT_GT(early, 0.4f);
    EXPECT_EQ(MaterialOf(body, "torso").GetFloat("flash"), early);

    // The first renderer goes: the flash fades on the others all the same.
    engine::Destroy(body.Owner().Find("Model")->Find("torso"));
    arena.Run(0.25f);
    const float later = MaterialOf(body, "head").GetFloat("flash");
    EXPECT_GT(later, 0.1f);
    EXPECT_LT(later, early - 0.1f);
    arena.Run(0.5f);
    EXPECT_EQ(MaterialOf(body, "head").GetFloat("flash", -1), 0);

    // Parts indexed again get the look at once, though it did not change meanwhile.
    body.Owner().Find("Model")->AddChild("arm")->AddComponent<engine::MeshRenderer>();
    body.ReindexRenderers(body.GetNode());
    arena.Run(1.0f / 60);
    EXPECT_EQ(MaterialOf(body, "arm").GetColor("emission"), glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(MaterialOf(body, "arm").GetFloat("flash", -1), 0);
}

TEST(ActorLooks, TheBlobShadowOfTheLowGraphicsFadesWithTheBodyAndShowsTheFadeWhenItComesBack) {
    Arena arena;
    Actor& body = Body(arena);
    engine::Node& blob = *body.blobShadowObject;
    auto alpha = [&] {
        return blob.GetComponent<engine::MeshRenderer>()->MaterialInstance().GetColor("color").w;
    };
    auto shadows = [&](bool on) {
        UserData::SetBool("settings.gfx.shadows", on);
        body.ReloadSettings();
    };
    arena.Run(0.5f);
    EXPECT_FALSE(blob.ActiveSelf()) << "the sun casts the shadows";
    shadows(false);
    arena.Run(1.0f / 60);
    EXPECT_TRUE(blob.ActiveSelf());
    EXPECT_FLOAT_EQ(alpha(), 0.6f);

    body.instantDestroyable = false;  // the body stays whole, to fade where it fell
    ASSERT_TRUE(Hit(body, nullptr, 10000));
    ASSERT_FALSE(body.Alive());
    arena.Run(0.25f);
    EXPECT_NEAR(alpha(), 0.6f * 0.75f, 0.02f);
    // Hidden while it fades out, the blob shows the end of the fade once it is back.
    shadows(true);
    arena.Run(1);
    EXPECT_NEAR(alpha(), 0.6f * 0.75f, 0.02f);
    shadows(false);
    arena.Run(1.0f / 60);
    EXPECT_EQ(alpha(), 0);
    UserData::SetBool("settings.gfx.shadows", true);
}

}  // namespace
}  // namespace game::actor_test

// The OpenGL ES renderer draws what the frame holds, where it should be, in its colours.
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/post_volume.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/gl/gl_renderer.h"
#include "platform/picture.h"
#include "platform/window.h"
#include "support/log_guard.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;

/// A small window, a camera straight above the origin on a black background, and no sun.
class Drawing : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        picture = platform::Picture::Open(270, 480, true, error);
        ASSERT_TRUE(picture) << error;
        app.SetHasPicture(true);
        auto node = app.ActiveScene().CreateNode("camera");
        node->SetLocalPose({0, 10, 0}, glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));
        camera = node->AddComponent<Camera>();
        camera->clear = CameraClear::Color;
        camera->backgroundColor = {0, 0, 0, 1};
        SceneEnvironment().fog = false;
        SceneEnvironment().ambientIntensity = 1;
        SceneEnvironment().skyLight = SceneEnvironment().groundLight = {1, 1, 1, 1};
    }
    Ref<MeshRenderer> Box(glm::vec3 at, glm::vec3 size, glm::vec4 color) {
        auto mesh = std::make_shared<Mesh>();
        Primitive part;
        part.size = size;
        part.color = color;
        AddPrimitive(*mesh, part, glm::mat4(1));
        mesh->Changed();
        auto node = app.ActiveScene().CreateNode("box");
        node->SetLocalPosition(at);
        auto renderer = node->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        return renderer;
    }
    Image Draw() {
        picture->PumpEvents(app);
        app.Step(1.0 / 60);
        picture->Draw(app);
        return picture->ReadFrame();
    }
    /// A pixel by its place from the bottom left, as the game counts.
    static glm::ivec3 At(const Image& image, glm::vec2 screen) {
        EXPECT_TRUE(screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(image.width) &&
                    screen.y < static_cast<float>(image.height))
            << "off the picture: " << screen.x << ", " << screen.y;
        const glm::u8vec4 pixel =
            image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
        return {pixel.x, pixel.y, pixel.z};
    }
    glm::ivec3 At(const Image& image, glm::vec3 world) const {
        return At(image, glm::vec2(camera->WorldToScreenPoint(world)));
    }

    Application app;
    std::unique_ptr<platform::Picture> picture;
    Ref<Camera> camera;
};

TEST_F(Drawing, ABoxShowsItsTopInItsColourWhereTheCameraProjectsIt) {
    // Lit only from straight above, so that the top is bright and anything seen from inside the
    // box is dark.
    SceneEnvironment().ambientIntensity = 0;
    auto sun = app.ActiveScene().CreateNode("sun");
    sun->SetLocalRotation(glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));
    auto light = sun->AddComponent<Light>();
    light->kind = LightKind::Sun;
    light->color = {1, 1, 1, 1};
    Box({1, 0, 1}, {1, 1, 1}, {1, 0, 0, 1});
    const Image image = Draw();
    EXPECT_EQ(At(image, glm::vec3(1, 0.5f, 1)), glm::ivec3(255, 0, 0));
    EXPECT_EQ(At(image, glm::vec3(-1, 0, -1)), glm::ivec3(0, 0, 0));
    // The sun's shadow pass draws the box a second time.
    EXPECT_EQ(picture->Stats().drawCalls, 2);
    light->SetEnabled(false);
    Draw();
    EXPECT_EQ(picture->Stats().triangles, 12);
    EXPECT_EQ(picture->Stats().drawCalls, 1);
}

// What tints a thing and what makes it glow are the material's properties of those names: a
// white box takes its tint, and a black one shines in its emission's colour.
TEST_F(Drawing, AMaterialsColourTintsWhatItDrawsAndItsEmissionMakesItGlow) {
    Box({1, 0, 1}, {1, 1, 1}, {1, 1, 1, 1})
        ->MaterialInstance()
        .SetColor(MaterialProperty::Color, {0, 1, 0, 1});
    Box({-1, 0, -1}, {1, 1, 1}, {0, 0, 0, 1})
        ->MaterialInstance()
        .SetColor(MaterialProperty::Emission, {1, 0, 0, 1});
    const Image image = Draw();
    const glm::ivec3 tinted = At(image, glm::vec3(1, 0.5f, 1)), glowing = At(image, glm::vec3(-1, 0.5f, -1));
    EXPECT_LT(tinted.x, 40);
    EXPECT_GT(tinted.y, 160);
    EXPECT_GT(glowing.x, 200);
    EXPECT_LT(glowing.y, 40);
}

TEST_F(Drawing, TheSunsShadowPassLeavesOutTheDetailsThatLieOnABiggerPiece) {
    auto sun = app.ActiveScene().CreateNode("sun");
    sun->SetLocalRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.3f, -1, 0.2f)), glm::vec3(0, 0, 1)));
    sun->AddComponent<Light>()->kind = LightKind::Sun;
    // A body, a patch on its side and a button on the patch (details), and an arm held out.
    auto mesh = std::make_shared<Mesh>();
    const auto add = [&](glm::vec3 at, glm::vec3 size, glm::vec4 color) {
        Primitive part;
        part.position = at;
        part.size = size;
        part.color = color;
        AddPrimitive(*mesh, part, glm::mat4(1));
    };
    add({0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    add({0, 0, 0.51f}, {0.3f, 0.3f, 0.02f}, {0, 1, 0, 1});
    add({0, 0, 0.53f}, {0.05f, 0.05f, 0.02f}, {1, 1, 0, 1});
    add({0, 0.2f, 1}, {0.1f, 0.1f, 1}, {0, 0, 1, 1});
    mesh->Weld();
    mesh->Changed();
    EXPECT_EQ(platform::ShadowCasterIndices(*mesh).size(), 2u * 36);
    auto node = app.ActiveScene().CreateNode("figure");
    node->AddComponent<MeshRenderer>()->mesh = mesh;
    Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 2);
    EXPECT_EQ(picture->Stats().triangles, 4 * 12 + 2 * 12);
    // A mesh of one piece casts all of it.
    Mesh single;
    Primitive part;
    AddPrimitive(single, part, glm::mat4(1));
    EXPECT_EQ(platform::ShadowCasterIndices(single), single.indices);
}

TEST_F(Drawing, ThingsThatShareAMeshAreDrawnInOneCallEachInItsOwnColours) {
    auto first = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 1, 0, 1});
    // 49 copies on a grid beside it; none stands where it stands, so that the tint below shows.
    Ref<MeshRenderer> beside, corner;
    for (int i = 1; i <= 50; ++i) {
        if (i == 24) continue;
        auto node = app.ActiveScene().CreateNode("copy");
        node->SetLocalPosition(
            {static_cast<float>(i % 7 - 3) * 0.5f, 0, static_cast<float>(i / 7 - 3) * 0.5f});
        auto renderer = node->AddComponent<MeshRenderer>();
        renderer->mesh = first->mesh;
        if (i == 25) beside = renderer;  // at (0.5, 0, 0)
        if (i == 48) corner = renderer;  // at (1.5, 0, 1.5)
    }
    const Image image = Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 1);
    EXPECT_EQ(picture->Stats().triangles, 50 * 12);
    EXPECT_EQ(At(image, glm::vec3(1.5f, 0.25f, 1.5f)), glm::ivec3(0, 255, 0));
    // Private materials (a tint, a hit flash) keep their owners in the call.
    first->MaterialInstance().SetColor("color", {1, 0, 1, 1});
    beside->MaterialInstance().SetFloat("flash", 1);
    const Image tinted = Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 1);
    EXPECT_EQ(At(tinted, glm::vec3(0, 0.25f, 0)), glm::ivec3(0, 0, 0));
    EXPECT_EQ(At(tinted, glm::vec3(0.5f, 0.25f, 0)), glm::ivec3(255, 255, 255));
    EXPECT_EQ(At(tinted, glm::vec3(1.5f, 0.25f, 1.5f)), glm::ivec3(0, 255, 0));
    // An unlit one is shaded another way, in a call of its own.
    corner->MaterialInstance().lit = false;
    const Image unlit = Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 2);
    EXPECT_EQ(At(unlit, glm::vec3(1.5f, 0.25f, 1.5f)), glm::ivec3(0, 255, 0));
    EXPECT_EQ(At(unlit, glm::vec3(0.5f, 0.25f, 0)), glm::ivec3(255, 255, 255));
}

TEST_F(Drawing, AModelDrawsItsPosedBonesInOneCallWhileTheyAreShadedAlike) {
    auto sun = app.ActiveScene().CreateNode("sun");
    sun->SetLocalRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.3f, -1, 0.2f)), glm::vec3(0, 0, 1)));
    sun->AddComponent<Light>()->kind = LightKind::Sun;
    auto walker = [&](float x) {
        auto node = app.ActiveScene().CreateNode("walker");
        node->SetLocalPosition({x, 0, 0});
        auto model = node->AddComponent<Model>();
        model->model = "models/zombie_walker";
        model->Build();
        return model;
    };
    auto first = walker(-0.8f), second = walker(0.8f);
    const auto bones = static_cast<int>(first->Renderers().size());
    ASSERT_GT(bones, 2);
    const Image rest = Draw();
    // The shadow pass and the lit pass, each one call for both walkers.
    EXPECT_EQ(picture->Stats().drawCalls, 2);
    const auto differing = [](const Image& a, const Image& b) {
        int count = 0;
        for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
            for (std::size_t channel = 0; channel < 3; ++channel)
                if (std::abs(a.pixels[i + channel] - b.pixels[i + channel]) > 8) {
                    ++count;
                    break;
                }
        return count;
    };
    // Each bone takes its own parts along: the body turns on its hips, an arm swings up.
    first->Bone("spine")->SetLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
    second->Bone("armLeft")->SetLocalRotation(glm::angleAxis(glm::radians(-60.0f), glm::vec3(1, 0, 0)));
    const Image posed = Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 2);
    EXPECT_GT(differing(rest, posed), 200);
    // Drawn bone by bone, as when the model is switched off, the pose looks the same.
    first->SetEnabled(false);
    second->SetEnabled(false);
    const Image rigid = Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 2 * bones);
    EXPECT_LT(differing(posed, rigid), 20);
    // A bone shaded apart (a tint on one head) has its model draw bone by bone; the other stays one call.
    first->SetEnabled(true);
    second->SetEnabled(true);
    first->Bone("head")->GetComponent<MeshRenderer>()->MaterialInstance().SetColor("color", {1, 0, 0, 1});
    Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 2 * (bones + 1));
    // A tint on the whole model shades its bones alike again.
    first->MaterialInstance().SetColor("color", {1, 0, 0, 1});
    Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 2);
    // A model with a hidden bone draws bone by bone too, leaving that one out.
    second->Bone("handLeft")->SetActive(false);
    Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 2 * bones);
}

TEST_F(Drawing, APointLightLightsOnlyWhatItReaches) {
    SceneEnvironment().ambientIntensity = 0;
    const auto lamp = [&](glm::vec3 at, glm::vec4 color) {
        auto node = app.ActiveScene().CreateNode("lamp");
        node->SetLocalPosition(at);
        auto light = node->AddComponent<Light>();
        light->kind = LightKind::Point;
        light->color = color;
        light->range = 1.8f;
        light->intensity = 2;
    };
    // Each box has a lamp of its own above it, out of the other's reach.
    lamp({-1.5f, 1.5f, -1.5f}, {1, 0, 0, 1});
    lamp({1.5f, 1.5f, -1.5f}, {0, 0, 1, 1});
    Box({-1.5f, 0, -1.5f}, {1, 1, 1}, {1, 1, 1, 1});
    Box({1.5f, 0, -1.5f}, {1, 1, 1}, {1, 1, 1, 1});
    Box({0, 0, 2}, {1, 1, 1}, {1, 1, 1, 1});
    const Image image = Draw();
    const glm::ivec3 left = At(image, glm::vec3(-1.5f, 0.5f, -1.5f));
    const glm::ivec3 right = At(image, glm::vec3(1.5f, 0.5f, -1.5f));
    EXPECT_GT(left.x, 100);
    EXPECT_EQ(left.z, 0);
    EXPECT_GT(right.z, 100);
    EXPECT_EQ(right.x, 0);
    EXPECT_EQ(At(image, glm::vec3(0, 0.5f, 2)), glm::ivec3(0, 0, 0));
}

TEST_F(Drawing, GroundIsShadedPieceByPieceWithTheLightsThatReachEachPiece) {
    SceneEnvironment().ambientIntensity = 0;
    auto node = app.ActiveScene().CreateNode("lamp");
    node->SetLocalPosition({-2, 0.5f, 0});
    auto light = node->AddComponent<Light>();
    light->kind = LightKind::Point;
    light->color = {1, 0, 0, 1};
    light->range = 1;
    light->intensity = 2;
    // Three tiles of one flat mesh in a row, the lamp over the first.
    auto tile = std::make_shared<Mesh>();
    Primitive part;
    part.size = {1.8f, 0.01f, 1.8f};
    AddPrimitive(*tile, part, glm::mat4(1));
    tile->Changed();
    for (const float x : {-2.0f, 0.0f, 2.0f}) {
        auto ground = app.ActiveScene().CreateNode("ground");
        ground->SetLocalPosition({x, 0, 0});
        ground->AddComponent<MeshRenderer>()->mesh = tile;
    }
    const Image image = Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 2);
    EXPECT_GT(At(image, glm::vec3(-2, 0, 0)).x, 100);
    EXPECT_EQ(At(image, glm::vec3(0, 0, 0)), glm::ivec3(0, 0, 0));
    EXPECT_EQ(At(image, glm::vec3(2, 0, 0)), glm::ivec3(0, 0, 0));
    // Out of the lamp's reach, the tiles are one call again.
    node->SetLocalPosition({-2, 5, 0});
    Draw();
    EXPECT_EQ(picture->Stats().drawCalls, 1);
}

TEST_F(Drawing, ALightBakedIntoTheGroundLightsTheGroundOnceAndStillLightsWhatStandsOnIt) {
    SceneEnvironment().ambientIntensity = 0;
    auto lamp = app.ActiveScene().CreateNode("lamp");
    lamp->SetLocalPosition({0, 1, 0});
    auto light = lamp->AddComponent<Light>();
    light->kind = LightKind::Point;
    light->color = {1, 0, 0, 1};
    light->range = 4;
    light->intensity = 2;
    // A ground piece under the lamp, and a box standing beside it.
    auto tile = std::make_shared<Mesh>();
    Primitive part;
    part.size = {4, 0.01f, 4};
    AddPrimitive(*tile, part, glm::mat4(1));
    tile->Changed();
    app.ActiveScene().CreateNode("ground")->AddComponent<MeshRenderer>()->mesh = tile;
    Box({1.2f, 0, -1.2f}, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 1});
    // The lamp's pool as the stage's baking paints it: a dim green, so that the two lights tell apart.
    auto baked = std::make_shared<Image>();
    baked->width = baked->height = 2;
    for (int i = 0; i < 4; ++i)
        baked->pixels.insert(baked->pixels.end(), {0, 100, 0, 255});
    SceneEnvironment().bakedLight = baked;
    SceneEnvironment().bakedArea = {-3, -3, 6, 6};
    SceneEnvironment().bakedHeight = 0;
    const glm::vec3 ground(-0.5f, 0, 0.5f), box(1.2f, 0.5f, -1.2f);
    const Image both = Draw();
    EXPECT_GT(At(both, ground).x, 100);
    EXPECT_NEAR(At(both, ground).y, 100, 3);
    const int boxLit = At(both, box).x;
    EXPECT_GT(boxLit, 50);
    light->baked = true;
    const Image once = Draw();
    EXPECT_EQ(At(once, ground).x, 0);
    EXPECT_NEAR(At(once, ground).y, 100, 3);
    EXPECT_EQ(At(once, box).x, boxLit);
    // Beyond the baked picture nothing holds the lamp's light: it lights the ground there itself.
    SceneEnvironment().bakedArea = {10, 10, 6, 6};
    EXPECT_GT(At(Draw(), ground).x, 100);
}

TEST_F(Drawing, FogThickensLinearlyBetweenItsDistancesOrExponentiallyWithItsDensity) {
    SceneEnvironment().fog = true;
    SceneEnvironment().fogColor = {1, 0, 0, 1};
    // A cube, shaded per pixel, and a slab that lies flat, shaded per corner.
    Box({0, 0, -3}, {1, 1, 1}, {0, 1, 0, 1});
    Box({0, 0, 3}, {2, 0.02f, 2}, {0, 1, 0, 1});
    struct Case {
        FogMode mode;
        float start, end, density;
        const char* name;
    };
    for (const Case c : {Case{FogMode::Linear, 0, 18, 0.5f, "linear"},
                         Case{FogMode::Exponential, 100, 200, 0.07f, "exponential"},
                         Case{FogMode::ExponentialSquared, 100, 200, 0.07f, "squared"}}) {
        SCOPED_TRACE(c.name);
        SceneEnvironment().fogMode = c.mode;
        SceneEnvironment().fogStart = c.start;
        SceneEnvironment().fogEnd = c.end;
        SceneEnvironment().fogDensity = c.density;
        const Image image = Draw();
        for (const glm::vec3 top : {glm::vec3(0, 0.5f, -3), glm::vec3(0, 0.01f, 3)}) {
            const float d = glm::distance(top, glm::vec3(0, 10, 0));
            const float fog =
                c.mode == FogMode::Linear        ? std::clamp((d - c.start) / (c.end - c.start), 0.0f, 1.0f)
                : c.mode == FogMode::Exponential ? 1 - std::exp(-d * c.density)
                                                 : 1 - std::exp(-(d * c.density) * (d * c.density));
            const glm::ivec3 pixel = At(image, top);
            EXPECT_NEAR(pixel.x, 255 * fog, 12) << "at z " << top.z;
            EXPECT_NEAR(pixel.y, 255 * (1 - fog), 12) << "at z " << top.z;
        }
    }
}

TEST_F(Drawing, ASilhouetteShowsWhereAWallHidesItsOwner) {
    // The camera looks down; a roof above the actor hides it.
    Box({0, 3, 0}, {4, 0.2f, 4}, {0.2f, 0.2f, 0.9f, 1});
    auto actor = Box({0, 0, 0}, {1, 1, 1}, {1, 1, 0, 1});
    const glm::ivec3 hidden = At(Draw(), glm::vec3(0, 3.1f, 0));
    EXPECT_EQ(hidden, glm::ivec3(51, 51, 230));
    actor->silhouette = true;
    actor->silhouetteColor = {1, 1, 1, 0.5f};
    const glm::ivec3 seen = At(Draw(), glm::vec3(0, 3.1f, 0));
    EXPECT_NEAR(seen.x, (51 + 255) / 2, 2);
    EXPECT_NEAR(seen.z, (230 + 255) / 2, 2);
    // Beside the actor the roof keeps its colour.
    EXPECT_EQ(At(Draw(), glm::vec3(1.0f, 3.1f, 1.0f)), hidden);
}

TEST_F(Drawing, AnOutlineDarkensTheEdgeAroundAShape) {
    auto box = Box({0, 0, 0}, {2, 1, 2}, {1, 1, 1, 1});
    box->outline = {true, 0.2f, {0, 0, 0, 1}};
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    const Image image = Draw();
    EXPECT_EQ(At(image, glm::vec3(1.1f, 0.5f, 0)), glm::ivec3(0, 0, 0));
    EXPECT_EQ(At(image, glm::vec3(0.8f, 0.5f, 0)), glm::ivec3(255, 255, 255));
    EXPECT_EQ(At(image, glm::vec3(1.4f, 0.5f, 0)), glm::ivec3(128, 128, 128));
}

TEST_F(Drawing, PostProfilesGradeThePicture) {
    Box({0, 0, 0}, {2, 1, 2}, {1, 0.5f, 0, 1});
    auto grey = app.ActiveScene().CreateNode("death")->AddComponent<PostVolume>();
    grey->profile.saturation = 0;
    const glm::ivec3 graded = At(Draw(), glm::vec3(0, 0.5f, 0));
    EXPECT_NEAR(graded.x, graded.y, 1);
    EXPECT_NEAR(graded.y, graded.z, 1);
    grey->weight = 0;
    EXPECT_EQ(At(Draw(), glm::vec3(0, 0.5f, 0)), glm::ivec3(255, 128, 0));
}

TEST_F(Drawing, ACameraDrawsIntoItsTextureAndOverlaysDrawInOrder) {
    Box({0, 0, 0}, {2, 1, 2}, {0, 0, 1, 1});
    auto portrait = app.ActiveScene().CreateNode("portrait camera");
    portrait->SetLocalPose({0, 10, 0}, glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));
    auto second = portrait->AddComponent<Camera>();
    second->clear = CameraClear::Color;
    second->backgroundColor = {0, 1, 0, 1};
    second->targetTexture = std::make_shared<RenderTexture>(glm::ivec2(64, 64));
    std::vector<int> order;
    glm::ivec2 size{0};
    auto late = picture->AddOverlay(20, [&](const glm::mat4&, int, int) { order.push_back(20); });
    auto early = picture->AddOverlay(-5, [&](const glm::mat4&, int width, int height) {
        order.push_back(-5);
        size = {width, height};
        // Drawn over the finished 3D picture, in the game's framebuffer.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 10, 10);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    const Image image = Draw();
    EXPECT_EQ(order, (std::vector<int>{-5, 20}));
    EXPECT_EQ(size, picture->GameSize());
    EXPECT_EQ(At(image, glm::vec2(2, 2)), glm::ivec3(255, 255, 255));
    EXPECT_EQ(At(image, glm::vec3(0, 0.5f, 0)), glm::ivec3(0, 0, 255));
    const Image texture = picture->Renderer().ReadPixels(second->targetTexture.get());
    ASSERT_EQ(texture.width, 64);
    EXPECT_EQ(glm::ivec3(glm::u8vec3(texture.At(1, 1))), glm::ivec3(0, 255, 0));
    EXPECT_EQ(glm::ivec3(glm::u8vec3(texture.At(32, 32))), glm::ivec3(0, 0, 255));
    early.Reset();
    order.clear();
    Draw();
    EXPECT_EQ(order, (std::vector<int>{20}));
}

TEST_F(Drawing, TheGamePictureKeepsItsShapeAtAnyWindowSize) {
    const struct {
        glm::ivec2 window;
        glm::ivec4 box;
    } cases[] = {{{540, 960}, {0, 0, 540, 960}},
                 {{1280, 720}, {437, 0, 405, 720}},
                 {{600, 2000}, {0, 466, 600, 1067}}};
    for (const auto& [window, box] : cases)
        EXPECT_EQ(platform::Letterbox(window), box) << window.x << "x" << window.y;
    picture->SetWindowSize({800, 600});
    EXPECT_EQ(picture->GameSize(), glm::ivec2(338, 600));
    Box({0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    const Image image = Draw();
    EXPECT_EQ(image.width, 338);
    EXPECT_EQ(camera->Viewport(), glm::vec2(338, 600));
    EXPECT_EQ(At(image, glm::vec3(0, 0.5f, 0)), glm::ivec3(255, 0, 0));
    const auto file = std::filesystem::path(testing::TempDir()) / "small.png";
    ASSERT_TRUE(picture->SaveFramePng(file.string()));
    EXPECT_EQ(Image::LoadPng(file.string()).width, 338);
}

}  // namespace

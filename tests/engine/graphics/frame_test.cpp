// What a camera's frame holds: the visible things with their materials, lights and grade.
#include "engine/base/errors.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/post_volume.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

// Builds small scenes in code, calls BuildFrame for a camera and inspects the resulting Frame:
// draw items, culled count, lights, grade and blended shape vertices. Most tests make their own
// Application, add nodes through the two helpers below, and fill the same Frame again after each
// change, so every build has to replace what the last one left. Sizes are passed to BuildFrame as
// 540 by 960. Other tests look at projection, material sharing and material parsing without
// building a frame.
std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>();
    AddPrimitive(*mesh, Primitive{}, glm::mat4(1));
    mesh->Changed();
    return mesh;
}

/// A camera 10 m south of the origin looking north.
Ref<Camera> AddCamera(Scene& scene) {
    auto node = scene.CreateNode("camera");
    // Later numbers count from this z: the culling test's bound of -10.5 and the row of lamps that
    // starts at -10.
    node->SetLocalPosition({0, 0, -10});
    return node->AddComponent<Camera>();
}

// The mesh is shared by pointer among all boxes that get it, and no material is set. The renderer
// is returned so that a test can disable it or reach its node.
Ref<MeshRenderer> AddBox(Scene& scene, glm::vec3 at, const std::shared_ptr<Mesh>& mesh) {
    auto node = scene.CreateNode("box");
    node->SetLocalPosition(at);
    auto renderer = node->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    return renderer;
}

TEST(Frames, ProjectionGoesToTheScreenAndBack) {
    Application app;
    auto camera = AddCamera(app.ActiveScene());
    camera->Owner().SetLocalPose(
        {0, 14, -10}, glm::quatLookAtLH(glm::normalize(glm::vec3(0, -14, 10)), glm::vec3(0, 1, 0)));
    EXPECT_EQ(camera->Viewport(), glm::vec2(540, 960));
    // The camera looks from (0, 14, -10) straight at the origin, so that point falls on the centre
    // pixel. Its z is the depth along the view, here the full distance, the root of 296 or about
    // 17.2.
    const glm::vec3 middle = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(middle.x, 270, 0.01f);
    EXPECT_NEAR(middle.y, 480, 0.01f);
    EXPECT_NEAR(middle.z, std::sqrt(14.0f * 14 + 10 * 10), 1e-3f);
    for (const glm::vec3 point : {glm::vec3(3, 0, 4), glm::vec3(-2, 0, -3), glm::vec3(1, 1.5f, 2)}) {
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        // The point's own height is passed as the ground height, so the ray has to meet that plane
        // exactly where the point lies. The third point, at 1.5, tries a plane other than zero.
        const auto ground = camera->ScreenToGround(glm::vec2(screen), point.y);
        ASSERT_TRUE(ground);
        EXPECT_NEAR(glm::distance(*ground, point), 0, 1e-3f) << point.x << " " << point.z;
    }
    // North is up the screen, east to the right; a point behind the camera is behind it.
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, 5}).y, middle.y);
    EXPECT_GT(camera->WorldToScreenPoint({3, 0, 0}).x, middle.x);
    // Seen from the camera this point lies 6 up and 10 back, against a view that runs down and
    // forward, so its depth is negative.
    EXPECT_LT(camera->WorldToScreenPoint({0, 20, -20}).z, 0);
    // Looking up at the sky finds no ground.
    camera->Owner().SetLocalRotation(glm::quatLookAtLH(glm::vec3(0, 0.5f, 0.866f), glm::vec3(0, 1, 0)));
    // The view rises 30 degrees from a height of 14, so its ray never comes down to the ground and
    // the result is empty.
    EXPECT_FALSE(camera->ScreenToGround({270, 480}));
    // Without a window the game's picture is the default size; the window sets it.
    Camera::SetScreenSize({720, 1280});
    // The size is set on the class, not on one camera, and this existing camera picks it up.
    EXPECT_EQ(camera->Viewport(), glm::vec2(720, 1280));
}

TEST(Frames, LeaveOutWhatTheCameraCannotSee) {
    Application app;
    auto& scene = app.ActiveScene();
    auto camera = AddCamera(scene);
    const auto mesh = Cube();
    // A stage's worth of things in a row northward: only the near stretch is in view, since the
    // far clip ends it; those behind and beside the camera are out too.
    for (int i = 0; i < 5000; ++i)
        AddBox(scene, {static_cast<float>(i % 3 - 1) * 40, 0, static_cast<float>(i / 3) - 30}, mesh);
    // Columns stand at x -40, 0 and 40, and rows run from z -30 to 1636. From z -10 a far clip of
    // 100 ends near z 90, which leaves about a hundred boxes of the middle column.
    camera->farClip = 100;
    Frame frame;
    BuildFrame(*camera, {540, 960}, frame);
    EXPECT_GT(frame.list.items.size(), 50u);
    EXPECT_LT(frame.list.items.size(), 200u);
    // Each box is either drawn or counted as culled, so the two numbers must add up to all 5000.
    EXPECT_EQ(frame.list.items.size() + static_cast<size_t>(frame.culled), 5000u);
    for (const DrawItem& item : frame.list.items) {
        // Column 3 of the matrix holds the translation, that is, where the box stands.
        EXPECT_EQ(item.matrix[3].x, 0);
        EXPECT_GT(item.matrix[3].z, -10.5f);
    }
    // A layer the camera leaves out is not even counted.
    camera->cullingMask = ~(1 << 3);
    // Every renderer moves to the layer whose bit was just cleared in the mask. Both numbers must
    // then be zero, which tells the mask apart from culling by view.
    for (const auto& renderer : Renderables().Members())
        renderer->Owner().layer = 3;
    BuildFrame(*camera, {540, 960}, frame);
    EXPECT_TRUE(frame.list.items.empty());
    EXPECT_EQ(frame.culled, 0);
}

TEST(Frames, DisabledAndDestroyedRenderersDrawNothing) {
    Application app;
    auto& scene = app.ActiveScene();
    auto camera = AddCamera(scene);
    const auto mesh = Cube();
    auto a = AddBox(scene, {0, 0, 0}, mesh);
    auto b = AddBox(scene, {1, 0, 0}, mesh);
    auto c = AddBox(scene, {-1, 0, 0}, mesh);
    // One renderer is switched off itself and one through its node; both must vanish from the
    // list.
    b->SetEnabled(false);
    c->Owner().SetActive(false);
    Frame frame;
    BuildFrame(*camera, {540, 960}, frame);
    ASSERT_EQ(frame.list.items.size(), 1u);
    Destroy(Ref<Object>(a.Get()));
    // No step runs in this test, so pending destruction is carried out by hand before the next
    // frame is built.
    app.FlushDestruction();
    b->SetEnabled(true);
    BuildFrame(*camera, {540, 960}, frame);
    ASSERT_EQ(frame.list.items.size(), 1u);
    // The x of 1 identifies b: the destroyed box stood at 0 and the inactive one at -1.
    EXPECT_EQ(frame.list.items[0].matrix[3].x, 1);
}

TEST(Frames, PrivateMaterialsChangeOnlyTheirOwner) {
    Application app;
    auto& scene = app.ActiveScene();
    const auto moss = Materials::Get("materials/actor");
    // Asking twice for a name gives the same object, so a change made to it would show on
    // everything that uses it.
    EXPECT_EQ(Materials::Get("materials/actor"), moss);
    EXPECT_FLOAT_EQ(moss->GetFloat("rim"), 0.35f);
    const auto mesh = Cube();
    auto first = AddBox(scene, {0, 0, 0}, mesh);
    auto second = AddBox(scene, {1, 0, 0}, mesh);
    first->material = second->material = moss;
    // The first call gives this renderer a copy of its own and puts it in its material field. The
    // copy keeps the values of the shared one, such as rim, while flash is set on the copy alone.
    first->MaterialInstance().SetFloat("flash", 1);
    EXPECT_EQ(second->material, moss);
    EXPECT_FALSE(moss->HasProperty("flash"));
    EXPECT_FLOAT_EQ(first->material->GetFloat("flash"), 1);
    EXPECT_FLOAT_EQ(first->material->GetFloat("rim"), 0.35f);

    // A model's private copy is shared by its bones, and by no other model.
    auto walker = [&] {
        auto model = scene.CreateNode("walker")->AddComponent<Model>();
        model->model = "models/zombie_walker";
        model->material = moss;
        // Called once model and material are set; the renderers checked below are those of the
        // built model.
        model->Build();
        return model;
    };
    auto hit = walker();
    auto other = walker();
    hit->MaterialInstance().SetColor("color", {1, 0, 0, 1});
    for (const auto& renderer : hit->Renderers())
        EXPECT_EQ(renderer->material.get(), &hit->MaterialInstance());
    for (const auto& renderer : other->Renderers())
        EXPECT_EQ(renderer->material, moss);
}

TEST(Frames, MaterialFilesReadNamedProperties) {
    Application app;
    const auto glow = Materials::Get("materials/glow");
    EXPECT_FALSE(glow->lit);
    EXPECT_FALSE(glow->castsShadows);
    EXPECT_EQ(glow->blend, BlendMode::Opaque);
    EXPECT_THROW(Materials::Get("materials/nothing_here"), ContentError);
    // Each text holds one mistake, and the path is the place in the JSON that the error must name:
    // an unknown blend mode, a number for a flag, a colour with four digits, a list for a number.
    const struct {
        const char* text;
        const char* path;
    } faults[] = {{R"({"blend": "glass"})", "/blend"},
                  {R"({"lit": 1})", "/lit"},
                  {R"({"color": "#ff00"})", "/color"},
                  {R"({"rim": [1]})", "/rim"},
                  {R"([])", ""}};
    for (const auto& [text, path] : faults) {
        try {
            Materials::Parse(text, "materials/bad.json");
            // Reached only when Parse accepts a bad text. The failure does not end the test, so
            // the remaining texts are still tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.path, path) << text;
        }
    }
    const auto parsed =
        Materials::Parse(R"({"blend": "additive", "emission": "#ffc857", "flash": 0.5})", "materials/x.json");
    EXPECT_EQ(parsed->blend, BlendMode::Additive);
    // The red part is ff, the top of the range, and so reads as 1.
    EXPECT_FLOAT_EQ(parsed->GetColor("emission").x, 1);
    EXPECT_FLOAT_EQ(parsed->GetFloat("flash"), 0.5f);
}

TEST(Frames, CarryTheSunTheNearestPointLightsAndTheGrade) {
    Application app;
    auto& scene = app.ActiveScene();
    auto camera = AddCamera(scene);
    auto sun = scene.CreateNode("sun");
    // Looking straight down, the usual up vector (0, 1, 0) would be parallel to the view and give
    // no rotation, so north serves as up.
    sun->SetLocalRotation(glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));
    auto sunLight = sun->AddComponent<Light>();
    sunLight->kind = LightKind::Sun;
    sunLight->intensity = 0.8f;
    std::vector<Ref<Light>> lamps;
    for (int i = 0; i < 12; ++i) {
        auto lamp = scene.CreateNode("lamp");
        // Twelve lamps at z -10, -5 and so on up to 45.
        lamp->SetLocalPosition({0, 0, -10 + static_cast<float>(i) * 5});
        lamps.push_back(lamp->AddComponent<Light>());
        lamps.back()->range = 2;
    }
    auto red = scene.CreateNode("low health")->AddComponent<PostVolume>();
    red->profile.tint = {1, 0.5f, 0.5f, 1};
    red->weight = 0.5f;
    auto grey = scene.CreateNode("death")->AddComponent<PostVolume>();
    grey->profile.saturation = 0;
    grey->priority = 1;
    Frame frame;
    BuildFrame(*camera, {540, 960}, frame);
    EXPECT_NEAR(frame.environment.sun.direction.y, -1, 1e-5f);
    EXPECT_FLOAT_EQ(frame.environment.sun.intensity, 0.8f);
    ASSERT_EQ(frame.environment.pointLights.size(), 4u);
    // A loose bound: it admits the first eight lamps, up to z 25, and rejects the four from 30 to
    // 45.
    for (const PointLight& light : frame.environment.pointLights)
        EXPECT_LT(light.position.z, 26);
    // Lamps baked into the ground give up their places to the lights that move, however far.
    for (int i = 0; i < 10; ++i)
        lamps[static_cast<std::size_t>(i)]->baked = true;
    BuildFrame(*camera, {540, 960}, frame);
    ASSERT_EQ(frame.environment.pointLights.size(), 4u);
    EXPECT_FALSE(frame.environment.pointLights[0].baked);
    EXPECT_FALSE(frame.environment.pointLights[1].baked);
    // Only lamps 10 and 11 are still unbaked, at z 40 and 45. They take the first two places, in
    // either order, and baked ones fill the rest.
    EXPECT_GE(
        std::min(frame.environment.pointLights[0].position.z, frame.environment.pointLights[1].position.z),
        40);
    EXPECT_TRUE(frame.environment.pointLights[2].baked);
    // Each volume pulls the grade toward its own by its weight, the higher priority last: death
    // at full weight leaves nothing of the red.
    EXPECT_FLOAT_EQ(frame.post.tint.y, 1);
    EXPECT_FLOAT_EQ(frame.post.saturation, 0);
    grey->weight = 0.25f;
    // Grey now pulls only a quarter of the way: saturation goes from 1 to 0.75. For tint, red
    // first brings green from 1 halfway to 0.5, which is 0.75, then grey moves it a quarter of the
    // way back to 1, which is 0.8125.
    EXPECT_FLOAT_EQ(PostVolume::Current().saturation, 0.75f);
    EXPECT_FLOAT_EQ(PostVolume::Current().tint.y, 0.8125f);
    grey->SetEnabled(false);
    EXPECT_FLOAT_EQ(PostVolume::Current().tint.y, 0.75f);
    // No sun: nothing lights or shadows the scene from above.
    sunLight->SetEnabled(false);
    BuildFrame(*camera, {540, 960}, frame);
    EXPECT_EQ(frame.environment.sun.intensity, 0);
}

TEST(Frames, GroundShapesLinesAndTrailsAreFlatBands) {
    Application app;
    auto& scene = app.ActiveScene();
    auto camera = AddCamera(scene);
    camera->Owner().SetLocalPose({0, 10, -5},
                                 glm::quatLookAtLH(glm::normalize(glm::vec3(0, -10, 5)), glm::vec3(0, 1, 0)));
    auto disc = scene.CreateNode("disc")->AddComponent<GroundShape>();
    Frame frame;
    BuildFrame(*camera, {540, 960}, frame);
    EXPECT_EQ(frame.list.blended.size(), 48u * 3);  // a full turn in steps of 7.5 degrees
    disc->kind = GroundShapeKind::Arc;
    disc->innerRadius = 0.5f;
    disc->fromDegrees = -30;
    disc->toDegrees = 30;
    BuildFrame(*camera, {540, 960}, frame);
    // 60 degrees in steps of 7.5 make 8 pieces. With an inner radius each piece is a four-sided
    // band of two triangles, so 6 vertices instead of the full disc's 3.
    EXPECT_EQ(frame.list.blended.size(), 8u * 6);
    for (const ShapeVertex& corner : frame.list.blended) {
        const float reach = glm::length(glm::vec2(corner.position.x, corner.position.z));
        EXPECT_TRUE(reach > 0.49f && reach < 1.01f);
        // The nearest corners lie on the inner edge at 30 degrees to either side: 0.5 * cos 30 is
        // about 0.433.
        EXPECT_GT(corner.position.z, 0.4f);  // in front of the node, which faces north
    }
    // Shapes share one blended list, so each is switched off before the next is counted.
    disc->Owner().SetActive(false);

    auto line = scene.CreateNode("aim")->AddComponent<LineRenderer>();
    line->positions = {{0, 0, 0}, {0, 0, 2}, {1, 0, 3}};
    BuildFrame(*camera, {540, 960}, frame);
    // Three points make two segments of two triangles each.
    EXPECT_EQ(frame.list.blended.size(), 12u);
    // Valid indices are 0 to 2; setting one past the end throws and does not lengthen the line.
    EXPECT_THROW(line->SetPosition(3, {}), IndexError);
    line->Owner().SetActive(false);

    auto bullet = scene.CreateNode("bullet");
    auto trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    for (int i = 0; i < 10; ++i) {
        bullet->SetLocalPosition({0, 1, static_cast<float>(i) * 0.5f});
        app.Step(0.05);
    }
    // Each step moves the bullet half a unit and lays one point. The ten steps span 0.5 seconds,
    // so the oldest point has not yet outlived the trail's time; ten points join into nine bands.
    EXPECT_EQ(trail->PointCount(), 10);
    BuildFrame(*camera, {540, 960}, frame);
    EXPECT_EQ(frame.list.blended.size(), 9u * 6);
    trail->emitting = false;
    for (int i = 0; i < 12; ++i)
        app.Step(0.05);
    // Twelve steps are 0.6 seconds, longer than the 0.5 a point lives, so with no new ones laid
    // the trail runs dry.
    EXPECT_EQ(trail->PointCount(), 0);
    trail->emitting = true;
    app.Step(0.05);
    trail->Clear();
    // Clear empties the trail at once, without waiting for a step.
    EXPECT_EQ(trail->PointCount(), 0);
    // A node that moves less than the points' spacing a frame draws a trail all the same.
    for (int i = 0; i < 20; ++i) {
        bullet->SetLocalPosition({0, 1, static_cast<float>(i) * 0.03f});
        app.Step(0.01);
    }
    // The steps add up to 0.57 units in 0.2 seconds, too short for these points to expire.
    // Distance must therefore build up from the last point laid; measured frame by frame, 0.03
    // would never reach the spacing.
    EXPECT_GE(trail->PointCount(), 5);
}

}  // namespace

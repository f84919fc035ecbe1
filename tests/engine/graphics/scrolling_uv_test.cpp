// A scrolling texture slides a picture's texture along on the game's clock.
#include "engine/graphics/scrolling_uv.h"
#include "engine/gui/graphic.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

void Frames(Application& app, int count) {
    for (int i = 0; i < count; ++i)
        app.Step(kFrame);
}

TEST(ScrollingUV, SlidesAnImagesPatternAndARawImagesTextureWhileTheyShow) {
    Application app;
    auto glitter = app.ActiveScene().CreateNode("glitter");
    auto image = glitter->AddComponent<UiImage>();
    auto scroll = glitter->AddComponent<ScrollingUV>();
    EXPECT_EQ(scroll->uvAnimationRate, glm::vec2(1, 0));
    EXPECT_EQ(scroll->textureName, "_MainTex");
    scroll->uvAnimationRate = {0.5f, -0.25f};
    Frames(app, 60);
    EXPECT_NEAR(image->pattern.offset.x, 0.5f, 1e-3f);
    EXPECT_NEAR(image->pattern.offset.y, -0.25f, 1e-3f);

    // A picture that is off keeps its place; the offset runs on and shows once it is on again.
    image->SetEnabled(false);
    Frames(app, 60);
    EXPECT_NEAR(image->pattern.offset.x, 0.5f, 1e-3f);
    EXPECT_NEAR(scroll->uvOffset.x, 1.0f, 1e-3f);
    image->SetEnabled(true);
    // A paused game holds it still.
    Time::SetScale(0);
    Frames(app, 30);
    Time::SetScale(1);
    EXPECT_NEAR(image->pattern.offset.x, 1.0f, 1e-3f);

    // Another texture or material than the picture has moves nothing.
    scroll->textureName = "_DetailTex";
    Frames(app, 60);
    EXPECT_NEAR(image->pattern.offset.x, 1.0f, 1e-3f);

    auto window = app.ActiveScene().CreateNode("window");
    auto raw = window->AddComponent<RawImage>();
    auto slide = window->AddComponent<ScrollingUV>();
    slide->uvAnimationRate = {0, 2};
    Frames(app, 30);
    EXPECT_NEAR(raw->uvRect.min.y, 1.0f, 1e-3f);
    EXPECT_EQ(raw->uvRect.size, glm::vec2(1, 1));
}

}  // namespace

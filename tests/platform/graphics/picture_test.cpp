// The picture's window: its events reach the application, and it opens only where it can.
#include "platform/picture.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

namespace {

/// A picture and an application that draws into it.
class PictureTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        picture = platform::Picture::Open(540, 960, true, error);
        ASSERT_TRUE(picture) << error;
        app.SetHasPicture(true);
    }
    engine::Application app;
    std::unique_ptr<platform::Picture> picture;
};

TEST_F(PictureTest, WindowEventsReachTheApplicationAndTheInput) {
    picture->SetWindowSize({1080, 960});  // wide: bars left and right of a 540 x 960 picture
    ASSERT_EQ(picture->GameSize(), glm::ivec2(540, 960));
    std::vector<bool> focus, pause;
    auto watchFocus = app.onFocus.Subscribe([&](bool focused) { focus.push_back(focused); });
    auto watchPause = app.onPause.Subscribe([&](bool paused) { pause.push_back(paused); });
    auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 270 + 100;  // 100 pixels into the picture, 60 from the window's top
    press.button.y = 60;
    push(press);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    push(key);
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    for (const auto what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                            SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        window.window.event = static_cast<Uint8>(what);
        push(window);
    }
    EXPECT_TRUE(picture->PumpEvents(app));
    engine::Input::Advance();
    EXPECT_EQ(engine::Input::MousePosition(), glm::vec2(100, 960 - 60));
    EXPECT_TRUE(engine::Input::GetMouseButtonDown());
    EXPECT_TRUE(engine::Input::GetKeyDown("space"));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(pause, (std::vector<bool>{true, false}));
    // A press on the black bars counts at the picture's nearest edge: the stick can start there.
    SDL_Event lift{};
    lift.type = SDL_MOUSEBUTTONUP;
    lift.button.button = SDL_BUTTON_LEFT;
    lift.button.x = 370;
    lift.button.y = 60;
    push(lift);
    picture->PumpEvents(app);
    engine::Input::Advance();
    press.button.x = 20;
    push(press);
    picture->PumpEvents(app);
    engine::Input::Advance();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown());
    EXPECT_EQ(engine::Input::MousePosition(), glm::vec2(0, 960 - 60));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(picture->PumpEvents(app));
    EXPECT_TRUE(app.QuitRequested());
}

TEST(PictureOpening, WithoutADisplaySaysSoInOneLine) {
    // In a process of its own: SDL keeps the driver of an earlier test's window.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-display", 1);
            std::string error;
            auto picture = platform::Picture::Open(540, 960, true, error);
            std::fprintf(stderr, "%s|\n", error.c_str());
            std::exit(!picture && error.starts_with("No display: ") && error.find('\n') == std::string::npos
                          ? 0
                          : 1);
        },
        testing::ExitedWithCode(0), "No display: .*[|]");
}

}  // namespace

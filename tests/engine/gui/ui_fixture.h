#pragma once
#include "engine/gui/canvas.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/ui_system.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace test {

/// An application with one screen canvas of the reference size, driven frame by frame through
/// the pointer as a player would.
struct UiFixture {
    static constexpr double kFrame = 1.0 / 60;

    engine::Application app;
    engine::Ref<engine::Node> canvas;
    engine::Ref<engine::Node> safe;

    explicit UiFixture(glm::ivec2 screen = {720, 1280}) {
        app.SetClock([this] { return clockSeconds; });
        engine::Input::SetScreenSize(screen.x, screen.y);
        canvas = engine::MakeScreenCanvas(app.ActiveScene(), "canvas");
        safe = canvas->Find("safe");
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clockSeconds += kFrame;
            app.Step(kFrame);
        }
    }

    /// A box under `parent` placed by anchor, position and size.
    engine::Ref<engine::Node> Box(const engine::Ref<engine::Node>& parent, std::string name,
                                  glm::vec2 position, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}) {
        auto node = engine::MakeBox(parent, std::move(name));
        node->GetComponent<engine::RectTransform>()->Place(anchor, position, size, glm::vec2(0.5f));
        return node;
    }

    static glm::vec2 Center(const engine::Ref<engine::Node>& node) {
        engine::RebuildLayout();
        return node->GetComponent<engine::RectTransform>()->WorldCenter();
    }

    void Tap(glm::vec2 screen) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, screen);
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, screen);
        Step();
    }
    void Tap(const engine::Ref<engine::Node>& node) { Tap(Center(node)); }

    /// Presses at `from`, moves to `to` in even steps over `frames` frames and lets go.
    void Drag(glm::vec2 from, glm::vec2 to, int frames, bool release = true) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            engine::Input::FeedPointer(
                0, engine::PointerPhase::Move,
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Step();
        }
        if (release) {
            engine::Input::FeedPointer(0, engine::PointerPhase::Up, to);
            Step();
        }
    }

    double clockSeconds = 0;
};

}  // namespace test

// Pointers through hit testing: presses, clicks, drags, groups, masks and flattened boxes.
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_fixture.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Drives interfaces through UiFixture: the tests feed pointers in screen pixels, step, and look at
// clicks, states and positions, going on to tabs, sliders, typed text and scrolling.
// MakePlainButton makes the usual target, a 200 by 100 box that counts into the caller's int by
// reference, so that int must live as long as clicks can come. A tap puts down and up into one
// frame, so tests that look in between feed the phases themselves. On the default screen a unit is
// a pixel and boxes at (0, 0) have their middle at (360, 640).
Ref<Button> MakePlainButton(test::UiFixture& ui, const Ref<Node>& parent, std::string name,
                            glm::vec2 position, int& clicks) {
    auto node = ui.Box(parent, std::move(name), position, {200, 100});
    auto image = node->AddComponent<UiImage>();
    auto button = node->AddComponent<Button>();
    button->targetGraphic = image;
    button->onClick.listeners.SubscribeForever([&clicks] { ++clicks; });
    return button;
}

TEST(Pointer, ATapClicksTheButtonUnderIt) {
    test::UiFixture ui({540, 960});
    int clicks = 0, other = 0;
    auto button = MakePlainButton(ui, ui.safe, "ok", {0, 0}, clicks);
    MakePlainButton(ui, ui.safe, "other", {0, 300}, other);
    // Tapping a node lays out first, since no frame has placed the new buttons yet. At 540 wide
    // the scale is 0.75, so the other button is 300 * 0.75 = 225 pixels higher.
    ui.Tap(button->GetNode());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0);
    ui.Tap({5, 5});  // nothing there
    EXPECT_EQ(clicks, 1);
}

TEST(Pointer, ReleasingElsewhereIsNoClick) {
    test::UiFixture ui;
    int clicks = 0;
    auto button = MakePlainButton(ui, ui.safe, "ok", {0, 0}, clicks);
    const glm::vec2 center = test::UiFixture::Center(button->GetNode());
    // The press gets a frame of its own, because the Pressed state could not be seen with the
    // release in the same frame.
    Input::FeedPointer(0, PointerPhase::Down, center);
    ui.Step();
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    // The button reaches 50 pixels up from its middle, so 400 is well clear of it.
    Input::FeedPointer(0, PointerPhase::Move, center + glm::vec2(0, 400));
    Input::FeedPointer(0, PointerPhase::Up, center + glm::vec2(0, 400));
    ui.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(button->CurrentState(), SelectionState::Pressed);
}

TEST(Pointer, ThePressedLookSinksTheFaceAndComesBack) {
    test::UiFixture ui;
    // The plain button of the other tests is given no pressedContent, so this one needs the themed
    // button.
    auto button = MakeButton(ui.safe, "go", ButtonKind::Go, "Go");
    const auto face = button->pressedContent;
    const glm::vec2 rest = face->anchoredPosition;
    const glm::vec2 center = test::UiFixture::Center(button->GetNode());
    Input::FeedPointer(0, PointerPhase::Down, center);
    ui.Step();
    EXPECT_LT(face->anchoredPosition.y, rest.y);
    Input::FeedPointer(0, PointerPhase::Up, center);
    ui.Step();
    // Compared exactly, as a face that came back slightly off would drift further with each press.
    EXPECT_EQ(face->anchoredPosition, rest);
}

TEST(Pointer, GroupsBlockAndDisable) {
    test::UiFixture ui;
    int below = 0, above = 0;
    MakePlainButton(ui, ui.safe, "below", {0, 0}, below);
    // Made after the first button and so lying over it. Both buttons have their middle at (360,
    // 640), so one tap tells which of them is reached.
    auto cover = ui.Box(ui.safe, "cover", {0, 0}, {400, 400});
    auto top = MakePlainButton(ui, cover, "above", {0, 0}, above);
    auto group = cover->AddComponent<CanvasGroup>();

    ui.Tap({360, 640});
    EXPECT_EQ(above, 1);
    group->interactable = false;
    // The button takes on its Disabled state in a frame, not at the moment the group's flag is
    // set.
    ui.Step();
    EXPECT_EQ(top->CurrentState(), SelectionState::Disabled);
    ui.Tap({360, 640});
    EXPECT_EQ(above, 1);  // hit, but not interactable: the tap stops there
    EXPECT_EQ(below, 0);
    group->blocksRaycasts = false;
    ui.Tap({360, 640});
    EXPECT_EQ(below, 1);  // passes through to what is below
}

TEST(Pointer, HitsSurviveAFlatZScaleButNotAFlatXScale) {
    test::UiFixture ui;
    int clicks = 0;
    auto button = MakePlainButton(ui, ui.safe, "cell", {0, 0}, clicks);
    // A z scale of 0 leaves the box its full area on the screen, but its matrix then has no
    // inverse, so a hit test that relied on inverting it would miss.
    button->GetNode()->SetLocalScale({1, 1, 0});
    ui.Tap({360, 640});
    EXPECT_EQ(clicks, 1);
    // With x at 0 the box has no width left to hit, and the count stays where it was.
    button->GetNode()->SetLocalScale({0, 1, 1});
    ui.Tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST(Pointer, MasksClipWhatTheyHide) {
    test::UiFixture ui;
    auto window = ui.Box(ui.safe, "window", {0, 0}, {200, 200});
    window->AddComponent<Mask>();
    int inside = 0, outside = 0;
    MakePlainButton(ui, window, "inside", {0, 0}, inside);
    MakePlainButton(ui, window, "outside", {0, 400}, outside);
    ui.Tap({360, 640});
    // The outside button does stand at (360, 1040), 300 pixels above the window's top edge at 740,
    // so it is the mask that keeps the tap from it.
    ui.Tap({360, 1040});
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 0);
}

TEST(Pointer, AHandlerThatThrowsIsLoggedAndTheGameGoesOn) {
    test::UiFixture ui;
    int clicks = 0;
    auto button = MakePlainButton(ui, ui.safe, "bad", {0, 0}, clicks);
    // Added after the counting listener, which has therefore run by the time this one throws.
    button->onClick.listeners.SubscribeForever([] { throw Error("the shop is closed"); });
    test::ExpectLoggedError expected("the shop is closed");
    ui.Tap(button->GetNode());
    // The second tap shows that the throw neither stopped the frames nor took the listeners off
    // the button.
    ui.Tap(button->GetNode());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(expected.Count(), 2);
}

/// Counts the layouts of the box it sits on.
class LayoutCounter : public LayoutDriver {
public:
    // Leaves the rectangle as it is, so counting does not alter the layout being counted.
    void BeforeRect(RectTransform&) override { ++layouts; }
    int layouts = 0;
};
ENGINE_REGISTER(LayoutCounter, LayoutDriver);

TEST(Pointer, PointerEventsAfterAPictureLayOutOnlyWhenAHandlerChangedSomething) {
    test::UiFixture ui({540, 960});
    auto counter = ui.Box(ui.safe, "counted", {0, 400}, {10, 10})->AddComponent<LayoutCounter>();
    int clicks = 0, revealedClicks = 0;
    auto button = MakePlainButton(ui, ui.safe, "reveal", {0, 0}, clicks);
    auto revealed = MakePlainButton(ui, ui.safe, "revealed", {0, 300}, revealedClicks);
    const glm::vec2 press = test::UiFixture::Center(button->GetNode());
    const glm::vec2 below = test::UiFixture::Center(revealed->GetNode());
    // Hidden only after its centre was taken, while it still had a place in the layout.
    revealed->GetNode()->SetActive(false);
    button->onClick.listeners.SubscribeForever([&revealed] { revealed->GetNode()->SetActive(true); });
    ui.Step();

    // A thumb on the stick sends a move nearly every frame. The events of a frame meet what the
    // last picture showed, and a frame that draws is laid out for its picture only.
    const auto frame = [&ui] {
        // With a picture to come, the step leaves the layout to BuildDrawList. The flag goes back
        // to false afterwards so that plain steps run as they do without a picture.
        ui.app.SetHasPicture(true);
        ui.Step();
        UiSystem::Get().BuildDrawList();
        ui.app.SetHasPicture(false);
    };
    frame();
    counter->layouts = 0;
    // At 540 wide the button reaches 75 pixels to each side, so 150 misses it and no handler runs
    // during the drag.
    const glm::vec2 from = press + glm::vec2(150, 0);
    Input::FeedPointer(0, PointerPhase::Down, from);
    frame();
    for (int i = 1; i <= 10; ++i) {
        Input::FeedPointer(0, PointerPhase::Move, from + glm::vec2(0, 20 * i));
        frame();
    }
    Input::FeedPointer(0, PointerPhase::Up, from + glm::vec2(0, 200));
    frame();
    // One press, ten moves and one release are 12 frames with one layout each. Laying out for the
    // events as well would double that.
    EXPECT_EQ(counter->layouts, 12);
    // A frame that was to draw and did not leaves its layout to the start of the next one.
    ui.app.SetHasPicture(true);
    ui.Step();
    EXPECT_EQ(counter->layouts, 12);
    // Makes up the layout the last step put off, then puts off its own, so the count rises by one
    // and not by two.
    ui.Step();
    EXPECT_EQ(counter->layouts, 13);
    ui.app.SetHasPicture(false);
    // Without a picture, code may change the interface between frames: the events lay it out.
    ui.Step();
    counter->layouts = 0;
    Input::FeedPointer(0, PointerPhase::Down, from);
    ui.Step();
    // One layout before the press is dealt with and one for the frame itself.
    EXPECT_EQ(counter->layouts, 2);
    Input::FeedPointer(0, PointerPhase::Up, from);
    ui.Step();

    // A handler changes the interface: the next event of the same frame finds what it revealed.
    Input::FeedPointer(0, PointerPhase::Down, below);
    Input::FeedPointer(0, PointerPhase::Up, below);
    ui.Step();
    EXPECT_EQ(revealedClicks, 0) << "hidden until the other button is clicked";
    // The order matters: the first tap's click shows the second button, which must be laid out
    // before pointer 1 comes down on it in the same frame.
    Input::FeedPointer(0, PointerPhase::Down, press);
    Input::FeedPointer(0, PointerPhase::Up, press);
    Input::FeedPointer(1, PointerPhase::Down, below);
    Input::FeedPointer(1, PointerPhase::Up, below);
    ui.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(revealedClicks, 1);
}

/// Calls a handler by name, as content binds buttons.
class Counter : public Component {
public:
    // Content knows the method by this string alone, so renaming it breaks the bindings that use
    // it.
    static void Describe(TypeInfo<Counter>& type) { type.Handler("Count", &Counter::Count); }
    void Count() { ++count; }
    int count = 0;
};
ENGINE_REGISTER(Counter, Component);

TEST(Button, CallsTheHandlersThatContentBindsAndSaysWhichIsMissing) {
    test::UiFixture ui;
    int clicks = 0;
    auto button = MakePlainButton(ui, ui.safe, "bound", {0, 0}, clicks);
    auto counter = ui.safe->AddChild("counter")->AddComponent<Counter>();
    button->onClick.calls = {{counter->GetNode(), "", "Count"}};
    ui.Tap(button->GetNode());
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(clicks, 1);  // the listeners that code added still hear it
    // Binding an unknown name is quiet. The handler is looked up when the click comes, so the
    // expectation can still be set up after this line.
    button->onClick.calls = {{counter->GetNode(), "", "Vanish"}};
    test::ExpectLoggedError expected("has no handler 'Vanish'");
    ui.Tap(button->GetNode());
    EXPECT_EQ(expected.Count(), 1);
}

TEST(Toggle, AndTabsSwitchByClicks) {
    test::UiFixture ui;
    auto strip = MakeTabStrip(ui.safe, "tabs", {"One", "Two", "Three"});
    std::vector<int> heard;
    auto subscription = strip->onTabChanged.Subscribe([&](int index) { heard.push_back(index); });
    ui.Tap(strip->tabs[2]->GetNode());
    ui.Tap(strip->tabs[2]->GetNode());  // the chosen tab stays chosen
    ui.Tap(strip->tabs[1]->GetNode());
    // Three taps give two entries, because tapping the chosen tab again is no change.
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));
    EXPECT_EQ(strip->Active(), 1);
    EXPECT_FALSE(strip->tabs[2]->isOn);
    EXPECT_TRUE(strip->tabs[1]->isOn);
}

TEST(Slider, FollowsThePointerAlongItsTrack) {
    test::UiFixture ui;
    // The track runs from 160 to 560 pixels, so 460 is (460 - 160) / 400 = 0.75 along, and 100
    // lies 60 pixels off its left end.
    auto root = ui.Box(ui.safe, "slider", {0, 0}, {400, 40});
    root->AddComponent<UiImage>();
    auto fill = MakeBox(root, "fill");
    fill->GetComponent<RectTransform>()->Stretch();
    auto slider = root->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> heard;
    auto subscription = slider->onValueChanged.Subscribe([&](float value) { heard.push_back(value); });
    ui.Tap({360 + 100, 640});  // three quarters along: 7.5, rounded to the even 8
    EXPECT_EQ(slider->Value(), 8);
    // The moves go to 370, 280, 190 and 100. Past the end the value stops at minValue instead of
    // going below it.
    ui.Drag({360 + 100, 640}, {100, 640}, 4);  // dragged off the left end
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(heard.front(), 8);
    EXPECT_EQ(heard.back(), 0);
    ui.Step();
    // The fill shows the value by its right anchor, a share of the track from 0 to 1, so the
    // minimum leaves it no width.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0);
}

TEST(InputField, TakesTypedTextUntilReturn) {
    test::UiFixture ui;
    auto root = ui.Box(ui.safe, "name", {0, 0}, {400, 88});
    root->AddComponent<UiImage>();
    auto shown = MakeLabel(root, "text", "", 28);
    auto field = root->AddComponent<InputField>();
    field->textComponent = shown;
    field->characterLimit = 5;
    std::string ended;
    auto subscription = field->onEndEdit.Subscribe([&](const std::string& text) { ended = text; });
    ui.Tap(root);
    EXPECT_TRUE(field->IsFocused());
    Input::FeedText("Zoë");
    ui.Step();
    // Three letters are in and the limit is five, so m and b are taken and the rest is dropped.
    // The ë is two bytes long, so a limit in bytes would have stopped after m.
    Input::FeedText("mbies");
    ui.Step();
    EXPECT_EQ(field->text, "Zoëmb");  // five letters, not five bytes
    Input::FeedKey("backspace", true);
    ui.Step();
    Input::FeedKey("backspace", false);
    Input::FeedKey("return", true);
    // Return ends the edit: the focus goes, onEndEdit gets the final text and the label shows the
    // same.
    ui.Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "Zoëm");
    EXPECT_EQ(shown->text, "Zoëm");
}

// A list of fifty rows in a 600 by 800 holder. On the default screen it spans 240 to 1040 in
// height, so the tests' pointers at 500, 640 and 800 land inside it.
struct ListFixture : test::UiFixture {
    Ref<ScrollRect> list;
    int rowClicks = 0;
    ListFixture() {
        auto holder = Box(safe, "holder", {0, 0}, {600, 800});
        list = MakeScrollList(holder, "list", 10);
        list->GetNode()->GetComponent<RectTransform>()->Stretch();
        for (int i = 0; i < 50; ++i) {
            // The listener captures this, so the fixture must stay where it was built. The rows
            // share one count, which tells that a row was clicked but not which.
            auto row = MakeListRow(list->content->GetNode(), "row" + std::to_string(i), "Row", "detail");
            row->AddComponent<Button>()->onClick.listeners.SubscribeForever([this] { ++rowClicks; });
        }
        Step();
    }
    // 0 at the top of the list and growing as it scrolls towards its end.
    float ContentY() const { return list->content->anchoredPosition.y; }
};

TEST(ScrollRect, DragsWithInertiaAndNoRowIsClicked) {
    ListFixture ui;
    // The press lands on a row, but once it has become a drag its release must not count as a
    // click.
    ui.Drag({360, 500}, {360, 800}, 10);
    EXPECT_EQ(ui.rowClicks, 0);
    const float released = ui.ContentY();
    EXPECT_GT(released, 250);
    ui.Step(10);
    EXPECT_GT(ui.ContentY(), released + 20);  // coasting
    ui.Step(300);
    const float settled = ui.ContentY();
    ui.Step(10);
    // Exact equality: the speed has to reach zero, as a list that merely slowed down would still
    // creep.
    EXPECT_EQ(ui.ContentY(), settled);  // and stopping
    ui.Tap({360, 640});
    EXPECT_EQ(ui.rowClicks, 1);  // a tap still clicks a row
}

TEST(ScrollRect, SpringsBackPastTheEndsAndTheWheelStopsAtThem) {
    ListFixture ui;
    ui.Drag({360, 800}, {360, 500}, 10);  // pulls the top down past its end
    EXPECT_LT(ui.ContentY(), 0);
    EXPECT_GT(ui.ContentY(), -300);  // elastic: it gives less than the pointer moved
    ui.Step(120);
    EXPECT_NEAR(ui.ContentY(), 0, 0.5f);
    Input::FeedWheel(-3);
    // A negative wheel moves down the list, so -3 raises the content by three times the
    // sensitivity.
    ui.Step();
    EXPECT_NEAR(ui.ContentY(), 3 * ui.list->scrollSensitivity, 0.01f);
    Input::FeedWheel(1000);
    // Far more than the list's length, yet it stands at the end after one frame, without the
    // stretch that a drag has.
    ui.Step();
    EXPECT_NEAR(ui.ContentY(), 0, 0.01f);
    // Runs against ContentY: 1 is the top of the list and 0 its bottom.
    EXPECT_FLOAT_EQ(ui.list->NormalizedPosition().y, 1);
    ui.list->SetNormalizedPosition({0, 0});
    Input::FeedWheel(-1000);
    ui.Step();
    EXPECT_NEAR(ui.list->NormalizedPosition().y, 0, 1e-4f);
}

}  // namespace

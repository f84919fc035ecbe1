/*
 * Fits the interface to the window and to the boxes around it, next to small helpers for labels,
 * icons and text case. SafeAreaContainer turns the safe area, less the banner, into anchors and
 * keeps the result in one shared state, which ExpandOverSafeArea reads to reach back over the
 * margins. BannerAdAreaController makes the containers of its scene compute again when the banner
 * changes. LayoutSentinel passes its size changes on to the components registered with it, and
 * CameraFrame keeps a camera's render texture at the size of its box on screen.
 */
#include "ui/layout/layout_helpers.h"

#include "core/util.h"
#include "engine/base/log.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "services/outside_services.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

ENGINE_REGISTER(SafeAreaContainer, engine::Component);
ENGINE_REGISTER(ExpandOverSafeArea, engine::Component);
ENGINE_NOT_IN_THIS_GAME(
    ExpandOverSafeArea,
    "a desktop window has no notch or rounded corners: its safe area is the whole window");
ENGINE_REGISTER(CanvasPlatform, engine::Component);
ENGINE_REGISTER(LayoutSentinel, engine::Component);
ENGINE_REGISTER(ClampedStretch, engine::Component);
ENGINE_REGISTER(LayoutScaler, engine::Component);
ENGINE_NOT_IN_THIS_GAME(
    LayoutScaler,
    "the canvas scaler fits every screen to its width or height; no panel scales itself beside it");
ENGINE_REGISTER(PatternAspectRatioSetter, engine::Component);
ENGINE_REGISTER(PatternSlider, engine::Component);
void BannerAdAreaController::Describe(engine::TypeInfo<BannerAdAreaController>& type) {
    type.Implements<IBannerAdArea>();
}

ENGINE_REGISTER(BannerAdAreaController, engine::Component);
ENGINE_REGISTER(CameraFrame, engine::Component);

namespace {

// One state serves the whole program, so with several containers the last one to compute wins.
// Until then it holds a 720 by 1280 rectangle and full anchors, and calculated tells these
// defaults from a real result.
struct SafeAreaState {
    bool calculated = false;
    glm::vec2 rectMin{0}, rectMax{720, 1280};
    glm::vec2 anchorMin{0}, anchorMax{1};
    engine::Ref<engine::Canvas> canvas;
};

SafeAreaState& Shared() {
    static SafeAreaState state;
    return state;
}

/// The nearest sentinel on the node or above it.
engine::Ref<LayoutSentinel> FindSentinel(engine::Node& node) {
    // The search starts at the node itself, so a sentinel beside the component is found before one
    // further up.
    for (engine::Ref<engine::Node> at(&node); at; at = at->Parent())
        if (auto sentinel = at->GetComponent<LayoutSentinel>()) return sentinel;
    return {};
}

}  // namespace

void SetLabel(const engine::Ref<engine::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void ShowPart(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetIcon(const engine::Ref<engine::UiImage>& image, const std::string& icon, glm::vec4 color,
             float scale) {
    if (!image) return;
    image->icon = icon;
    image->color = color;
    image->Owner().SetLocalScale(glm::vec3(scale));
}

std::string UpperCase(std::string text) {
    // The cast matters: toupper is undefined for negative values other than EOF, and a plain char
    // may be negative for text beyond ASCII.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string LowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void SafeAreaContainer::Describe(engine::TypeInfo<SafeAreaContainer>& type) {
    type.Field("rectPanel", &SafeAreaContainer::rectPanel);
    type.Field("canvas", &SafeAreaContainer::canvas);
    type.Field("testOverride", &SafeAreaContainer::testOverride);
}

// Answers the safe area as fractions of the screen and stores it for the static getters. The
// banner heights are in screen pixels, like the area itself.
void SafeAreaContainer::ComputeSafeRatio(glm::vec2& anchorsMin, glm::vec2& anchorsMax, bool testOverride,
                                         float bannerHeightTop, float bannerHeightBottom) {
    const glm::vec2 screen(engine::Screen::Size());
    engine::UiRect area = engine::Screen::SafeArea();
    SafeAreaState& state = Shared();
    // Without a usable size the caller gets full anchors and the shared state stays as it was.
    // Before the first success calculated is thus still false, and OnUpdate tries again each
    // frame.
    if (!std::isfinite(area.size.x) || !std::isfinite(area.size.y) || screen.x <= 0 || screen.y <= 0) {
        anchorsMin = {0, 0};
        anchorsMax = {1, 1};
        return;
    }
    state.calculated = true;
    // The area is a corner and a size, so on a screen 1000 pixels high it runs from 25 to 964.
    if (testOverride) area = {{0, 0.025f * screen.y}, {screen.x, 0.939f * screen.y}};
    // Moving the lower edge alone would push the top up as well, so the height loses the bottom
    // banner too. With the test area above and a banner of 100 pixels the edges become 125 and
    // 964, the anchors 0.125 and 0.964.
    area.min.y += bannerHeightBottom;
    area.size.y -= bannerHeightBottom + bannerHeightTop;
    anchorsMin = area.min / screen;
    anchorsMax = area.Max() / screen;
    state.anchorMin = anchorsMin;
    state.anchorMax = anchorsMax;
    state.rectMin = area.min;
    state.rectMax = area.Max();
}

bool SafeAreaContainer::SafeAreaCalculated() {
    return Shared().calculated;
}
glm::vec2 SafeAreaContainer::SafeRectMin() {
    return Shared().rectMin;
}
glm::vec2 SafeAreaContainer::SafeRectMax() {
    return Shared().rectMax;
}
glm::vec2 SafeAreaContainer::SafeAreaAnchorMin() {
    return Shared().anchorMin;
}
glm::vec2 SafeAreaContainer::SafeAreaAnchorMax() {
    return Shared().anchorMax;
}
engine::Ref<engine::Canvas> SafeAreaContainer::CurrentCanvas() {
    return Shared().canvas;
}
void SafeAreaContainer::ResetStatics() {
    Shared() = SafeAreaState{};
}

// An unset panel falls back to the node's own box, an unset canvas to the nearest one at or above
// the node. Both have to be settled before SetSafeArea, which publishes the canvas and writes the
// anchors.
void SafeAreaContainer::OnCreate() {
    if (!rectPanel) rectPanel = Owner().GetComponent<engine::RectTransform>();
    if (!canvas)
        for (engine::Ref<engine::Node> at(&Owner()); at && !canvas; at = at->Parent())
            canvas = at->GetComponent<engine::Canvas>();
    SetSafeArea();
}

void SafeAreaContainer::OnUpdate() {
    // A desktop window that changes size changes the banner's share of it too.
    if (!Shared().calculated || engine::Screen::Size() != appliedScreen) SetSafeArea();
}

void SafeAreaContainer::SetSafeArea() {
    Shared().canvas = canvas;
    appliedScreen = engine::Screen::Size();
    // The height stays in pixels here because ComputeSafeRatio divides by the screen size.
    const float banner = bannerActive ? static_cast<float>(BannerAdAreaController::BannerAdAreaHeight()) : 0;
    glm::vec2 low, high;
    ComputeSafeRatio(low, high, testOverride, 0, banner);
    if (!rectPanel) return;
    rectPanel->anchorMin = low;
    rectPanel->anchorMax = high;
}

void ExpandOverSafeArea::Describe(engine::TypeInfo<ExpandOverSafeArea>& type) {
    type.Requires<engine::RectTransform>();
    type.Field("AddOneMorePixel", &ExpandOverSafeArea::AddOneMorePixel);
}

void ExpandOverSafeArea::OnEnable() {
    Apply();
}

void ExpandOverSafeArea::OnLateUpdate() {
    if (Owner().Parent() != lastParent) Apply();
}

// Undoes the inset of a parent that fills the safe area: the box stretches over that parent and
// its offsets reach out by the margins.
void ExpandOverSafeArea::Apply() {
    lastParent = Owner().Parent();
    auto canvas = SafeAreaContainer::CurrentCanvas();
    if (!canvas) return;
    auto box = Owner().GetComponent<engine::RectTransform>();
    auto canvasBox = canvas->GetNode()->GetComponent<engine::RectTransform>();
    if (!box || !canvasBox) return;
    // The safe rectangle is in pixels and the offsets in canvas units. At scale factor 2, on a 720
    // by 1400 canvas with a safe rectangle from (0, 100) to (1440, 2700), the vertical offsets are
    // -50 below and 1400 - 1350 = 50 above.
    const float k = canvas->ScaleFactor() > 0 ? 1 / canvas->ScaleFactor() : 1;
    const float e = AddOneMorePixel ? 1.0f : 0.0f;
    const glm::vec2 size = canvasBox->Size();
    const glm::vec2 low = SafeAreaContainer::SafeRectMin(), high = SafeAreaContainer::SafeRectMax();
    box->anchorMin = {0, 0};
    box->anchorMax = {1, 1};
    box->SetOffsetMin({-k * low.x - e, -k * low.y - e});
    box->SetOffsetMax({size.x - k * high.x + e, size.y - k * high.y + e});
}

void CanvasPlatform::Describe(engine::TypeInfo<CanvasPlatform>& type) {
    type.Requires<engine::CanvasScaler>();
}

void CanvasPlatform::OnCreate() {
    scaler = Owner().GetComponent<engine::CanvasScaler>();
    Apply();
}

void CanvasPlatform::OnUpdate() {
    const glm::ivec2 screen = engine::Screen::Size();
    if (screen.x != lastWidth || screen.y != lastHeight) Apply();
}

void CanvasPlatform::Apply() {
    const glm::ivec2 screen = engine::Screen::Size();
    // Noted before the early return, so a window of no height is handled once and the next real
    // size still counts as a change.
    lastWidth = screen.x;
    lastHeight = screen.y;
    if (!scaler || screen.y <= 0) return;
    // 9:16 and narrower match the width; wider screens (tablets) the height.
    scaler->matchWidthOrHeight =
        static_cast<float>(screen.x) / static_cast<float>(screen.y) <= 0.5625f ? 0.0f : 1.0f;
}

float LayoutSentinel::Width() const {
    auto box = Owner().GetComponent<engine::RectTransform>();
    return box ? box->Size().x : 0;
}

float LayoutSentinel::Height() const {
    auto box = Owner().GetComponent<engine::RectTransform>();
    return box ? box->Size().y : 0;
}

// A component joins once and a repeat is ignored. The newcomer is notified inside this call, so it
// must have its own fields ready before it registers.
void LayoutSentinel::Register(engine::Component& listener) {
    const engine::Ref<engine::Component> held(&listener);
    if (std::find(children.begin(), children.end(), held) != children.end()) return;
    children.push_back(held);
    if (auto* hearing = dynamic_cast<ILayoutListener*>(&listener)) hearing->NotifyLayoutChange();
}

void LayoutSentinel::Unregister(engine::Component& listener) {
    std::erase(children, engine::Ref<engine::Component>(&listener));
}

bool LayoutSentinel::Arrange(engine::RectTransform& self) {
    if (self.Size() == lastSize) return false;
    // Stored before the listeners are called, so a nested call at the same size ends at the check
    // above.
    lastSize = self.Size();
    std::erase_if(children, [](const engine::Ref<engine::Component>& child) { return !child; });
    // The loop runs over a copy because a listener may register or unregister during its callback,
    // which would invalidate iterators into children.
    const auto listeners = children;
    for (const auto& child : listeners)
        if (auto* hearing = dynamic_cast<ILayoutListener*>(child.Get())) hearing->NotifyLayoutChange();
    return false;
}

void ClampedStretch::Describe(engine::TypeInfo<ClampedStretch>& type) {
    type.Requires<engine::RectTransform>();
    type.Field("LimitMinWidth", &ClampedStretch::LimitMinWidth);
    type.Field("MinWidth", &ClampedStretch::MinWidth);
    type.Field("LimitMaxWidth", &ClampedStretch::LimitMaxWidth);
    type.Field("MaxWidth", &ClampedStretch::MaxWidth);
    type.Field("LimitMinHeight", &ClampedStretch::LimitMinHeight);
    type.Field("MinHeight", &ClampedStretch::MinHeight);
    type.Field("LimitMaxHeight", &ClampedStretch::LimitMaxHeight);
    type.Field("MaxHeight", &ClampedStretch::MaxHeight);
}

void ClampedStretch::OnCreate() {
    // Taken before Register, which calls NotifyLayoutChange at once: sizeDelta is overwritten from
    // then on, and the limits are worked out from this first value.
    restDelta = Owner().GetComponent<engine::RectTransform>()->sizeDelta;
    parent = FindSentinel(Owner());
    if (!parent) {
        Util::Panic("ClampedStretch doesn't have a LayoutSentinel parent!");
        return;
    }
    parent->Register(*this);
}

void ClampedStretch::OnDestroy() {
    if (parent) parent->Unregister(*this);
}

void ClampedStretch::NotifyLayoutChange() {
    auto box = Owner().GetComponent<engine::RectTransform>();
    // The sentinel hears of its new size before its children are laid out: this box's size
    // follows from the parent's new one.
    auto parentNode = Owner().Parent();
    auto parentBox =
        parentNode ? parentNode->GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
    const glm::vec2 parentSize = parentBox ? parentBox->Size() : box->Size();
    const glm::vec2 span = (box->anchorMax - box->anchorMin) * parentSize;
    // From the box's own stretch, so that a parent that grows again is followed again.
    glm::vec2 size = span + restDelta;
    bool changed[2] = {false, false};
    // The upper limit is applied last and wins if the two cross: with a lowest of 300 and a
    // highest of 200, a value of 250 ends at 200.
    const auto limit = [](float& value, bool low, float lowest, bool top, float highest, bool& moved) {
        if (low && value < lowest) value = lowest, moved = true;
        if (top && value > highest) value = highest, moved = true;
    };
    limit(size.x, LimitMinWidth, MinWidth, LimitMaxWidth, MaxWidth, changed[0]);
    limit(size.y, LimitMinHeight, MinHeight, LimitMaxHeight, MaxHeight, changed[1]);
    // Only a limited axis departs from its rest delta. With a parent 600 wide, full stretch and a
    // rest delta of -40, the width is 560; a MaxWidth of 500 makes the delta 500 - 600 = -100.
    // When the parent shrinks to 500, the width is 460 and the delta returns to -40.
    for (int axis = 0; axis < 2; ++axis)
        box->sizeDelta[axis] = changed[axis] ? size[axis] - span[axis] : restDelta[axis];
}

void LayoutScaler::Describe(engine::TypeInfo<LayoutScaler>& type) {
    type.Requires<engine::RectTransform>();
    type.Field("ReferenceWidth", &LayoutScaler::ReferenceWidth);
    type.Field("ReferenceHeight", &LayoutScaler::ReferenceHeight);
    type.Field("Inverse", &LayoutScaler::Inverse);
    type.Field("ClampScale", &LayoutScaler::ClampScale);
    type.Field("ScalingMin", &LayoutScaler::ScalingMin);
    type.Field("ScalingMax", &LayoutScaler::ScalingMax);
}

void LayoutScaler::OnCreate() {
    if (ReferenceWidth != 0 && ReferenceHeight != 0)
        Util::Panic(
            "LayoutScaler can't use both Width and Height as reference! Pick one, and the other one needs to "
            "be "
            "zero.");
    parent = FindSentinel(Owner());
    if (!parent) {
        Util::Panic("LayoutScaler doesn't have a WidthSentinel parent!");
        return;
    }
    // The parent has to be set by now, since NotifyLayoutChange runs inside this call and reads it
    // unchecked.
    parent->Register(*this);
}

void LayoutScaler::OnDestroy() {
    if (parent) parent->Unregister(*this);
}

// Scales the node by the sentinel's size over the reference, the width going first. A sentinel 900
// wide with a reference of 720 gives 1.25, or 0.8 with Inverse. With both references zero the
// scale is left alone.
void LayoutScaler::NotifyLayoutChange() {
    float ratio;
    if (ReferenceWidth != 0)
        ratio = parent->Width() / ReferenceWidth;
    else if (ReferenceHeight != 0)
        ratio = parent->Height() / ReferenceHeight;
    else
        return;
    if (Inverse) ratio = 1 / ratio;
    // Clamped after the inversion, so the limits hold for the final scale. std::clamp requires
    // that ScalingMin is not above ScalingMax.
    if (ClampScale) ratio = std::clamp(ratio, ScalingMin, ScalingMax);
    Owner().SetLocalScale(glm::vec3(ratio));
}

// Rounds the box to whole pixels and, if a side passes 2048, shrinks it in proportion: 4096 by
// 1024 becomes 2048 by 512.
std::optional<glm::ivec2> CameraFrameTextureSize(glm::vec2 onScreen) {
    int width = static_cast<int>(std::nearbyint(onScreen.x));
    int height = static_cast<int>(std::nearbyint(onScreen.y));
    if (width > 2048 || height > 2048) {
        const float ratio = static_cast<float>(width) / static_cast<float>(height);
        if (width > height) {
            // Truncation can leave a very flat box without height: 5000 by 1 gives 2048 / 5000,
            // which becomes 0 and is refused below.
            height = static_cast<int>(2048 / ratio);
            width = 2048;
        } else {
            width = static_cast<int>(ratio * 2048);
            height = 2048;
        }
    }
    // A box less than a pixel either way makes no texture (and no shape to keep).
    if (width < 1 || height < 1) return std::nullopt;
    return glm::ivec2(width, height);
}

void PatternAspectRatioSetter::Describe(engine::TypeInfo<PatternAspectRatioSetter>& type) {
    type.Requires<engine::RectTransform>();
    type.Requires<engine::UiImage>();
}

bool PatternAspectRatioSetter::Arrange(engine::RectTransform& self) {
    const glm::vec2 size = self.Size();
    if (size == lastSize) return false;
    lastSize = size;
    // A box of no width has no shape to keep yet.
    if (size.x <= 0) return false;
    // Height over width: a box of 200 by 100 gives 0.5.
    if (auto image = Owner().GetComponent<engine::UiImage>()) image->pattern.aspect = size.y / size.x;
    return false;
}

void PatternSlider::Describe(engine::TypeInfo<PatternSlider>& type) {
    type.Requires<engine::UiImage>();
    type.Field("Speed", &PatternSlider::Speed);
}

void PatternSlider::OnCreate() {
    myGraphic = Owner().GetComponent<engine::UiImage>();
}

void PatternSlider::OnUpdate() {
    // Unscaled time keeps the pattern moving while the game's time is slowed or stopped.
    position += Speed * engine::Time::UnscaledDelta();
    // Each axis is kept between -1 and 1 by stepping back one whole unit: 0.98 plus 0.05 becomes
    // 0.03. At most one unit comes off per frame, so the range holds as long as a frame's step is
    // no larger than 1.
    for (int axis = 0; axis < 2; ++axis) {
        if (position[axis] > 1) position[axis] -= 1;
        if (position[axis] < -1) position[axis] += 1;
    }
    if (myGraphic) myGraphic->pattern.offset = position;
}

int BannerAdAreaController::BannerAdAreaHeight() {
    return static_cast<int>(std::lround(OutsideServices::Current().interstitials->BannerHeight()));
}

void BannerAdAreaController::OnCreate() {
    Reserve(false);
}

void BannerAdAreaController::ShowBannerAd() {
    shown = true;
    Reserve(true);
}

void BannerAdAreaController::HideBannerAd() {
    shown = false;
    Reserve(false);
}

void BannerAdAreaController::Reserve(bool active) {
    // The strip itself: the banner's height in canvas units along the screen's foot.
    if (auto box = Owner().GetComponent<engine::RectTransform>()) {
        engine::Ref<engine::Canvas> canvas;
        for (engine::Ref<engine::Node> at(&Owner()); at && !canvas; at = at->Parent())
            canvas = at->GetComponent<engine::Canvas>();
        // The banner is measured in pixels and sizeDelta in canvas units: 100 pixels at scale
        // factor 2 are 50 units. Without a canvas or a positive factor the pixels are used as they
        // are.
        const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
        box->anchorMin = {0, 0};
        box->anchorMax = {1, 0};
        box->pivot = {0.5f, 0};
        box->anchoredPosition = {0, 0};
        box->sizeDelta = {0, active ? static_cast<float>(BannerAdAreaHeight()) / scale : 0};
    }
    engine::Scene& scene = Owner().GetScene();
    // The search goes through the scene's roots because the containers need not lie under this
    // node. Each gets the flag before SetSafeArea, which depends on it.
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        for (const auto& container : scene.Root(i)->GetComponentsInChildren<SafeAreaContainer>(true)) {
            container->SetBannerActive(active);
            container->SetSafeArea();
        }
}

void CameraFrame::Describe(engine::TypeInfo<CameraFrame>& type) {
    type.Field("boundCamera", &CameraFrame::boundCamera);
    type.Field("fieldOfView", &CameraFrame::fieldOfView);
    type.Field("horizontalFOV", &CameraFrame::horizontalFOV);
}

void CameraFrame::OnCreate() {
    rectTransform = Owner().GetComponent<engine::RectTransform>();
    rawImage = Owner().GetComponent<engine::RawImage>();
    if (!boundCamera) {
        engine::LogError("CameraFrame has 'boundCamera' unbound!");
        SetEnabled(false);
        return;
    }
    if (!rawImage || !rectTransform) {
        engine::LogError("CameraFrame doesn't have a RawImage component!");
        SetEnabled(false);
        return;
    }
    CheckTexture();
}

void CameraFrame::OnLateUpdate() {
    CheckTexture();
}

void CameraFrame::CheckTexture() {
    if (!rectTransform || !rawImage || !boundCamera) return;
    // A screen canvas's world space is the screen's pixels.
    const auto corners = rectTransform->WorldCorners();
    const auto size = CameraFrameTextureSize({corners[3].x - corners[0].x, corners[1].y - corners[0].y});
    // A box with no usable size keeps the texture it had.
    if (!size) return;
    // One pixel of difference is tolerated, so slight jitter does not build a new texture each
    // frame. The comparison is with the texture itself, so slow growth still adds up: from 500
    // wide, 501 is ignored and 502 rebuilds.
    if (renderTexture && std::abs(renderTexture->Size().x - size->x) <= 1 &&
        std::abs(renderTexture->Size().y - size->y) <= 1)
        return;
    // The image and the camera must both get the new texture, or the image would show one the
    // camera no longer draws to.
    renderTexture = std::make_shared<engine::RenderTexture>(*size);
    rawImage->renderTexture = renderTexture;
    engine::LogDebug("renderTexture size: {}, {}", size->y, size->x);
    boundCamera->targetTexture = renderTexture;
    const float aspect = static_cast<float>(size->x) / static_cast<float>(size->y);
    // With horizontalFOV the angle is divided by the aspect: 60 on a 1000 by 500 texture becomes
    // 30. It is set only on a rebuild, so a later change of either field waits for the next one.
    boundCamera->fieldOfView = horizontalFOV ? fieldOfView / aspect : fieldOfView;
}

}  // namespace game

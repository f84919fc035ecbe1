#pragma once
#include "engine/gui/layout.h"
#include "engine/scene/component.h"
#include "flow/feedback/run_screens.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class RawImage;
class RenderTexture;
class CanvasScaler;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// Filling the parts of a view: each leaves a part that the template does not have alone.

void SetLabel(const engine::Ref<engine::UiText>& label, std::string text);
void ShowPart(const engine::Ref<engine::Node>& node, bool shown);
/// An icon in its colour, at its scale.
void SetIcon(const engine::Ref<engine::UiImage>& image, const std::string& icon, glm::vec4 color,
             float scale);
std::string UpperCase(std::string text);
std::string LowerCase(std::string text);

/// Keeps a panel inside the screen's safe area (out of the notch and the rounded corners) and,
/// while a banner advertisement shows, above the banner. The last computed area is shared: the
/// joystick, the off-screen indicators and the tooltips read it.
class SafeAreaContainer : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SafeAreaContainer>& type);

    engine::Ref<engine::RectTransform> rectPanel;
    engine::Ref<engine::Canvas> canvas;
    /// Uses a fixed test area instead of the device's.
    bool testOverride = false;

    bool BannerActive() const { return bannerActive; }
    void SetBannerActive(bool active) { bannerActive = active; }
    /// Computes the area again and fits the panel to it.
    void SetSafeArea();

    /// The safe area's anchors on a screen, less the banners at the top and the bottom (screen
    /// pixels); records the area for every reader.
    static void ComputeSafeRatio(glm::vec2& anchorsMin, glm::vec2& anchorsMax, bool testOverride,
                                 float bannerHeightTop, float bannerHeightBottom);
    static bool SafeAreaCalculated();
    /// The area in screen pixels, (0, 0) to (720, 1280) until it is first computed.
    static glm::vec2 SafeRectMin();
    static glm::vec2 SafeRectMax();
    static glm::vec2 SafeAreaAnchorMin();
    static glm::vec2 SafeAreaAnchorMax();
    /// The canvas of the container that last fitted its panel.
    static engine::Ref<engine::Canvas> CurrentCanvas();
    /// Forgets the area (a new screen, a test).
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool bannerActive = false;
    glm::ivec2 appliedScreen{0};
};

/// Lets a child of a safe-area panel (a background) reach past the safe area to the screen's
/// edges, one canvas unit beyond each by default.
class ExpandOverSafeArea : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ExpandOverSafeArea>& type);
    bool AddOneMorePixel = true;
    void Apply();

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Node> lastParent;
};

/// Scales the canvas by the screen's width on shapes of 9:16 and narrower, by its height on wider
/// ones (tablets).
class CanvasPlatform : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CanvasPlatform>& type);
    void Apply();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::CanvasScaler> scaler;
    int lastWidth = 0, lastHeight = 0;
};

/// What hears that a `LayoutSentinel` above it changed its size.
class ILayoutListener {
public:
    virtual ~ILayoutListener() = default;
    virtual void NotifyLayoutChange() = 0;
};

/// Tells its listening children whenever its box changes size.
class LayoutSentinel : public engine::LayoutDriver {
public:
    static void Describe(engine::TypeInfo<LayoutSentinel>&) {}
    float Width() const;
    float Height() const;
    /// Adds and notifies at once a listener that is not yet registered.
    void Register(engine::Component& listener);
    void Unregister(engine::Component& listener);
    bool Arrange(engine::RectTransform& self) override;

private:
    std::vector<engine::Ref<engine::Component>> children;
    glm::vec2 lastSize{-1};
};

/// A box that stretches with its parent but keeps within a smallest and a largest size.
class ClampedStretch : public engine::Component, public ILayoutListener {
public:
    static void Describe(engine::TypeInfo<ClampedStretch>& type);
    bool LimitMinWidth = false;
    float MinWidth = 0;
    bool LimitMaxWidth = false;
    float MaxWidth = 0;
    bool LimitMinHeight = false;
    float MinHeight = 0;
    bool LimitMaxHeight = false;
    float MaxHeight = 0;
    void NotifyLayoutChange() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<LayoutSentinel> parent;
    glm::vec2 restDelta{0};
};

/// Scales its box uniformly by the sentinel's width (or height) against a reference, so that a
/// group designed for one size keeps its proportions on others.
class LayoutScaler : public engine::Component, public ILayoutListener {
public:
    static void Describe(engine::TypeInfo<LayoutScaler>& type);
    float ReferenceWidth = 0;
    float ReferenceHeight = 0;
    bool Inverse = false;
    bool ClampScale = false;
    float ScalingMin = 0.5f;
    float ScalingMax = 2;
    void NotifyLayoutChange() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<LayoutSentinel> parent;
};

/// Keeps the pattern of its image square: it tells the image its box's height over its width
/// whenever the box changes size.
class PatternAspectRatioSetter : public engine::LayoutDriver {
public:
    static void Describe(engine::TypeInfo<PatternAspectRatioSetter>& type);
    bool Arrange(engine::RectTransform& self) override;

private:
    glm::vec2 lastSize{-1};
};

/// Drifts its image's pattern by `Speed` tiles a second of real time, wrapping within a tile.
class PatternSlider : public engine::Component {
public:
    static void Describe(engine::TypeInfo<PatternSlider>& type);
    glm::vec2 Speed{1, 1};
    glm::vec2 Position() const { return position; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::UiImage> myGraphic;
    glm::vec2 position{0};
};

/// The strip at the foot of the screen where a banner advertisement shows. While the banner
/// shows, every safe-area container of the scene keeps its panel above it. The back end says
/// how high its banner is; the desktop's advertisements have none, so there the strip stays
/// empty and nothing moves.
class BannerAdAreaController : public engine::Component, public IBannerAdArea {
public:
    static void Describe(engine::TypeInfo<BannerAdAreaController>& type);
    /// The banner's height in screen pixels.
    static int BannerAdAreaHeight();
    void ShowBannerAd() override;
    void HideBannerAd() override;
    bool BannerShown() const { return shown; }

protected:
    void OnCreate() override;

private:
    void Reserve(bool active);
    bool shown = false;
};

/// Shows a second camera's picture (a character's portrait, a close-up) in its raw image, rendered
/// at the size the image takes on screen; it renders anew only when that size changes by more
/// than a pixel.
class CameraFrame : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CameraFrame>& type);
    engine::Ref<engine::Camera> boundCamera;
    /// Degrees, vertical (or horizontal, with `horizontalFOV`).
    float fieldOfView = 25;
    bool horizontalFOV = false;
    void CheckTexture();
    const std::shared_ptr<engine::RenderTexture>& Texture() const { return renderTexture; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RawImage> rawImage;
    std::shared_ptr<engine::RenderTexture> renderTexture;
};

/// The size at which a camera frame renders its camera: its box on screen, rounded, and at most
/// 2048 pixels a side with its shape kept; none when the box is less than a pixel either way.
std::optional<glm::ivec2> CameraFrameTextureSize(glm::vec2 onScreen);

}  // namespace game

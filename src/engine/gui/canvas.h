#pragma once
#include "engine/gui/ui_types.h"
#include "engine/scene/component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>
#include <optional>

namespace engine {

enum class CanvasMode { Screen, World };
BOOST_DESCRIBE_ENUM(CanvasMode, Screen, World)

/// The root of a piece of interface. A screen canvas covers the game picture and is scaled by
/// its `CanvasScaler`; a world canvas stands in the scene like any node, its box given by its
/// `RectTransform`, and is drawn in the 3D view (it takes no pointer events). Canvases draw in
/// the order of `sortingOrder`, later ones over earlier ones.
class Canvas : public Component {
public:
    static void Describe(TypeInfo<Canvas>& type);

    CanvasMode mode = CanvasMode::Screen;
    int sortingOrder = 0;
    /// For a world canvas: the pixels that text is rasterised at for each unit.
    float pixelsPerUnit = 2;

    /// Interface units to screen pixels, as the last layout found it.
    float ScaleFactor() const { return scaleFactor; }
    /// Whether no other canvas stands above it.
    bool IsRoot() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiLayout;
    friend class UiSystem;
    float scaleFactor = 1;
};

/// Scales a screen canvas so that the reference size fits the screen: by the width, by the
/// height, or between them in log space by `matchWidthOrHeight` (0 width, 1 height).
class CanvasScaler : public Component {
public:
    static void Describe(TypeInfo<CanvasScaler>& type);

    glm::vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;

    float ScaleFor(glm::vec2 screen) const;
};

/// Fades, blocks and disables a whole subtree.
class CanvasGroup : public Component {
public:
    static void Describe(TypeInfo<CanvasGroup>& type);

    float alpha = 1;
    bool interactable = true;
    /// Whether the subtree takes pointer events at all.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// The game picture's size and the part of it that no notch or rounded corner covers, in pixels.
class Screen {
public:
    static glm::ivec2 Size();
    /// The safe area; the whole screen unless the platform or a test set one.
    static UiRect SafeArea();
    static void SetSafeArea(std::optional<UiRect> safeArea);
};

}  // namespace engine

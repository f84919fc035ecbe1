#pragma once
#include "core/object_pool.h"
#include "engine/base/curve.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class Camera;
class UiText;
}  // namespace engine

namespace game {

class PopupSpawner;

/// One floating text of play, such as a damage number or "+12 XP": it starts at a world point,
/// flies with its own velocity and gravity, grows and shrinks by its curve and fades out in its
/// last half second. It keeps moving while the game is paused.
class PopupLabel : public PoolableComponent {
public:
    static void Describe(engine::TypeInfo<PopupLabel>& type);

    struct Motion {
        glm::vec3 origin{0};
        glm::vec3 velocity{0};
        glm::vec3 gravity{0};
        float timeToLive = 1;
        /// Colour cycles a second through the spawner's gradient.
        float cyclesPerSecond = 1;
        /// The whole text stays inside the safe area, however near its point comes to an edge.
        bool keepOnScreen = false;
        /// Canvas units above its point, for a text stacked over others at the same place.
        float lift = 0;
    };

    void StartWith(const engine::Ref<PopupSpawner>& spawner, const std::string& text,
                   const engine::Ref<engine::Camera>& camera, int gradient, glm::vec4 labelColor,
                   float labelScaleMultiplier, const Motion& motion);

    void PoolInitialize() override { Hide(); }
    void PoolStop() override { Hide(); }

    engine::Ref<engine::UiText> myLabel;
    engine::Curve scaleCurve = engine::Curve::Constant(1);

    const std::string& Text() const;
    float TimeLeft() const { return ttl; }
    glm::vec3 Origin() const { return origin; }
    float Lift() const { return lift; }
    /// How many texts the label has shown, this one included: a pooled label comes back for others.
    int Starts() const { return starts; }
    /// Seconds since the text started.
    float Age() const { return life; }
    /// Shows another text in its place, going on as it was.
    void SetText(const std::string& text);
    /// The scale shown on all three axes.
    float ShownScale() const;

protected:
    void OnLateUpdate() override;

private:
    void Hide();

    glm::vec4 color{1};
    glm::vec3 direction{0};
    glm::vec3 gravity{0};
    float life = 0;
    int magicalGradient = -1;
    glm::vec3 origin{0};
    engine::Ref<PopupSpawner> parent;
    engine::Ref<engine::Camera> projectionCamera;
    float scale = 0;
    float scaleMultiplier = 1;
    float timeMultiplier = 1;
    float ttl = 0;
    float lift = 0;
    int starts = 0;
    /// The text's extent at scale 1, measured when it starts, for a label kept on the screen;
    /// none for one that stays on its point.
    std::optional<glm::vec2> keptSize;
};

/// The labels of the popup spawner.
class PopupPool : public ObjectPool<PopupLabel> {
public:
    static void Describe(engine::TypeInfo<PopupPool>& type);
};

}  // namespace game

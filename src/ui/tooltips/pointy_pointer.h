#pragma once
#include "engine/scene/component.h"
#include "ui/tooltips/pointy_panel.h"

namespace game {

/// Keeps its pointy panel pointing at the finger (or the mouse), on whichever side has room.
class PointyPointer : public engine::Component {
public:
    static void Describe(engine::TypeInfo<PointyPointer>& type);
    PointyPanel::Orientation PreferedOrientation = PointyPanel::Orientation::Top;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<PointyPanel> pointyPanel;
};

}  // namespace game

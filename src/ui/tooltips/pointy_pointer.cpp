/*
 * On each update, asks the PointyPanel of the same node to point at the first touch, or at the
 * mouse when no finger is down.
 */
#include "ui/tooltips/pointy_pointer.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"

namespace game {

ENGINE_REGISTER(PointyPointer, engine::Component);
ENGINE_NOT_IN_THIS_GAME(PointyPointer,
                        "no tooltip of the game follows the finger: each points at the thing it explains");

void PointyPointer::Describe(engine::TypeInfo<PointyPointer>& type) {
    type.Requires<PointyPanel>();
    type.Field("PreferedOrientation", &PointyPointer::PreferedOrientation);
}

void PointyPointer::OnCreate() {
    // Fetched once here and used by OnUpdate without a check, which relies on the panel that
    // Describe requires.
    pointyPanel = Owner().GetComponent<PointyPanel>();
}

void PointyPointer::OnUpdate() {
    const glm::vec2 at = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position
                                                         : engine::Input::MousePosition();
    pointyPanel->PointAtScreenPixel(at, PreferedOrientation, true);
}

}  // namespace game

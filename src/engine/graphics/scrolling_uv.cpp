/*
 * Advances a texture offset with the frame time and writes it into the image's pattern or the raw
 * image's texture rectangle on the same object. The offset keeps running while the picture is
 * disabled, so sliding resumes further along.
 */
#include "engine/graphics/scrolling_uv.h"

#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

namespace engine {

void ScrollingUV::Describe(TypeInfo<ScrollingUV>& type) {
    type.Field("materialIndex", &ScrollingUV::materialIndex);
    type.Field("uvAnimationRate", &ScrollingUV::uvAnimationRate);
    type.Field("textureName", &ScrollingUV::textureName);
    type.Field("uvOffset", &ScrollingUV::uvOffset);
}

void ScrollingUV::OnLateUpdate() {
    uvOffset += uvAnimationRate * Time::Delta();
    if (materialIndex != 0 || textureName != "_MainTex") return;
    // An image takes precedence: a raw image beside it is not touched, even while the image is
    // disabled.
    if (auto image = Owner().GetComponent<UiImage>()) {
        if (image->Enabled()) image->pattern.offset = uvOffset;
    } else if (auto raw = Owner().GetComponent<RawImage>()) {
        if (raw->Enabled()) raw->uvRect.min = uvOffset;
    }
}

ENGINE_REGISTER(ScrollingUV, Component);

}  // namespace engine

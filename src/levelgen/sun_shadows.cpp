/*
 * Copies the stored shadow setting, on by default, to the bound sun at awake and on each settings
 * reload; an unset sun is skipped.
 */
#include "levelgen/sun_shadows.h"

#include "account/storage/user_data.h"
#include "engine/content/type_info.h"
#include "engine/graphics/light.h"

namespace game {

void SunShadows::Describe(engine::TypeInfo<SunShadows>& type) {
    type.Field("sun", &SunShadows::sun).Required();
}

void SunShadows::InternalAwake() {
    ReloadSettings();
}

void SunShadows::ReloadSettings() {
    if (sun) sun->shadows = UserData::GetBool("settings.gfx.shadows", true);
}

ENGINE_REGISTER(SunShadows, GameComponent);

}  // namespace game

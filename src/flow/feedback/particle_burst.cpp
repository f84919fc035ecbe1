/*
 * Emits a random number of particles from a system that content assigns.
 */
#include "flow/feedback/particle_burst.h"

#include "core/random/util_random.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"

namespace game {

void ParticleBurst::Describe(engine::TypeInfo<ParticleBurst>& type) {
    type.Field("particleSystem", &ParticleBurst::particleSystem);
    type.Field("countMin", &ParticleBurst::countMin);
    type.Field("countMax", &ParticleBurst::countMax);
}

void ParticleBurst::Burst() const {
    // An empty or reversed range, such as 3 and 3, emits `countMin` without a draw.
    if (particleSystem)
        particleSystem->Emit(countMax > countMin ? Util::EngineRange(countMin, countMax) : countMin);
}

}  // namespace game

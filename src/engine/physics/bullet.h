// The one door to Bullet's collision headers, which do not compile cleanly under our warnings.
#pragma once
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <btBulletCollisionCommon.h>
#pragma clang diagnostic pop

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace engine

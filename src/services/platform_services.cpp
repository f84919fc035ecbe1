/*
 * Keeps the attribution, push and notification objects in one function-local static, which the
 * Instance() methods hand out by reference. Push registration and scheduling go on to the extras
 * of OutsideServices::Current(), so a test's own extras must be in place before those calls.
 */
#include "services/platform_services.h"

#include "engine/base/log.h"
#include "services/outside_services.h"

namespace game {
namespace {

struct ServiceState {
    AttributionAnalyticsManager attribution;
    PushMessageClient push;
    NotificationManager notifications;
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

}  // namespace

AttributionAnalyticsManager& AttributionAnalyticsManager::Instance() {
    return State().attribution;
}

void AttributionAnalyticsManager::Init(bool accountInitialized) {
    if (started || !accountInitialized) return;
    started = true;
    engine::LogInfo("[ATTRIBUTION] Attribution is unavailable here; nothing is reported");
}

PushMessageClient& PushMessageClient::Instance() {
    return State().push;
}

void PushMessageClient::Initialize() {
    if (initialized) return;
    // Set before the answer is known, so a refused registration is not tried again until
    // ResetPlatformServices.
    initialized = true;
    registered = OutsideServices::Current().extras->RegisterForPush();
}

NotificationManager& NotificationManager::Instance() {
    return State().notifications;
}

void NotificationManager::TriggerAuthorization() {
    if (asked) return;
    asked = true;
    authorized = false;
    engine::LogInfo("[NOTIFY] Notifications are unavailable here; permission not granted");
}

bool NotificationManager::Schedule(const char* id, const char* text, double secondsFromNow) {
    // Both pointers must be non-null, since a std::string is built from each.
    return OutsideServices::Current().extras->ScheduleNotification(id, text, secondsFromNow);
}

void ResetPlatformServices() {
    // Overwrites the objects in place, so references from Instance() stay valid and see the flags
    // back at false.
    State() = ServiceState{};
}

}  // namespace game

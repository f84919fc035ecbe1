#pragma once

namespace game {

/// The attribution service: started once, when the account is up. There is none on the desktop,
/// which it says when started.
class AttributionAnalyticsManager {
public:
    static AttributionAnalyticsManager& Instance();
    /// Starts the service once, when not yet started and the caller says the account is initialised.
    void Init(bool accountInitialized);
    bool IsStarted() const { return started; }
    /// Whether a real service answered; never on the desktop.
    bool IsAvailable() const { return false; }

private:
    bool started = false;
};

/// Push messages: registered once; the platform's extras answer that they are unavailable.
class PushMessageClient {
public:
    static PushMessageClient& Instance();
    void Initialize();
    bool IsInitialized() const { return initialized; }
    bool IsRegistered() const { return registered; }

private:
    bool initialized = false;
    bool registered = false;
};

/// Local notifications: the permission is asked once and its answer kept.
class NotificationManager {
public:
    static NotificationManager& Instance();
    void TriggerAuthorization();
    bool IsAuthorizationAsked() const { return asked; }
    bool IsAuthorized() const { return authorized; }
    /// Schedules through the platform; answers whether it was scheduled (never on the desktop).
    bool Schedule(const char* id, const char* text, double secondsFromNow);

private:
    bool asked = false;
    bool authorized = false;
};

/// Drops the three services' state (a relaunch, the end of a test).
void ResetPlatformServices();

}  // namespace game

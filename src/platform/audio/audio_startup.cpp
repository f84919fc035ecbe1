/*
 * Connects a sound device to the engine's audio system and has it mixed in the draw phase of the
 * application. One static `Running` keeps the device, the mixing subscription and the application
 * they belong to, so a single setup exists at a time.
 */
#include "platform/audio/audio_startup.h"

#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "platform/audio/openal_device.h"

namespace platform {

namespace {

struct Running {
    engine::Application* application = nullptr;
    std::shared_ptr<engine::AudioDevice> device;
    engine::Subscription mixing;
};

Running& TheRunning() {
    static Running running;
    return running;
}

}  // namespace

void StartAudio(engine::Application& application) {
    std::shared_ptr<OpenAlDevice> device = OpenAlDevice::OpenDefault();
    if (device) engine::LogInfo("[Audio] Playing on {}", device->Name());
    StartAudio(application, std::move(device));
}

void StartAudio(engine::Application& application, std::shared_ptr<engine::AudioDevice> device) {
    // Starting again first ends the earlier setup, so mixing is not subscribed twice.
    StopAudio();
    if (!device) engine::LogWarning("[Audio] No sound device: the game runs silent");
    auto& running = TheRunning();
    running.application = &application;
    running.device = device;
    engine::AudioSystem::Get().SetDevice(std::move(device));
    // Frames without a picture do not run this phase: nothing is mixed, but voices keep their clocks.
    running.mixing =
        application.AddSystem(engine::FramePhase::Draw, [] { engine::AudioSystem::Get().Mix(); });
}

void StopAudio() {
    auto& running = TheRunning();
    running.mixing.Reset();
    // The audio system is touched only while the application that was started is still the current
    // one. The device reference held here is dropped either way.
    if (running.application && engine::Application::Exists() &&
        &engine::Application::Current() == running.application)
        engine::AudioSystem::Get().SetDevice(nullptr);
    running.application = nullptr;
    running.device.reset();
}

}  // namespace platform

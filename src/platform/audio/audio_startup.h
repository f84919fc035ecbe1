#pragma once
#include <memory>

namespace engine {
class Application;
class AudioDevice;
}  // namespace engine

namespace platform {

/// Opens the sound device and mixes at the end of every frame that draws. Without a device the
/// game runs silent and says so once in the log; whether sounds play is answered all the same.
void StartAudio(engine::Application& application);
/// The same with a device of the caller's (none: silent, and said so), for tests.
void StartAudio(engine::Application& application, std::shared_ptr<engine::AudioDevice> device);
/// Stops mixing and closes the device.
void StopAudio();

}  // namespace platform

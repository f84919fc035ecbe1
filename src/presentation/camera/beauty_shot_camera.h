#pragma once
#include "engine/graphics/image.h"
#include "engine/scene/component.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace game {

/// A developer's camera for stills: with Ctrl+Alt+S it draws the view once into a picture of its
/// own and saves it as a PNG in the data folder, named by the moment it was taken. Its node is
/// only switched on by the stored setting "cheat.beautyCamera".
class BeautyShotCamera : public engine::Component {
public:
    static void Describe(engine::TypeInfo<BeautyShotCamera>& type);

    bool useKeyboardShortcut = true;
    engine::Ref<engine::Camera> myCamera;
    /// The last still, as it was read back.
    engine::Image outputTexture;
    std::shared_ptr<engine::RenderTexture> targetTexture;
    /// Where stills go: the game's data folder unless set.
    std::filesystem::path folder;

    /// Draws the view into the still's picture with the next frame and saves it then.
    void TakeShot();
    /// The file a still taken now is saved as.
    std::filesystem::path ShotPath() const;
    /// The time as a file time: hundreds of nanoseconds since the first of January 1601, UTC.
    static std::uint64_t FileTimeNow();

protected:
    void OnCreate() override { SetUp(); }
    void OnUpdate() override;

private:
    void SetUp();
    void Save(const engine::Image& picture, const std::filesystem::path& path);
};

}  // namespace game

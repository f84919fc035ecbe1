/*
 * Takes a still picture with a camera of its own and saves it as a PNG. A shot sets the camera up,
 * switches it on and asks for its texture to be read back; when the picture arrives, the callback
 * switches the camera off and writes the file. The texture kept by the first setup marks it as
 * done.
 */
#include "presentation/camera/beauty_shot_camera.h"

#include "account/account.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/readback.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"

#include <chrono>

namespace game {

namespace {
/// From the first of January 1601 to the first of January 1970, in hundreds of nanoseconds.
constexpr std::uint64_t kFileTimeAtUnixEpoch = 116444736000000000ull;
}  // namespace

void BeautyShotCamera::Describe(engine::TypeInfo<BeautyShotCamera>& type) {
    type.Field("useKeyboardShortcut", &BeautyShotCamera::useKeyboardShortcut);
    type.Field("myCamera", &BeautyShotCamera::myCamera);
}

void BeautyShotCamera::OnUpdate() {
    // The shortcut is Ctrl+Alt+S with the left-hand modifiers, which must already be held when S
    // goes down.
    if (!useKeyboardShortcut || !engine::Input::GetKeyDown("s")) return;
    if (engine::Input::GetKey("left ctrl") && engine::Input::GetKey("left alt")) TakeShot();
}

void BeautyShotCamera::SetUp() {
    if (!myCamera) myCamera = Owner().GetComponent<engine::Camera>();
    if (!myCamera) myCamera = Owner().AddComponent<engine::Camera>();
    // Later shots stop here, so the view's settings are copied only once and the same texture is
    // reused.
    if (targetTexture) return;
    if (!myCamera->targetTexture)
        myCamera->targetTexture = std::make_shared<engine::RenderTexture>(engine::Camera::ScreenSize());
    targetTexture = myCamera->targetTexture;
    // The still shows what the player sees: the game's camera above this one lends its settings.
    if (auto parent = Owner().Parent())
        if (auto view = parent->GetComponentInParent<engine::Camera>()) {
            myCamera->fieldOfView = view->fieldOfView;
            myCamera->nearClip = view->nearClip;
            myCamera->farClip = view->farClip;
            myCamera->clear = view->clear;
            myCamera->backgroundColor = view->backgroundColor;
            myCamera->cullingMask = view->cullingMask;
        }
    // It draws only for a shot, not every frame beside the game's camera.
    myCamera->SetEnabled(false);
}

void BeautyShotCamera::TakeShot() {
    SetUp();
    myCamera->SetEnabled(true);
    // The picture arrives through a callback, by which time this component may be gone; the ref
    // lets the callback notice and drop the picture.
    engine::Ref<BeautyShotCamera> self(this);
    // Named at the moment of asking, so the file carries the time of the shot rather than of its
    // arrival.
    const std::filesystem::path path = ShotPath();
    engine::Readbacks::Ask(targetTexture, [self, path](const engine::Image& picture) {
        if (self) self->Save(picture, path);
    });
}

void BeautyShotCamera::Save(const engine::Image& picture, const std::filesystem::path& path) {
    // Comes before the write, so a failed save still leaves the camera off.
    if (myCamera) myCamera->SetEnabled(false);
    outputTexture = picture;
    if (!outputTexture.SavePng(path.string())) return;
    engine::LogInfo("Saved PNG as '{}'", path.string());
}

std::uint64_t BeautyShotCamera::FileTimeNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Ticks are a ten-millionth of a second: one second after the Unix epoch gives
    // 116444736000000000 + 10000000 = 116444736010000000.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since);
    return kFileTimeAtUnixEpoch + static_cast<std::uint64_t>(ticks.count());
}

std::filesystem::path BeautyShotCamera::ShotPath() const {
    // An empty `folder` means the account's data folder.
    const std::filesystem::path& into = folder.empty() ? Account::DataFolder() : folder;
    return into / (std::to_string(FileTimeNow()) + ".png");
}

ENGINE_REGISTER(BeautyShotCamera, engine::Component);

}  // namespace game

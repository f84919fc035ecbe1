#pragma once
#include "engine/scene/component.h"

#include <functional>

namespace engine {
class Node;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

/// The loading curtain: an overlay with an input blocker that hides scene switches.
/// It lives on the node named "Clapperboard", kept across scene loads. Every transition stops the
/// running one, so a newer request replaces an unfinished one and its callback never runs.
class Clapperboard : public engine::Component {
public:
    static void Describe(engine::TypeInfo<Clapperboard>& type);
    using CallbackAction = std::function<void()>;

    /// The curtain, found on first use; throws when the scene has none.
    static Clapperboard& Instance();
    /// Whether a curtain exists (found or findable) without raising.
    static bool Exists();
    static void Open(CallbackAction andThen = {});
    static void Close(CallbackAction andThen = {});
    static void FullOpen();
    static void FullClose();
    static bool IsAnimating();
    static bool IsFullyOpen();
    static bool IsOpening();
    static bool IsClosing();

    /// Set on the scene object: the full-screen input blocker and the loading screen.
    engine::Ref<engine::Node> Blocker;
    engine::Ref<engine::Node> LoaderUI;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Init();
    void ShowCurtain(bool shown);
    bool animating = false, opening = false, closing = false, fullyOpen = true;
};

}  // namespace game

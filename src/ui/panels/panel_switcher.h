#pragma once
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "ui/panels/transition.h"

#include <boost/describe/enum.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class UiImage;
class TypeRecord;
}  // namespace engine

namespace game {

enum class PanelSwitchMode {
    FirstTimeOnBoot,
    FirstTimeAfterGameplay,
    ReturnAfterBoot,
    ReturnAfterGameplay,
    FirstTimeInGameplay,
    ReturnInGameplay
};
BOOST_DESCRIBE_ENUM(PanelSwitchMode, FirstTimeOnBoot, FirstTimeAfterGameplay, ReturnAfterBoot,
                    ReturnAfterGameplay, FirstTimeInGameplay, ReturnInGameplay)

/// How a panel wants the front end's header or footer.
enum class UIDisplayState { Visible, Disabled, Hidden };
BOOST_DESCRIBE_ENUM(UIDisplayState, Visible, Disabled, Hidden)

/// A full-screen panel of the front end, one of several side by side under a `PanelSwitcher`:
/// it may build its content late, wants the header and footer shown or not, and hears when it is
/// shown and left.
class APanel : public engine::Component {
public:
    static void Describe(engine::TypeInfo<APanel>& type);

    std::string panelKey;
    /// The backdrop whose pattern drifts diagonally, a cycle every 1 / `backgroundSpeed` seconds
    /// of real time.
    engine::Ref<engine::UiImage> background;
    bool lazyInstantiate = false;
    float backgroundSpeed = 0.1f;

    /// The key, or the class's name when none is set.
    std::string PanelKey() const;
    bool LazyInstantiate() const { return lazyInstantiate; }
    bool Instantiated() const { return instantiated; }
    engine::Ref<engine::RectTransform> RectTransform() const;

    virtual bool ShowBadge() const { return false; }
    virtual UIDisplayState HeaderState() const { return UIDisplayState::Visible; }
    virtual UIDisplayState FooterState() const { return UIDisplayState::Visible; }
    /// Builds the content; panels extend it.
    virtual void Instantiate() { instantiated = true; }
    virtual void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) = 0;
    virtual void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) = 0;
    virtual void BeforeDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) = 0;
    virtual void AfterDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) = 0;

    float BackgroundPhase() const { return backgroundPhase; }

protected:
    void OnLateUpdate() override;

private:
    bool instantiated = false;
    float backgroundPhase = 0;
};

/// A panel that does nothing of its own when it is shown or left.
class DefaultPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<DefaultPanel>&) {}
    void BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
};

using PanelTransitionEvent = TransitionEvent<engine::Ref<APanel>>;

/// Slides the old panel out and the new one in, to the left when the new one lies further right
/// in the list and to the right otherwise.
class LeftRightTransition : public ITransition<engine::Ref<APanel>> {
public:
    void Transition(const TransitionContext<engine::Ref<APanel>>& context,
                    std::function<void()> onComplete) override;
};

/// Shows one of its child panels at a time and moves between them through a short queue of
/// requested transitions, played one after the other. Around each it tells both panels, the
/// header and the footer, names the panel for the crash reporter and raises `OnTransition` at
/// the start and at the end.
class PanelSwitcher : public engine::Component {
public:
    static void Describe(engine::TypeInfo<PanelSwitcher>& type);

    int InitiallyActivePanel = 0;
    int TransitionQueueSize = 3;
    float TransitionDuration = 0.3f;
    engine::Event<const PanelTransitionEvent&> OnTransition;
    std::shared_ptr<ITransition<engine::Ref<APanel>>> transitionExecutor =
        std::make_shared<LeftRightTransition>();

    /// The front end's header takes each new panel's wish; the header sets this when it exists.
    static inline std::function<void(UIDisplayState)> ApplyHeaderState;

    int ActivePanelIndex() const { return activePanelIndex; }
    engine::Ref<APanel> ActivePanel() const;
    bool HasActiveTransitions() const { return !transitionQueue.empty() || transitionInMotion; }
    const std::vector<engine::Ref<APanel>>& Panels() const { return panelsList; }

    /// Takes these panels as children (keeping their places on screen).
    PanelSwitcher& Initialize(const std::vector<engine::Ref<APanel>>& panels, int initiallyActivePanel,
                              float transitionDuration);
    void CheckInit();
    /// Queues a change; false when the queue is full. A duration below 0 is the switcher's own.
    bool TransitionToPanel(int panelIndex, float transitionDuration = -1,
                           std::function<void(const PanelTransitionEvent&)> onTransitionDone = {});
    bool TransitionToPanel(const engine::Ref<APanel>& panel, float transitionDuration = -1,
                           std::function<void(const PanelTransitionEvent&)> onTransitionDone = {});
    /// The first panel of exactly this class.
    template <typename T>
    engine::Ref<T> GetPanel() const {
        for (const auto& panel : panelsList)
            if (const APanel* held = panel.Get(); held && typeid(*held) == typeid(T))
                return panel.template As<T>();
        return {};
    }
    /// The first panel of this class or of a base of it.
    engine::Ref<APanel> GetPanel(const engine::TypeRecord& type) const;
    PanelSwitchMode PrepareMode(const engine::Ref<APanel>& panel);
    PanelTransitionEvent ConstructTransitionEvent(int oldIndex, int newIndex, TransitionState state,
                                                  float duration) const;

protected:
    void OnStart() override { CheckInit(); }
    void OnUpdate() override { ProcessQueue(); }

private:
    struct Request {
        int index = 0;
        float duration = 0;
        std::function<void(const PanelTransitionEvent&)> done;
    };
    void ProcessQueue();
    void Complete(const TransitionContext<engine::Ref<APanel>>& context, PanelSwitchMode oldMode,
                  PanelSwitchMode newMode, std::function<void(const PanelTransitionEvent&)> done);

    std::vector<engine::Ref<APanel>> panelsList;
    std::vector<engine::Ref<APanel>> activatedPanels;
    std::deque<Request> transitionQueue;
    int activeTransitionId = -1;
    bool startInitPerformed = false;
    bool transitionInMotion = false;
    int activePanelIndex = 0;
};

}  // namespace game

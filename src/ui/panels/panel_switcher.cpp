/*
 * Moves a screen between sibling panels, one transition at a time. `CheckInit` collects the child
 * panels once and shows the first; after that, requests wait in a queue that `ProcessQueue` reads
 * each frame. It tells both panels, applies the header and footer wishes and hands the movement to
 * the executor, whose completion callback leads to `Complete`. Until that callback comes,
 * `activeTransitionId` holds the rest of the queue back, so an executor has to call it for each
 * transition.
 */
#include "ui/panels/panel_switcher.h"

#include "account/account.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "flow/startup/lifecycle.h"
#include "services/analytics.h"
#include "ui/panels/tab_switcher.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(APanel, engine::Component);
ENGINE_REGISTER(DefaultPanel, APanel);
ENGINE_REGISTER(PanelSwitcher, engine::Component);

namespace {

bool InGameplay() {
    return Lifecycle::IsGameplay();
}

/// The main tab switcher's footer and the header take a panel's wishes, in the front end only.
void ApplyFrontEndStates(UIDisplayState header, UIDisplayState footer) {
    if (InGameplay()) return;
    if (PanelSwitcher::ApplyHeaderState) PanelSwitcher::ApplyHeaderState(header);
    if (TabSwitcher* tabs = TabSwitcher::Instance()) tabs->ApplyDisplayState(footer);
}

}  // namespace

void APanel::Describe(engine::TypeInfo<APanel>& type) {
    type.Requires<engine::RectTransform>();
    type.Field("panelKey", &APanel::panelKey);
    type.Field("background", &APanel::background);
    type.Field("lazyInstantiate", &APanel::lazyInstantiate);
    type.Field("backgroundSpeed", &APanel::backgroundSpeed);
}

// The phase restarts at 0 and drops what it overshot: from 0.995 a step of 0.01 gives 1.005, which
// becomes 0, not 0.005. The wrap tests only the upper end, so it expects a speed that is not
// negative.
void APanel::OnLateUpdate() {
    backgroundPhase += engine::Time::UnscaledDelta() * backgroundSpeed;
    if (backgroundPhase >= 1) backgroundPhase = 0;
    if (background) background->pattern.offset = glm::vec2(backgroundPhase);
}

std::string APanel::PanelKey() const {
    return panelKey.empty() ? ClassName() : panelKey;
}

engine::Ref<engine::RectTransform> APanel::RectTransform() const {
    return Owner().GetComponent<engine::RectTransform>();
}

// Both slides use the old panel's width. With a width of 1000, going from index 0 to 2 starts the
// new panel at x = 1000 and sends the old one to -1000; going back mirrors both.
void LeftRightTransition::Transition(const TransitionContext<engine::Ref<APanel>>& context,
                                     std::function<void()> onComplete) {
    auto oldRect = context.OldObj->RectTransform();
    auto newRect = context.NewObj->RectTransform();
    const float width = oldRect->Size().x;
    const float direction = context.OldId < context.NewId ? 1.0f : -1.0f;
    // Placed off to the side before it is activated, so that it does not appear over the old panel
    // first.
    newRect->anchoredPosition = {direction * width, 0};
    newRect->Owner().SetActive(true);
    const auto slide = [](engine::Ref<engine::RectTransform> rect, glm::vec2 to, float duration) {
        return engine::Tweens::To<glm::vec2>([rect] { return rect->anchoredPosition; },
                                             [rect](const glm::vec2& at) { rect->anchoredPosition = at; }, to,
                                             duration, rect)
            ->SetUnscaled();
    };
    // The node is held by reference and tested in the callback, as it may be gone when the slide
    // ends.
    const engine::Ref<engine::Node> oldNode = oldRect->GetNode();
    slide(oldRect, {-direction * width, 0}, context.TransitionDuration)->OnComplete([oldNode] {
        if (oldNode) oldNode->SetActive(false);
    });
    // Only the new panel's slide reports the end of the transition; the old panel's slide just
    // hides its node.
    slide(newRect, {0, 0}, context.TransitionDuration)->OnComplete(std::move(onComplete));
}

void PanelSwitcher::Describe(engine::TypeInfo<PanelSwitcher>& type) {
    type.Field("InitiallyActivePanel", &PanelSwitcher::InitiallyActivePanel);
    type.Field("TransitionQueueSize", &PanelSwitcher::TransitionQueueSize);
    type.Field("TransitionDuration", &PanelSwitcher::TransitionDuration);
}

engine::Ref<APanel> PanelSwitcher::ActivePanel() const {
    if (activePanelIndex < 0 || activePanelIndex >= static_cast<int>(panelsList.size())) return {};
    return panelsList[static_cast<std::size_t>(activePanelIndex)];
}

// Call it before `CheckInit`, which reads the children only once. The initial index counts panels
// in child order, which can differ from the order of `panels` when some are children already,
// since those are not moved.
PanelSwitcher& PanelSwitcher::Initialize(const std::vector<engine::Ref<APanel>>& panels,
                                         int initiallyActivePanel, float transitionDuration) {
    for (const auto& panel : panels)
        if (panel && panel->Owner().Parent() != GetNode()) panel->Owner().SetParent(GetNode(), true);
    InitiallyActivePanel = initiallyActivePanel;
    TransitionDuration = transitionDuration;
    return *this;
}

void PanelSwitcher::CheckInit() {
    if (startInitPerformed) return;
    startInitPerformed = true;
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        auto panel = Owner().Child(i)->GetComponent<APanel>();
        // Children that are not panels take no index: with a plain node followed by panels A and
        // B, A is 0 and B is 1.
        if (!panel) continue;
        // A lazy panel is left unbuilt until it is first shown.
        if (!panel->LazyInstantiate() && !panel->Instantiated()) panel->Instantiate();
        panelsList.push_back(panel);
        panel->Owner().SetActive(false);
        auto rect = panel->RectTransform();
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    activePanelIndex = InitiallyActivePanel;
    // An initial index outside the list leaves all the panels hidden and tells nobody.
    auto panel = ActivePanel();
    if (!panel) return;
    panel->Owner().SetActive(true);
    const PanelSwitchMode mode = PrepareMode(panel);
    // The first panel's own wishes are not asked: header and footer start hidden, and a panel's
    // wishes count from the first transition on.
    ApplyFrontEndStates(UIDisplayState::Hidden, UIDisplayState::Hidden);
    Lifecycle::SetCrashReportProperty("panel", panel->ClassName());
    panel->BeforeActivation({}, mode);
    // A lazy first panel hears `BeforeActivation` before its content is built, whereas
    // `ProcessQueue` builds a panel before that call.
    if (!panel->Instantiated()) panel->Instantiate();
    // The first showing is announced as a start from the panel to itself with duration 0, and no
    // end event follows it.
    OnTransition(
        ConstructTransitionEvent(activePanelIndex, activePanelIndex, TransitionState::TransitionStarted, 0));
    panel->AfterActivation({}, mode);
}

bool PanelSwitcher::TransitionToPanel(int panelIndex, float transitionDuration,
                                      std::function<void(const PanelTransitionEvent&)> onTransitionDone) {
    // The running transition has already left the queue, so a size of 3 allows one in motion and
    // three waiting.
    if (static_cast<int>(transitionQueue.size()) >= TransitionQueueSize) return false;
    // Written as a negated comparison so that NaN, too, falls back to the switcher's own duration.
    if (!(transitionDuration >= 0)) transitionDuration = TransitionDuration;
    transitionQueue.push_back({panelIndex, transitionDuration, std::move(onTransitionDone)});
    // A request of zero duration that is alone in the queue need not wait for the next update. If
    // a transition is running, `ProcessQueue` returns at once and the request stays queued.
    if (transitionQueue.size() == 1 && transitionDuration == 0) ProcessQueue();
    // True means queued, not carried out: `ProcessQueue` may still drop the request, and then its
    // callback is not called.
    return true;
}

bool PanelSwitcher::TransitionToPanel(const engine::Ref<APanel>& panel, float transitionDuration,
                                      std::function<void(const PanelTransitionEvent&)> onTransitionDone) {
    // The list is empty until `CheckInit` has run, so earlier requests by panel return false.
    const auto found = std::find(panelsList.begin(), panelsList.end(), panel);
    if (!panel || found == panelsList.end()) return false;
    return TransitionToPanel(static_cast<int>(found - panelsList.begin()), transitionDuration,
                             std::move(onTransitionDone));
}

engine::Ref<APanel> PanelSwitcher::GetPanel(const engine::TypeRecord& type) const {
    for (const auto& panel : panelsList)
        if (const engine::TypeRecord* own = panel ? engine::Types::Of(*panel) : nullptr;
            own && type.IsA(*own))
            return panel;
    return {};
}

// Asking has an effect: the first call for a panel records it, and later calls report a return. A
// panel shown for the first time therefore gets a first-time mode on entry and a return mode when
// it is left. Gameplay now takes precedence over gameplay earlier.
PanelSwitchMode PanelSwitcher::PrepareMode(const engine::Ref<APanel>& panel) {
    const bool returning =
        std::find(activatedPanels.begin(), activatedPanels.end(), panel) != activatedPanels.end();
    if (!returning) activatedPanels.push_back(panel);
    if (InGameplay())
        return returning ? PanelSwitchMode::ReturnInGameplay : PanelSwitchMode::FirstTimeInGameplay;
    const bool after = Lifecycle::WasInGameplay();
    if (after)
        return returning ? PanelSwitchMode::ReturnAfterGameplay : PanelSwitchMode::FirstTimeAfterGameplay;
    return returning ? PanelSwitchMode::ReturnAfterBoot : PanelSwitchMode::FirstTimeOnBoot;
}

// An index outside the list gives an empty panel but is itself kept in the event.
PanelTransitionEvent PanelSwitcher::ConstructTransitionEvent(int oldIndex, int newIndex,
                                                             TransitionState state, float duration) const {
    const auto at = [this](int index) {
        return index >= 0 && index < static_cast<int>(panelsList.size())
                   ? panelsList[static_cast<std::size_t>(index)]
                   : engine::Ref<APanel>();
    };
    return {{at(oldIndex), oldIndex, at(newIndex), newIndex, duration}, state};
}

void PanelSwitcher::ProcessQueue() {
    if (transitionQueue.empty() || activeTransitionId != -1) return;
    Request request = std::move(transitionQueue.front());
    transitionQueue.pop_front();
    // Checked now rather than when queued, because earlier requests may have changed the active
    // panel: of two requests for panel 1, the second is dropped. The next request waits for
    // another call.
    if (request.index < 0 || request.index >= static_cast<int>(panelsList.size()) ||
        request.index == activePanelIndex)
        return;
    transitionInMotion = true;
    activeTransitionId = request.index;
    const TransitionContext<engine::Ref<APanel>> context{ActivePanel(), activePanelIndex,
                                                         panelsList[static_cast<std::size_t>(request.index)],
                                                         request.index, request.duration};
    auto& oldPanel = context.OldObj;
    auto& newPanel = context.NewObj;
    if (!newPanel->Instantiated()) newPanel->Instantiate();
    // Both modes are fixed once and carried through to `Complete`. Asking again there would turn a
    // first-time mode into a return.
    const PanelSwitchMode oldMode = PrepareMode(oldPanel);
    const PanelSwitchMode newMode = PrepareMode(newPanel);
    oldPanel->BeforeDeactivation(newPanel, oldMode);
    ApplyFrontEndStates(newPanel->HeaderState(), newPanel->FooterState());
    Lifecycle::SetCrashReportProperty("panel", newPanel->ClassName());
    newPanel->BeforeActivation(oldPanel, newMode);
    // Analytics gets the panel's key, while the crash property above holds its class name. The
    // account is passed only once it is initialized.
    AnalyticsManager::EV_NavigationTracker(Account::IsAccountInitialized() ? &Account::MyAccount() : nullptr,
                                           oldPanel ? oldPanel->PanelKey() : "", newPanel->PanelKey(), "");
    OnTransition({context, TransitionState::TransitionStarted});
    // The executor may finish after this switcher is gone, so the callback tests the reference
    // before using it.
    const engine::Ref<PanelSwitcher> self(this);
    transitionExecutor->Transition(context,
                                   [self, context, oldMode, newMode, done = std::move(request.done)] {
                                       if (self) self->Complete(context, oldMode, newMode, done);
                                   });
}

void PanelSwitcher::Complete(const TransitionContext<engine::Ref<APanel>>& context, PanelSwitchMode oldMode,
                             PanelSwitchMode newMode, std::function<void(const PanelTransitionEvent&)> done) {
    activeTransitionId = -1;
    // Set before the panels and listeners are told, so that `ActivePanel` already gives them the
    // new panel.
    activePanelIndex = context.NewId;
    context.OldObj->AfterDeactivation(context.NewObj, oldMode);
    context.NewObj->AfterActivation(context.OldObj, newMode);
    const PanelTransitionEvent end{context, TransitionState::TransitionEnd};
    // The requester hears the end before the general listeners do, both with the same event.
    if (done) done(end);
    OnTransition(end);
    transitionInMotion = false;
}

}  // namespace game

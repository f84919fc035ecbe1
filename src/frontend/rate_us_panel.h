#pragma once
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <functional>

namespace game {

class DynamicUI;

/// The in-run rating prompt: a panel over the held game that asks for a rating. `Show` notes
/// the time of the question under "account.lastRatingQuestion"; either answer sets
/// "account.userWentToRate", after which it is never asked again, and then `Answered`.
class RateUsPanel : public GameComponent {
public:
    static void Describe(engine::TypeInfo<RateUsPanel>& type);
    bool SingleInstance() const override { return true; }

    /// The platform's review flow; it calls back once it has ended (the platform does not say
    /// whether the player rated). The desktop's ends at once.
    using ReviewFlow = std::function<void(std::function<void()> ended)>;
    static void SetReviewFlow(ReviewFlow flow);

    engine::Ref<DynamicUI> panel;
    bool Answered = false;

    virtual void Show();
    void OnRateUs();
    void OnNoThanks();

private:
    engine::Routine RateRoutine();
};

}  // namespace game

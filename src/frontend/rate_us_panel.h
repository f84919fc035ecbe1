#pragma once
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

namespace game {

class DynamicUI;

/// The in-run rating prompt: a panel over the held game that asks for a rating. `Show` notes
/// the time of the question under "account.lastRatingQuestion"; either answer sets
/// "account.userWentToRate", after which it is never asked again, and then `Answered`; agreeing
/// runs the store's review first.
class RateUsPanel : public GameComponent {
public:
    static void Describe(engine::TypeInfo<RateUsPanel>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<DynamicUI> panel;
    bool Answered = false;

    virtual void Show();
    void OnRateUs();
    void OnNoThanks();

private:
    engine::Routine RateRoutine();
    bool reviewing = false;
};

}  // namespace game

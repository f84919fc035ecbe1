#pragma once
#include "account/progress/home_base_progress.h"
#include "core/currency.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace game {

class DynamicUI;
class GameManager;
class HomeBaseTile;
class Wallet;

/// What the home base's guide is doing on this visit, on the game manager's node while the guide
/// runs, for the screens that must not open over it.
class HomeBaseGuide : public engine::Component {
public:
    static void Describe(engine::TypeInfo<HomeBaseGuide>& type);

    /// The merchant's screen that the guide's step leads the player into, once it has begun.
    engine::Ref<DynamicUI> merchantScreen;
    /// Set while the step shows its cut-outs and flies the camera, once the screen has opened.
    bool showing = false;

    /// Whether the guide leads the player through a merchant's screen: while its cut-outs are up,
    /// and while the screen it led the player into is open.
    bool Leads() const;
    /// Whether the guide of the home base on screen leads; false where none runs.
    static bool LeadsNow();
    /// Lasts while the guide of the home base on screen leads, for a dialog that must not come up
    /// over it; ends at once where none leads.
    static engine::Routine UntilItLetsGo();
};

/// The guide of a newcomer's first visits to the home base: the talent trainer, a first talent,
/// the first run, the weapon dealer and a first weapon level, the first plot of the road, the
/// crop field and its first ten corn, and the marketplace that buys them. Every visit starts it
/// again and passes over what the base already shows done.
engine::Routine HomeBaseTutorial(GameManager& manager);

namespace home_base_guide {

/// Whether a plot in that state counts as unlocked for the guide's waits: its first level or any
/// level above it, so that a plot upgraded further holds up neither the guide nor the daily chest.
bool IsUnlocked(HomeBaseTile::TileState state);
/// Adds what the wallet lacks of `dukats`, so that it can pay them; nothing when it can.
void TopUp(Wallet& wallet, int dukats);
/// What unlocking a plot costs: the price of its record, or `failsafe` dukats without one.
MoneyAmount UnlockPrice(const HomeBaseTile* record, int failsafe);
/// Whether the play button's pointer should come on: the wallet cannot pay the plot and the
/// character carousel has been seen.
bool ShouldPointAtPlay(const Wallet& wallet, const HomeBaseTile* record, int failsafe, bool carouselSeen);

}  // namespace home_base_guide

}  // namespace game

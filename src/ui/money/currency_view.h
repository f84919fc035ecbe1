#pragma once
#include "engine/base/date_time.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <string>

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Currency;

/// A live counter of one currency of the player's wallet: it counts a change up or down over a
/// second, waiting first for an increase so that the flying coins land before it counts, punches
/// its icon, and shows a limited currency as its amount, a slash and the limit with a fill.
class CurrencyView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CurrencyView>& type);

    engine::Ref<engine::UiImage> Icon;
    engine::Ref<engine::UiImage> Fill;
    engine::Ref<engine::UiText> Text;
    std::string CurrencyKey;
    float DelayAdditions = 1.5f;
    bool showLimits = true;
    engine::Ref<engine::Node> maxIndicator;
    /// The counter's node shows only while the amount is not 0.
    bool hideIfEmpty = false;
    /// Energy: the time until it has all come back, "hh:mm:ss".
    engine::Ref<engine::UiText> TimeLeft;
    engine::Ref<engine::Node> iconObj;

    void OnChange(const Currency& currency, int amount);
    int DisplayedAmount() const { return displayedAmount; }
    /// One second of the energy countdown.
    void UpdateTime();
    /// The id of the countdown's tween sequence.
    std::string CountdownId() const;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowNumber(int amount);
    void StartCountdown();
    engine::Routine AnimateChange(int moneyAmount, float time);

    const Currency* myCurrency = nullptr;
    int displayedAmount = 0;
    engine::TimeSpan timeLeft;
    engine::Subscription changes;
};

}  // namespace game

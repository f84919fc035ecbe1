#pragma once
#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace engine {
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class ITalent;
class UserAccount;

/// The price of rerolling the talents, shown in its own panel: a tenth of what the next talent
/// upgrade costs, rewritten after every upgrade.
class RerollButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<RerollButton>& type);

    engine::Ref<DynamicUI> UI;
    engine::Ref<engine::UiText> text;
    /// The account, taken when the button is made.
    UserAccount* userAccount = nullptr;

    /// A tenth, in whole gems, of the talent upgrade cost at the row of all talent levels less one.
    static int RerollPrice(const UserAccount& account);
    void Show();
    void Cancel();
    void OnTalentUpgrade(ITalent& talent);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void WritePrice();
    engine::Subscription upgrades;
};

}  // namespace game

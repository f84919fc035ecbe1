/*
 * Shows the game's own rewarded advertisement and gives its caller one answer. Install hands the
 * house service a presenter, which makes a new card for each request, picks the next tip and
 * starts the countdown. The countdown and the close button both end in Answer, where the first to
 * arrive wins; the card's node is destroyed once it is fully hidden.
 */
#include "frontend/house_ad_card.h"

#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "ui/dynamic_ui.h"

#include <cmath>

namespace game {

ENGINE_REGISTER(HouseAdCard, engine::Component);

namespace {

constexpr const char* CardTemplate = "ui/house_ad";

/// The cards take turns, so that two advertisements in a row show different tips.
struct TipTurn {
    // Only counts up and is reduced to a valid index where it is used: with 3 tips, the turns 0,
    // 1, 2 and 3 show the tips 0, 1, 2 and 0.
    std::size_t next = 0;
};

}  // namespace

void HouseAdTip::Describe(engine::TypeInfo<HouseAdTip>& type) {
    type.Field("icon", &HouseAdTip::icon).Required();
    type.Field("text", &HouseAdTip::text).Required().TextKey();
}

void HouseAdCard::Describe(engine::TypeInfo<HouseAdCard>& type) {
    type.Field("UI", &HouseAdCard::UI).Required();
    type.Field("countdownText", &HouseAdCard::countdownText).Required();
    type.Field("tipText", &HouseAdCard::tipText).Required();
    type.Field("picture", &HouseAdCard::picture).Required();
    type.Field("closeButton", &HouseAdCard::closeButton).Required();
    type.Field("tips", &HouseAdCard::tips);
    type.Field("countdownSeconds", &HouseAdCard::countdownSeconds).NonZero();
    type.Handler("OnClose", &HouseAdCard::OnClose);
}

void HouseAdCard::Install() {
    if (auto house = std::dynamic_pointer_cast<HouseRewardedAds>(OutsideServices::Current().rewarded))
        house->presenter = [](const std::string& placement, OnceCallback<AdResult> done) {
            Present(placement, std::move(done));
        };
}

engine::Ref<HouseAdCard> HouseAdCard::Present(const std::string&, OnceCallback<AdResult> done) {
    auto node = engine::Instantiate(*engine::Content::LoadTemplate(CardTemplate));
    node->name = "house_ad";
    auto card = node->GetComponent<HouseAdCard>();
    // The callback and the time must be in place before the routine starts, because Countdown
    // reads the one and may answer through the other.
    card->done = std::move(done);
    card->remaining = card->countdownSeconds;
    if (!card->tips.empty()) {
        auto& turn = engine::AppStatic<TipTurn>();
        card->ShowTip(turn.next++ % card->tips.size());
    }
    card->UI->InstantHide();
    card->UI->Show();
    card->StartRoutine(card->Countdown());
    return card;
}

void HouseAdCard::ShowTip(std::size_t index) {
    picture->icon = tips[index].icon;
    tipText->text = LocMan::Get(tips[index].text);
}

void HouseAdCard::OnClose() {
    Answer(remaining > 0 ? AdResult::UserInterrrupted : AdResult::Completed);
}

engine::Routine HouseAdCard::Countdown() {
    while (remaining > 0 && !answered) {
        // Rounded up, so 4.2 seconds left read as 5 and the text shows no 0 while time remains.
        countdownText->text = std::to_string(static_cast<int>(std::ceil(remaining)));
        co_await engine::NextFrame();
        remaining -= engine::Time::UnscaledDelta();
    }
    remaining = 0;
    if (!answered) Answer(AdResult::Completed);
}

void HouseAdCard::Answer(AdResult result) {
    if (answered) return;
    answered = true;
    closeButton->interactable = false;
    auto node = GetNode();
    UI->FullyHidden.listeners.SubscribeForever([node] { engine::Destroy(node); });
    UI->Hide();
    // The caller hears last, when the card is already marked as answered, so a call back into it
    // changes nothing.
    auto answer = done;
    answer(result);
}

}  // namespace game

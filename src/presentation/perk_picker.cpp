/*
 * Lets the player choose perks from spinning reels, and draws single perk cards. PerkPicker takes
 * an offer from the session, hands it to OfferSlots to spin, and accepts a click once the reels
 * have stopped. Each pick goes through NotifyPick, which adds the perk to the run and either spins
 * a new offer or finishes by moving to the next stage or raising OnLevelUp. PerkDisplay is a
 * separate card that shows one perk and passes a click to whatever callback it was given, which
 * may be NotifyPick as well. The reels and the card's ring run on unscaled time, so they keep
 * moving while the game is slowed or held.
 */
#include "presentation/perk_picker.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/perks.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/haptics.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "services/analytics.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Loc() cannot be called on a const descriptor, hence the cast here and in LocalDescription.
std::string LocalName(const PerkDescriptor& perk) {
    return const_cast<PerkDescriptor&>(perk).Loc().Name();
}

std::string LocalDescription(const PerkDescriptor& perk) {
    return const_cast<PerkDescriptor&>(perk).Loc().Description();
}

// The false is the marker flag, so a reel that stops on a perk leaves its marker hidden.
OfferSlots::Offer OfferOf(const PerkDescriptor& perk) {
    return {LocalName(perk), LocalDescription(perk), perk.icon, false, perk.color};
}

// A share of 0 keeps the colour and 1 gives white: a channel of 0.2 with a share of 0.5 becomes
// 0.6. Alpha moves toward 1 in the same way.
glm::vec4 TowardWhite(glm::vec4 color, float share) {
    return color + (glm::vec4(1) - color) * share;
}

void ShowUI(const engine::Ref<engine::Node>& node, bool instant) {
    if (!node) return;
    if (auto ui = node->GetComponent<DynamicUI>()) instant ? ui->InstantShow() : ui->Show();
}

/// Every image at and below the node, in hierarchy order.
void CollectImages(const engine::Ref<engine::Node>& node, std::vector<engine::Ref<engine::UiImage>>& images) {
    // The node's own image goes in before those of its children. The reels rely on this order,
    // because an image's place in the list is its cell number.
    if (auto image = node->GetComponent<engine::UiImage>()) images.push_back(image);
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        CollectImages(node->Child(i), images);
}

// Counts from 1, which leaves 0 free to mean that no number has been taken yet.
int NextInstance() {
    static int next = 0;
    return ++next;
}

/// The texts and plate of a card, set to the perk that it names.
struct CardLabels {
    engine::Ref<engine::UiText> title, description;
    engine::Ref<engine::UiImage> background;

    // Sets the description's text but not its colour; StartSlotAnimation makes that white once per
    // spin. Parts that the card lacks are skipped.
    void Show(const OfferSlots::Offer& perk) const {
        if (background) background->color = perk.color;
        if (title) {
            title->text = perk.title;
            title->color = perk.color;
        }
        if (description) description->text = perk.description;
    }
};

}  // namespace

// The reels.

void OfferSlots::Describe(engine::TypeInfo<OfferSlots>& type) {
    type.Field("OfferSlotList", &OfferSlots::OfferSlotList);
    type.Field("EaseCurve", &OfferSlots::EaseCurve);
    type.Field("SlotMovementTime", &OfferSlots::SlotMovementTime);
    type.Field("StartDelaySlotMovement", &OfferSlots::StartDelaySlotMovement);
    type.Field("StartDelayForEachSlot", &OfferSlots::StartDelayForEachSlot);
}

int OfferSlots::Instance() const {
    // Taken on first use: the picker may spin its reels before their node was first active.
    if (instance == 0) instance = NextInstance();
    return instance;
}

// All reels of one component share this id, such as "IsSlotAnimating3", while another component
// has its own. IsSlotAnimating is therefore true until the last reel of this component is done,
// whatever others do.
std::string OfferSlots::AnimationId() const {
    return "IsSlotAnimating" + std::to_string(Instance());
}

void OfferSlots::SetupSlots() {
    for (const auto& node : OfferSlotList)
        ShowUI(node, true);
    // The nodes are shown on each call, but their parts are looked up only the first time. Later
    // changes to OfferSlotList are not picked up.
    if (!slots.empty()) return;
    for (const auto& node : OfferSlotList) {
        Reel slot;
        // The children are found by position: plate, title, description, the window with the reel
        // inside it, and optionally a marker. Reordering them in the scene breaks this lookup.
        slot.background = node->Child(0)->GetComponent<engine::UiImage>();
        slot.title = node->Child(1)->GetComponent<engine::UiText>();
        slot.description = node->Child(2)->GetComponent<engine::UiText>();
        CollectImages(node->Child(3)->Child(0)->Child(0), slot.images);
        // The reel that slides is the parent of the first image found, so the cell images have to
        // be its direct children.
        if (!slot.images.empty())
            slot.reel = slot.images.front()->GetNode()->Parent()->GetComponent<engine::RectTransform>();
        if (node->ChildCount() >= 5) slot.marker = node->Child(4);
        slots.push_back(std::move(slot));
    }
}

bool OfferSlots::IsSlotAnimating() const {
    return engine::Tweens::IsTweening(AnimationId());
}

void OfferSlots::StartSlotAnimation(const std::vector<Offer>& offers, const std::vector<Offer>& dummies,
                                    float finalScale) {
    float delay = StartDelaySlotMovement;
    for (std::size_t i = 0; i < slots.size() && i < OfferSlotList.size(); ++i) {
        // A card without an offer is switched off, so three offers on four cards leave the last
        // one hidden.
        OfferSlotList[i]->SetActive(i < offers.size());
        if (i >= offers.size()) continue;
        Reel& slot = slots[i];
        const Offer& offer = offers[i];
        const int total = static_cast<int>(slot.images.size());
        if (total == 0 || !slot.reel) continue;
        const auto& firstRect = slot.images.front()->GetNode()->GetComponent<engine::RectTransform>();
        // The laid-out size can still be zero before the first layout, and then the authored size
        // stands in. The spacing is added because the reel moves by whole rows: an image of 100
        // with a spacing of 10 makes a row of 110.
        float rowHeight = firstRect->Size().y > 0 ? firstRect->Size().y : firstRect->sizeDelta.y;
        if (auto layout = slot.reel->GetNode()->GetComponent<engine::ColumnLayout>())
            rowHeight += layout->spacing;
        engine::Ref<engine::Node> window = slot.reel->GetNode()->Parent()->Parent();
        // Undoes what Stop left behind, since the same reels spin again for the next pick: the
        // mask, the window's image, the hidden cells and the scale of the chosen one.
        if (auto mask = window->GetComponent<engine::Mask>()) mask->SetEnabled(true);
        if (auto image = window->GetComponent<engine::UiImage>()) image->SetEnabled(true);
        for (const auto& image : slot.images) {
            image->SetEnabled(true);
            image->GetNode()->SetLocalScale(glm::vec3(1));
        }
        if (slot.marker) slot.marker->SetActive(false);

        slot.chosen = Util::EngineRange(2, total / 2);
        // What each cell of the reel shows: the offer in the chosen one, the run's other perks in
        // the rest.
        auto cells = std::make_shared<std::vector<Offer>>();
        // Adding the reel's index shifts the fillers, so that neighbouring reels do not run in
        // step: with five fillers, cell 7 shows number 2 on the first reel and number 3 on the
        // second. Without fillers each cell shows the offer, which also avoids a division by zero.
        for (int cell = 0; cell < total; ++cell)
            cells->push_back(cell == slot.chosen || dummies.empty()
                                 ? offer
                                 : dummies[(static_cast<std::size_t>(cell) + i) % dummies.size()]);
        for (int cell = 0; cell < total; ++cell) {
            auto& image = slot.images[static_cast<std::size_t>(cell)];
            image->color = glm::vec4(1);
            image->icon = (*cells)[static_cast<std::size_t>(cell)].icon;
        }
        if (slot.description) slot.description->color = glm::vec4(1);
        // The card names the perk whose icon is in its window. The reel hangs from the window's
        // bottom, so at rest the window shows its last cell; sliding down, it shows each cell above
        // in turn until the chosen one.
        const CardLabels labels{slot.title, slot.description, slot.background};
        // Shared between calls of the tween's setter, so that the labels are rewritten only when
        // another cell comes into the window.
        auto shown = std::make_shared<int>(total - 1);
        labels.Show(cells->back());

        auto reel = slot.reel;
        reel->anchoredPosition.y = 0;
        // The distance from the last cell up to the chosen one. With 10 cells, cell 3 chosen and
        // rows of 110, the reel slides 6 rows, to -660.
        const float travel = -rowHeight * static_cast<float>(total - slot.chosen - 1);
        // The callbacks hold references and shared data, because they run long after this method
        // has returned and the reel may be gone by then.
        engine::Tweens::To<float>([reel] { return reel ? reel->anchoredPosition.y : 0.0f; },
                                  [reel, cells, shown, labels, rowHeight, total](const float& y) {
                                      if (!reel) return;
                                      reel->anchoredPosition.y = y;
                                      if (rowHeight <= 0) return;
                                      // Rounds to the nearest row, so the labels change when a
                                      // cell is halfway in. With 10 cells and rows of 110, y =
                                      // -200 gives 2 rows and cell 7, and y = -660 gives 6 rows
                                      // and cell 3.
                                      const int rows = static_cast<int>(std::floor(-y / rowHeight + 0.5f));
                                      // Clamped because an ease curve may overshoot and carry the
                                      // reel past its first or last cell.
                                      const int cell = std::clamp(total - 1 - rows, 0, total - 1);
                                      if (cell == *shown) return;
                                      *shown = cell;
                                      labels.Show((*cells)[static_cast<std::size_t>(cell)]);
                                  },
                                  travel, SlotMovementTime)
            ->SetEase(EaseCurve)
            ->SetDelay(delay)
            ->SetUnscaled()
            ->SetId(AnimationId())
            ->SetTarget(engine::Ref<engine::Object>(reel))
            ->OnComplete([self = engine::Ref<OfferSlots>(this), i, offer, finalScale] {
                if (self) self->Stop(i, offer, finalScale);
            });
        // Makes the reels start one after another: with a first delay of 0.2 and a step of 0.1,
        // they start at 0.2, 0.3 and 0.4.
        delay += StartDelayForEachSlot;
    }
}

void OfferSlots::Stop(std::size_t index, const Offer& offer, float finalScale) {
    Reel& slot = slots[index];
    if (slot.marker && offer.marker) slot.marker->SetActive(true);
    // Written once more from the offer itself, so the card names the right perk whichever cell the
    // last step of the tween reported.
    CardLabels{slot.title, slot.description, slot.background}.Show(offer);
    // The other cells must go dark because the mask is switched off below; without it the whole
    // strip would show. The mask would otherwise clip the chosen icon when it is scaled beyond the
    // window.
    for (std::size_t cell = 0; cell < slot.images.size(); ++cell)
        slot.images[cell]->SetEnabled(static_cast<int>(cell) == slot.chosen);
    engine::Ref<engine::Node> window = slot.reel->GetNode()->Parent()->Parent();
    if (auto mask = window->GetComponent<engine::Mask>()) mask->SetEnabled(false);
    if (auto image = window->GetComponent<engine::UiImage>()) image->SetEnabled(false);
    auto chosen = slot.images[static_cast<std::size_t>(slot.chosen)]->GetNode();
    // This tween does not carry the reels' id, so a click is not held back by it.
    engine::Tweens::Scale(chosen, finalScale, 0.15f)->SetEase(engine::Ease::OutBack)->SetUnscaled();
    engine::Haptics::Play(engine::HapticPreset::Success);
}

ENGINE_REGISTER(OfferSlots, engine::Component);

// The picker.

void PerkPicker::Describe(engine::TypeInfo<PerkPicker>& type) {
    type.Field("blocker", &PerkPicker::blocker);
    type.Field("slot", &PerkPicker::slot);
    type.Field("selectEffect", &PerkPicker::selectEffect);
    type.Field("spinSound", &PerkPicker::spinSound);
    type.Field("PerkOffers", &PerkPicker::PerkOffers);
}

// Opens the picker for the perks that the run has not claimed yet. On false neither OnNextStage
// nor OnLevelUp follows, so the caller has to carry on by itself.
bool PerkPicker::Show(PlaySession& shown, bool finishStage) {
    const int offers = Account::IsAccountInitialized() ? Account::MyAccount().GetSavedInt("perkOffers") : 2;
    // A saved value of 0 becomes 2 and one of 7 becomes 4.
    PerkOffers = std::clamp(offers, 2, 4);
    session = CurrentRun::Handle(shown, this);
    picked = false;
    nextStage = finishStage;
    perksRemaining = shown.UnclaimedPerks;
    UISounds::Play(spinSound);
    dummies = shown.DummyPerks();
    // Shuffled once per opening; each further pick reuses the same order for its fillers.
    Util::Shuffle(dummies);
    if (!PreparePerks()) {
        // Nothing to offer: stay closed, or the game would stand still for ever.
        picked = true;
        return false;
    }
    if (blocker) blocker->SetEnabled(true);
    if (IUIElement* ui = UI()) ui->Show(false);
    return true;
}

// Draws a new offer and starts the reels. False means that nothing was left to offer, and the
// caller then has to close the picker.
bool PerkPicker::PreparePerks() {
    PlaySession* run = session.Get();
    eligiblePerks = run ? run->GetEligibleSelection(PerkOffers, true) : std::vector<const PerkDescriptor*>();
    eligiblePerks.erase(std::remove(eligiblePerks.begin(), eligiblePerks.end(), nullptr),
                        eligiblePerks.end());
    // Dropped before the early return, so that buttons from the previous offer no longer answer
    // when the new one is empty.
    offerListeners.clear();
    if (eligiblePerks.empty()) return false;
    std::vector<OfferSlots::Offer> offers, dummyOffers;
    for (const PerkDescriptor* perk : eligiblePerks)
        offers.push_back(OfferOf(*perk));
    for (const PerkDescriptor* perk : dummies)
        if (perk) dummyOffers.push_back(OfferOf(*perk));
    // Without reels the offer still stands, and a pick can come in through NotifyPick.
    if (!slot) return true;
    slot->SetupSlots();
    slot->StartSlotAnimation(offers, dummyOffers, 1);
    if (auto ui = slot->GetNode()->GetComponent<DynamicUI>()) ui->Show();
    for (std::size_t i = 0; i < slot->OfferSlotList.size(); ++i) {
        auto button = slot->OfferSlotList[i]->GetComponent<engine::Button>();
        if (!button || i >= eligiblePerks.size()) continue;
        // Only the index is captured, and OnOfferClick looks it up in eligiblePerks. This works
        // because the offers were built from that list in the same order, with the nulls already
        // removed.
        offerListeners.push_back(button->onClick.AddListener([this, i] { OnOfferClick(i); }));
    }
    return true;
}

void PerkPicker::OnOfferClick(std::size_t index) {
    // Refuses clicks after the last pick, on a card without a perk, and while any reel is
    // spinning.
    if (picked || index >= eligiblePerks.size() || (slot && slot->IsSlotAnimating())) return;
    engine::Haptics::Play(engine::HapticPreset::Success);
    NotifyPick(*eligiblePerks[index]);
}

// The common end of a pick, whether from a reel's button or from a PerkDisplay. It does not look
// at the reels; that test belongs to OnOfferClick.
void PerkPicker::NotifyPick(const PerkDescriptor& perk) {
    PlaySession* run = session.Get();
    if (picked || !run) return;
    // Copied because PreparePerks replaces eligiblePerks before the declined perks are gathered
    // below. The perk itself is a reference to a descriptor, not to an entry of that list.
    const std::vector<const PerkDescriptor*> offer = eligiblePerks;
    run->AddPerk(perk, Manager().Get(), true, true);
    if (selectEffect) selectEffect->Play();
    --perksRemaining;
    // An offer that comes out empty ends the opening as the last pick would; the picks left
    // stay unclaimed for the next one.
    if (perksRemaining <= 0 || !PreparePerks()) Finish();

    std::vector<std::string> declined;
    for (const PerkDescriptor* other : offer)
        if (other != &perk) declined.push_back(other->uniqueTag);
    const std::vector<std::string> rerolled;
    // Finish may have moved the game on to the next stage, so the session is tested again before
    // it is read.
    if (!session) return;
    AnalyticsManager::EV_PerkPick(Manager().Get(), *session.Get(), perk.uniqueTag,
                                  declined.empty() ? nullptr : &declined, &rerolled, false, "free", false);
}

void PerkPicker::Finish() {
    // Set before anything else, so that a further pick is refused while the stage changes or the
    // listeners run.
    picked = true;
    offerListeners.clear();
    // On this way out the blocker and the panel are left as they are, and OnLevelUp is not raised.
    if (nextStage) {
        if (Manager()) Manager()->OnNextStage();
        return;
    }
    if (blocker) blocker->SetEnabled(false);
    if (IUIElement* ui = UI()) ui->Hide(false);
    // Raised last, when the picker is already hidden and its blocker off, so a listener finds it
    // closed.
    OnLevelUp.Raise();
}

void PerkPicker::InternalDestroy() {
    // The listeners hold a bare pointer to this picker and must not outlive it.
    offerListeners.clear();
}

ENGINE_REGISTER(PerkPicker, GameComponent);

// The perk card.

void PerkDisplay::Describe(engine::TypeInfo<PerkDisplay>& type) {
    type.Field("title", &PerkDisplay::title);
    type.Field("description", &PerkDisplay::description);
    type.Field("rarityText", &PerkDisplay::rarityText);
    type.Field("stars", &PerkDisplay::stars);
    type.Field("icon", &PerkDisplay::icon);
    type.Field("glossOverlay", &PerkDisplay::glossOverlay);
    type.Field("fallbackIcon", &PerkDisplay::fallbackIcon);
    type.Field("displayLevels", &PerkDisplay::displayLevels);
    type.Field("levelCircleContainer", &PerkDisplay::levelCircleContainer);
    type.Field("darkFill", &PerkDisplay::darkFill);
    type.Field("backFill", &PerkDisplay::backFill);
    type.Field("frontFill", &PerkDisplay::frontFill);
    type.Field("segmentedCircles", &PerkDisplay::segmentedCircles);
    type.Handler("OnClick", &PerkDisplay::OnClick);
}

// A card for show only: clearing the callback makes OnClick do nothing, even if the card was used
// for a pick before.
void PerkDisplay::Set(const PerkDescriptor& shown) {
    onPick = nullptr;
    SetPerk(shown);
}

void PerkDisplay::Set(const PerkDescriptor& shown, engine::Ref<PerkPicker> parent) {
    // Holds a reference to the picker that is tested at the click, so a card that outlives its
    // picker does nothing.
    Set(shown, [parent](const PerkDescriptor& picked) {
        if (parent) parent->NotifyPick(picked);
    });
}

void PerkDisplay::Set(const PerkDescriptor& shown, std::function<void(const PerkDescriptor&)> pick) {
    onPick = std::move(pick);
    SetPerk(shown);
}

void PerkDisplay::SetPerk(const PerkDescriptor& shown) {
    // Only the address is kept, and OnUpdate and OnClick read it later, so the descriptor must
    // outlive the card.
    perk = &shown;
    if (title) {
        // A level's numeral follows the name, unless the name already ends with it
        // ("Trigger Happy II" stays as it is).
        std::string text = LocalName(shown);
        if (shown.perkLevel >= 1) {
            const std::string numeral = " " + std::string(static_cast<std::size_t>(shown.perkLevel), 'I');
            if (!text.ends_with(numeral)) text += numeral;
        }
        title->text = text;
        title->color = shown.color;
    }
    // The first stars up to the level light up: level 2 lights stars 0 and 1, level 0 none.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetEnabled(static_cast<int>(i) < shown.perkLevel);
    if (icon) {
        icon->icon = shown.icon.empty() ? fallbackIcon : shown.icon;
        icon->color = shown.color;
    }
    if (description) description->text = LocalDescription(shown);
    if (rarityText) {
        rarityText->text = boost::describe::enum_to_string(shown.rarity, "Common");
        rarityText->color = TowardWhite(PerkRarityUtils::GetColor(shown.rarity), 0.5f);
    }
    if (backFill) {
        // Takes the colour from the image but resets its alpha to 1, since OnUpdate keeps writing
        // a faded alpha into it.
        backFillColor = glm::vec4(glm::vec3(backFill->color), 1);
        backFill->color = backFillColor;
    }
    const bool ring = displayLevels && !shown.IsHealingPerk();
    if (levelCircleContainer) levelCircleContainer->SetActive(ring);
    if (ring) {
        const float count = static_cast<float>(std::max(shown.perkLevelCount, 1));
        // The ring runs from the share held before this level to the share held with it: level 2
        // of 3 gives 1/3 and 2/3. The front fill stays at the lower value while OnUpdate sweeps
        // the back fill up to the higher one.
        fillMin = static_cast<float>(shown.perkLevel - 1) / count;
        fillMax = static_cast<float>(shown.perkLevel) / count;
        if (frontFill) frontFill->fillAmount = fillMin;
        if (backFill) backFill->fillAmount = fillMax;
        if (levelCircleContainer)
            levelCircleContainer->SetLocalScale(glm::vec3(shown.perkLevelCount > 1 ? 1.0f : 0.66f));
        animPhase = 0;
        if (shown.perkLevelCount <= 1) {
            fillMax = 1;
            fillMin = 0;
        }
        if (!segmentedCircles.empty()) {
            // The list is ordered by number of levels, so a perk with three uses entry 2. A count
            // beyond the list falls back to entry 0.
            const auto index = static_cast<std::size_t>(std::max(shown.perkLevelCount - 1, 0));
            const std::string& sprite =
                index < segmentedCircles.size() ? segmentedCircles[index] : segmentedCircles[0];
            for (const auto& fill : {darkFill, frontFill, backFill})
                if (fill) fill->icon = sprite;
        }
    }
    if (glossOverlay) {
        // Common perks have no gloss, Legendary ones the full gloss, and the rarities between them
        // a faint one.
        glossOverlay->SetEnabled(shown.rarity != PerkRarity::Common);
        glossOverlay->color = {1, 1, 1, shown.rarity == PerkRarity::Legendary ? 1.0f : 0.4f};
    }
}

void PerkDisplay::OnUpdate() {
    // The same condition as the ring's in SetPerk; without a ring there is nothing to animate.
    if (!perk || !displayLevels || perk->IsHealingPerk()) return;
    // The phase goes from 0 to 1 in two seconds of real time.
    animPhase += engine::Time::UnscaledDelta() * 0.5f;
    if (animPhase > 1) animPhase -= 1;
    // A quick flicker of the alpha between 0.7 and 0.9.
    const float pulse =
        std::clamp(std::sin(static_cast<float>(engine::Time::Realtime()) * 20) * 0.1f + 0.8f, 0.0f, 1.0f);
    float fade;
    if (perk->perkLevelCount >= 2) {
        // The sweep takes the first third of the cycle, eased at both ends. At phase 1/6, x and t
        // are both 0.5, so a ring from 1/3 to 2/3 stands at 1/2.
        const float x = std::clamp(3 * animPhase, 0.0f, 1.0f);
        const float t = 3 * x * x - 2 * x * x * x;
        if (backFill) backFill->fillAmount = t * fillMax + (1 - t) * fillMin;
        // Full until phase 5/6 and then down to zero, 0.6 at phase 0.9, so the fill's jump back to
        // its start is not seen.
        fade = std::clamp((1 - animPhase) * 6, 0.0f, 1.0f);
    } else {
        // A perk with a single level has no share to sweep, so the full circle fades in over the
        // first sixth of the cycle and out over the last.
        if (backFill) backFill->fillAmount = 1;
        fade = animPhase < 0.5f ? std::clamp(animPhase * 6, 0.0f, 1.0f)
                                : std::clamp((1 - animPhase) * 6, 0.0f, 1.0f);
    }
    backFillColor.w = pulse * fade;
    if (backFill) backFill->color = backFillColor;
}

void PerkDisplay::OnClick() {
    if (perk && onPick) onPick(*perk);
}

ENGINE_REGISTER(PerkDisplay, engine::Component);

}  // namespace game

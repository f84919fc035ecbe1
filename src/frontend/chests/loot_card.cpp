/*
 * Takes one card of a chest opening from hidden to revealed. SetData fills the labels and hides
 * the icon, the bar and the effects; then either SetAnimationData lays the card face down or
 * ShowRecap fades it in. The chest's animator states raise events shared by every chest, and a
 * face-down card waits for the default pose's exit to run Reveal. Reveal counts the label and the
 * bar up, and the end of that count clears the panel's IsChestOpening flag. Tween callbacks hold
 * references and test them, because the card may be gone before they run.
 */
#include "frontend/chests/loot_card.h"

#include "account/gifts/meta_chest.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/shop_indices.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "frontend/chests/chest_open_panel.h"
#include "ui/widgets/fill_bar.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

ENGINE_REGISTER(LootItemCard, engine::Component);
ENGINE_REGISTER(ChestDefaultStateBehavior, engine::StateBehaviour);
ENGINE_REGISTER(ChestHideStateBehavior, engine::StateBehaviour);

namespace {

// The events live in one shared set and not in the state instances, so a card can subscribe
// without knowing the animator, and it hears whichever chest leaves the pose.
struct ChestPoseEvents {
    engine::Event<> defaultEnter, defaultExit, hideEnter, hideExit;
};

ChestPoseEvents& PoseEvents() {
    return engine::AppStatic<ChestPoseEvents>();
}

constexpr const char* SliderTween = "LootItemSlider";
constexpr const char* TextTween = "LootItemText";
constexpr const char* PathTween = "LootItemPath";
constexpr const char* DelayTween = "EnableDelay";

// An empty reference is skipped, so callers can show or hide optional parts without testing them
// first.
void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

template <typename T>
void Show(const engine::Ref<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

// Reads the number at the start of a label, so "3x" gives 3. A missing text gives 0, and so does
// one without a leading number or too large for an int, because std::stoi throws for both.
int NumberIn(const engine::Ref<engine::UiText>& text) {
    try {
        return text ? std::stoi(text->text) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// A card's count: "3x" for cards and items; money, which the player counts rather than stacks,
// shows its bare amount, as rewards show it everywhere else.
std::string CountText(const GiftItem& item, int count) {
    return item.GiftType == GiftItem::Type::Currency ? std::to_string(count) : std::to_string(count) + "x";
}

}  // namespace

engine::Event<>& ChestDefaultStateBehavior::OnEnter() {
    return PoseEvents().defaultEnter;
}
engine::Event<>& ChestDefaultStateBehavior::OnExit() {
    return PoseEvents().defaultExit;
}
engine::Event<>& ChestHideStateBehavior::OnEnter() {
    return PoseEvents().hideEnter;
}
engine::Event<>& ChestHideStateBehavior::OnExit() {
    return PoseEvents().hideExit;
}
void ChestDefaultStateBehavior::OnStateEnter(engine::Animator&, int) {
    if (OnEnter().HandlerCount() > 0) OnEnter().Raise();
}
void ChestDefaultStateBehavior::OnStateExit(engine::Animator&, int) {
    if (OnExit().HandlerCount() > 0) OnExit().Raise();
}
void ChestHideStateBehavior::OnStateEnter(engine::Animator&, int) {
    if (OnEnter().HandlerCount() > 0) OnEnter().Raise();
}
void ChestHideStateBehavior::OnStateExit(engine::Animator&, int) {
    if (OnExit().HandlerCount() > 0) OnExit().Raise();
}

// Fields not marked Required may stay unset, so the methods test references such as IconScaling,
// UpgradeText, DoubleFX and ChestPanel before using them.
void LootItemCard::Describe(engine::TypeInfo<LootItemCard>& type) {
    using T = LootItemCard;
    type.Field("BG", &T::BG).Required();
    type.Field("IconScaling", &T::IconScaling);
    type.Field("CardIcon", &T::CardIcon).Required();
    type.Field("Title", &T::Title).Required();
    type.Field("Count", &T::Count).Required();
    type.Field("TotalCount", &T::TotalCount).Required();
    type.Field("CurrentCount", &T::CurrentCount).Required();
    type.Field("Level", &T::Level).Required();
    type.Field("Rarity", &T::Rarity).Required();
    type.Field("LevelSlider", &T::LevelSlider).Required();
    type.Field("FX", &T::FX);
    type.Field("Cg", &T::Cg).Required();
    type.Field("UnknownImage", &T::UnknownImage);
    type.Field("Info", &T::Info).Required();
    type.Field("LootRecapScaleInTime", &T::LootRecapScaleInTime);
    type.Field("DoubleFX", &T::DoubleFX);
    type.Field("NewCardTag", &T::NewCardTag).Required();
    type.Field("UpgradeText", &T::UpgradeText);
    type.Field("ChestPanel", &T::ChestPanel);
    type.Handler("EnableControl", &T::EnableControl);
}

// Must run before any of the card's animations. The reveal's bar starts at previous and climbs to
// currentCount, and a total of -1 means that no bar is shown. A level of 0 or less hides the level
// label.
void LootItemCard::SetData(const GiftItem& item, const std::string& cardItem, const std::string& cardType,
                           const std::string& cardRarity, const std::string& cardTitle, int count, int total,
                           float iconScale, int currentCount, int previous, bool fresh, int level,
                           bool upgradable) {
    Show(Info, false);
    sourceItem = item;
    // The card's face is a plate of its rarity ("None" for plain things shows the common one).
    const std::string plate = cardRarity == "None" || cardRarity.empty() ? "common" : cardRarity;
    // The role is the rarity in lower case behind a prefix, so "Rare" gives "plate.rare". The cast
    // to unsigned char matters because std::tolower is undefined for negative characters.
    std::string role = "plate.";
    for (char c : plate)
        role += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The style may wake after this and would put its own role back.
    if (auto style = BG->GetNode()->GetComponent<engine::ThemeStyle>()) style->role = role;
    engine::ApplyThemeRole(*BG->GetNode(), role, engine::Theme::Current());
    (void)cardType;
    CardIcon->icon = cardItem.empty() ? GiftIcon(item) : cardItem;
    CardIcon->preserveAspect = true;
    startingScale = glm::vec3(iconScale);
    if (IconScaling) IconScaling->GetNode()->SetLocalScale(startingScale);
    Title->text = cardTitle;
    cardCount = count;
    isNew = fresh;
    cardLevel = level;
    previousCount = previous;
    totalCount = total;
    Count->text = CountText(item, count);
    TotalCount->text = std::to_string(total);
    Level->text = "Level " + std::to_string(level);
    Show(Level, level > 0);
    Rarity->text = cardRarity;
    CurrentCount->text = std::to_string(currentCount);
    Show(LevelSlider, false);
    for (const auto& effect : FX)
        Show(effect, false);
    // The icon stays hidden until SetAnimationData or ShowRecap decides which side of the card is
    // seen.
    Show(CardIcon, false);
    if (UpgradeText) UpgradeText->SetActive(upgradable);
}

// Call it once after each SetData. It takes the face from CardIcon, so a second call before the
// reveal would store the back's picture as the face.
void LootItemCard::SetAnimationData() {
    faceIcon = CardIcon->icon;
    CardIcon->icon = UnknownImage;
    Show(CardIcon, true);
    // The back tells nothing of the face: whether the card is new shows once it turns.
    Show(NewCardTag, false);
    revealed = false;
    // Only the card armed last turns over; an older card that is still about lets go here.
    ChestDefaultStateBehavior::OnExit().Clear();
    reveal = ChestDefaultStateBehavior::OnExit().Subscribe([this] { Reveal(); });
}

void LootItemCard::Reveal() {
    // Dropping the subscription first makes the reveal happen once, even if the chest leaves the
    // pose again later.
    reveal = {};
    revealed = true;
    // The target is read back from the label that SetData filled, so it has to be taken before the
    // next line resets that label.
    const int end = NumberIn(CurrentCount);
    CurrentCount->text = "0";
    Show(LevelSlider, totalCount != -1);
    // An effect is chosen by its node's name, which must equal the rarity text exactly, case
    // included. The first match plays and the rest stay hidden.
    for (const auto& effect : FX)
        if (effect && effect->name == Rarity->text) {
            effect->SetActive(true);
            break;
        }
    engine::Ref<LootItemCard> self(this);
    // With 3 cards before, 5 now and 10 needed, the bar spans 0 to 10 and moves from 3 to 5, while
    // the label counts from 0 to 5 in the same time.
    LevelSlider->min = 0;
    LevelSlider->max = static_cast<float>(NumberIn(TotalCount));
    LevelSlider->value = static_cast<float>(previousCount);
    engine::Tweens::Value(
        static_cast<float>(previousCount), static_cast<float>(end), RevealSeconds,
        [self](float value) {
            if (self) self->LevelSlider->value = value;
        },
        self)
        ->SetId(SliderTween);
    engine::Tweens::Value(
        0, static_cast<float>(end), RevealSeconds,
        [self](float value) {
            if (self) self->CurrentCount->text = std::to_string(static_cast<int>(value));
        },
        self)
        ->SetId(TextTween)
        ->OnComplete([self] {
            if (self) self->EnableControl();
        });
    Show(NewCardTag, isNew);
    CardIcon->icon = faceIcon;
    Show(CardIcon, true);
    Show(Info, true);
}

// Expects the face in CardIcon, as SetData and Reveal leave it. A card that is still face down
// would show its back here.
void LootItemCard::ShowRecap(float delay) {
    Show(NewCardTag, isNew);
    Show(CardIcon, true);
    Show(Info, true);
    Show(LevelSlider, false);
    // It fades in at its size: grown from nothing, its icon and letters would be drawn at every
    // size on the way and fill the interface's caches.
    Cg->alpha = 0;
    engine::Ref<engine::CanvasGroup> group = Cg;
    engine::Ref<ChestOpenPanel> panel = ChestPanel;
    engine::Tweens::Value(
        0, 1, LootRecapScaleInTime,
        [group](float alpha) {
            if (group) group->alpha = alpha;
        },
        group)
        ->SetDelay(delay)
        ->OnStart([panel] {
            // The sound hangs on the tween's start and not on this call, so it waits out the delay
            // together with the fade.
            if (panel) panel->PlayRecapSound();
        });
}

// Counts up to twice cardCount, which itself keeps the single amount: 4 cards run from "4x" to
// "8x". When the count is done and the delay has passed once more, the card tilts 5 degrees and
// back, and then the effect appears.
void LootItemCard::ShowDoubleFX(float delay) {
    engine::Ref<LootItemCard> self(this);
    const int from = cardCount;
    engine::Tweens::Value(
        static_cast<float>(from), static_cast<float>(2 * from), 1,
        [self](float value) {
            if (self) self->Count->text = CountText(self->sourceItem, static_cast<int>(value));
        },
        self)
        ->SetDelay(delay)
        ->OnComplete([self, delay] {
            if (!self) return;
            engine::Ref<engine::Node> node = self->GetNode();
            engine::Tweens::LocalRotateEuler(node, glm::vec3(0, 0, 5), 0.1f)
                ->SetDelay(delay)
                ->SetLoops(2, engine::LoopType::Yoyo)
                ->OnComplete([self] {
                    if (self && self->DoubleFX) self->DoubleFX->SetActive(true);
                });
        });
}

void LootItemCard::Hide() {
    Cg->alpha = 0;
}

void LootItemCard::EnableControl() {
    if (ChestPanel) ChestPanel->IsChestOpening = false;
}

// The ids are the same for every card, so this reaches all cards at once. The recap fade and the
// doubling count set no id and are not stopped here.
void LootItemCard::KillAnims() {
    for (const char* id : {SliderTween, TextTween, PathTween, DelayTween})
        engine::Tweens::Kill(id);
}

void LootItemCard::OnDestroy() {
    // Takes out this card's own handler and leaves any other card's.
    reveal = {};
}

}  // namespace game

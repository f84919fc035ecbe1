/*
 * Moves the stored difficulty one level at a time and animates the level's name as it changes. A
 * button press lands in Step, which writes and saves the new level before Slide starts, so
 * handlers of difficultyChanged, invoked while the name is invisible, find the new value in
 * UserData. The animating flag turns presses away until a slide ends or Refresh cancels it.
 */
#include "frontend/world_choice/difficulty_selector.h"

#include "account/account.h"
#include "account/storage/user_data.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/session/difficulty_scaling.h"
#include "frontend/world_choice/world_rules.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(DifficultySelector, engine::Component);

namespace {

constexpr float slideDistance = 100;
constexpr float slideStep = 0.25f;

bool& FirstTime() {
    static bool first = true;
    return first;
}

// Clamps, so a stored -1 reads as 0 and a value past the end as the last level.
int KeptInTable(int level) {
    return std::clamp(level, 0, DifficultyScaling::LevelCount - 1);
}

}  // namespace

void DifficultySelector::Describe(engine::TypeInfo<DifficultySelector>& type) {
    type.Field("leftButton", &DifficultySelector::leftButton).Required();
    type.Field("rightButton", &DifficultySelector::rightButton).Required();
    type.Field("valueLabel", &DifficultySelector::valueLabel).Required();
    type.Field("difficultyChanged", &DifficultySelector::difficultyChanged);
    type.Handler("OnLower", &DifficultySelector::OnLower);
    type.Handler("OnHigher", &DifficultySelector::OnHigher);
}

void DifficultySelector::ResetStatics() {
    FirstTime() = true;
}

int DifficultySelector::ReadStored(int fallback) {
    return KeptInTable(UserData::GetInt("account.difficulty", fallback));
}

// OnCreate may take currentID straight from WorldRules, unclamped, so the index is clamped here
// before it reaches the table.
const DifficultyScaling& DifficultySelector::Selected() const {
    return *DifficultyScaling::Levels()[static_cast<std::size_t>(KeptInTable(currentID))];
}

bool DifficultySelector::HasHigher() const {
    return currentID < DifficultyScaling::LevelCount - 1;
}

void DifficultySelector::OnCreate() {
    animating = false;
    originalPosition = valueLabel->GetNode()->GetComponent<engine::RectTransform>()->anchoredPosition;
    labelColor = valueLabel->color;
    const int latest = WorldRules::LatestUnlockedDifficulty(Account::MyAccount());
    // Only the first selector since program start or ResetStatics overwrites the stored level with
    // the latest unlocked one.
    if (FirstTime()) {
        FirstTime() = false;
        currentID = latest;
        UserData::SetInt("account.difficulty", currentID);
    } else {
        // A later selector reads what was stored, kept within the table.
        currentID = ReadStored(latest);
    }
    RefreshData();
}

void DifficultySelector::RefreshData() {
    valueLabel->text = Selected().LocName();
    leftButton->interactable = HasLower();
    rightButton->interactable = HasHigher();
    leftButton->Refresh();
    rightButton->Refresh();
}

void DifficultySelector::Refresh() {
    // A cancelled slide cannot do its own clean-up, so the flag, position and colour it was
    // changing are put back by hand; a flag left true would block both buttons.
    StopAllRoutines();
    animating = false;
    valueLabel->GetNode()->GetComponent<engine::RectTransform>()->anchoredPosition = originalPosition;
    valueLabel->color = labelColor;
    currentID = ReadStored(0);
    RefreshData();
}

void DifficultySelector::OnLower() {
    if (animating || !HasLower()) return;
    Step(-1, {1, 0});
}

void DifficultySelector::OnHigher() {
    if (animating || !HasHigher()) return;
    Step(1, {-1, 0});
}

void DifficultySelector::Step(int by, glm::vec2 direction) {
    currentID += by;
    UserData::SetInt("account.difficulty", currentID);
    UserData::Save();
    StartRoutine(Slide(direction));
}

engine::Routine DifficultySelector::Slide(glm::vec2 direction) {
    animating = true;
    leftButton->interactable = false;
    rightButton->interactable = false;
    co_await engine::NextFrame();
    auto rect = valueLabel->GetNode()->GetComponent<engine::RectTransform>();
    const glm::vec2 origin = rect->anchoredPosition;
    const glm::vec4 color = labelColor;
    auto place = [&](glm::vec2 at, float alpha) {
        rect->anchoredPosition = at;
        valueLabel->color = glm::vec4(glm::vec3(color), alpha);
    };
    // The step is a quarter plus the frame time: at 0.05 s a frame p runs 0, 0.3, 0.6, 0.9. Each
    // half therefore takes at most four steps.
    for (float p = 0; p < 1; p += slideStep + engine::Time::Delta()) {
        place(origin + direction * slideDistance * p, 1 - p);
        co_await engine::NextFrame();
    }
    place(origin + direction * slideDistance, 0);
    co_await engine::NextFrame();
    // Swaps the text while its alpha is 0. This may enable the buttons again, but animating still
    // blocks presses until the name is back.
    RefreshData();
    difficultyChanged.Invoke();
    co_await engine::NextFrame();
    for (float p = 0; p < 1; p += slideStep + engine::Time::Delta()) {
        // Enters from the side opposite the exit: after OnHigher the name leaves 100 to the left
        // and returns from 100 to the right.
        place(origin - direction * slideDistance * (1 - p), p);
        co_await engine::NextFrame();
    }
    place(origin, 1);
    valueLabel->color = color;
    animating = false;
    RefreshData();
    co_await engine::NextFrame();
}

}  // namespace game

/*
 * Builds a wheel of shuffled prize pieces, spins it to a random stop and hands over the piece it
 * lands on. Init lays out the pieces, TurnWheel draws the stop before anything moves, and OnUpdate
 * eases the wheel towards it in real time. IsEndGame selects one of two modes and has to be set
 * before Init: the end wheel pays its multiplier through the panel, the other passes the piece to
 * OnSpinDone. Angles are negative, and fixed tables turn a resting angle into an index shared by
 * the piece settings and the built pieces.
 */
#include "frontend/end_game/fortune_wheel.h"

#include "core/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "frontend/end_game/end_game_panel.h"
#include "ui/widgets/ui_sounds.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

ENGINE_REGISTER(FortuneWheelManager, engine::Component);
ENGINE_REGISTER(PieceObject, engine::Component);

namespace {

// Holds the wheel that was created or initialised last, which is the one ins() returns.
struct WheelSlot {
    engine::Ref<FortuneWheelManager> instance;
};

}  // namespace

void PieceFeatures::Describe(engine::TypeInfo<PieceFeatures>& type) {
    type.Field("backgroundColor", &PieceFeatures::backgroundColor);
    type.Field("backgroundSprite", &PieceFeatures::backgroundSprite);
    type.Field("rewardAmount", &PieceFeatures::rewardAmount);
    type.Field("Icon", &PieceFeatures::Icon);
    type.Field("Key", &PieceFeatures::Key);
}

void FortuneWheelManager::Describe(engine::TypeInfo<FortuneWheelManager>& type) {
    type.Field("IsEndGame", &FortuneWheelManager::IsEndGame);
    type.Field("WheelClick", &FortuneWheelManager::WheelClick);
    type.Field("WheelParent", &FortuneWheelManager::WheelParent).Required();
    type.Field("piecePrefab", &FortuneWheelManager::piecePrefab).Required();
    type.Field("PiecesOfWheel", &FortuneWheelManager::PiecesOfWheel);
    type.Field("CurrentReward", &FortuneWheelManager::CurrentReward);
    type.Field("Panel", &FortuneWheelManager::Panel);
}

FortuneWheelManager* FortuneWheelManager::ins() {
    // Without a running application there is no slot to read, so callers have to expect null.
    if (!engine::Application::Exists()) return nullptr;
    return engine::AppStatic<WheelSlot>().instance.Get();
}

void FortuneWheelManager::OnCreate() {
    engine::AppStatic<WheelSlot>().instance = engine::Ref<FortuneWheelManager>(this);
}

void FortuneWheelManager::Init() {
    // Claimed again here, because another wheel may have been created since this one.
    engine::AppStatic<WheelSlot>().instance = engine::Ref<FortuneWheelManager>(this);
    CreateWheel();
}

void FortuneWheelManager::CreateWheel() {
    auto& random = engine::Application::Current().GetRandom();
    // Shuffles from the back, swapping each entry with one at or before it. The settings list
    // itself is reordered, so a reward index found later means the same piece in the list and on
    // the wheel.
    for (std::size_t i = PiecesOfWheel.size(); i > 1; --i)
        std::swap(PiecesOfWheel[i - 1],
                  PiecesOfWheel[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    // Pieces of an earlier build stay in the scene under the new ones.
    pieces.clear();
    for (std::size_t i = 0; i < PiecesOfWheel.size(); ++i) {
        auto node = engine::Instantiate(*piecePrefab, WheelParent);
        node->name = "Piece " + std::to_string(i + 1);
        // Piece i is turned by i steps: with a step of 45 degrees, piece 2 sits at 90. The lookup
        // tables below depend on this layout.
        node->SetLocalRotation(
            glm::angleAxis(glm::radians(static_cast<float>(i) * Step()), glm::vec3(0, 0, 1)));
        auto piece = node->GetComponent<PieceObject>();
        piece->SetValues(*this, static_cast<int>(i));
        pieces.push_back(piece);
    }
    // The ticker names the piece under the pointer from the start, before any spin.
    if (IsEndGame) SetCurrentRewardAmount();
}

void PieceObject::Describe(engine::TypeInfo<PieceObject>& type) {
    type.Field("backgroundImage", &PieceObject::backgroundImage).Required();
    type.Field("rewardAmount", &PieceObject::rewardAmount).Required();
    type.Field("Icon", &PieceObject::Icon);
}

void PieceObject::SetValues(const FortuneWheelManager& wheel, int pieceNo) {
    const PieceFeatures& features = wheel.PiecesOfWheel.at(static_cast<std::size_t>(pieceNo));
    backgroundImage->color = features.backgroundColor;
    // A piece without a sprite of its own keeps the one from the prefab.
    if (!features.backgroundSprite.empty()) backgroundImage->icon = features.backgroundSprite;
    rewardAmount->text = "x" + std::to_string(features.rewardAmount);
    Key = features.Key;
    // The end wheel shows multipliers as text; in the other mode the icon takes the place of that
    // text.
    if (!wheel.IsEndGame && Icon) {
        Icon->GetNode()->SetActive(true);
        Icon->icon = features.Icon;
        Icon->preserveAspect = true;
        rewardAmount->GetNode()->SetActive(false);
    }
}

void FortuneWheelManager::TurnWheel() {
    engine::LogInfo("Turning WHeel");
    auto& random = engine::Application::Current().GetRandom();
    // Picks the easing for this spin: 0 gives the curve that only slows down, other values the one
    // that also starts slowly.
    randomChange = random.Range(0, 3);
    currentLerpRotationTime = 0;
    const int sectors = IsEndGame ? 8 : 6;
    sectorsAngles.clear();
    for (int i = 1; i <= sectors; ++i)
        sectorsAngles.push_back(-Step() * static_cast<float>(i));
    const int turns = IsEndGame ? random.Range(5, 8) : random.Range(3, 6);
    const float angle = sectorsAngles[static_cast<std::size_t>(random.Range(0, sectors))];
    isStarted = true;
    // The stop is absolute and doesn't depend on where the wheel rests now. With 45-degree steps,
    // sector -135 and 6 turns give -(-135 + 2160) = -2025, which is -225 after whole turns are
    // taken off, and EndPieceForAngle makes that piece 3.
    finalAngle = -(angle + 360.0f * static_cast<float>(turns));
    nextAngle = 0;
}

int FortuneWheelManager::EndPieceForAngle(int angle) {
    // The piece that wins is the one brought to 270 degrees: at -225, piece 3 with its own 135
    // stands at -90, the same direction. Changing the step or the layout means changing this table
    // and the ticker's.
    switch (angle) {
        case 0:
            return 6;
        case -45:
            return 7;
        case -90:
            return 0;
        case -135:
            return 1;
        case -180:
            return 2;
        case -225:
            return 3;
        case -270:
            return 4;
        case -315:
            return 5;
        default:
            return -1;
    }
}

int FortuneWheelManager::InRunPieceForAngle(int angle) {
    // The same rule for six pieces 60 degrees apart, counting the extra 30 degrees that OnUpdate
    // adds when it draws this wheel: at -240, piece 2 stands at 120 - 240 + 30 = -90.
    switch (angle) {
        case 0:
            return 4;
        case -60:
            return 5;
        case -120:
            return 0;
        case -180:
            return 1;
        case -240:
            return 2;
        case -300:
            return 3;
        default:
            return -1;
    }
}

int FortuneWheelManager::TickerPieceForAngle(float angle) {
    // Works on the moving wheel, so it accepts up to 20 degrees either side of a piece's centre:
    // -2027 reduces to 227, lies near 225 and names piece 3, the same one that EndPieceForAngle
    // gives at -225.
    const int a = std::abs(static_cast<int>(std::fmod(angle, 360.0f)));
    if (a <= 20 || a >= 340) return 6;
    const int pieces[] = {7, 0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 7; ++i)
        if (std::abs(a - 45 * (i + 1)) < 21) return pieces[i];
    return 0;
}

void FortuneWheelManager::OnUpdate() {
    if (!isStarted) return;
    currentLerpRotationTime += engine::Time::UnscaledDelta();
    if (currentLerpRotationTime > SpinSeconds || currentAngle == finalAngle) {
        // Pinned to the full duration so that the easing below ends at exactly 1 and this last
        // frame draws the wheel at its stop.
        currentLerpRotationTime = SpinSeconds;
        isStarted = false;
        // Whole turns are dropped, which leaves the same position on screen. The award is looked
        // up from this angle, and the next spin starts from it.
        startAngle = std::fmod(finalAngle, 360.0f);
        if (IsEndGame)
            GiveAwardByAngle();
        else
            GiveFortuneRewardByAngle();
    }
    const float t = currentLerpRotationTime / SpinSeconds;
    // Halfway through, the first curve has covered half the way and the second already three
    // quarters; both begin at 0 and end at 1.
    float eased = randomChange != 0 ? t * t * t * (t * (6 * t - 15) + 10) : 1 - (1 - t) * (1 - t);
    eased = std::clamp(eased, 0.0f, 1.0f);
    currentAngle = startAngle + (finalAngle - startAngle) * eased;
    // Zero means no click is due yet, so the first frame of a spin just sets the mark one step
    // ahead. Passing the mark plays one click and sets the next from the current angle, so a fast
    // frame that skips several pieces still clicks once.
    if (nextAngle != 0 && std::abs(currentAngle) >= nextAngle) {
        UISounds::Play(WheelClick);
        nextAngle = std::abs(currentAngle) + Step();
    } else if (nextAngle == 0) {
        nextAngle = std::abs(currentAngle) + Step();
    }
    WheelParent->SetLocalRotation(
        glm::angleAxis(glm::radians(IsEndGame ? currentAngle : currentAngle + 30), glm::vec3(0, 0, 1)));
    if (IsEndGame) SetCurrentRewardAmount();
}

void FortuneWheelManager::GiveAwardByAngle() {
    const int piece = EndPieceForAngle(static_cast<int>(startAngle));
    // An angle missing from the table is logged and leaves the index as it was before.
    if (piece < 0)
        engine::LogWarning("There is no reward for this angle, please check angles");
    else
        rewardIndex = piece;
    if (Panel && rewardIndex < static_cast<int>(PiecesOfWheel.size()))
        Panel->DoConversion(true, PiecesOfWheel[static_cast<std::size_t>(rewardIndex)].rewardAmount);
}

void FortuneWheelManager::GiveFortuneRewardByAngle() {
    const int angle = static_cast<int>(startAngle);
    const int piece = InRunPieceForAngle(angle);
    if (piece < 0)
        engine::LogWarning("There is no reward for this angle, please check angles");
    else
        rewardIndex = piece;
    engine::LogInfo("GiveFortuneRewardByAngle : {}", angle);
    // This mode pays nothing itself: the listener gets the built piece and decides what its key is
    // worth.
    if (OnSpinDone && rewardIndex < static_cast<int>(pieces.size()))
        OnSpinDone(pieces[static_cast<std::size_t>(rewardIndex)]);
}

void FortuneWheelManager::SetCurrentRewardAmount() {
    const int piece = TickerPieceForAngle(currentAngle);
    // With fewer pieces than the table expects, the ticker keeps its last text.
    if (piece >= static_cast<int>(PiecesOfWheel.size())) return;
    currentRewardAmount = PiecesOfWheel[static_cast<std::size_t>(piece)].rewardAmount;
    if (CurrentReward) CurrentReward->text = "x" + std::to_string(currentRewardAmount);
}

}  // namespace game

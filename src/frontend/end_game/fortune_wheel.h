#pragma once
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class EndGamePanel;
class PieceObject;

/// One piece of the wheel as the designers set it: its look and what it is worth.
struct PieceFeatures {
    static void Describe(engine::TypeInfo<PieceFeatures>& type);
    glm::vec4 backgroundColor{1};
    std::string backgroundSprite;
    int rewardAmount = 1;
    std::string Icon;
    std::string Key;
};

/// The spinning wheel: at the end of a run eight pieces 45 degrees apart multiply the end bonus;
/// in a run six pieces 60 degrees apart are prizes. A spin lasts 5 s of real time, so a held game
/// does not slow it, lands on every resting angle with the same chance and pays once.
class FortuneWheelManager : public engine::Component {
public:
    static void Describe(engine::TypeInfo<FortuneWheelManager>& type);
    static constexpr float SpinSeconds = 5;

    bool IsEndGame = true;
    std::shared_ptr<engine::AudioClip> WheelClick;
    engine::Ref<engine::Node> WheelParent;
    std::shared_ptr<engine::Template> piecePrefab;
    std::vector<PieceFeatures> PiecesOfWheel;
    engine::Ref<engine::UiText> CurrentReward;
    engine::Ref<EndGamePanel> Panel;
    /// Who receives the piece that an in-run spin won (the in-run wheel's dialog).
    std::function<void(const engine::Ref<PieceObject>&)> OnSpinDone;
    /// The resting angles a spin can end on, in degrees: set as each spin starts.
    std::vector<float> sectorsAngles;

    /// The wheel in use: the last one created or initialised.
    static FortuneWheelManager* ins();

    void Init();
    void TurnWheel();
    bool IsSpinning() const { return isStarted; }
    float CurrentAngle() const { return currentAngle; }
    int CurrentRewardAmount() const { return currentRewardAmount; }
    int RewardIndex() const { return rewardIndex; }
    const std::vector<engine::Ref<PieceObject>>& Pieces() const { return pieces; }
    float Step() const { return IsEndGame ? 45.0f : 60.0f; }

    /// The piece that rests under the pointer at this angle (in (-360, 0]), or -1 for none: on
    /// the end wheel and on the in-run one.
    static int EndPieceForAngle(int angle);
    static int InRunPieceForAngle(int angle);
    /// The piece the ticker shows at this angle.
    static int TickerPieceForAngle(float angle);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void CreateWheel();
    void GiveAwardByAngle();
    void GiveFortuneRewardByAngle();
    void SetCurrentRewardAmount();

    bool isStarted = false;
    float startAngle = 0, finalAngle = 0, currentAngle = 0, nextAngle = 0;
    /// Real seconds since the spin started.
    float currentLerpRotationTime = 0;
    int randomChange = 0;
    int rewardIndex = 0;
    int currentRewardAmount = 1;
    std::vector<engine::Ref<PieceObject>> pieces;
};

/// One piece on the wheel, dressed from its entry.
class PieceObject : public engine::Component {
public:
    static void Describe(engine::TypeInfo<PieceObject>& type);
    engine::Ref<engine::UiImage> backgroundImage, Icon;
    engine::Ref<engine::UiText> rewardAmount;
    std::string Key;
    void SetValues(const FortuneWheelManager& wheel, int pieceNo);
};

}  // namespace game

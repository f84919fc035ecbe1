#pragma once
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>

namespace engine {
class AudioClip;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

/// Tells that chests wait for their keys: how many, with the first one's chest and key. Its claim
/// leads to the shop's chests; without a waiting chest it closes at once. During the first chest's
/// onboarding it points at the claim and cannot be closed.
class ChestClaimDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<ChestClaimDialog>& type);

    engine::Ref<engine::UiImage> chestIcon, keyIcon;
    engine::Ref<engine::UiText> chestLabel;
    engine::Ref<engine::Node> closeBtnObj, pointerObj;
    std::shared_ptr<engine::AudioClip> ChestAudio;
    int onboarding = 0;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClaim();
    void OnClose();
    /// "KEY TO USE", or "KEYs TO USE" for more than one chest.
    static std::string KeysToUse(int chests);

private:
    void Report(bool accepted) const;
    engine::Routine CloseAtOnce();
};

}  // namespace game

#pragma once
#include "engine/scene/component.h"
#include "ui/dialogs/dialog_value.h"
#include "ui/dialogs/generic_dialog.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Blocker;
class Template;
class UiImage;
}  // namespace engine

namespace game {

/// The pictures of the image-message dialog: a lower layer, an optional upper one, their scale and
/// whether they are clipped to the dialog's mask.
struct SpritePair {
    std::string FirstLayer;
    std::string SecondLayer;
    float Scale = 1;
    bool UseMask = false;
};

/// The dialog host of a scene, on the node named "DialogManager": it copies dialog templates
/// into its own place in the interface, animates them in, keeps them on a stack, puts a shade just
/// below the topmost one and catches every touch that misses the dialogs with a blocker. A dialog
/// leaves the stack and is destroyed once it has hidden. Its canvas stands above the loading
/// curtain, so dialogs take input while the curtain is closed.
class DialogManager : public engine::Component {
public:
    static constexpr float ShadeOpacity = 0.76f;
    static constexpr float ShadeFadePerSecond = 2;
    static void Describe(engine::TypeInfo<DialogManager>& type);

    engine::Ref<engine::Blocker> blocker;
    engine::Ref<engine::UiImage> shade;
    glm::vec4 shadeColor{0, 0, 0, 0};
    std::shared_ptr<engine::Template> messageDialog, questionDialog, questionDialogPositive,
        imageMessageDialog, waitingDialog, inputDialog;

    /// The manager in use, looked up by its node's name when the last one is gone; throws when the
    /// scene has none.
    static DialogManager& Instance();
    static bool Exists();

    static engine::Ref<GenericDialog> ShowDialog(const engine::Template& dialogTemplate,
                                                 const std::string& title, const std::string& text,
                                                 bool dismissable, DialogValue customData,
                                                 DialogValue forwardData, DialogCallback callback,
                                                 bool showBG = true);
    static engine::Ref<GenericDialog> ShowMessage(const std::string& title, const std::string& text,
                                                  bool dismissable = true, DialogValue customData = {},
                                                  DialogValue forwardData = {}, DialogCallback callback = {});
    static engine::Ref<GenericDialog> ShowQuestion(const std::string& title, const std::string& text,
                                                   bool dismissable = true, DialogValue customData = {},
                                                   DialogValue forwardData = {},
                                                   DialogCallback callback = {});
    static engine::Ref<GenericDialog> ShowPositiveQuestion(const std::string& title, const std::string& text,
                                                           bool dismissable = true,
                                                           DialogValue customData = {},
                                                           DialogValue forwardData = {},
                                                           DialogCallback callback = {});
    static engine::Ref<GenericDialog> ShowInput(const std::string& title, const std::string& text,
                                                bool dismissable = true, DialogValue customData = {},
                                                DialogValue forwardData = {}, DialogCallback callback = {});
    static engine::Ref<GenericDialog> ShowImageMessage(const std::string& title, const std::string& text,
                                                       SpritePair sprites, bool dismissable = true,
                                                       DialogValue forwardData = {},
                                                       DialogCallback callback = {});
    /// An empty text becomes the localized waiting line; the custom data is a time-out in
    /// seconds (a real) or nothing.
    static engine::Ref<GenericDialog> ShowWaitingDialog(const std::string& title, const std::string& text,
                                                        bool dismissable = false, DialogValue customData = {},
                                                        DialogValue forwardData = {},
                                                        DialogCallback callback = {});
    /// While the stack holds a dialog, also one that is still hiding.
    static bool AnyVisible();
    static void SetBGState(bool state);

    const std::vector<engine::Ref<GenericDialog>>& Stack() const { return dialogStack; }
    float ShadeAlpha() const { return shadeAlpha; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::vector<engine::Ref<GenericDialog>> dialogStack;
    float shadeAlpha = 0;
};

}  // namespace game

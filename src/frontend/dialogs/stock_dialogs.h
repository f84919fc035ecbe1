#pragma once
#include "ui/dialogs/generic_dialog.h"

#include <functional>
#include <optional>

namespace engine {
class InputField;
class Mask;
class UiImage;
}  // namespace engine

namespace game {

/// A message with one button; its caption is the custom data when that is a text, else "OK".
class MessageDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<MessageDialog>& type);
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    /// With a caption of the opener's own.
    void SetData(const std::string& title, const std::string& text, const std::string& buttonText,
                 bool dismissable, DialogValue customData, DialogValue forwardData, DialogCallback callback);
    void OnOK();
};

/// A message over one or two pictures, optionally clipped to a mask; the pictures come as a
/// `SpritePair` in the custom data.
class ImageMessageDialog : public MessageDialog {
public:
    static void Describe(engine::TypeInfo<ImageMessageDialog>& type);
    engine::Ref<engine::UiImage> lowerLayer, upperLayer, maskImage;
    engine::Ref<engine::Mask> maskComponent;
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
};

/// A question answered yes or no.
class QuestionDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<QuestionDialog>& type);
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void SetData(const std::string& title, const std::string& text, const std::string& yesLabel,
                 const std::string& noLabel, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback);
    void OnYes();
    void OnNo();
};

/// A line of text to enter; both answers hand back what the field holds.
class InputDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<InputDialog>& type);
    engine::Ref<engine::InputField> inputField;
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnYes();
    void OnNo();
};

/// A notice without buttons while something takes its time; with a time-out in the custom data
/// it closes itself once that much real time has passed.
class PleaseWaitDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<PleaseWaitDialog>& type);
    float duration = 0;
    float phase = 0;
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;

protected:
    void OnUpdate() override;

private:
    bool timedOut = false;
};

/// A dialog laid out in its template, closed by its one button.
class CustomMessageDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<CustomMessageDialog>& type);
    void OnClose() { Close(true); }
};

/// Asks whether the player takes a survey after a reset, and offers to write to us.
class ResetMessageDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<ResetMessageDialog>& type);
    engine::Ref<engine::UiText> emailLabel;
    void OnSurvey();
    void OnSkip();
    void OnMailContact();
};

class RerollDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<RerollDialog>& type);
    void OnClose();
};

/// Says that the satoshis do not suffice, in the words the opener passes.
class NotEnoughSatsDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<NotEnoughSatsDialog>& type);
    void OnOk();
};

/// Says that the dukats do not suffice and offers the shop's dukats.
class NotEnoughDukatsDialog : public GenericDialog {
public:
    static constexpr const char* TemplateName = "ui/dialogs/not_enough_dukats";
    static void Describe(engine::TypeInfo<NotEnoughDukatsDialog>& type);
    void OnToDukats();
    void OnClose() { Close(true); }
};

/// Says that the gems do not suffice and offers the shop's gems.
class NotEnoughGemsDialog : public GenericDialog {
public:
    static constexpr const char* TemplateName = "ui/dialogs/not_enough_gems";
    static void Describe(engine::TypeInfo<NotEnoughGemsDialog>& type);
    void OnToGems();
    void OnClose() { Close(true); }
};

/// How the player answered the rating question.
enum class RatingAnswer { No, Later, Yes };

/// The game's own rating question, with three answers: rate it now, remind me later, no thanks.
/// Its result is `Yes`, `Close` (later) or `No`; it stores nothing itself, so the caller decides
/// what each answer means for the next question.
class RatingDialog : public GenericDialog {
public:
    static constexpr const char* TemplateName = "ui/dialogs/rating";
    static void Describe(engine::TypeInfo<RatingDialog>& type);

    engine::Ref<engine::UiText> laterText;
    std::function<void(RatingAnswer)> answered;

    /// Opens the question, titled and worded with the game's name; `answered` hears the answer
    /// once, before the dialog's own callback.
    static engine::Ref<GenericDialog> Ask(std::function<void(RatingAnswer)> answered,
                                          DialogCallback callback = {});
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnRate();
    void OnLater();
    void OnNoThanks();
    std::optional<RatingAnswer> Answer() const { return answer; }

private:
    void Give(RatingAnswer given);
    std::optional<RatingAnswer> answer;
};

}  // namespace game

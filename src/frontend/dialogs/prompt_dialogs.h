#pragma once
#include "engine/content/handler_list.h"
#include "ui/dialogs/generic_dialog.h"

#include <optional>
#include <string>

namespace engine {
class UiText;
}

namespace game {

class FillBar;

/// One question of a survey, three answers: agree, not sure, disagree. Each answer is reported and
/// closes the dialog with `Yes`.
class SurveyDialog : public GenericDialog {
public:
    /// The dialog's custom data: which question of how many, and what it asks.
    struct Question {
        Question() = default;
        Question(int number, int count, std::string text, std::string surveyName, std::string tag)
            : QuestionCount(count),
              QuestionNumber(number),
              QuestionTag(std::move(tag)),
              SurveyName(std::move(surveyName)),
              Text(std::move(text)) {}
        int QuestionCount = 0;
        int QuestionNumber = 0;
        std::string QuestionTag;
        std::string SurveyName;
        std::string Text;
    };

    static void Describe(engine::TypeInfo<SurveyDialog>& type);
    engine::Ref<FillBar> progressBar;
    engine::Ref<engine::UiText> questionText;
    Question myQuestion;

    /// Throws when the custom data is not a `Question`.
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnAgree() { Answer(1); }
    void OnNotSure() { Answer(0); }
    void OnDisagree() { Answer(-1); }
    /// The last answer reported: 1, 0 or -1, or none.
    std::optional<int> LastAnswer() const { return lastAnswer; }

private:
    void Answer(int answer);
    std::optional<int> lastAnswer;
};

/// The data-processing consent: agree or refuse, either answer stored in the account. The loader
/// asks it at start-up while it is unanswered. `OnReceiveConsent` means only that an answer was
/// given, not which. Its privacy policy is the game's own few lines, shown over it.
class GDPRPopUpUI : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<GDPRPopUpUI>& type);
    engine::Ref<engine::UiText> GameName, Desc;
    engine::HandlerList OnReceiveConsent;

    void OnRecieveGDPRConsent();
    void OnDenyGDPRConsent();
    void OnClickPrivacyPolicyLink();

protected:
    void OnCreate() override;

private:
    void Answer(bool approved);
};

}  // namespace game

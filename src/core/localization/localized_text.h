#pragma once
#include "core/localization/loc_man.h"
#include "engine/scene/component.h"

#include <boost/describe/enum.hpp>

#include <string>

namespace engine {
class UiText;
}

namespace game {

/// Keeps the text element beside it in the language in use: it takes its text by key when it
/// starts and again whenever the language changes.
class LocalizedText : public engine::Component, public LocalizationListener {
public:
    enum class CaseMode : int32_t { NoChanges = 0, ToUpper = 1, ToLower = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(CaseMode, NoChanges, ToUpper, ToLower)
    static void Describe(engine::TypeInfo<LocalizedText>& type);

    void UpdateLocalization(LocMan& loc) override;

    std::string LocalizationTag;
    bool needsFormatting = false;
    CaseMode caseMode = CaseMode::NoChanges;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool FindText();
    engine::Ref<engine::UiText> textField;
};

}  // namespace game

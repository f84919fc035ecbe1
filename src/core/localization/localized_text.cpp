/*
 * Puts the translation of a key into the text element on the same object. OnCreate finds that
 * element, OnStart registers with LocMan only if it was found, and OnDestroy unregisters.
 * UpdateLocalization then fetches the text, applies the case mode and overwrites what the element
 * showed.
 */
#include "core/localization/localized_text.h"

#include "core/util.h"
#include "engine/content/type_info.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"

namespace game {

ENGINE_REGISTER(LocalizedText, engine::Component);

void LocalizedText::Describe(engine::TypeInfo<LocalizedText>& type) {
    type.Field("LocalizationTag", &LocalizedText::LocalizationTag).TextKey();
    type.Field("needsFormatting", &LocalizedText::needsFormatting);
    type.Field("caseMode", &LocalizedText::caseMode);
}

bool LocalizedText::FindText() {
    textField = Owner().GetComponent<engine::UiText>();
    if (!textField) Util::Panic("LocalizedString without any text on the same object! Fix me!");
    return static_cast<bool>(textField);
}

void LocalizedText::OnCreate() {
    FindText();
}

void LocalizedText::OnStart() {
    if (textField)
        if (LocMan* manager = LocMan::Instance()) manager->RegisterListener(this);
}

void LocalizedText::OnDestroy() {
    if (LocMan* manager = LocMan::Instance()) manager->UnregisterListener(this);
}

void LocalizedText::UpdateLocalization(LocMan& loc) {
    if (LocalizationTag.empty()) return;
    // Looks for the element again when the reference is empty, so an update does not depend on
    // OnCreate having found it.
    if (!textField && !FindText()) return;
    std::string text = needsFormatting ? loc.InstFormat(LocalizationTag, {}) : loc.InstGet(LocalizationTag);
    if (caseMode == CaseMode::ToUpper) text = engine::ToUpperUtf8(text);
    // Lowers only A to Z; the bytes of multi-byte UTF-8 characters lie outside that range and stay
    // intact.
    if (caseMode == CaseMode::ToLower)
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    textField->text = text;
}

}  // namespace game

#pragma once
#include "engine/content/handler_list.h"
#include "engine/scene/component.h"

namespace engine {
class InputField;
}

namespace game {

/// A developer's panel that reads and writes any stored setting by its key. Ordinary players
/// never see it: its node carries `DisableForProduction`.
class SettingsEditPanel : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SettingsEditPanel>& type);

    engine::Ref<engine::InputField> keyInput, valueInput;
    /// Raised after a value was written and the settings saved.
    engine::HandlerList onSettingsSaved;

    /// Shows the stored value of the key, as text; an unknown key plays the error sound.
    void OnRead();
    /// Stores the value under the key: a whole number as one, else a real as one, else the text.
    void OnWrite();
};

}  // namespace game

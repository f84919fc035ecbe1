#pragma once
#include "meta/battle_pass.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"

#include <glm/glm.hpp>

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class FillBar;

/// A daily quest of the season: what to do, how far along it is, and the season points it gives.
class QuestListItem : public ScrollListItem<DailyQuest*> {
public:
    static void Describe(engine::TypeInfo<QuestListItem>& type);

    engine::Ref<engine::UiImage> checkIcon, customProgressBackground;
    engine::Ref<engine::UiText> description, customProgressText, pointsLabel;
    engine::Ref<FillBar> progressBar;
    engine::Ref<engine::Node> QuestContainer, DoneSeparator;
    glm::vec4 pointsOwned{0.36f, 0.78f, 0.29f, 1}, pointsUnowned{1, 1, 1, 1};
    glm::vec4 checkCompleted{0.36f, 0.78f, 0.29f, 1}, checkIncomplete{0.35f, 0.37f, 0.48f, 1};

protected:
    void pullData() override;
};

class QuestList : public ScrollListContainer<DailyQuest*> {
public:
    static void Describe(engine::TypeInfo<QuestList>& type) { DescribeList(type); }
};

/// Today's quests of the running season.
class QuestDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<QuestDialog>& type);

    engine::Ref<QuestList> mainList;
    engine::Ref<engine::UiText> dayLabel;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClose();
};

}  // namespace game

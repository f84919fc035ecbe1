#pragma once
#include "ui/dialogs/generic_dialog.h"

#include <string>

namespace engine {
class Template;
class UiText;
}  // namespace engine

namespace game {

class CSVTable;

/// What one chest can hold at a player's progress: the range of cards of each rarity, and the
/// chance and range of belt items and of dukats, read from its drop tables.
class ChestDropInfoController : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ChestDropInfoController>& type);

    engine::Ref<engine::UiText> commonDropLabel, rareDropLabel, epicDropLabel, legendaryDropLabel,
        beltItemsDropLabel, dukatDropLabel;

    void SetInfo(const CSVTable& rarities, const CSVTable& others, int flatID);
    /// "3 - 5": a count range of the rarity table; a missing column reads as 0.
    static std::string CountRange(const CSVTable& table, const std::string& field, int row);
    /// "(50 %) 1 - 2": a chance and range of the other table.
    static std::string ChanceAndRange(const CSVTable& table, const std::string& field, int row);
};

/// The shop's chances dialog: what the gold and the obsidian chest hold at the player's progress.
class ShopChestChancesInfoDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<ShopChestChancesInfoDialog>& type);

    engine::Ref<ChestDropInfoController> goldChestDropInfo, obsidianChestDropInfo;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClose() { Close(true); }
};

/// What the gold and the obsidian chest hold at a given point of the progress (the opener gives
/// its flat progression id), as a world shows its chests.
class WorldChestDropInfoDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<WorldChestDropInfoDialog>& type);

    engine::Ref<ChestDropInfoController> goldChestDropInfo, obsidianChestDropInfo;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClose() { Close(true); }
};

/// Opens the chances dialog.
class ChestChancesButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ChestChancesButton>& type);
    std::shared_ptr<engine::Template> dialog;
    void OnClick();
};

}  // namespace game

/*
 * Fills the labels of the chest drop dialogs from CSV drop tables. Each of the two dialogs finds a
 * flat progression id, one from the account and the other from the custom data it was opened with,
 * and hands it with the gold and the obsidian tables to a ChestDropInfoController for each chest.
 * The controller takes the id as the row number in both of its tables and builds the column names
 * from a field name, so the spelling here and in the tables must agree. The text is worked out
 * anew at each SetData.
 */
#include "frontend/chests/chest_chances.h"

#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "core/csv_table.h"
#include "core/data/data_manager.h"
#include "core/util.h"
#include "engine/base/number_format.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/text.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(ChestDropInfoController, engine::Component);
ENGINE_REGISTER(ShopChestChancesInfoDialog, GenericDialog);
ENGINE_REGISTER(ChestChancesButton, engine::Component);
ENGINE_REGISTER(WorldChestDropInfoDialog, GenericDialog);

namespace {

// A missing column or a table without rows gives 0 instead of a lookup. The row number is not
// checked here and goes to the table as it is.
int IntAt(const CSVTable& table, const std::string& column, int row) {
    return table.HasColumn(column) && table.RowCount() > 0 ? table.GetInt(column, row) : 0;
}

// Falls back as IntAt does, so a chance whose column is missing is shown as zero percent.
float FloatAt(const CSVTable& table, const std::string& column, int row) {
    return table.HasColumn(column) && table.RowCount() > 0 ? table.GetFloat(column, row) : 0;
}

// Each end is shortened by itself, and both are printed even when they are equal.
std::string Range(int min, int max) {
    return Util::ShortenNumberInt(min, 3) + " - " + Util::ShortenNumberInt(max, 3);
}

// Takes the text by value so that a freshly built string can be moved into the label. An empty
// reference is skipped.
void Set(const engine::Ref<engine::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

void ChestDropInfoController::Describe(engine::TypeInfo<ChestDropInfoController>& type) {
    using T = ChestDropInfoController;
    type.Field("commonDropLabel", &T::commonDropLabel).Required();
    type.Field("rareDropLabel", &T::rareDropLabel).Required();
    type.Field("epicDropLabel", &T::epicDropLabel).Required();
    type.Field("legendaryDropLabel", &T::legendaryDropLabel).Required();
    type.Field("beltItemsDropLabel", &T::beltItemsDropLabel).Required();
    type.Field("dukatDropLabel", &T::dukatDropLabel).Required();
}

// The field name goes between "n_" and the end of the range: "common" reads n_common_min and
// n_common_max, and 3 and 5 there give "3 - 5".
std::string ChestDropInfoController::CountRange(const CSVTable& table, const std::string& field, int row) {
    return Range(IntAt(table, "n_" + field + "_min", row), IntAt(table, "n_" + field + "_max", row));
}

// For "consumables" the columns are consumables_%_drop, consumables_drop_min and
// consumables_drop_max, without the "n_" that CountRange puts in front. P0 multiplies by a
// hundred, so the table holds the chance as a fraction: 0.5 prints as 50 percent.
std::string ChestDropInfoController::ChanceAndRange(const CSVTable& table, const std::string& field,
                                                    int row) {
    return "(" + engine::FormatNumber(FloatAt(table, field + "_%_drop", row), "P0") + ") " +
           Range(IntAt(table, field + "_drop_min", row), IntAt(table, field + "_drop_max", row));
}

// One row number serves both tables, so their rows must follow the same order of progression ids.
void ChestDropInfoController::SetInfo(const CSVTable& rarities, const CSVTable& others, int flatID) {
    Set(commonDropLabel, CountRange(rarities, "common", flatID));
    Set(rareDropLabel, CountRange(rarities, "rare", flatID));
    Set(epicDropLabel, CountRange(rarities, "epic", flatID));
    Set(legendaryDropLabel, CountRange(rarities, "legendary", flatID));
    // These two names belong to the second table. If the tables were swapped, no error would tell:
    // a column that is not found just reads as 0.
    Set(beltItemsDropLabel, ChanceAndRange(others, "consumables", flatID));
    Set(dukatDropLabel, ChanceAndRange(others, "soft_currency", flatID));
}

void ShopChestChancesInfoDialog::Describe(engine::TypeInfo<ShopChestChancesInfoDialog>& type) {
    type.Field("goldChestDropInfo", &ShopChestChancesInfoDialog::goldChestDropInfo).Required();
    type.Field("obsidianChestDropInfo", &ShopChestChancesInfoDialog::obsidianChestDropInfo).Required();
    type.Handler("OnClose", &ShopChestChancesInfoDialog::OnClose);
}

void ShopChestChancesInfoDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                         DialogValue custom, DialogValue forward, DialogCallback callback) {
    // The caller's dismissable flag is dropped, and the base dialog is told false whatever was
    // asked for.
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
    // The id is taken from the account at each opening, so the figures follow the player's
    // progress.
    const int flat = ProgressionSnapshot::CreateFor(Account::MyAccount()).FlatProgressionID();
    goldChestDropInfo->SetInfo(DataManager::GetTable("chest-drops-gold"),
                               DataManager::GetTable("chest-drops-gold-other2"), flat);
    obsidianChestDropInfo->SetInfo(DataManager::GetTable("chest-drops-obsidian"),
                                   DataManager::GetTable("chest-drops-obsidian-other2"), flat);
}

void WorldChestDropInfoDialog::Describe(engine::TypeInfo<WorldChestDropInfoDialog>& type) {
    type.Field("goldChestDropInfo", &WorldChestDropInfoDialog::goldChestDropInfo).Required();
    type.Field("obsidianChestDropInfo", &WorldChestDropInfoDialog::obsidianChestDropInfo).Required();
    type.Handler("OnClose", &WorldChestDropInfoDialog::OnClose);
}

void WorldChestDropInfoDialog::SetData(const std::string& title, const std::string& text, bool,
                                       DialogValue custom, DialogValue forward, DialogCallback callback) {
    // Must be read before custom is moved into the base call below, because the pointer looks into
    // that value.
    const std::int32_t* given = DialogValueAs<std::int32_t>(custom);
    // Without an integer in the custom data the dialog shows row 0.
    const int flat = given ? *given : 0;
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
    goldChestDropInfo->SetInfo(DataManager::GetTable("chest-drops-gold"),
                               DataManager::GetTable("chest-drops-gold-other2"), flat);
    obsidianChestDropInfo->SetInfo(DataManager::GetTable("chest-drops-obsidian"),
                                   DataManager::GetTable("chest-drops-obsidian-other2"), flat);
}

void ChestChancesButton::Describe(engine::TypeInfo<ChestChancesButton>& type) {
    type.Field("dialog", &ChestChancesButton::dialog).Required();
    type.Handler("OnClick", &ChestChancesButton::OnClick);
}

void ChestChancesButton::OnClick() {
    UISounds::PlayClick();
    // Sends no custom data along, so a dialog that looks there for a progression id would use its
    // default.
    DialogManager::ShowDialog(*dialog, "", "", false, {}, {}, {});
}

}  // namespace game

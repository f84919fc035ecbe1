/*
 * Builds a screen of sample controls from ui/sampler.json and wires their clicks to one status
 * line. BuildSamplerScreen parses the file, creates the canvas and frame, and lets the Add
 * functions append their parts to the body column, top to bottom in the order of the calls. The
 * SamplerScreen component on the canvas is the shared state: it holds references to the status
 * text, bar and plate strip, and the click handlers capture a reference to it. Taps report through
 * Tapped, while dialogs and the advertisement report later through Answered. A missing key or
 * broken JSON ends the build with a ContentError.
 */
#include "app/sampler_screen.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/gui/widgets.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"
#include "services/once_callback.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/items/item_views.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"
#include "ui/money/currency_view.h"
#include "ui/money/flying_coins.h"
#include "ui/panels/tab_switcher.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/glow.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

/// One plate of the sampler's strip of icons.
struct SamplerPlate {
    // The icon and rarity come from the content file; the number is the 1-based place in the
    // strip. Since the number takes part in the comparison, two plates with the same icon and
    // rarity still count as different.
    std::string icon;
    std::string rarity;
    int number = 0;
    bool operator==(const SamplerPlate&) const = default;
};

class SamplerPlateView : public game::ScrollListItem<SamplerPlate> {
public:
    static void Describe(engine::TypeInfo<SamplerPlateView>& type) {
        // pullData writes through this reference without testing it, so the plate template has to
        // fill it in.
        type.Field("icon", &SamplerPlateView::icon).Required();
    }
    engine::Ref<engine::UiImage> icon;

protected:
    void pullData() override {
        // The rarity word from the content file becomes part of a theme role, so "rare" asks for
        // the role "plate.rare". A new rarity in the file therefore needs a role of that name in
        // the theme.
        engine::ApplyThemeRole(Owner(), "plate." + MyItem().rarity, engine::Theme::Current());
        icon->icon = MyItem().icon;
    }
};
ENGINE_REGISTER(SamplerPlateView, engine::Component);
ENGINE_MADE_IN_CODE(SamplerPlateView, "the interface sampler builds its plates");

class SamplerPlateList : public game::ScrollListContainer<SamplerPlate> {
public:
    static void Describe(engine::TypeInfo<SamplerPlateList>& type) { DescribeList(type); }
};
ENGINE_REGISTER(SamplerPlateList, engine::Component);
ENGINE_MADE_IN_CODE(SamplerPlateList, "the interface sampler builds its plates");

/// Keeps the sampler's count of taps and shows the last one, or the last answer of a dialog.
class SamplerScreen : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SamplerScreen>&) {}

    engine::Ref<engine::UiText> status;
    engine::Ref<engine::Node> bar;
    engine::Ref<SamplerPlateList> plates;
    engine::Ref<engine::UiText> centred;
    int taps = 0;

    /// Names the plate that the strip settled on.
    void OnUpdate() override {
        // The closest plate is asked for once the items exist and the strip is snapping or at
        // rest. While the strip is being dragged or is still coasting, the label keeps its last
        // text.
        if (!plates || !plates->AreItemsCreated() || !plates->IsSnappingOrSettled()) return;
        auto view = plates->GetClosestControllerForCurrentPosition();
        if (view) centred->text = fmt::format("Plate {} of {}", view->MyItem().number, plates->Count());
    }

    // Counts the tap before writing it, so the first one reads "1 tap" and the second "2 taps".
    // The count runs over the whole life of the screen and is shared by the rows, their Use
    // buttons and the four coloured buttons.
    void Tapped(const std::string& what) {
        ++taps;
        status->text = fmt::format("{} · {} {}", what, taps, taps == 1 ? "tap" : "taps");
        if (auto fill = bar->Find("fill")->GetComponent<engine::UiImage>())
            fill->fillAmount = static_cast<float>(taps % 11) / 10.0f;
    }
    // Dialog and advertisement answers can arrive long after the click, so the label is tested
    // here, and the callbacks test their reference to the screen before they call this.
    void Answered(const std::string& line) {
        if (status) status->text = line;
    }
};
ENGINE_REGISTER(SamplerScreen, engine::Component);
ENGINE_MADE_IN_CODE(SamplerScreen, "the interface sampler builds it");

using Json = nlohmann::ordered_json;

// Returns a reference into the given JSON, so that document must outlive the result. The test
// covers presence alone; the type is settled by the caller's get, which throws nlohmann's own
// exception on a mismatch. The file argument is the prefix of the place named in the error.
const Json& Field(const Json& json, const char* key, const std::string& file) {
    if (!json.is_object() || !json.contains(key))
        throw engine::ContentError(file, std::string("/") + key, "missing");
    return json.at(key);
}

// Shorthand for nodes known to have a RectTransform. The result is dereferenced unchecked, so it
// must not be used on a plain scene node.
engine::RectTransform& Box(const engine::Ref<engine::Node>& node) {
    return *node->GetComponent<engine::RectTransform>();
}

void AddPlates(const engine::Ref<engine::Node>& body, const Json& plates, const std::string& file,
               const engine::Ref<SamplerScreen>& screen) {
    auto strip = engine::Instantiate(*engine::Content::LoadTemplate("ui/sampler_plates"), body);
    strip->name = "plates";
    if (!plates.is_array()) throw engine::ContentError(file, "/plates", "expected a list");
    std::vector<SamplerPlate> items;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        const std::string at = "/plates/" + std::to_string(i);
        // The list position is joined to the file name, so a third plate without an icon is
        // reported under ui/sampler.json/plates/2 with the key /icon. The stored number is one
        // higher than the index, which makes the label under the strip read "Plate 3 of 8" for
        // index 2 of eight.
        items.push_back({Field(plates[i], "icon", file + at).get<std::string>(),
                         Field(plates[i], "rarity", file + at).get<std::string>(), static_cast<int>(i) + 1});
    }
    screen->plates = strip->GetComponent<SamplerPlateList>();
    screen->plates->Set(items);
    screen->centred = engine::MakeLabel(body, "centred", "", engine::Theme::Current().smallSize);
    // The column sets the width of its children, so a width of 0 is enough here and the height
    // alone matters. The status label and the bar are sized in the same way.
    Box(screen->centred->GetNode()).sizeDelta = {0, 30};
}

void AddRows(const engine::Ref<engine::Node>& body, const Json& rows, const std::string& file,
             const engine::Ref<SamplerScreen>& screen) {
    const engine::Theme& theme = engine::Theme::Current();
    auto list = engine::MakeScrollList(body, "list", 10);
    // The list asks for no height of its own and takes a flexible share instead, so it fills what
    // the fixed parts of the column leave over and scrolls its rows inside that.
    list->GetNode()->AddComponent<engine::LayoutElement>()->flexibleHeight = 1;
    Box(list->GetNode()).sizeDelta = {0, 0};
    auto content = list->content->GetNode();
    const int count = Field(rows, "count", file).get<int>();
    const Json& icons = Field(rows, "icons", file);
    static const char* const rarities[] = {"common", "uncommon", "rare", "epic", "legendary"};
    for (int i = 0; i < count; ++i) {
        const std::string title = fmt::format("Row {}", i + 1);
        auto row = engine::MakeListRow(content, fmt::format("row{}", i + 1), title,
                                       fmt::format("Supplies crate {} of {}", i + 1, count));
        // Icons and rarities repeat independently of each other. With three icons, row 6 (i = 5)
        // shows icon 2 and the rarity "common", because 5 % 3 is 2 and 5 % 5 is 0.
        auto plate = engine::MakeIconPlate(
            row, "plate", icons.at(static_cast<std::size_t>(i) % icons.size()).get<std::string>(),
            rarities[i % 5]);
        auto& plateBox = Box(plate);
        plateBox.Place({0, 0.5f}, {12, 0}, {96, 96});
        // The whole row is a button and holds a second one, "use". They report different texts,
        // "Row 4" against "Use Row 4", so the status line shows which of the two took the tap.
        auto button = row->AddComponent<engine::Button>();
        button->targetGraphic = row->GetComponent<engine::UiImage>();
        button->colors.pressed = {0.85f, 0.9f, 1, 1};
        // The title is captured by value because the handler outlives this loop; a reference would
        // dangle after the pass that made the row.
        button->onClick.listeners.SubscribeForever([screen, title] { screen->Tapped(title); });
        auto use = engine::MakeButton(row, "use", engine::ButtonKind::Other, "Use");
        Box(use->GetNode()).Place({1, 0.5f}, {-12, 0}, {160, theme.touchSize});
        use->onClick.listeners.SubscribeForever([screen, title] { screen->Tapped("Use " + title); });
    }
}

void AddButtons(const engine::Ref<engine::Node>& body, const engine::Ref<SamplerScreen>& screen) {
    const engine::Theme& theme = engine::Theme::Current();
    auto grid = engine::MakeBox(body, "buttons");
    // Room for two rows of buttons and the 16 between them. With a touch size of 80 and a lip of 8
    // that is 2 * 88 + 16 = 192. A fifth button would start a third row and need this height
    // raised.
    Box(grid).sizeDelta = {0, 2 * (theme.touchSize + theme.lip) + 16};
    auto layout = grid->AddComponent<engine::GridLayout>();
    layout->columns = 2;
    layout->cellSize = {304, theme.touchSize + theme.lip};
    layout->spacing = {16, 16};
    const struct {
        const char* name;
        engine::ButtonKind kind;
        const char* caption;
    } buttons[] = {{"play", engine::ButtonKind::Go, "Play"},
                   {"buy", engine::ButtonKind::Buy, "Buy 250"},
                   {"options", engine::ButtonKind::Other, "Options"},
                   {"giveUp", engine::ButtonKind::GiveUp, "Give up"}};
    for (const auto& entry : buttons) {
        auto button = engine::MakeButton(grid, entry.name, entry.kind, entry.caption);
        const std::string caption = entry.caption;
        button->onClick.listeners.SubscribeForever([screen, caption] { screen->Tapped(caption); });
    }
}

const char* ResultName(game::DialogResult result) {
    switch (result) {
        case game::DialogResult::Yes:
            return "Yes";
        case game::DialogResult::No:
            return "No";
        case game::DialogResult::Close:
            return "Close";
        default:
            return "None";
    }
}

/// Three dialogs over each other. The first one's callback closes its own dialog once more, which
/// calls the callback again.
void OpenStack(const engine::Ref<SamplerScreen>& screen) {
    // The counter and the dialog reference live on the heap, shared with the callback, because the
    // dialog answers after this function has returned. The reference has to be a shared slot,
    // since the callback is created before ShowMessage can return the dialog it belongs to.
    auto heard = std::make_shared<int>(0);
    auto first = std::make_shared<engine::Ref<game::GenericDialog>>();
    *first = game::DialogManager::ShowMessage(
        "First of three", "Dialogs stack: the newest lies on top, over the shade.", true,
        std::string("Close first"), {},
        [screen, heard, first](game::DialogResult result, const game::DialogValue&,
                               const game::DialogValue&) {
            // The close is asked for on the first call alone; without the count, each repeated
            // call would close again and recurse. The counter is read for the text after that, so
            // a call made from within Close is already included: both lines then say "heard 2
            // times".
            if (++*heard == 1 && *first) (*first)->Close(true);
            if (screen)
                screen->Answered(fmt::format("First: {}, heard {} times", ResultName(result), *heard));
        });
    game::DialogManager::ShowQuestion(
        "Second of three", "Does the shade lie just below this one?", true, {}, {},
        [screen](game::DialogResult result, const game::DialogValue&, const game::DialogValue&) {
            if (screen) screen->Answered(fmt::format("Second: {}", ResultName(result)));
        });
    game::DialogManager::ShowInput(
        "Third of three", "Name your survivor.", true, std::string("Deadacre"), {},
        [screen](game::DialogResult result, const game::DialogValue& entered, const game::DialogValue&) {
            // The entered value is a variant-like holder, so the text is fetched by type; an
            // answer that carries no string shows as an empty name.
            const std::string* text = game::DialogValueAs<std::string>(entered);
            if (screen) screen->Answered(fmt::format("Third: {}, {}", ResultName(result), text ? *text : ""));
        });
}

void AddDialogButtons(const engine::Ref<engine::Node>& body, const engine::Ref<SamplerScreen>& screen) {
    const engine::Theme& theme = engine::Theme::Current();
    auto grid = engine::MakeBox(body, "dialogs");
    Box(grid).sizeDelta = {0, theme.touchSize + theme.lip};
    auto layout = grid->AddComponent<engine::GridLayout>();
    // Six columns match the six buttons added below, which keeps them in the single row that the
    // grid's height allows for.
    layout->columns = 6;
    layout->cellSize = {96, theme.touchSize + theme.lip};
    layout->spacing = {16, 16};
    // Captures by reference, which is fine because it is called in this function and never stored.
    // The actions passed in are stored, so they capture the screen by value.
    const auto add = [&](const char* name, const char* caption, std::function<void()> action) {
        auto button = engine::MakeButton(grid, name, engine::ButtonKind::Other, caption);
        button->onClick.listeners.SubscribeForever(std::move(action));
    };
    add("message", "Note", [screen] {
        game::DialogManager::ShowImageMessage(
            "Supply drop", "A crate landed behind the chapel.", {"tombstone", "lantern", 1, true}, true, {},
            [screen](game::DialogResult result, const game::DialogValue&, const game::DialogValue&) {
                if (screen) screen->Answered(fmt::format("Note: {}", ResultName(result)));
            });
    });
    add("stack", "Stack", [screen] { OpenStack(screen); });
    add("wait", "Wait", [screen] {
        game::DialogManager::ShowWaitingDialog(
            "Digging", "", false, 1.5f, {},
            [screen](game::DialogResult result, const game::DialogValue&, const game::DialogValue&) {
                if (screen) screen->Answered(fmt::format("Waited: {}", ResultName(result)));
            });
    });
    add("gems", "Gems", [screen] {
        auto from = screen->GetNode()->FindDeep("gems");
        auto& account = game::Account::MyAccount();
        // The wallet is credited before the coins are launched, so the 60 gems count even if the
        // node to launch from is not found. The flight starts at the centre of the row of dialog
        // buttons.
        account.Wallet->AddAmount(game::Currency::Gem(), 60, "sampler");
        if (auto button = screen->GetNode()->FindDeep("dialogs"))
            game::CoinLauncher::LaunchGems(
                glm::vec3(button->GetComponent<engine::RectTransform>()->WorldCenter(), 0), 60);
        (void)from;
    });
    add("tabs", "Tabs", [screen] {
        // A menu of tabs over the whole screen, below the tooltips and dialogs; its close button
        // hides it.
        engine::Scene& scene = screen->GetNode()->GetScene();
        // A few belt items for its belt page, for a player who has none.
        if (game::ItemInventory* items = game::AccountItems();
            items && items->UnequipedItems().empty() && items->EquipedItems().empty()) {
            const auto& index = game::DataManager::Instance().Items();
            for (const auto& [id, count] : {std::pair{"medkit", 6}, {"bandage", 3}, {"molotov", 2}})
                if (auto item = index.GetItem(id, false)) items->AddItem(*item, count);
        }
        // The name given to the menu below is what this search relies on: a later press finds the
        // hidden menu and shows it again instead of stacking a second canvas.
        if (auto menu = scene.FindDeep("SamplerTabs")) {
            menu->SetActive(true);
            return;
        }
        auto canvas = engine::MakeScreenCanvas(scene, "SamplerTabsCanvas", 780);
        auto menu =
            engine::Instantiate(*engine::Content::LoadTemplate("ui/controls/tab_menu"), canvas->Find("safe"));
        menu->name = "SamplerTabs";
        // The menu hides its row of tabs when it starts, until the screen that holds it shows them.
        const engine::Ref<game::TabSwitcher> tabs = menu->GetComponent<game::TabSwitcher>();
        // Showing the tabs goes through a sequence so that it comes after the menu's own start,
        // which would otherwise hide them again. The reference is tested once more because the
        // menu may be gone by then.
        engine::Tweens::NewSequence(tabs)->AppendCallback([tabs] {
            if (tabs) tabs->Show();
        });
    });
    add("ad", "Ad", [screen] {
        game::OutsideServices::Current().rewarded->Show(
            "sampler", game::OnceCallback<game::AdResult>(
                           [screen](game::AdResult result) {
                               if (screen)
                                   screen->Answered(result == game::AdResult::Completed
                                                        ? "Ad: Completed"
                                                        : "Ad: UserInterrrupted");
                           },
                           game::AdResult::Failed));
    });
}

}  // namespace

void BuildSamplerScreen(engine::Scene& scene) {
    const std::string file = "ui/sampler.json";
    Json json;
    try {
        // The last two arguments make a parse error throw and let the file contain comments. The
        // handler turns the library's exception into a ContentError that names the file.
        json = Json::parse(engine::ReadContentText(file), nullptr, true, true);
    } catch (const nlohmann::json::exception& error) {
        throw engine::ContentError(file, "", std::string("not JSON: ") + error.what());
    }
    const engine::Theme& theme = engine::Theme::Current();

    // Over the run's HUD and panels, under the tooltips and dialogs it opens.
    auto canvas = engine::MakeScreenCanvas(scene, "SamplerCanvas", 650);
    auto safe = canvas->Find("safe");
    // The component sits on the canvas, above the frame's header and body, so the FindDeep calls
    // of the dialog buttons can reach "gems" and "dialogs" from its node.
    auto screen = canvas->AddComponent<SamplerScreen>();

    auto dialog =
        engine::MakeDialogFrame(safe, "SamplerFrame", Field(json, "title", file).get<std::string>());
    auto& dialogBox = Box(dialog);
    dialogBox.Stretch();
    dialogBox.SetOffsetMin({theme.margin, theme.margin});
    dialogBox.SetOffsetMax({-theme.margin, -theme.margin});

    auto body = dialog->Find("body");
    auto column = body->AddComponent<engine::ColumnLayout>();
    column->spacing = 16;
    column->controlChildWidth = true;

    AddPlates(body, Field(json, "plates", file), file, screen);
    auto status = engine::MakeLabel(body, "status", "Tap a button", theme.bodySize);
    Box(status->GetNode()).sizeDelta = {0, 44};
    auto bar = engine::MakeBar(body, "progress", theme.go.face, 0);
    Box(bar).sizeDelta = {0, 36};
    // Set before the buttons are made, as Tapped uses both references without testing them.
    screen->status = status;
    screen->bar = bar;
    AddRows(body, Field(json, "rows", file), file, screen);
    AddButtons(body, screen);
    AddDialogButtons(body, screen);

    // An explaining button in the title band: its tooltip would stand above it, but there is no
    // room at the top of the screen, so it turns below.
    const engine::Theme& look = engine::Theme::Current();
    auto info = engine::MakeButton(dialog->Find("header"), "info", engine::ButtonKind::Other, "?");
    Box(info->GetNode())
        .Place({1, 0.5f}, {-12, 0}, {look.touchSize, look.touchSize - 12}, glm::vec2(1, 0.5f));
    const engine::Ref<engine::RectTransform> infoBox = info->GetNode()->GetComponent<engine::RectTransform>();
    info->onClick.listeners.SubscribeForever([infoBox] {
        game::TooltipManager::ShowTextTooltip(*infoBox,
                                              "Every control here answers in the line below the plates.");
    });

    auto gems = engine::MakeBox(dialog->Find("header"), "gems");
    Box(gems).Place({0, 0.5f}, {16, 0}, {150, 64}, glm::vec2(0, 0.5f));
    auto gemIcon = engine::MakeBox(gems, "icon");
    Box(gemIcon).Place({0, 0.5f}, {0, 0}, {56, 56}, glm::vec2(0, 0.5f));
    auto gemImage = gemIcon->AddComponent<engine::UiImage>();
    gemImage->icon = "gems";
    gemImage->color = look.rarity.epic;
    gemImage->preserveAspect = true;
    auto glow = engine::MakeBox(gemIcon, "glow");
    Box(glow).Stretch();
    // Half of the icon's 56 units, so the stretched square is drawn as a circle.
    glow->AddComponent<engine::UiImage>()->radius = 28;
    auto blink = glow->AddComponent<game::GlowBlink>();
    auto amount = engine::MakeLabel(gems, "amount", "0", look.bodySize, engine::TextAnchor::MiddleLeft);
    Box(amount->GetNode()).Place({0, 0.5f}, {64, 0}, {86, 56}, glm::vec2(0, 0.5f));
    // The node is switched off while the counter receives its text, icon and currency, and on
    // again afterwards, so the counter does not go live with empty fields.
    gems->SetActive(false);
    auto counter = gems->AddComponent<game::CurrencyView>();
    counter->Text = amount;
    counter->Icon = gemImage;
    counter->iconObj = gemIcon;
    counter->CurrencyKey = game::Currency::Gem().Key;
    gems->SetActive(true);

    auto coins = engine::Instantiate(*engine::Content::LoadTemplate("ui/coin_launcher"));
    auto launcher = coins->GetComponent<game::CoinLauncher>();
    // Gems launched from the "Gems" button fly to this counter's icon, and its glow is the one
    // handed over to blink.
    launcher->gemDestination = gemIcon->GetComponent<engine::RectTransform>();
    launcher->gemBlink = blink;

    // Its dialogs and tooltips show on the hosts of the scene below it.
}

}  // namespace app

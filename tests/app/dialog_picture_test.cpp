// The stock dialogs, the house advertisement and the interface's widgets, drawn offscreen at the
// two portrait sizes that the game is looked at in, for a person to look at. With
// DEADACRE_UI_PICTURES naming a folder the pictures are kept there; the test checks that each
// one shows something on the shade.
#include "account/account.h"
#include "account/account_fixture.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/damage.h"
#include "core/core_hooks.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "core/data/perks.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/graphics/image.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "frontend/dialogs/world_service_dialog.h"
#include "frontend/house_ad_card.h"
#include "platform/gui/interface.h"
#include "platform/picture.h"
#include "player/weapons/weapon_controller.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/items/item_views.h"
#include "ui/money/amount_views.h"
#include "ui/money/currency_view.h"
#include "ui/tooltips/tooltips.h"
#include "ui/weapons/weapon_views.h"
#include "ui/widgets/settings_controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

// One step of simulated time. Every frame count below turns into seconds through it: 45 frames are
// 0.75 s and 6 * 60 frames are 6 s.
constexpr double kFrame = 1.0 / 60;

// Open builds a Screen, Shoot lets something appear on it and photographs it, and CloseAll empties
// the dialog stack before the next shot. Each size gets a Screen of its own, whereas the account
// is reached through Account::MyAccount and is not part of it.
class DialogPicture : public test::AccountTest {
protected:
    // What one size is drawn with. Members are destroyed from the last to the first, so the
    // interface goes before the picture it is attached to. Open leaves a clock callback in the app
    // that refers to this very object, so a Screen must not be moved or copied elsewhere once it
    // is open.
    struct Screen {
        std::unique_ptr<platform::Picture> picture;
        std::unique_ptr<engine::Application> app;
        std::unique_ptr<platform::Interface> interface;
        // Simulated seconds since Open. Only Run moves it, so how far an animation has come in a
        // picture does not hang on the speed of the machine.
        double clock = 0;
        // The parent of the loose widgets, which stay here from shot to shot; each later shot
        // hides the column of the one before.
        engine::Ref<engine::Node> safe;
    };

    // Returns false when no picture can be opened, with the reason in `skipped`, so that the
    // caller skips the test and does not fail it. The app and the interface are still null then,
    // so Run and Shoot must not follow.
    bool Open(Screen& screen, int width, int height) {
        std::string error;
        screen.picture = platform::Picture::Open(width, height, false, error);
        if (!screen.picture) {
            skipped = error;
            return false;
        }
        screen.app = std::make_unique<engine::Application>();
        screen.app->SetHasPicture(true);
        // The callback reads the clock through a reference, so it sees each advance that Run
        // makes.
        screen.app->SetClock([&screen] { return screen.clock; });
        screen.interface = std::make_unique<platform::Interface>(engine::ContentRoot());
        screen.interface->AttachTo(*screen.picture);
        game::InstallCoreHooks();
        game::LocMan::CreateFromContent();
        game::Account::MyAccount();
        auto canvas = engine::MakeScreenCanvas(screen.app->ActiveScene(), "Behind", 0);
        // A panel over the whole safe area, on a canvas apart from the widgets' one, gives the
        // dialogs' shade something to lie on.
        auto back = engine::MakePanel(canvas->Find("safe"), "back");
        back->GetComponent<engine::RectTransform>()->Stretch();
        screen.safe = engine::MakeScreenCanvas(screen.app->ActiveScene(), "Widgets", 10)->Find("safe");
        engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
        // Installed before any shot, because the house_ad picture asks the rewarded advertisement
        // service for its card and not the card itself.
        game::HouseAdCard::Install();
        // Two frames pass so that the nodes made above have been stepped before the first shot
        // adds to them.
        Run(screen, 2);
        return true;
    }

    // Steps the app by `frames` frames and draws once, after the last of them. With 0 frames it
    // would only draw the present state again.
    void Run(Screen& screen, int frames) {
        for (int i = 0; i < frames; ++i) {
            screen.picture->PumpEvents(*screen.app);
            // The clock moves before the step, so code that asks for the time during the first
            // frame reads 1/60 and not 0, in keeping with the time step it is given.
            screen.clock += kFrame;
            screen.app->Step(kFrame);
        }
        // The frames between are never looked at, so drawing them would only cost time. Shoot
        // reads back what is drawn here.
        screen.picture->Draw(*screen.app);
    }

    /// Draws what `open` shows once its animation has settled, keeps the picture and checks that
    /// it is not one colour.
    void Shoot(Screen& screen, const std::string& name, const std::function<void()>& open) {
        // `open` may call Run itself to wait longer; those frames come on top of the 45 below.
        open();
        Run(screen, 45);
        const engine::Image drawn = screen.picture->ReadFrame();
        const char* folder = std::getenv("DEADACRE_UI_PICTURES");
        // The size is part of the name, so the second round does not overwrite the first:
        // message_540x960.png lies beside message_1080x1920.png. Without the variable the pictures
        // go to the test's temporary folder.
        const auto out =
            std::filesystem::path(folder ? folder : testing::TempDir()) /
            (name + "_" + std::to_string(drawn.width) + "x" + std::to_string(drawn.height) + ".png");
        EXPECT_TRUE(drawn.SavePng(out.string()));
        // Pixels take four bytes each, so the loop goes from one pixel to the next and compares
        // its first byte with that of the very first pixel, which stands for the background.
        std::size_t differing = 0;
        for (std::size_t i = 4; i < drawn.pixels.size(); i += 4)
            if (drawn.pixels[i] != drawn.pixels[0]) ++differing;
        // Four bytes a pixel make size / 400 one percent of the pixels. At 540 x 960 there are
        // 518400 pixels, so more than 5184 of them must differ from the first. A failure does not
        // stop the test, so the remaining pictures are still drawn.
        EXPECT_GT(differing, drawn.pixels.size() / 400) << name << " looks empty: " << out;
    }

    // Closes whatever is on the stack, passing over empty entries, and then waits 40 frames, two
    // thirds of a second, so that a dialog on its way out does not show in the next picture.
    void CloseAll(Screen& screen) {
        for (auto dialog : game::DialogManager::Instance().Stack())
            if (dialog) dialog->Close(true);
        Run(screen, 40);
    }

    // Why Open failed, for the skip message.
    std::string skipped;
};

TEST_F(DialogPicture, EveryStockDialogAndTheWidgetsAtBothSizes) {
    // Both sizes have the same 9:16 shape, the second at exactly twice the scale, so a difference
    // between the two pictures points to scaling and not to proportions.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        Screen screen;
        // The skip leaves the whole test, so when the first size cannot be opened the second is
        // not tried.
        if (!Open(screen, size.x, size.y)) GTEST_SKIP() << skipped;
        using game::DialogManager;
        Shoot(screen, "message", [] {
            DialogManager::ShowMessage(
                "Supply drop", "A crate landed behind the chapel. Go and get it before the horde does.");
        });
        CloseAll(screen);
        Shoot(screen, "image_message", [] {
            DialogManager::ShowImageMessage("New weapon", "The shotgun is yours.",
                                            {"tombstone", "lantern", 1, true});
        });
        CloseAll(screen);
        // A new weapon's reveal: the crate's bits in flight, then the weapon lit among its sparks.
        for (const auto& [name, wait] :
             {std::pair<std::string, int>{"unlock_weapon_burst", 35}, {"unlock_weapon", 90}}) {
            // `wait` is copied under its own name because a structured binding cannot be captured
            // directly before C++20.
            Shoot(screen, name, [&, wait = wait] {
                // The weapon travels as a std::any, which gives its value back only under the
                // exact type it was made with; here that is whatever Equipment().Get returns.
                DialogManager::ShowDialog(
                    *engine::Content::LoadTemplate("ui/frontend/unlock_weapon"), "", "", false,
                    std::any(game::DataManager::Instance().Equipment().Get("shotgun")), {}, {});
                // These frames add to the 45 in Shoot: the burst is taken after 35 + 45 = 80
                // frames, about 1.3 s, and the settled weapon after 90 + 45 = 135, or 2.25 s.
                // Changing the wait in Shoot shifts both moments.
                Run(screen, wait);
            });
            CloseAll(screen);
        }
        Shoot(screen, "question",
              [] { DialogManager::ShowQuestion("Give up?", "The run ends and you keep what you found."); });
        CloseAll(screen);
        Shoot(screen, "question_positive", [] {
            DialogManager::ShowPositiveQuestion(
                "Revive?", "Watch an advertisement to get back up with half of your health.");
        });
        CloseAll(screen);
        Shoot(screen, "input",
              [] { DialogManager::ShowInput("Name", "Name your survivor.", true, std::string("Deadacre")); });
        CloseAll(screen);
        Shoot(screen, "waiting", [] { DialogManager::ShowWaitingDialog("Digging", "", false, 100.0f); });
        CloseAll(screen);
        // All three are opened in one go with no CloseAll between them, so the picture shows how
        // they overlap and where the shade lies.
        Shoot(screen, "stack", [] {
            DialogManager::ShowMessage("First of three", "The newest lies on top, over the shade.");
            DialogManager::ShowQuestion("Second of three", "Does the shade lie just below this one?");
            DialogManager::ShowInput("Third of three", "Name your survivor.", true, std::string("Deadacre"));
        });
        CloseAll(screen);
        // Nobody answers in this test, so the callback has nothing to do; CloseAll takes the
        // dialog away.
        Shoot(screen, "rating", [] { game::RatingDialog::Ask([](game::RatingAnswer) {}); });
        CloseAll(screen);
        Shoot(screen, "checkpoint", [] {
            auto run = std::make_shared<game::PlaySession>(
                "realistic-warped", game::DifficultyScaling::Normal(), 100, false, 7,
                game::Account::MyAccount(), nullptr, false, "frag-grenade");
            // The any holds a shared_ptr, so the run outlives this lambda for as long as the
            // dialog keeps the any.
            DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/frontend/checkpoint"), "Resume",
                                      "Go on from the checkpoint at stage 4?", false, std::any(run), {}, {});
        });
        CloseAll(screen);
        Shoot(screen, "injection_shop", [] {
            auto run = std::make_shared<game::PlaySession>(
                "realistic-warped", game::DifficultyScaling::Normal(), 100, false, 7,
                game::Account::MyAccount(), nullptr, false, "frag-grenade");
            // The request carries a real run but an empty player and an empty world service, since
            // no world is loaded here. What the dialog draws on opening must therefore come from
            // the run, the account or the data.
            DialogManager::ShowDialog(
                *engine::Content::LoadTemplate("ui/frontend/injection_shop"), "", "", true,
                std::any(game::GameWorldServiceDialog::WorldServiceRequest(
                    engine::Ref<game::PlayerController>(), run, engine::Ref<game::WorldService>())),
                {}, {});
        });
        CloseAll(screen);
        Shoot(screen, "wheel_of_fortune", [] {
            auto run = std::make_shared<game::PlaySession>(
                "realistic-warped", game::DifficultyScaling::Normal(), 100, false, 7,
                game::Account::MyAccount(), nullptr, false, "frag-grenade");
            // As with the injection shop, only the run in the request is filled.
            DialogManager::ShowDialog(
                *engine::Content::LoadTemplate("ui/frontend/wheel_of_fortune"), "", "", false,
                std::any(game::GameWorldServiceDialog::WorldServiceRequest(
                    engine::Ref<game::PlayerController>(), run, engine::Ref<game::WorldService>())),
                {}, {});
        });
        CloseAll(screen);
        for (const char* path :
             {game::NotEnoughDukatsDialog::TemplateName, game::NotEnoughGemsDialog::TemplateName}) {
            // The picture is named after the last part of the template's path, as
            // ui/frontend/checkpoint would give checkpoint.
            Shoot(screen, std::filesystem::path(path).filename().string(), [path] {
                DialogManager::ShowDialog(*engine::Content::LoadTemplate(path), "", "", false, {}, {}, {});
            });
            CloseAll(screen);
        }
        Shoot(screen, "house_ad", [] {
            game::OutsideServices::Current().rewarded->Show(
                "pictures",
                game::OnceCallback<game::AdResult>([](game::AdResult) {}, game::AdResult::Failed));
        });
        // The card is not sent through CloseAll; six more simulated seconds pass before the
        // widgets are drawn.
        Run(screen, 6 * 60);

        Shoot(screen, "widgets", [&] {
            // Amounts are set before the counters are made, so that they have something other than
            // a new account's values to show.
            auto& wallet = *game::Account::MyAccount().Wallet;
            wallet.UpdateAmount(game::Currency::Energy(), 38, false);
            wallet.UpdateAmount(game::Currency::Dukat(), 1200, false);
            // The name matters: the belt's shot finds this box as "column" to hide it.
            auto column = engine::MakeBox(screen.safe, "column");
            column->GetComponent<engine::RectTransform>()->Stretch();
            auto layout = column->AddComponent<engine::ColumnLayout>();
            layout->spacing = 24;
            const auto add = [&](const char* path) {
                return engine::Instantiate(*engine::Content::LoadTemplate(path), column);
            };
            auto energy = add("ui/money/currency_counter");
            // The counter is switched off while its currency and icon are changed, so that
            // whatever the view does on being enabled again meets the energy key and not the
            // template's own.
            energy->SetActive(false);
            energy->GetComponent<game::CurrencyView>()->CurrencyKey = game::Currency::Energy().Key;
            energy->Find("icon")->GetComponent<engine::UiImage>()->icon = "lightning-arc";
            energy->SetActive(true);
            // The same template left as it is, to compare with the energy counter above.
            add("ui/money/currency_counter");
            add("ui/money/money_amount")
                ->GetComponent<game::MoneyAmountView>()
                ->SetAmount(game::MoneyAmount(1500, game::Currency::Dukat()));
            add("ui/money/gift_amount")
                ->GetComponent<game::GiftAmountView>()
                ->SetGift(game::GiftItem(game::GiftItem::Type::CharacterShard, "ranger", 12));
            auto slider = add("ui/controls/slider_setting");
            (void)slider;
            add("ui/controls/sliding_switch");
            add("ui/controls/mini_tabs");
            add("ui/controls/shop_switch_button");
            add("ui/controls/chooser_button");
        });

        // The belt in the home base: the owned items in their grid, the belt's slots, and an
        // owned item's tooltip over them.
        auto& items = *game::Account::MyAccount().ItemInventory;
        const auto& index = game::DataManager::Instance().Items();
        // The account can outlast a Screen, so at the second size the items may be there already.
        // Adding them again would make 12 of each where the first picture had 6. The medkit
        // answers for all four, as they are added together.
        if (!items.Owns(*index.GetItem("medkit", false))) {
            for (const char* id : {"medkit", "bandage", "molotov", "energy-drink"})
                items.AddItem(*index.GetItem(id, false), 6);
            // Fewer are put on the belt than are owned: 4 of 6 medkits and 2 of 6 bandages.
            items.EquipItem(*index.GetItem("medkit", false), true, 4);
            items.EquipItem(*index.GetItem("bandage", false), true, 2);
        }
        // Filled by the belt's shot and used by the tooltip shots after it, which need its cells
        // to point at. The belt must therefore be drawn first.
        engine::Ref<game::ItemsGrid> grid;
        Shoot(screen, "belt", [&] {
            screen.safe->Find("column")->SetActive(false);
            // The tooltips' template has to be in the scene before the TooltipManager calls
            // further down.
            engine::Instantiate(*engine::Content::LoadTemplate("ui/tooltips"));
            auto column = engine::MakeBox(screen.safe, "belt");
            column->GetComponent<engine::RectTransform>()->Stretch();
            auto layout = column->AddComponent<engine::ColumnLayout>();
            layout->spacing = 24;
            layout->controlChildWidth = true;
            engine::Instantiate(*engine::Content::LoadTemplate("ui/items/utility_belt"), column)
                ->GetComponent<game::UtilityBelt>()
                ->SetInfo({});
            grid = engine::Instantiate(*engine::Content::LoadTemplate("ui/items/items_grid"), column)
                       ->GetComponent<game::ItemsGrid>();
            // The layout is worked out before Init, so that the grid already has its place and
            // width when it is filled with cells.
            engine::RebuildLayout();
            grid->Init(game::ItemView::ItemViewType::Unequiped, {});
        });
        Shoot(screen, "belt_tooltip", [&] {
            // The tooltip shots use cells 0 to 3, so the grid must hold at least four; taking
            // items out of the list above can break them.
            auto view = grid->ItemViews()[1];
            game::TooltipManager::ShowUnequipedItemDialog(
                *view->GetNode()->GetComponent<engine::RectTransform>(), view->Item);
        });
        // Hides the tooltip of the given kind and waits half a second for it to go. The kind must
        // be that of the tooltip just shown, or the old one stays in the next picture.
        const auto hideTooltips = [&](const char* kind) {
            game::TooltipManager::Instance().GetTooltip(kind)->Hide();
            Run(screen, 30);
        };
        hideTooltips("UnequipedItemDialog");
        Shoot(screen, "weapon_tooltip", [&] {
            // The item's cell only serves as the place to point at; the weapon shown has nothing
            // to do with it.
            auto cell = grid->ItemViews()[2]->GetNode()->GetComponent<engine::RectTransform>();
            game::TooltipManager::ShowWeaponDialog(*cell, game::WeaponTemplateFor("machineGun"));
        });
        hideTooltips("WeaponDialog");
        Shoot(screen, "belt_slot_tooltip", [&] {
            auto cell = grid->ItemViews()[0]->GetNode()->GetComponent<engine::RectTransform>();
            // Asks about the first slot beyond the unlocked ones: with 3 unlocked, slot 4.
            game::TooltipManager::ShowBuySlotTooltip(*cell, items.UnlockedSlots + 1);
        });
        hideTooltips("BuySlotTooltip");
        Shoot(screen, "equipment_tooltip", [&] {
            auto view = grid->ItemViews()[3];
            // The two callbacks are empty because no button is pressed in this test.
            game::TooltipManager::ShowEquipmentTooltip(
                *view->GetNode()->GetComponent<engine::RectTransform>(), *view->Item, [] {}, [] {});
        });
        hideTooltips("EquipmentTooltip");

        // The weapon screen's parts: cards in a grid (one held, one locked place), the damage and
        // fire-rate ranges, a damage entry, a trait, a weapon's own perk and the talent upgrade.
        Shoot(screen, "weapons", [&] {
            // The belt's column is hidden but not destroyed, so `grid` still refers to living
            // cells.
            screen.safe->Find("belt")->SetActive(false);
            auto column = engine::MakeBox(screen.safe, "weapons");
            column->GetComponent<engine::RectTransform>()->Stretch();
            auto layout = column->AddComponent<engine::ColumnLayout>();
            layout->spacing = 16;
            layout->controlChildWidth = true;
            const auto add = [&](const char* path) {
                return engine::Instantiate(*engine::Content::LoadTemplate(path), column);
            };
            auto weaponGrid = add("ui/weapons/weapon_grid")->GetComponent<game::WeaponGrid>();
            // Laid out before Init for the same reason as the items' grid.
            engine::RebuildLayout();
            std::vector<engine::Ref<game::WeaponController>> weapons;
            for (const char* tag : {"shotgun", "pistol", "machineGun", "bat", "grenade"})
                weapons.push_back(game::WeaponTemplateFor(tag));
            weaponGrid->Init(weapons, 3, 1, 12);
            add("ui/weapons/stat_view")->GetComponent<game::StatView>()->SetInfo(7, 12);
            auto rate = add("ui/weapons/stat_view")->GetComponent<game::StatView>();
            // Set before SetInfo, so that 1.4 and 2.1 are taken as fire rates and not as damage
            // like the 7 and 12 above.
            rate->damageStat = false;
            rate->SetInfo(1.4f, 2.1f);
            add("ui/weapons/damage_stat")
                ->GetComponent<game::DamageStatView>()
                ->Set(game::DamageStat(game::DamageType::Fire, 3, 5));
            // The shotgun at level 0 is named as the trait's source; the texts and the look are
            // given by hand, so the row does not depend on the traits in the data.
            const game::LevelOf<std::shared_ptr<game::EquipmentItem>> source{
                game::DataManager::Instance().Equipment().GetWeaponForTag("shotgun"), 0};
            add("ui/weapons/trait_row")
                ->GetComponent<game::EquipmentTraitDisplay>()
                ->SetMyItem(std::make_shared<game::CustomTrait>(
                    source, "Sets zombies alight for 3 s", "Burning", "Fire spreads to the ones nearby.",
                    game::CustomTrait::Look{"fire", 1, {1, 0.55f, 0.2f, 1}}));
            // Any perk will do for the picture, so the first is taken; the list must not be empty.
            add("ui/weapons/unique_perk")
                ->GetComponent<game::UniquePerkView>()
                ->SetView(game::DataManager::Instance().Perks().perks.front());
            add("ui/weapons/upgrade_button");
        });
    }
}

}  // namespace

// The achievements' onboarding, a first death behind it: the claim card over the first death's row.
TEST_F(DialogPicture, TheFirstClaimCardOverItsRowAtBothSizes) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        Screen screen;
        if (!Open(screen, size.x, size.y)) GTEST_SKIP() << skipped;
        auto& account = game::Account::MyAccount();
        // The death is counted before the dialog opens, so that there is already something to
        // claim when it builds its rows.
        account.Counters().IncrementIntCounter("actions.normal.graveyard.death", 1);
        Shoot(screen, "achievements_first_claim", [] {
            // The second `true` is the dialog's data, wrapped in a std::any, in the place where
            // other dialogs receive a run or a weapon.
            game::DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/achievements/achievements"),
                                            "", "", true, true, {}, {});
        });
        // Counted before CloseAll empties the stack: one entry for the achievements and one for
        // the claim card above them.
        EXPECT_EQ(game::DialogManager::Instance().Stack().size(), 2u) << "the card over the dialog";
        CloseAll(screen);
    }
}

// A save that fails while the game runs, here because another program holds the store locked:
// the player is told once in a dialog, and each later save point tries again until one succeeds.
#include "account/storage/user_data.h"
#include "app/game_app.h"
#include "app/options.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/startup/clapperboard.h"
#include "support/log_guard.h"
#include "support/program.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/generic_dialog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

/// Another program's hold on the store: an exclusive transaction that keeps every writer out.
class ForeignLock {
public:
    // SQLite would create a missing file here, so the lock is taken only after the game has
    // started and made its own store. If another connection is writing, BEGIN fails and `held`
    // stays false, which the tests assert before they rely on the lock.
    explicit ForeignLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db);
        held = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock() { Release(); }
    // Can be called twice: the first call nulls `db`, so the destructor does nothing after an
    // early release.
    void Release() {
        if (!db) return;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    bool held = false;

private:
    sqlite3* db = nullptr;
};

TEST(SaveFailure, AFailureJustBeforeASceneChangeIsToldOnceTheNewSceneStands) {
    // The final 0 keeps a value already in the environment, so a run can still choose another
    // driver. Both must be set before the game starts SDL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TempFolder data;
    app::Options options;
    options.contentDir = app::FindContentDir();
    options.dataDir = data.path.string();
    options.seed = 1;
    app::GameApp game(options);
    ASSERT_TRUE(game.Start());
    const auto frames = [&game](int count) {
        for (int i = 0; i < count; ++i)
            game.Step(1.0 / 60, false);
    };
    // Waits at most 600 steps of 1/60 s, ten seconds of game time, and stops at the first frame
    // that has a dialog manager.
    for (int i = 0; i < 600 && !game::DialogManager::Exists(); ++i)
        frames(1);
    ASSERT_TRUE(game::DialogManager::Exists());
    // Counts by title, so other open dialogs don't matter. While a scene change leaves no manager,
    // the answer is 0.
    const auto told = [] {
        if (!game::DialogManager::Exists()) return 0;
        int count = 0;
        for (const auto& dialog : game::DialogManager::Instance().Stack())
            if (dialog && dialog->titleText && dialog->titleText->text == "Progress not saved") ++count;
        return count;
    };

    ForeignLock lock(data.path / "settings.db");
    ASSERT_TRUE(lock.held);
    test::ExpectLoggedError expected("Cannot save the settings");
    game::UserData::SetInt("test.saves", 1);
    EXPECT_FALSE(game::UserData::Save());
    // As the start of a run leaves the home base: the curtain closes, then the next scene loads
    // and takes a few frames before it replaces this one.
    const std::string scene = game.App().ActiveScene().Name();
    // The same scene is loaded again, so its name cannot show the change. This reference turns
    // false once the old root is destroyed.
    const engine::Ref<engine::Node> old = game.App().ActiveScene().Root(0);
    ASSERT_TRUE(old);
    // The callback runs frames later and fills this slot. Both sides hold the outer pointer, so
    // the test sees the load as soon as it exists.
    auto load = std::make_shared<std::shared_ptr<engine::SceneLoad>>();
    game::Clapperboard::Close([scene, load] {
        *load = engine::Application::Current().LoadScene(scene);
        (*load)->allowActivation = false;
    });
    for (int i = 0; i < 60 && !*load; ++i)
        frames(1);
    ASSERT_TRUE(*load);
    // Activation is held back here, so the old scene still runs with the failure fresh. The count
    // at the end must find the dialog in the new scene.
    frames(3);
    (*load)->allowActivation = true;
    for (int i = 0; i < 600 && old; ++i)
        frames(1);
    ASSERT_FALSE(old) << "the scene was not replaced";
    game::Clapperboard::Open();
    frames(120);
    // 0 would mean the message was lost with the old scene, 2 that it was repeated.
    EXPECT_EQ(told(), 1);
}

TEST(SaveFailure, ALaterFailedSaveIsToldOnceInADialogAndEachSavePointTriesAgain) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TempFolder data;
    app::Options options;
    options.contentDir = app::FindContentDir();
    options.dataDir = data.path.string();
    options.seed = 1;
    app::GameApp game(options);
    ASSERT_TRUE(game.Start());
    const auto frames = [&game](int count) {
        for (int i = 0; i < count; ++i)
            game.Step(1.0 / 60, false);
    };
    for (int i = 0; i < 600 && !game::DialogManager::Exists(); ++i)
        frames(1);
    ASSERT_TRUE(game::DialogManager::Exists());
    const auto dialogs = [] { return game::DialogManager::Instance().Stack().size(); };
    // Dialogs may already be open after the start, so the checks below compare with this count.
    const std::size_t before = dialogs();
    // Succeeds while the store is free, so the failures below come from the lock.
    ASSERT_TRUE(game::UserData::Save());

    ForeignLock lock(data.path / "settings.db");
    ASSERT_TRUE(lock.held);
    {
        test::ExpectLoggedError expected("Cannot save the settings");
        game::UserData::SetInt("test.saves", 1);
        EXPECT_FALSE(game::UserData::Save());
        frames(30);
        ASSERT_EQ(dialogs(), before + 1);
        const auto dialog = game::DialogManager::Instance().Stack().back();
        ASSERT_TRUE(dialog && dialog->titleText && dialog->messageText);
        EXPECT_EQ(dialog->titleText->text, "Progress not saved");
        EXPECT_NE(dialog->messageText->text.find("settings.db: database is locked"), std::string::npos)
            << dialog->messageText->text;
        // The next save point fails too: no second dialog.
        EXPECT_FALSE(game::UserData::Save());
        frames(30);
        EXPECT_EQ(dialogs(), before + 1);
        // Two saves failed under this guard but only one error was logged: the repeat is silent in
        // the log as well as on screen.
        EXPECT_EQ(expected.Count(), 1);
    }
    lock.Release();
    EXPECT_TRUE(game::UserData::Save());
    frames(1);
    // The successful save adds no dialog, and the one already shown stays open.
    EXPECT_EQ(dialogs(), before + 1);
}

}  // namespace

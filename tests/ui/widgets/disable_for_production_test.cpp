// A developer's tool shows only in special mode, and only where its node lets special mode show it.
#include "ui/widgets/disable_for_production.h"

#include "account/account.h"
#include "account/user_account.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using DisableForProductionTest = test::UiAccountTest;

TEST_F(DisableForProductionTest, ShowsTheNodeOnlyInSpecialModeWhenItAllowsIt) {
    const struct {
        bool specialMode, allow, shown;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& [specialMode, allow, shown] : cases) {
        Account::MyAccount().SpecialToken = specialMode ? UserAccount::BuiltInSpecialToken : std::string();
        ASSERT_EQ(Account::MyAccount().SpecialMode(), specialMode);
        auto& app = engine::Application::Current();
        // Set before it is created, as a template's copy sets its fields.
        app.HoldCreation();
        auto tool = app.ActiveScene().CreateNode("tool");
        tool->AddComponent<DisableForProduction>()->AllowSpecialMode = allow;
        app.ReleaseCreation();
        EXPECT_EQ(tool->ActiveSelf(), shown) << specialMode << allow;
    }
}

}  // namespace
}  // namespace game

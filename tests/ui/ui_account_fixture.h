#pragma once
#include "account/account.h"
#include "account/account_fixture.h"
#include "core/core_hooks.h"
#include "engine/content/content.h"
#include "engine/gui/ui_fixture.h"

#include <memory>
#include <string>

namespace test {

/// The interface, frame by frame, over a device with an empty store and the player's account.
class UiAccountTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        ui = std::make_unique<UiFixture>();
        game::InstallCoreHooks();
        game::Account::MyAccount();
    }
    void TearDown() override {
        ui.reset();
        AccountTest::TearDown();
    }

    /// A copy of the template under the screen's safe area.
    engine::Ref<engine::Node> Make(const std::string& templatePath) {
        auto made = engine::Instantiate(*engine::Content::LoadTemplate(templatePath), ui->safe);
        engine::RebuildLayout();
        return made;
    }

    std::unique_ptr<UiFixture> ui;
};

}  // namespace test

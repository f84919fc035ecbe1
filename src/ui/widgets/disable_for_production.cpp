#include "ui/widgets/disable_for_production.h"

#include "account/account.h"
#include "account/user_account.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"

namespace game {

ENGINE_REGISTER(DisableForProduction, engine::Component);

void DisableForProduction::OnCreate() {
    if (!Account::IsAccountInitialized() || !Account::MyAccount().SpecialMode()) Owner().SetActive(false);
}

}  // namespace game

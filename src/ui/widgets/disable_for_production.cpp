/*
 * Switches its node off at creation unless special mode may show it.
 */
#include "ui/widgets/disable_for_production.h"

#include "account/account.h"
#include "account/user_account.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"

namespace game {

void DisableForProduction::Describe(engine::TypeInfo<DisableForProduction>& type) {
    type.Field("AllowSpecialMode", &DisableForProduction::AllowSpecialMode);
}

ENGINE_REGISTER(DisableForProduction, engine::Component);

void DisableForProduction::OnCreate() {
    // The account is asked only once it is initialized; a node created before that goes off too.
    const bool shown =
        AllowSpecialMode && Account::IsAccountInitialized() && Account::MyAccount().SpecialMode();
    if (!shown) Owner().SetActive(false);
}

}  // namespace game

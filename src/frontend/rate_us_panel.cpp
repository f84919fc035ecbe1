#include "frontend/rate_us_panel.h"

#include "account/storage/user_data.h"
#include "core/util_time.h"
#include "engine/content/type_info.h"

namespace game {

void RateUsPanel::Describe(engine::TypeInfo<RateUsPanel>&) {}

void RateUsPanel::Show() {
    Answered = false;
    UserData::SetLong("account.lastRatingQuestion", Util::UTCTime().ToFileTimeUtc());
    UserData::Save();
    Answered = true;
}

ENGINE_REGISTER(RateUsPanel, GameComponent);

}  // namespace game

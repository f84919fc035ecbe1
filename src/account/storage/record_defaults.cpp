/*
 * Builds the JSON of empty records: two hold empty arrays under fixed names, the other two are
 * objects without any members.
 */
#include "account/storage/record_defaults.h"

namespace game {

Json EmptyTimedProductManager() {
    return Json{{"offeredProducts", Json::array()}, {"activatedProducts", Json::array()}};
}
Json EmptyUserAdRule() {
    return Json{{"interstitialBlockers", Json::array()}, {"rewardedBlockers", Json::array()}};
}
Json EmptyUserAdWatchLimiters() {
    return Json::object();
}
Json EmptyGameProductManager() {
    return Json::object();
}

}  // namespace game

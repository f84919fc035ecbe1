/*
 * Builds the table of the 24 orders of four directions once, in ascending order, by stepping a
 * sorted array through std::next_permutation.
 */
#include "levelgen/sg_util.h"

#include <algorithm>

namespace game::SGUtil {

namespace {
std::array<std::array<int, 4>, 24> AllOrders() {
    std::array<std::array<int, 4>, 24> orders{};
    std::array<int, 4> order{0, 1, 2, 3};
    for (auto& entry : orders) {
        entry = order;
        std::next_permutation(order.begin(), order.end());
    }
    return orders;
}
}  // namespace

const std::array<std::array<int, 4>, 24> Shuffles4 = AllOrders();

}  // namespace game::SGUtil

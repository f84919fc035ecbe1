// How the product shop writes a store's price: only a plain price with a trailing sign is turned
// around; grouped numbers and longer signs stay as the store gave them.
#include "ui/shop/pack_entries.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(LeadingSignPrice, TurnsOnlyAPlainPriceWithOneTrailingSign) {
    const struct {
        const char* store;
        const char* shown;
    } cases[] = {
        {"4,99€", "€4.99"},   {" 4,99€ ", "€4.99"},   {"499€", "€499"},
        {"$4.99", "$4.99"},   {"4,99 zł", "4,99 zł"}, {"1.234,56€", "1.234,56€"},
        {"1,234€", "1,234€"}, {"4,9€", "4,9€"},       {"", ""},
        {"4.99", "4.99"},     {"4,99 €", "4,99 €"},
    };
    for (const auto& [store, shown] : cases)
        EXPECT_EQ(LeadingSignPrice(store), shown) << store;
}

}  // namespace
}  // namespace game

#pragma once
#include "account/storage/storage_provider.h"
#include "engine/base/date_time.h"

#include <string>

namespace game {

class UserAccount;

/// The rules of the account's timed products, kept in their stored form under
/// "TimedProductManager": "offeredProducts" ({"id", "offerStartDate"}) and "activatedProducts"
/// ({"id", "activationDate"}). Entries of the wrong kind are passed over, never trusted.
namespace TimedProducts {

/// Whether the table "timed-products" has a product with this id.
bool IsKnownProduct(const std::string& id);
/// The first activated product with this id, or none.
const Json* GetActiveProduct(const UserAccount& account, const std::string& id);
/// The first offered product with this id, or none.
const Json* GetOfferedProduct(const UserAccount& account, const std::string& id);
/// Active while the time since its activation, by the game's local time, is within its duration.
bool IsProductActive(const Json& product);
/// What is left of an offered product's offer, by the game's local time: its offer hours from the
/// start of the offer; zero for an entry of the wrong kind or an unknown product.
engine::TimeSpan OfferTimeLeft(const Json& offered);
/// Whether some product offered to the account has its offer still open.
bool AnyOfferAvailable(const UserAccount& account);
/// Offers the product unless it is offered already, from now.
void OfferProduct(UserAccount& account, const std::string& id);
/// Moves the offered product to the activated ones and grants its gems and dukats; when forced and
/// none is offered, activates it from its descriptor. Answers false for an unknown id, or when
/// nothing was offered and it is not forced.
bool ActivateProduct(UserAccount& account, const std::string& id, bool forceGiveRewards);
/// The sum of the dukat bonuses of the active products.
double DukatsPercentageBonus(const UserAccount& account);

}  // namespace TimedProducts

}  // namespace game

#pragma once
#include "account/storage/storage_provider.h"

namespace game {

// The stored forms of new, empty records, for the records that the account keeps in their stored
// form: what a fresh account holds, and what replaces a record that a stored account lacks.

Json EmptyTimedProductManager();
Json EmptyUserAdRule();
Json EmptyUserAdWatchLimiters();
Json EmptyGameProductManager();

}  // namespace game

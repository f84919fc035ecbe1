#pragma once

#include "core/json.h"

#include <string>

namespace game {

class PlaySession;

/// Puts the weapon the saved run held at the end of its last finished stage back into the hand: the
/// account's main weapon follows the run, owned or not, so that a run resumed after the game quit
/// in the middle of a stage starts that stage again with what it had at its start, and the weapon
/// strip shows that weapon chosen. A run that carries no such weapon leaves the hand as it is.
void RestoreWeaponInHand(const PlaySession& run);

/// Keeps what the stage being played has paid beside its pickups (an event's reward), with the
/// wallet that holds it: the stage played again after the game quit in its middle takes it back
/// with its loot, so that its event, which comes again, pays once.
void NoteStageReward(const PlaySession& run, int dukats, int gems);

/// Keeps each chest the stage being played has put into the account's inbox: the stage played
/// again after the game quit in its middle takes them back out, so that the zombie that drops one
/// again pays it once.
void NoteStageChest(const PlaySession& run, const Json& chest);

/// The kinds of pickup that go straight into the account beside dukats, gems and chests.
enum class StagePickup { Item, Card, Shard };

/// Counts `amount` of the belt item, equipment card or character shard `tag` the stage being
/// played has put into the account: the stage played again after the game quit in its middle
/// takes them back out, so that the zombie that drops one again pays it once.
void NoteStagePickup(const PlaySession& run, StagePickup kind, const std::string& tag, int amount);

}  // namespace game

#pragma once
#include "frontend/events/front_end_event.h"

#include <memory>
#include <string>

namespace engine {
class Template;
}

namespace game {

/// After the first runs: the first chest claimed by force and the first helmet put on (the full
/// guide), or, for the short guides, the way back to the main panel and to play. The account's
/// saved "onboarding" picks the guide for these and the next event: 1 and 2 the short ones, 3 and
/// 4 none, any other value the full one.
class OnboardingAfterIntroEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(OnboardingAfterIntroEvent);

    std::shared_ptr<engine::Template> chestClaimDialog, onboardingEquipDialog;
    /// The variant read by the last check.
    int onboarding = 0;
};

/// After a run outside the introduction: the first achievement claimed, the chest that waits
/// claimed, and the first weapon upgraded, with the money for it topped up where it lacks.
class AchievementOnboardingEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(AchievementOnboardingEvent);
    /// Makes what the target lacks of the first weapon's first upgrade, plus 50 while no talent
    /// was upgraded, from "fill_to_min_amount_upgrade_onboarding"; nothing when it is held.
    static void TopUpForFirstUpgrade(UserAccount& account, const std::string& weaponKey);
    /// The item the upgrade guide shows (the first weapon, or the first helmet once the weapon is
    /// at its top level), and whether it can be upgraded now.
    static std::string FirstWeaponKeyFor(UserAccount& account);
    static bool CanUpgradeNow(UserAccount& account, const std::string& key);

    std::shared_ptr<engine::Template> achievementOnboardingDialog, achievementsDialog,
        onboardingWeaponPanelDialog, chestClaimDialog;
    bool firstDeathAchCheck = false;
    std::string firstWeaponKey;
    int onboarding = 0;
    bool weaponCheck = false;
    bool worldOneDoneAchCheck = false;
};

/// Offers the belt to a player who owns belt items, has picked one up in a run and has used
/// fewer than three, once the first world is begun; it is offered once.
class ItemOnboardingEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(ItemOnboardingEvent);

    std::shared_ptr<engine::Template> onboardingEquipmentDialog;
};

/// Points at the shop once a weapon there becomes affordable: one weapon a pass, never the same
/// one twice.
class TooltipsEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT(TooltipsEvent);
    /// The stored flag that notes the weapon as announced.
    static std::string FlagFor(const std::string& weaponTag) { return "tips.weaponBuy.weapon_" + weaponTag; }
    /// The first shop weapon not announced yet, not bought and affordable in gems; "" for none.
    static std::string NextAffordableWeapon(UserAccount& account);
};

}  // namespace game

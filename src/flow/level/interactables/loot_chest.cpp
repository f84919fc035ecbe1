/*
 * Runs the chests that open for the player: the marker shrinks, the lid plays its curves, and at a
 * set moment of that animation the chest either gives its contents or asks for a rewarded ad
 * first. LootChest holds the shared sequence in AnimateOpen, while the power-up, weapon and
 * ammunition kinds override steps such as PrepareOpening, DropAction and DropItems. A completed ad
 * leads to DropItems, another answer to RefuseAd, which closes the chest for a new try. Routines
 * last over many frames, so they hold a Ref to the chest and test it after waiting.
 */
#include "flow/level/interactables/loot_chest.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/run_screens.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/general_rarity.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "services/ad_manager.h"
#include "services/outside_services.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(LootChest, InteractableObject);
ENGINE_REGISTER(PowerUpChest, LootChest);
ENGINE_REGISTER(WeaponChest, LootChest);
ENGINE_REGISTER(AmmoChest, LootChest);

namespace {

void CountChestOpened(const char* counter) {
    if (Account::IsAccountInitialized()) Account::MyAccount().Counters().IncrementIntCounter(counter, 1);
}

EquipmentInventory* Inventory() {
    if (!Account::IsAccountInitialized()) return nullptr;
    return Account::MyAccount().EquipmentInventory.get();
}

engine::Ref<PlayerController> Player() {
    auto manager = GameManager::GetInstance();
    return manager ? manager->PlayerCharacter<PlayerController>() : engine::Ref<PlayerController>{};
}

}  // namespace

void LootChest::Describe(engine::TypeInfo<LootChest>& type) {
    using T = LootChest;
    type.Field("shouldAnimate", &T::shouldAnimate);
    type.Field("lidAnimator", &T::lidAnimator);
    type.Field("lidObject", &T::lidObject);
    type.Field("glowObject", &T::glowObject);
    type.Field("glowRenderer", &T::glowRenderer);
    type.Field("dropTimeout", &T::dropTimeout);
    type.Field("openingLength", &T::openingLength);
    type.Field("openingSpeed", &T::openingSpeed);
    type.Field("indicator", &T::indicator);
    type.Field("approachPivot", &T::approachPivot);
    type.Field("approachOscillator", &T::approachOscillator);
    type.Field("approachMinPosition", &T::approachMinPosition);
    type.Field("approachMaxPosition", &T::approachMaxPosition);
    type.Field("collidersToDisable", &T::collidersToDisable);
    type.Field("lidAngle", &T::lidAngle).Required();
    type.Field("glowAlpha", &T::glowAlpha).Required();
    type.Field("glowScale", &T::glowScale).Required();
    type.Field("lidOpenSound", &T::lidOpenSound);
    type.Field("itemSpawnSound", &T::itemSpawnSound);
    type.Field("itemSpawnOrigin", &T::itemSpawnOrigin);
    type.Field("ToolTipPosition", &T::ToolTipPosition);
    // Starting amounts: SetDrops overwrites them, AppendDrops adds to them, and
    // LootChest::DropItems reads them only once manualDrops is set.
    type.Field("dropDukats", &T::dropDukats);
    type.Field("dropGems", &T::dropGems);
    type.Field("dropHealth", &T::dropHealth);
}

void PowerUpChest::Describe(engine::TypeInfo<PowerUpChest>& type) {
    type.Field("forced", &PowerUpChest::forced);
    type.Field("forcedPowerup", &PowerUpChest::forcedPowerup);
}

namespace {
/// The fields of a chest's look, listed flat in the chest's content.
template <typename T>
void DescribeLook(engine::TypeInfo<T>& type) {
    type.Field("chestMesh", &T::look, &ChestLook::chestMesh);
    type.Field("chestLidMesh", &T::look, &ChestLook::chestLidMesh);
    type.Field("defaultMaterial", &T::look, &ChestLook::defaultMaterial);
    type.Field("adMaterial", &T::look, &ChestLook::adMaterial);
}
}  // namespace

void WeaponChest::Describe(engine::TypeInfo<WeaponChest>& type) {
    DescribeLook(type);
    type.Field("BobAnimationZPos", &WeaponChest::BobAnimationZPos);
    type.Field("BobAnimationTime", &WeaponChest::BobAnimationTime);
    type.Field("BobAnimationTween", &WeaponChest::BobAnimationTween);
}

void AmmoChest::Describe(engine::TypeInfo<AmmoChest>& type) {
    DescribeLook(type);
}

void ChestLook::Show(bool advertisement) const {
    // Both meshes are needed or neither changes, so body and lid can't end up in different
    // materials.
    if (!chestMesh || !chestLidMesh) return;
    const auto& material = advertisement ? adMaterial : defaultMaterial;
    for (const engine::Ref<engine::Model>& model : {chestMesh, chestLidMesh}) {
        model->material = material;
        for (const auto& renderer : model->Renderers())
            if (renderer) renderer->material = material;
    }
}

void LootChest::SetDrops(const std::vector<ItemIndex::Item>* items,
                         const std::vector<std::shared_ptr<QuestItem>>* questItems, int32_t dukats,
                         int32_t gems, int32_t health) {
    // Clears the lists, lets AppendDrops refill them with zero amounts, then assigns the amounts,
    // so calling it twice leaves just the second set. The items are copied, and either list
    // pointer may be null.
    manualDrops = true;
    dropItems.clear();
    dropQuestItems.clear();
    AppendDrops(items, questItems, 0, 0, 0);
    dropDukats = dukats;
    dropGems = gems;
    dropHealth = health;
}

void LootChest::AppendDrops(const std::vector<ItemIndex::Item>* items,
                            const std::vector<std::shared_ptr<QuestItem>>* questItems, int32_t dukats,
                            int32_t gems, int32_t health) {
    // Even an empty call turns the random drop off: with nothing listed or counted, the chest then
    // gives nothing. Amounts add up, so 5 dukats from content and 10 appended make 15.
    manualDrops = true;
    if (items) dropItems.insert(dropItems.end(), items->begin(), items->end());
    if (questItems) dropQuestItems.insert(dropQuestItems.end(), questItems->begin(), questItems->end());
    dropDukats += dukats;
    dropGems += gems;
    dropHealth += health;
}

// Approach and use.

void LootChest::InternalUpdate() {
    InteractableObject::InternalUpdate();
    if (!approachOscillator) return;
    const double now = engine::Time::UnscaledNow();
    // Maps the sine's -1 to 1 onto 0 to 1, the clamp catching any rounding past the ends. A full
    // swing takes 2π/5, about 1.26 seconds, and being unscaled it goes on while game time is
    // slowed.
    const float factor = std::clamp(0.5f + 0.5f * static_cast<float>(std::sin(5 * now)), 0.0f, 1.0f);
    approachOscillator->SetLocalPosition(glm::mix(approachMinPosition, approachMaxPosition, factor));
}

bool LootChest::CanCurrentlyBeUsed(PlayerController&, bool) {
    return !closing;
}

void LootChest::OnInteractionStart(PlayerController& player) {
    InteractableObject::OnInteractionStart(player);
    if (!CanBeUsed() || !indicator) return;
    // Ends all of the chest's routines, among them a shrink left from an earlier start, which
    // would scale the same nodes against the new one.
    StopAllRoutines();
    engine::Ref<LootChest> self(this);
    // The lambda object is gone soon after StartRoutine returns while the coroutine goes on, so
    // the chest comes in as a parameter, which is copied into the coroutine's frame. A capture
    // would dangle.
    StartRoutine([](engine::Ref<LootChest> chest) -> engine::Routine {
        // Both shrink to nothing over half a second of real time.
        const glm::vec3 indicatorFrom = chest->indicator->LocalScale();
        const glm::vec3 pivotFrom = chest->approachPivot ? chest->approachPivot->LocalScale() : glm::vec3(0);
        for (float t = 0; chest && t < 0.5f; t += engine::Time::UnscaledDelta()) {
            // Falls from 1 towards 0: at t = 0.125 it is 0.75. The loop ends without writing 0,
            // hence the final assignments after it.
            const float left = 1 - t / 0.5f;
            chest->indicator->SetLocalScale(indicatorFrom * left);
            if (chest->approachPivot) chest->approachPivot->SetLocalScale(pivotFrom * left);
            co_await engine::NextFrame();
        }
        if (!chest) co_return;
        chest->indicator->SetLocalScale(glm::vec3(0));
        if (chest->approachPivot) chest->approachPivot->SetLocalScale(glm::vec3(0));
    }(self));
}

void LootChest::OnInteractionStop(PlayerController* player, bool completed) {
    InteractableObject::OnInteractionStop(player, completed);
    // An abandoned use leaves the marker where its shrinking stopped.
    if (CanBeUsed() && indicator && !completed) StopAllRoutines();
}

void LootChest::InternalActivate(PlayerController& player) {
    PlaySounds(lidOpenSound);
    if (lidAnimator) lidAnimator->SetBool("Open", true);
    // AnimateOpen reaches the drop through PrepareOpening and DropAction; without the animation
    // the contents drop at once and those steps take no part.
    if (shouldAnimate)
        StartRoutine(AnimateOpen(engine::Ref<PlayerController>(&player)));
    else
        DropItems();
}

void LootChest::PoseLid(float phase) {
    // The curve gives degrees about the local x axis, while angleAxis expects radians. Each part
    // is optional, so a chest may have a lid and no glow.
    if (lidObject)
        lidObject->SetLocalRotation(
            glm::angleAxis(glm::radians(lidAngle.Evaluate(phase)), glm::vec3(1, 0, 0)));
    if (glowRenderer)
        glowRenderer->MaterialInstance().SetColor("color", glm::vec4(1, 1, 1, glowAlpha.Evaluate(phase)));
    if (glowObject) glowObject->SetLocalScale(glm::vec3(1, 1, glowScale.Evaluate(phase)));
}

engine::Routine LootChest::AnimateOpen(engine::Ref<PlayerController> player) {
    engine::Ref<LootChest> self(this);
    // False means the chest handled the use itself, as WeaponChest does on a repeated swap, so
    // neither lid nor drop runs.
    if (!PrepareOpening(player.Get())) co_return;
    if (glowRenderer) {
        ShowGlow(true);
        glowRenderer->MaterialInstance().SetColor("color", glm::vec4(1));
    }
    if (glowObject) glowObject->SetLocalScale(glm::vec3(1));
    for (auto& collider : collidersToDisable)
        if (collider) collider->SetEnabled(false);
    float phase = 0, last = 0;
    while (self && phase <= openingLength) {
        PoseLid(phase);
        // Fires in the one frame where phase crosses dropTimeout. With dropTimeout 0.6, a step
        // from 0.5 to 0.65 drops; on the next frame last is 0.65 and the test fails. As last
        // starts at 0, dropTimeout has to be above 0 for this to pass.
        if (last < dropTimeout && dropTimeout <= phase) DropAction();
        last = phase;
        co_await engine::NextFrame();
        if (!self) co_return;
        // The phase is animation time: openingSpeed 2 covers an openingLength of 1 in half a
        // second, and slowed game time slows the lid.
        phase += engine::Time::Delta() * openingSpeed;
    }
    if (!self) co_return;
    // A long frame that jumped past the end still drops, once.
    if (last < dropTimeout && dropTimeout <= openingLength) DropAction();
    ShowGlow(false);
    // The last pose inside the loop usually falls short of the end, so the lid is set to it
    // exactly.
    if (lidObject) PoseLid(openingLength);
    EndOpening();
}

engine::Routine LootChest::CloseChest(float time) {
    engine::Ref<LootChest> self(this);
    closing = true;
    if (glowRenderer) {
        ShowGlow(false);
        glowRenderer->MaterialInstance().SetColor("color", glm::vec4(1));
    }
    if (glowObject) glowObject->SetLocalScale(glm::vec3(1));
    for (auto& collider : collidersToDisable)
        if (collider) collider->SetEnabled(false);
    if (lidAnimator) lidAnimator->SetBool("Open", false);
    // The time argument is the phase to close from, not a duration: RefuseAd passes 0.2, which
    // takes about 0.1 seconds at openingSpeed 2.
    for (float phase = time; phase >= 0;) {
        PoseLid(phase);
        co_await engine::NextFrame();
        if (!self) co_return;
        phase -= engine::Time::Delta() * openingSpeed;
    }
    // The loop usually leaves with phase below 0 and no pose at 0 itself, so the lid is put on its
    // closed angle here.
    if (lidObject)
        lidObject->SetLocalRotation(glm::angleAxis(glm::radians(lidAngle.Evaluate(0)), glm::vec3(1, 0, 0)));
    co_await engine::NextFrame();
    if (!self) co_return;
    closing = false;
    OnClosed();
}

void LootChest::OnWatchAd(const char* placement, RunHandle run) {
    // One request at a time: adPending stays set until the answer comes.
    if (adPending) return;
    engine::LogInfo("WATCHING AND AD");
    adPending = true;
    engine::Ref<LootChest> self(this);
    // The chest or the run may be gone when the answer arrives, so both are looked up then.
    // Without the chest nothing happens; without the run even an ad watched to the end counts as
    // refused.
    auto answered = [self, run](AdShowResult result) {
        if (!self) return;
        self->adPending = false;
        PlaySession* session = run.Get();
        if (result == AdShowResult::Completed && session) {
            self->DropItems();
            session->RewardedWatched();
            return;
        }
        self->RefuseAd();
    };
    AdManager::Instance().ShowRewardedAd(answered, placement);
}

void LootChest::RefuseAd() {
    ResetInteractability(true);
    // The order matters: stopping after StartRoutine would end the closing too, and an opening
    // still running would move the lid against it.
    StopAllRoutines();
    StartRoutine(CloseChest(0.2f));
    AdRefused();
}

void LootChest::ShowGlow(bool shown) {
    // A model's bones draw on their own nodes, so the glow shows and hides with its node.
    if (glowRenderer && glowRenderer->Owner().ActiveSelf() != shown) glowRenderer->Owner().SetActive(shown);
}

void LootChest::PlaySounds(const SoundGroup& sounds) const {
    if (sounds.clips.empty() || !GMgr) return;
    GMgr->View().Play(&sounds, Owner().WorldPosition(), 1);
}

void LootChest::SetOwnCollider(bool enabled) {
    if (auto collider = Owner().GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

SessionWeapon* LootChest::RunWeapon() const {
    PlaySession* session = GameManager::Session();
    if (!session) return nullptr;
    // With default A and carried A, B, C this settles on B. HeldWeapon starts from the same rule.
    // The loop sees const entries, while the lookup returns a pointer the ammunition chest can
    // refill through.
    const std::string defaultTag = session->DefaultWeaponTag();
    // The first weapon carried beside the default one, or else the default; a run that carries a
    // single weapon other than the character's default refills that one.
    for (const SessionWeapon& carried : session->SessionWeapons())
        if (carried.WeaponTag != defaultTag) return session->GetSessionWeapon(carried.WeaponTag);
    return session->GetSessionWeapon(defaultTag);
}

glm::vec3 LootChest::SpawnOrigin() const {
    return itemSpawnOrigin ? itemSpawnOrigin->WorldPosition()
                           : Owner().WorldPosition() + glm::vec3(0, 0.8f, 0);
}

glm::vec3 LootChest::ThrowDirection() const {
    return 1.25f * (itemSpawnOrigin ? itemSpawnOrigin->Forward() : Owner().Forward());
}

// What the kinds give.

void LootChest::DropItems() {
    GameManager* manager = Manager().Get();
    if (!manager) return;
    PlaySounds(itemSpawnSound);
    const PlaySession* session = GameManager::Session();
    const WorldDescriptor* world = session ? session->World : nullptr;
    // With no run or no world all three permissions are granted. A world can forbid dukats, gems
    // and items, while health and quest items aren't gated.
    const bool softCurrency = !world || world->CanDropSoftCurrency;
    const bool hardCurrency = !world || world->CanDropHardCurrency;
    const bool itemsAllowed = !world || world->CanDropItems;
    const glm::vec3 origin = SpawnOrigin();
    const glm::vec3 direction = ThrowDirection();
    // No contents were set: a random handful of dukats and one random item, then a return, so the
    // amounts and lists below aren't read.
    if (!manualDrops) {
        if (softCurrency && manager->DukatPool)
            manager->DukatPool->SpawnDukats(origin, Util::EngineRange(5, 10), direction, false, {});
        if (itemsAllowed && manager->ItemPool) {
            const auto all = DataManager::Instance().Items().AllItems(false);
            if (!all.empty()) manager->ItemPool->SpawnItem(origin, Util::PickAtRandom(all), 1, direction);
        }
        return;
    }
    if (dropDukats >= 1 && softCurrency && manager->DukatPool)
        manager->DukatPool->SpawnDukats(origin, dropDukats, direction, false, {});
    if (dropGems >= 1 && hardCurrency && manager->GemPool)
        manager->GemPool->SpawnGems(origin, dropGems, direction, false, {});
    if (dropHealth >= 1 && manager->HealthPool)
        manager->HealthPool->SpawnHealth(origin, dropHealth, 1, direction);
    if (itemsAllowed && manager->ItemPool)
        for (const auto& item : dropItems)
            if (item) manager->ItemPool->SpawnItem(origin, item, 1, direction);
    if (manager->QuestPickupPool)
        for (const auto& item : dropQuestItems)
            if (item) manager->QuestPickupPool->SpawnQuestItem(origin, item, 1, direction);
}

void PowerUpChest::DropAction() {
    if (!watchAdToUse) {
        DropItems();
        return;
    }
    adOffered = true;
    // Remembers which run the offer belongs to, since the player may answer the pop-up later;
    // OnWatchAd tests it then.
    offerRun = CurrentRun::Handle(this);
    auto manager = Manager();
    // When no pop-up can be opened the ad is requested straight away. adOffered has to be set by
    // now, as OnWatchAd returns without it.
    if (!manager || !manager->OpenPopUpPowerUpChest(*this)) OnWatchAd();
}

void PowerUpChest::OnWatchAd() {
    if (!adOffered || adPending) return;
    // Accepting or declining uses up the offer, so a second answer does nothing.
    adOffered = false;
    if (!offerRun) {
        RefuseAd();
        return;
    }
    LootChest::OnWatchAd("powerup_chest", offerRun);
}

void PowerUpChest::DeclineAd() {
    if (!adOffered || adPending) return;
    adOffered = false;
    RefuseAd();
}

void PowerUpChest::DropItems() {
    GameManager* manager = Manager().Get();
    if (!manager || !manager->PowerupPool) return;
    PlaySounds(itemSpawnSound);
    std::shared_ptr<Powerup> powerup = forced ? PowerupIndex::Instance().GetPowerup(forcedPowerup) : nullptr;
    manager->PowerupPool->SpawnPowerup(SpawnOrigin(), powerup, 0);
}

// The weapon chest.

void WeaponChest::SetDrop(std::shared_ptr<EquipmentItem> weaponItem, std::optional<SessionWeapon> ammo) {
    forcedDrop = std::move(weaponItem);
    forcedSessionWeapon = std::move(ammo);
}

std::shared_ptr<EquipmentItem> WeaponChest::HeldWeapon(bool equippedFallback) const {
    PlaySession* session = GameManager::Session();
    EquipmentInventory* inventory = Inventory();
    if (!session || !inventory) return nullptr;
    const std::string defaultTag = session->DefaultWeaponTag();
    for (const SessionWeapon& carried : session->SessionWeapons())
        if (carried.WeaponTag != defaultTag) {
            // Only the first weapon that isn't the default counts. If the inventory doesn't hold
            // it the loop still breaks, and the answer is the equipped weapon or null, as
            // equippedFallback says.
            if (auto owned = (*inventory)[carried.WeaponTag]) return owned->definition;
            break;
        }
    if (!equippedFallback) return nullptr;
    auto equipped = inventory->GetEquippedItem(EquipmentSlotType::MainWeapon);
    return equipped ? equipped->definition : nullptr;
}

bool WeaponChest::PrepareOpening(PlayerController* player) {
    // Recorded once, before the bob in ShowWeapon moves the node; a position read later would
    // include part of the swing.
    if (itemSpawnOrigin && OriginPos == NotRecorded()) OriginPos = itemSpawnOrigin->LocalPosition();
    SetOwnCollider(false);
    if (isUsed) {
        // A second use swaps again with what the chest holds now.
        StartRoutine(WeaponSwitch(HeldWeapon(false), weaponChoice, false));
        return false;
    }
    // Control is held through the opening and the picker. WeaponSwitch hands it back, or AdRefused
    // when the ad falls through, so a new way out has to do the same.
    if (player) player->IsControlAllowed = false;
    return true;
}

void WeaponChest::DropAction() {
    if (watchAdToUse)
        OnWatchAd("weapon_chest");
    else
        DropItems();
}

void WeaponChest::AdRefused() {
    if (auto player = Player()) player->IsControlAllowed = true;
}

void WeaponChest::SetWatchAdToUse(bool active) {
    LootChest::SetWatchAdToUse(active);
    look.Show(active);
}

void AmmoChest::SetWatchAdToUse(bool active) {
    LootChest::SetWatchAdToUse(active);
    look.Show(active);
}

void WeaponChest::ClearShownWeapon() {
    if (!itemSpawnOrigin) return;
    // Counting down from the last child keeps the remaining indexes valid as nodes go, and testing
    // before the decrement ends the loop at 0 despite the unsigned index.
    for (std::size_t i = itemSpawnOrigin->ChildCount(); i-- > 0;)
        engine::Destroy(engine::Ref<engine::Object>(itemSpawnOrigin->Child(i).Get()));
}

void WeaponChest::ShowWeapon(const std::shared_ptr<EquipmentItem>& weapon) {
    if (!itemSpawnOrigin || !std::dynamic_pointer_cast<WeaponEquipment>(weapon)) return;
    const engine::Ref<WeaponController> controller = WeaponTemplateFor(weapon->uniqueTag);
    if (!controller) return;
    // Only the weapon's look: its models, posed as the weapon screens pose it.
    auto shown = itemSpawnOrigin->AddChild("shown weapon");
    shown->SetLocalPosition(controller->UIPosition);
    shown->SetLocalRotation(glm::quat(glm::radians(controller->UIRotation)));
    shown->SetLocalScale(controller->UIScale);
    const engine::Node& original = controller->Owner();
    for (std::size_t i = 0; i < original.ChildCount(); ++i)
        if (const auto child = original.Child(i); child && child->GetComponent<engine::Model>())
            engine::CopyNode(*child, shown);
    // One bob a chest: the id names this chest's object.
    const std::string bobId = fmt::format("WeaponDrop{}", Slot());
    // The old bob has to go before the node is put back on OriginPos: left running, it would pull
    // the node away again and fight the new one.
    engine::Tweens::Kill(bobId);
    if (OriginPos == NotRecorded()) OriginPos = itemSpawnOrigin->LocalPosition();
    itemSpawnOrigin->SetLocalPosition(OriginPos);
    engine::Tweens::LocalMove(itemSpawnOrigin, OriginPos + glm::vec3(0, 0, BobAnimationZPos),
                              BobAnimationTime)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetEase(BobAnimationTween)
        ->SetId(bobId);
}

void WeaponChest::DropItems() {
    // Rounds kept from an earlier swap mustn't go out with a new weapon; only a forced drop brings
    // its own.
    crateSessionWeapon.reset();
    PlaySounds(itemSpawnSound);
    std::shared_ptr<EquipmentItem> offered;
    if (std::dynamic_pointer_cast<WeaponEquipment>(forcedDrop)) {
        offered = forcedDrop;
        crateSessionWeapon = forcedSessionWeapon;
    } else if (PlaySession* session = GameManager::Session()) {
        std::vector<const EquipmentItem*> excluded;
        if (EquipmentInventory* inventory = Inventory())
            for (const SessionWeapon& carried : session->SessionWeapons())
                if (auto owned = (*inventory)[carried.WeaponTag]) excluded.push_back(owned->definition.get());
        // Owned weapons the player already carries are passed as excluded. The offers are bare
        // pointers, so the shared definition is fetched by tag for the routine to hold on to.
        const auto offers = session->GetWeaponSwitchOffers(1, excluded, nullptr, true);
        if (!offers.empty() && dynamic_cast<const WeaponEquipment*>(offers.front()))
            offered = DataManager::Instance().Equipment().Get(offers.front()->uniqueTag);
    }
    ShowWeapon(offered);
    // HeldWeapon(true) falls back on the equipped weapon, so a player carrying just the default
    // can still get a picker. With offered null the routine returns control and ends.
    StartRoutine(WeaponSwitch(HeldWeapon(true), offered, false));
    CountChestOpened("meta.chest-open.weapons");
}

engine::Routine WeaponChest::WeaponSwitch(std::shared_ptr<EquipmentItem> currentWeapon,
                                          std::shared_ptr<EquipmentItem> choice, bool shouldWait) {
    engine::Ref<WeaponChest> self(this);
    if (shouldWait) co_await engine::RealSeconds(2);
    if (!self) co_return;
    if (!choice || !currentWeapon) {
        // Nothing to offer, or nothing but the default weapon to hand over: no picker, and the
        // player goes on.
        if (auto player = Player()) player->IsControlAllowed = true;
        co_return;
    }
    weaponChoice = choice;
    PlaySession* session = GameManager::Session();
    // A copy of the carried weapon's state, taken through JSON before the picker opens, since the
    // session's own entry may have changed by the time it closes.
    std::optional<SessionWeapon> kept;
    if (session && currentWeapon)
        if (const SessionWeapon* carried = session->GetSessionWeapon(currentWeapon->uniqueTag))
            kept = SessionWeapon::FromJson(carried->ToJson());
    OpenScreen picker =
        GMgr ? GMgr->Screens().OfferWeaponSwap(currentWeapon.get(), weaponChoice.get(), crateSessionWeapon)
             : OpenScreen{};
    if (picker) {
        if (auto* control = dynamic_cast<IGameSpeedControl*>(picker.screen->UI()))
            Manager()->StartGameSpeedControl(*control);
        Manager()->IsInWeaponPicker = true;
        co_await engine::Until(picker.done);
        if (Manager()) Manager()->IsInWeaponPicker = false;
    }
    if (!self) co_return;
    const EquipmentItem* picked = picker && GMgr ? GMgr->Screens().PickedWeapon() : nullptr;
    ClearShownWeapon();
    auto player = Player();
    const std::string defaultTag = session ? session->DefaultWeaponTag() : std::string();
    // A weapon other than the default can be left behind. Carrying A and offered B, picking B
    // leaves A in the chest, and keeping A leaves B there.
    if (currentWeapon && currentWeapon->uniqueTag != defaultTag) {
        // Has to come before weaponChoice is reassigned: if the player now holds the offered
        // weapon, the chest takes over the state kept from the old one.
        if (player && player->Weapon() && weaponChoice &&
            player->Weapon()->UniqueTag() == weaponChoice->uniqueTag)
            crateSessionWeapon = kept;
        // The chest keeps whichever of the two the player left.
        weaponChoice = picked == weaponChoice.get() ? currentWeapon : weaponChoice;
        ShowWeapon(weaponChoice);
        useVerb = "INTERACTION_SWAP";
        if (player) player->IsControlAllowed = true;
        // The collider comes back only after two real seconds, so a player still standing there
        // isn't offered the swap again at once.
        co_await engine::RealSeconds(2);
        if (self) SetOwnCollider(true);
        co_return;
    }
    // The default weapon isn't left in the chest: its kept state goes to the session instead, and
    // this path doesn't turn the chest's collider back on.
    if (kept && session) session->UpdatePickedWeapon(*kept);
    crateSessionWeapon.reset();
    if (player) player->IsControlAllowed = true;
}

// The ammunition chest.

namespace {
bool IsLegendary(const SessionWeapon& weapon) {
    auto item = DataManager::Instance().Equipment().Get(weapon.WeaponTag);
    return item && item->rarity == GeneralRarity::Legendary;
}
}  // namespace

bool AmmoChest::WouldRefill() const {
    const SessionWeapon* weapon = RunWeapon();
    if (!weapon) return false;
    // An unlimited reserve never runs short: a crate has nothing to give it, however empty its
    // magazine, and it would take a use again every two seconds.
    const bool full =
        weapon->IsUnlimited() || weapon->MaxAmmoCount == weapon->TotalAmmoCount + weapon->MagAmmoCount;
    // Legendary weapons refill only from a crate that asks for an ad. As for full, a maximum of
    // 120 with 90 in reserve and 30 in the magazine counts as full; one round fired makes 119, and
    // a crate has something to give.
    return !full && (!IsLegendary(*weapon) || watchAdToUse);
}

bool AmmoChest::CanUseAmmoChest() {
    SessionWeapon* weapon = RunWeapon();
    if (!weapon) return false;
    if (WouldRefill()) return true;
    const bool legendary = IsLegendary(*weapon);
    // The player says why, now and then while standing at it.
    PlaySession* session = GameManager::Session();
    const float now = session ? session->RealPlaySessionTime() : 0;
    // Keeps messages more than two seconds of run time apart: after one at 10 s, the next waits
    // until past 12 s.
    if (now > lastHint + 2 && GMgr) {
        lastHint = now;
        const glm::vec3 at = ToolTipPosition ? ToolTipPosition->WorldPosition() : Owner().WorldPosition();
        GMgr->View().ShowPopup(PopupKind::ErrorMessage, at,
                               legendary ? "This ammo won´t work for my weapon" : "My weapon´s ammo is full");
    }
    return false;
}

bool AmmoChest::CanCurrentlyBeUsed(PlayerController& player, bool attempted) {
    // The base test comes first, so a closing crate answers no without showing a message.
    return LootChest::CanCurrentlyBeUsed(player, attempted) && CanUseAmmoChest();
}

bool AmmoChest::PrepareOpening(PlayerController*) {
    SetOwnCollider(false);
    return true;
}

void AmmoChest::DropAction() {
    if (watchAdToUse)
        OnWatchAd("ammo_chest");
    else
        DropItems();
}

void AmmoChest::DropItems() {
    PlaySounds(itemSpawnSound);
    if (SessionWeapon* weapon = RunWeapon()) {
        // The rounds fly from the crate to the button of the weapon they fill.
        if (GMgr) GMgr->View().FlyAmmoHome(Owner().WorldPosition());
        // The refill comes first, so the reload and the refresh of the carried weapons follow the
        // new counts.
        weapon->RefreshAmmo();
        if (auto player = Player()) player->ReloadWeapon();
        Feedback::Of(GMgr).RefreshCarriedWeapons();
    }
    isUsed = true;
    CountChestOpened("meta.chest-open.ammo");
    // The crate can be used again after two real seconds. It is passed as a parameter for the same
    // lifetime reason as in OnInteractionStart, and may be gone by then.
    StartRoutine([](engine::Ref<AmmoChest> chest) -> engine::Routine {
        co_await engine::RealSeconds(2);
        if (chest) chest->SetOwnCollider(true);
    }(engine::Ref<AmmoChest>(this)));
}

}  // namespace game

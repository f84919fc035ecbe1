/*
 * Builds a boss out of effects: stats, name, colours, extra actions and attachments, and keeps the
 * catalogue those effects and names are dealt from. The catalogue is loaded on first request,
 * sorted by placement on first use and then dealt round robin from shuffled lists, which a seeded
 * shuffle can put in a repeatable order. SetEffects merges a list of effects into one boss, the
 * first effect of each placement giving its part of the name and its attachment. Later the boss
 * tells the run's session when it is first seen and when it dies.
 */
#include "enemies/boss_controller.h"

#include "account/user_account.h"
#include "core/data/special_events.h"
#include "core/localization/loc_man.h"
#include "effects/actor_effect.h"
#include "enemies/zombie_action.h"
#include "enemies/zombie_ai.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/session/play_session.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {
namespace {

// These words are part of the localization keys, so changing one orphans the texts stored under
// the old key.
std::string PlacementName(BossEffect::Position position) {
    switch (position) {
        case BossEffect::Position::Hidden:
            return "HIDDEN";
        case BossEffect::Position::Main:
            return "MAIN";
        case BossEffect::Position::Prefix:
            return "PREFIX";
        case BossEffect::Position::Suffix:
            return "SUFFIX";
    }
    // Reached only by a value outside the enumeration, which is treated as hidden.
    return "HIDDEN";
}

}  // namespace

// Boss effects.

void BossEffect::Describe(engine::TypeInfo<BossEffect>& type) {
    type.Field("tag", &BossEffect::tag);
    type.Field("placement", &BossEffect::placement);
    type.Field("textContent", &BossEffect::textContent);
    type.Field("frequency", &BossEffect::frequency);
    type.Field("color", &BossEffect::color);
    type.Field("colorTarget", &BossEffect::colorTarget);
    type.Field("headAttachment", &BossEffect::headAttachment);
    type.Field("leftHandAttachment", &BossEffect::leftHandAttachment);
    type.Field("rightHandAttachment", &BossEffect::rightHandAttachment);
    type.Field("backpackAttachment", &BossEffect::backpackAttachment);
    type.Field("beltAttachment", &BossEffect::beltAttachment);
    type.Field("effect", &BossEffect::effect);
    type.Field("actions", &BossEffect::actions);
}
ENGINE_REGISTER(BossEffect, engine::Asset);

// The key is derived from the text itself: a main effect with the text "Half-dead one" gives
// BOSSFX_MAIN_HALF_DEAD_ONE. Editing the text or the placement therefore changes the key.
std::string BossEffect::LocalizationKey() const {
    std::string text = textContent;
    for (char& c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold for bytes outside ASCII.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == ' ' || c == '-') c = '_';
    }
    return "BOSSFX_" + PlacementName(placement) + "_" + text;
}

// Uses the same key function as the lookup in SetEffects, so the generated entries and the names
// asked for cannot drift apart.
std::map<std::string, std::string> BossEffect::GenerateLocalizationEntries() const {
    return {{LocalizationKey(), textContent}};
}

// The catalogue.

void BossEffectIndex::Describe(engine::TypeInfo<BossEffectIndex>& type) {
    type.Field("BossEffects", &BossEffectIndex::BossEffects);
    type.Field("BossNames", &BossEffectIndex::BossNames);
}
ENGINE_REGISTER(BossEffectIndex, engine::Asset);

namespace {
constexpr const char* BossEffectsFile = "data/boss-effects";
// Read by the start and the check, before any run needs it.
[[maybe_unused]] const bool kReadBossEffects = engine::FixedContent::Add<BossEffectIndex>(BossEffectsFile);
}  // namespace

BossEffectIndex& BossEffectIndex::Instance() {
    struct Slot {
        std::shared_ptr<BossEffectIndex> index;
    };
    // The slot shares ownership of the index, so the returned reference stays valid for as long as
    // the slot holds it.
    Slot& slot = engine::AppStatic<Slot>();
    if (!slot.index) slot.index = engine::Content::Load<BossEffectIndex>(BossEffectsFile);
    return *slot.index;
}

// Meant to run once, behind CheckMap: the placement lists are appended to, and a second run would
// enter each effect twice.
void BossEffectIndex::CreateMap() {
    built = true;
    map.clear();
    for (const auto& effect : BossEffects) {
        if (!effect) continue;
        // Of two effects with the same tag the later one is found by GetEffect, but both stay in
        // the placement lists and can be dealt.
        map[effect->UniqueTag()] = effect;
        switch (effect->placement) {
            case BossEffect::Position::Main:
                main.push_back(effect);
                break;
            case BossEffect::Position::Suffix:
                suffixes.push_back(effect);
                break;
            case BossEffect::Position::Prefix:
                prefixes.push_back(effect);
                break;
            case BossEffect::Position::Hidden:
                others.push_back(effect);
                break;
        }
    }
    // This first order comes from the shared random source; ShuffleWith replaces it with a seeded
    // one.
    auto fill = [](std::vector<std::shared_ptr<BossEffect>>& shuffled,
                   const std::vector<std::shared_ptr<BossEffect>>& from) {
        shuffled.insert(shuffled.end(), from.begin(), from.end());
        Util::Shuffle(shuffled);
    };
    fill(shuffledPrefixes, prefixes);
    fill(shuffledSuffixes, suffixes);
    fill(shuffledMain, main);
    fill(shuffledOthers, others);
    shuffledNames = BossNames;
    Util::Shuffle(shuffledNames);
}

void BossEffectIndex::CheckMap() {
    if (!built) CreateMap();
}

void BossEffectIndex::ShuffleWith(FastRandom& rnd, bool resetCounters) {
    // Building the catalogue first keeps the seeded draws the same whether or not anything asked
    // for an effect before: otherwise the first stage after a start would shuffle empty lists.
    CheckMap();
    // Each refill starts from the catalogue's order and not from the last shuffle, so the same
    // generator state gives the same result however often the lists were shuffled before.
    auto refill = [&rnd](std::vector<std::shared_ptr<BossEffect>>& shuffled,
                         const std::vector<std::shared_ptr<BossEffect>>& from) {
        shuffled = from;
        Util::Shuffle(shuffled, rnd);
    };
    // All five shuffles draw from one generator. Changing their order, or the length of an early
    // list, changes the outcome of those after it for the same seed.
    refill(shuffledPrefixes, prefixes);
    refill(shuffledSuffixes, suffixes);
    refill(shuffledMain, main);
    refill(shuffledOthers, others);
    shuffledNames = BossNames;
    Util::Shuffle(shuffledNames, rnd);
    // The getters advance before they read, so after a reset a list of three is dealt as entries
    // 1, 2, 0. Without a reset the dealing goes on from the old position in the newly shuffled
    // lists.
    if (resetCounters) prefixRobin = suffixRobin = mainRobin = othersRobin = nameRobin = 0;
}

// Draws independently over the whole catalogue, so repeats are possible and the round robin
// counters do not move. Null entries are not filtered out here, as they are from the placement
// lists.
std::shared_ptr<BossEffect> BossEffectIndex::GetRandomEffect() {
    CheckMap();
    if (BossEffects.empty()) return nullptr;
    return BossEffects[static_cast<std::size_t>(
        Util::EngineRange(0, static_cast<int32_t>(BossEffects.size())))];
}

// Deals each entry of the chosen list once before any comes again, as long as no shuffle comes
// between. A placement that is not suffix, prefix or main uses the hidden effects.
std::shared_ptr<BossEffect> BossEffectIndex::GetRandomEffect(BossEffect::Position placement) {
    CheckMap();
    std::vector<std::shared_ptr<BossEffect>>* list = &shuffledOthers;
    int32_t* robin = &othersRobin;
    if (placement == BossEffect::Position::Suffix) {
        list = &shuffledSuffixes;
        robin = &suffixRobin;
    } else if (placement == BossEffect::Position::Prefix) {
        list = &shuffledPrefixes;
        robin = &prefixRobin;
    } else if (placement == BossEffect::Position::Main) {
        list = &shuffledMain;
        robin = &mainRobin;
    }
    // Besides having nothing to return, an empty list must stop here because the modulo below
    // would divide by zero.
    if (list->empty()) return nullptr;
    *robin = (*robin + 1) % static_cast<int32_t>(list->size());
    return (*list)[static_cast<std::size_t>(*robin)];
}

std::string BossEffectIndex::GetRandomName() {
    CheckMap();
    // Only the count of names matters: the keys are numbered.
    if (shuffledNames.empty())
        ++nameRobin;
    else
        nameRobin = (nameRobin + 1) % static_cast<int32_t>(shuffledNames.size());
    // With ten names the counter runs from 0 to 9 and wraps, so BOSS_NAME_9 is followed by
    // BOSS_NAME_0.
    return LocMan::Get("BOSS_NAME_" + std::to_string(nameRobin));
}

std::shared_ptr<BossEffect> BossEffectIndex::GetEffect(const std::string& tag) {
    CheckMap();
    auto found = map.find(tag);
    return found == map.end() ? nullptr : found->second;
}

// The boss.

void BossController::Describe(engine::TypeInfo<BossController>& type) {
    type.Field("uniqueName", &BossController::uniqueName);
    type.Field("shaderColor1", &BossController::shaderColor1);
    type.Field("shaderColor2", &BossController::shaderColor2);
    type.Field("shaderColor3", &BossController::shaderColor3);
    type.Field("shaderColor4", &BossController::shaderColor4);
    type.Field("shaderColor5", &BossController::shaderColor5);
}
ENGINE_REGISTER(BossController, ZombieController);

void BossController::SetEffects(const std::vector<std::shared_ptr<BossEffect>>& effects) {
    // Base stats are put in place first when there are none yet, so that the effects below come on
    // top of them.
    if (!CurrentStats) ResetToBaseStats();
    myEffects = effects;
    for (const auto& boss : effects)
        if (boss && boss->effect) ApplyEffect(boss->effect, 0, true, nullptr, glm::vec3(0), 1, 1);
    // Colour slots by target (None at 0 colours nothing), and one effect per placement.
    std::array<const BossEffect*, 6> colorSlots{};
    // The slots borrow plain pointers from the caller's list and are used only within this call.
    const BossEffect* mainSlot = nullptr;
    const BossEffect* prefixSlot = nullptr;
    const BossEffect* suffixSlot = nullptr;
    std::string prefixText, mainText, suffixText;
    for (const auto& boss : effects) {
        if (!boss) continue;
        // A colour target beyond the six slots is ignored for colouring, but the effect still
        // counts for everything else.
        const auto target = static_cast<std::size_t>(boss->colorTarget);
        if (target < colorSlots.size()) {
            // The first effect to claim a colour keeps it, except that a main effect displaces one
            // that is not main. A red prefix followed by a blue main on the same target ends up
            // blue, and so does the reverse order.
            const BossEffect* held = colorSlots[target];
            if (!held || (boss->placement == BossEffect::Position::Main &&
                          held->placement != BossEffect::Position::Main))
                colorSlots[target] = boss.get();
        }
        switch (boss->placement) {
            case BossEffect::Position::Main:
                // A second main effect gives neither name nor attachment, yet its stat effect and
                // its actions still apply. Prefixes and suffixes work the same way.
                if (!mainSlot) {
                    mainSlot = boss.get();
                    mainText = LocMan::Get(boss->LocalizationKey());
                }
                break;
            case BossEffect::Position::Prefix:
                if (!prefixSlot) {
                    prefixSlot = boss.get();
                    prefixText = LocMan::Get(boss->LocalizationKey());
                }
                break;
            case BossEffect::Position::Suffix:
                if (!suffixSlot) {
                    suffixSlot = boss.get();
                    suffixText = LocMan::Get(boss->LocalizationKey());
                }
                break;
            case BossEffect::Position::Hidden:
                break;
        }
    }
    // A boss without a main effect takes the next name from the catalogue. With prefix A, main
    // text B and suffix C the result reads "A B C"; a unique boss drops it all for its own
    // localized name.
    std::string name = mainSlot ? mainText : BossEffectIndex::Instance().GetRandomName();
    if (!prefixText.empty()) name = prefixText + " " + name;
    if (!suffixText.empty()) name += " " + suffixText;
    if (uniqueName) name = LocName();
    engine::LogInfo("BOSS: {}", name);
    ForceName(name);
    displayedName = name;
    // A unique boss keeps the colours of its own materials.
    if (!uniqueName) {
        // Name k belongs to colour target k + 1, since target 0 stands for no colour: shaderColor1
        // takes the colour in slot 1. Empty names and unclaimed slots leave the material as it is.
        const std::array<const std::string*, 5> names{&shaderColor1, &shaderColor2, &shaderColor3,
                                                      &shaderColor4, &shaderColor5};
        for (const auto& renderer : Owner().GetComponentsInChildren<engine::MeshRenderer>(true))
            for (std::size_t k = 0; k < names.size(); ++k)
                if (!names[k]->empty() && colorSlots[k + 1])
                    renderer->MaterialInstance().SetColor(*names[k], colorSlots[k + 1]->color);
    }
    // Actions are gathered from all effects, hidden ones included, and are added to those the boss
    // already has.
    for (const auto& boss : effects)
        if (boss)
            for (const auto& action : boss->actions)
                availableActions.push_back(action);
    if (!availableActions.empty()) engine::LogInfo("(has {} actions)", availableActions.size());
    // One attachment per placement slot, main first, each on a marker that no earlier slot took.
    struct Marker {
        // Member pointers pair an attachment of the effect with the matching marker of the actor,
        // so one loop serves all five body parts.
        std::shared_ptr<engine::Template> BossEffect::* attachment;
        engine::Ref<engine::Node> Actor::* marker;
        const char* error;
    };
    static const std::array<Marker, 5> markers{{
        {&BossEffect::headAttachment, &Actor::head,
         "Boss effect has a head attachment defined, but the boss actor doesn't have a head marker "
         "assigned!"},
        {&BossEffect::leftHandAttachment, &Actor::leftHand,
         "Boss effect has a left hand attachment defined, but the boss actor doesn't have a left hand marker "
         "assigned!"},
        {&BossEffect::rightHandAttachment, &Actor::rightHand,
         "Boss effect has a right hand attachment defined, but the boss actor doesn't have a right hand "
         "marker "
         "assigned!"},
        {&BossEffect::backpackAttachment, &Actor::backpack,
         "Boss effect has a backpack attachment defined, but the boss actor doesn't have a backpack marker "
         "assigned!"},
        {&BossEffect::beltAttachment, &Actor::belt,
         "Boss effect has a belt attachment defined, but the boss actor doesn't have a belt marker "
         "assigned!"},
    }};
    std::array<std::shared_ptr<engine::Template>, 5> chosen{};
    for (const BossEffect* slot : {mainSlot, prefixSlot, suffixSlot}) {
        if (!slot) continue;
        // The break limits each slot to one attachment, its first whose marker is still free in
        // the table's order. If main has a head and a belt piece and prefix a head and a left hand
        // piece, main takes the head, prefix the left hand, and the belt piece is not used.
        for (std::size_t m = 0; m < markers.size(); ++m)
            if (slot->*(markers[m].attachment) && !chosen[m]) {
                chosen[m] = slot->*(markers[m].attachment);
                break;
            }
    }
    for (std::size_t m = 0; m < markers.size(); ++m) {
        if (!chosen[m]) continue;
        const engine::Ref<engine::Node>& marker = this->*(markers[m].marker);
        // A body without the marker loses only this attachment; the error is logged and the others
        // are still placed.
        if (marker)
            engine::Instantiate(*chosen[m], marker);
        else
            engine::LogError("{}", markers[m].error);
    }
    // Comes last, when the actions and stats from the effects are already in place.
    ResetAI();
}

void BossController::HandleDeath() {
    if (BoundEvent) {
        engine::LogInfo("Closing user event!");
        // The boss holds a copy of the occurrence; the account's own one is the one to close.
        PlaySession* session = RunSession();
        SpecialEventInstance* live =
            session && session->Account ? session->Account->UserEvents[BoundEvent->EventTag] : nullptr;
        // An event that has no template or is already completed is not closed again, but the boss
        // lets go of its copy in either case.
        if (auto eventTemplate = BoundEvent->EventTemplate(); eventTemplate && live && !live->IsCompleted)
            eventTemplate->CloseEvent(*live, session->Account->UserEvents);
        BoundEvent.reset();
    }
    if (dashedMarker) dashedMarker->SetActive(false);
    if (PlaySession* session = RunSession()) session->BossKilled();
    // The base class handles the death last, after the event has been dealt with and the session
    // told of the kill.
    ZombieController::HandleDeath();
}

void BossController::InternalUpdate() {
    ZombieController::InternalUpdate();
    // The boss arrives the first time it stands on screen in its stage. Its body is made active
    // with its tile's window, and often while the stage is still being set up, whose start then
    // forgets what was recorded: so the arrival is taken from the screen, and until it lies past
    // the stage's first moments.
    if (!Alive()) return;
    PlaySession* session = RunSession();
    // The visibility is tested last, so it costs nothing once an arrival later than 0.1 is
    // recorded. An arrival at 0.05 would be reported again, one at 3.2 ends the reporting.
    if (session && session->StageBossArrivalTime <= 0.1f && UpdateVisibility()) session->BossArrived();
}

}  // namespace game

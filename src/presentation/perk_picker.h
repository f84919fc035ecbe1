#pragma once
#include "engine/base/curve.h"
#include "engine/base/event.h"
#include "flow/manager/game_component.h"
#include "flow/session/current_run.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Graphic;
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class PerkDescriptor;
class PlaySession;

/// The slot machine of the perk picker: one reel per offer spins through the run's other perks
/// and stops, one after another, on the offered one. It runs on real time, so it spins while the
/// game stands still.
///
/// Each slot object is laid out by position: child 0 the background image, child 1 the title,
/// child 2 the description, child 3 the masked window whose child 0's child 0 is the reel (the
/// reel's children are its images), child 4 the marker when there is one.
class OfferSlots : public engine::Component {
public:
    static void Describe(engine::TypeInfo<OfferSlots>& type);

    /// What a reel stops on, or shows while it spins.
    struct Offer {
        std::string title, description, icon;
        bool marker = false;
        glm::vec4 color{1};
    };

    std::vector<engine::Ref<engine::Node>> OfferSlotList;
    engine::Curve EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    float SlotMovementTime = 6;
    float StartDelaySlotMovement = 0.15f;
    float StartDelayForEachSlot = 0.15f;

    /// Shows every slot at once and reads their layout the first time.
    void SetupSlots();
    void StartSlotAnimation(const std::vector<Offer>& offers, const std::vector<Offer>& dummies,
                            float finalScale);
    /// Until the last reel stopped.
    bool IsSlotAnimating() const;
    /// The cell each reel stops on, by slot.
    int ChosenCell(std::size_t slot) const { return slot < slots.size() ? slots[slot].chosen : -1; }
    std::size_t ReelImageCount(std::size_t slot) const {
        return slot < slots.size() ? slots[slot].images.size() : 0;
    }
    engine::Ref<engine::UiText> Title(std::size_t slot) const {
        return slot < slots.size() ? slots[slot].title : engine::Ref<engine::UiText>();
    }
    engine::Ref<engine::UiText> Description(std::size_t slot) const {
        return slot < slots.size() ? slots[slot].description : engine::Ref<engine::UiText>();
    }

private:
    struct Reel {
        engine::Ref<engine::RectTransform> reel;
        engine::Ref<engine::Node> marker;
        engine::Ref<engine::UiText> title, description;
        engine::Ref<engine::UiImage> background;
        std::vector<engine::Ref<engine::UiImage>> images;
        int chosen = 0;
    };
    void Stop(std::size_t index, const Offer& offer, float finalScale);
    int Instance() const;
    std::string AnimationId() const;

    std::vector<Reel> slots;
    mutable int instance = 0;
};

/// The level-up choice: the run's eligible perks revealed by the reels, one pick per unclaimed
/// perk. The game stands still while it is open.
class PerkPicker : public GameComponent {
public:
    static void Describe(engine::TypeInfo<PerkPicker>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<engine::Graphic> blocker;
    engine::Ref<OfferSlots> slot;
    engine::Ref<engine::AudioSource> selectEffect;
    std::shared_ptr<engine::AudioClip> spinSound;
    int PerkOffers = 2;
    /// Raised when the picker closes after its last pick.
    engine::Event<> OnLevelUp;

    /// Offers perks, one offer per unclaimed pick; false when there is nothing to offer (the
    /// picker then stays closed and counts as picked).
    virtual bool Show(PlaySession& session, bool nextStage);
    /// One pick of the offer on screen.
    void NotifyPick(const PerkDescriptor& perk);
    /// A tap on offer `index`; ignored while a reel still moves.
    void OnOfferClick(std::size_t index);
    bool IsPicked() const { return picked; }
    const std::vector<const PerkDescriptor*>& EligiblePerks() const { return eligiblePerks; }
    int PerksRemaining() const { return perksRemaining; }

protected:
    void InternalDestroy() override;

private:
    /// False when the offer came out empty.
    bool PreparePerks();
    void Finish();

    std::vector<const PerkDescriptor*> eligiblePerks;
    std::vector<const PerkDescriptor*> dummies;
    bool nextStage = false;
    int perksRemaining = 0;
    /// The run whose picks are offered, beside the picker: gone with the picker's scene.
    RunHandle session;
    bool picked = true;
    std::vector<engine::Subscription> offerListeners;
};

/// A perk's card in the perk shops: name with its level in numerals, stars, icon, description,
/// rarity and a pulsing ring of the perk's levels.
class PerkDisplay : public engine::Component {
public:
    static void Describe(engine::TypeInfo<PerkDisplay>& type);

    engine::Ref<engine::UiText> title, description, rarityText;
    std::vector<engine::Ref<engine::UiImage>> stars;
    engine::Ref<engine::UiImage> icon, glossOverlay;
    std::string fallbackIcon;
    bool displayLevels = true;
    engine::Ref<engine::Node> levelCircleContainer;
    engine::Ref<engine::UiImage> darkFill, backFill, frontFill;
    std::vector<std::string> segmentedCircles;

    void Set(const PerkDescriptor& perk);
    void Set(const PerkDescriptor& perk, engine::Ref<PerkPicker> parent);
    /// Binds the card to a picker of its own: a click on it picks the perk.
    void Set(const PerkDescriptor& perk, std::function<void(const PerkDescriptor&)> pick);
    void OnClick();
    const PerkDescriptor* Perk() const { return perk; }

protected:
    void OnUpdate() override;

private:
    void SetPerk(const PerkDescriptor& shown);

    float animPhase = 0;
    glm::vec4 backFillColor{0, 1, 0, 1};
    float fillMax = 1, fillMin = 0;
    std::function<void(const PerkDescriptor&)> onPick;
    const PerkDescriptor* perk = nullptr;
};

}  // namespace game

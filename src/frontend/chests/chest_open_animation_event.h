#pragma once
#include "engine/scene/component.h"

#include <memory>

namespace engine {
class AudioClip;
}  // namespace engine

namespace game {

class ChestOpenPanel;

/// Sits on the opening screen's animated chest and turns the moments of its animation into
/// sounds: the chest coming in, the key going in, the warm-up before the lid gives, and each
/// card's reveal, which sounds one way for a chest's first card, another for its last and a third
/// for those between. The screen sets the first and last flags before each reveal.
class ChestOpenAnimationEvent : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ChestOpenAnimationEvent>& type);

    engine::Ref<ChestOpenPanel> ChestPanel;
    std::shared_ptr<engine::AudioClip> ChestIncoming, KeyEnter, ChestWarmUp, FirstCardReveal, InBetweenCard,
        OnLastCard, OnNextCard;
    bool IsFirstCard = false;
    bool IsLastCard = false;

    void OnChestIncoming();
    void OnKeyEnter();
    void OnChestWarmUp();
    /// The lid lets the card out: the screen's card shows, and its reveal sounds.
    void EnableCardPop();
    void OnCardReveal();
    void OnNextCardReveal();
};

}  // namespace game

/*
 * Plays the sounds of the chest animation through handlers registered by name, and passes the
 * moment the card comes out on to ChestOpenPanel. The panel in turn sets the first and last flags
 * here and calls OnNextCardReveal itself, so the two objects refer to each other.
 */
#include "frontend/chests/chest_open_animation_event.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/type_info.h"
#include "frontend/chests/chest_open_panel.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(ChestOpenAnimationEvent, engine::Component);

void ChestOpenAnimationEvent::Describe(engine::TypeInfo<ChestOpenAnimationEvent>& type) {
    using T = ChestOpenAnimationEvent;
    type.Field("ChestPanel", &T::ChestPanel).Required();
    type.Field("ChestIncoming", &T::ChestIncoming);
    type.Field("KeyEnter", &T::KeyEnter);
    type.Field("ChestWarmUp", &T::ChestWarmUp);
    type.Field("FirstCardReveal", &T::FirstCardReveal);
    type.Field("InBetweenCard", &T::InBetweenCard);
    type.Field("OnLastCard", &T::OnLastCard);
    type.Field("OnNextCard", &T::OnNextCard);
    type.Handler("OnChestIncoming", &T::OnChestIncoming);
    type.Handler("OnKeyEnter", &T::OnKeyEnter);
    type.Handler("OnChestWarmUp", &T::OnChestWarmUp);
    type.Handler("EnableCardPop", &T::EnableCardPop);
    type.Handler("OnCardReveal", &T::OnCardReveal);
    type.Handler("OnNextCardReveal", &T::OnNextCardReveal);
}

void ChestOpenAnimationEvent::OnChestIncoming() {
    UISounds::Play(ChestIncoming);
}

void ChestOpenAnimationEvent::OnKeyEnter() {
    UISounds::Play(KeyEnter);
}

void ChestOpenAnimationEvent::OnChestWarmUp() {
    UISounds::Play(ChestWarmUp);
}

void ChestOpenAnimationEvent::EnableCardPop() {
    // The card is made visible before its sound starts. Without a panel only the sound plays.
    if (ChestPanel) ChestPanel->EnableCardPop();
    OnCardReveal();
}

void ChestOpenAnimationEvent::OnCardReveal() {
    // The first card is tested before the last, so in a chest with a single card, where both flags
    // are true, FirstCardReveal plays.
    if (IsFirstCard)
        UISounds::Play(FirstCardReveal);
    else if (IsLastCard)
        UISounds::Play(OnLastCard);
    else
        UISounds::Play(InBetweenCard);
}

void ChestOpenAnimationEvent::OnNextCardReveal() {
    // Does not look at the flags, so the panel may call it before it updates them.
    UISounds::Play(OnNextCard);
}

}  // namespace game

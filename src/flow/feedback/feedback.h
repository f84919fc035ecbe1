#pragma once
#include "account/gifts/meta_chest.h"

#include "engine/scene/object.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Component;
class ImpulseDefinition;
class Node;
class RectTransform;
}  // namespace engine

namespace game {

class Actor;
class EquipmentItem;
class GameRegistry;
class InteractableObject;
class Powerup;
struct SessionWeapon;
struct SoundEffect;
struct SoundGroup;

/// The short floating texts of play.
enum class PopupKind {
    Damage,
    CriticalDamage,
    Dodge,
    XP,
    LevelUp,
    GiftBox,
    Dukats,
    ZBD,
    Gems,
    Heal,
    Crops,
    ItemName,
    ErrorMessage
};

/// The sounds that every scene has at hand, whatever struck.
enum class StockSound { FleshHit, Shatter, Combust, PunchHit };

/// One end of an electric bolt: an object to follow, an actor whose aiming centre it follows, or a
/// fixed point. Any of the three turns into an end, so a zap takes every pairing of them.
struct ArcEnd {
    ArcEnd(glm::vec3 at) : point(at) {}
    template <typename T>
        requires std::is_convertible_v<T*, engine::Node*>
    ArcEnd(const engine::Ref<T>& node) : transform(node) {}
    template <typename T>
        requires std::is_convertible_v<T*, Actor*>
    ArcEnd(const engine::Ref<T>& who) : actor(who) {}

    engine::Ref<engine::Node> transform;
    engine::Ref<Actor> actor;
    glm::vec3 point{0};
};

/// The view's pool of health bars, which the crowd hangs over the actors that come into view.
class IHealthBars {
public:
    virtual ~IHealthBars() = default;
    virtual void AttachTo(Actor& actor) = 0;
};

/// The view's rings on the ground where blasts go off.
class IBlastMarkers {
public:
    virtual ~IBlastMarkers() = default;
    /// A ring of `radius` in `color` at `at`, fading over `seconds`.
    virtual void ShowBlast(glm::vec3 at, float radius, glm::vec4 color, float seconds) = 0;
};

/// The view's ring on the ground round an actor's feet, which effects flash to show their reach.
class IGroundRing {
public:
    virtual ~IGroundRing() = default;
    /// Grows the ring to `radius` in `color` and fades it out over `fadeOutTime` seconds.
    virtual void StartWith(float radius, glm::vec4 color, float fadeOutTime) = 0;
};

/// The view's pool of electric bolts.
class IArcs {
public:
    virtual ~IArcs() = default;
    /// A bolt between two ends for `seconds`, with sparks at the ends asked for.
    virtual void Bolt(const ArcEnd& from, const ArcEnd& to, float seconds, bool sparkStart,
                      bool sparkEnd) = 0;
};

/// What the rules ask of the view while a scene plays: sounds, camera shakes, marks and bursts on
/// the ground, floating texts, health bars and the few hints that hang over the world. The rules
/// never draw or mix anything themselves; they say what happened here, and the view shows it.
///
/// Each game manager has its own, made by the view when it is first asked for; without a manager
/// there is one for the whole program, which shows what needs no manager (speech bubbles, hints).
/// This base shows and plays nothing: it is what a scene gets where no view is linked (the rules'
/// own tests, the simulation benchmarks). Each call does what the view would do at once, in the
/// order asked, so a run plays the same with and without sound.
class Feedback {
public:
    using Sound = engine::Ref<engine::AudioSource>;
    using Clip = std::shared_ptr<engine::AudioClip>;

    virtual ~Feedback() = default;

    /// The feedback of the manager's scene, or the one without a manager.
    static Feedback& Of(GameRegistry* manager);
    static Feedback& Of(const engine::Ref<GameRegistry>& manager);
    /// The view installs how a manager gets its feedback, and how a scene without a manager does
    /// (given none); unset, every manager gets the silent one.
    using Maker = std::function<std::unique_ptr<Feedback>(GameRegistry*)>;
    static void SetMaker(Maker maker);
    static std::unique_ptr<Feedback> Make(GameRegistry* manager);

    /// Whether sounds play at all: a caller that draws a volume from the game's random draws it
    /// only when they do.
    virtual bool PlaysSounds() { return false; }
    // Sounds at a point, each played once. A played sound's source, for the few that stop it.
    virtual Sound Play(const SoundGroup* sounds, glm::vec3 at, float volume) { return {}; }
    virtual Sound Play(const SoundEffect* sound, glm::vec3 at) { return {}; }
    virtual Sound Play(const Clip& clip, glm::vec3 at, float volume) { return {}; }
    virtual Sound Play(const std::vector<Clip>& clips, glm::vec3 at, float volume) { return {}; }
    virtual void Play(StockSound sound, glm::vec3 at, float volume) {}
    /// A stock sound at a volume drawn between the two from the sounds' own random, when it plays.
    virtual void PlayVaried(StockSound sound, glm::vec3 at, float quietest, float loudest) {}

    // The camera.
    virtual void Shake(float amount) {}
    virtual void Shake(const std::shared_ptr<engine::ImpulseDefinition>& impulse) {}

    // Floating texts.
    virtual void ShowPopup(PopupKind kind, glm::vec3 at, int amount) {}
    virtual void ShowPopup(PopupKind kind, glm::vec3 at, const std::string& text) {}
    virtual void ShowChest(glm::vec3 at, MetaChest::ChestType chest) {}
    virtual void ShowCard(glm::vec3 at, EquipmentItem& item, int count) {}
    /// The one-time tip of the first gift box ever picked up.
    virtual void ShowFirstGiftBoxTip() {}

    // Marks and bursts on the ground.
    virtual void Dust(glm::vec3 at, float size, glm::vec4 color) {}
    virtual void Splatter(glm::vec3 at, float size, float scale) {}
    virtual void SplatterBurst(glm::vec3 at, bool gibs, glm::vec3 direction, float scale) {}
    virtual void Stain(glm::vec3 at, float scale) {}
    virtual void Scorch(glm::vec3 at, float scale) {}
    virtual void Chunks(glm::vec3 at, float radius, int count) {}
    virtual void Sparks(glm::vec3 at) {}
    virtual void CriticalFlash(glm::vec3 at) {}

    // What hangs over actors and things in the world.
    virtual void NameHealthBar(Actor& actor, const std::string& name) {}
    /// A speech bubble over `node`, `offset` above its ground point; and its end.
    virtual void Say(const engine::Node& node, glm::vec3 offset, const std::string& text) {}
    virtual void EndSpeech(const engine::Node& node) {}
    /// The hint over the stick that says how the charged ability goes off; and its end.
    virtual void ShowAbilityTip(const engine::RectTransform& anchor, const std::string& text) {}
    virtual void HideAbilityTip() {}
    /// The prompt of the interactable object nearest the player; `instant` hides it at once.
    virtual void ShowInteraction(InteractableObject& object) {}
    virtual void HideInteraction(bool instant) {}
    // The HUD's strip of the run's weapons, one button each.
    /// The weapon in hand ran dry: the strip puts it away for the default one.
    virtual void PutAwayEmptyWeapon() {}
    virtual void AddCarriedWeapon(const SessionWeapon& weapon) {}
    virtual void RemoveCarriedWeapon(const std::string& weaponTag) {}
    /// The carried weapons' ammunition changed all at once.
    virtual void RefreshCarriedWeapons() {}
    /// A new player character: the strip follows its shots and reloads.
    virtual void FollowPlayerWeapons() {}
    /// The powerup's icon flies from `from` (a point of the screen) to the powerup button.
    virtual void FlyPowerupHome(const Powerup& powerup, glm::vec3 from) {}
    /// A crate's rounds fly from where it stands in the world to the button of the weapon in hand.
    virtual void FlyAmmoHome(glm::vec3 from) {}
    /// The belt's flash for a picked item, and its refusal when it is full.
    virtual void BeltPickup() {}
    virtual void BeltFull() {}
};

}  // namespace game

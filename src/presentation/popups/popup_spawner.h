#pragma once
#include "account/gifts/meta_chest.h"
#include "engine/base/gradient.h"
#include "engine/scene/object.h"
#include "flow/manager/game_component.h"
#include "flow/manager/game_speed.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace game {

class PopupLabel;
class PopupPool;
class EquipmentItem;
class GenericDialog;

/// Shows the short floating texts of play: damage, critical hits, dodges, experience, pickups of
/// coins, gems and health, level-up, item names and refusals. The texts of the first 256 values
/// of each numeric kind are made once, when it awakes, so that a hit builds no text.
class PopupSpawner : public GameComponent, public ISettingsListener {
public:
    static void Describe(engine::TypeInfo<PopupSpawner>& type);
    bool SingleInstance() const override { return true; }
    static constexpr int kCacheSize = 256;
    /// How one kind of popup looks and flies.
    struct Kind;

    void ShowDamage(glm::vec3 position, int amount);
    void ShowCriticalDamage(glm::vec3 position, int amount);
    void ShowDodge(glm::vec3 position);
    void ShowSmite(glm::vec3 position);
    void ShowXP(glm::vec3 position, int amount);
    void ShowLevelUp(glm::vec3 position);
    void ShowGiftBox(glm::vec3 position);
    void ShowChest(glm::vec3 position, MetaChest::ChestType chest);
    void ShowCard(glm::vec3 position, EquipmentItem& item, int count);
    void ShowDukats(glm::vec3 position, int amount);
    void ShowZBD(glm::vec3 position, int amount);
    void ShowGems(glm::vec3 position, int amount);
    void ShowHeal(glm::vec3 position, int amount);
    void ShowCrops(glm::vec3 position, int amount);
    void ShowItemName(glm::vec3 position, const std::string& text);
    void ShowErrorMessage(glm::vec3 position, const std::string& text);
    void ShowDebugMessage(glm::vec3 position, const std::string& text);
    /// The first gift box the player ever picks up pauses the game for a tip that says where its
    /// gifts went, over the tip's picture; later boxes show none. Returns the tip, if it showed.
    engine::Ref<GenericDialog> ShowFirstGiftBoxTip();
    /// The stored flag of that tip.
    static constexpr const char* kGiftBoxTipShown = "tips.pickup.giftBox";

    /// Takes the localized dodge text again after a change of language or settings.
    void ReloadSettings() override;

    /// The colour of gradient `index` at `time` (0..1); white when there is no such gradient.
    glm::vec4 GradientColor(int index, float time) const;

    /// The text an experience popup shows: empty outside the two caches.
    const std::string& XPText(int amount) const;

    engine::Ref<PopupPool> pool;
    engine::Ref<engine::Camera> projectionCamera;
    glm::vec4 damageColor{1};
    glm::vec4 criticalColor{1};
    glm::vec4 xpColor{1};
    glm::vec4 dukatsColor{1};
    glm::vec4 zbdColor{1};
    glm::vec4 gemsColor{1};
    glm::vec4 healColor{1};
    glm::vec4 dodgeColor{1};
    glm::vec4 smiteColor{1};
    std::vector<engine::Gradient> magicalGradients{engine::Gradient()};
    /// The gift-box tip's picture: a wide glow and the box over it.
    std::string giftBoxTipGlow, giftBoxTipBox;

protected:
    void InternalAwake() override;

private:
    using Cache = std::array<std::string, kCacheSize>;
    /// A pickup text still rising: where it started and on which line of its stack.
    struct Stacked {
        engine::Ref<PopupLabel> label;
        int starts = 0;
        glm::vec3 at{0};
        int line = 0;
        /// The XP a kill's text shows, with the kills beside it that it took in; 0 for other texts.
        int xp = 0;
    };
    /// The lowest line of the stack at that point that no live text holds.
    int FreeLine(glm::vec3 at) const;
    void Show(const Kind& kind, glm::vec3 position, const std::string& text, glm::vec4 color);
    /// The cached text for 1..256, else the same text made now.
    static std::string Numeric(const Cache& cache, int amount, const char* prefix, const char* suffix);

    std::vector<Stacked> stacked;
    Cache DamageCache;
    Cache CriticalCache;
    Cache DukatsCache;
    Cache GemsCache;
    Cache ZBDCache;
    Cache HealCache;
    Cache XPCache1;
    Cache XPCache10;
    std::string dodgeString = "Dodged!";
    std::string smiteString = "SMITE!";
};

}  // namespace game

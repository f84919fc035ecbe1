#include "presentation/popups/popup_spawner.h"

#include "account/storage/user_data.h"
#include "core/data/equipment.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/text.h"
#include "flow/manager/game_manager.h"
#include "presentation/popups/popup_label.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/generic_dialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

struct PopupSpawner::Kind {
    int gradient = -1;
    float scale = 1;
    bool randomVelocity = false;
    glm::vec3 gravity{0, 1, 0};
    float timeToLive = 1;
    float cyclesPerSecond = 1;
    /// Words stay whole on the screen; numbers stay over the point they belong to.
    bool keepOnScreen = false;
    /// A text that rises straight up stacks over those still rising near it, a line each, so
    /// that two pickups at once ("Common key" and "+15") read apart.
    bool stacks = false;
    /// A text that keeps to its place but holds the first line of the stack there, so that a
    /// kill's XP rises clear of the hit numbers that fall where it died.
    bool holdsLine = false;
};

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
// Hits show their number large enough to read in a fight, criticals larger still.
const PopupSpawner::Kind kDamage{-1, 1.3f, true, {0, -1, 0}, 1, 1, false, false, true};
const PopupSpawner::Kind kCritical{0, 1.9f, true, kUp, 1.5f, 3, false, false, true};
const PopupSpawner::Kind kStrike{2, 1, true, kUp, 1, 3};
const PopupSpawner::Kind kXP{-1, 1, false, kUp, 2, 1, false, true};
const PopupSpawner::Kind kLevelUp{3, 3, false, kUp, 1.5f, 3, true};
const PopupSpawner::Kind kPrize{0, 1.25f, true, kUp, 1.5f, 3, true, true};
const PopupSpawner::Kind kCurrency{-1, 1, false, kUp, 1, 1, false, true};
const PopupSpawner::Kind kItemName{-1, 0.75f, false, {0, 0.5f, 0}, 2, 1, true, true};
const PopupSpawner::Kind kError{-1, 1, false, kUp, 2, 1, true, true};
/// Texts that start this near each other (in metres, over the ground) share a stack: farther
/// across the screen than up it, since a line of text is much wider than it is high.
constexpr float kStackReachAcross = 4.0f;
constexpr float kStackReachAlong = 2.0f;
/// One line of a stack, in canvas units: the labels' type and its outline, with a little air.
constexpr float kStackLine = 44;
/// How long after its start a kill's XP takes in the XP of the kills beside it, in seconds, and
/// how near (in metres over the ground) they fell: nearer than the texts of one stack.
constexpr float kXPMergeSeconds = 0.5f;
constexpr float kXPMergeReach = 2.0f;
const PopupSpawner::Kind kDebug{-1, 1, false, kUp, 3, 1, true};
constexpr glm::vec4 kErrorColor{1, 0.25f, 0.25f, 1};
constexpr glm::vec4 kDebugColor{1, 0, 1, 1};

glm::vec3 InsideUnitSphere() {
    auto& random = Util::EngineRandom();
    for (;;) {
        const float x = random.Range(-1.0f, 1.0f);
        const float y = random.Range(-1.0f, 1.0f);
        const float z = random.Range(-1.0f, 1.0f);
        const glm::vec3 point{x, y, z};
        if (glm::dot(point, point) <= 1) return point;
    }
}

std::string Localized(std::string_view key) {
    return LocMan::Instance() ? LocMan::Get(key) : std::string(key);
}

}  // namespace

void PopupSpawner::Describe(engine::TypeInfo<PopupSpawner>& type) {
    type.Field("pool", &PopupSpawner::pool).Required();
    type.Field("projectionCamera", &PopupSpawner::projectionCamera);
    type.Field("damageColor", &PopupSpawner::damageColor);
    type.Field("criticalColor", &PopupSpawner::criticalColor);
    type.Field("xpColor", &PopupSpawner::xpColor);
    type.Field("dukatsColor", &PopupSpawner::dukatsColor);
    type.Field("zbdColor", &PopupSpawner::zbdColor);
    type.Field("gemsColor", &PopupSpawner::gemsColor);
    type.Field("healColor", &PopupSpawner::healColor);
    type.Field("dodgeColor", &PopupSpawner::dodgeColor);
    type.Field("smiteColor", &PopupSpawner::smiteColor);
    type.Field("magicalGradients", &PopupSpawner::magicalGradients);
    type.Field("giftBoxTipGlow", &PopupSpawner::giftBoxTipGlow);
    type.Field("giftBoxTipBox", &PopupSpawner::giftBoxTipBox);
}

void PopupSpawner::InternalAwake() {
    dodgeString = Localized("POPUP_DODGED");
    smiteString = Localized("POPUP_SMITE");
    for (int i = 0; i < kCacheSize; ++i) {
        const int value = i + 1;
        const auto index = static_cast<std::size_t>(i);
        DamageCache[index] = fmt::format("{}", value);
        CriticalCache[index] = fmt::format("{}!", value);
        DukatsCache[index] = fmt::format("+{}C", value);
        GemsCache[index] = fmt::format("+{}G", value);
        ZBDCache[index] = fmt::format("+{}Z", value);
        HealCache[index] = fmt::format("+{} HP", value);
        XPCache1[index] = fmt::format("+{} XP", value);
        XPCache10[index] = fmt::format("+{} XP", 10 * value);
    }
}

void PopupSpawner::ReloadSettings() {
    dodgeString = Localized("POPUP_DODGED");
}

std::string PopupSpawner::Numeric(const Cache& cache, int amount, const char* prefix, const char* suffix) {
    if (amount >= 1 && amount <= kCacheSize) return cache[static_cast<std::size_t>(amount - 1)];
    return fmt::format("{}{}{}", prefix, amount, suffix);
}

const std::string& PopupSpawner::XPText(int amount) const {
    static const std::string empty;
    if (amount >= 1 && amount <= kCacheSize) return XPCache1[static_cast<std::size_t>(amount - 1)];
    if (amount > kCacheSize && amount % 10 == 0 && amount <= 10 * kCacheSize)
        return XPCache10[static_cast<std::size_t>(amount / 10 - 1)];
    return empty;
}

glm::vec4 PopupSpawner::GradientColor(int index, float time) const {
    if (index < 0 || static_cast<std::size_t>(index) >= magicalGradients.size()) return glm::vec4(1);
    return magicalGradients[static_cast<std::size_t>(index)].Evaluate(time);
}

int PopupSpawner::FreeLine(glm::vec3 at) const {
    std::vector<int> taken;
    for (const auto& text : stacked)
        if (std::abs(text.at.x - at.x) < kStackReachAcross && std::abs(text.at.z - at.z) < kStackReachAlong)
            taken.push_back(text.line);
    int line = 0;
    while (std::find(taken.begin(), taken.end(), line) != taken.end())
        ++line;
    return line;
}

void PopupSpawner::Show(const Kind& kind, glm::vec3 position, const std::string& text, glm::vec4 color) {
    engine::Ref<PopupLabel> label = pool->Get();
    if (!label) return;
    // A text's line is free again once its label has gone, or was taken for another text.
    std::erase_if(stacked, [](const Stacked& shown) {
        return !shown.label || !shown.label->Active() || shown.label->Starts() != shown.starts;
    });
    const int line = kind.stacks ? FreeLine(position) : 0;
    PopupLabel::Motion motion;
    motion.lift = kStackLine * static_cast<float>(line);
    motion.origin = position;
    motion.velocity = kind.randomVelocity ? InsideUnitSphere() : glm::vec3(0);
    motion.gravity = kind.gravity;
    motion.timeToLive = kind.timeToLive;
    motion.cyclesPerSecond = kind.cyclesPerSecond;
    motion.keepOnScreen = kind.keepOnScreen;
    // Without a camera of its own the spawner projects with the picture's camera.
    const auto camera = projectionCamera ? projectionCamera : engine::Camera::Main();
    label->StartWith(engine::Ref<PopupSpawner>(this), text, camera, kind.gradient, color, kind.scale, motion);
    if (kind.stacks || kind.holdsLine) stacked.push_back({label, label->Starts(), position, line});
}

void PopupSpawner::ShowDamage(glm::vec3 position, int amount) {
    Show(kDamage, position, Numeric(DamageCache, amount, "", ""), damageColor);
}

void PopupSpawner::ShowCriticalDamage(glm::vec3 position, int amount) {
    Show(kCritical, position, Numeric(CriticalCache, amount, "", "!"), criticalColor);
}

void PopupSpawner::ShowDodge(glm::vec3 position) {
    Show(kStrike, position, dodgeString, dodgeColor);
}

void PopupSpawner::ShowSmite(glm::vec3 position) {
    Show(kStrike, position, smiteString, smiteColor);
}

void PopupSpawner::ShowXP(glm::vec3 position, int amount) {
    // Kills at one place at once (a blast through a crowd) show their XP as one sum that counts
    // up, not as a pile of the same text.
    for (Stacked& shown : stacked) {
        if (shown.xp <= 0 || !shown.label || !shown.label->Active() || shown.label->Starts() != shown.starts)
            continue;
        if (shown.label->Age() > kXPMergeSeconds || std::abs(shown.at.x - position.x) >= kXPMergeReach ||
            std::abs(shown.at.z - position.z) >= kXPMergeReach)
            continue;
        const std::string& sum = XPText(shown.xp + amount);
        if (sum.empty()) continue;
        shown.xp += amount;
        shown.label->SetText(sum);
        return;
    }
    Show(kXP, position, XPText(amount), xpColor);
    if (!stacked.empty()) stacked.back().xp = amount;
}

void PopupSpawner::ShowLevelUp(glm::vec3 position) {
    Show(kLevelUp, position, engine::ToUpperUtf8(Localized("GEN_LEVEL_UP_EXC")), xpColor);
}

void PopupSpawner::ShowGiftBox(glm::vec3 position) {
    Show(kPrize, position, Localized("GEN_GIFT_BOX_EXC"), criticalColor);
}

engine::Ref<GenericDialog> PopupSpawner::ShowFirstGiftBoxTip() {
    if (UserData::GetBool(kGiftBoxTipShown, false) || !DialogManager::Exists()) return {};
    UserData::SetBool(kGiftBoxTipShown, true);
    UserData::Save();
    auto tip = DialogManager::ShowImageMessage("", Localized("POPUP_FIRST_GIFT_BOX"),
                                               {giftBoxTipGlow, giftBoxTipBox, 1, false}, false);
    if (tip && Manager()) Manager()->PauseForDialog(tip);
    return tip;
}

void PopupSpawner::ShowChest(glm::vec3 position, MetaChest::ChestType chest) {
    const std::string key = "META_KEY_" + engine::ToUpperUtf8(MetaChestUtil::TypeName(chest));
    Show(kPrize, position, Localized(key), criticalColor);
}

void PopupSpawner::ShowCard(glm::vec3 position, EquipmentItem& item, int count) {
    Show(kPrize, position, fmt::format("+{} {}", count, item.UIName()), criticalColor);
}

void PopupSpawner::ShowDukats(glm::vec3 position, int amount) {
    Show(kCurrency, position, Numeric(DukatsCache, amount, "+", "C"), dukatsColor);
}

void PopupSpawner::ShowZBD(glm::vec3 position, int amount) {
    Show(kCurrency, position, Numeric(ZBDCache, amount, "+", "Z"), zbdColor);
}

void PopupSpawner::ShowGems(glm::vec3 position, int amount) {
    Show(kCurrency, position, Numeric(GemsCache, amount, "+", "G"), gemsColor);
}

void PopupSpawner::ShowHeal(glm::vec3 position, int amount) {
    Show(kCurrency, position, Numeric(HealCache, amount, "+", " HP"), healColor);
}

// Harvested crops are not health: only the plus and the number show.
void PopupSpawner::ShowCrops(glm::vec3 position, int amount) {
    Show(kCurrency, position, fmt::format("+{}", amount), healColor);
}

void PopupSpawner::ShowItemName(glm::vec3 position, const std::string& text) {
    Show(kItemName, position, text, glm::vec4(1));
}

void PopupSpawner::ShowErrorMessage(glm::vec3 position, const std::string& text) {
    Show(kError, position, text, kErrorColor);
}

void PopupSpawner::ShowDebugMessage(glm::vec3 position, const std::string& text) {
    Show(kDebug, position, text, kDebugColor);
}

ENGINE_REGISTER(PopupSpawner, GameComponent);

}  // namespace game

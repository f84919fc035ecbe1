#pragma once
#include "engine/content/type_info.h"

#include <boost/describe/enum.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// The rarity scale of equipment, characters, cards and chest contents; the names are also the
/// column names of the per-rarity tables.
enum class GeneralRarity : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3, Unique = 4, None = 5 };
BOOST_DESCRIBE_ENUM(GeneralRarity, Common, Rare, Epic, Legendary, Unique, None)

/// The mastery caps of one rarity: level 1 at `baseCap`, each further level the previous cap times
/// `capIncrease` plus `baseCap`, in whole hundreds.
struct GeneralRarityMastery {
    static void Describe(engine::TypeInfo<GeneralRarityMastery>& type);
    std::string name;
    int32_t baseCap = 0;
    float capIncrease = 1;
};

/// Colours, card backgrounds, names and mastery caps per rarity.
namespace GeneralRarityUtil {
inline constexpr int32_t RoundingQuantum = 100;
inline constexpr int32_t MasteryLevelCap = 5;
inline constexpr int32_t Count = 6;
const std::array<GeneralRarity, 6>& Rarities();
glm::vec4 GetColor(GeneralRarity rarity);
/// The card sprite name of the rarity in the card collection, or nothing when it has none.
std::optional<std::string> GetCardBackground(GeneralRarity rarity);
std::optional<std::string> GetCardBackgroundNoSquare(GeneralRarity rarity);
/// The cap of a mastery level 0 to 5, from the data manager's mastery records; built once per rarity.
int32_t GetMasteryCapForLevel(GeneralRarity rarity, int32_t level);
/// The six caps of levels 0 to 5 for a record.
std::array<int32_t, 6> MasteryCaps(int32_t baseCap, float capIncrease);
std::string Localize(GeneralRarity rarity);
/// "Common", "Rare", ...: the column name of the rarity's tables.
std::string Name(GeneralRarity rarity);
}  // namespace GeneralRarityUtil

}  // namespace game

#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace game {

class Currency;

/// The analytics hub. Each report is one JSON line in a size-bounded file in the data folder
/// ("analytics.log", the previous one kept as "analytics.1.log"); nothing leaves the machine, and
/// nothing is written once the player refused consent.
class AnalyticsManager {
public:
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    /// An empty path keeps the last reports in memory (tests).
    static void SetFolder(const std::filesystem::path& folder);
    static void SetConsent(bool given);
    static bool HasConsent();
    static void Report(const std::string& event, nlohmann::ordered_json fields);
    static std::vector<nlohmann::ordered_json> RecentReports();
    static void Clear();

    static void EV_WalletCashflow(int amount, const Currency& currency, const std::string& source);
    /// The player answered the data-processing question; a refusal is the last report written.
    static void EV_GDPRValidated(bool approved);
};

}  // namespace game

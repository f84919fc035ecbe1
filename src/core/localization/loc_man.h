#pragma once
#include "core/localization/plural_rules.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace game {

/// One language the game offers: its tag ("en_US"), its name, its plural family and the content
/// path of its language file.
struct LanguageEntry {
    std::string Tag;
    std::string LanguageName;
    PluralForm PluralRules = PluralForm::R01_Germanic_FinnoUgric_Greek_Semitic_Romanic;
    std::string DataFile;
};

class LocMan;

/// Takes its texts again whenever the language changes.
class LocalizationListener {
public:
    virtual ~LocalizationListener() = default;
    virtual void UpdateLocalization(LocMan& loc) = 0;
};

/// An argument of a formatted text: exactly one of these kinds.
using LocArgument = std::variant<int32_t, int64_t, float, double, std::string>;

template <typename T>
concept LocArgumentKind =
    (std::is_integral_v<std::remove_cvref_t<T>> && std::is_signed_v<std::remove_cvref_t<T>> &&
     !std::is_same_v<std::remove_cvref_t<T>, bool> && !std::is_same_v<std::remove_cvref_t<T>, char> &&
     (sizeof(T) == 4 || sizeof(T) == 8)) ||
    std::is_same_v<std::remove_cvref_t<T>, float> || std::is_same_v<std::remove_cvref_t<T>, double> ||
    std::is_convertible_v<const T&, std::string_view>;

template <LocArgumentKind T>
LocArgument ToLocArgument(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
        return value;
    else if constexpr (std::is_integral_v<V>) {
        if constexpr (sizeof(V) == 4)
            return static_cast<int32_t>(value);
        else
            return static_cast<int64_t>(value);
    } else
        return std::string(std::string_view(value));
}

/// Every text the player reads, by upper-case key, in the language in use; one comma-separated
/// language file per language. Texts may hold expressions: "${KEY}" inserts another text,
/// "${|I}" an argument, "${COIN|I}" an argument followed by the plural word of the key that fits
/// it. A missing key shows "!!! KEY !!!"; without a manager the lookups answer "LOC_500" and
/// "LOC_501" after logging an error.
class LocMan {
public:
    /// Starts the manager in use with the languages and the fall-back tag, choosing the language
    /// from the stored choice, the device's locale or the fall-back. A manager already in use
    /// stays, and this returns it.
    static LocMan& Create(std::vector<LanguageEntry> entries, std::string defaultLanguageTag);
    /// The languages of content/texts/languages.json, with "en_US" as fall-back.
    static LocMan& CreateFromContent();
    /// The manager in use, or nullptr.
    static LocMan* Instance();
    /// Drops the manager in use, its table and its listeners.
    static void Kill();

    static std::string Get(std::string_view key);
    static bool Contains(std::string_view key);
    static std::string LiteralOrGet(std::string_view text, std::string_view key);
    /// The key's text with its expressions expanded; every argument must be a 32- or 64-bit
    /// integer, a real or a text, which the compiler checks.
    template <LocArgumentKind... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        std::vector<LocArgument> list{ToLocArgument(args)...};
        return FormatList(key, list);
    }
    template <LocArgumentKind... Args>
    static std::string LiteralOrFormat(std::string_view text, std::string_view key, const Args&... args) {
        return text.empty() ? Format(key, args...) : std::string(text);
    }
    static std::string FormatList(std::string_view key, std::span<const LocArgument> args);

    std::string InstGet(std::string_view key) const;
    std::string InstFormat(std::string_view key, std::span<const LocArgument> args) const;
    bool InstContains(std::string_view key) const { return entries.contains(std::string(key)); }
    const std::string& LanguageTag() const { return languageTag; }
    std::string LanguageName() const { return current ? current->LanguageName : std::string(); }
    PluralForm Family() const {
        return current ? current->PluralRules : PluralForm::R00_Asian_Persian_Turkish_Thai;
    }
    bool HasLanguage(std::string_view tag) const;
    const std::vector<LanguageEntry>& LanguageEntries() const { return languageEntries; }
    /// Switches to the language of that tag; an unknown tag or an unusable file keeps the current one.
    void SetLanguage(std::string_view tag);
    /// Reads the entry's file (from content, or `text` when given) and makes it the language in use.
    bool LoadLanguage(const LanguageEntry& entry);
    bool LoadLanguageText(const LanguageEntry& entry, std::string_view text);
    void RegisterListener(LocalizationListener* listener);
    void UnregisterListener(LocalizationListener* listener);
    int32_t CountPrefixed(std::string_view prefix) const;
    int32_t EntryCount() const { return static_cast<int32_t>(entries.size()); }

    /// Where the player's choice of language is kept: "account.language" of the stored settings
    /// unless these are set.
    static std::function<std::string()> readStoredLanguage;
    static std::function<void(const std::string&)> writeStoredLanguage;

    LocMan(std::vector<LanguageEntry> entries, std::string defaultLanguageTag);

private:
    void Start();

    std::vector<LanguageEntry> languageEntries;
    std::string defaultLanguageTag;
    std::unique_ptr<LanguageEntry> current;
    std::unordered_map<std::string, std::string> entries;
    std::vector<LocalizationListener*> locListeners;
    std::string languageTag;
};

/// One problem of a language file line: its 1-based line number and what is wrong.
struct LanguageFileIssue {
    int32_t line;
    std::string message;
    bool error;
};

/// Reads a language file into a table of key to text; malformed lines are reported and skipped,
/// a repeated key keeps its first text; the faults are logged, or collected in `issues` when given.
/// Inside a quoted text a backslash escapes the next
/// character, so the export's backslash-quote neither ends the text nor loses its quote.
std::unordered_map<std::string, std::string> ParseLanguageFile(
    std::string_view text, std::string_view assetName, std::vector<LanguageFileIssue>* issues = nullptr);

/// The language tag for the device's language and region codes.
namespace LanguageResolver {
inline constexpr std::string_view Fallback = "en_US";
std::string SystemLanguageFor(std::string_view language, std::string_view region,
                              const std::function<bool(std::string_view)>& hasLanguage);
/// From the environment's locale (LANG and the like).
std::string SystemLanguage();
}  // namespace LanguageResolver

/// The localized name and description of a data object, read again only when the language
/// changed. Keys are the prefix, "_", the tag in upper case with "-" as "_", and "_NAME" or
/// "_DESC"; a missing key shows the object's own text.
class LocCache {
public:
    LocCache(std::string_view uniqueTag, std::string_view prefix, std::function<std::string()> ownName,
             std::function<std::string()> ownDescription);
    const std::string& Name();
    const std::string& Description();
    void Refresh();
    const std::string& LocNameTag() const { return nameTag; }
    const std::string& LocDescriptionTag() const { return descriptionTag; }

    /// prefix + "_" + TAG + suffix.
    static std::string KeyFor(std::string_view prefix, std::string_view uniqueTag, std::string_view suffix);

private:
    void RefreshIfNeeded();

    std::string nameTag, descriptionTag;
    std::function<std::string()> ownName, ownDescription;
    std::string lastName, lastDescription, lastLanguage;
};

/// Where a data object keeps its `LocCache`, made on first use. A copy of the object starts
/// without one, since the cache reads the object that made it.
class LocSlot {
public:
    LocSlot() = default;
    LocSlot(const LocSlot&) {}
    LocSlot& operator=(const LocSlot&) {
        cache.reset();
        return *this;
    }
    LocSlot& operator=(std::shared_ptr<LocCache> made) {
        cache = std::move(made);
        return *this;
    }
    explicit operator bool() const { return cache != nullptr; }
    LocCache& operator*() const { return *cache; }

private:
    std::shared_ptr<LocCache> cache;
};

/// A data object with a localized name and description: it says what its keys are made of and
/// which texts are its own, and `Loc` keeps their cache.
class LocalizedData {
public:
    virtual ~LocalizedData() = default;
    LocCache& Loc();

protected:
    /// The tag and the prefix that its keys are made of.
    virtual std::string LocTag() const = 0;
    virtual std::string LocPrefix() const = 0;
    /// What shows where the language has no text for a key.
    virtual std::string OwnName() const = 0;
    virtual std::string OwnDescription() const = 0;

private:
    LocSlot loc;
};

/// The designers' export of the rows a list of data objects needs in a language file.
namespace LocUtils {
/// One row: the quoted key, a comma, the quoted text with quotes escaped by a backslash.
std::string Row(std::string_view key, std::string_view text);
/// Writes the rows to TYPE + suffix + "_strings.csv" in the working folder; false on failure.
bool WriteRows(const std::vector<std::pair<std::string, std::string>>& rows, std::string_view typeName,
               std::string_view nameSuffix);
}  // namespace LocUtils

}  // namespace game

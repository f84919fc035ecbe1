/*
 * Parses one language file into a table of key to text and answers lookups from it, filling in
 * other texts, arguments and plural words where a text asks for them. A switch of language parses
 * the new file first, then replaces the table, tells the listeners and stores the choice, so a
 * file that fails leaves everything as it was. The static lookups go through the one manager held
 * by Slot(), which has to be created before they give real texts. Cached names and descriptions
 * are not listeners: they compare the language tag they were read under with the current one at
 * the next access.
 */
#include "core/localization/loc_man.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/numeric.h"
#include "engine/base/settings_store.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace game {
namespace {

/// The player's chosen language, kept as a plain value in the device's settings.
constexpr const char* LanguageKey = "account.language";

// Gives an empty string when there is no device store, nothing is stored under the key, or the
// stored value is not a text; Start takes empty to mean that no choice was made.
std::string StoredLanguage() {
    const auto* store = engine::SettingsStore::Device();
    auto value = store ? store->Get(LanguageKey) : std::nullopt;
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string();
}

constexpr const char* missingManager = "LocalizationManager is not yet created, this shouldn't happen.";

struct LocManSlot {
    std::unique_ptr<LocMan> manager;
};

// The manager belongs to the application while one exists, and to a function-local static
// otherwise. These are separate slots, so a manager created before the application exists is not
// the one found afterwards.
std::unique_ptr<LocMan>& Slot() {
    if (engine::Application::Exists()) return engine::AppStatic<LocManSlot>().manager;
    static LocManSlot outside;
    return outside.manager;
}

// The carriage return counts as blank, so an empty line of a file with Windows line ends is still
// skipped.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// The end of a quoted field that begins at `open`, or npos. A doubled quote stays inside, and so
/// does a backslash with the character after it.
size_t QuotedEnd(std::string_view line, size_t open) {
    // Remembers the first quote of the latest doubled pair, as the end to use when no single quote
    // follows. In "ab"" the pair at positions 3 and 4 runs to the end of the line, so the field
    // ends at 3.
    size_t lastClose = std::string_view::npos;
    for (size_t j = open + 1; j < line.size(); ++j) {
        char c = line[j];
        if (c == '\\' && j + 1 < line.size()) {
            ++j;
        } else if (c == '"') {
            if (j + 1 < line.size() && line[j + 1] == '"') {
                lastClose = j;
                ++j;
            } else {
                return j;
            }
        }
    }
    return lastClose;
}

/// The fields of a language file line as the field pattern finds them: at the line's start or at
/// a comma, a quoted field or a run of characters other than commas. Each field after the first
/// keeps its leading comma.
std::vector<std::string_view> LineFields(std::string_view line, size_t wanted) {
    // With two fields wanted, the line "A_B","x, y" gives "A_B" and then ,"x, y" with its comma,
    // because a comma inside a quoted field does not end it. Anything between a closing quote and
    // the next comma is skipped.
    std::vector<std::string_view> fields;
    size_t pos = 0;
    bool first = true;
    while (fields.size() < wanted) {
        if (!first) {
            pos = line.find(',', pos);
            if (pos == std::string_view::npos) break;
        }
        size_t start = pos;
        size_t body = first ? pos : pos + 1;
        size_t end;
        size_t close =
            body < line.size() && line[body] == '"' ? QuotedEnd(line, body) : std::string_view::npos;
        // A quoted field without a closing quote is read as an unquoted one and ends at the next
        // comma.
        if (close != std::string_view::npos) {
            end = close + 1;
        } else {
            end = line.find(',', body);
            if (end == std::string_view::npos) end = line.size();
        }
        fields.push_back(line.substr(start, end - start));
        pos = end;
        first = false;
        if (pos >= line.size()) break;
    }
    return fields;
}

/// Removes the enclosing quotes of a field that begins and ends with one; a quote escaped by a
/// backslash belongs to the text and stays.
std::string_view StripFieldQuotes(std::string_view field) {
    if (field.size() < 1 || field.front() != '"' || field.back() != '"') return field;
    while (!field.empty() && field.front() == '"')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == '"') {
        // An odd run of backslashes means that the quote is escaped and part of the text. From
        // "say \"hi\"" the outer quotes go, then the loop stops at the \" after hi, which Unescape
        // later turns into a plain quote.
        size_t backslashes = 0;
        for (size_t i = field.size() - 1; i > 0 && field[i - 1] == '\\'; --i)
            ++backslashes;
        if (backslashes % 2 == 1) break;
        field.remove_suffix(1);
    }
    return field;
}

// Works in two passes, backslash-n to a line break and then backslash-quote to a quote. Other
// characters are copied unchanged, including a backslash at the very end.
std::string Unescape(std::string_view text) {
    std::string withBreaks;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            withBreaks += '\n';
            ++i;
        } else {
            withBreaks += text[i];
        }
    }
    std::string result;
    for (size_t i = 0; i < withBreaks.size(); ++i) {
        if (withBreaks[i] == '\\' && i + 1 < withBreaks.size() && withBreaks[i + 1] == '"') {
            result += '"';
            ++i;
        } else {
            result += withBreaks[i];
        }
    }
    return result;
}

/// An expression found in a text: where it stands and how long it is.
struct Match {
    size_t start;
    size_t length;
};

/// "${" KEY ("}" | "|" one or more characters other than "}" then "}"), found left to right.
std::vector<Match> FindExpressions(std::string_view text) {
    std::vector<Match> found;
    size_t i = 0;
    // Asks for at least two characters from i on, enough for "${". Adding on both sides, and not
    // subtracting from the unsigned size, keeps an empty text from wrapping around.
    while (i + 2 < text.size() + 1) {
        size_t open = text.find("${", i);
        if (open == std::string_view::npos) break;
        size_t j = open + 2;
        while (j < text.size() && IsKeyChar(text[j]))
            ++j;
        size_t end = std::string_view::npos;
        if (j < text.size() && text[j] == '}') {
            end = j;
        } else if (j < text.size() && text[j] == '|') {
            size_t close = text.find('}', j + 1);
            // The bar needs at least one character after it, so "${KEY|}" is not an expression and
            // stays in the text as written.
            if (close != std::string_view::npos && close > j + 1) end = close;
        }
        if (end == std::string_view::npos) {
            // The search resumes right after the "$" and not after the whole failed piece, so in
            // "${a${KEY}" the inner "${KEY}" is still found.
            i = open + 1;
            continue;
        }
        found.push_back({open, end + 1 - open});
        i = end + 1;
    }
    return found;
}

// Returns one part more than there are bars and keeps empty ones: "|I" gives "" and "I", and an
// empty text gives one empty part. It serves both the expressions and the lists of plural forms.
std::vector<std::string> SplitBars(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        parts.emplace_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

// The names stand in the order of LocArgument's alternatives; a change to that variant has to be
// made here and in expectedIndex too.
const char* KindName(const LocArgument& argument) {
    static constexpr const char* names[] = {"int", "long", "float", "double", "string"};
    return names[argument.index()];
}

// A text comes back as it is and ignores the format. InstFormat calls this inside a try block,
// because a number format can be one that the engine rejects.
std::string NumberText(const LocArgument& argument, const std::string& format) {
    return std::visit(
        [&](const auto& value) -> std::string {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return value;
            } else if (format.empty()) {
                if constexpr (std::is_same_v<V, float>)
                    return engine::FormatFloat(value);
                else if constexpr (std::is_same_v<V, double>)
                    return engine::FormatDouble(value);
                else
                    return std::to_string(value);
            } else {
                return engine::FormatNumber(value, format);
            }
        },
        argument);
}

// The plural form is chosen from a whole number, so reals are converted first. A text gives 0, but
// InstFormat has finished with texts before it gets here.
int64_t PluralNumber(const LocArgument& argument) {
    if (auto* i = std::get_if<int32_t>(&argument)) return *i;
    if (auto* l = std::get_if<int64_t>(&argument)) return *l;
    if (auto* f = std::get_if<float>(&argument)) return engine::ToInt64(*f);
    if (auto* d = std::get_if<double>(&argument)) return engine::ToInt64(*d);
    return 0;
}

}  // namespace

std::function<std::string()> LocMan::readStoredLanguage;
std::function<void(const std::string&)> LocMan::writeStoredLanguage;

// Reports without stopping: a bad line costs its own entry and the rest of the file still loads.
std::unordered_map<std::string, std::string> ParseLanguageFile(std::string_view text,
                                                               std::string_view assetName,
                                                               std::vector<LanguageFileIssue>* issues) {
    std::unordered_map<std::string, std::string> table;
    auto report = [&](int32_t line, std::string message, bool error) {
        if (issues)
            issues->push_back({line, std::move(message), error});
        else if (error)
            engine::LogError("{}", message);
        else
            engine::LogWarning("{}", message);
    };
    int32_t lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Counted before the blank-line test, so reported numbers match the lines of the file.
        ++lineNumber;
        // After the last line, start moves to size + 1 and so fails the loop's <= test. A text
        // that ends in a line break gives one more, empty line, which is skipped as blank.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (std::ranges::all_of(line, IsBlank)) continue;
        auto fields = LineFields(line, 2);
        std::string_view key = fields.empty() ? std::string_view() : StripFieldQuotes(fields[0]);
        // A key alone has one field and is malformed, while "KEY," passes: its second field is the
        // comma, which leaves an empty text.
        if (fields.size() < 2 || key.empty()) {
            report(lineNumber,
                   fmt::format("Malformated entry in language file '{}' on line {}", assetName, lineNumber),
                   true);
            continue;
        }
        std::string_view value = fields[1];
        while (!value.empty() && value.front() == ',')
            value.remove_prefix(1);
        value = StripFieldQuotes(value);
        // This is a warning and the entry is still stored. An expression can't refer to such a
        // key, though, since FindExpressions accepts the same characters as this test.
        if (!std::ranges::all_of(key, IsKeyChar))
            report(
                lineNumber,
                fmt::format("Language key '{}' in '{}' does not comply with formatting (all caps, digits and "
                            "underscore)",
                            key, assetName),
                false);
        std::string keyText(key);
        if (table.contains(keyText)) {
            report(lineNumber,
                   fmt::format("Language file '{}' has duplicate key '{}' on line {}", assetName, key,
                               lineNumber),
                   true);
            continue;
        }
        table.emplace(std::move(keyText), Unescape(value));
    }
    return table;
}

// Chooses no language. Until a file is loaded the table is empty, the language tag is empty and
// Family() answers with its default.
LocMan::LocMan(std::vector<LanguageEntry> entries, std::string defaultTag)
    : languageEntries(std::move(entries)), defaultLanguageTag(std::move(defaultTag)) {}

LocMan& LocMan::Create(std::vector<LanguageEntry> entries, std::string defaultLanguageTag) {
    auto& slot = Slot();
    if (slot) return *slot;
    slot = std::make_unique<LocMan>(std::move(entries), std::move(defaultLanguageTag));
    // Has to come after the slot is filled: Start asks LanguageResolver::SystemLanguage, which
    // finds the offered languages through Instance() and would see none before that.
    slot->Start();
    return *slot;
}

LocMan& LocMan::CreateFromContent() {
    // Checked before reading, so a second call neither opens nor parses the list of languages.
    if (LocMan* existing = Instance()) return *existing;
    std::vector<LanguageEntry> entries;
    // The last two arguments make a syntax error throw and let the file contain comments. A
    // language entry without one of its four members throws as well, through at().
    auto json = nlohmann::json::parse(engine::ReadContentText("texts/languages.json"), nullptr, true, true);
    for (const auto& entry : json.at("languages")) {
        LanguageEntry made;
        made.Tag = entry.at("tag").get<std::string>();
        made.LanguageName = entry.at("name").get<std::string>();
        // The number in the file is the enumerator's value itself, so renumbering PluralForm would
        // change what existing content means.
        made.PluralRules = static_cast<PluralForm>(entry.at("pluralRules").get<int32_t>());
        made.DataFile = entry.at("file").get<std::string>();
        entries.push_back(std::move(made));
    }
    return Create(std::move(entries), json.value("default", std::string(LanguageResolver::Fallback)));
}

LocMan* LocMan::Instance() {
    return Slot().get();
}

// Does nothing when there is no manager. Listeners are not owned, so they are forgotten without
// being called or deleted.
void LocMan::Kill() {
    if (auto& slot = Slot()) {
        slot->languageEntries.clear();
        slot->current.reset();
        slot->entries.clear();
        slot->locListeners.clear();
        slot.reset();
    }
}

// Tries the stored choice, then the device's locale, then the fall-back tag. A stored tag that is
// no longer among the offered languages is passed over, not treated as an error.
void LocMan::Start() {
    // Phones always follow the device's locale; the desktop game keeps the player's choice.
    std::string stored = readStoredLanguage ? readStoredLanguage() : StoredLanguage();
    std::string chosen;
    if (!stored.empty() && HasLanguage(stored)) {
        engine::LogInfo("Using language from saved preferences: {}", stored);
        chosen = stored;
    } else if (std::string system = LanguageResolver::SystemLanguage(); HasLanguage(system)) {
        engine::LogInfo("Using auto-detected system language: {}", system);
        chosen = system;
    } else if (!defaultLanguageTag.empty()) {
        // Reached when "en_US" is not offered, since SystemLanguage answers either with an offered
        // tag or with that one.
        engine::LogInfo("Using fall-back language: {}", defaultLanguageTag);
        chosen = defaultLanguageTag;
    } else {
        return;
    }
    // SetLanguage also writes the tag to where choices are kept, so a detected language is there
    // to be read as the stored choice at the next start.
    SetLanguage(chosen);
}

std::string LocMan::Get(std::string_view key) {
    LocMan* manager = Instance();
    if (!manager) {
        engine::LogError("{}", missingManager);
        return "LOC_500";
    }
    return manager->InstGet(key);
}

bool LocMan::Contains(std::string_view key) {
    LocMan* manager = Instance();
    if (!manager) {
        engine::LogError("{}", missingManager);
        return false;
    }
    return manager->InstContains(key);
}

std::string LocMan::LiteralOrGet(std::string_view text, std::string_view key) {
    return text.empty() ? Get(key) : std::string(text);
}

std::string LocMan::FormatList(std::string_view key, std::span<const LocArgument> args) {
    LocMan* manager = Instance();
    if (!manager) {
        engine::LogError("{}", missingManager);
        return "LOC_501";
    }
    return manager->InstFormat(key, args);
}

// Gives the text exactly as stored: expressions in it are not expanded, which takes InstFormat.
std::string LocMan::InstGet(std::string_view key) const {
    auto found = entries.find(std::string(key));
    return found == entries.end() ? "!!! " + std::string(key) + " !!!" : found->second;
}

// Collects the replacements with their positions in the stored text and splices them in at the
// end, so positions stay valid and inserted text is not searched for expressions again. A faulty
// expression is logged and stays visible in the result; a missing argument gives up the whole
// text.
std::string LocMan::InstFormat(std::string_view key, std::span<const LocArgument> args) const {
    auto found = entries.find(std::string(key));
    if (found == entries.end()) return "!#! " + std::string(key) + " !#!";
    const std::string& text = found->second;
    struct Replacement {
        size_t start, length;
        std::string replacement;
    };
    std::vector<Replacement> replacements;
    // Index of the argument used last. Expressions with a bar take the next one and plain "${KEY}"
    // takes none: in "${A} ${|I} ${COIN|L}" the arguments 0 and 1 go to the second and third.
    int64_t argument = -1;
    auto fail = [&](const std::string& message) { engine::LogError("{} [{}]", message, key); };
    for (const Match& match : FindExpressions(text)) {
        std::string_view whole = std::string_view(text).substr(match.start, match.length);
        // Catches "${}", three characters long, which FindExpressions lets through with an empty
        // key.
        if (whole.size() < 4) {
            fail(fmt::format("Localization formatting expression too short: '{}'", whole));
            continue;
        }
        // Drops "${" and "}", so "${COIN|I}" splits into the plural key "COIN" and the type "I". A
        // third part, where present, is the number format.
        auto parts = SplitBars(whole.substr(2, whole.size() - 3));
        if (parts.size() > 3) {
            fail(fmt::format("Localization formatting expression has too many arguments, got '{}'", whole));
            continue;
        }
        if (parts.size() == 1) {
            replacements.push_back({match.start, match.length, InstGet(parts[0])});
            continue;
        }
        // Advanced before the type and format checks, so an expression that fails them still uses
        // up its argument and the later ones keep theirs.
        ++argument;
        if (argument >= static_cast<int64_t>(args.size())) {
            fail(fmt::format("Format string and function argument count mismatch (needs at least {}, got {})",
                             argument + 1, args.size()));
            return "!$! " + std::string(key) + " !$!";
        }
        const LocArgument& value = args[static_cast<size_t>(argument)];
        const std::string& plural = parts[0];
        std::string format = parts.size() > 2 ? parts[2] : std::string();
        auto typeMessage = [&](const std::string& letter) {
            fail(fmt::format(
                "Data type part in localization string must be I (Integer), L (Long), F (Float), D "
                "(Double) or S (String), got '{}'",
                letter));
        };
        if (parts[1].size() != 1) {
            typeMessage(parts[1]);
            continue;
        }
        // Lower-case type letters are accepted as well: "${|i}" works like "${|I}".
        char letter = parts[1][0] >= 'a' && parts[1][0] <= 'z' ? static_cast<char>(parts[1][0] - 'a' + 'A')
                                                               : parts[1][0];
        static constexpr std::string_view letters = "ILFDSW";
        size_t kind = letters.find(letter);
        if (kind == std::string_view::npos) {
            typeMessage(std::string(1, letter));
            continue;
        }
        // Both tables run parallel to "ILFDSW" and hold positions in LocArgument. F is at 2 and
        // expects alternative 2, float; W is at 5 and expects alternative 0, the same 32-bit
        // integer as I.
        static constexpr size_t expectedIndex[] = {0, 1, 2, 3, 4, 0};
        static constexpr const char* expectedName[] = {"int", "long", "float", "double", "string", "int"};
        // Nothing is converted here: a 32-bit integer passed for "L" is a mismatch, even though it
        // would fit.
        if (value.index() != expectedIndex[kind]) {
            fail(fmt::format("Type mismatch for argument #{}, expected {}, got {}", argument,
                             expectedName[kind], KindName(value)));
            continue;
        }
        if (letter == 'S') {
            if (!plural.empty()) {
                fail(fmt::format("Strings can't be plural-formatted, key must be empty, got '{}'", plural));
                continue;
            }
            if (!format.empty()) {
                fail(fmt::format("Strings can't be format-string formatted, format must be empty, got '{}'",
                                 format));
                continue;
            }
            replacements.push_back({match.start, match.length, std::get<std::string>(value)});
            continue;
        }
        std::string number;
        // W asks for the plural word without the number, so there is no number to format.
        if (letter != 'W') {
            try {
                number = NumberText(value, format);
            } catch (const engine::Error& error) {
                fail(fmt::format("Number format '{}' could not be used: {}", format, error.what()));
                continue;
            }
        }
        if (plural.empty()) {
            replacements.push_back({match.start, match.length, number});
            continue;
        }
        auto pluralData = entries.find(plural);
        if (pluralData == entries.end()) {
            fail(fmt::format("Couldn't find plural data for key '{}'", plural));
            continue;
        }
        // The plural key's text lists its forms between bars, so "coin|coins" gives two. Their
        // count must equal what the language's family needs, because the form's index below is
        // used without another check.
        auto forms = SplitBars(pluralData->second);
        PluralForm family = Family();
        if (static_cast<int32_t>(forms.size()) != PluralFormsCountFor(family)) {
            fail(fmt::format("Language of type {} must have {} plural forms, but {} were found for key '{}'",
                             PluralFormName(family), PluralFormsCountFor(family), forms.size(), plural));
            continue;
        }
        const std::string& form = forms[static_cast<size_t>(PluralFormFor(PluralNumber(value), family))];
        replacements.push_back({match.start, match.length, letter == 'W' ? form : number + " " + form});
    }
    // The matches come in text order and don't overlap, so one pass is enough. For "You have
    // ${|I}!" and 5 it copies the first 9 characters, adds "5" and goes on at 9 + 5 = 14 with "!".
    std::string result;
    size_t at = 0;
    for (const auto& replacement : replacements) {
        result.append(text, at, replacement.start - at);
        result += replacement.replacement;
        at = replacement.start + replacement.length;
    }
    result.append(text, at);
    return result;
}

bool LocMan::HasLanguage(std::string_view tag) const {
    return std::ranges::any_of(languageEntries, [&](const LanguageEntry& entry) { return entry.Tag == tag; });
}

void LocMan::SetLanguage(std::string_view tag) {
    // Asking for the language in use does nothing: no file is read, no listener is called and
    // nothing is stored.
    if (tag == languageTag) return;
    auto entry = std::ranges::find_if(languageEntries, [&](const LanguageEntry& e) { return e.Tag == tag; });
    if (entry == languageEntries.end()) {
        engine::LogError("Language '{}' not found, keeping '{}'", tag, defaultLanguageTag);
        return;
    }
    // Returning here keeps the old table and tag, and neither listeners nor the stored choice hear
    // of the failed switch.
    if (!LoadLanguage(*entry)) return;
    // Runs over a copy, because a listener may register or unregister listeners during the call
    // and thereby invalidate iterators into locListeners.
    for (LocalizationListener* listener : std::vector<LocalizationListener*>(locListeners))
        listener->UpdateLocalization(*this);
    if (writeStoredLanguage)
        writeStoredLanguage(std::string(tag));
    else if (auto* store = engine::SettingsStore::Device())
        store->Set(LanguageKey, std::string(tag));
    engine::LogInfo("Language changed to '{}'", tag);
}

bool LocMan::LoadLanguage(const LanguageEntry& entry) {
    std::string text;
    try {
        text = engine::ReadContentText(entry.DataFile);
    } catch (const engine::Error& error) {
        engine::LogError("Language file '{}' could not be read: {}", entry.DataFile, error.what());
        return false;
    }
    return LoadLanguageText(entry, text);
}

// Makes the language current but calls no listener and stores no choice; those are SetLanguage's
// part. A LocCache notices a changed tag by itself, but loading other text under the same tag
// needs its Refresh().
bool LocMan::LoadLanguageText(const LanguageEntry& entry, std::string_view text) {
    auto table = ParseLanguageFile(text, entry.DataFile);
    if (table.empty()) {
        engine::LogError(
            "Language file '{}' is either empty, or no usable lines were found, can't use it as a language "
            "file.",
            entry.DataFile);
        return false;
    }
    // Replaced only after the new table proved not to be empty, and together with the entry and
    // the tag, so text, plural family and tag belong to the same language. The entry is copied, so
    // the caller's may go away.
    entries = std::move(table);
    current = std::make_unique<LanguageEntry>(entry);
    languageTag = entry.Tag;
    engine::LogInfo("Language '{}' ({}) loaded, with total of {} entries.", entry.LanguageName, entry.Tag,
                    entries.size());
    return true;
}

// Null and repeated listeners are ignored. A new one is updated at once, so it need not wait for
// the next switch to get its texts. The list keeps a plain pointer, so a listener has to
// unregister before it is destroyed.
void LocMan::RegisterListener(LocalizationListener* listener) {
    if (!listener || std::ranges::find(locListeners, listener) != locListeners.end()) return;
    locListeners.push_back(listener);
    listener->UpdateLocalization(*this);
}

void LocMan::UnregisterListener(LocalizationListener* listener) {
    std::erase(locListeners, listener);
}

// Walks the whole table, as a hash map has no order to search by prefix; an empty prefix counts
// every entry.
int32_t LocMan::CountPrefixed(std::string_view prefix) const {
    return static_cast<int32_t>(
        std::ranges::count_if(entries, [&](const auto& entry) { return entry.first.starts_with(prefix); }));
}

// The exact pair wins, then the language's default region, then the fall-back. With "sr" and "ba"
// it tries "sr_BA", then "sr_RS"; "de" has no default region here, so an unoffered "de_AT" ends at
// "en_US". The language code is compared as given and should be in lower case.
std::string LanguageResolver::SystemLanguageFor(std::string_view language, std::string_view region,
                                                const std::function<bool(std::string_view)>& hasLanguage) {
    auto upper = [](std::string_view text) {
        std::string result(text);
        for (char& c : result)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return result;
    };
    std::string candidate = std::string(language) + "_" + upper(region);
    if (hasLanguage(candidate)) return candidate;
    static const std::pair<std::string_view, std::string_view> regionDefaults[] = {{"en", "US"},
                                                                                   {"sr", "RS"}};
    for (const auto& [code, defaultRegion] : regionDefaults)
        if (code == language) {
            std::string tag = std::string(language) + "_" + upper(defaultRegion);
            return hasLanguage(tag) ? tag : std::string(Fallback);
        }
    return std::string(Fallback);
}

std::string LanguageResolver::SystemLanguage() {
    // The usual POSIX order of precedence; a variable that is set but empty is passed over.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string locale;
    for (const char* name : names)
        if (const char* value = std::getenv(name); value && *value) {
            locale = value;
            break;
        }
    // Cuts off encoding and modifier: "sr_RS.UTF-8" becomes "sr_RS", which splits below into "sr"
    // and "RS". With no locale set both codes are empty, and the result is the fall-back tag.
    locale = locale.substr(0, locale.find_first_of(".@"));
    size_t split = locale.find_first_of("_-");
    std::string language = locale.substr(0, split);
    std::string region = split == std::string::npos ? std::string() : locale.substr(split + 1);
    for (char& c : language)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    LocMan* manager = LocMan::Instance();
    // Without a manager no tag counts as offered, so the answer is the fall-back tag.
    return SystemLanguageFor(language, region,
                             [&](std::string_view tag) { return manager && manager->HasLanguage(tag); });
}

// The prefix "ITEM", the tag "gold-bar" and the suffix "_NAME" give "ITEM_GOLD_BAR_NAME". Prefix
// and suffix are taken as they are, so they should already be in upper case.
std::string LocCache::KeyFor(std::string_view prefix, std::string_view uniqueTag, std::string_view suffix) {
    std::string key = std::string(prefix) + "_";
    for (char c : uniqueTag)
        key += c == '-' ? '_' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    return key + std::string(suffix);
}

LocCache::LocCache(std::string_view uniqueTag, std::string_view prefix, std::function<std::string()> ownName,
                   std::function<std::string()> ownDescription)
    : nameTag(KeyFor(prefix, uniqueTag, "_NAME")),
      descriptionTag(KeyFor(prefix, uniqueTag, "_DESC")),
      ownName(std::move(ownName)),
      ownDescription(std::move(ownDescription)) {}

// One tag covers both texts, so asking for the name after a switch renews the description too.
void LocCache::RefreshIfNeeded() {
    LocMan* manager = LocMan::Instance();
    std::string language = manager ? manager->LanguageTag() : std::string();
    if (language != lastLanguage) Refresh();
}

void LocCache::Refresh() {
    LocMan* manager = LocMan::Instance();
    // Recorded first: an object whose own name is this cached name reads the previous text.
    lastLanguage = manager ? manager->LanguageTag() : std::string();
    bool hasName = manager && manager->InstContains(nameTag);
    // Asks InstContains first because InstGet doesn't fail on a missing key: its "!!! KEY !!!"
    // would hide the object's own name.
    lastName = hasName ? manager->InstGet(nameTag) : (ownName ? ownName() : std::string());
    bool hasDescription = manager && manager->InstContains(descriptionTag);
    lastDescription = hasDescription ? manager->InstGet(descriptionTag)
                                     : (ownDescription ? ownDescription() : std::string());
}

// The reference is to the cache's own string, whose content changes at the next refresh; copy it
// to keep a text across a change of language.
const std::string& LocCache::Name() {
    RefreshIfNeeded();
    return lastName;
}

const std::string& LocCache::Description() {
    RefreshIfNeeded();
    return lastDescription;
}

// The text say "hi" under the key A becomes "A","say \"hi\"", which ParseLanguageFile reads back
// to the same text.
std::string LocUtils::Row(std::string_view key, std::string_view text) {
    std::string row = "\"" + std::string(key) + "\",\"";
    for (char c : text) {
        if (c == '"') row += '\\';
        row += c;
    }
    return row + "\"\n";
}

bool LocUtils::WriteRows(const std::vector<std::pair<std::string, std::string>>& rows,
                         std::string_view typeName, std::string_view nameSuffix) {
    std::string fileName = std::string(typeName) + std::string(nameSuffix) + "_strings.csv";
    // Replaces an existing file of that name. Binary mode keeps the line ends as a plain "\n" on
    // every platform.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    for (const auto& [key, text] : rows)
        file << Row(key, text);
    // Closed before the check: the last rows reach the disk only when the file is flushed.
    file.close();
    // Covers a file that could not be opened as well, since writing to and closing such a stream
    // leaves it in a failed state.
    if (!file) {
        engine::LogInfo("Couldn't write the file because of: could not write '{}'\n", fileName);
        return false;
    }
    engine::LogInfo("File '{}' written to project root.", fileName);
    return true;
}

// The tag and the prefix are read once, at the first call, so a later change to them doesn't reach
// the keys. The callbacks hold this object's address, which is why LocSlot doesn't hand the cache
// on to a copy.
LocCache& LocalizedData::Loc() {
    if (!loc)
        loc = std::make_shared<LocCache>(
            LocTag(), LocPrefix(), [this] { return OwnName(); }, [this] { return OwnDescription(); });
    return *loc;
}

}  // namespace game

/*
 * Reads the interface's look from ui/theme.json into a Theme and hands it out. The Describe
 * methods list the fields for the generic reader, Parse turns JSON text into a checked Theme or
 * throws, and Current keeps the first good result in the application's slot. The content check at
 * the end runs the same Parse to report a broken file.
 */
#include "engine/gui/theme.h"

#include "engine/base/errors.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"

namespace engine {

void ButtonColors::Describe(TypeInfo<ButtonColors>& type) {
    type.Field("face", &ButtonColors::face);
    type.Field("lip", &ButtonColors::lip);
}

void RarityColors::Describe(TypeInfo<RarityColors>& type) {
    type.Field("common", &RarityColors::common);
    type.Field("uncommon", &RarityColors::uncommon);
    type.Field("rare", &RarityColors::rare);
    type.Field("epic", &RarityColors::epic);
    type.Field("legendary", &RarityColors::legendary);
}

// Matches the exact lower-case names. ShapeFor passes the part after "plate." here, so a misspelt
// rarity in a role ends in this KeyError.
glm::vec4 RarityColors::For(std::string_view name) const {
    if (name == "common") return common;
    if (name == "uncommon") return uncommon;
    if (name == "rare") return rare;
    if (name == "epic") return epic;
    if (name == "legendary") return legendary;
    throw KeyError("no rarity '" + std::string(name) + "'");
}

// Parse uses the NonZero marks to refuse a size of 0, and puts the field's name into the error's
// path.
void Theme::Describe(TypeInfo<Theme>& type) {
    type.Field("font", &Theme::font).Required();
    type.Field("text", &Theme::text);
    type.Field("textOutline", &Theme::textOutline);
    type.Field("mutedText", &Theme::mutedText);
    type.Field("panel", &Theme::panel);
    type.Field("panelRim", &Theme::panelRim);
    type.Field("shadow", &Theme::shadow);
    type.Field("shade", &Theme::shade);
    type.Field("inset", &Theme::inset);
    type.Field("row", &Theme::row);
    type.Field("rowRim", &Theme::rowRim);
    type.Field("barBack", &Theme::barBack);
    type.Field("tabIdle", &Theme::tabIdle);
    type.Field("tabActive", &Theme::tabActive);
    type.Field("go", &Theme::go);
    type.Field("buy", &Theme::buy);
    type.Field("other", &Theme::other);
    type.Field("giveUp", &Theme::giveUp);
    type.Field("rarity", &Theme::rarity);
    type.Field("titleSize", &Theme::titleSize).NonZero();
    type.Field("bodySize", &Theme::bodySize).NonZero();
    type.Field("smallSize", &Theme::smallSize).NonZero();
    type.Field("touchSize", &Theme::touchSize).NonZero();
    type.Field("margin", &Theme::margin);
    type.Field("radius", &Theme::radius);
    type.Field("smallRadius", &Theme::smallRadius);
    type.Field("rim", &Theme::rim);
    type.Field("lip", &Theme::lip);
    type.Field("outline", &Theme::outline);
    type.Field("shadowOffset", &Theme::shadowOffset);
    type.Field("shadowSoftness", &Theme::shadowSoftness);
}

Theme Theme::Parse(std::string_view text, const std::string& file) {
    nlohmann::ordered_json json;
    try {
        // There is no callback, exceptions are on, and the last argument lets the file contain
        // comments.
        json = nlohmann::ordered_json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& error) {
        throw ContentError(file, "", std::string("not JSON: ") + error.what());
    }
    if (!json.is_object()) throw ContentError(file, "", "expected an object");
    // Starts from the defaults in the header, which a field keeps if nothing is read into it.
    Theme theme;
    ReadContext context;
    context.file = file;
    ReadFields(RecordType<Theme>(), &theme, json, context);
    // Sizes that text and touch targets are made from: a zero would make them vanish.
    for (const auto& field : RecordType<Theme>().fields)
        if (field.nonZero && field.isZero(&theme))
            throw ContentError(file, "/" + field.name, "must not be 0");
    return theme;
}

namespace {
struct ThemeSlot {
    std::optional<Theme> theme;
};
}  // namespace

const Theme& Theme::Current() {
    auto& slot = AppStatic<ThemeSlot>().theme;
    // The slot is filled only after Parse has returned, so a broken file leaves it empty and the
    // next call tries again. Once it is filled, later edits to the file are not seen.
    if (!slot) {
        const std::string file = "ui/theme.json";
        slot = Parse(ReadContentText(file), file);
    }
    return *slot;
}

namespace {
// Every fault in the theme, for --check-content.
const ContentCheck themeCheck("ui theme", [](ContentReport& report) {
    const std::string file = "ui/theme.json";
    try {
        // Parses directly rather than through Current, so the check neither relies on the
        // application's slot nor fills it.
        Theme::Parse(ReadContentText(file), file);
    } catch (const ContentError& error) {
        report.Error(error.file, error.path, error.message);
    }
});
}  // namespace

}  // namespace engine

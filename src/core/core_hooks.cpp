/*
 * Hands the engine its game-specific answers: the layer table is filled at once, while the two
 * callbacks given to Content run later, when a layer name or text key has to be resolved. The key
 * check goes through FallbackTexts, which parses the fall-back language on first use and keeps it.
 * A standard exception from reading texts or languages is logged rather than passed on, so
 * start-up continues.
 */
#include "core/core_hooks.h"

#include "core/localization/loc_man.h"
#include "core/physics_layers.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <unordered_map>

namespace game {
namespace {

/// The keys of the fall-back language, which every text key of content must name.
const std::unordered_map<std::string, std::string>& FallbackTexts() {
    // When the lambda throws, the static stays uninitialised, so the next key check reads the
    // files again.
    static const std::unordered_map<std::string, std::string> texts = [] {
        auto languages =
            nlohmann::json::parse(engine::ReadContentText("texts/languages.json"), nullptr, true, true);
        std::string fallback = languages.value("default", std::string(LanguageResolver::Fallback));
        for (const auto& entry : languages.at("languages"))
            if (entry.value("tag", std::string()) == fallback) {
                std::string file = entry.at("file").get<std::string>();
                std::vector<LanguageFileIssue> issues;
                return ParseLanguageFile(engine::ReadContentText(file), file, &issues);
            }
        // No entry carries the fall-back tag: the map stays empty and every key is reported as
        // missing.
        return std::unordered_map<std::string, std::string>{};
    }();
    return texts;
}

}  // namespace

void InstallCoreHooks() {
    ConfigurePhysicsLayers(engine::PhysicsLayers::Table());
    engine::Content::SetLayerNames([](std::string_view name) -> std::optional<int> {
        for (const auto& layer : GameLayers())
            if (layer.name == name) return layer.index;
        return std::nullopt;
    });
    engine::Content::SetTextKeyCheck([](std::string_view key) {
        try {
            return FallbackTexts().contains(std::string(key));
        } catch (const std::exception& error) {
            engine::LogError("The texts could not be read: {}", error.what());
            return false;
        }
    });
    try {
        LocMan::CreateFromContent();
    } catch (const std::exception& error) {
        engine::LogError("The languages could not be read: {}", error.what());
    }
}

}  // namespace game

/*
 * Stores a surface's named colours and numbers and reads them from JSON. `Get` is a cache in front
 * of `Parse`, which turns text into a fresh material and reports each fault with its file and key.
 * The content check calls `Parse` directly, so it leaves the cache alone. Shared materials are
 * handed out as const; `Clone` gives one that can be changed.
 */
#include "engine/graphics/material.h"

#include "engine/base/errors.h"
#include "engine/content/content_root.h"
#include "engine/graphics/model.h"
#include "engine/scene/application.h"

#include <nlohmann/json.hpp>

namespace engine {

// Colours and numbers live in separate maps, so a number stored under this name is not found here
// and the fallback comes back.
glm::vec4 Material::GetColor(const std::string& property, glm::vec4 fallback) const {
    auto found = colors.find(property);
    return found == colors.end() ? fallback : found->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto found = floats.find(property);
    return found == floats.end() ? fallback : found->second;
}

bool Material::HasProperty(const std::string& property) const {
    return colors.contains(property) || floats.contains(property);
}

// Values are compared exactly, and a property set to its fallback still differs from one left
// unset.
bool Material::ShadesLike(const Material& other) const {
    return this == &other ||
           (blend == other.blend && lit == other.lit && castsShadows == other.castsShadows &&
            colors == other.colors && floats == other.floats);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (copy)";
    return copy;
}

std::shared_ptr<const Material> Material::Default() {
    // Built on the first call and kept, so every caller gets the same pointer and comparing
    // pointers is enough to recognise it.
    static const auto standard = [] {
        auto made = std::make_shared<Material>();
        made->name = "default";
        return made;
    }();
    return standard;
}

std::shared_ptr<const Material> Materials::Get(const std::string& path) {
    auto& cache = AppStatic<Materials>().loaded;
    if (auto found = cache.find(path); found != cache.end()) return found->second;
    const std::string file = path + ".json";
    auto material = Parse(ReadContentText(file), file);
    material->name = path;
    // Stored only after reading and parsing have succeeded: a broken file throws earlier, leaves
    // no entry and is read again on the next call.
    return cache[path] = material;
}

std::shared_ptr<Material> Materials::Parse(const std::string& text, const std::string& file) {
    // The ordered type keeps the keys in file order, so the first bad entry in the file is the one
    // reported.
    nlohmann::ordered_json data;
    try {
        // The last two arguments turn on exceptions and allow comments in the file.
        data = nlohmann::ordered_json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(file, "", error.what());
    }
    if (!data.is_object()) throw ContentError(file, "", "expected an object");
    auto material = std::make_shared<Material>();
    for (const auto& [key, value] : data.items()) {
        const std::string at = "/" + key;
        if (key == "blend") {
            const std::string mode = value.is_string() ? value.get<std::string>() : "";
            if (mode == "opaque")
                material->blend = BlendMode::Opaque;
            else if (mode == "alpha")
                material->blend = BlendMode::Alpha;
            else if (mode == "additive")
                material->blend = BlendMode::Additive;
            else
                throw ContentError(file, at, "expected \"opaque\", \"alpha\" or \"additive\"");
        } else if (key == "lit" || key == "castsShadows") {
            if (!value.is_boolean()) throw ContentError(file, at, "expected true or false");
            (key == "lit" ? material->lit : material->castsShadows) = value.get<bool>();
        } else if (value.is_number()) {
            // Any other key becomes a property, and its value's type decides the map: a number
            // goes to the floats, a hex string to the colours. Names are not checked, so a
            // misspelt one is stored without an error.
            material->SetFloat(key, value.get<float>());
        } else if (value.is_string()) {
            try {
                material->SetColor(key, ParseHexColor(value.get<std::string>()));
            } catch (const FormatError& error) {
                // Thrown anew to add the file and the key, which the colour parser does not know.
                throw ContentError(file, at, error.what());
            }
        } else {
            throw ContentError(file, at, "expected a number or a colour");
        }
    }
    return material;
}

/// `--check-content` reads every material and reports each broken one.
static const ContentCheck materialCheck("materials", [](ContentReport& report) {
    for (const auto& file : ListContentFiles("materials", ".json")) {
        // The try sits inside the loop, so one broken file does not hide those after it.
        try {
            Materials::Parse(ReadContentText(file), file);
        } catch (const ContentError& error) {
            report.Error(error.file, error.path, error.message);
        }
    }
});

}  // namespace engine

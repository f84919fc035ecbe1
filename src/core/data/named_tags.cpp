/*
 * Collects the data tags that the code names and reports those the content does not define. Each
 * static object made by GAME_NAMED_TAG adds an entry to one shared list from its constructor, and
 * MissingFrom later looks each entry up in the index for its kind. The content has to be loaded
 * before that check, or valid tags would be reported too.
 */
#include "core/data/named_tags.h"

#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"

#include <fmt/format.h>

namespace game {
namespace {

// A function-local static is built on first use. The constructors that fill it run during static
// initialisation, whose order across source files is not fixed, so a plain global might not exist
// yet.
std::vector<NamedDataTag::Entry>& Entries() {
    static std::vector<NamedDataTag::Entry> entries;
    return entries;
}

const char* KindName(DataTagKind kind) {
    switch (kind) {
        case DataTagKind::World:
            return "world";
        case DataTagKind::Weapon:
            return "weapon";
        case DataTagKind::Character:
            return "character";
        case DataTagKind::Skin:
            return "skin";
        case DataTagKind::Item:
            return "item";
        case DataTagKind::Talent:
            return "talent";
        case DataTagKind::Perk:
            return "perk";
    }
    return "tag";
}

bool Defines(DataManager& data, DataTagKind kind, const std::string& tag) {
    switch (kind) {
        case DataTagKind::World:
            return data.AllWorlds().Find(tag) != nullptr;
        case DataTagKind::Weapon:
            // A weapon tag needs an entry in both indices; one alone counts as missing.
            return data.Weapons().Has(tag) && data.Equipment().Has(tag);
        case DataTagKind::Character:
            return data.Characters().Has(tag);
        case DataTagKind::Skin:
            return data.CharacterSkins().Has(tag);
        case DataTagKind::Item:
            return data.Items().GetItem(tag, false) != nullptr;
        case DataTagKind::Talent:
            return data.Perks().GetUpgrade(tag) != nullptr;
        case DataTagKind::Perk:
            return data.Perks().GetPerk(tag) != nullptr;
    }
    return false;
}

}  // namespace

NamedDataTag::NamedDataTag(DataTagKind kind, std::string_view tag, std::string_view file) {
    auto name = std::string(file);
    // Cuts the path at the last "src/", so "/work/src/core/a.cpp" is stored as "src/core/a.cpp". A
    // path without it is kept whole.
    if (auto at = name.rfind("src/"); at != std::string::npos) name = name.substr(at);
    Entries().push_back({kind, std::string(tag), std::move(name)});
}

const std::vector<NamedDataTag::Entry>& NamedDataTag::All() {
    return Entries();
}

std::vector<std::string> NamedDataTag::MissingFrom(DataManager& data) {
    std::vector<std::string> missing;
    for (const auto& entry : Entries())
        if (!Defines(data, entry.kind, entry.tag))
            missing.push_back(fmt::format("the code names the {} '{}' ({}), which the content lacks",
                                          KindName(entry.kind), entry.tag, entry.file));
    return missing;
}

}  // namespace game

// What `--check-content` asks of a chest written in a template: its loot drops inside its opening
// (a drop time above 0 and at most the opening's length, or it never drops), and a weapon or an
// ammunition chest takes more than one use, since the player swaps back at one and comes back
// for more rounds at the other. The three curves are required by the chest's field list.
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/scene/node.h"
#include "flow/level/interactables/loot_chest.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>

namespace game {
namespace {

/// The JSON pointer of a node below a template's root, as the template's file writes it.
std::string PointerOf(const engine::Node& node, const engine::Node& root) {
    std::string pointer;
    for (const engine::Node* at = &node; at && at != &root; at = at->Parent().Get())
        pointer = "/children/" + at->name + pointer;
    return pointer;
}

void CheckChest(const LootChest& chest, const std::string& at, const nlohmann::ordered_json& own,
                const std::string& file, engine::ContentReport& report) {
    // Only what this file writes is its fault; a chest that it takes whole from another template
    // is that template's.
    const nlohmann::ordered_json::json_pointer pointer(at);
    if (!own.contains(pointer)) return;
    if (chest.dropTimeout <= 0)
        report.Error(file, at + "/dropTimeout",
                     fmt::format("{} never drops the loot: it needs a time above 0", chest.dropTimeout));
    else if (chest.dropTimeout > chest.openingLength)
        report.Error(
            file, at + "/dropTimeout",
            fmt::format("{} comes after the opening's end at {} (openingLength): the loot never drops",
                        chest.dropTimeout, chest.openingLength));
    const bool swapsOrRefills =
        dynamic_cast<const WeaponChest*>(&chest) || dynamic_cast<const AmmoChest*>(&chest);
    if (swapsOrRefills && !chest.reusable)
        report.Error(file, at + "/reusable",
                     "a weapon or ammunition chest is used again: it must be reusable");
}

void CheckChests(engine::ContentReport& report) {
    for (const std::string& file : engine::ListContentFiles("templates", ".json")) {
        const std::string path = file.substr(0, file.size() - 5);
        std::shared_ptr<engine::Template> made;
        nlohmann::ordered_json own;
        try {
            made = engine::Content::LoadTemplate(path);
            own = engine::Content::ParseJson(engine::ReadContentText(file), file);
        } catch (const std::exception&) {
            continue;  // the templates' own check reports a file that does not read
        }
        if (!made || !made->root) continue;
        const engine::Node& root = *made->root;
        for (const engine::Ref<LootChest>& chest : root.GetComponentsInChildren<LootChest>(true)) {
            if (!chest) continue;
            const std::string at = PointerOf(chest->Owner(), root) + "/" + engine::Types::Of(*chest)->name;
            CheckChest(*chest, at, own, file, report);
        }
    }
}

const engine::ContentCheck chestsCheck("chests", CheckChests);

}  // namespace
}  // namespace game

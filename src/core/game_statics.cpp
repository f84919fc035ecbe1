/*
 * Collects reset callbacks from across the program in one list and runs them sorted by layer.
 */
#include "core/game_statics.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

struct Entry {
    GameStatics::Layer layer;
    GameStatics::Reset reset;
};

// Being local to the function, the list is built on first use, so namespace-scope initialisers
// elsewhere can add to it.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

bool GameStatics::Add(Layer layer, Reset reset) {
    Entries().push_back({layer, reset});
    return true;
}

void GameStatics::ResetAll() {
    auto entries = Entries();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.layer > b.layer; });
    for (const auto& entry : entries)
        entry.reset();
}

}  // namespace game

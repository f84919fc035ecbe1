#pragma once
#include "core/data/characters.h"
#include "core/data/game_products.h"
#include "core/data/shop_indices.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"

#include <memory>

namespace game {

// The typed lists that the shop and its dialogs fill. Each row's view is a `ScrollListItem` of
// the same type, copied from the template the list names.

using GemPackDescriptor = GemPackIndex::GemPackDescriptor;
using DukatPackDescriptor = DukatPackIndex::DukatPackDescriptor;
using ChestShopDescriptor = ChestIndex::ChestShopDescriptor;

/// The shop's gem packs, sold in the store or for an advertisement.
class GemPackList : public ScrollListContainer<GemPackDescriptor> {
public:
    static void Describe(engine::TypeInfo<GemPackList>& type) { DescribeList(type); }
};

/// The shop's dukat packs, sold for gems or an advertisement.
class DukatPackList : public ScrollListContainer<DukatPackDescriptor> {
public:
    static void Describe(engine::TypeInfo<DukatPackList>& type) { DescribeList(type); }
};

/// The shop's chests; each row's view is whatever chest entry the list's template carries.
class ChestShopList : public ScrollListContainer<const ChestShopDescriptor*> {
public:
    static void Describe(engine::TypeInfo<ChestShopList>& type);
    /// Lists every chest of the shop's catalogue.
    void SetFromCatalogue();
    /// Fills itself from the catalogue at its start, for a section that nobody fills.
    bool fillFromCatalogue = false;

protected:
    void OnStart() override;
};

/// The skins that the shop sells.
class CharacterSkinList : public ScrollListContainer<std::shared_ptr<CharacterSkin>> {
public:
    static void Describe(engine::TypeInfo<CharacterSkinList>& type) { DescribeList(type); }
};

}  // namespace game

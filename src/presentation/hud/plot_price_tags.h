#pragma once
#include "flow/manager/game_component.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
class RectTransform;
class Template;
}  // namespace engine

namespace game {

class BaseTileDescriptor;
class HomeBaseTileUpgrade;
class MoneyAmountView;

/// The price tags of the home base: every plot for sale shows what it costs over its middle, from
/// wherever it is in view, until it is bought. The price greys while the wallet holds less, and the
/// tag of the plot being paid for gives way to its hold-to-buy pop-up.
class PlotPriceTags : public GameComponent {
public:
    static void Describe(engine::TypeInfo<PlotPriceTags>& type);
    bool SingleInstance() const override { return true; }

    std::shared_ptr<engine::Template> tagTemplate;
    /// How high over the plot the tag stands, in metres.
    float height = 1.5f;
    /// The base's buttons under these stay in view: a tag that would cover one moves off it.
    std::vector<engine::Ref<engine::Node>> keepClearOf;

    /// The plots with a tag shown at the last update.
    int ShownCount() const;

protected:
    void InternalUpdate() override;

private:
    struct Tag {
        engine::Ref<BaseTileDescriptor> tile;
        engine::Ref<HomeBaseTileUpgrade> sign;
        engine::Ref<engine::Node> node;
        engine::Ref<MoneyAmountView> price;
        int32_t shownAmount = -1;
    };
    /// The plots of the stage that can be sold, once the stage is built.
    void Gather();
    void Update(Tag& tag);

    std::vector<Tag> tags;
    std::vector<engine::Ref<engine::RectTransform>> buttons;
    bool gathered = false;
};

}  // namespace game

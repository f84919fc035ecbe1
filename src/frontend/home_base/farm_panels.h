#pragma once
#include "flow/level/farm/farm.h"

namespace engine {
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;

/// What the farm's panels share: an animated main element that shows and hides them.
class FarmPanel : public HomeBasePanel {
public:
    static void Describe(engine::TypeInfo<FarmPanel>& type);
    engine::Ref<DynamicUI> MainUI;
    void Show(bool active) override;
    /// Writes the panel's texts from the account.
    virtual void Refresh() {}
    void OnClose();
};

/// The marketplace's stall keeper: how much corn the player carries and what it fetches, and the
/// button that sells it all.
class MarketPlaceUI : public FarmPanel {
public:
    static void Describe(engine::TypeInfo<MarketPlaceUI>& type);
    engine::Ref<engine::UiText> cornLabel, offerLabel;
    engine::Ref<engine::Node> sellButton;
    void Refresh() override;
    void OnSell();
};

/// The barn: the crops it stocked while the player was away, brought in by one button.
class BarnUI : public FarmPanel {
public:
    static void Describe(engine::TypeInfo<BarnUI>& type);
    engine::Ref<engine::UiText> stockLabel;
    engine::Ref<engine::Node> collectButton;
    void Refresh() override;
    void OnCollect();
};

/// The daily chest's question: the day's first chest opens at once, the others for an
/// advertisement.
class DailyChestOverlay : public FarmPanel {
public:
    static void Describe(engine::TypeInfo<DailyChestOverlay>& type);
    engine::Ref<engine::UiText> countLabel;
    engine::Ref<engine::Node> openButton, watchButton;
    void Refresh() override;
    void OnOpen();
    void OnWatch();
    void OnCloseChest();
};

/// Rain over the growing crops: an advertisement watched to its end ripens them all.
class RainAdsOverlay : public FarmPanel {
public:
    static void Describe(engine::TypeInfo<RainAdsOverlay>&);
    void OnRain();
    void OnCloseRain();
};

}  // namespace game

/*
 * Shows a price tag for home-base plots that are still locked and keeps those tags off chosen
 * buttons. InternalUpdate calls Gather until the generator's map yields at least one plot with a
 * matching sign, then runs Update on each tag. Update decides afresh whether the tag shows,
 * creates its node on the first showing, refreshes the amount and then places it. Placement is
 * worked out in screen pixels, and the last line turns the result into interface units.
 */
#include "presentation/hud/plot_price_tags.h"

#include "presentation/hud/health_bar.h"

#include "account/account.h"
#include "account/user_account.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_registry.h"
#include "levelgen/base_tile.h"
#include "levelgen/room_generator.h"
#include "player/player_controller.h"
#include "ui/money/amount_views.h"

#include <algorithm>

namespace game {

namespace {
/// The room a tag leaves round the buttons and the screen's edge, and half its width, in interface
/// units.
constexpr float kGap = 12;
constexpr float kHalfWidth = 98;
/// How far from the plot's middle the tag may stand, in metres: most of a metre inside its fence.
constexpr float kInset = 4.2f;
}  // namespace

ENGINE_REGISTER(PlotPriceTags, GameComponent);

void PlotPriceTags::Describe(engine::TypeInfo<PlotPriceTags>& type) {
    type.Field("tagTemplate", &PlotPriceTags::tagTemplate).Required();
    type.Field("height", &PlotPriceTags::height);
    type.Field("keepClearOf", &PlotPriceTags::keepClearOf);
}

int PlotPriceTags::ShownCount() const {
    int shown = 0;
    for (const Tag& tag : tags)
        if (tag.node && tag.node->ActiveSelf()) ++shown;
    return shown;
}

void PlotPriceTags::Gather() {
    auto generator = GMgr ? GMgr->Generator() : engine::Ref<RoomGenerator>();
    if (!generator) return;
    for (int x = 0; x < generator->MapWidth; ++x)
        for (int y = 0; y < generator->MapHeight; ++y) {
            auto tile = generator->Map(x, y).TileObject.As<BaseTileDescriptor>();
            if (!tile) continue;
            // A tile is paired with the sign whose own tile is that same object; a tile without
            // such a sign gets no tag.
            for (const auto& sign : tile->Owner().GetComponentsInChildren<HomeBaseTileUpgrade>(true))
                if (sign->tile.Get() == tile.Get()) {
                    tags.push_back(Tag{tile, sign, {}, {}});
                    break;
                }
        }
    // Stays false while no tag was made, so InternalUpdate tries again on its next call.
    gathered = !tags.empty();
    for (const auto& part : keepClearOf)
        if (part)
            for (const auto& button : part->GetComponentsInChildren<engine::Button>(true))
                if (auto rect = button->GetNode()->GetComponent<engine::RectTransform>())
                    buttons.push_back(rect);
}

void PlotPriceTags::InternalUpdate() {
    if (!gathered) Gather();
    for (Tag& tag : tags)
        Update(tag);
}

void PlotPriceTags::Update(Tag& tag) {
    const auto* record = tag.tile ? tag.tile->HomeTile().get() : nullptr;
    auto camera = engine::Camera::Main();
    // The tests run left to right, so record is checked before it is read. Code that runs only
    // with show set relies on this line for the tile, the camera and the price being there.
    bool show = record && record->State == HomeBaseTile::TileState::LOCKED && record->Price && tag.sign &&
                tag.sign->GetNode()->ActiveInHierarchy() && !tag.sign->IsBeingUsed() && camera;
    auto canvas = GetNode()->GetComponentInParent<engine::Canvas>();
    // Falls back to 1 so that the closing division by factor cannot hit zero.
    const float factor = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    glm::vec3 screen(0);
    if (show) {
        // The tag stands just inside the plot's fence on the side nearest the character, where the
        // player walks up to buy it.
        const glm::vec3 centre = tag.tile->Owner().WorldPosition();
        glm::vec3 at = centre;
        if (auto player = GMgr->PlayerCharacter()) {
            const glm::vec3 from = player->Owner().WorldPosition();
            // Each axis is limited on its own: with the plot's centre at x = 10, a character at 20
            // gives 14.2 and one at 12 gives 12. Without a character the tag stays at the centre.
            at.x = std::clamp(from.x, centre.x - kInset, centre.x + kInset);
            at.z = std::clamp(from.z, centre.z - kInset, centre.z + kInset);
        }
        at.y += height;
        screen = camera->WorldToScreenPoint(at);
        // Across the screen it keeps to the part of the plot in view; a plot out of view shows no
        // tag, for one pulled in from the edge would stand on another plot.
        const auto own = GetNode()->GetComponent<engine::RectTransform>();
        const engine::UiRect whole = own ? own->WorldBounds() : engine::UiRect{};
        const float west = camera->WorldToScreenPoint({centre.x - kInset, at.y, at.z}).x;
        const float east = camera->WorldToScreenPoint({centre.x + kInset, at.y, at.z}).x;
        const float room = (kHalfWidth + kGap) * factor;
        // The spans of plot and screen are intersected. On a screen from 0 to 1080 with factor 2,
        // room is 220, so a plot seen from 900 to 1300 gives low 900 and high 860: no place is
        // left and the tag hides.
        const float low = std::max(std::min(west, east), whole.min.x + room);
        const float high = std::min(std::max(west, east), whole.Max().x - room);
        show = screen.z > 0 && low <= high && screen.y >= whole.min.y && screen.y <= whole.Max().y;
        // std::clamp needs low <= high, which show has just established.
        screen.x = show ? std::clamp(screen.x, low, high) : screen.x;
    }
    if (!show) {
        if (tag.node && tag.node->ActiveSelf()) tag.node->SetActive(false);
        return;
    }
    if (!tag.node) {
        tag.node = engine::Instantiate(*tagTemplate, GetNode());
        tag.price =
            tag.node ? tag.node->GetComponentInChildren<MoneyAmountView>() : engine::Ref<MoneyAmountView>();
    }
    if (!tag.node) return;
    if (!tag.node->ActiveSelf()) tag.node->SetActive(true);
    if (tag.price) {
        // shownAmount starts at -1, so a first price of 50 is written. An update that writes the
        // amount skips the wallet check, which runs on the following ones.
        if (tag.shownAmount != record->Price->Amount()) {
            tag.price->SetAmount(*record->Price);
            tag.shownAmount = record->Price->Amount();
        } else if (Account::IsAccountInitialized() && Account::MyAccount().Wallet) {
            tag.price->CheckIfSufficientAmount(*Account::MyAccount().Wallet);
        }
    }
    auto rect = tag.node->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // With both anchors at the parent's lower left corner, anchoredPosition counts from there.
    rect->anchorMin = rect->anchorMax = glm::vec2(0);
    // Off the buttons it would cover, as near its place as that allows, and whole on the screen.
    const glm::vec2 size = rect->sizeDelta * factor;
    const glm::vec2 foot(screen);
    // The position is the plate's lower corner: a 200 by 80 tag with pivot (0.5, 0) starts 100 to
    // the left of foot.
    const engine::Rect plate{foot - glm::vec2(size.x * rect->pivot.x, size.y * rect->pivot.y), size};
    std::vector<engine::Rect> blocked;
    const float gap = kGap * factor;
    for (const auto& button : buttons) {
        if (!button || !button->GetNode()->ActiveInHierarchy()) continue;
        const engine::UiRect bounds = button->WorldBounds();
        if (bounds.size.x <= 0 || bounds.size.y <= 0) continue;
        blocked.push_back(engine::Rect::FromMinMax(bounds.min - gap, bounds.Max() + gap));
    }
    const auto own = GetNode()->GetComponent<engine::RectTransform>();
    const engine::UiRect whole = own ? own->WorldBounds() : engine::UiRect{};
    const engine::Rect area = engine::Rect::FromMinMax(whole.min + gap, whole.Max() - gap);
    const engine::Rect placed = KeepClear(plate, area, blocked);
    // The pivot offset taken off for plate goes back on: foot 500, plate 400 and placed 430 give
    // 530, which is 265 units at factor 2.
    rect->anchoredPosition = (placed.position + (foot - plate.position)) / factor;
}

}  // namespace game

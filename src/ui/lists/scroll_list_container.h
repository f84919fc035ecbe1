/*
 * Turns a typed list of data into views under a content node and drives the scroll view that shows
 * them. Most edits only mark the list dirty; the next update rebuilds, matching views to data by
 * index, placing them through ListGeometry and scheduling the created event for the late update.
 * With a scroller, updates also watch the fling and, once it is slow enough, ease the scroll
 * position toward a target. Between an edit and its rebuild the data and the views can differ in
 * length, so code that indexes both must stay within the shorter.
 */
#pragma once
#include "engine/content/content.h"
#include "engine/content/handler_list.h"
#include "engine/content/type_info.h"
#include "engine/gui/events.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "ui/dynamic_ui.h"
#include "ui/lists/list_geometry.h"
#include "ui/lists/scroll_list_item.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace game {

/// The settings that every list shares, read from content by each typed list.
struct ScrollListSettings {
    engine::Ref<engine::Node> contentPanel;
    engine::Ref<DynamicUI> emptySign;
    // When unset, OnCreate looks for it two levels above `contentPanel`. Without one the scrolling
    // and snapping calls do nothing.
    engine::Ref<engine::ScrollRect> myScroller;
    // Surplus views are switched off instead of destroyed when a rebuild finds fewer items.
    // DestroyCreatedItems ignores this.
    bool neverDestroy = false;
    bool trackVisiblity = false;
    // The index of one item that counts as visible wherever it stands; -1 matches none.
    int visibilityExclusion = -1;
    std::shared_ptr<engine::Template> listItemTemplate;
    // Extra nodes laid out in the cells after the last data item. They widen the content but are
    // not counted in Count or Axes.
    std::vector<engine::Ref<engine::Node>> listSuffix;
    ListGeometry geometry;
    bool setWidth = false;
    bool setHeight = false;
    float scale = 1;
    bool snapHorizontal = false;
    bool snapVertical = false;
    // The scroll speed under which snapping takes over from the fling. A quarter of it is the
    // speed that can push the choice to a neighbouring item.
    float velocityCutoff = 500;
    // Polls the mouse and touches to tell a drag, overriding what the drag events recorded.
    bool snapHack = false;
    bool animateScale = false;
    float minScale = 0.75f;
    // The distance from the middle, in the scroller's own units, at which a view has shrunk to
    // `minScale`.
    float scaleDistance = 400;
    engine::HandlerList itemsCreated;
};

/// A scrolling list of data items of one kind: one view per item, copied from a template into
/// the scroll view's content and laid out as a row, a column or a grid. It can snap to the nearest
/// item as a fling slows, scale views by their distance from the middle, and switch off views
/// that leave the view. Each kind of list is a class of its own that fixes T.
template <typename T>
class ScrollListContainer : public engine::UiBehaviour, public ScrollListSettings {
public:
    /// A shared setting as a member of the typed list.
    template <typename Self, typename M>
    static M Self::* Own(M ScrollListSettings::* member) {
        // A pointer to a base's member converts to one of the derived class, which lets the shared
        // settings be registered under the typed list's own TypeInfo.
        return static_cast<M Self::*>(member);
    }

    /// Every list's fields; typed lists call this from their own `Describe`.
    template <typename Self>
    static void DescribeList(engine::TypeInfo<Self>& type) {
        type.Field("contentPanel", Own<Self>(&ScrollListSettings::contentPanel)).Required();
        type.Field("emptySign", Own<Self>(&ScrollListSettings::emptySign));
        type.Field("myScroller", Own<Self>(&ScrollListSettings::myScroller));
        type.Field("neverDestroy", Own<Self>(&ScrollListSettings::neverDestroy));
        type.Field("trackVisiblity", Own<Self>(&ScrollListSettings::trackVisiblity));
        type.Field("visibilityExclusion", Own<Self>(&ScrollListSettings::visibilityExclusion));
        type.Field("listItemTemplate", Own<Self>(&ScrollListSettings::listItemTemplate)).Required();
        type.Field("listSuffix", Own<Self>(&ScrollListSettings::listSuffix));
        type.Field("geometry", Own<Self>(&ScrollListSettings::geometry));
        type.Field("setWidth", Own<Self>(&ScrollListSettings::setWidth));
        type.Field("setHeight", Own<Self>(&ScrollListSettings::setHeight));
        type.Field("scale", Own<Self>(&ScrollListSettings::scale)).NonZero();
        type.Field("snapHorizontal", Own<Self>(&ScrollListSettings::snapHorizontal));
        type.Field("snapVertical", Own<Self>(&ScrollListSettings::snapVertical));
        type.Field("velocityCutoff", Own<Self>(&ScrollListSettings::velocityCutoff));
        type.Field("snapHack", Own<Self>(&ScrollListSettings::snapHack));
        type.Field("animateScale", Own<Self>(&ScrollListSettings::animateScale));
        type.Field("minScale", Own<Self>(&ScrollListSettings::minScale));
        // ScaleByDistance divides by this.
        type.Field("scaleDistance", Own<Self>(&ScrollListSettings::scaleDistance)).NonZero();
        type.Field("itemsCreated", Own<Self>(&ScrollListSettings::itemsCreated));
    }

    int Count() const { return static_cast<int>(dataItems.size()); }
    bool AreItemsCreated() const { return areItemsCreated; }
    const std::vector<engine::Ref<ScrollListItem<T>>>& ItemControllers() const { return existingItems; }
    const std::vector<T>& Items() const { return dataItems; }
    bool IsSnapping() const { return isSnapping; }
    void SetSnapping(bool snapping) { isSnapping = snapping; }
    bool IsSnappingOrSettled() const {
        // Compares the squared speed, so settled means slower than 1 unit a second. Without a
        // scroller only the snapping flag counts.
        return isSnapping || (myScroller && glm::dot(myScroller->velocity, myScroller->velocity) < 1);
    }
    int FirstVisible() const { return firstVisible; }
    int LastVisible() const { return lastVisible; }

    // The view appears at the next update, so several edits in one frame cost a single rebuild.
    void Add(T item) {
        dataItems.push_back(std::move(item));
        dirty = true;
    }
    // `items` must not be this list's own Items(): a vector cannot insert a range of itself.
    void Add(const std::vector<T>& items) {
        dataItems.insert(dataItems.end(), items.begin(), items.end());
        dirty = true;
    }
    // Rebuilds at once, unlike the other edits, so the views match the data on return;
    // `itemsCreated` still waits for the late update.
    void Set(const std::vector<T>& items) {
        dataItems = items;
        RecreateItems();
    }
    // Takes out the first equal item only, and an absent one causes no rebuild.
    void Remove(const T& item) {
        auto found = std::find(dataItems.begin(), dataItems.end(), item);
        if (found == dataItems.end()) return;
        dataItems.erase(found);
        dirty = true;
    }
    void Clear() {
        if (dataItems.empty()) return;
        dataItems.clear();
        dirty = true;
    }
    // Compares with the items the views hold, so every view showing an equal item refreshes, and
    // an item still waiting for its view is passed over.
    void UpdateItem(const T& item) {
        for (auto& view : existingItems)
            if (view && view->MyItem() == item) view->RefreshData();
    }
    void RefreshExistingData() {
        for (auto& view : existingItems)
            if (view) view->RefreshData();
    }
    // Drops the views but keeps the data and does not mark the list dirty, so the views return
    // only with the next rebuild, which then copies all of them anew.
    void DestroyCreatedItems() {
        for (auto& view : existingItems)
            if (view) engine::Destroy(view->GetNode());
        existingItems.clear();
        auto rect = ContentRect();
        const glm::vec2 cell = CellSize();
        rect->SetSizeWithCurrentAnchors(0, geometry.paddingLeft + geometry.paddingRight + cell.x);
    }

    void ScrollTo(int itemIndex) {
        // Without this Snap would go on easing toward its old target and pull the list away again.
        // A later update picks new targets from the new position.
        isSnapping = false;
        if (!myScroller) return;
        glm::vec2 position = myScroller->NormalizedPosition();
        const auto axes = Axes();
        // A single row has no other row to scroll to, so the vertical position is kept; a single
        // column keeps the horizontal one in the same way.
        if (geometry.rows != 1) position.y = geometry.VerticalTarget(itemIndex, axes);
        if (geometry.columns != 1) position.x = geometry.HorizontalTarget(itemIndex, axes);
        myScroller->SetNormalizedPosition(position);
        // Leftover fling speed would carry the content off the target.
        myScroller->StopMovement();
    }
    void ScrollTo(const engine::Ref<ScrollListItem<T>>& view) {
        const auto found = std::find(existingItems.begin(), existingItems.end(), view);
        if (found != existingItems.end()) ScrollTo(static_cast<int>(found - existingItems.begin()));
    }
    // Looks in the data rather than the views, so an item added this frame is found too; of equal
    // items the first wins.
    void ScrollToItem(const T& item) {
        const auto found = std::find(dataItems.begin(), dataItems.end(), item);
        if (found != dataItems.end()) ScrollTo(static_cast<int>(found - dataItems.begin()));
    }
    int GetClosestItemIndexForPosition(glm::vec2 normalized) const {
        return geometry.ClosestIndex(normalized, Axes());
    }
    int GetClosestItemIndexForCurrentPosition() const {
        return myScroller ? GetClosestItemIndexForPosition(myScroller->NormalizedPosition()) : 0;
    }
    /// The view at the closest index, or none when no view stands there.
    engine::Ref<ScrollListItem<T>> GetClosestControllerForCurrentPosition() const {
        const int index = GetClosestItemIndexForCurrentPosition();
        // An empty list still yields index 0, and items added since the last rebuild have no view
        // yet.
        if (index < 0 || index >= static_cast<int>(existingItems.size())) return {};
        return existingItems[static_cast<std::size_t>(index)];
    }
    void StopSnapping() {
        if (myScroller) myScroller->StopMovement();
        isSnapping = false;
    }
    // Jumps straight to the closest item, with no easing, and sets both axes whatever
    // `snapHorizontal` and `snapVertical` say.
    void InstantSnap() {
        isSnapping = false;
        if (!myScroller) return;
        const int index = GetClosestItemIndexForCurrentPosition();
        const auto axes = Axes();
        myScroller->SetNormalizedPosition(
            {geometry.HorizontalTarget(index, axes), geometry.VerticalTarget(index, axes)});
        myScroller->StopMovement();
    }

    std::uint32_t HandledEvents() const override { return engine::kUiBeginDrag | engine::kUiEndDrag; }
    // A new drag cancels a running snap, and `dragging` keeps Snap from starting another until the
    // drag ends.
    void OnBeginDrag(engine::PointerEventData&) override {
        dragging = true;
        isSnapping = false;
    }
    void OnEndDrag(engine::PointerEventData&) override { dragging = false; }

protected:
    void OnCreate() override {
        if (!myScroller && contentPanel) {
            // The expected nesting is scroller, viewport, content, so the scroller is the
            // content's grandparent.
            auto parent = contentPanel->Parent();
            auto grand = parent ? parent->Parent() : engine::Ref<engine::Node>();
            if (grand) myScroller = grand->GetComponent<engine::ScrollRect>();
        }
        if (myScroller) {
            const engine::Ref<ScrollListContainer<T>> self(this);
            scrolled = myScroller->onValueChanged.Subscribe([self](glm::vec2) {
                // The setting is read on each scroll change, so tracking can be switched while the
                // list lives.
                if (self && self->trackVisiblity) self->UpdateVisibility();
            });
        }
    }

    void OnUpdate() override {
        // The rebuild comes before Snap, so that targets are computed with views and content size
        // that match the item count.
        if (dirty) {
            dirty = false;
            RecreateItems();
        }
        if (myScroller) Snap();
        if (areItemsCreated && animateScale) ScaleByDistance();
    }

    void OnLateUpdate() override {
        if (!createdEventInvokeScheduled) return;
        // Cleared before the event: a handler that calls Set schedules a fresh event for the next
        // late update instead of having it wiped out here.
        createdEventInvokeScheduled = false;
        // Visibility is computed and the created flag raised before the event, so its handlers
        // read the new FirstVisible and LastVisible.
        if (trackVisiblity) UpdateVisibility();
        areItemsCreated = true;
        itemsCreated.Invoke();
    }

private:
    engine::Ref<engine::RectTransform> ContentRect() const {
        return contentPanel->template GetComponent<engine::RectTransform>();
    }
    /// The template's own size: its original is never laid out, so its box is the size delta.
    glm::vec2 CellSize() const {
        auto rect = listItemTemplate->root->template GetComponent<engine::RectTransform>();
        const glm::vec2 laidOut = rect->Size();
        // The fallback applies only when both sides are zero.
        return laidOut != glm::vec2(0) ? laidOut : rect->sizeDelta;
    }
    ListAxes Axes() const {
        ListAxes axes;
        axes.cell = CellSize();
        // Without a viewport the size stays zero, and targets then line up with item middles.
        if (myScroller && myScroller->viewport) axes.viewport = myScroller->viewport->Size();
        axes.count = Count();
        return axes;
    }

    // Positions one node in its cell and raises the running maxima that later size the content.
    // With `pivotTerms` false the anchor is passed as the pivot, which cancels the pivot offset in
    // CellPosition.
    void Place(engine::RectTransform& rect, int cell, bool pivotTerms, const glm::vec2& size, int& cmax,
               int& rmax) const {
        const glm::ivec2 at = geometry.CellOf(cell);
        rect.anchoredPosition =
            geometry.CellPosition(at, size, scale, pivotTerms ? rect.pivot : rect.anchorMax, rect.anchorMax);
        cmax = std::max(cmax, at.x);
        rmax = std::max(rmax, at.y);
    }

    void RecreateItems() {
        areItemsCreated = false;
        const glm::vec2 size = CellSize();
        const int data = Count();
        const int views = static_cast<int>(existingItems.size());
        int cmax = 0, rmax = 0;
        // Runs to the longer of the two lists. With 5 items and 3 views, 0 to 2 are reused and 3
        // and 4 copied; with 2 items and 5 views, 2 to 4 are retired.
        for (int i = 0; i < std::max(data, views); ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (i < data && i < views) {
                auto& view = existingItems[index];
                view->SetMyIndex(i);
                view->SetMyItem(dataItems[index]);
                Place(*view->Owner().template GetComponent<engine::RectTransform>(), i, true, size, cmax,
                      rmax);
            } else if (i < data) {
                auto copy = engine::Instantiate(*listItemTemplate, contentPanel);
                auto rect = copy->template GetComponent<engine::RectTransform>();
                rect->SetSizeWithCurrentAnchors(0, size.x);
                rect->SetSizeWithCurrentAnchors(1, size.y);
                copy->SetLocalScale(glm::vec3(scale));
                Place(*rect, i, true, size, cmax, rmax);
                auto view = copy->template GetComponent<ScrollListItem<T>>();
                view->SetMyIndex(i);
                view->SetMyItem(dataItems[index]);
                // Copies are appended in index order, so view i stands at position i.
                existingItems.push_back(view);
                // Activated last, so that a view starts with its index, item and place already
                // set.
                copy->SetActive(true);
            } else if (auto& view = existingItems[index]) {
                if (neverDestroy)
                    view->Owner().SetActive(false);
                else
                    engine::Destroy(view->GetNode());
            }
        }
        for (std::size_t j = 0; j < listSuffix.size(); ++j) {
            auto& suffix = listSuffix[j];
            // An empty entry is skipped but still uses up its cell, since the cell number comes
            // from j.
            if (!suffix) continue;
            suffix->SetParent(contentPanel, false);
            auto rect = suffix->template GetComponent<engine::RectTransform>();
            rect->SetSizeWithCurrentAnchors(0, size.x);
            rect->SetSizeWithCurrentAnchors(1, size.y);
            suffix->SetLocalScale(glm::vec3(scale));
            Place(*rect, data + static_cast<int>(j), false, size, cmax, rmax);
            suffix->SetActive(true);
        }
        auto content = ContentRect();
        // Must follow all placing, suffixes included, because `cmax` and `rmax` are final only
        // then.
        if (setWidth) content->SetSizeWithCurrentAnchors(0, geometry.ContentWidth(size.x, scale, cmax));
        if (setHeight) content->SetSizeWithCurrentAnchors(1, geometry.ContentHeight(size.y, scale, rmax));
        // Retired views leave the vector only after the loop, which was still indexing it.
        while (static_cast<int>(existingItems.size()) > data)
            existingItems.pop_back();
        if (emptySign) data > 0 ? emptySign->Hide() : emptySign->Show();
        // A direct call from Set also covers edits made earlier in the frame, so no second rebuild
        // is needed.
        dirty = false;
        createdEventInvokeScheduled = true;
    }

    // Waits for a slow enough list, fixes the targets once through BeginSnapping, then moves the
    // position a little each update. Reaching the target does not end the snap; a drag, a
    // ScrollTo, an InstantSnap or a StopSnapping does.
    void Snap() {
        if (snapHack) {
            // A press anywhere on the screen counts, not just one on this list.
            if (engine::Input::GetMouseButton() || engine::Input::TouchCount() > 0) {
                isSnapping = false;
                dragging = true;
            } else {
                dragging = false;
            }
        }
        if (!dragging) {
            const glm::vec2 v = myScroller->velocity;
            if (glm::dot(v, v) < velocityCutoff * velocityCutoff && !isSnapping) BeginSnapping(v);
        }
        if (!isSnapping) return;
        // The fling fades by a tenth each update, leaving about 35% after ten.
        coastVelocity *= 0.9f;
        const glm::vec2 p = myScroller->NormalizedPosition();
        const glm::vec2 contentSize = ContentRect()->Size();
        const float dt = engine::Time::UnscaledDelta();
        // Content moving left or up has the position rise in x but fall in y, and subtracting the
        // velocity fits both. A side of zero length is left alone to avoid the division.
        float x = contentSize.x != 0 ? p.x - coastVelocity.x * dt / contentSize.x : p.x;
        // Closes a tenth of the remaining gap: apart from the coasting, 0.5 heading for 0.7
        // becomes 0.52, then 0.538.
        if (snapHorizontal) x += 0.1f * (snapHor - x);
        float y = contentSize.y != 0 ? p.y - coastVelocity.y * dt / contentSize.y : p.y;
        if (snapVertical) y += 0.1f * (snapVer - y);
        myScroller->SetNormalizedPosition({x, y});
    }

    // Picks the item to settle on, on each axis, from the fractional index under the viewport's
    // middle. The nearest wins unless the list is over 0.2 of an item past it and still moving
    // away faster than the nudge.
    void BeginSnapping(glm::vec2 v) {
        isSnapping = true;
        const auto axes = Axes();
        const glm::vec2 p = myScroller->NormalizedPosition();
        const float a = geometry.ColumnAt(p.x, axes);
        const float b = geometry.RowAt(p.y, axes);
        const float nudge = 0.25f * velocityCutoff;
        int m = static_cast<int>(std::nearbyint(a));
        // With a cutoff of 500 the nudge is 125: at 2.3 a velocity of -200 selects column 3, while
        // at -100 it stays at 2.
        if (a - std::nearbyint(a) > 0.2f && v.x < -nudge) ++m;
        if (a - std::nearbyint(a) < -0.2f && v.x > nudge) --m;
        int o = static_cast<int>(std::nearbyint(b));
        // The signs are opposite to the columns' because upward content movement, positive in y,
        // brings later rows into view.
        if (b - std::nearbyint(b) > 0.2f && v.y > nudge) ++o;
        if (b - std::nearbyint(b) < -0.2f && v.y < -nudge) --o;
        coastVelocity = v;
        // The nudge can step past either end, and an empty list has a count of 0, so the index is
        // held to valid bounds before it becomes a position.
        snapHor =
            geometry.HorizontalTarget(std::clamp(m, 0, std::max(0, geometry.ColumnCount(axes) - 1)), axes);
        snapVer = geometry.VerticalTarget(std::clamp(o, 0, std::max(0, geometry.RowCount(axes) - 1)), axes);
    }

    // Corners run from bottom left to top left, top right and bottom right. The result fits a
    // rectangle that is not rotated.
    static engine::UiRect CornersRect(const engine::RectTransform& rect) {
        const auto corners = rect.WorldCorners();
        return {{corners[0].x, corners[0].y}, {corners[2].x - corners[1].x, corners[1].y - corners[0].y}};
    }

    void UpdateVisibility() {
        if (!myScroller) return;
        const engine::UiRect view =
            CornersRect(*myScroller->Owner().template GetComponent<engine::RectTransform>());
        const auto overlaps = [&view](const engine::UiRect& other) {
            // Strict comparisons: a view that merely touches the edge is outside.
            return other.min.x < view.min.x + view.size.x && view.min.x < other.min.x + other.size.x &&
                   other.min.y < view.min.y + view.size.y && view.min.y < other.min.y + other.size.y;
        };
        const int count = std::min(Count(), static_cast<int>(existingItems.size()));
        const auto visibleAt = [&](int i) {
            const auto& view = existingItems[static_cast<std::size_t>(i)];
            return view &&
                   overlaps(CornersRect(*view->Owner().template GetComponent<engine::RectTransform>()));
        };
        // When nothing overlaps, first stays at the count and last at -1, an empty range that
        // hides all but the excluded item.
        firstVisible = count;
        for (int i = 0; i < count; ++i)
            if (visibleAt(i)) {
                firstVisible = i;
                break;
            }
        lastVisible = -1;
        for (int i = count - 1; i >= 0; --i)
            if (visibleAt(i)) {
                lastVisible = i;
                break;
            }
        for (int i = 0; i < count; ++i) {
            auto view = existingItems[static_cast<std::size_t>(i)];
            if (!view) continue;
            // Everything between the first and last overlapping views counts as visible without a
            // test of its own. Views are told only when their state changes.
            if (i == visibilityExclusion || (i >= firstVisible && i <= lastVisible)) {
                if (!view->IsVisible()) view->EnteredVisibility();
            } else if (view->IsVisible()) {
                view->ExitedVisibility();
            }
        }
    }

    // Shrinks views along a cosine curve as they leave the middle, from full size to `minScale`.
    // It replaces the local scale that RecreateItems gave them.
    void ScaleByDistance() {
        auto rect = myScroller->Owner().template GetComponent<engine::RectTransform>();
        auto corners = rect->WorldCorners();
        for (auto& corner : corners)
            corner.z = 0;
        const float worldWidth = glm::distance(corners[0], corners[3]);
        if (worldWidth <= 0) return;
        // Converts world distances to the scroller's own units, so that `scaleDistance` means the
        // same at any canvas scale.
        const float k = std::abs(rect->Size().x / worldWidth);
        const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        for (auto& view : existingItems) {
            if (!view || !view->Owner().ActiveInHierarchy()) continue;
            const auto own = view->Owner().template GetComponent<engine::RectTransform>()->WorldCorners();
            const glm::vec2 centre = (glm::vec2(own[0]) + glm::vec2(own[2])) * 0.5f;
            const float t = std::clamp(k * glm::distance(middle, centre) / scaleDistance, 0.0f, 1.0f);
            // Halfway out, t = 0.5 gives about 0.707, so a `minScale` of 0.75 yields a scale near
            // 0.93.
            const float f = std::cos(t * 3.14159265f / 2);
            view->Owner().SetLocalScale(glm::vec3(minScale + (1 - minScale) * f));
        }
    }

    std::vector<T> dataItems;
    // After a rebuild, entry i shows `dataItems[i]`.
    std::vector<engine::Ref<ScrollListItem<T>>> existingItems;
    bool dirty = false;
    bool createdEventInvokeScheduled = false;
    bool dragging = false;
    glm::vec2 coastVelocity{0};
    // Normalized scroll positions, fixed when a snap begins.
    float snapHor = 0, snapVer = 0;
    // Both are -1 until visibility is first computed.
    int firstVisible = -1, lastVisible = -1;
    // False from the start of a rebuild until the late update that announces it.
    bool areItemsCreated = false;
    bool isSnapping = false;
    engine::Subscription scrolled;
};

}  // namespace game

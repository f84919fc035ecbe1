#pragma once
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

/// The base of every view in a scrolling list: it holds its data item and its place, and redraws
/// itself when its item is set. Whether it is visible is whether its node is on.
template <typename T>
class ScrollListItem : public engine::Component {
public:
    const T& MyItem() const { return myItem; }
    /// Stores the item, then redraws the view from it.
    void SetMyItem(T item) {
        myItem = std::move(item);
        pullData();
    }
    int MyIndex() const { return myIndex; }
    void SetMyIndex(int index) { myIndex = index; }

    virtual bool IsVisible() const { return Owner().ActiveSelf(); }
    void RefreshData() { pullData(); }
    virtual void EnteredVisibility() { Owner().SetActive(true); }
    virtual void ExitedVisibility() { Owner().SetActive(false); }

protected:
    virtual void pullData() = 0;

private:
    T myItem{};
    int myIndex = 0;
};

}  // namespace game

/*
 * Flattens the tree of interface nodes into a list of drawn entries, and serves both the picture
 * and the pointer from that list. UiLayout walks each root canvas from parent to child, places the
 * boxes it reaches and appends their graphics in drawing order, so hit testing reads the list from
 * its end. A pointer event raycasts to a node, climbs to the nearest handler and is sent to that
 * node's behaviours. The `stale` flag joins the two halves: it is set before handlers run, and the
 * next event lays out before it raycasts.
 */
#include "engine/gui/ui_system.h"

#include "engine/base/errors.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

ENGINE_REGISTER(EventTrigger, Component);

void EventTrigger::Describe(TypeInfo<EventTrigger>&) {}

// The mask is made from the listeners present at the moment of the call. A trigger without a
// listener for some kind does not take that kind, so FindUiHandler goes on to the parents.
std::uint32_t EventTrigger::HandledEvents() const {
    std::uint32_t kinds = 0;
    if (!onPointerDown.Empty()) kinds |= kUiPointerDown;
    if (!onPointerUp.Empty()) kinds |= kUiPointerUp;
    if (!onClick.Empty()) kinds |= kUiPointerClick;
    // One drag listener claims all four drag kinds. Dispatch looks for the dragged node by kUiDrag
    // alone, so a trigger with nothing but onEndDrag would not be found if it claimed only its own
    // kind.
    if (!onBeginDrag.Empty() || !onDrag.Empty() || !onEndDrag.Empty())
        kinds |= kUiInitializeDrag | kUiBeginDrag | kUiDrag | kUiEndDrag;
    if (!onScroll.Empty()) kinds |= kUiScroll;
    return kinds;
}

std::optional<glm::vec2> PointerEventData::LocalPosition(const RectTransform& rect) const {
    return rect.WorldToLocal(position);
}

/// The walk that lays out one canvas and lists what it draws.
class UiLayout {
public:
    // What a node hands down to its subtree. It is passed by value, so a group or mask changes its
    // own node and those below it, never a sibling. An empty clip means that nothing cuts the
    // drawing yet.
    struct State {
        float alpha = 1;
        bool raycast = true;
        std::optional<UiRect> clip;
        bool world = false;
        float pixelScale = 1;
    };

    explicit UiLayout(UiSystem& system) : system(system) {}

    // Takes a box in the parent's coordinates, moves the node to the box's pivot point and stores
    // the box relative to that point. A box at (10, 20) of size (100, 40) with its pivot at (0.5,
    // 0.5) puts the node at (60, 40) and stores a corner of (-50, -20).
    static void SetRect(RectTransform& rect, const UiRect& inParent, UiSystem& system) {
        const glm::vec2 pivotAt = inParent.min + rect.pivot * inParent.size;
        Node& node = rect.Owner();
        const glm::vec3& position = node.LocalPosition();
        // The position is written only when x or y differs, so a layout that changes nothing
        // leaves the node alone. The z is not the layout's to decide and is kept.
        if (position.x != pivotAt.x || position.y != pivotAt.y) node.SetLocalPosition({pivotAt, position.z});
        const UiRect own{-rect.pivot * inParent.size, inParent.size};
        // This has to compare before the old box is overwritten below. The first sizing is not
        // reported, as there is no earlier size to differ from. A box that is set twice in one
        // walk can be queued twice.
        if (rect.sized && own.size != rect.rect.size)
            system.resized.emplace_back(Ref<RectTransform>(&rect), own.size);
        rect.rect = own;
        rect.sized = true;
    }

    // The steps depend on their order: the box is placed first, then groups and masks change the
    // state, then the node's graphics are listed with that state, then the children follow.
    // `parentRect` is null only for a canvas's own node, whose box LayOutCanvas has already set.
    void Walk(Node& node, RectTransform& rect, const UiRect* parentRect, State state) {
        // The node's enabled components, sorted out once; the walk below the node reuses the
        // scratch list past this node's part of it.
        const std::size_t first = parts.size();
        for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
            Component* component = node.ComponentAt(i).Get();
            if (!component || !component->Enabled() || component == &rect) continue;
            const Kinds kinds = KindsOf(*component);
            if (!kinds.any) continue;
            Part part;
            // The static casts here hold because KindsOf has tested the same dynamic class with
            // dynamic_cast.
            if (kinds.driver) part.driver = static_cast<LayoutDriver*>(component);
            if (kinds.group) part.group = static_cast<CanvasGroup*>(component);
            part.mask = kinds.mask;
            if (kinds.graphic) part.graphic = static_cast<Graphic*>(component);
            parts.push_back(part);
        }
        const std::size_t last = parts.size();
        // Drivers get a call before the box is worked out, so they can still affect what RectIn
        // gives. A driver whose Arrange returns true asks for the box to be worked out again, and
        // the drivers after it see the new one. The canvas's own box is fixed, so there Arrange's
        // answer is ignored.
        if (parentRect) {
            for (std::size_t i = first; i < last; ++i)
                if (parts[i].driver) parts[i].driver->BeforeRect(rect);
            SetRect(rect, rect.RectIn(*parentRect), system);
            for (std::size_t i = first; i < last; ++i)
                if (parts[i].driver && parts[i].driver->Arrange(rect))
                    SetRect(rect, rect.RectIn(*parentRect), system);
        } else {
            for (std::size_t i = first; i < last; ++i)
                if (parts[i].driver) parts[i].driver->Arrange(rect);
        }

        // Groups and masks are applied before any graphic of this node is listed, so they hold for
        // the node's own graphics too, whatever the order of its components. Alphas multiply: a
        // group of 0.5 inside one of 0.5 gives 0.25, or 0.5 if it ignores its parents.
        for (std::size_t i = first; i < last; ++i) {
            if (const CanvasGroup* group = parts[i].group) {
                state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
                state.raycast = group->ignoreParentGroups ? group->blocksRaycasts
                                                          : state.raycast && group->blocksRaycasts;
            } else if (parts[i].mask && !state.world) {
                // The clip is in screen pixels, which is why world canvases skip it. Nested masks
                // can only narrow it: a span of 0 to 100 met by a mask from 50 to 150 leaves 50 to
                // 100. The bounds are right at this point because this node and those above it are
                // already placed.
                const UiRect bounds = rect.WorldBounds();
                state.clip = state.clip ? state.clip->Intersect(bounds) : bounds;
            }
        }
        for (std::size_t i = first; i < last; ++i) {
            if (Graphic* graphic = parts[i].graphic) {
                // Entries are added before the children are walked, so a parent is drawn below its
                // children and an earlier sibling below a later one.
                UiSystem::Entry entry;
                entry.graphic = Ref<Graphic>(graphic);
                entry.rect = Ref<RectTransform>(&rect);
                entry.clip = state.clip;
                entry.alpha = state.alpha;
                entry.raycast = state.raycast;
                entry.world = state.world;
                entry.pixelScale = state.pixelScale;
                // The box on the screen is measured only when someone asks (UiSystem::Entries):
                // a frame that draws no picture and takes no tap never needs it.
                system.entries.push_back(std::move(entry));
            }
        }
        // The parts are dropped before the children are walked, so the list's memory is used again
        // for each node. Nothing from here on may read this node's parts.
        parts.resize(first);
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            // ActiveSelf is enough here, because an inactive node above has already ended the
            // walk. A child without a RectTransform is passed over with its whole subtree.
            Node* child = node.Child(i).Get();
            if (!child || !child->ActiveSelf()) continue;
            RectTransform* childRect = child->GetComponent<RectTransform>().Get();
            if (!childRect) continue;
            // The box is copied afresh for each child, so that child's walk keeps a steady parent
            // box even if something below changes this one.
            const UiRect parentBox = rect.rect;
            Walk(*child, *childRect, &parentBox, state);
        }
    }

private:
    /// What a class of component is to the layout.
    struct Kinds {
        bool driver = false;
        bool group = false;
        bool mask = false;
        bool graphic = false;
        bool any = false;
    };

    /// Sorted out once for each class: the casts cost more than the rest of the walk, and an
    /// interface has a few dozen classes in thousands of components.
    static Kinds KindsOf(const Component& component) {
        static std::unordered_map<std::type_index, Kinds> known;
        // The key is the dynamic class, so a derived component gets an entry of its own.
        auto [found, added] = known.try_emplace(std::type_index(typeid(component)));
        if (added) {
            Kinds& kinds = found->second;
            kinds.driver = dynamic_cast<const LayoutDriver*>(&component) != nullptr;
            kinds.group = dynamic_cast<const CanvasGroup*>(&component) != nullptr;
            // A component that is both group and mask counts as a group only, in line with the
            // either-or in Walk.
            kinds.mask = !kinds.group && dynamic_cast<const Mask*>(&component) != nullptr;
            kinds.graphic = dynamic_cast<const Graphic*>(&component) != nullptr;
            kinds.any = kinds.driver || kinds.group || kinds.mask || kinds.graphic;
        }
        return found->second;
    }

    /// What one component is to the layout.
    struct Part {
        LayoutDriver* driver = nullptr;
        CanvasGroup* group = nullptr;
        bool mask = false;
        Graphic* graphic = nullptr;
    };

    UiSystem& system;
    std::vector<Part> parts;
};

UiSystem::UiSystem() {
    // Input advances first in each frame, so its state is made before this system's phase.
    Input::Touches();
    Application& application = Application::Current();
    inputPhase = application.AddSystem(FramePhase::Input, [this] { ProcessInput(); });
    // A frame that draws is laid out for its picture, after everything the frame does.
    layoutPhase = application.AddSystem(FramePhase::Layout, [this] {
        // With a picture to come, the layout is only noted as owed. BuildDrawList pays it, and if
        // no picture comes, the next ProcessInput does.
        if (Application::Current().HasPicture())
            layoutOwed = true;
        else
            LayOut();
    });
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() {
    return AppStatic<UiSystem>();
}

// Adding a canvas twice keeps its first place, which decides the drawing order among canvases of
// equal sorting order.
void UiSystem::AddCanvas(const Ref<Canvas>& canvas) {
    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.push_back(canvas);
    stale = true;
}

void UiSystem::RemoveCanvas(const Ref<Canvas>& canvas) {
    std::erase(canvases, canvas);
    std::erase_if(canvases, [](const Ref<Canvas>& held) { return !held; });
    stale = true;
}

// Sets up the canvas's own box, which has no parent to be measured against, and starts the walk
// from it. A missing RectTransform is added.
void UiSystem::LayOutCanvas(Canvas& canvas) {
    Node& node = canvas.Owner();
    auto rect = node.GetComponent<RectTransform>();
    if (!rect) rect = node.AddComponent<RectTransform>();
    UiLayout::State state;
    if (canvas.mode == CanvasMode::Screen) {
        const glm::vec2 screen(Screen::Size());
        const auto scaler = node.GetComponent<CanvasScaler>();
        const float scale = scaler ? scaler->ScaleFor(screen) : 1.0f;
        canvas.scaleFactor = scale;
        // The node carries the scale and the box is divided by it, so everything below works in
        // canvas units. A screen of 1080 by 1920 at scale 1.5 gives a box of 720 by 1280.
        if (node.LocalScale() != glm::vec3(scale)) node.SetLocalScale(glm::vec3(scale));
        const glm::vec3 position = node.LocalPosition();
        if (position.x != 0 || position.y != 0) node.SetLocalPosition({0, 0, position.z});
        rect->pivot = {0, 0};
        const glm::vec2 size = screen / scale;
        // The canvas's box does not pass through SetRect, so its change of size is queued here,
        // again before the old box is overwritten.
        if (rect->sized && rect->rect.size != size) resized.emplace_back(rect, size);
        rect->rect = {{0, 0}, size};
        rect->sized = true;
        state.pixelScale = scale;
    } else {
        // A world canvas takes its size from sizeDelta, whatever the screen is, and its node keeps
        // the position and scale it was given.
        rect->rect = {-rect->pivot * rect->sizeDelta, rect->sizeDelta};
        rect->sized = true;
        state.world = true;
        state.pixelScale = canvas.pixelsPerUnit;
        canvas.scaleFactor = 1;
    }
    UiLayout(*this).Walk(node, *rect, nullptr, state);
}

// Rebuilds the entries from nothing, then tells the listeners of changed sizes. Only live, enabled
// root canvases start a walk. They are sorted by rising sortingOrder, so the highest is drawn last
// and hit first.
void UiSystem::LayOut() {
    layoutOwed = false;
    std::erase_if(canvases, [](const Ref<Canvas>& held) { return !held; });
    std::vector<Canvas*> order;
    for (const auto& canvas : canvases)
        if (Canvas* held = canvas.Get(); held && held->IsActiveAndEnabled() && held->IsRoot())
            order.push_back(held);
    // Canvases of one sorting order keep the order they were enabled in.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && order[j - 1]->sortingOrder > order[j]->sortingOrder; --j)
            std::swap(order[j - 1], order[j]);
    entries.clear();
    // The new entries have no screen bounds yet, so the next MeasureBounds must do its work again.
    boundsMeasured = false;
    resized.clear();
    for (Canvas* canvas : order)
        LayOutCanvas(*canvas);
    // Cleared before the listeners run, so a canvas that they add or remove marks the layout stale
    // again.
    stale = false;
    // Listeners may change the interface; they hear of it once the walk is over.
    auto changed = std::move(resized);
    // A moved-from vector has no promised content, so it is emptied by hand. A listener may call
    // LayOut itself: that fills `resized` anew, while this loop goes on over its own list.
    resized.clear();
    for (auto& [rect, size] : changed) {
        // An earlier listener may have destroyed this box.
        if (!rect) continue;
        try {
            rect->onResized();
        } catch (const std::exception& error) {
            LogException(error, "a resize listener");
        }
    }
}

const std::vector<UiSystem::Entry>& UiSystem::Entries() {
    MeasureBounds();
    return entries;
}

// Measures once for each layout, on first need. Entries of world canvases keep their empty bounds.
// IsVisible reads these bounds, so for screen entries this has to run before it.
void UiSystem::MeasureBounds() {
    if (boundsMeasured) return;
    boundsMeasured = true;
    for (Entry& entry : entries)
        if (const RectTransform* rect = entry.rect.Get(); rect && !entry.world)
            entry.screenBounds = rect->WorldBounds();
}

bool UiSystem::IsVisible(const Entry& entry) const {
    // A world entry has no screen bounds to test, so only its alpha counts.
    if (entry.world) return entry.alpha > 0;
    if (entry.alpha <= 0 || !entry.graphic || !entry.rect) return false;
    const UiRect screen{{0, 0}, glm::vec2(Screen::Size())};
    // Boxes that merely touch do not overlap: one that starts at x = 1080 is outside a screen 1080
    // wide. A box of zero size on both axes is let through this test, though not through the clip
    // test below.
    if (!entry.screenBounds.Overlaps(screen) && entry.screenBounds.size != glm::vec2(0)) return false;
    if (entry.clip && !entry.screenBounds.Overlaps(*entry.clip)) return false;
    return true;
}

// Always lays out afresh, stale or not. It also records the screen size, by which ProcessInput
// decides whether this layout still holds for the next events. The returned list is a member that
// the next call overwrites.
const UiDrawList& UiSystem::BuildDrawList() {
    LayOut();
    laidOutForPicture = true;
    pictureSize = Screen::Size();
    MeasureBounds();
    drawList.Clear();
    for (const Entry& entry : entries) {
        if (!IsVisible(entry)) continue;
        Graphic* graphic = entry.graphic.Get();
        RectTransform* rect = entry.rect.Get();
        // World entries pass IsVisible on alpha alone, so the references are tested here for them
        // too.
        if (!graphic || !rect) continue;
        try {
            UiMeshBuilder builder(drawList, rect->Owner().WorldMatrix(), entry.world, entry.clip, entry.alpha,
                                  entry.pixelScale);
            graphic->Populate(builder, rect->Rect());
        } catch (const std::exception& error) {
            LogException(error, "drawing " + rect->Owner().Path());
        }
    }
    return drawList;
}

// Works on the entries as they stand and never lays out, so the caller must see to a fresh layout
// first, as Dispatch does. Graphics of world canvases are not hit.
std::vector<Ref<Graphic>> UiSystem::RaycastAll(glm::vec2 screen) const {
    std::vector<Ref<Graphic>> hits;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->world || !it->raycast) continue;
        Graphic* graphic = it->graphic.Get();
        RectTransform* rect = it->rect.Get();
        // These are asked of the live objects, so a graphic destroyed or switched off since the
        // layout is no longer hit.
        if (!graphic || !rect || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
        if (it->clip && !it->clip->Contains(screen)) continue;
        // The hit is tested in the box's own coordinates, not against its axis-aligned bounds, so
        // a turned box is not hit at the empty corners around it.
        const auto local = rect->WorldToLocal(screen);
        if (!local || !graphic->HitTest(*local, rect->Rect())) continue;
        hits.push_back(it->graphic);
    }
    return hits;
}

Ref<Node> UiSystem::Raycast(glm::vec2 screen) const {
    const auto hits = RaycastAll(screen);
    return hits.empty() ? Ref<Node>() : hits.front()->GetNode();
}

float UiSystem::DragThreshold() const {
    // The threshold is 12 pixels on screens up to 1280 high and grows in proportion above that: 18
    // at 1920 and 24 at 2560.
    return 12.0f * std::max(1.0f, static_cast<float>(Screen::Size().y) / 1280.0f);
}

void UiSystem::SetSelected(const Ref<Node>& node) {
    if (node == selected) return;
    PointerEventData none;
    const Ref<Node> old = selected;
    // The new node is stored before either event is sent, so handlers that ask for Selected
    // already get it. The old one is held in a copy for its deselect event.
    selected = node;
    if (old) SendUiEvent(old, kUiDeselect, none);
    if (node) SendUiEvent(node, kUiSelect, none);
}

// The search includes `start` itself. One active behaviour that takes the kind is enough, and an
// empty `start` gives an empty result.
Ref<Node> FindUiHandler(const Ref<Node>& start, UiEventKind kind) {
    for (Node* node = start.Get(); node; node = node->Parent().Get()) {
        for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
            auto* behaviour = dynamic_cast<UiBehaviour*>(node->ComponentAt(i).Get());
            if (behaviour && behaviour->IsActiveAndEnabled() && (behaviour->HandledEvents() & kind))
                return Ref<Node>(node);
        }
    }
    return {};
}

void SendUiEvent(const Ref<Node>& target, UiEventKind kind, PointerEventData& data) {
    Node* node = target.Get();
    if (!node) return;
    // The list is a copy, so a handler may add or remove components while the loop runs. Each
    // behaviour is checked again at its turn, since an earlier one may have destroyed or disabled
    // it.
    std::vector<Ref<UiBehaviour>> behaviours = node->GetComponents<UiBehaviour>();
    for (const auto& held : behaviours) {
        UiBehaviour* behaviour = held.Get();
        if (!behaviour || !behaviour->IsActiveAndEnabled() || !(behaviour->HandledEvents() & kind)) continue;
        try {
            switch (kind) {
                case kUiPointerEnter:
                    behaviour->OnPointerEnter(data);
                    break;
                case kUiPointerExit:
                    behaviour->OnPointerExit(data);
                    break;
                case kUiPointerDown:
                    behaviour->OnPointerDown(data);
                    break;
                case kUiPointerUp:
                    behaviour->OnPointerUp(data);
                    break;
                case kUiPointerClick:
                    behaviour->OnPointerClick(data);
                    break;
                case kUiInitializeDrag:
                    behaviour->OnInitializeDrag(data);
                    break;
                case kUiBeginDrag:
                    behaviour->OnBeginDrag(data);
                    break;
                case kUiDrag:
                    behaviour->OnDrag(data);
                    break;
                case kUiEndDrag:
                    behaviour->OnEndDrag(data);
                    break;
                case kUiScroll:
                    behaviour->OnScroll(data);
                    break;
                case kUiSelect:
                    behaviour->OnSelect();
                    break;
                case kUiDeselect:
                    behaviour->OnDeselect();
                    break;
            }
        } catch (const std::exception& error) {
            LogException(error, "an interface event on " + node->Path());
        }
    }
}

// Compares handlers, not hit graphics, so moving between two children of one handler sends
// nothing. An empty hit ends the hover.
void UiSystem::UpdateHover(PointerEventData& data, const Ref<Node>& hit) {
    const Ref<Node> target = FindUiHandler(hit, static_cast<UiEventKind>(kUiPointerEnter));
    if (target == data.entered) return;
    if (data.entered) SendUiEvent(data.entered, kUiPointerExit, data);
    data.entered = target;
    if (target) SendUiEvent(target, kUiPointerEnter, data);
}

void UiSystem::Dispatch(const PointerEvent& event) {
    if (stale) LayOut();
    // The first event of a pointer creates its record here, and later ones find the press and drag
    // state in it.
    PointerEventData& data = pointers[event.pointerId];
    data.pointerId = event.pointerId;
    data.delta = event.position - data.position;
    data.position = event.position;
    data.scrollDelta = {0, 0};
    const Ref<Node> hit = Raycast(event.position);
    // Whatever a handler does may change the interface: the next event lays out again.
    stale = true;
    UpdateHover(data, hit);

    switch (event.phase) {
        case PointerPhase::Down: {
            // A new pointer's record starts at (0, 0), so the delta worked out above would be a
            // false jump.
            data.delta = {0, 0};
            data.pressing = true;
            data.dragging = false;
            data.eligibleForClick = true;
            data.pressPosition = event.position;
            data.rawPressed = hit;
            // A press where nothing takes selection clears the current one.
            SetSelected(FindUiHandler(hit, kUiSelect));
            // A node that takes only clicks is still remembered as pressed, but gets no down
            // event. Without that fallback its release could never count as a click.
            data.pressed = FindUiHandler(hit, kUiPointerDown);
            if (data.pressed)
                SendUiEvent(data.pressed, kUiPointerDown, data);
            else
                data.pressed = FindUiHandler(hit, kUiPointerClick);
            // The drag target is sought on its own, so it may be a different node from the pressed
            // one, such as a list around a button.
            data.dragged = FindUiHandler(hit, kUiDrag);
            if (data.dragged) SendUiEvent(data.dragged, kUiInitializeDrag, data);
            break;
        }
        case PointerPhase::Move: {
            if (!data.pressing) break;
            // On a screen up to 1280 high, a move of (8, 8) is about 11.3 pixels and stays a
            // press, while (9, 8) is about 12.04 and starts the drag. That same move then sends
            // kUiDrag as well.
            if (data.dragged && !data.dragging &&
                glm::length(event.position - data.pressPosition) >= DragThreshold()) {
                data.dragging = true;
                SendUiEvent(data.dragged, kUiBeginDrag, data);
                // A drag taken by someone else (a list under a button) ends the press.
                if (data.pressed && data.pressed != data.dragged) {
                    SendUiEvent(data.pressed, kUiPointerUp, data);
                    data.pressed = {};
                    data.eligibleForClick = false;
                }
            }
            if (data.dragging && data.dragged) SendUiEvent(data.dragged, kUiDrag, data);
            break;
        }
        case PointerPhase::Up: {
            if (!data.pressing) break;
            // Brings the drag to the release position, which may differ from that of the last
            // move.
            if (data.dragging && data.dragged) SendUiEvent(data.dragged, kUiDrag, data);
            const Ref<Node> pressed = data.pressed;
            if (pressed) SendUiEvent(pressed, kUiPointerUp, data);
            // A click needs the release to find the very node that was held as pressed. `hit` was
            // taken before any handler of this event ran, so changes made by the up handler do not
            // move it.
            const Ref<Node> clicked = FindUiHandler(hit, kUiPointerClick);
            if (pressed && clicked == pressed && data.eligibleForClick)
                SendUiEvent(pressed, kUiPointerClick, data);
            if (data.dragging && data.dragged) SendUiEvent(data.dragged, kUiEndDrag, data);
            UpdateHover(data, {});
            // `data` refers into this map, so the record is erased last and nothing may use it
            // afterwards.
            pointers.erase(event.pointerId);
            break;
        }
    }
}

void UiSystem::ProcessInput() {
    const auto events = Input::PointerEvents();
    // The events are copied before any handler runs, so the loop does not lean on Input's own
    // storage.
    const std::vector<PointerEvent> copy(events.begin(), events.end());
    // The player points at what the last picture showed. When the interface was laid out for that
    // picture at this screen size, nothing but the pointer has moved since, as the picture ends the
    // frame. Without a picture, code may have changed the interface between frames: lay it out.
    if (!laidOutForPicture || Screen::Size() != pictureSize) stale = true;
    // The picture's layout is trusted for one frame's input only. Another frame without a picture
    // between lays out again.
    laidOutForPicture = false;
    // A frame that was to draw and did not leaves its layout to this one, before anything reads it.
    if (layoutOwed) LayOut();
    for (const auto& event : copy)
        Dispatch(event);
    const float wheel = Input::WheelDelta();
    if (wheel != 0) {
        // A pointer event earlier in this frame has marked the layout stale, so the wheel may need
        // a new one before its raycast.
        if (stale) LayOut();
        // The wheel uses a record of its own, so it does not disturb a press or drag in progress.
        PointerEventData data;
        data.position = Input::MousePosition();
        data.scrollDelta = {0, wheel};
        const Ref<Node> target = FindUiHandler(Raycast(data.position), kUiScroll);
        stale = true;
        if (target) SendUiEvent(target, kUiScroll, data);
    }
}

}  // namespace engine

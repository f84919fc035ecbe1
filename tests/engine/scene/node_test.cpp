// The hierarchy: finding, ordering and moving nodes.
#include "engine/scene/node.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace engine;

// Compares with a small tolerance because world poses pass through rotations and scales that leave
// rounding errors. Checking the axes one by one makes a failure name the one that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Nodes, FindByPathAndByNameInChildOrder) {
    Application app;
    auto body = app.ActiveScene().CreateNode("zombie");
    auto arm = body->AddChild("arm_r");
    auto hand = arm->AddChild("hand");
    auto other = body->AddChild("arm_l");
    other->AddChild("hand");
    EXPECT_EQ(body->Find("arm_r/hand"), hand);
    EXPECT_EQ(body->Find("."), body);
    EXPECT_EQ(hand->Find("../../arm_l"), other);
    EXPECT_FALSE(body->Find("arm_r/foot"));
    // Both arms have a hand. The right arm was added first, so its branch is searched first.
    EXPECT_EQ(body->FindDeep("hand"), hand);  // depth first, in child order
    // A search from the scene starts with the root's own name, while one from a node starts below
    // that node.
    EXPECT_EQ(app.ActiveScene().Find("zombie/arm_r/hand"), hand);
    EXPECT_EQ(hand->Path(), "zombie/arm_r/hand");

    // Moving the left arm to the front pushes the right one from index 0 to 1.
    other->SetSiblingIndex(0);
    EXPECT_EQ(body->Child(0), other);
    EXPECT_EQ(arm->SiblingIndex(), 1);
    // There are two children, so 2 is the first index out of range.
    EXPECT_THROW(body->Child(2), IndexError);
    // The child leaves its parent's list at once, without waiting for the frame to end.
    Destroy(Ref<Object>(other.Get()));
    EXPECT_EQ(body->ChildCount(), 1u);
}

TEST(Handles, APinnedChildKeepsItsLastPoseAndNoLinkToItsFreedParent) {
    Application app;
    auto crypt = app.ActiveScene().CreateNode("crypt");
    crypt->SetLocalPosition({5, 0, 0});
    auto lantern = crypt->AddChild("lantern");
    lantern->SetLocalPosition({0, 2, 0});
    // The pin keeps the node readable after its destruction without keeping it alive in the game's
    // sense: IsAlive is false later on, yet its pose can still be read.
    Pin<Node> pin(lantern);
    Destroy(Ref<Object>(lantern.Get()));
    app.Step(1.0f / 60);
    // Freed one step after the child. From here on the pinned node must not reach for its parent,
    // so the world position (5, 0, 0) + (0, 2, 0) has to come from what was kept earlier.
    Destroy(Ref<Object>(crypt.Get()));
    app.Step(1.0f / 60);
    EXPECT_FALSE(pin.IsAlive());
    ExpectNear(pin->WorldPosition(), {5, 2, 0});
    ExpectNear(pin->Forward(), {0, 0, 1});
    EXPECT_FALSE(pin->Parent());
    EXPECT_THROW(pin->GetScene(), NullReferenceError);
}

TEST(Handles, AliveMeansNotDestroyedAndDeadHandlesHashAsNone) {
    Application app;
    auto walker = app.ActiveScene().CreateNode("walker");
    auto runner = app.ActiveScene().CreateNode("runner");
    Ref<Node> walkerRef = walker, runnerRef = runner;
    EXPECT_TRUE(walkerRef.IsAlive());
    EXPECT_NE(std::hash<Ref<Node>>()(walkerRef), std::hash<Ref<Node>>()(runnerRef));
    Destroy(Ref<Object>(walker.Get()));
    // The two checks differ between Destroy and the end of the frame: the handle still converts to
    // true because the object exists, but IsAlive is already false.
    EXPECT_TRUE(walkerRef) << "still there until the frame ends";
    EXPECT_FALSE(walkerRef.IsAlive());
    Destroy(Ref<Object>(runner.Get()));
    app.Step(1.0f / 60);
    EXPECT_EQ(walkerRef, runnerRef);
    // Dead handles compare equal to each other, so their hashes must match too, or hash containers
    // would break. The hashes differed while both nodes lived, so a handle's hash can change when
    // its object dies. Take care when using one as a long-lived key.
    EXPECT_EQ(std::hash<Ref<Node>>()(walkerRef), std::hash<Ref<Node>>()(runnerRef));
    EXPECT_EQ(std::hash<Ref<Node>>()(walkerRef), std::hash<Ref<Node>>()(Ref<Node>()));
}

TEST(Nodes, ReparentKeepsTheWorldPoseOrTheLocalOne) {
    Application app;
    auto cart = app.ActiveScene().CreateNode("cart");
    cart->SetLocalPosition({10, 0, 0});
    cart->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    cart->SetLocalScale(glm::vec3(2));
    auto coin = app.ActiveScene().CreateNode("coin");
    coin->SetLocalPosition({1, 2, 3});

    // Keeping the world pose rewrites the local one to undo the cart's turn and scale: the offset
    // (-9, 2, 3) turned back by 90 degrees is (-3, 2, -9), and halved it gives a local position of
    // (-1.5, 1, -4.5).
    coin->SetParent(cart, true);
    ExpectNear(coin->WorldPosition(), {1, 2, 3});
    ExpectNear(coin->LossyScale(), {1, 1, 1});
    // A change in this number tells a holder of a computed world pose that it is out of date.
    auto version = coin->PoseVersion();
    cart->SetLocalPosition({11, 0, 0});
    EXPECT_NE(coin->PoseVersion(), version);  // a parent's move moves the child
    ExpectNear(coin->WorldPosition(), {2, 2, 3});

    // With false the local numbers stay as they are, so the coin jumps in the world to its former
    // local position.
    coin->SetParent({}, false);
    EXPECT_EQ(coin->Parent(), nullptr);
    ExpectNear(coin->WorldPosition(), coin->LocalPosition());
    // A node as its own parent would make a loop in the hierarchy.
    EXPECT_THROW(cart->SetParent(cart), Error);
}

TEST(Nodes, DeactivatingAParentDisablesTheComponentsBelow) {
    Application app;
    auto parent = app.ActiveScene().CreateNode("gate");
    auto child = parent->AddChild("lamp");
    auto component = child->AddComponent<Component>();
    EXPECT_TRUE(component->IsActiveAndEnabled());
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(component->IsActiveAndEnabled());
    // The child's own active flag was not touched by the parent, so leaving the inactive parent is
    // enough to enable its component again.
    child->SetParent({});
    EXPECT_TRUE(component->IsActiveAndEnabled());
}

/// Type information: an interface, a requirement, a handler and the exact class.
class Shootable {
public:
    virtual ~Shootable() = default;
    virtual int Hits() const = 0;
};
class TestTorso : public Component {};
class TestTarget : public Component, public Shootable {
public:
    // Fills in the type's record: the component it needs beside it, the interface it can be looked
    // up by, and a method that can be called by name.
    static void Describe(TypeInfo<TestTarget>& type) {
        type.Requires<TestTorso>();
        type.Implements<Shootable>();
        type.Handler("Hit", &TestTarget::Hit);
    }
    void Hit() { ++hits; }
    int Hits() const override { return hits; }
    int hits = 0;
};
// Adds nothing of its own, so whatever the test finds on it must have come down from TestTarget.
class TestBell : public TestTarget {};
// Registration gives the class name and its direct base. Lookup by name and IsA rest on this
// chain, from TestBell through TestTarget to Component.
ENGINE_REGISTER(TestTorso, Component);
ENGINE_REGISTER(TestTarget, Component);
ENGINE_REGISTER(TestBell, TestTarget);

TEST(Types, KnowClassesBasesInterfacesRequirementsAndHandlers) {
    Application app;
    auto node = app.ActiveScene().CreateNode("bell");
    auto bell = node->AddComponent("TestBell");
    EXPECT_EQ(bell->ClassName(), "TestBell");
    EXPECT_TRUE(node->GetComponent<TestTorso>());  // inherited requirement, added first
    EXPECT_EQ(node->ComponentAt(0)->ClassName(), "TestTorso");
    const TypeRecord& record = *Types::Of(*bell);
    EXPECT_TRUE(record.IsA(Types::Of<TestTarget>()));
    // The relation runs one way: a bell is a target, but a target is not a bell.
    EXPECT_FALSE(Types::Of<TestTarget>().IsA(record));
    (*record.FindHandler("Hit"))(*bell);
    // Shootable is a base separate from Component, so the lookup has to go through the type record
    // to get the right pointer. The single hit comes from the handler called by name just before.
    Shootable* shootable = InterfaceOf<Shootable>(bell.Get());
    ASSERT_NE(shootable, nullptr);
    EXPECT_EQ(shootable->Hits(), 1);
    // An unknown handler gives null, whereas an unknown class name throws.
    EXPECT_EQ(record.FindHandler("Ring"), nullptr);
    EXPECT_THROW(node->AddComponent("NoSuchClass"), Error);
}

}  // namespace

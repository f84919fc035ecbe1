// The mesh bakery merges a set piece's renderers into one mesh per material, under the piece.
#include "engine/graphics/mesh_bakery.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

/// A triangle with `extra` more corners that no triangle uses, for heavy meshes.
std::shared_ptr<Mesh> Triangle(int extra = 0) {
    // The mesh keeps a single triangle whatever `extra` is, so a heavy mesh costs corners but no
    // faces: Triangle(40000) holds 40003 vertices and still three indices.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{{0, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {0, 0, -1}}};
    // Has to follow the assignment above, which replaces the whole vector and would drop the extra
    // corners.
    mesh->vertices.resize(3 + static_cast<std::size_t>(extra));
    mesh->indices = {0, 1, 2};
    mesh->Changed();
    return mesh;
}

// The name matters to the tests: the bakery builds the merged node's name from it, as in
// MERGED_stone, and puts it in the overflow message.
std::shared_ptr<Material> Named(const std::string& name) {
    auto material = std::make_shared<Material>();
    material->name = name;
    return material;
}

// Adds a child node with one renderer, `at` being in the parent's space. Mesh and material may be
// null, which the parts the bakery refuses rely on. The returned Ref turns false once its renderer
// is destroyed, so the tests can ask it later what became of the part.
Ref<MeshRenderer> Part(Node& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                       std::shared_ptr<const Material> material, glm::vec3 at) {
    auto node = parent.AddChild(name);
    node->SetLocalPosition(at);
    auto renderer = node->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    return renderer;
}

TEST(MeshBakery, EachMaterialsPartsBecomeOneMeshUnderTheRootWhereTheyStood) {
    Application app;
    auto root = app.ActiveScene().CreateNode("crypt");
    // The root stands off the origin so that corners merged in world space would show: the wall's
    // would land at x = 12 instead of 2.
    root->SetLocalPosition({10, 0, 0});
    const auto stone = Named("stone"), moss = Named("moss");
    auto wall = Part(*root, "wall", Triangle(), stone, {1, 0, 0});
    auto roof = Part(*root, "roof", Triangle(), stone, {0, 2, 0});
    roof->Owner().SetLocalScale(glm::vec3(2));
    auto bush = Part(*root, "bush", Triangle(), moss, {0, 0, 3});
    auto kept = Part(*root, "lantern", Triangle(), stone, {0, 0, 0});
    kept->Owner().tag = "DontBake";
    auto off = Part(*root, "rubble", Triangle(), stone, {0, 0, 0});
    // Here the renderer is off on an active node. The ghost below is the opposite case, an enabled
    // renderer on an inactive node, and the two end differently: the first is removed, the second
    // left alone.
    off->SetEnabled(false);
    auto hidden = Part(*root, "ghost", Triangle(), moss, {0, 0, 0});
    hidden->Owner().SetActive(false);
    auto gate = Part(*root, "gate", Triangle(), moss, {0, 0, -1});
    gate->Owner().AddComponent<BoxCollider>();
    auto bare = Part(*root, "bare", nullptr, stone, {0, 0, 0});
    auto blank = Part(*root, "blank", Triangle(), nullptr, {0, 0, 0});
    test::ExpectLoggedError noMesh("[MergeMeshes] Mesh renderer bare doesn't have a MeshFilter!");
    test::ExpectLoggedError noMaterial("Material is null on object 'blank'!");

    // The result is true even though two parts are refused; those are reported through the log
    // only.
    EXPECT_TRUE(MeshBakery::MergeMeshes(*root, true, true));
    EXPECT_EQ(noMesh.Count(), 1);
    EXPECT_EQ(noMaterial.Count(), 1);

    auto stoneBaked = root->Find("MERGED_stone")->GetComponent<MeshRenderer>();
    auto mossBaked = root->Find("MERGED_moss")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(stoneBaked && mossBaked);
    EXPECT_EQ(stoneBaked->material, stone);
    EXPECT_EQ(stoneBaked->Owner().LocalPosition(), glm::vec3(0));
    // Three corners each from the wall and the roof; no other stone part may add any.
    ASSERT_EQ(stoneBaked->mesh->vertices.size(), 6u);
    // The roof's indices 0, 1, 2 are shifted by the wall's three corners. The wall comes first,
    // which the fixed corner numbers below depend on.
    EXPECT_EQ(stoneBaked->mesh->indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // In the root's space: the wall's corner one to the right, the roof's grown twice and raised.
    EXPECT_EQ(stoneBaked->mesh->vertices[1].position, glm::vec3(2, 0, 0));
    // The roof's third corner (0, 1, 0) doubles to (0, 2, 0) and then rises by the node's 2 to 4.
    EXPECT_EQ(stoneBaked->mesh->vertices[5].position, glm::vec3(0, 4, 0));
    // The normal keeps its unit length although the roof is scaled by two.
    EXPECT_EQ(stoneBaked->mesh->vertices[5].normal, glm::vec3(0, 0, -1));
    EXPECT_EQ(mossBaked->mesh->vertices.size(), 6u) << "the bush and the gate";

    // The merged parts are gone but the gate, which holds a collider and only stops drawing; the
    // part kept out of the bakery, the one that was off and the hidden one stay as they were.
    app.Step(1.0 / 60);
    EXPECT_FALSE(wall);
    EXPECT_FALSE(roof);
    EXPECT_FALSE(bush);
    EXPECT_FALSE(off) << "its renderer was off: of no use";
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->Enabled());
    ASSERT_TRUE(kept && hidden);
    EXPECT_TRUE(kept->Enabled());
    EXPECT_TRUE(hidden->Enabled());
    ASSERT_TRUE(bare && blank) << "what the bakery refused stays as it was";
    EXPECT_TRUE(bare->Enabled() && blank->Enabled());
}

TEST(MeshBakery, AMaterialOfTooManyCornersStaysUnmergedAndTheOthersMerge) {
    Application app;
    auto root = app.ActiveScene().CreateNode("yard");
    auto plaza = root->AddChild("plaza");
    const auto grass = Named("grass"), iron = Named("iron");
    // The lawns hold 40003 and 30003 corners, which makes the 70006 in the expected message.
    auto lawn = Part(*plaza, "lawn", Triangle(40000), grass, {0, 0, 0});
    auto lawn2 = Part(*plaza, "lawn2", Triangle(30000), grass, {0, 0, 0});
    auto fence = Part(*plaza, "fence", Triangle(), iron, {0, 0, 0});
    test::ExpectLoggedError overflow("[Bakery] OVERFLOW! 70006 vertices for material grass on yard.plaza!");

    EXPECT_TRUE(MeshBakery::MergeMeshes(*plaza, false, false));
    EXPECT_EQ(overflow.Count(), 1);
    // An overflowing material is left whole: no merged node appears and neither lawn is switched
    // off.
    EXPECT_FALSE(plaza->Find("MERGED_grass"));
    EXPECT_TRUE(lawn->Enabled() && lawn2->Enabled());
    ASSERT_TRUE(plaza->Find("MERGED_iron"));
    // Its triangle is now drawn by MERGED_iron, so a fence left on would be drawn twice.
    EXPECT_FALSE(fence->Enabled());
    // A frame passes before the check, so that a removal put off until later in the frame would
    // show.
    app.Step(1.0 / 60);
    EXPECT_TRUE(fence) << "kept without being asked to destroy";

    // Nothing to merge is no fault.
    auto empty = root->AddChild("empty");
    EXPECT_TRUE(MeshBakery::MergeMeshes(*empty, true, true));
    EXPECT_EQ(empty->ChildCount(), 0u);
}

}  // namespace

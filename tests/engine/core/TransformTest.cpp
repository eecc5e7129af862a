/*
 * Checks how local and world poses convert through a chain of parents, and how parent links and
 * active flags shape the tree and its lookups. The transform tests set a pose on one side, local
 * or world, and read it back on the other. The last test covers searches by name and by component
 * type, which pass over inactive objects unless told otherwise.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// Compares with a tolerance, since rotating through sines and cosines leaves small rounding
// errors.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, WorldPoseComposesThroughParents) {
    engine::World world;
    auto& parent = world.CreateObject("p");
    parent.GetTransform().SetPosition(Vec3{1, 2, 0});
    parent.GetTransform().SetLocalRotation(90.0f);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = world.CreateObject("c", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // Scale is applied first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by
    // 90 degrees to (0, 2), and adding (1, 2) gives (1, 4).
    ExpectNear(child.GetTransform().Position(), {1, 4, 0});
    EXPECT_FLOAT_EQ(child.GetTransform().Rotation(), 90.0f);
    EXPECT_NEAR(child.GetTransform().Right().y, 1.0f, 1e-5f);

    // Setting a world position has to undo the parent's pose: (5, 5) less (1, 2) is (4, 3), turned
    // back to (3, -4) and halved to a local (1.5, -2).
    child.GetTransform().SetPosition(Vec3{5, 5, 0});
    ExpectNear(child.GetTransform().Position(), {5, 5, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    engine::World world;
    auto& a = world.CreateObject("a");
    a.GetTransform().SetPosition(Vec3{3, 0, 0});
    a.GetTransform().SetRotation(45.0f);
    auto& b = world.CreateObject("b");
    b.GetTransform().SetPosition(Vec3{0, 7, 0});
    b.GetTransform().SetRotation(10.0f);
    // With true the local pose is recomputed so that the world pose stays put; the local rotation
    // becomes 10 - 45 = -35 degrees.
    b.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(b.GetTransform().Position(), {0, 7, 0});
    EXPECT_NEAR(b.GetTransform().Rotation(), 10.0f, 1e-4f);
    EXPECT_EQ(a.FindChild("b"), &b);
}

TEST(Transform, ParentingUnderOwnChildIsRefused) {
    engine::World world;
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b", &a);
    // Would close a loop between the two objects. The call changes neither link and raises no
    // error.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
}

TEST(World, FindAndGetComponentInChildrenSeeOnlyActiveObjects) {
    engine::World world;
    struct Marker : engine::Component {};
    auto& root = world.CreateObject("root");
    auto& hidden = world.CreateObject("hidden", &root, false);
    hidden.AddComponent<Marker>();
    EXPECT_EQ(world.Find("hidden"), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    // The true argument includes inactive objects in the search.
    EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(world.Find("hidden"), &hidden);
    EXPECT_NE(root.GetComponentInChildren<Marker>(), nullptr);
}

} // namespace

/*
 * Exercises the pose arithmetic of transforms, the rules of parenting, lookups that depend on the
 * active state, and the handing of a position to an outside holder and back. Each test builds a
 * fresh World and works on objects through references the world hands out. The last test is a
 * single story told in steps: the holder's state and the version numbers read at one step are what
 * the next step compares with, so its blocks cannot be reordered.
 */
#include "engine/core/PositionHolder.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// Allows 1e-4 per axis because rotations go through floating-point trigonometry, so composed
// positions are not exact.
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
    // The parent's scale, rotation and position apply in that order: (1, 0) scales to (2, 0),
    // turns by 90 degrees to (0, 2), and moves by (1, 2) to (1, 4).
    ExpectNear(child.GetTransform().Position(), {1, 4, 0});
    EXPECT_FLOAT_EQ(child.GetTransform().Rotation(), 90.0f);
    EXPECT_NEAR(child.GetTransform().Right().y, 1.0f, 1e-5f);

    // Setting a world position under a turned and scaled parent has to store the inverse as the
    // local one, so reading it back checks both directions against each other.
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
    // The second argument asks to keep the world pose. Without it b would not have to stay at (0,
    // 7) and 10 degrees once it hangs under a, which stands at (3, 0) turned by 45.
    b.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(b.GetTransform().Position(), {0, 7, 0});
    EXPECT_NEAR(b.GetTransform().Rotation(), 10.0f, 1e-4f);
    EXPECT_EQ(a.FindChild("b"), &b);
}

TEST(Transform, ParentingUnderOwnChildIsRefused) {
    engine::World world;
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b", &a);
    // Accepting this would close a loop, a under b under a, and any walk towards the root would
    // not end. The call leaves both links as they were and reports nothing.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
}

TEST(World, FindAndGetComponentInChildrenSeeOnlyActiveObjects) {
    engine::World world;
    struct Marker : engine::Component {};
    auto& root = world.CreateObject("root");
    // The last argument creates the object inactive, which hides it from Find and from the plain
    // component search until SetActive(true).
    auto& hidden = world.CreateObject("hidden", &root, false);
    hidden.AddComponent<Marker>();
    EXPECT_EQ(world.Find("hidden"), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    // Passing true includes inactive objects. It also proves that the marker is there, so the null
    // just before comes from the filter.
    EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(world.Find("hidden"), &hidden);
    EXPECT_NE(root.GetComponentInChildren<Marker>(), nullptr);
}

} // namespace

// Holds one position, as the shot path holds its shots'.
class OneSlotHolder final : public engine::PositionHolder {
public:
    // Tests write this field directly to stand for a move made by the holder itself, without any
    // call on the transform.
    engine::Vec2 position;
    // Transform versions build on this count, so a test raises it by hand when it wants a move to
    // be noticed.
    uint64_t moves = 0;
    int changes = 0;

    // The slot number is ignored because there is a single position, and the test holds with slot
    // 0.
    engine::Vec2 HeldPosition(uint32_t) const override { return position; }
    void MoveHeld(uint32_t, engine::Vec2 to) override { position = to; }
    void HeldChanged(uint32_t) override { ++changes; }
    uint64_t Moves() const override { return moves; }
};

TEST(Transform, AHeldPositionLivesInItsHolderUntilReleased) {
    engine::World world;
    auto& object = world.CreateObject("held");
    auto& child = world.CreateObject("child", &object);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    engine::Transform& transform = object.GetTransform();
    transform.SetPosition(Vec3{1, 2, 3});
    OneSlotHolder holder;
    holder.position = {1, 2};
    // From here x and y come from the holder while z, 3 in this test, stays with the transform.
    transform.Hold(holder, 0);

    holder.position = {5, 6};
    ++holder.moves;
    ExpectNear(transform.Position(), {5, 6, 3});
    ExpectNear(transform.LocalPosition(), {5, 6, 3});
    // The child has the local offset (1, 0, 0) and its parent is neither turned nor scaled, so (5,
    // 6, 3) becomes (6, 6, 3). A held parent must carry its children along.
    ExpectNear(child.GetTransform().Position(), {6, 6, 3});
    const auto movedVersion = transform.Version();
    const auto childVersion = child.GetTransform().Version();
    // Only the count changes here, not the position. The version must rise all the same, for the
    // transform and for the child below it, or anything cached by version would go stale.
    ++holder.moves;
    EXPECT_GT(transform.Version(), movedVersion) << "every move of the holder counts";
    EXPECT_GT(child.GetTransform().Version(), childVersion);

    transform.SetPosition(Vec3{7, 8, 9});
    EXPECT_EQ(holder.position, (engine::Vec2{7, 8})) << "game code moves it in the holder";
    ExpectNear(transform.Position(), {7, 8, 9});
    transform.SetLocalRotation(30.0f);
    EXPECT_EQ(holder.changes, 0) << "a turn is not the holder's business";
    transform.SetLocalScale({2, 2, 1});
    object.SetLayer(3);
    // The same layer again is no change: of these three calls, the scale and the first SetLayer
    // count, which gives 2.
    object.SetLayer(3);
    EXPECT_EQ(holder.changes, 2) << "a new scale and a new layer are";

    // Moved without raising the count, so Release has to read the position from the holder at that
    // moment to end up with (10, 11).
    holder.position = {10, 11};
    const auto heldVersion = transform.Version();
    transform.Release();
    ExpectNear(transform.Position(), {10, 11, 9});
    EXPECT_GT(transform.Version(), heldVersion) << "never back to a version seen while held";
    // After Release the holder's value has no more influence, and the transform keeps the copy it
    // took.
    holder.position = {0, 0};
    ExpectNear(transform.Position(), {10, 11, 9});

    // Holding again does not push (10, 11) into the holder. The holder's (0, 0) wins, which is why
    // the last check expects (0, 0, 9).
    transform.Hold(holder, 0);
    auto& parent = world.CreateObject("parent");
    parent.GetTransform().SetPosition(Vec3{1, 1, 0});
    // Gaining a parent ends the hold, and the kept world pose is the one the holder had at that
    // time.
    transform.SetParent(&parent.GetTransform(), true);
    EXPECT_FALSE(transform.IsHeld()) << "a child's position is its own";
    EXPECT_EQ(holder.changes, 3) << "and the holder is told it let go";
    ExpectNear(transform.Position(), {0, 0, 9});
}

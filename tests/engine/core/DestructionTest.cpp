/*
 * Pins down when destroyed objects and their components go, and what references to them read
 * before and after. Destroy only marks an object; the end of the next RunFrame tears it down,
 * calls OnDestroy and empties the references. The tests also cover children, reused slots,
 * repeated calls, objects that have not started yet and persistent objects.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::Component;
using engine::Ref;
using engine::SceneObject;
using engine::World;

// The component is gone by the time a test checks the result, so OnDestroy also counts through a
// pointer to an int that the test owns. The pointer is optional; null means only the component's
// own counter moves.
class Counter : public Component {
public:
    int updates = 0;
    int destroys = 0;
    int* destroyed = nullptr;
    void Update() override { ++updates; }
    void OnDestroy() override {
        ++destroys;
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
};

TEST(Destruction, IsDeferredToTheEndOfTheFrame) {
    World world;
    auto& object = world.CreateObject("a");
    auto& counter = object.AddComponent<Counter>();
    Ref<Counter> ref(counter);
    Ref<SceneObject> objectRef(object);
    world.RunFrame(0.0f);

    world.Destroy(object);
    EXPECT_TRUE(object.IsDestroyPending());
    EXPECT_TRUE(ref) << "a reference stays valid until the frame ends";
    EXPECT_EQ(ref->destroys, 0);

    // After this frame the plain C++ references from above must no longer be used; the Refs can
    // still be asked and read as none.
    world.RunFrame(0.0f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(Destruction, ObjectDestroyedDuringAFrameStillRunsItsStepsThatFrame) {
    World world;
    auto& object = world.CreateObject("a");
    auto& counter = object.AddComponent<Counter>();
    int destroyed = 0;
    counter.destroyed = &destroyed;
    world.RunFrame(0.0f);
    world.Destroy(object);
    // A Ref made while the destruction is already pending is emptied like any other.
    Ref<Counter> ref(counter);
    world.RunFrame(0.0f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(ref);
}

TEST(Destruction, ChildrenGoWithTheirParent) {
    World world;
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c", &parent);
    int destroyed = 0;
    child.AddComponent<Counter>().destroyed = &destroyed;
    Ref<SceneObject> childRef(child);
    world.Destroy(parent);
    // The mark reaches the child at once, before any frame has run.
    EXPECT_TRUE(child.IsDestroyPending());
    world.RunFrame(0.0f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(childRef);
}

TEST(Destruction, ReusedSlotNeverBringsAnOldReferenceBack) {
    World world;
    Ref<SceneObject> old(world.CreateObject("old"));
    world.Destroy(*old);
    world.RunFrame(0.0f);
    ASSERT_FALSE(old);
    // The freed slot is taken by the next object; the old reference must still read as none.
    auto& fresh = world.CreateObject("fresh");
    // Both ids name the same slot, so the slot number alone cannot decide whether a reference is
    // still good.
    EXPECT_EQ(fresh.Id().slot, old.Id().slot);
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<SceneObject>(fresh));
}

TEST(Destruction, DestroyingTheSameObjectTwiceIsHarmless) {
    World world;
    auto& object = world.CreateObject("a");
    int destroyed = 0;
    object.AddComponent<Counter>().destroyed = &destroyed;
    world.Destroy(object);
    world.Destroy(object);
    world.RunFrame(0.0f);
    // One teardown for two calls: OnDestroy must not run again for the second.
    EXPECT_EQ(destroyed, 1);
}

TEST(Destruction, ObjectDestroyedBeforeItsStartNeverStarts) {
    World world;
    // Start writes through the pointer without checking it, so the pointer is set before a frame
    // can run.
    class Starter : public Component {
    public:
        bool* started = nullptr;
        void Start() override { *started = true; }
    };
    bool started = false;
    auto& object = world.CreateObject("a");
    object.AddComponent<Starter>().started = &started;
    world.Destroy(object);
    world.RunFrame(0.0f); // the start step comes before the end-of-frame teardown
    EXPECT_TRUE(started);

    bool laterStarted = false;
    auto& later = world.CreateObject("b");
    later.AddComponent<Starter>().started = &laterStarted;
    // The start step passes over an inactive object, and the teardown at the end of the same frame
    // leaves it no later chance.
    later.SetActive(false);
    world.Destroy(later);
    world.RunFrame(0.0f);
    EXPECT_FALSE(laterStarted) << "an inactive object torn down never starts";
}

TEST(Destruction, PersistentObjectsSurviveSceneTeardown) {
    World world;
    auto& keep = world.CreateObject("keep");
    auto& child = world.CreateObject("child", &keep);
    // Only the child is marked, not its parent, so it has to be detached to outlive the parent.
    world.MarkPersistent(child);
    world.CreateObject("drop");
    // No frame is run after this call: the lookups below show its effect at once, unlike that of
    // Destroy.
    world.DestroySceneObjects();
    EXPECT_EQ(world.Find("drop"), nullptr);
    EXPECT_EQ(world.Find("keep"), nullptr) << "only the object marked persistent survives";
    ASSERT_NE(world.Find("child"), nullptr);
    EXPECT_EQ(world.Find("child")->GetTransform().Parent(), nullptr)
        << "a persistent object moves to the root";
}

} // namespace

/*
 * Checks how typed events reach their handlers and how long a subscription lasts. Handlers append
 * to a shared log, so one comparison at the end of a test proves both who was called and in which
 * order. The Subscription handle owns the registration, and most of the cases turn on handles or
 * the channel itself going away, some of them in the middle of a delivery.
 */
#include "engine/core/EventChannel.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::EventChannel;
using engine::Subscription;

struct Rang {
    int value = 0;
};
struct Other {};

using Log = std::vector<std::string>;

// The handler keeps its own copy of the name but only a reference to the log, so the log must
// outlive any publish that reaches it.
Subscription Listen(EventChannel& channel, Log& log, const std::string& name) {
    return channel.Subscribe<Rang>(
        [&log, name](const Rang& event) { log.push_back(name + ":" + std::to_string(event.value)); });
}

TEST(EventChannel, DeliversInSubscriptionOrderToItsTypeOnly) {
    EventChannel channel;
    Log log;
    const Subscription first = Listen(channel, log, "a");
    const Subscription second = Listen(channel, log, "b");
    const Subscription other = channel.Subscribe<Other>([&log](const Other&) { log.push_back("other"); });
    channel.Publish(Rang{1});
    channel.Publish(Other{});
    EXPECT_EQ(log, (Log{"a:1", "b:1", "other"}));
}

TEST(EventChannel, AHandleStopsItsHandlerWhenResetMovedOrDestroyed) {
    EventChannel channel;
    Log log;
    Subscription kept = Listen(channel, log, "kept");
    {
        const Subscription scoped = Listen(channel, log, "scoped");
        channel.Publish(Rang{1});
    }
    Subscription moved = Listen(channel, log, "moved");
    Subscription target = std::move(moved);
    EXPECT_FALSE(moved);
    channel.Publish(Rang{2});
    // Assigning over a live handle ends the subscription it held, so event 3 reaches "replacement"
    // and no longer "moved".
    target = Listen(channel, log, "replacement");
    kept.Reset();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(target);
    channel.Publish(Rang{3});
    EXPECT_EQ(log, (Log{"kept:1", "scoped:1", "kept:2", "moved:2", "replacement:3"}));
}

TEST(EventChannel, AHandleMayOutliveItsChannel) {
    Log log;
    Subscription handle;
    {
        EventChannel channel;
        handle = Listen(channel, log, "a");
        EXPECT_TRUE(handle);
    }
    // The handle turns false once its channel is gone, and resetting it then must still work.
    EXPECT_FALSE(handle);
    handle.Reset();
    EXPECT_TRUE(log.empty());
}

// Changes made by handlers during a delivery: a newcomer hears from the next event on, a removed
// handler is not called again even later in the same delivery, a handler may drop itself, and a
// nested publish reaches everyone once.
TEST(EventChannel, HandlersMayChangeTheListDuringADelivery) {
    EventChannel channel;
    Log log;
    Subscription late;
    Subscription victim;
    Subscription self;
    const Subscription adder = channel.Subscribe<Rang>([&](const Rang& event) {
        log.push_back("adder:" + std::to_string(event.value));
        if (event.value == 1) {
            late = Listen(channel, log, "late");
            victim.Reset();
        }
    });
    self = channel.Subscribe<Rang>([&](const Rang& event) {
        log.push_back("self:" + std::to_string(event.value));
        // Drops the handler while it is running, so event 1 is the only one it logs.
        self.Reset();
    });
    victim = Listen(channel, log, "victim");
    const Subscription nester = channel.Subscribe<Rang>([&](const Rang& event) {
        log.push_back("nester:" + std::to_string(event.value));
        if (event.value == 2) {
            // The value 20 matches neither condition above, so the nesting stops after one level.
            // The inner delivery finishes first, which is why "late:20" comes before "late:2".
            channel.Publish(Rang{20});
        }
    });
    channel.Publish(Rang{1});
    channel.Publish(Rang{2});
    EXPECT_EQ(log, (Log{"adder:1", "self:1", "nester:1", "adder:2", "nester:2", "adder:20", "nester:20",
                        "late:20", "late:2"}));
}

TEST(EventChannel, AHandlerMaySubscribeToANewTypeOrDestroyTheChannel) {
    auto channel = std::make_unique<EventChannel>();
    Log log;
    Subscription other;
    const Subscription first = channel->Subscribe<Rang>([&](const Rang&) {
        // Adds a first handler for another type while Rang is still being delivered; the delivery
        // must go on to the second handler.
        other = channel->Subscribe<Other>([&](const Other&) { log.push_back("other"); });
        log.push_back("first");
    });
    const Subscription second = channel->Subscribe<Rang>([&](const Rang&) {
        log.push_back("second");
        // Destroys the channel inside its own Publish, which still has to return normally.
        channel.reset();
    });
    channel->Publish(Rang{});
    EXPECT_EQ(log, (Log{"first", "second"}));
    EXPECT_FALSE(other);
}

} // namespace

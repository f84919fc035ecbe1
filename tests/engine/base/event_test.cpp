/*
 * Exercises an event's subscribe, raise and clear cycle, mostly at the moments when a handler
 * changes the list that is being raised. Handlers push to a local vector or bump a counter, so the
 * expected value shows which handlers ran and in what order. A handle returned by Subscribe bounds
 * the life of its handler, which is why tests keep handles in variables or containers that they
 * may never read again.
 */
#include "engine/base/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace engine;

TEST(Event, RunsHandlersInSubscriptionOrderWhileTheirSubscriptionsLive) {
    Event<int> event;
    std::vector<int> calls;
    auto first = event.Subscribe([&](int value) { calls.push_back(value); });
    {
        auto second = event.Subscribe([&](int value) { calls.push_back(value * 10); });
        event.Raise(1);
    }
    // The block's end has destroyed `second`, so only the first handler sees this value and no 20
    // follows the 2.
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(event.HandlerCount(), 1u);
    first.Reset();
    EXPECT_FALSE(first);
    EXPECT_TRUE(event.Empty());
}

TEST(Event, AHandlerMayRemoveItselfOrOthersWhileRaised) {
    Event<> event;
    std::vector<int> calls;
    // Declared empty ahead of the Subscribe calls, because the lambdas capture these handles by
    // reference before they hold anything.
    Subscription self, later;
    self = event.Subscribe([&] {
        calls.push_back(1);
        self.Reset();  // destroys the running handler's own std::function
    });
    auto remover = event.Subscribe([&] {
        calls.push_back(2);
        later.Reset();
    });
    later = event.Subscribe([&] { calls.push_back(3); });
    // The first raise gives 1 and 2; the remover drops the third handler before its turn, so 3
    // never appears. In the second raise only the remover is left, and its Reset on the already
    // empty handle does nothing.
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(Event, HandlersAddedWhileRaisedWaitForTheNextRaise) {
    Event<> event;
    int added = 0;
    std::vector<Subscription> kept;
    // The new handle has to go into `kept`, or it would die with the statement and take its
    // handler along. The second raise adds one more handler, which waits in turn, so `added`
    // reaches 1 and not 2.
    kept.push_back(event.Subscribe([&] { kept.push_back(event.Subscribe([&] { ++added; })); }));
    event.Raise();
    EXPECT_EQ(added, 0);
    event.Raise();
    EXPECT_EQ(added, 1);
}

TEST(Event, ASubscriptionOutlivesItsEventHarmlessly) {
    Subscription subscription;
    {
        Event<> event;
        subscription = event.Subscribe([] {});
        EXPECT_TRUE(subscription);
    }
    // Nobody has reset this handle: it reads false because its event is gone.
    EXPECT_FALSE(subscription);
    subscription.Reset();  // nothing to remove from
    Subscriptions many;
    {
        Event<> event;
        many += event.Subscribe([] {});
        many += event.Subscribe([] {});
        EXPECT_EQ(event.HandlerCount(), 2u);
        many.Clear();
        EXPECT_TRUE(event.Empty());
    }
}

TEST(Event, AHandlerMayDestroyTheEventsOwner) {
    struct Owner {
        Event<> changed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // Frees the event in the middle of its own raise. The next handler touches only `after`, a
    // local that outlives the owner.
    owner->changed.SubscribeForever([&] { owner.reset(); });
    owner->changed.SubscribeForever([&] { ++after; });
    owner->changed.Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);  // the raise finishes on its own copy of the handlers
}

TEST(Event, AThrowingHandlerReachesTheCallerAndTheEventStaysUsable) {
    Event<> event;
    int calls = 0;
    auto thrower = event.Subscribe([] { throw std::runtime_error("boom"); });
    auto counter = event.Subscribe([&] { ++calls; });
    // The exception leaves Raise before the counter's turn, so `calls` is still 0 here and the
    // single count comes from the second raise.
    EXPECT_THROW(event.Raise(), std::runtime_error);
    thrower.Reset();
    event.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(Event, ClearDropsEveryHandler) {
    Event<> event;
    int calls = 0;
    auto subscription = event.Subscribe([&] {
        ++calls;
        event.Clear();
    });
    auto other = event.Subscribe([&] { ++calls; });
    // The first handler counts and then clears the list, which stops `other` within the same
    // raise. That differs from destroying the event, after which the remaining handlers still run.
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
    subscription.Reset();  // after Clear: nothing left to remove
}

TEST(Event, AHandlerMayGrowTheListAndRemoveItselfAndTheRaiseGoesOn) {
    Event<int> event;
    std::vector<int> calls;
    std::vector<Subscription> added;
    Subscription grower, later;
    grower = event.Subscribe([&](int value) {
        calls.push_back(value);
        // Enough new handlers that the list moves, and this one's own place with it.
        for (int i = 0; i < 64; ++i)
            added.push_back(event.Subscribe([](int) {}));
        grower.Reset();
        calls.push_back(-value);  // still running, on its own handler's captures
    });
    auto nested = event.Subscribe([&](int value) {
        calls.push_back(value * 10);
        if (value == 1) {
            event.Raise(2);  // the inner raise removes a handler that the outer has still to reach
            later.Reset();
        }
    });
    later = event.Subscribe([&](int value) { calls.push_back(value * 100); });
    // The grower gives 1 and -1 and is gone. The nested handler gives 10 and raises 2, which
    // yields 20 and 200; it then drops `later`, so the outer raise never adds 100.
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, -1, 10, 20, 200}));
    // The nested handler and the 64 empty ones remain.
    EXPECT_EQ(event.HandlerCount(), 1u + 64u);
    event.Raise(3);
    EXPECT_EQ(calls.back(), 30);
}

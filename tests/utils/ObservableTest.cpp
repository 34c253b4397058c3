/*
 * Checks a value that calls its observers back: at once on subscribing, then on each change. The
 * handle returned by Subscribe ends the calls when disposed, even from inside a callback or after
 * the value itself is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "utils/Observable.h"

using Mahjong::ObservableInt;

TEST(Observable, NewSubscriberHearsCurrentValueThenOnlyChanges) {
    ObservableInt v(5);
    std::vector<int> heard;
    auto sub = v.Subscribe([&](int x) { heard.push_back(x); });
    v.SetValue(5);  // same value: nobody told
    v.SetValue(7);
    v.SetValue(7);
    v.SetValue(0);
    EXPECT_EQ(heard, (std::vector<int>{5, 7, 0}));
}

TEST(Observable, EndedSubscriptionHearsNothingAndMayEndDuringNotification) {
    ObservableInt v;
    std::vector<int> a, b;
    Mahjong::Subscription subB;
    auto subA = v.Subscribe([&](int x) {
        a.push_back(x);
        if (x == 2) subB.Dispose();  // unsubscribing another observer mid-notification
    });
    subB = v.Subscribe([&](int x) { b.push_back(x); });
    v.SetValue(1);
    v.SetValue(2);
    v.SetValue(3);
    EXPECT_EQ(a, (std::vector<int>{0, 1, 2, 3}));
    // b hears 0 on subscribing, then 1. At 2 the first observer runs before it and ends its
    // subscription, so 2 never arrives.
    EXPECT_EQ(b, (std::vector<int>{0, 1}));
    subA.Dispose();
    v.SetValue(4);
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(v.ObserverCount(), 0u);
}

TEST(Observable, SubscriptionMayOutliveObservable) {
    Mahjong::Subscription sub;
    {
        ObservableInt v(1);
        sub = v.Subscribe([](int) {});
    }
    sub.Dispose();  // must not touch freed memory (checked by the sanitizer build)
    EXPECT_FALSE(sub.Active());
}

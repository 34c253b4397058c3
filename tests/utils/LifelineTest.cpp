#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "utils/Lifeline.h"

namespace {

using Mahjong::Lifeline;
using Mahjong::WeakRef;

// An owner that hands out callbacks, as a scene controller does to its tweens.
struct Owner {
    int calls = 0;
    std::function<void()> Later() {
        return [weak = self_.Ref()] {
            if (Owner* o = weak.Get()) ++o->calls;
        };
    }
    Lifeline<Owner> self_{this};
};

TEST(Lifeline, ACallbackRunsWhileItsOwnerLivesAndIsDroppedOnceItHasGone) {
    auto first = std::make_unique<Owner>();
    Owner second;
    const auto fromFirst = first->Later();
    const auto fromSecond = second.Later();
    const WeakRef<Owner> ref = first->self_.Ref();
    const WeakRef<Owner> copy = ref;
    fromFirst();
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(ref.Get(), first.get());
    EXPECT_TRUE(copy.Alive());

    first.reset();
    fromFirst();  // would count on freed memory without the guard
    fromSecond();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.operator->(), nullptr);
}

TEST(Lifeline, CuttingEmptiesEveryReferenceForGoodWhileTheOwnerStays) {
    Owner owner;
    std::vector<std::function<void()>> callbacks = {owner.Later(), owner.Later()};
    const WeakRef<Owner> before = owner.self_.Ref();
    EXPECT_FALSE(owner.self_.IsCut());
    owner.self_.Cut();
    EXPECT_TRUE(owner.self_.IsCut());
    for (const auto& call : callbacks) call();
    owner.Later()();  // a reference taken after the cut is empty too
    EXPECT_EQ(owner.calls, 0);
    EXPECT_FALSE(before.Alive());
    EXPECT_FALSE(owner.self_.Ref().Alive());
}

TEST(Lifeline, ReferencesCompareByWhatTheyPointAt) {
    Owner a, b;
    EXPECT_TRUE(a.self_.Ref() == a.self_.Ref());
    EXPECT_FALSE(a.self_.Ref() == b.self_.Ref());
    const WeakRef<Owner> none;
    EXPECT_FALSE(none.Alive());
    const WeakRef<Owner> toA = a.self_.Ref();
    a.self_.Cut();
    EXPECT_TRUE(toA == none);  // an emptied reference is an empty one
}

}  // namespace

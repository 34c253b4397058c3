/*
 * Exercises the static message bus with recording handlers and checks the names of the game events
 * sent over it. The bus tests register recorders, broadcast a message and compare one shared
 * journal, so a single vector comparison proves who heard what and in which order. Optional
 * actions on the recorders change the registrations or broadcast again while a broadcast is still
 * running. The last test needs no bus: it compares the event names with each other and with their
 * prefixes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"

using namespace Mahjong;

namespace {

using Handler = MessageEventSystem::IMessageEventHandler;

// Writes "<name>:<message>" into a shared journal and runs an optional action.
class Recorder : public Handler {
public:
    Recorder(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void handle(const std::string& message) override {
        // The entry is written before the action runs, so a handler that broadcasts again appears
        // ahead of everything its nested broadcast causes.
        journal_.push_back(name_ + ":" + message);
        if (onHandle) onHandle(message);
    }
    std::function<void(const std::string&)> onHandle;

private:
    std::string name_;
    // Held by reference so that several recorders interleave in one list; the journal must outlive
    // them.
    std::vector<std::string>& journal_;
};

class BusTest : public ::testing::Test {
protected:
    // The bus is shared by the whole process and some tests end with handlers still registered, so
    // each test starts from a reset one; otherwise the handler counts would depend on test order.
    void SetUp() override { MessageEventSystem::ResetInstance(); }
    void TearDown() override { MessageEventSystem::ResetInstance(); }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(BusTest, BroadcastReachesHandlersInRegistrationOrder) {
    MessageEventSystem::Broadcast("onGameplayStart");  // nobody listening: nothing happens
    Recorder a("a", journal), b("b", journal);
    MessageEventSystem::Register(&a);
    MessageEventSystem::Register(&b);
    // A null handler is not added: the count below stays at 2.
    MessageEventSystem::Register(nullptr);
    EXPECT_EQ(MessageEventSystem::HandlerCount(), 2u);
    MessageEventSystem::Broadcast("onPage:2");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:onPage:2", "b:onPage:2"}));
}

TEST_F(BusTest, TwiceRegisteredHearsTwiceUntilOneUnregister) {
    Recorder a("a", journal), b("b", journal);
    MessageEventSystem::Register(&a);
    MessageEventSystem::Register(&b);
    MessageEventSystem::Register(&a);
    MessageEventSystem::Broadcast("x");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:x", "b:x", "a:x"}));
    journal.clear();
    MessageEventSystem::UnRegister(&a);  // the first occurrence
    // Registrations were a, b, a; dropping the first leaves b, a, so b now hears first. Removing
    // the last one instead would give a, b.
    MessageEventSystem::Broadcast("y");
    EXPECT_EQ(journal, (std::vector<std::string>{"b:y", "a:y"}));
    MessageEventSystem::UnRegister(&a);
    MessageEventSystem::UnRegister(&a);  // absent: nothing
    EXPECT_EQ(MessageEventSystem::HandlerCount(), 1u);
}

TEST_F(BusTest, HandlersRegisteredDuringABroadcastHearItToo) {
    Recorder a("a", journal), late("late", journal);
    a.onHandle = [&](const std::string&) {
        // The count is 1 only while a is alone, so late is registered once.
        if (MessageEventSystem::HandlerCount() == 1) MessageEventSystem::Register(&late);
    };
    MessageEventSystem::Register(&a);
    MessageEventSystem::Broadcast("onTutorialClose");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:onTutorialClose", "late:onTutorialClose"}));
}

TEST_F(BusTest, AHandlerLeavingDuringABroadcastDoesNotMakeTheNextOneMissIt) {
    Recorder a("a", journal), b("b", journal), c("c", journal);
    a.onHandle = [&](const std::string&) { MessageEventSystem::UnRegister(&a); };
    b.onHandle = [&](const std::string&) { MessageEventSystem::UnRegister(&c); };  // a later one leaves
    MessageEventSystem::Register(&a);
    MessageEventSystem::Register(&b);
    MessageEventSystem::Register(&c);
    // a removes itself during its own turn, which moves b into its place, yet b must still be
    // called. b then removes c before its turn, so c hears nothing and only b remains.
    MessageEventSystem::Broadcast("onFreeBear");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:onFreeBear", "b:onFreeBear"}));
    EXPECT_EQ(MessageEventSystem::HandlerCount(), 1u);
}

TEST_F(BusTest, NestedBroadcastsKeepTheirPlace) {
    Recorder a("a", journal), b("b", journal), c("c", journal);
    a.onHandle = [&](const std::string& m) {
        // Only the outer message triggers the nested one; without this check a would answer its
        // own "inner" without end.
        if (m == "outer") MessageEventSystem::Broadcast("inner");
    };
    b.onHandle = [&](const std::string& m) {
        // This removal happens inside the inner broadcast while the outer one is still at a. The
        // list shrinks from a, b, c to b, c, and the outer pass must go on with b; a position left
        // unadjusted would skip to c.
        if (m == "inner") MessageEventSystem::UnRegister(&a);
    };
    MessageEventSystem::Register(&a);
    MessageEventSystem::Register(&b);
    MessageEventSystem::Register(&c);
    MessageEventSystem::Broadcast("outer");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:outer", "a:inner", "b:inner", "c:inner", "b:outer", "c:outer"}));
}

namespace {

// Every event of the game has a name of its own (a tutorial step waiting for one must not
// be shown by another), and the numbered ones carry their number after the colon.
TEST(GameEventsTest, NamesAreDistinctAndNumberedOnesEndInTheirNumber) {
    namespace E = Mahjong::GameEvents;
    const std::vector<std::string> names = {
        E::ON_TUTORIAL_CLOSE,
        E::ASK_WATCH_ADS_YES,
        E::ON_GAMEPLAY_START,
        E::ON_FREE_BEAR,
        E::ON_MATCH_GOLD,
        E::ON_ITEM_BOMB_EFFECT_FINISHED,
        E::ON_ITEM_SHUFFLE_EFFECT_FINISHED,
        E::ON_ITEM_STAR_USED,
        E::GameplayStep(1),
        E::GameplayClick(1),
        E::ON_OPEN_LEVEL_START_POPUP,
        E::ON_LOAD_MAP_COMPLETE,
        E::OnPage(2),
        E::ON_SPIN_CLOSE,
        E::ON_UNLOCK_MAP,
    };
    const std::set<std::string> distinct(names.begin(), names.end());
    // A set drops duplicates, so two events sharing a name would make it smaller than the list.
    EXPECT_EQ(distinct.size(), names.size());
    struct Numbered {
        std::string name, prefix;
        int number;
    };
    // Zero and a two-digit number are included: step 12 must give the prefix followed by "12",
    // with no padding or cut.
    for (const Numbered& n :
         {Numbered{E::GameplayStep(0), E::GAMEPLAY_STEP, 0}, Numbered{E::GameplayStep(12), E::GAMEPLAY_STEP, 12},
          Numbered{E::GameplayClick(3), E::GAMEPLAY_CLICK, 3}, Numbered{E::OnPage(2), E::ON_PAGE, 2}}) {
        EXPECT_EQ(n.name, n.prefix + std::to_string(n.number));
        EXPECT_EQ(n.prefix.back(), ':') << n.prefix;
    }
    EXPECT_EQ(E::OnPage(2), "onPage:2");  // the name the home screen's tutorial waits for
}

}  // namespace

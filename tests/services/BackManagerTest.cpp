/*
 * Sends back presses through the manager to fake screens that write their names to a shared
 * journal, so the order of delivery can be read from one vector. Handlers are registered by
 * address, and a press is expected to reach the newest one still registered. A manager built by a
 * test also becomes the object Instance() returns while it lives, so the tests can use the local
 * object and the static access side by side.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/BackManager.h"

using namespace Mahjong;

namespace {

class Screen : public IBackHandler {
public:
    Screen(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void OnBackBtn() override {
        journal_.push_back(name_);
        // The handler leaves while its own OnBackBtn call is still running, so the manager has to
        // cope with its list changing under processBack.
        if (closeOnBack) BackManager::Instance().UnRegister(this);
    }
    bool closeOnBack = false;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class BackTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are gone, and drops an instance made on demand.
    // Without it that instance would carry over, and a test that starts by expecting HasInstance()
    // to be false would depend on test order.
    void TearDown() override { BackManager::ResetInstance(); }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(BackTest, KeyGoesToTheNewestHandler) {
    BackManager back;  // the composition root's instance
    ASSERT_EQ(&BackManager::Instance(), &back);
    back.processBack();  // nobody registered: nothing happens
    back.Register(nullptr);
    back.processBack();  // a none at the front: nothing happens either
    back.UnRegister(nullptr);

    Screen screen("screen", journal), a("A", journal), b("B", journal);
    back.Register(&screen);
    back.Register(&a);
    back.Register(&b);
    back.CheckBackKey(false);
    EXPECT_TRUE(journal.empty());
    back.CheckBackKey(true);
    back.UnRegister(&b);
    back.CheckBackKey(true);
    back.UnRegister(&a);
    back.CheckBackKey(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"B", "A", "screen"}));
}

TEST_F(BackTest, UnregisteringBelowTheFrontKeepsTheFront) {
    BackManager back;
    Screen screen("screen", journal), a("A", journal), popup("popup", journal);
    back.Register(&screen);
    back.Register(&a);
    back.Register(&popup);
    back.UnRegister(&a);
    back.processBack();
    EXPECT_EQ(journal, std::vector<std::string>{"popup"});
}

TEST_F(BackTest, PopupClosingItselfOnBackHandsTheKeyDown) {
    BackManager back;
    Screen screen("screen", journal), popup("popup", journal);
    popup.closeOnBack = true;
    back.Register(&screen);
    back.Register(&popup);
    back.Register(&popup);  // registered twice: heard while either is at the front
    // Each popup press removes one occurrence: popup, popup, screen becomes popup, screen and then
    // screen alone, so the third press reaches the screen.
    back.processBack();
    back.processBack();
    back.processBack();
    EXPECT_EQ(journal, (std::vector<std::string>{"popup", "popup", "screen"}));
}

TEST_F(BackTest, InstanceIsMadeOnFirstUseAndAnOwnerTakesOver) {
    EXPECT_FALSE(BackManager::HasInstance());
    BackManager& made = BackManager::Instance();
    EXPECT_EQ(&BackManager::Instance(), &made);
    {
        BackManager replacement;
        EXPECT_EQ(&BackManager::Instance(), &replacement);
    }
    EXPECT_EQ(&BackManager::Instance(), &made);
    // Owners may go in any order: the newest object still alive is the one reached.
    auto first = std::make_unique<BackManager>();
    auto second = std::make_unique<BackManager>();
    // The older owner goes first here, which must not disturb the newer one.
    first.reset();
    EXPECT_EQ(&BackManager::Instance(), second.get());
    second.reset();
    EXPECT_EQ(&BackManager::Instance(), &made);
    BackManager::ResetInstance();
    EXPECT_FALSE(BackManager::HasInstance());
}

// The one mechanism of the single-instance services: what a use with none installed does
// (stop with the class's name, make it on first use, make the stand-in), the newest object
// winning and the one before coming back, and the one reset leaving nothing made behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "utils/SingleInstance.h"

namespace Mahjong {
namespace {

std::vector<std::string>& Ended() {
    static std::vector<std::string> ended;
    return ended;
}

// Installed by its owner; a use before that is a fault.
class OwnedService : public SingleInstance<OwnedService> {
public:
    explicit OwnedService(int id = 0) : id(id) {}
    int id;
};

// Made on first use; counts how many were made.
class Keeper : public SingleInstance<Keeper, WhenMissing::MakeOnFirstUse> {
public:
    static inline int made = 0;
    Keeper() { ++made; }
    ~Keeper() { Ended().push_back("Keeper"); }
    bool installed = false;

private:
    friend class SingleInstance<Keeper, WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<Keeper> MakeInstance() { return std::make_unique<Keeper>(); }
};

// A platform service that may be absent: a stand-in of its own kind when none is installed.
class Device : public SingleInstance<Device, WhenMissing::StandIn> {
public:
    virtual ~Device() { Ended().push_back(kind); }
    virtual bool Real() const { return true; }
    std::string kind = "real device";

private:
    friend class SingleInstance<Device, WhenMissing::StandIn>;
    static std::unique_ptr<Device> MakeStandIn();
};
class SilentDevice final : public Device {
public:
    SilentDevice() { kind = "stand-in device"; }
    bool Real() const override { return false; }
};
std::unique_ptr<Device> Device::MakeStandIn() { return std::make_unique<SilentDevice>(); }

// Made again once the object made on first use is out of date.
class Store : public SingleInstance<Store, WhenMissing::MakeOnFirstUse> {
public:
    static inline int generation = 0;
    int made = ++generation;
    bool current = true;
    bool StillCurrent() const { return current; }

private:
    friend class SingleInstance<Store, WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<Store> MakeInstance() { return std::make_unique<Store>(); }
};

bool Lists(const std::string& name) {
    const auto live = SingleInstances::Live();
    return std::find_if(live.begin(), live.end(),
                        [&](const std::string& n) { return n.find(name) != std::string::npos; }) != live.end();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingleInstances::ResetAll();
        Ended().clear();
        Keeper::made = 0;
    }
    void TearDown() override { SingleInstances::ResetAll(); }
};

TEST_F(SingleInstanceTest, AServiceUsedBeforeItsOwnerInstalledOneStopsTheGameNamingIt) {
    EXPECT_FALSE(OwnedService::HasInstance());
    EXPECT_EQ(OwnedService::TryInstance(), nullptr);
    EXPECT_DEATH(OwnedService::Instance(), "OwnedService::Instance\\(\\) was used before the game made one");
    // Once installed it is reached, and a use after its owner ended it stops again.
    {
        OwnedService installed(7);
        EXPECT_EQ(&OwnedService::Instance(), &installed);
    }
    EXPECT_DEATH(OwnedService::Instance(), "OwnedService");
}

TEST_F(SingleInstanceTest, TheNewestObjectIsReachedAndTheOneBeforeComesBackWhateverOrderTheyEnd) {
    auto first = std::make_unique<OwnedService>(1);
    auto second = std::make_unique<OwnedService>(2);
    auto third = std::make_unique<OwnedService>(3);
    EXPECT_EQ(OwnedService::Instance().id, 3);
    second.reset();  // not the live one: nothing changes
    EXPECT_EQ(OwnedService::Instance().id, 3);
    third.reset();
    EXPECT_EQ(OwnedService::Instance().id, 1);
    first.reset();
    EXPECT_FALSE(OwnedService::HasInstance());
}

TEST_F(SingleInstanceTest, AKeeperIsMadeOnFirstUseOnceAndAnInstalledOneTakesOver) {
    EXPECT_FALSE(Keeper::HasInstance());  // asking does not make one
    Keeper& made = Keeper::Instance();
    EXPECT_EQ(&Keeper::Instance(), &made);
    EXPECT_EQ(Keeper::made, 1);
    {
        Keeper installed;
        installed.installed = true;
        EXPECT_TRUE(Keeper::Instance().installed);
        // The reset drops only what the mechanism made: the installed one stays.
        Keeper::ResetInstance();
        EXPECT_EQ(&Keeper::Instance(), &installed);
    }
    // With the installed one gone and the made one dropped, the next use makes a fresh one.
    EXPECT_FALSE(Keeper::HasInstance());
    EXPECT_FALSE(Keeper::Instance().installed);
    EXPECT_EQ(Keeper::made, 3);
}

TEST_F(SingleInstanceTest, TheStandInServesUntilARealOneIsInstalledAndAgainAfterIt) {
    EXPECT_FALSE(Device::Instance().Real());
    Device* standIn = &Device::Instance();
    {
        Device real;
        EXPECT_EQ(&Device::Instance(), &real);
        EXPECT_TRUE(Device::Instance().Real());
    }
    EXPECT_EQ(&Device::Instance(), standIn);
    EXPECT_FALSE(Device::Instance().Real());
}

TEST_F(SingleInstanceTest, AnObjectMadeOnFirstUseThatIsOutOfDateIsMadeAgain) {
    Store& first = Store::Instance();
    const int made = first.made;
    EXPECT_EQ(Store::Instance().made, made);
    first.current = false;
    EXPECT_EQ(Store::Instance().made, made + 1);
    EXPECT_TRUE(Store::Instance().current);
}

TEST_F(SingleInstanceTest, TheOneResetLeavesNothingMadeBehindNewestFirst) {
    Keeper::Instance();
    Device::Instance();
    Store::Instance();
    ASSERT_TRUE(Lists("Keeper"));
    ASSERT_TRUE(Lists("Device"));
    ASSERT_TRUE(Lists("Store"));
    SingleInstances::ResetAll();
    EXPECT_FALSE(Keeper::HasInstance());
    EXPECT_FALSE(Device::HasInstance());
    EXPECT_FALSE(Store::HasInstance());
    EXPECT_FALSE(Lists("Keeper"));
    EXPECT_FALSE(Lists("Device"));
    EXPECT_FALSE(Lists("Store"));
    const std::vector<std::string> order = {"stand-in device", "Keeper"};
    EXPECT_EQ(Ended(), order);
    // An installed one is its owner's: the reset leaves it, and the list names it.
    OwnedService installed;
    SingleInstances::ResetAll();
    EXPECT_EQ(&OwnedService::Instance(), &installed);
    EXPECT_TRUE(Lists("OwnedService"));
}

}  // namespace
}  // namespace Mahjong

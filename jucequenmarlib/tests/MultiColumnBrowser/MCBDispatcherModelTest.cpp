#include "MultiColumnBrowser/MCBDispatcherModel.h"
#include "MCBTestTree.h"

#include <gtest/gtest.h>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;

class Host : public MCBDispatcherModel::Host
{
public:
    void ShowBrowser(std::size_t index) override { mEvents.push_back("show " + std::to_string(index)); }
    void HideBrowser(std::size_t index) override { mEvents.push_back("hide " + std::to_string(index)); }
    void ActiveBrowserChanged(std::size_t index) override
    {
        mEvents.push_back("active " + std::to_string(index));
    }
    void EmitSignal(const std::string& name, const std::string& text) override
    {
        mEvents.push_back(name + "=" + text);
    }
    void Error(const std::string& message) override { mEvents.push_back("error " + message); }
    std::vector<std::string> mEvents;
};

class MCBDispatcherModelTest : public ::testing::Test
{
protected:
    MCBDispatcherModelTest()
        : mTreeA(MakeRoot({F("Kits", {L("Snare")})})), mTreeB(MakeRoot({F("Loops", {L("Groove")})})),
          mDispatcher("dispatch",
                      {{"A", [this] { return mTreeA.get(); }}, {"B", [this] { return mTreeB.get(); }}}, mHost)
    {
    }
    std::unique_ptr<MCBTreeNode> mTreeA;
    std::unique_ptr<MCBTreeNode> mTreeB;
    Host mHost;
    MCBDispatcherModel mDispatcher;
};

TEST_F(MCBDispatcherModelTest, OneBrowserIsActiveAtATime)
{
    EXPECT_FALSE(mDispatcher.GetActiveBrowser().has_value());
    EXPECT_EQ(mHost.mEvents, (std::vector<std::string>{"error dispatch has no active browser."}));
    mHost.mEvents.clear();
    mDispatcher.SetActiveBrowserByName("B");
    EXPECT_EQ(mHost.mEvents, (std::vector<std::string>{"hide 0", "show 1", "active 1"}));
    mHost.mEvents.clear();
    mDispatcher.SetActiveBrowser(1);
    mDispatcher.OnBrowserActivated(1);
    EXPECT_TRUE(mHost.mEvents.empty());
    mDispatcher.OnBrowserActivated(0);
    EXPECT_EQ(mDispatcher.GetActiveBrowser(), 0u);
    // An index beyond the browsers hides them all.
    mHost.mEvents.clear();
    mDispatcher.SetActiveBrowser(5);
    EXPECT_EQ(mHost.mEvents, (std::vector<std::string>{"hide 0", "hide 1", "active 5"}));
}

TEST_F(MCBDispatcherModelTest, OnlyTheActiveBrowsersSignalsPass)
{
    mDispatcher.SetActiveBrowser(0);
    mHost.mEvents.clear();
    mDispatcher.OnBrowserSignal(1, "ItemNameChanged", "Groove");
    mDispatcher.OnBrowserSignal(0, "ItemNameChanged", "Snare");
    mDispatcher.OnBrowserSignal(0, "Other", "x");
    EXPECT_EQ(mHost.mEvents,
              (std::vector<std::string>{"ItemNameChanged=Snare",
                                        "error Signal not found for browser dispatch : Other"}));
}

TEST_F(MCBDispatcherModelTest, ABoundPathSwitchesToTheBrowserHoldingIt)
{
    mDispatcher.SetActiveBrowser(0);
    mDispatcher.OnSelectedPathChanged("LoopsGroove");
    EXPECT_EQ(mDispatcher.GetActiveBrowser(), 1u);
    mDispatcher.OnSelectedPathChanged("nowhere");
    mDispatcher.OnSelectedPathChanged("");
    EXPECT_EQ(mDispatcher.GetActiveBrowser(), 1u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser

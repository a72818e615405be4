// The group dispatcher on three elements with one marker each: clicks that
// group and ungroup, the signals of emptiness, clearing, the markers' looks
// in and out of edit mode, and what it refuses.

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "actions/GroupDispatcher.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr juce::uint32 kGrey = 0xff5e5e62;
constexpr juce::uint32 kSecondGroup = 0xffec9cf9;
const char* const kNodes = R"(<node name="one" param="e1"><component name="m1"/></node>
    <node name="two" param="e2"><component name="m2"/></node><node name="three" param="e3"><component name="m3"/></node>)";

class GroupDispatcherTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    GroupDispatcherTest()
    {
        for (int element = 1; element <= 3; ++element)
        {
            mModel.Float(element, "e" + std::to_string(element), 0.0f).items = {"0", "1", "2", "3", "4"};
            mMarkers.push_back(std::make_unique<SmartComponent>("m" + std::to_string(element)));
            mRegistry.GetComponents()[mMarkers.back()->getName().toStdString()] = mMarkers.back().get();
        }
        mModel.Float(9, "wide", 0.0f).items = {"0", "1", "2", "3", "4", "5"};
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
    }
    ~GroupDispatcherTest() override
    {
        mConnections.clear();
        mAction.reset();
    }

    GroupDispatcher& Build(const std::string& children = kNodes)
    {
        mAction = mBuilder.CreateAction(Parse("<group_dispatcher>" + children + "</group_dispatcher>"),
                                        "group_dispatcher", "groups");
        auto* dispatcher = dynamic_cast<GroupDispatcher*>(mAction.get());
        if (dispatcher == nullptr)
            throw std::runtime_error("no dispatcher");
        for (const char* name : {"SelectGroup", "GroupIsEmpty", "GroupIsNonEmpty"})
        {
            SignalSlotEntry entry;
            dispatcher->GetSignal(name, entry);
            const std::string word(name);
            mConnections.emplace_back(
                boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                    ->connect([this, word](int group) { mHeard.push_back(word + std::to_string(group)); }));
        }
        return *dispatcher;
    }
    void Click(GroupDispatcher& dispatcher, int element)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mEventComponent = mMarkers[static_cast<std::size_t>(element - 1)].get();
        dispatcher.onSmartComponentClicked(mMarkers[static_cast<std::size_t>(element - 1)].get(),
                                           DeclarativeUI::MakeMouseEvent(spec));
    }
    template <class... Args> void Call(GroupDispatcher& dispatcher, const std::string& slot, Args... args)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(dispatcher.GetSlot(slot, entry)) << slot;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }
    juce::uint32 Colour(int element) const
    {
        return mMarkers[static_cast<std::size_t>(element - 1)]->GetBorderPart().GetColour().getARGB();
    }

    ParamModel mModel;
    std::vector<std::unique_ptr<SmartComponent>> mMarkers;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
};

TEST_F(GroupDispatcherTest, ClicksGroupAndUngroupTheirElement)
{
    GroupDispatcher& dispatcher = Build();
    Call(dispatcher, "CurrentGroupNumberChanged", 2);
    Click(dispatcher, 1);
    EXPECT_FLOAT_EQ(mModel.mParams.at(1).value, 0.5f);
    EXPECT_EQ(Colour(1), kSecondGroup);
    EXPECT_THAT(mHeard, ::testing::Contains("GroupIsNonEmpty2"));
    mHeard.clear();
    Click(dispatcher, 1);
    EXPECT_FLOAT_EQ(mModel.mParams.at(1).value, 0.0f);
    EXPECT_THAT(mHeard, ::testing::Contains("GroupIsEmpty2"));
    // With the current group 0 a click ungroups.
    mModel.ChangeIndex(2, 3);
    Call(dispatcher, "CurrentGroupNumberChanged", 0);
    Click(dispatcher, 2);
    EXPECT_EQ(dispatcher.GroupOf(1), 0);
}

TEST_F(GroupDispatcherTest, ClearingRefreshingAndEditMode)
{
    GroupDispatcher& dispatcher = Build();
    mModel.ChangeIndex(1, 1);
    mModel.ChangeIndex(3, 1);
    mHeard.clear();
    Call(dispatcher, "ClearGroupInt", 1);
    EXPECT_EQ(dispatcher.GroupOf(0), 0);
    EXPECT_EQ(dispatcher.GroupOf(2), 0);
    EXPECT_EQ(mHeard.back(), "SelectGroup0");
    mHeard.clear();
    Call(dispatcher, "ClearGroupInt", 1);
    EXPECT_THAT(mHeard, ElementsAre("GroupIsEmpty1", "SelectGroup0"));
    mHeard.clear();
    Call(dispatcher, "RefreshEmptyness");
    EXPECT_THAT(mHeard, ElementsAre("GroupIsEmpty1", "GroupIsEmpty2", "GroupIsEmpty3", "GroupIsEmpty4"));
    // A group past the four is refused.
    mHeard.clear();
    Call(dispatcher, "ClearGroupInt", 7);
    Call(dispatcher, "CurrentGroupNumberChanged", 5);
    EXPECT_TRUE(mHeard.empty());
    std::vector<std::pair<int, int>> changed;
    SignalSlotEntry entry;
    ASSERT_TRUE(dispatcher.GetSignal("GroupChanged", entry));
    boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.mValue)
            ->connect([&](int node, int group) { changed.emplace_back(node, group); });
    Call(dispatcher, "RefreshGroup", 3);
    Call(dispatcher, "RefreshGroup", 0);
    EXPECT_THAT(changed, ElementsAre(std::make_pair(0, 0)));
    Call(dispatcher, "EditModeChanged", 1);
    Call(dispatcher, "CurrentGroupNumberChanged", 1);
    EXPECT_TRUE(mMarkers[0]->isEnabled());
    EXPECT_EQ(Colour(1), 0xffffffffu);
    Call(dispatcher, "EditModeChanged", 0);
    EXPECT_FALSE(mMarkers[0]->isEnabled());
    EXPECT_EQ(Colour(1), kGrey);
}

TEST_F(GroupDispatcherTest, RefusesBadDescriptions)
{
    EXPECT_THAT(ErrorOf([&] { Build(R"(<node name="one"><component name="m1"/></node>)"); }),
                StartsWith("[Group Dispatcher] groups : The node one does not have a parameter "));
    EXPECT_THAT(ErrorOf([&] { Build(R"(<node name="one" param="e1"><component name="ghost"/></node>)"); }),
                StartsWith("[Group Dispatcher] groups : Child component ghost of node one does not exist."));
    EXPECT_THAT(ErrorOf([&] { Build(R"(<node name="wide" param="wide"><component name="m1"/></node>)"); }),
                StartsWith("[Group Dispatcher] groups : a node parameter has more than 5 values"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

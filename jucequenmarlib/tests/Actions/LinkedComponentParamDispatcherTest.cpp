// The linked-component parameter dispatcher on a family of three gains: how
// linked members follow the master in each mode, written or signalled, and
// the descriptions it refuses.

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/LinkedComponentParamDispatcher.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::StartsWith;

class LinkedComponentParamDispatcherTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    LinkedComponentParamDispatcherTest()
    {
        for (int member = 1; member <= 3; ++member)
            mModel.Float(member, "Gain" + std::to_string(member) + "_L", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
    }
    ~LinkedComponentParamDispatcherTest() override
    {
        mConnection.disconnect();
        mAction.reset();
    }

    LinkedComponentParamDispatcher& Build(const std::string& attributes)
    {
        Node& element =
            Parse(R"(<linkedcompparamdispatcher param_prefix="Gain" param_suffix="_L" params_count="3" )" +
                  attributes + "/>");
        mAction = mBuilder.CreateAction(element, "linkedcompparamdispatcher", "links");
        auto* dispatcher = dynamic_cast<LinkedComponentParamDispatcher*>(mAction.get());
        if (dispatcher == nullptr)
            throw std::runtime_error("no dispatcher");
        SignalSlotEntry entry;
        if (!dispatcher->GetSignal(LinkedComponentParamDispatcher::kUpdateSignal, entry))
            throw std::runtime_error("no signal");
        mConnection = boost::any_cast<boost::signals2::signal<void(int, float)>*>(entry.mValue)
                          ->connect([this](int id, float value) { mEmitted.emplace_back(id, value); });
        return *dispatcher;
    }
    /// Member 1 master at 0.5, member 2 linked at 0.2.
    LinkedComponentParamDispatcher& Linked(const std::string& attributes)
    {
        mModel.mParams.at(1).value = 0.5f;
        mModel.mParams.at(2).value = 0.2f;
        LinkedComponentParamDispatcher& dispatcher = Build(attributes);
        dispatcher.SetStatus(0, LinkedComponentParamDispatcher::kMaster);
        dispatcher.SetStatus(1, LinkedComponentParamDispatcher::kLinked);
        return dispatcher;
    }
    float Value(int id) const { return mModel.mParams.at(id).value; }

    ParamModel mModel;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    boost::signals2::connection mConnection;
    std::vector<std::pair<int, float>> mEmitted;
};

TEST_F(LinkedComponentParamDispatcherTest, LinkedMembersFollowTheMaster)
{
    const struct
    {
        std::string attributes;
        float afterMove;
    } cases[] = {{"", 0.3f},
                 {R"(keep_diff="1")", 0.3f},
                 {R"(absolute_link="1")", 0.6f},
                 {R"(absolute_link="1" keep_diff="1")", 0.6f}};
    for (const auto& entry : cases)
    {
        LinkedComponentParamDispatcher& dispatcher = Linked(entry.attributes);
        dispatcher.MasterChanged(1, 0.6f);
        EXPECT_NEAR(Value(2), entry.afterMove, 1e-6f) << entry.attributes;
        // Unlinked members stay.
        EXPECT_FLOAT_EQ(Value(3), 0.0f);
    }
    // Pushed past the bounds a member stays at the bound; a member there already is not written.
    LinkedComponentParamDispatcher& dispatcher = Linked("");
    mModel.ClearWrites();
    dispatcher.MasterChanged(1, 0.0f);
    EXPECT_FLOAT_EQ(Value(2), 0.0f);
    dispatcher.MasterChanged(1, 0.0f);
    EXPECT_EQ(mModel.mParams.at(2).writes.size(), 1u);
    // Only the master drives.
    dispatcher.MasterChanged(2, 0.9f);
    EXPECT_FLOAT_EQ(Value(2), 0.0f);
}

TEST_F(LinkedComponentParamDispatcherTest, InSignalModeTheValuesAreEmittedNotWritten)
{
    const struct
    {
        std::string attributes;
        float second;
    } cases[] = {{R"(keep_diff="1")", 0.4f}, {"", 0.3f}};
    for (const auto& entry : cases)
    {
        mEmitted.clear();
        LinkedComponentParamDispatcher& dispatcher = Linked(R"(update-mode="signal" )" + entry.attributes);
        mModel.ClearWrites();
        dispatcher.MasterChanged(1, 0.6f);
        dispatcher.MasterChanged(1, 0.7f);
        ASSERT_EQ(mEmitted.size(), 2u);
        EXPECT_EQ(mEmitted[0].first, 2);
        EXPECT_NEAR(mEmitted[0].second, 0.3f, 1e-6f);
        EXPECT_NEAR(mEmitted[1].second, entry.second, 1e-6f) << entry.attributes;
        EXPECT_TRUE(mModel.mParams.at(2).writes.empty());
    }
}

TEST_F(LinkedComponentParamDispatcherTest, LinksChangeThroughTheStatusSlot)
{
    LinkedComponentParamDispatcher& dispatcher = Build("");
    // No master yet: nothing follows.
    dispatcher.SetStatus(1, LinkedComponentParamDispatcher::kLinked);
    dispatcher.MasterChanged(1, 0.4f);
    EXPECT_FLOAT_EQ(Value(2), 0.0f);
    SignalSlotEntry entry;
    ASSERT_TRUE(dispatcher.GetSlot("LinkedComponentParamDispatcherStatus", entry));
    auto status = boost::any_cast<std::function<void(int, int)>>(entry.mValue);
    status(2, LinkedComponentParamDispatcher::kMaster);
    status(1, LinkedComponentParamDispatcher::kUnlinked);
    status(7, LinkedComponentParamDispatcher::kLinked);
    status(0, 2);
    EXPECT_EQ(dispatcher.GetMaster(), 3);
    EXPECT_TRUE(dispatcher.GetLinked().empty());
    EXPECT_THAT(ErrorOf(
                    [&]
                    {
                        mBuilder.CreateAction(Parse(R"(<linkedcompparamdispatcher params_count="3"/>)"),
                                              "linkedcompparamdispatcher", "links");
                    }),
                StartsWith("[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix"));
    EXPECT_THAT(ErrorOf(
                    [&]
                    {
                        mBuilder.CreateAction(Parse(R"(<linkedcompparamdispatcher param_prefix="Gain"/>)"),
                                              "linkedcompparamdispatcher", "links");
                    }),
                StartsWith("[LINKED COMPONENT PARAM DISPATCHER] Missing attribute params_count"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

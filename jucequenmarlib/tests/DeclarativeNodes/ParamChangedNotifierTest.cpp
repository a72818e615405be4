// The parameter-change notifier: bound through the registry's controller
// generator, one "oneParamChanged" per burst of changes.

#include <gmock/gmock.h>

#include "NodeTestSupport.h"
#include "../DeclarativeBinding/FakeParameterController.h"
#include "Editor/Builder/Nodes/ParamChangedNotifier.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/Slots.h"
#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessages;

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

class Counter : public Slots
{
public:
    Counter()
    {
        RegisterSlot<>("Count", std::function<void()>([this] { ++mCount; }));
    }
    ~Counter() override { EndConnections(); }
    int mCount = 0;
};

class ParamChangedNotifierTest : public NodeBuilderTest
{
protected:
    ParamChangedNotifierTest() { mRegistry.SetParamControllerGenerator(&mGenerator); }

    JuceQuenmarLib::Testing::FakeControllerGenerator mGenerator;
};

TEST_F(ParamChangedNotifierTest, IsBoundToItsParametersWithItsInterval)
{
    BuildActions(R"(<actions>
        <param_changed_notifier title="slow" param="7"/>
        <param_changed_notifier title="quick" param="8" timer-interval="20.9"/>
      </actions>)");
    auto* slow = dynamic_cast<ParamChangedNotifier*>(mRegistry.GetActions().at("slow"));
    auto* quick = dynamic_cast<ParamChangedNotifier*>(mRegistry.GetActions().at("quick"));
    ASSERT_NE(slow, nullptr);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(slow->GetIntervalMs(), 1500);
    EXPECT_EQ(quick->GetIntervalMs(), 20);
    EXPECT_THAT(mGenerator.mCreated, ::testing::ElementsAre(7, 8));
    EXPECT_EQ(quick->GetParamIdFromIdx(0), 8);
}

TEST_F(ParamChangedNotifierTest, SignalsOncePerBurstOfChanges)
{
    constexpr int kIntervalMs = 40;
    ParamChangedNotifier notifier("n", &mGenerator, {1, 2}, kIntervalMs);
    Counter counter;
    ASSERT_TRUE(SignalConnector(notifier, counter).Connect(ParamChangedNotifier::kSignalName, "Count"));

    notifier.UpdateViewFromModel(1);
    notifier.UpdateViewFromModel(2);
    notifier.UpdateViewFromModel(1);
    EXPECT_EQ(counter.mCount, 1);
    EXPECT_TRUE(notifier.IsQuiet());
    PumpMessages(kIntervalMs * 5);
    EXPECT_FALSE(notifier.IsQuiet());
    notifier.UpdateViewFromModel(2);
    EXPECT_EQ(counter.mCount, 2);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing

// The host-call bridge: edits and restarts made on the GUI's thread reach the
// host on its own UI thread while an editor is open.

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "wrapperlib/src/GUI/HostCallBridge.h"

namespace Quenmar::WrapperLib
{
namespace
{

using namespace Steinberg;

/// A host's component handler that records each call with its thread.
class RecordingHandler : public Vst::IComponentHandler
{
public:
    struct Call
    {
        std::string mWhat;
        Vst::ParamID mId = 0;
        double mValue = 0.0;
        std::thread::id mThread;
    };

    tresult PLUGIN_API beginEdit(Vst::ParamID id) override { return Record("begin", id, 0.0); }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        return Record("perform", id, value);
    }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override { return Record("end", id, 0.0); }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        return Record("restart", static_cast<Vst::ParamID>(flags), 0.0);
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }

private:
    tresult Record(const char* what, Vst::ParamID id, double value)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back({what, id, value, std::this_thread::get_id()});
        return kResultOk;
    }
    std::mutex mMutex;
    std::vector<Call> mCalls;
};

class HostCallBridgeTest : public ::testing::Test
{
protected:
    HostCallBridgeTest() { mBridge->SetHostHandler(&mHost); }
    ~HostCallBridgeTest() override { mBridge->SetHostHandler(nullptr); }

    /// A gesture as the GUI makes it, from another thread (the message thread).
    void GestureFromGuiThread(Vst::ParamID id)
    {
        std::thread gui(
            [this, id]
            {
                mBridge->beginEdit(id);
                mBridge->performEdit(id, 0.25);
                mBridge->performEdit(id, 0.75);
                mBridge->endEdit(id);
                mBridge->restartComponent(Vst::kParamValuesChanged);
            });
        gui.join();
    }

    RecordingHandler mHost;
    IPtr<HostCallBridge> mBridge = owned(new HostCallBridge());
};

TEST_F(HostCallBridgeTest, WithoutAnEditorCallsReachTheHostAtOnce)
{
    GestureFromGuiThread(7);
    const auto calls = mHost.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_NE(calls[0].mThread, std::this_thread::get_id());
    EXPECT_EQ(mBridge->GetQueuedCount(), 0u);
}

TEST_F(HostCallBridgeTest, WhileAnEditorIsOpenTheGestureIsDeliveredInOrderOnTheHostUiThread)
{
    mBridge->BeginDeferring(); // the host's UI thread: this one
    GestureFromGuiThread(7);
    EXPECT_TRUE(mHost.Calls().empty());
    EXPECT_EQ(mBridge->GetQueuedCount(), 5u);

    mBridge->onTimer(); // the host's run loop
    const auto calls = mHost.Calls();
    ASSERT_EQ(calls.size(), 5u);
    const char* expected[] = {"begin", "perform", "perform", "end", "restart"};
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        EXPECT_EQ(calls[i].mWhat, expected[i]);
        EXPECT_EQ(calls[i].mThread, std::this_thread::get_id());
    }
    EXPECT_DOUBLE_EQ(calls[1].mValue, 0.25);
    EXPECT_DOUBLE_EQ(calls[2].mValue, 0.75);
    EXPECT_EQ(calls[4].mId, static_cast<Vst::ParamID>(Vst::kParamValuesChanged));
}

TEST_F(HostCallBridgeTest, CallsOnTheHostUiThreadGoStraightThroughAndClosingFlushes)
{
    mBridge->BeginDeferring();
    mBridge->performEdit(3, 0.5); // the host's own thread
    EXPECT_EQ(mHost.Calls().size(), 1u);
    GestureFromGuiThread(4);
    mBridge->EndDeferring(); // the editor closes: what is queued still goes out, here
    EXPECT_EQ(mHost.Calls().size(), 6u);
    GestureFromGuiThread(5); // closed: straight through again
    EXPECT_EQ(mHost.Calls().size(), 11u);
}

TEST_F(HostCallBridgeTest, DroppedCallsOfAGoneCallerAreNeverDelivered)
{
    mBridge->BeginDeferring();
    int delivered = 0;
    int tag = 0;
    int otherTag = 0;
    std::thread gui(
        [&]
        {
            mBridge->Post([&] { ++delivered; }, &tag);
            mBridge->Post([&] { delivered += 10; }, &otherTag);
        });
    gui.join();
    mBridge->Drop(&tag);
    mBridge->Flush();
    EXPECT_EQ(delivered, 10);
}

TEST_F(HostCallBridgeTest, ADeliveryMayQueueMoreFromInsideTheTimer)
{
    mBridge->BeginDeferring();
    int delivered = 0;
    std::thread gui(
        [&]
        {
            mBridge->Post(
                [&]
                {
                    ++delivered;
                    std::thread again([&] { mBridge->Post([&] { ++delivered; }); });
                    again.join();
                });
        });
    gui.join();
    mBridge->onTimer();
    EXPECT_EQ(delivered, 2);
}

TEST_F(HostCallBridgeTest, AnswersForItsOwnInterfacesAndForwardsOthersToTheHost)
{
    void* object = nullptr;
    EXPECT_EQ(mBridge->queryInterface(Linux::ITimerHandler::iid, &object), kResultOk);
    EXPECT_EQ(object, static_cast<Linux::ITimerHandler*>(mBridge.get()));
    mBridge->release();
    EXPECT_EQ(mBridge->queryInterface(Vst::IComponentHandler2::iid, &object), kNoInterface);
    mBridge->SetHostHandler(nullptr);
    EXPECT_EQ(mBridge->performEdit(1, 0.5), kResultFalse);
}

} // namespace
} // namespace Quenmar::WrapperLib

#include "wrapperlib/src/Params/GuiParamController.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/IParamManager.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Quenmar::WrapperLib;
using Quenmar::WrapperLib::Testing::LogCapture;

namespace
{
struct Call
{
    ParamId id;
    float value;
    int origin;
};

class RecordingListener : public IParamListener
{
public:
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override
    {
        calls.push_back({id, value.IsFloat() ? value.GetFloat() : -1.0f, origin});
        if (onCall)
            onCall();
    }
    std::vector<Call> calls;
    std::function<void()> onCall;
};

InternalParam MakeParam(ParamId id, ParameterNotifier& notifier)
{
    return InternalParam(id, "Cutoff", false, nullptr, "Hz", 0.5f, &notifier);
}
} // namespace

TEST(ParameterNotifierTest, NotifyModes)
{
    struct Step
    {
        ParamValue value;
        NotifyMode mode;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        size_t calls;
    };
    const uint8_t data[3] = {1, 2, 3};
    const Case cases[] = {
        {"same float twice, if changed", {{0.3f, NotifyMode::IfChanged}, {0.3f, NotifyMode::IfChanged}}, 1},
        {"never then if changed", {{0.3f, NotifyMode::Never}, {0.3f, NotifyMode::IfChanged}}, 1},
        {"always, same value", {{0.0f, NotifyMode::Always}, {0.0f, NotifyMode::Always}}, 2},
        {"unchanged initial value", {{0.0f, NotifyMode::IfChanged}}, 0},
        {"data counts as changed",
         {{ParamValue(data, 3), NotifyMode::IfChanged}, {ParamValue(data, 3), NotifyMode::IfChanged}},
         2},
        {"never", {{0.7f, NotifyMode::Never}}, 0},
    };
    for (const Case& c : cases)
    {
        ParameterNotifier notifier;
        RecordingListener listener;
        InternalParam param = MakeParam(7, notifier);
        notifier.AddListener(&listener, 7, false);
        for (const Step& step : c.steps)
        {
            ParamValue value = step.value;
            EXPECT_TRUE(param.SetValue(std::move(value), 20, step.mode));
            EXPECT_TRUE(value.IsFloat()) << "the caller's value is left as float 0";
        }
        EXPECT_EQ(listener.calls.size(), c.calls) << c.what;
    }
}

TEST(ParameterNotifierTest, NaNIsRefusedWhereValuesEnter)
{
    LogCapture log;
    ParameterNotifier notifier;
    RecordingListener listener;
    InternalParam param = MakeParam(3, notifier);
    notifier.AddListener(&listener, 3, false);
    ASSERT_TRUE(param.SetValue(ParamValue(0.25f), 20, NotifyMode::Always));
    EXPECT_FALSE(param.SetValue(ParamValue(std::numeric_limits<float>::quiet_NaN()), 20, NotifyMode::Always));
    EXPECT_EQ(param.GetValue().GetFloat(), 0.25f);
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_TRUE(log.Contains("not a number"));
    // The parameter can still move afterwards.
    EXPECT_TRUE(param.SetValue(ParamValue(0.5f), 20, NotifyMode::IfChanged));
    EXPECT_EQ(listener.calls.size(), 2u);
}

TEST(ParameterNotifierTest, ListenersGetIdValueAndOrigin)
{
    ParameterNotifier notifier;
    RecordingListener a;
    RecordingListener b;
    notifier.AddListener(&a, 5, false);
    notifier.AddListener(&b, 5, false);
    notifier.AddListener(&a, 5, false); // once only
    EXPECT_EQ(notifier.GetListenerCount(5, false), 2u);
    notifier.NotifyListeners(5, ParamValue(0.75f), 13);
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0].id, 5u);
    EXPECT_EQ(a.calls[0].value, 0.75f);
    EXPECT_EQ(a.calls[0].origin, 13);
    EXPECT_EQ(b.calls.size(), 1u);
    notifier.NotifyListeners(6, ParamValue(0.1f), 13);
    EXPECT_EQ(a.calls.size(), 1u);
}

TEST(ParameterNotifierTest, SlotsAreSeparateAndPendingWaitsForCommit)
{
    ParameterNotifier notifier;
    RecordingListener slot1;
    RecordingListener pending;
    const ParamId id1 = MakeParamId(1, 4);
    notifier.AddListener(&slot1, id1, false);
    notifier.AddListener(&pending, MakeParamId(2, 4), true);
    notifier.NotifyListeners(4, ParamValue(0.5f), 2);
    EXPECT_TRUE(slot1.calls.empty());
    notifier.NotifyListeners(id1, ParamValue(0.5f), 2);
    EXPECT_EQ(slot1.calls.size(), 1u);

    notifier.NotifyListeners(MakeParamId(2, 4), ParamValue(0.5f), 2);
    EXPECT_TRUE(pending.calls.empty());
    notifier.CommitPendingListeners(1); // another slot: nothing changes
    notifier.NotifyListeners(MakeParamId(2, 4), ParamValue(0.5f), 2);
    EXPECT_TRUE(pending.calls.empty());
    notifier.CommitPendingListeners(2);
    notifier.NotifyListeners(MakeParamId(2, 4), ParamValue(0.5f), 2);
    EXPECT_EQ(pending.calls.size(), 1u);
}

TEST(ParameterNotifierTest, RemovingTwiceLogsTheSecondTime)
{
    LogCapture log;
    ParameterNotifier notifier;
    RecordingListener listener;
    notifier.AddListener(&listener, 9, true);
    notifier.RemoveListener(9, &listener); // found in the pending map
    EXPECT_FALSE(listener.IsRegisteredOn(9));
    EXPECT_TRUE(log.Lines().empty());
    notifier.RemoveListener(9, &listener);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].mCategory, "internal");
    EXPECT_EQ(log.Lines()[0].mLevel, ParamsLog::kWarning);
    EXPECT_NE(log.Lines()[0].mText.find("Param 9:could not find listener to remove "), std::string::npos);
    EXPECT_NE(log.Lines()[0].mText.find("[RemoveListener] "), std::string::npos);
}

TEST(ParameterNotifierTest, ListenerRemovedDuringARoundIsNotCalledAfterwards)
{
    // Whichever of the two runs first removes the other: exactly one call.
    ParameterNotifier notifier;
    RecordingListener first;
    RecordingListener second;
    first.onCall = [&] { notifier.RemoveListener(1, &second); };
    second.onCall = [&] { notifier.RemoveListener(1, &first); };
    notifier.AddListener(&first, 1, false);
    notifier.AddListener(&second, 1, false);
    notifier.NotifyListeners(1, ParamValue(0.5f), 2);
    EXPECT_EQ(first.calls.size() + second.calls.size(), 1u);
}

TEST(ParameterNotifierTest, ListenerDestroyedDuringARoundIsNotCalled)
{
    ParameterNotifier notifier;
    auto victim = std::make_unique<RecordingListener>();
    auto killer = std::make_unique<RecordingListener>();
    RecordingListener* victimPtr = victim.get();
    RecordingListener* killerPtr = killer.get();
    size_t victimCalls = 0;
    victim->onCall = [&]
    {
        ++victimCalls;
        killer.reset(); // the killer goes instead
    };
    killer->onCall = [&] { victim.reset(); };
    notifier.AddListener(victimPtr, 1, false);
    notifier.AddListener(killerPtr, 1, false);
    notifier.NotifyListeners(1, ParamValue(0.5f), 2); // must not touch a destroyed listener
    EXPECT_TRUE((victim == nullptr) != (killer == nullptr));
    EXPECT_EQ(notifier.GetListenerCount(1, false), 1u);
}

TEST(ParameterNotifierTest, ListenerAddedDuringARoundWaitsForTheNext)
{
    ParameterNotifier notifier;
    RecordingListener late;
    RecordingListener adder;
    adder.onCall = [&] { notifier.AddListener(&late, 1, false); };
    notifier.AddListener(&adder, 1, false);
    notifier.NotifyListeners(1, ParamValue(0.5f), 2);
    EXPECT_TRUE(late.calls.empty());
    notifier.NotifyListeners(1, ParamValue(0.5f), 2);
    EXPECT_EQ(late.calls.size(), 1u);
}

TEST(ParameterNotifierTest, ListenerRemovedAndNotifiedAgainInANestedRoundOnAnotherId)
{
    // A listener removed from id 1 during a round stays registered on id 2.
    ParameterNotifier notifier;
    RecordingListener both;
    RecordingListener trigger;
    trigger.onCall = [&]
    {
        notifier.RemoveListener(1, &both);
        notifier.NotifyListeners(2, ParamValue(0.1f), 3);
    };
    notifier.AddListener(&trigger, 1, false);
    notifier.AddListener(&both, 2, false);
    notifier.AddListener(&both, 1, false);
    notifier.NotifyListeners(1, ParamValue(0.5f), 2);
    ASSERT_FALSE(both.calls.empty());
    EXPECT_EQ(both.calls.back().id, 2u);
}

TEST(ParameterNotifierTest, DestroyedListenerUnregistersItself)
{
    ParameterNotifier notifier;
    {
        RecordingListener listener;
        notifier.AddListener(&listener, 1, false);
        notifier.AddListener(&listener, MakeParamId(1, 2), true);
    }
    EXPECT_EQ(notifier.GetListenerCount(1, false), 0u);
    EXPECT_EQ(notifier.GetListenerCount(MakeParamId(1, 2), true), 0u);
}

TEST(ParameterNotifierTest, ClearMakesLaterRemovalsHarmless)
{
    LogCapture log;
    auto listener = std::make_unique<RecordingListener>();
    {
        ParameterNotifier notifier;
        notifier.AddListener(listener.get(), 1, false);
        notifier.AddListener(listener.get(), 2, true);
        notifier.Clear();
        EXPECT_EQ(listener->GetRegistrationCount(), 0u);
        notifier.RemoveListener(1, listener.get());
        notifier.NotifyListeners(1, ParamValue(0.5f), 2);
    }
    listener.reset(); // the notifier is gone; the listener must not touch it
    EXPECT_TRUE(log.Lines().empty()) << log.All();
}

TEST(ParameterNotifierTest, NotifierDestroyedFirstLeavesListenersSafe)
{
    RecordingListener listener;
    {
        ParameterNotifier notifier;
        notifier.AddListener(&listener, 1, false);
    }
    EXPECT_EQ(listener.GetRegistrationCount(), 0u);
}

namespace
{
class FakeParamManager : public IParamManager
{
public:
    explicit FakeParamManager(ParameterNotifier& notifier) : mNotifier(notifier) {}
    int RegisterController(ParamId id, IParamListener* listener) override
    {
        if (id != kInvalidParamId)
            mNotifier.AddListener(listener, id, false);
        return mNextOrigin++;
    }
    void UnregisterController(ParamId id, IParamListener* listener) override
    {
        ++unregistered;
        if (id != kInvalidParamId)
            mNotifier.RemoveListener(id, listener);
    }
    int unregistered = 0;

private:
    ParameterNotifier& mNotifier;
    int mNextOrigin = 13;
};

class TestController : public GuiParamController
{
public:
    using GuiParamController::GuiParamController;
    void OnParamChanged(const ParamValue& value) override { changed.push_back(value.GetFloat()); }
    void OnParamChangedKind6(const ParamValue& value) override { kind6.push_back(value.GetFloat()); }
    std::vector<float> changed;
    std::vector<float> kind6;
};
} // namespace

TEST(ParameterNotifierTest, GuiControllerIgnoresItsOwnOriginAndOtherIds)
{
    LogCapture log;
    ParameterNotifier notifier;
    FakeParamManager manager(notifier);
    {
        TestController a(manager, 4, nullptr);
        TestController b(manager, 4, nullptr);
        EXPECT_NE(a.GetOrigin(), b.GetOrigin());
        notifier.NotifyListeners(4, ParamValue(0.2f), a.GetOrigin());
        EXPECT_TRUE(a.changed.empty());
        EXPECT_EQ(b.changed, std::vector<float>{0.2f});
        notifier.NotifyListeners(4, ParamValue(0.3f), OriginCode(ChangeOrigin::kNotifyOnly));
        EXPECT_EQ(a.kind6, std::vector<float>{0.3f});
        a.ParamChangedNotification(5, ParamValue(0.9f), 2);
        EXPECT_TRUE(a.changed.empty());
    }
    EXPECT_EQ(manager.unregistered, 2);
    EXPECT_EQ(notifier.GetListenerCount(4, false), 0u);
    EXPECT_TRUE(log.Lines().empty()) << log.All();
}

TEST(ParameterNotifierTest, AFailingListenerIsLoggedAndTheOthersStillHear)
{
    struct Throwing : IParamListener
    {
        void ParamChangedNotification(ParamId, const ParamValue&, int) override
        {
            ++calls;
            throw std::runtime_error("Unknown character or missing operator");
        }
        int calls = 0;
    };
    struct ThrowingAnything : IParamListener
    {
        void ParamChangedNotification(ParamId, const ParamValue&, int) override { throw 42; }
    };
    ParameterNotifier notifier;
    Throwing throwing;
    ThrowingAnything anything;
    RecordingListener recording;
    notifier.AddListener(&throwing, 7, false);
    notifier.AddListener(&anything, 7, false);
    notifier.AddListener(&recording, 7, false);
    InternalParam param = MakeParam(7, notifier);

    LogCapture log;
    EXPECT_NO_THROW(param.SetValue(ParamValue(0.25f), 2, NotifyMode::Always));
    EXPECT_EQ(throwing.calls, 1);
    ASSERT_EQ(recording.calls.size(), 1u);
    EXPECT_FALSE(notifier.IsBusy());
    EXPECT_TRUE(log.Contains("Unknown character or missing operator")) << log.All();
    EXPECT_EQ(log.Count("Param 7: a listener failed on a change"), 2u) << log.All();
    // The next round runs as usual.
    param.SetValue(ParamValue(0.5f), 2, NotifyMode::Always);
    EXPECT_EQ(recording.calls.size(), 2u);
}

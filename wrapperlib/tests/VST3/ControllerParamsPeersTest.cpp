// The parameter manager alone, built on fakes of the undo history, the
// preset's edited mark, the mappings and the host: what an edit records,
// whom it notifies and which host or engine call it makes, by origin.
#include "tests/VST3/ParamsFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
class FakeUndo : public IParamsUndo
{
public:
    explicit FakeUndo(std::vector<Call>& calls) : mCalls(calls) {}
    void RecordParameterChange(int, ParamId id, const ParamValue& newValue, const ParamDescriptor&) override
    {
        mCalls.push_back({"undo", id, newValue.IsFloat() ? newValue.GetFloat() : -1.0f});
        // The history needs the value from before the edit.
        mOldValues.push_back(mReadValue ? mReadValue(id) : -1.0f);
    }
    void BeginGesture(int, ParamId id) override { mCalls.push_back({"undo-begin", id, 0.0f}); }
    void EndGesture(int, ParamId id) override { mCalls.push_back({"undo-end", id, 0.0f}); }
    bool IsReplaying() const override { return false; }

    std::function<float(ParamId)> mReadValue;
    std::vector<float> mOldValues;

private:
    std::vector<Call>& mCalls;
};

class FakeEditMark : public IParamsEditMark
{
public:
    explicit FakeEditMark(std::vector<Call>& calls) : mCalls(calls) {}
    void MarkPresetModifiedByEdit(int, ParamId id, const ParamValue& value, const BaseParameter&,
                                  const ParamDescriptor&, uint32_t) override
    {
        mCalls.push_back({"mark", id, value.GetFloat()});
    }
    void OnMidiChannelEdit(int, ParamId) override {}

private:
    std::vector<Call>& mCalls;
};

class ControllerParamsPeers : public ::testing::Test
{
protected:
    ControllerParamsPeers()
    {
        mUndo.mReadValue = [this](ParamId id) { return mParams.GetParamFloatValue(id); };
        mListenerOrigin = mParams.RegisterController(kHostId, &mListener);
        mParams.RegisterController(kInternalId, &mListener);
    }
    ~ControllerParamsPeers() override
    {
        mHost.GetNotifier().RemoveListener(kHostId, &mListener);
        mHost.GetNotifier().RemoveListener(kInternalId, &mListener);
    }

    std::vector<std::string> Kinds() const { return KindsOf(mCalls); }

    std::vector<Call> mCalls;
    FakeUndo mUndo{mCalls};
    FakeEditMark mEditMark{mCalls};
    FakeMappings mMappings{mCalls};
    FakeHost mHost{mCalls};
    RecordingListener mListener{mCalls};
    ControllerParams mParams{mUndo, mEditMark, mMappings, mHost};
    int mListenerOrigin = 0;
};

TEST_F(ControllerParamsPeers, AnEditorsEditIsRecordedMarkedNotifiedMappedAndSentToTheHost)
{
    ASSERT_TRUE(mParams.SetParamValue(mListenerOrigin, kHostId, ParamValue(0.75f)));

    const std::vector<std::string> expected{"undo", "mark", "gui", "mappings", "host-edit"};
    EXPECT_EQ(Kinds(), expected);
    for (const Call& call : mCalls)
    {
        EXPECT_EQ(call.id, kHostId) << call.what;
        EXPECT_FLOAT_EQ(call.value, 0.75f) << call.what;
    }
    ASSERT_EQ(mUndo.mOldValues.size(), 1u);
    EXPECT_FLOAT_EQ(mUndo.mOldValues[0], 0.5f);
    EXPECT_FLOAT_EQ(mParams.GetParamFloatValue(kHostId), 0.75f);
}

TEST_F(ControllerParamsPeers, EachOriginReachesItsOwnListOfPeers)
{
    struct Case
    {
        ChangeOrigin origin;
        ParamId id;
        bool stored;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        // The host already knows its own automation: no edit goes back to it.
        {ChangeOrigin::kHost, kHostId, true, {"undo", "mark", "gui", "mappings"}},
        {ChangeOrigin::kSilent, kHostId, true, {"mark", "mappings"}},
        {ChangeOrigin::kPreset, kHostId, true, {"mark", "mappings"}},
        {ChangeOrigin::kProgram, kHostId, true, {"undo", "mark", "gui", "mappings", "host-edit"}},
        {ChangeOrigin::kMapping, kHostId, true, {"mark", "gui", "mappings"}},
        {ChangeOrigin::kNotifyOnly, kHostId, false, {"undo", "mark", "gui"}},
        // A one-shot change is a whole host gesture of its own.
        {ChangeOrigin::kOneShot,
         kHostId,
         true,
         {"host-begin", "undo", "mark", "gui", "mappings", "host-edit", "host-end"}},
        // Internal parameters go to the engine, never to the host.
        {ChangeOrigin::kProgram, kInternalId, true, {"undo", "mark", "gui", "mappings", "engine"}},
        {ChangeOrigin::kEngine, kInternalId, true, {"undo", "mark", "gui", "mappings"}},
    };
    // A new value for each case, all inside 0..1.
    constexpr float kStep = 0.05f;
    float value = 0.1f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("origin " + std::to_string(OriginCode(c.origin)) + " id " + std::to_string(c.id));
        mCalls.clear();
        const float before = mParams.GetParamFloatValue(c.id);
        value += kStep;
        mParams.SetParamValue(OriginCode(c.origin), c.id, ParamValue(value));
        EXPECT_EQ(Kinds(), c.calls);
        EXPECT_FLOAT_EQ(mParams.GetParamFloatValue(c.id), c.stored ? value : before);
    }
}

TEST_F(ControllerParamsPeers, NothingReachesTheHostBeforeInitializeOrWhileTerminating)
{
    for (const auto& [initialized, terminating] : {std::pair{false, false}, std::pair{true, true}})
    {
        mHost.mState.initialized = initialized;
        mHost.mState.terminating = terminating;
        mCalls.clear();
        mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), kHostId,
                              ParamValue(initialized ? 0.2f : 0.3f));
        const std::vector<std::string> expected{"undo", "mark", "gui", "mappings"};
        EXPECT_EQ(Kinds(), expected);
    }
}

TEST_F(ControllerParamsPeers, AGestureOpensAndClosesInTheHistoryAndTheHost)
{
    constexpr int kEditor = OriginCode(ChangeOrigin::kHost);
    mParams.BeginEdit(kEditor, kHostId);
    EXPECT_EQ(mParams.GetOpenHostGesture(), static_cast<int32_t>(kHostId));
    mParams.EndEdit(kEditor, kHostId);
    EXPECT_EQ(mParams.GetOpenHostGesture(), -1);
    // Internal parameters have no host gesture.
    mParams.BeginEdit(kEditor, kInternalId);
    const std::vector<std::string> expected{"undo-begin", "host-begin", "undo-end", "host-end", "undo-begin"};
    EXPECT_EQ(Kinds(), expected);
}

TEST_F(ControllerParamsPeers, AValueOfTheWrongKindReachesNoListenerHostOrEngine)
{
    const uint8_t bytes[4] = {1, 2, 3, 4};
    for (const ParamId id : {kHostId, kInternalId})
        EXPECT_FALSE(
            mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(bytes, sizeof bytes)));
    EXPECT_FLOAT_EQ(mParams.GetParamFloatValue(kHostId), 0.5f);
    for (const Call& call : mCalls)
        EXPECT_EQ(call.what, "undo");
}

} // namespace

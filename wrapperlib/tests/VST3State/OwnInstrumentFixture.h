#pragma once

// A front end initialised over a small instrument of the test's own, with the
// undo history's clock in the test's hands, and the parameter helpers the
// tests over it share.

#include "resources/Resources.h"
#include "wrapperlib/tests/VST3/BrowserPopulation.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/tests/VST3/NamedHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace Quenmar::WrapperLib::Testing
{

/// Controller: the test's BaseController; ResourcesOf: the folder of the
/// test's descriptions, made at its first call (before anything reads them).
template <class Controller, const std::string& (*ResourcesOf)()>
class OwnInstrumentFixture : public ::testing::Test
{
protected:
    static constexpr int kEditorSource = OriginCode(ChangeOrigin::kFirstRegistered);
    static constexpr int64_t kOneSecond = 1'000'000'000LL;

    void SetUp() override
    {
        // The user folders are set before anything reads them.
        const std::string& resources = ResourcesOf();
        Resources::GetInstance().AddNewResourcesPath(resources);
        mHost = new NamedHost();
        mController = new Controller();
        ASSERT_EQ(mController->initialize(mHost), Steinberg::kResultOk);
        Testing::WaitForBrowserPopulation(*mController);
        // 10 s after the real clock, away from the start's recording blackout.
        mNow = std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count() +
               10 * kOneSecond;
        mController->GetUndoHistory().SetClock([this] { return mNow; });
        // What construction queued (a first-message log line) runs now, not
        // beside a test that replaces the log.
        PluginMessageThread::WaitForPostedWork();
    }
    void TearDown() override
    {
        mController->terminate();
        mController->release();
        mHost->release();
    }

    /// The id of a parameter of an instrument in a slot, by name.
    ParamId Id(const std::string& name, uint32_t slot = 0, uint32_t instrument = 5) const
    {
        const auto index = GetParamIdFromName(instrument, name);
        EXPECT_TRUE(index.has_value()) << name;
        return index ? MakeParamId(slot, *index) : kInvalidParamId;
    }
    bool Set(ParamId id, float value, int source = kEditorSource)
    {
        ScopedMessageThreadAccess access;
        return mController->SetParamValue(source, id, ParamValue(value));
    }
    float Get(ParamId id) const
    {
        ScopedMessageThreadAccess access;
        return mController->GetParamFloatValue(id);
    }

    NamedHost* mHost = nullptr;
    Controller* mController = nullptr;
    int64_t mNow = 0;
};

} // namespace Quenmar::WrapperLib::Testing

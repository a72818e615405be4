#pragma once

// A plug-in instance over the instrument's real description file and an
// engine host double, initialised the way a host does it.

#include "tests/VST3/FakeEngineHost.h"
#include "wrapperlib/tests/VST3/BrowserPopulation.h"
#include "wrapperlib/tests/VST3/NamedHost.h"

#include "resources/Resources.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>

namespace Quenmar::WrapperLib::Testing
{

inline std::string SourceResources()
{
    return std::string(TARVEX_SOURCE_DIR) + "/resources";
}

/// The instance with its engine host replaced by a FakeEngineHost.
class TestController : public BaseController
{
public:
    explicit TestController(uint32_t engineSlots = 1, const std::string& module = "Tarvex3")
        : BaseController(module), mEngineSlots(engineSlots)
    {
    }

    static TestController* Make(uint32_t engineSlots = 1)
    {
#ifdef TARVEX_GENERATED_RESOURCES
        // The fonts and pictures the bundle ships are made by the build: a
        // program that opens the editor needs them beside the source's files.
        Resources::GetInstance().AddNewResourcesPath(TARVEX_GENERATED_RESOURCES);
#endif
        Resources::GetInstance().AddNewResourcesPath(SourceResources());
        return new TestController(engineSlots);
    }

    FakeEngineHost* mEngine = nullptr;
    EngineInfo mInfo;
    bool mNoEngine = false;
    bool mInitResult = true;
    bool mFactoriesResult = true;
    bool mThrowInInit = false;

protected:
    std::unique_ptr<IEngineHost> CreateEngineHost() override
    {
        if (mNoEngine)
            return nullptr;
        auto engine = std::make_unique<FakeEngineHost>(mEngineSlots);
        engine->mInfo = mInfo;
        engine->mInitResult = mInitResult;
        engine->mFactoriesResult = mFactoriesResult;
        engine->mThrowInInit = mThrowInInit;
        mEngine = engine.get();
        return engine;
    }

private:
    uint32_t mEngineSlots;
};

/// Releases a reference-counted instance at the end of a scope.
template <class T> struct Released
{
    explicit Released(T* object) : mObject(object) {}
    ~Released()
    {
        if (mObject != nullptr)
            mObject->release();
    }
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    T* get() const { return mObject; }
    T* mObject;
};

/// An initialised instance on a plain VST3 host (or the named one), terminated at the end.
class InitialisedController : public ::testing::Test
{
protected:
    InitialisedController() = default;
    explicit InitialisedController(std::u16string hostName) : mHostName(std::move(hostName)) {}

    void SetUp() override
    {
        mHost = new NamedHost(mHostName);
        mController = TestController::Make();
        ASSERT_EQ(mController->initialize(mHost), Steinberg::kResultOk);
        Testing::WaitForBrowserPopulation(*mController);
        // What construction queued (a first-message log line) runs now, not
        // beside a test that replaces the log.
        PluginMessageThread::WaitForPostedWork();
    }
    void TearDown() override
    {
        if (mController != nullptr)
        {
            mController->terminate();
            mController->release();
        }
        mHost->release();
    }

    std::u16string mHostName = u"Test Host";
    NamedHost* mHost = nullptr;
    TestController* mController = nullptr;
};

} // namespace Quenmar::WrapperLib::Testing

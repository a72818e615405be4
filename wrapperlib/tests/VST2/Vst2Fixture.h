#pragma once

// The VST2 wrapper over a real plug-in instance (with an engine host double),
// made the way VSTPluginMain makes it, and a recording VST2 host.

#include "tests/VST3/ControllerFixture.h"

#include "wrapperlib/src/Vst3Hosting/Vst2Abi.h"
#include "wrapperlib/src/VST2/Vst2Wrapper.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::Vst2::Testing
{

using namespace Steinberg;

/// What the recording host answers and what it was asked.
struct RecordingHost
{
    struct Call
    {
        int32_t mOpcode;
        int32_t mIndex;
        VstIntPtr mValue;
        float mOpt;
    };
    VstIntPtr mVersion = 2400;
    std::string mProduct = "Recording Host";
    bool mGivesProduct = true;
    VstIntPtr mNksAnswer = 0;
    VstIntPtr mVendorAnswer = 1;
    int32_t mProcessLevel = kProcessLevelRealtime;
    bool mGivesTime = true;
    VstTimeInfo mTime{};
    std::vector<Call> mCalls;
    std::vector<std::vector<unsigned char>> mSentEvents;

    static RecordingHost* sCurrent;

    static VstIntPtr Callback(AEffect*, int opcode, int index, VstIntPtr value, void* ptr, float opt)
    {
        RecordingHost& host = *sCurrent;
        if (opcode != kAudioMasterGetTime && opcode != kAudioMasterGetCurrentProcessLevel)
            host.mCalls.push_back({opcode, index, value, opt});
        switch (opcode)
        {
        case kAudioMasterVersion:
            return host.mVersion;
        case kAudioMasterGetProductString:
            if (!host.mGivesProduct)
                return 0;
            std::strcpy(static_cast<char*>(ptr), host.mProduct.c_str());
            return 1;
        case kAudioMasterCanDo:
            return std::strcmp(static_cast<const char*>(ptr), "NIMKPIVendorSpecificCallbacks") == 0
                       ? host.mNksAnswer
                       : 0;
        case kAudioMasterVendorSpecific:
            return host.mVendorAnswer;
        case kAudioMasterGetCurrentProcessLevel:
            return host.mProcessLevel;
        case kAudioMasterGetTime:
            return host.mGivesTime ? reinterpret_cast<VstIntPtr>(&host.mTime) : 0;
        case kAudioMasterProcessEvents:
        {
            const auto* events = static_cast<VstEvents*>(ptr);
            for (int i = 0; i < events->numEvents; ++i)
            {
                const auto* midi = reinterpret_cast<const VstMidiEvent*>(events->events[i]);
                host.mSentEvents.push_back({midi->midiData[0], midi->midiData[1], midi->midiData[2]});
            }
            return 1;
        }
        default:
            return 0;
        }
    }

    int Count(int32_t opcode) const
    {
        int count = 0;
        for (const Call& call : mCalls)
            count += call.mOpcode == opcode ? 1 : 0;
        return count;
    }
};

/// A factory of one class: the plug-in instance with an engine double.
class TestFactory : public IPluginFactory2
{
public:
    explicit TestFactory(std::string version = "1.2.3.4") : mVersion(std::move(version)) {}
    virtual ~TestFactory() = default;

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override
    {
        std::memset(info, 0, sizeof(*info));
        std::strcpy(info->vendor, WrapperLib::ProductInfo::kVendor);
        return kResultOk;
    }
    int32 PLUGIN_API countClasses() override { return 1; }
    tresult PLUGIN_API getClassInfo(int32, PClassInfo* info) override
    {
        std::memset(info, 0, sizeof(*info));
        std::memcpy(info->cid, WrapperLib::ProductInfo::kClassId, 16);
        std::strcpy(info->name, "Tarvex3");
        return kResultOk;
    }
    tresult PLUGIN_API getClassInfo2(int32, PClassInfo2* info) override
    {
        std::memset(info, 0, sizeof(*info));
        std::memcpy(info->cid, WrapperLib::ProductInfo::kClassId, 16);
        std::strcpy(info->name, "Tarvex3");
        std::strcpy(info->subCategories, "Instrument|Synth");
        std::strcpy(info->version, mVersion.c_str());
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(FIDString, FIDString iid, void** obj) override
    {
        auto* controller = WrapperLib::Testing::TestController::Make();
        mLast = controller;
        return controller->queryInterface(iid, obj) == kResultOk ? (controller->release(), kResultOk)
                                                                 : (controller->release(), kResultFalse);
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, FUnknown::iid, IPluginFactory)
        QUERY_INTERFACE(iid, obj, IPluginFactory::iid, IPluginFactory)
        QUERY_INTERFACE(iid, obj, IPluginFactory2::iid, IPluginFactory2)
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++mRefs; }
    uint32 PLUGIN_API release() override
    {
        const uint32 left = --mRefs;
        if (left == 0)
            delete this;
        return left;
    }

    WrapperLib::Testing::TestController* mLast = nullptr;

private:
    std::string mVersion;
    uint32 mRefs = 1;
};

/// A wrapper made as VSTPluginMain makes it, closed at the end.
class Vst2WrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The module saves user preferences (the MIDI channel filter among them) in the user's
        // state folder; each test has its own, so that other test programs running at the same
        // time neither read nor overwrite them.
        if (const char* home = std::getenv("XDG_STATE_HOME"))
            mPreviousStateHome = home;
        mStateHome = std::filesystem::temp_directory_path() /
                     ("tarvex-vst2-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mStateHome);
        std::filesystem::create_directories(mStateHome);
        ::setenv("XDG_STATE_HOME", mStateHome.c_str(), 1);
        RecordingHost::sCurrent = &mHost;
    }
    void TearDown() override
    {
        Close();
        RecordingHost::sCurrent = nullptr;
        if (mPreviousStateHome)
            ::setenv("XDG_STATE_HOME", mPreviousStateHome->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(mStateHome, ignored);
    }

    AEffect* Open(const std::string& version = "1.2.3.4")
    {
        auto* factory = new TestFactory(version);
        mFactory = factory;
        TUID classId{};
        std::memcpy(classId, WrapperLib::ProductInfo::kClassId, 16);
        AudioEffectX* effect = Vst2Wrapper::Create(factory, classId, 0x54727633, &RecordingHost::Callback);
        mEffect = effect ? effect->getAeffect() : nullptr;
        WrapperLib::PluginMessageThread::WaitForPostedWork();
        return mEffect;
    }

    void Close()
    {
        if (mEffect)
            Dispatch(kEffClose);
        mEffect = nullptr;
    }

    VstIntPtr Dispatch(int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0)
    {
        return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
    }

    /// Sets the module's MIDI channel filter (0: every channel) and waits for its notices.
    void SelectMidiChannel(int channel)
    {
        const auto id = Controller().GetReservedInternalParamId(WrapperLib::ReservedParams::kMidiChannel, 0);
        ASSERT_TRUE(id.has_value());
        {
            WrapperLib::ScopedMessageThreadAccess access;
            Controller().SetParamValue(2, *id,
                                       WrapperLib::ParamValue((static_cast<float>(channel) + 0.5f) / 17.0f));
        }
        WrapperLib::PluginMessageThread::WaitForPostedWork();
    }

    Vst2Wrapper& Wrapper() { return *static_cast<Vst2Wrapper*>(AudioEffectX::FromAEffect(mEffect)); }
    WrapperLib::Testing::TestController& Controller() { return *mFactory->mLast; }

    std::filesystem::path mStateHome;
    std::optional<std::string> mPreviousStateHome;
    RecordingHost mHost;
    AEffect* mEffect = nullptr;
    TestFactory* mFactory = nullptr;
};

} // namespace Quenmar::Vst2::Testing

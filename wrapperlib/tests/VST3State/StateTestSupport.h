#pragma once

// A plug-in instance over the instrument's real description with an engine
// host double, the test's own user folders, a component handler that records
// what the instance tells the host, and byte streams.

#include "tests/VST3/FakeEngineHost.h"
#include "wrapperlib/tests/VST3/BrowserPopulation.h"
#include "wrapperlib/tests/VST3/NamedHost.h"

#include "resources/Resources.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "wrapperlib/tests/VST3/UserFolders.h"
#include "Preset/PresetArchive.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

/// Every instance of the test program keeps its files in one temporary tree
/// (the user's working, data and desktop folders); made at the first call.
inline const std::string& UserRoot()
{
    static Quenmar::Testing::TempFolder root;
    static const std::string path = []
    {
        UseUserFolders(root);
        ::setenv("XDG_DESKTOP_DIR", (root.String() + "/desktop").c_str(), 1);
        return root.String();
    }();
    return path;
}

inline std::string SourceResources()
{
    return std::string(TARVEX_SOURCE_DIR) + "/resources";
}

/// What the instance told the host, one line per call: "begin <id>",
/// "perform <id> <value>", "end <id>", "restart <flags>".
class RecordingHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.push_back("begin " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", value);
        mCalls.push_back("perform " + std::to_string(id) + " " + text);
        return mPerformResult;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.push_back("end " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        mCalls.push_back("restart " + std::to_string(flags));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IComponentHandler::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = this;
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++mReferences; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        const Steinberg::uint32 left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

    /// The calls other than "restart".
    std::vector<std::string> Edits() const
    {
        std::vector<std::string> edits;
        for (const std::string& call : mCalls)
            if (call.rfind("restart", 0) != 0)
                edits.push_back(call);
        return edits;
    }

    std::vector<std::string> mCalls;
    Steinberg::tresult mPerformResult = Steinberg::kResultOk;

private:
    std::atomic<Steinberg::uint32> mReferences{1};
};

/// The instance with its engine host replaced by a FakeEngineHost.
class StateController : public BaseController
{
public:
    StateController() : BaseController("Tarvex3") {}

    static StateController* Make()
    {
        UserRoot();
        Resources::GetInstance().AddNewResourcesPath(SourceResources());
        return new StateController();
    }

    bool GetMidiConfigStateText(std::string& text, bool& modified) const override
    {
        if (mMidiConfigFails)
            throw std::runtime_error("no MIDI configuration text");
        if (mRealMidiConfig)
            return BaseController::GetMidiConfigStateText(text, modified);
        if (!mHasMidiConfig)
            return false;
        text = mMidiConfigText;
        modified = mMidiConfigModified;
        return true;
    }
    bool ImportMidiConfigStateText(const std::string& text) override
    {
        mImportedMidiConfig.push_back(text);
        return mRealMidiConfig ? BaseController::ImportMidiConfigStateText(text) : true;
    }
    void ReselectCurrentMidiConfig() override
    {
        ++mReselections;
        if (mRealMidiConfig)
            BaseController::ReselectCurrentMidiConfig();
    }
    void SelectControllerByName(const std::string& name) override
    {
        mSelectedControllers.push_back(name);
        BaseController::SelectControllerByName(name);
    }
    void SendKeyColour(int key, int colour) override { mKeyColours.emplace_back(key, colour); }

    FakeEngineHost* mEngine = nullptr;
    /// The instance's own MIDI configuration travels with the state instead of the test's text.
    bool mRealMidiConfig = false;
    /// Asking for the MIDI configuration's text throws.
    bool mMidiConfigFails = false;
    bool mHasMidiConfig = false;
    bool mMidiConfigModified = false;
    std::string mMidiConfigText;
    std::vector<std::string> mImportedMidiConfig;
    int mReselections = 0;
    std::vector<std::string> mSelectedControllers;
    std::vector<std::pair<int, int>> mKeyColours;

protected:
    std::unique_ptr<IEngineHost> CreateEngineHost() override
    {
        auto engine = std::make_unique<FakeEngineHost>(1);
        mEngine = engine.get();
        return engine;
    }
};

/// Waits until the loader has nothing queued or running and the message
/// thread has run what it posted (bounded: a hang fails the test, no timing is checked).
inline void WaitForLoads(StateController& controller)
{
    constexpr int kMaxRounds = 2000;
    for (int round = 0; round < kMaxRounds; ++round)
    {
        PluginMessageThread::WaitForPostedWork();
        if (!controller.GetPresetLoader().IsLoading())
        {
            PluginMessageThread::WaitForPostedWork();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the queued load never finished";
}

/// An initialised instance with a recording component handler; terminated and released at the end.
struct LiveInstance
{
    explicit LiveInstance(std::u16string hostName = u"Test Host")
    {
        host = new NamedHost(std::move(hostName));
        controller = StateController::Make();
        handler = new RecordingHandler();
        initialised = controller->initialize(host) == Steinberg::kResultOk;
        if (initialised)
            Testing::WaitForBrowserPopulation(*controller);
        controller->setComponentHandler(handler);
        // No recording blackout after the start state.
        controller->GetUndoHistory().SetClock([this] { return now; });
        // What construction queued (a first-message log line) runs now, not
        // beside a test that replaces the log.
        PluginMessageThread::WaitForPostedWork();
    }
    ~LiveInstance()
    {
        controller->terminate();
        controller->release();
        handler->release();
        host->release();
    }
    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

    /// The id of a host-visible parameter of slot 0 by name.
    ParamId Id(const std::string& name) const
    {
        const auto index = GetParamIdFromName(5, name);
        EXPECT_TRUE(index.has_value()) << name;
        return index ? *index : kInvalidParamId;
    }
    float Value(const std::string& name) const
    {
        ScopedMessageThreadAccess access;
        return controller->GetParamFloatValue(Id(name));
    }
    /// An edit by a control of the editor (on the message thread, as the editor makes it).
    bool Edit(ParamId id, const ParamValue& value, int source = OriginCode(ChangeOrigin::kFirstRegistered))
    {
        ScopedMessageThreadAccess access;
        return controller->SetParamValue(source, id, value);
    }
    void Advance(int64_t nanoseconds) { now += nanoseconds; }

    NamedHost* host = nullptr;
    StateController* controller = nullptr;
    RecordingHandler* handler = nullptr;
    bool initialised = false;
    /// The undo history's clock: 10 s after the real one, away from the start's blackout.
    int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count() +
                  10'000'000'000LL;
};

/// A stream over the given bytes, positioned at 0.
inline Steinberg::IPtr<Steinberg::MemoryStream> StreamOf(const std::string& bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream());
    Steinberg::int32 written = 0;
    if (!bytes.empty())
        stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

inline std::string BytesOf(Steinberg::MemoryStream& stream)
{
    return std::string(stream.getData(), static_cast<size_t>(stream.getSize()));
}

/// The archive of a small preset.
inline std::string ArchiveOf(const std::string& name, float cutoff = 0.25f)
{
    JuceQuenmarLib::PresetData preset;
    preset.mId.mName = name;
    preset.mId.mPack = "Bank";
    preset.mParams["Filter_Cutoff"] = cutoff;
    return JuceQuenmarLib::WritePresetArchiveText(preset);
}

/// A big-endian 32-bit number.
inline std::string BigEndian(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

/// A VST2 bank: an opaque chunk ("FBCh") or programs only ("FxBk").
inline std::string Vst2Bank(const std::string& chunk, bool opaque = true, bool wrapperHeader = false)
{
    std::string body = std::string(opaque ? "FBCh" : "FxBk") + BigEndian(2) + BigEndian(0x54727633) +
                       BigEndian(1) + BigEndian(1) + std::string(128, '\0');
    if (opaque)
        body += BigEndian(static_cast<uint32_t>(chunk.size())) + chunk;
    std::string bank = "CcnK" + BigEndian(static_cast<uint32_t>(body.size())) + body;
    if (wrapperHeader)
        bank = "VstW" + BigEndian(8) + BigEndian(1) + BigEndian(0) + bank;
    return bank;
}

/// The chunk of this plug-in's VST2 build: two little-endian 8-byte lengths, then both states.
inline std::string OwnVst2Chunk(const std::string& component, const std::string& controller)
{
    std::string chunk;
    for (const uint64_t length : {uint64_t(component.size()), uint64_t(controller.size())})
        for (int i = 0; i < 8; ++i)
            chunk.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    return chunk + component + controller;
}

} // namespace Quenmar::WrapperLib::Testing

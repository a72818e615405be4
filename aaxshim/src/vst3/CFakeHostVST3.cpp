#include "vst3/CFakeHostVST3.h"

#include "AAXShim_Log.h"
#include "AAXShim_Transport.h"
#include "aax/AAX_Effect.h"
#include "base/source/fstring.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"
#include "vst3/CHandleMidi.h"
#include "vst3/CPlugFrame.h"
#include "vst3/CVST3Loader.h"

#include <cstring>
#include <map>

namespace Quenmar::AAXShim
{

using namespace Steinberg;

namespace
{

/// The state length that leads the hosted-state chunk.
constexpr int32_t kLengthBytes = 4;

/// The native window kinds of AAX view containers as VST3 platform types. On
/// this system the "HWND" container holds an X11 window, the VST3 type of
/// which is an X11 embedding window id.
FIDString PlatformTypeOf(int32_t containerType)
{
    switch (containerType)
    {
    case AAX_eViewContainer_Type_HWND:
        return kPlatformTypeX11EmbedWindowID;
    case AAX_eViewContainer_Type_NSView:
        return kPlatformTypeNSView;
    case AAX_eViewContainer_Type_UIView:
        return kPlatformTypeHIView;
    default:
        return nullptr;
    }
}

} // namespace

CFakeHostVST3::CFakeHostVST3(IFakeHostOwner& owner, const std::string& libraryFile) : IFakeHost(owner)
{
    CLog& log = Log();
    log.Log("fakehost", LogLevel::Info, QUENMAR_HERE);
    log.Log("bundle", LogLevel::Info, "Load Bundle ", libraryFile);
    if (!mLibrary.LoadLib(libraryFile, false))
    {
        log.Log("process", LogLevel::Notice, "Library not found - Path = ", libraryFile);
        // Why the system refused it, on a line of its own.
        log.Log("process", LogLevel::Debug, mLibrary.GetErrorText());
    }
    else
    {
        log.Log("process", LogLevel::Notice, "Loaded.");
    }
    using GetFactoryProc = IPluginFactory* (*)();
    const auto getFactory = mLibrary.GetFunction<GetFactoryProc>("GetPluginFactory");
    mFactory = getFactory != nullptr ? getFactory() : nullptr;
    if (mFactory == nullptr)
    {
        log.Log("bundle", LogLevel::Error, QUENMAR_HERE, "Invalid Module ", libraryFile);
        return;
    }
    mHasFactoryInfo = mFactory->getFactoryInfo(&mFactoryInfo) == kResultOk;
    ReadClasses();
}

void CFakeHostVST3::ReadClasses()
{
    const int32 count = mFactory->countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        if (mFactory->getClassInfo(i, &mClassInfo) == kResultOk &&
            std::strcmp(mClassInfo.category, kAudioModuleClass) == 0)
        {
            break;
        }
    }
    IPluginFactory2* factory2 = nullptr;
    if (mFactory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)) == kResultOk &&
        factory2 != nullptr)
    {
        for (int32 i = 0; i < count; ++i)
        {
            if (factory2->getClassInfo2(i, &mClassInfo2) == kResultOk)
            {
                mHasClassInfo2 = true;
                if (std::strcmp(mClassInfo2.category, kAudioModuleClass) == 0)
                {
                    break;
                }
            }
        }
        factory2->release();
    }
    else
    {
        Log().Log("fakehost", LogLevel::Info, "VST3 cast to IPluginFactory2 failed...");
    }
}

CFakeHostVST3::~CFakeHostVST3()
{
    Log().Log("fakehost", LogLevel::Info, QUENMAR_HERE);
    DestroyGUI();
    mLoader.reset();
    if (mFactory != nullptr)
    {
        mFactory->release();
        mFactory = nullptr;
    }
    if (mModuleEntered)
    {
        if (const auto moduleExit = mLibrary.GetFunction<ModuleExitProc>("ModuleExit"))
        {
            moduleExit();
        }
    }
    mLibrary.Free();
}

void CFakeHostVST3::Init()
{
    // Only now, with the vendor checked, does the module run anything beyond its factory's information.
    if (const auto moduleEntry = mLibrary.GetFunction<ModuleEntryProc>("ModuleEntry"))
    {
        mModuleEntered = moduleEntry(mLibrary.GetHandle());
    }
    mLoader = std::make_unique<CVST3Loader>(mFactory, mClassInfo, mOwner);
    if (!mLoader->HasProcessor())
    {
        ReportCheckFailed("bundle", "mVst3Loader!=0", __LINE__, __FILE__, "no audio processor");
    }
}

void CFakeHostVST3::Setup()
{
    if (mLoader)
    {
        mLoader->setupProcessing(mOffline);
    }
}

void CFakeHostVST3::Quit()
{
    Log().Log("fakehost", LogLevel::Info, QUENMAR_HERE);
    DestroyGUI();
    mLoader.reset();
}

std::string CFakeHostVST3::GetVendor()
{
    return mHasFactoryInfo ? std::string(mFactoryInfo.vendor) : std::string();
}

std::string CFakeHostVST3::GetVersion()
{
    return mHasClassInfo2 ? std::string(mClassInfo2.version) : std::string();
}

int32_t CFakeHostVST3::GetParameterCount()
{
    return mLoader ? mLoader->GetParameterCount() : -1;
}

bool CFakeHostVST3::GetParameterInfo(int32_t index, std::string& name, float& value, bool& automatable)
{
    return mLoader && mLoader->GetParameterInfo(index, name, value, automatable);
}

void CFakeHostVST3::FillProcessContext(const AAXShim_Context& context)
{
    Vst::ProcessContext& process = mLoader->GetProcessContext();
    process.state = Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kTempoValid |
                    Vst::ProcessContext::kTimeSigValid;
    if (context.mSampleRate != nullptr)
    {
        process.sampleRate = *context.mSampleRate;
    }
    const std::optional<AAXShim_Transport> transport = ReadTransport(context, true);
    if (!transport)
    {
        return;
    }
    process.tempo = transport->mTempo;
    process.timeSigNumerator = transport->mNumerator;
    process.timeSigDenominator = transport->mDenominator;
    if (transport->mPlaying)
    {
        process.state |= Vst::ProcessContext::kPlaying;
    }
    process.projectTimeSamples = transport->mLocation;
    process.projectTimeMusic = static_cast<double>(transport->mTicks) * (1.0 / kAaxTicksPerQuarter);
}

bool CFakeHostVST3::Process(AAXShim_Context& context)
{
    if (!mLoader || !mLoader->HasProcessor())
    {
        return false;
    }
    FillProcessContext(context);
    CHandleMidi::PushInputMidiEvents(context.mMidiInput, mLoader->GetInputEvents(),
                                     mLoader->GetInputChanges(), *mLoader, mControllerQueue);
    mLoader->SetAudioBuffers(context.mInputs, context.mOutputs);
    mLoader->Process(context.mBufferLength != nullptr ? *context.mBufferLength : 0);
    return true;
}

void CFakeHostVST3::SetOfflineMode(bool offline, const void*, uint32_t)
{
    mOffline = offline;
    if (!mLoader)
    {
        return;
    }
    mLoader->SetProcessing(false);
    mLoader->setupProcessing(offline);
    mLoader->SetProcessing(true);
}

void CFakeHostVST3::AddInputChangeForProcessing(int32_t index, double value)
{
    if (mLoader)
    {
        mLoader->AddMainThreadChange(index, value);
    }
}

void CFakeHostVST3::SetParameter(int32_t index, double value)
{
    if (Vst::IEditController* controller = mLoader ? mLoader->GetController() : nullptr)
    {
        controller->setParamNormalized(static_cast<Vst::ParamID>(index), value);
    }
}

void CFakeHostVST3::DeliverControllerQueue()
{
    std::map<int32_t, double> latest;
    ControllerQueue::Entry entry;
    while (mControllerQueue.Pop(entry))
    {
        latest[entry.mId] = entry.mValue;
    }
    if (Vst::IEditController* controller = mLoader ? mLoader->GetController() : nullptr)
    {
        for (const auto& [id, value] : latest)
        {
            controller->setParamNormalized(static_cast<Vst::ParamID>(id), value);
        }
    }
}

AAX_Result CFakeHostVST3::TimerWakeup()
{
    DeliverControllerQueue();
    if (mPlugFrame != nullptr)
    {
        mPlugFrame->FireTimers();
    }
    return AAX_SUCCESS;
}

void CFakeHostVST3::MainThreadTimer()
{
    // The GUI's timer runs only while the editor is open. Without this, a
    // closed editor leaves the ring full of the first controller moves, and
    // opening it would set the controller back to those old values.
    DeliverControllerQueue();
    if (mLoader)
    {
        mLoader->OnTimer();
    }
}

bool CFakeHostVST3::GetState(int32_t& size, void* data, int32_t capacity)
{
    Vst::IEditController* controller = mLoader ? mLoader->GetController() : nullptr;
    if (controller != nullptr)
    {
        Log().Log("fakehost", LogLevel::Debug, "GetState ", VarLine("outpData", data));
    }
    const std::vector<char>& state =
        mStateSnapshot.ForCall(data == nullptr,
                               [controller](std::vector<char>& bytes)
                               {
                                   if (controller == nullptr)
                                       return;
                                   MemoryStream stream;
                                   if (controller->getState(&stream) == kResultOk)
                                       bytes.assign(stream.getData(), stream.getData() + stream.getSize());
                               });
    const int32_t stateSize = static_cast<int32_t>(state.size());
    size = stateSize + kHostedStateChunkExtra;
    Log().Log("fakehost", LogLevel::Debug, "GetState ", VarLine("controller_size", stateSize));
    if (data == nullptr)
    {
        return true;
    }
    if (size > capacity)
    {
        return false;
    }
    std::memset(data, 0, static_cast<size_t>(capacity));
    std::memcpy(data, &stateSize, kLengthBytes);
    if (stateSize > 0)
    {
        std::memcpy(static_cast<char*>(data) + kLengthBytes, state.data(), state.size());
    }
    return true;
}

void CFakeHostVST3::SetState(int32_t size, const void* data)
{
    Log().Log("fakehost", LogLevel::Debug, "SetState ", VarLine("inSize", size), VarLine("inpData", data));
    Vst::IEditController* controller = mLoader ? mLoader->GetController() : nullptr;
    if (controller == nullptr || data == nullptr || size < kLengthBytes)
    {
        return;
    }
    int32_t stateSize = 0;
    std::memcpy(&stateSize, data, kLengthBytes);
    if (stateSize < 0 || stateSize > size - kLengthBytes)
    {
        return;
    }
    mLoader->DropPendingChanges();
    mStateSnapshot.Forget();
    MemoryStream stream(const_cast<char*>(static_cast<const char*>(data)) + kLengthBytes, stateSize);
    controller->setState(&stream);
    Log().Log("fakehost", LogLevel::Debug, "SetState ", VarLine("controller_size", stateSize));
}

int32_t CFakeHostVST3::GetChannelMode()
{
    return mLoader ? mLoader->GetChannelMode() : kChannelMode_Stereo;
}

void CFakeHostVST3::SetChannelMode(int32_t mode)
{
    if (mLoader)
    {
        mLoader->SetChannelMode(mode);
    }
}

int32_t CFakeHostVST3::GetBypassParameterIndex()
{
    return mLoader ? mLoader->GetBypassParameterId() : -1;
}

std::string CFakeHostVST3::GetBypassParameterID()
{
    return mLoader ? mLoader->GetBypassIdText() : mBypassID;
}

// ---- Editor -------------------------------------------------------------------

void CFakeHostVST3::CreateGUI(AAX_IViewContainer* container)
{
    mViewContainer = container;
    CLog& log = Log();
    const int32_t type = container != nullptr ? container->GetType() : AAX_eViewContainer_Type_NULL;
    FIDString platformType = PlatformTypeOf(type);
    if (type == AAX_eViewContainer_Type_NULL)
    {
        log.Log("gui", LogLevel::Error, QUENMAR_HERE, "no view container type");
    }
    else
    {
        // The old Mac view kind has a platform type but no host that still offers it.
        if (platformType != nullptr)
            log.Log("gui", LogLevel::Debug, QUENMAR_HERE, "platform type ", platformType);
        if (platformType == nullptr || type == AAX_eViewContainer_Type_UIView)
            log.Log("fakehost", LogLevel::Error, QUENMAR_HERE, "unsupported view container type ", type);
    }
    Vst::IEditController* controller = mLoader ? mLoader->GetController() : nullptr;
    if (mView == nullptr && controller != nullptr)
    {
        mView = controller->createView(Vst::ViewType::kEditor);
    }
    void* window = container != nullptr ? container->GetPtr() : nullptr;
    if (mView == nullptr || window == nullptr || platformType == nullptr)
    {
        log.Log("gui", LogLevel::Error, "Standard View not created by Controller");
        return;
    }
    mView->attached(window, platformType);
    mPlugFrame = new CPlugFrame(container);
    mView->setFrame(mPlugFrame);
    if (auto* notifier = dynamic_cast<AAXHostNotifier*>(mView))
    {
        notifier->SetAAXHost(this);
    }
}

void CFakeHostVST3::DestroyGUI()
{
    if (mView != nullptr)
    {
        if (auto* notifier = dynamic_cast<AAXHostNotifier*>(mView))
        {
            notifier->SetAAXHost(nullptr);
        }
        mView->setFrame(nullptr);
        mView->removed();
        const uint32 references = mView->release();
        if (references != 0)
        {
            ReportCheckFailed("fakehost", "ret == 0", __LINE__, __FILE__, " mView not released");
        }
        mView = nullptr;
    }
    if (mPlugFrame != nullptr)
    {
        mPlugFrame->release();
        mPlugFrame = nullptr;
    }
    mViewContainer = nullptr;
    // A control dragged as the editor closed never sees its release: its
    // gesture would hold the AAX host's automation back for good.
    if (mLoader)
    {
        mLoader->EndOpenGestures();
    }
}

void CFakeHostVST3::GetViewSize(float& width, float& height)
{
    ViewRect rect{};
    if (mView != nullptr && mView->getSize(&rect) == kResultOk)
    {
        width = static_cast<float>(rect.right - rect.left);
        height = static_cast<float>(rect.bottom - rect.top);
    }
}

void CFakeHostVST3::HandleParameterMouse(int32_t paramIndex, int32_t kind)
{
    if (mViewContainer == nullptr)
    {
        return;
    }
    uint32_t modifiers = 0;
    mViewContainer->GetModifiers(&modifiers);
    const std::string id = std::to_string(paramIndex);
    switch (kind)
    {
    case kMouseDown:
        mViewContainer->HandleParameterMouseDown(id.c_str(), modifiers);
        break;
    case kMouseUp:
        mViewContainer->HandleParameterMouseUp(id.c_str(), modifiers);
        break;
    case kMouseDrag:
        mViewContainer->HandleParameterMouseDrag(id.c_str(), modifiers);
        break;
    default:
        break;
    }
}

} // namespace Quenmar::AAXShim

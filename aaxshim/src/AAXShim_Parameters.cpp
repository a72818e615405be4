#include "AAXShim_Parameters.h"

#include "AAXShim_HostServices.h"
#include "AAXShim_Log.h"
#include "CWrapperGUI.h"
#include "vst2/CFakeHostVST2.h"
#include "vst3/CFakeHostVST3.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace Quenmar::AAXShim
{

namespace
{

constexpr const char* kMakerVendor = "quenmar";
/// Smaller differences between an AAX value and the hosted one are not forwarded.
constexpr double kForwardThreshold = 0.000001;
/// A hosted value that cannot be read.
constexpr float kUnknownValue = -1.0f;
/// Echoes awaited per parameter; a host that drops some never grows the list beyond it.
constexpr size_t kMaxAwaitedEchoes = 256;
constexpr int kHostedParameterSteps = 50;
constexpr int kHostedParameterDecimals = 2;

std::unique_ptr<IFakeHost> MakeHostForExtension(const std::string& extension, IFakeHostOwner& owner,
                                                const std::string& libraryFile)
{
    if (extension == "vst")
    {
        return std::make_unique<CFakeHostVST2>(owner, libraryFile);
    }
    if (extension == "vst3")
    {
        return std::make_unique<CFakeHostVST3>(owner, libraryFile);
    }
    return nullptr;
}

} // namespace

AAX_IEffectParameters* AAXShim_Parameters::Create()
{
    Log().Log("parameters", LogLevel::Error, "AAXShim_Parameters::Create");
    return new AAXShim_Parameters();
}

AAXShim_Parameters::AAXShim_Parameters()
    : AAXShim_Parameters(GetBundleInfo(), GetLocatorFolders(GetBundleInfo()), HostFactory())
{
}

AAXShim_Parameters::AAXShim_Parameters(const BundleInfo& info, const LocatorFolders& folders,
                                       HostFactory factory)
    : mInfo(info)
{
    if (const std::string conf = FindLogConf(); !conf.empty())
    {
        InitShimLog(conf);
        Log().Log("fakehost", LogLevel::Info, "Config file : ", conf);
    }
    const std::string extension = SearchExtension(info.mFileExtension);
    CLog& log = Log();
    const char* const rule = "########################################";
    log.Log("fakehost", LogLevel::Notice, rule);
    log.Log("fakehost", LogLevel::Notice, "###########   Bundle Info   ############");
    log.Log("fakehost", LogLevel::Notice, rule);
    log.Log("fakehost", LogLevel::Notice, "## Bundle id           : ", info.mBundleIdentifier);
    log.Log("fakehost", LogLevel::Notice, "## AAX Wrapper Version : ", info.mWrapperVersion);
    log.Log("fakehost", LogLevel::Notice, "## VST Plugin          : ", info.mPluginName);
    log.Log("fakehost", LogLevel::Notice, "## File extension      : ", extension);
    log.Log("fakehost", LogLevel::Notice, "## AAX Unique ID       : ", info.mProductCode);
    log.Log("fakehost", LogLevel::Notice, "## Git Revision        : ", info.mSourceRevision);
    log.Log("fakehost", LogLevel::Notice, rule);

    CreateHost(info, folders, factory);
    if (fakeHost && CheckHost(info))
    {
        fakeHost->Init();
    }
}

void AAXShim_Parameters::CreateHost(const BundleInfo& info, const LocatorFolders& folders,
                                    const HostFactory& factory)
{
    CLog& log = Log();
    const std::string library = ChooseLibraryFile(BuildCandidatePaths(info, folders), info);
    // Without a file nothing is loaded: an empty path would open the host program itself.
    if (library.empty())
    {
        log.Log("fakehost", LogLevel::Error, "Fakehost null.");
        return;
    }
    fakeHost = factory ? factory(*this, library) : MakeHostForExtension(info.mFileExtension, *this, library);
    if (!fakeHost)
    {
        log.Log("fakehost", LogLevel::Error, "Extension not well defined ",
                VarLine("VST_PLUGIN_NAME", info.mPluginName),
                VarLine("file_extension", SearchExtension(info.mFileExtension)));
        log.Log("fakehost", LogLevel::Error, "Fakehost null.");
    }
}

bool AAXShim_Parameters::CheckHost(const BundleInfo& info)
{
    CLog& log = Log();
    const char* const rule = "########################################";
    log.Log("fakehost", LogLevel::Notice, "###########   Plugins Info   ###########");
    const std::string vendor = fakeHost->GetVendor();
    log.Log("fakehost", LogLevel::Notice, "## Vendor   : ", vendor);
    log.Log("fakehost", LogLevel::Notice, "## Version  : ", fakeHost->GetVersion());
    const int32_t uniqueId = fakeHost->GetUniqueID();
    log.Log("fakehost", LogLevel::Notice, "## Unique ID: ", uniqueId);
    log.Log("fakehost", LogLevel::Notice, rule);

    const std::string lowerVendor = stlutils::ToLowerAscii(vendor);
    if (lowerVendor != kMakerVendor)
    {
        log.Log("fakehost", LogLevel::Error, "WARNING !!! Plugins not enabled, coming from ", lowerVendor);
        fakeHost.reset();
        return false;
    }
    if (uniqueId != 0 && static_cast<AAX_CTypeID>(uniqueId) != info.mProductCode)
    {
        log.Log("fakehost", LogLevel::Error, "WARNING !!! AAX Plugins product ID different of VST unique id ",
                VarLine("VSTUniqueID", static_cast<uint32_t>(uniqueId)),
                VarLine("cWrapper_ProductID", info.mProductCode));
        fakeHost.reset();
        return false;
    }
    return true;
}

AAXShim_Parameters::~AAXShim_Parameters()
{
    CLog& log = Log();
    log.Log("parameters", LogLevel::Info, QUENMAR_HERE);
    if (mGUI != nullptr)
    {
        mGUI->ForgetParameters();
    }
    if (fakeHost)
    {
        fakeHost->Quit();
        log.Log("parameters", LogLevel::Info, QUENMAR_HERE, " QUIT OK");
        fakeHost.reset();
        log.Log("parameters", LogLevel::Info, QUENMAR_HERE, " DELETE  OK");
        log.Log("parameters", LogLevel::Info, QUENMAR_HERE, " NULL  OK");
    }
}

AAX_Result AAXShim_Parameters::Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation)
{
    const AAX_Result result = AAX_CEffectParameters::Initialize(controller, automation);
    CheckStems();
    return result == AAX_SUCCESS ? AAX_SUCCESS : result;
}

void AAXShim_Parameters::CheckStems()
{
    AAX_IController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    int32_t input = AAX_eStemFormat_Stereo;
    int32_t output = AAX_eStemFormat_Stereo;
    controller->GetInputStemFormat(&input);
    controller->GetOutputStemFormat(&output);
    mOutputChannels.store(std::clamp(AAX_STEM_FORMAT_CHANNEL_COUNT(output), 1, 2));
    if (!fakeHost || AAX_STEM_FORMAT_CHANNEL_COUNT(input) != 1)
    {
        return;
    }
    if (output == AAX_eStemFormat_Mono)
    {
        fakeHost->SetChannelMode(kChannelMode_Mono);
    }
    else if (output == AAX_eStemFormat_Stereo)
    {
        fakeHost->SetChannelMode(kChannelMode_MonoToStereo);
    }
}

AAX_Result AAXShim_Parameters::EffectInit()
{
    AAX_CParameter::Description bypass;
    bypass.mId = kMasterBypassID;
    bypass.mName = "Master Bypass";
    bypass.mKind = AAX_CParameter::Kind::Bool;
    bypass.mDefault = 0.0;
    bypass.mSteps = 2;
    bypass.mDiscrete = true;
    bypass.mAutomatable = true;
    bypass.mFalseText = "bypass";
    bypass.mTrueText = "on";
    AddParameter(bypass);
    RegisterPacket(kMasterBypassID, kField_Bypass);

    if (!fakeHost)
    {
        return AAX_SUCCESS;
    }
    CLog& log = Log();
    const int32_t count = fakeHost->GetParameterCount();
    for (int32_t i = 0; i < count; ++i)
    {
        std::string name;
        float value = 0.0f;
        bool automatable = false;
        if (!fakeHost->GetParameterInfo(i, name, value, automatable))
        {
            continue;
        }
        AAX_CParameter::Description hosted;
        hosted.mId = std::to_string(i);
        hosted.mName = name;
        hosted.mKind = AAX_CParameter::Kind::Float;
        hosted.mDefault = value;
        hosted.mSteps = kHostedParameterSteps;
        hosted.mAutomatable = automatable;
        hosted.mDecimals = kHostedParameterDecimals;
        const AAX_CParameter* added = AddParameter(hosted);
        if (log.IsEnabled("parameters", LogLevel::Debug))
        {
            log.Log("parameters", LogLevel::Debug, "AAXShim_Parameters::EffectInit",
                    " Add Parameter id:", hosted.mId, " name:", name, " value:", value,
                    " uid=", added->GetId());
        }
    }
    fakeHost->Setup();
    return AAX_SUCCESS;
}

AAX_Result AAXShim_Parameters::NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size)
{
    if (fakeHost && (type == AAX_eNotificationEvent_EnteringOfflineMode ||
                     type == AAX_eNotificationEvent_ExitingOfflineMode))
    {
        // The hosted processor is set up again for the new mode, which it
        // allows only while none of its process calls runs.
        const ScopedSuspension suspension(*this);
        fakeHost->SetOfflineMode(type == AAX_eNotificationEvent_EnteringOfflineMode, data, size);
    }
    return AAX_SUCCESS;
}

AAX_Result AAXShim_Parameters::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const
{
    Log().Log("parameters", LogLevel::Info, "AAXShim_Parameters::ResetFieldData");
    if (data == nullptr)
    {
        return AAX_SUCCESS;
    }
    std::memset(data, 0, size);
    if (field == kField_PrivateData)
    {
        if (size != sizeof(AAXShim_PrivateData))
        {
            ReportAssertFailure("iDataSize == sizeof(AAXShim_PrivateData)", __FILE__, __LINE__);
            return AAX_SUCCESS;
        }
        static_cast<AAXShim_PrivateData*>(data)->mParameters = const_cast<AAXShim_Parameters*>(this);
    }
    return AAX_SUCCESS;
}

AAX_Result AAXShim_Parameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value, int32_t source)
{
    const std::string identifier = id != nullptr ? id : "";
    if (fakeHost && identifier != kMasterBypassID)
    {
        const bool ownEcho = TakeOwnEcho(identifier, value);
        if (!forwardHostChanges.load())
        {
            Log().Log("parameters", LogLevel::Debug, "AAXShim_Parameters::UpdateParameterNormalizedValue",
                      " Parameter ", identifier, " was changed from GUI: no need to process it.");
            if (!ownEcho)
            {
                mHeldUpdates.insert(identifier);
            }
        }
        else if (!ownEcho)
        {
            ForwardToHost(identifier, value);
        }
    }
    if (fakeHost && fakeHost->GetBypassParameterIndex() != -1)
    {
        const int32_t bypassIndex = fakeHost->GetBypassParameterIndex();
        if (identifier == fakeHost->GetBypassParameterID())
        {
            AAX_CEffectParameters::SetParameterNormalizedValue(kMasterBypassID, value);
        }
        else if (identifier == kMasterBypassID)
        {
            fakeHost->SetParameter(bypassIndex, value);
            fakeHost->AddInputChangeForProcessing(bypassIndex, value);
        }
    }
    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
    if (result != AAX_SUCCESS)
    {
        ReportAssertFailure("result == 0", __FILE__, __LINE__);
    }
    return result;
}

void AAXShim_Parameters::ForwardToHost(const std::string& identifier, double value)
{
    int32_t index = -1;
    if (!fakeHost || !ParseIndex(identifier, index))
    {
        return;
    }
    std::string name;
    float current = kUnknownValue;
    bool automatable = false;
    if (fakeHost->GetParameterInfo(index, name, current, automatable) &&
        std::fabs(value - current) > kForwardThreshold && current != kUnknownValue)
    {
        Log().Log("parameters", LogLevel::Debug, "AAXShim_Parameters::UpdateParameterNormalizedValue",
                  " Update parameter ", name, " from ", current, " to ", value);
        fakeHost->SetParameter(index, value);
        fakeHost->AddInputChangeForProcessing(index, value);
    }
}

bool AAXShim_Parameters::TakeOwnEcho(const std::string& identifier, double value)
{
    const auto awaited = mAwaitedEchoes.find(identifier);
    if (awaited == mAwaitedEchoes.end())
    {
        return false;
    }
    std::deque<double>& values = awaited->second;
    // A host may pass over some of a drag's values and echo only a later one.
    const auto echoed =
        std::find_if(values.begin(), values.end(),
                     [value](double sent) { return std::fabs(sent - value) <= kForwardThreshold; });
    if (echoed == values.end())
    {
        return false;
    }
    values.erase(values.begin(), echoed + 1);
    if (values.empty())
    {
        mAwaitedEchoes.erase(awaited);
    }
    return true;
}

void AAXShim_Parameters::SetForwardHostChanges(bool forward)
{
    forwardHostChanges.store(forward);
    if (!forward)
    {
        return;
    }
    // The gesture held back the host's own changes (echoes of the plug-in's
    // edits are never held); lost, automation that played meanwhile would
    // leave the plug-in behind: it gets what the AAX side now holds.
    std::set<std::string> held;
    held.swap(mHeldUpdates);
    for (const std::string& identifier : held)
    {
        double value = 0.0;
        if (GetParameterNormalizedValue(identifier.c_str(), &value) == AAX_SUCCESS)
        {
            ForwardToHost(identifier, value);
        }
    }
}

void AAXShim_Parameters::RefreshParameterTitles()
{
    if (!fakeHost)
    {
        return;
    }
    const int32_t count = fakeHost->GetParameterCount();
    for (int32_t i = 0; i < count; ++i)
    {
        std::string name;
        float value = 0.0f;
        bool automatable = false;
        AAX_CParameter* parameter = nullptr;
        if (!fakeHost->GetParameterInfo(i, name, value, automatable) ||
            (parameter = FindParameter(std::to_string(i))) == nullptr)
        {
            continue;
        }
        if (parameter->GetName() != name)
        {
            parameter->SetName(name);
        }
        if (parameter->IsAutomatable() != automatable)
        {
            const auto status = [](bool on) { return on ? "automatable" : "non automatable"; };
            Log().Log("parameters", LogLevel::Error, "Can't change status of parameter ", name, " from ",
                      status(parameter->IsAutomatable()), " to ", status(automatable));
        }
    }
}

AAX_Result AAXShim_Parameters::TouchAAXParameter(const std::string& id)
{
    return TouchParameter(id.c_str());
}

AAX_Result AAXShim_Parameters::SetAAXParameterValue(const std::string& id, double value)
{
    if (FindParameter(id) == nullptr)
    {
        return AAX_CEffectParameters::SetParameterNormalizedValue(id.c_str(), value);
    }
    // Awaited before the request: a host may echo it within the call.
    std::deque<double>& awaited = mAwaitedEchoes[id];
    awaited.push_back(value);
    if (awaited.size() > kMaxAwaitedEchoes)
    {
        awaited.pop_front();
    }
    const AAX_Result result = AAX_CEffectParameters::SetParameterNormalizedValue(id.c_str(), value);
    const auto refused = mAwaitedEchoes.find(id);
    if (result != AAX_SUCCESS && refused != mAwaitedEchoes.end() && !refused->second.empty() &&
        refused->second.back() == value)
    {
        // No echo comes of a refused request.
        refused->second.pop_back();
    }
    return result;
}

AAX_Result AAXShim_Parameters::ReleaseAAXParameter(const std::string& id)
{
    return ReleaseParameter(id.c_str());
}

AAX_Result AAXShim_Parameters::TimerWakeup()
{
    LogPendingRenderError();
    if (fakeHost)
    {
        fakeHost->MainThreadTimer();
    }
    return AAX_SUCCESS;
}

// ---- Chunks -------------------------------------------------------------------

AAX_Result AAXShim_Parameters::GetNumberOfChunks(int32_t* count) const
{
    if (count == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    *count = 2;
    return AAX_SUCCESS;
}

AAX_Result AAXShim_Parameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const
{
    if (chunkId == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (index == 0)
    {
        *chunkId = AAX_cControlsChunkID;
        return AAX_SUCCESS;
    }
    if (index == static_cast<int32_t>(kHostedStateChunkIndex))
    {
        *chunkId = mInfo.mProductCode;
        return AAX_SUCCESS;
    }
    *chunkId = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAXShim_Parameters::GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const
{
    if (size == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (chunkId == mInfo.mProductCode)
    {
        int32_t stateSize = 0;
        if (fakeHost)
        {
            fakeHost->GetState(stateSize, nullptr, 0);
        }
        *size = static_cast<uint32_t>(std::max<int32_t>(stateSize, 0));
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetChunkSize(chunkId, size);
}

AAX_Result AAXShim_Parameters::GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const
{
    if (chunk == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    CLog& log = Log();
    log.Log("parameters", LogLevel::Info, "AAXShim_Parameters::GetChunk", " IN ", chunkId,
            " size = ", chunk->fSize);
    if (chunkId != mInfo.mProductCode)
    {
        return AAX_CEffectParameters::GetChunk(chunkId, chunk);
    }
    const int32_t room = std::max<int32_t>(chunk->fSize, 0);
    // The whole area the host saves is defined, whatever the state fills of it.
    std::memset(chunk->fData, 0, static_cast<size_t>(room));
    if (!fakeHost)
    {
        chunk->fSize = 0;
        return AAX_SUCCESS;
    }
    int32_t size = 0;
    if (!fakeHost->GetState(size, chunk->fData, room))
    {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    chunk->fSize = size;
    log.Log("parameters", LogLevel::Info, "AAXShim_Parameters::GetChunk", " OUT ", chunkId,
            " size = ", chunk->fSize);
    return AAX_SUCCESS;
}

AAX_Result AAXShim_Parameters::SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    // Whatever the chunk and however its restore ends, the instance plays again afterwards.
    const ScopedSuspension suspension(*this);

    CLog& log = Log();
    log.Log("parameters", LogLevel::Info, "AAXShim_Parameters::SetChunk", " IN ", chunkId,
            " size = ", chunk->fSize);
    if (chunkId != mInfo.mProductCode)
    {
        return AAX_CEffectParameters::SetChunk(chunkId, chunk);
    }
    if (fakeHost)
    {
        fakeHost->SetState(chunk->fSize, chunk->fData);
        log.Log("parameters", LogLevel::Info, "AAXShim_Parameters::SetChunk", " OUT ", chunkId,
                " size = ", chunk->fSize);
    }
    return AAX_SUCCESS;
}

// ---- Render thread ------------------------------------------------------------

AAXShim_Parameters::ScopedSuspension::ScopedSuspension(AAXShim_Parameters& parameters)
    : mParameters(parameters)
{
    mParameters.SuspendProcessing();
}

AAXShim_Parameters::ScopedSuspension::~ScopedSuspension()
{
    mParameters.suspendProcessing.store(false);
}

void AAXShim_Parameters::SuspendProcessing()
{
    // Together with EnterRender (both sequentially consistent): once this
    // returns, no render of this instance runs and none starts.
    suspendProcessing.store(true);
    while (mRendersRunning.load() != 0)
    {
        std::this_thread::yield();
    }
}

bool AAXShim_Parameters::EnterRender() noexcept
{
    mRendersRunning.fetch_add(1);
    if (suspendProcessing.load())
    {
        mRendersRunning.fetch_sub(1);
        return false;
    }
    return true;
}

void AAXShim_Parameters::LeaveRender() noexcept
{
    mRendersRunning.fetch_sub(1);
}

void AAXShim_Parameters::RecordRenderError(const char* what) noexcept
{
    if (mRenderErrorPending.load(std::memory_order_acquire))
    {
        return;
    }
    std::strncpy(mRenderError, what != nullptr ? what : "", kRenderErrorRoom - 1);
    mRenderError[kRenderErrorRoom - 1] = '\0';
    mRenderErrorPending.store(true, std::memory_order_release);
}

void AAXShim_Parameters::LogPendingRenderError()
{
    if (!mRenderErrorPending.load(std::memory_order_acquire))
    {
        return;
    }
    Log().Log("process", LogLevel::Error, "Exception in Process - ", mRenderError);
    mRenderErrorPending.store(false, std::memory_order_release);
}

} // namespace Quenmar::AAXShim

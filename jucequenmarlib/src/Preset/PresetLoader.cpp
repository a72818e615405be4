#include "Preset/PresetLoader.h"

#include "timing/CTiming.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetDatabase.h"
#include "Preset/IPresetParamWrapper.h"
#include "Preset/Loader/AsyncPresetLoader.h"
#include "Preset/Loader/PresetLoadChecks.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kCategory = "preset";
/// The name a preset gets when a part is emptied out of a current preset that had none.
const char* const kUnnamedPresetName = "Tmp";

/// What the log's "timing" line of a preset's application names: the preset and each of its parts.
std::string LoadTimingLabel(const PresetData& preset)
{
    std::string label = "PresetLoader::LoadPreset " + preset.mId.ToDebugString();
    for (const PresetDataId& child : preset.mChildren)
        label += "\n Single - " + child.ToDebugString();
    return label;
}

bool HasNameAndBank(const PresetData& preset)
{
    return !preset.mId.mName.empty() && !preset.mId.mPack.empty();
}
} // namespace

PresetLoader::PresetLoader(PresetManager& manager) : mManager(manager) {}

bool PresetLoader::Load(const PresetLoadRequest& request)
{
    // This loader has no worker: whatever the request asked, it loads now, on this thread.
    PresetLoadRequest now = request;
    now.mAsync = 0;
    PresetData preset;
    if (InitPresetToLoad(now, preset) != eInitReady)
        return false;
    return FinishLoad(GetCurrentRequest(), preset);
}

int PresetLoader::ApplyLoadedPreset(PresetData& preset, const PresetLoadRequest& request)
{
    return mManager.LoadPresetData(preset, request) ? eApplied : eApplyFailed;
}

void PresetLoader::TakeRequest(const PresetLoadRequest& request)
{
    // A reader that sees the mark set sees the new request.
    mLoadInProgress.exchange(false);
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        mCurrentRequest = request;
    }
    mLoadInProgress.exchange(true);
}

PresetLoadRequest PresetLoader::GetCurrentRequest() const
{
    std::lock_guard<std::mutex> lock(mRequestMutex);
    return mCurrentRequest;
}

std::string PresetLoader::GetLastLoadedPath() const
{
    std::lock_guard<std::mutex> lock(mRequestMutex);
    return mLastLoadedPath;
}

int PresetLoader::InitPresetToLoad(const PresetLoadRequest& request, PresetData& preset)
{
    TakeRequest(request);
    const int code = PreparePreset(request, preset);
    // A refused load is over: nothing may keep treating the manager as loading.
    if (code != eInitReady)
        ClearLoadInProgress();
    return code;
}

int PresetLoader::PreparePreset(const PresetLoadRequest& request, PresetData& preset)
{
    boost::system::error_code error;
    // Anything at the path counts as there: a folder is then a file that cannot be read.
    if (request.mPath.empty() || !boost::filesystem::exists(request.mPath, error))
    {
        if (request.mPart != 0)
            return EmptyPart(request.mPart, preset);
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                           "Error preset file does not exist at path: ", request.mPath);
        return eInitFileMissing;
    }
    if (!PresetData::ReadPresetFile(request.mPath, preset, static_cast<unsigned>(request.mReadFlags)))
    {
        preset = PresetData();
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Error could not read preset file");
        return eInitRefused;
    }
    if (PresetLoadChecks::RefusesForbiddenInstrument(preset, mForbiddenInstruments))
        return eInitRefused;
    if (!PresetLoadChecks::IsMajorVersionLoadable(preset.mId))
    {
        preset = PresetData();
        return eInitRefused;
    }
    if (!PresetLoadChecks::ConvertHostPlaylistPreset(preset, request.mHostInstrumentId))
        return eInitRefused;
    preset.ApplyLegacyConversions();
    if (request.mPart != 0)
    {
        // The preset becomes that part of a host preset.
        preset.ConvertPresetToCorvaneSlot(request.mPart, PresetDataId::eMode_Multi);
        mManager.AnnouncePartChange(request.mPart);
        return eInitReady;
    }
    return ReadyWholePreset(request, preset);
}

int PresetLoader::EmptyPart(unsigned part, PresetData& preset)
{
    // The current preset is the message thread's, which may be changing it right now.
    if (AsyncPresetLoader::IsOnLoaderThread())
        return eInitOnMessageThread;
    preset = mManager.GetCurrentPreset();
    if (preset.mId.mName.empty())
        preset.mId.mName = kUnnamedPresetName;
    preset.mId.mMode = PresetDataId::eMode_Multi;
    preset.RemoveSlot(part);
    mManager.AnnouncePartChange(part);
    return eInitReady;
}

int PresetLoader::ReadyWholePreset(const PresetLoadRequest& request, PresetData& preset)
{
    if (IsHostInstrument(request.mHostInstrumentId) && !IsHostInstrument(preset.mId.mInstrumentId))
    {
        // A single loaded into the host product becomes its first part.
        preset.ConvertPresetToCorvaneSlot(PresetData::kFirstPart, PresetDataId::eMode_Single);
        preset.ConvertFxSelectors();
    }
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        mLastLoadedPath.clear();
    }
    // The browser controller is the manager's database.
    if (IPresetDatabase* database = mManager.GetPresetDatabase())
    {
        std::string path = request.mPath;
        std::replace(path.begin(), path.end(), '\\', '/');
        database->UpdateTimeLastOpen(path);
    }
    return eInitReady;
}

bool PresetLoader::FinishLoad(const PresetLoadRequest& request, PresetData& preset)
{
    const auto giveUp = [this]
    {
        ClearLoadInProgress();
        return false;
    };
    if (!HasNameAndBank(preset))
        return giveUp();
    if (request.mPart == 0)
    {
        if (request.mPath.empty())
            return giveUp();
        std::lock_guard<std::mutex> lock(mRequestMutex);
        mLastLoadedPath = request.mPath;
    }
    bool result = false;
    try
    {
        result = ApplyLoadedPreset(preset, request) == eApplied;
    }
    catch (...)
    {
        ClearLoadInProgress();
        throw;
    }
    ClearLoadInProgress();
    if (request.mAsync != 0)
        return result;
    if (request.mNotifyListeners)
        mManager.NotifyCurrentPresetChanged();
    IPresetDatabase* browser = mManager.GetPresetDatabase();
    if (mManager.GetPresetBrowserController() == nullptr || browser == nullptr)
        throw std::runtime_error(IPresetManager::kNoBrowserControllerText);
    browser->OnPresetLoaded(request.mPart != 0);
    return result;
}

bool PresetLoader::LoadPreset(PresetData& preset, unsigned part, IPresetParamWrapper& wrapper, bool scopeFlag,
                              int loadMode)
{
    SelectScope(wrapper, scopeFlag);
    if (!HasNameAndBank(preset))
    {
        PRESET_LOG_LOCATED(
            kCategory, LogLevel::Error,
            "can not load a preset that has no bank nor preset name : ", preset.mId.ToDebugString());
        return false;
    }
    return WriteValues(preset, part, wrapper, loadMode);
}

bool PresetLoader::LoadRecord(PresetData& record, unsigned part, IPresetParamWrapper& wrapper, bool scopeFlag,
                              int loadMode)
{
    SelectScope(wrapper, scopeFlag);
    return WriteValues(record, part, wrapper, loadMode);
}

void PresetLoader::SelectScope(IPresetParamWrapper& wrapper, bool scopeFlag)
{
    if (scopeFlag)
        wrapper.BeginStateRestore();
    else
        wrapper.BeginPresetLoad();
}

bool PresetLoader::WriteValues(PresetData& preset, unsigned part, IPresetParamWrapper& wrapper, int loadMode)
{
    CTiming timing(LoadTimingLabel(preset), LogLevel::Info, "timing");
    return wrapper.ApplyPresetData(preset, part, loadMode);
}

bool PresetLoader::IncludesForbiddenInstrument(const PresetData& preset) const
{
    return PresetLoadChecks::IncludesInstrumentOf(preset, mForbiddenInstruments);
}

} // namespace Quenmar::JuceQuenmarLib

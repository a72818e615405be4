#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
const std::string kAffixFile = "dictionary/en_US.aff";
const std::string kDictionaryFile = "dictionary/en_US.dic";
const std::string kProductWordsFile = "dictionary/en_US_quenmar.dic";
constexpr int kAnyMode = 2;
constexpr int kAnyOrigin = 2;

/// The full path of a resource file, or empty when it is not a file.
std::string FindResourceFile(const std::string& name)
{
    std::string folder;
    if (!Resources::GetInstance().FindFile(name, folder, false))
        return {};
    const std::string path = folder + name;
    return IsExistingFile(path) ? path : std::string();
}
} // namespace

SoundDesignerModeController::SoundDesignerModeController(PresetManager* presetManager,
                                                         std::int32_t instrumentId)
    : mPresetManager(presetManager), mInstrumentId(instrumentId),
      mResourcesFolder(Resources::GetInstance().GetResourcesFolderIfSet())
{
    if (mPresetManager != nullptr)
        mPresetsRoot = mPresetManager->GetPresetsRoot();
    mErrors = ValidationReport(mPresetsRoot);
    mWarnings = ValidationReport(mPresetsRoot);
    const std::string affix = FindResourceFile(kAffixFile);
    const std::string dictionary = FindResourceFile(kDictionaryFile);
    if (affix.empty() || dictionary.empty())
        return;
    mSpellChecker = std::make_unique<HunspellSpellChecker>(affix, dictionary);
    const std::string words = FindResourceFile(kProductWordsFile);
    if (!words.empty() && !mSpellChecker->AddDictionary(words))
        PresetLog::Log("preset", LogLevel::Error, "The product word list was refused: ", words);
}

SoundDesignerModeController::~SoundDesignerModeController()
{
    StopTasks();
    mAlive.reset();
}

void SoundDesignerModeController::StopTasks()
{
    mTasksStopped.store(true);
    mTaskState.store(eTaskCancelRequested);
    // A task waiting for the message-manager lock would wait for this
    // (message) thread forever: it is told to give up first.
    mMessageLock.Stop();
    JoinWorker();
}

void SoundDesignerModeController::ValidatePresetHook(ValidationReport& errors, ValidationReport& warnings,
                                                     PresetData& preset)
{
    (void)errors;
    (void)warnings;
    (void)preset;
}

void SoundDesignerModeController::RunTask(Task task, bool asynchronous)
{
    if (mTasksStopped.load())
        return;
    const std::int32_t state = mTaskState.load();
    if (!asynchronous && state != eTaskRunning && state != eTaskCancelRequested)
    {
        ResolveExportFolder();
        TakeTaskPack();
        mProgress.store(0.0);
        mTaskState.store(eTaskRunning);
        ShowInfoBar();
        RunGuarded(task);
        ReleaseTaskPack();
        NotifyTaskFinished();
        mTaskState.store(eTaskFinished);
        return;
    }
    // A synchronous run while a task runs on the worker would work on the same presets at once: refused too.
    switch (state)
    {
    case eTaskRunning:
        SetStatus(eStatusProgress, kTaskRunningText);
        ShowInfoBar();
        return;
    case eTaskIdle:
        JoinWorker();
        // The folder setting may only be read on the message thread: the task gets it here.
        ResolveExportFolder();
        TakeTaskPack();
        mProgress.store(0.0);
        mTaskState.store(eTaskRunning);
        ShowInfoBar();
        StartWorker(std::move(task));
        return;
    default:
        // A cancelled task still finishing, or a finished one not yet acknowledged.
        return;
    }
}

bool SoundDesignerModeController::RefuseWhileTaskRuns()
{
    const std::int32_t state = mTaskState.load();
    if (state != eTaskRunning && state != eTaskCancelRequested)
        return false;
    SetStatus(eStatusProgress, kTaskRunningText);
    ShowInfoBar();
    return true;
}

void SoundDesignerModeController::StartWorker(Task task)
{
    mWorker = std::thread(
        [this, task = std::move(task)]
        {
            PresetBrowserController* browser =
                mPresetManager != nullptr ? mPresetManager->GetPresetBrowserController() : nullptr;
            RunGuarded(task);
            ReleaseTaskPack();
            // The database wants every thread's own connection closed before the thread ends.
            if (browser != nullptr)
                browser->GetModel().GetDatabase().CloseThreadConnection();
            mTaskState.store(eTaskFinished);
        });
}

void SoundDesignerModeController::JoinWorker()
{
    if (mWorker.joinable())
        mWorker.join();
}

void SoundDesignerModeController::RunGuarded(const Task& task)
{
    try
    {
        task();
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Sound designer task failed: ", error.what());
        SetStatus(eStatusError, error.what());
    }
    catch (...)
    {
        PresetLog::Log("preset", LogLevel::Error, "Sound designer task failed with an unknown error");
        SetStatus(eStatusError, "The task failed");
    }
}

void SoundDesignerModeController::SetStatus(std::int32_t code, const std::string& text)
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    mStatus.mCode = code;
    mStatus.mText = text;
}

SoundDesignerModeController::Status SoundDesignerModeController::GetStatus() const
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    return mStatus;
}

std::string SoundDesignerModeController::GetPackName() const
{
    return WorkingPack().mName;
}

SoundDesignerModeController::PackSource SoundDesignerModeController::WorkingPack() const
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    return mTaskPack ? *mTaskPack : mPack;
}

std::string SoundDesignerModeController::GetValidatedPackName() const
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    return mValidatedPack ? *mValidatedPack : mPack.mName;
}

std::optional<PresetDataId> SoundDesignerModeController::GetCheckedFirstPreset() const
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    return mCheckedFirstPreset;
}

void SoundDesignerModeController::TakeTaskPack()
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    mTaskPack = mPack;
}

void SoundDesignerModeController::ReleaseTaskPack()
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    mTaskPack.reset();
}

void SoundDesignerModeController::AddProgress(double step)
{
    double current = mProgress.load();
    while (!mProgress.compare_exchange_weak(current, current + step))
    {
    }
}

void SoundDesignerModeController::PostToMessageThread(std::function<void()> callback)
{
    const std::weak_ptr<SoundDesignerModeController*> alive = mAlive;
    juce::MessageManager::callAsync(
        [alive, callback = std::move(callback)]
        {
            if (alive.lock() != nullptr)
                callback();
        });
}

void SoundDesignerModeController::ShowInfoBar()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager != nullptr && !manager->isThisTheMessageThread())
    {
        PostToMessageThread([this] { ShowInfoBar(); });
        return;
    }
    if (mInfoBar != nullptr)
        mInfoBar->ShowWithCancel(kInfoBarTimerMs);
}

void SoundDesignerModeController::RemoveObserver(ObserverSoundDesigner* observer)
{
    mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

void SoundDesignerModeController::NotifyPackSelected()
{
    for (ObserverSoundDesigner* observer : mObservers)
        observer->OnPackSelected();
}

void SoundDesignerModeController::NotifyTaskFinished()
{
    for (ObserverSoundDesigner* observer : mObservers)
        observer->OnTaskFinished(mCurrentPage);
}

bool SoundDesignerModeController::AcknowledgeFinishedTask()
{
    std::int32_t finished = eTaskFinished;
    if (!mTaskState.compare_exchange_strong(finished, eTaskIdle))
        return false;
    JoinWorker();
    NotifyTaskFinished();
    return true;
}

void SoundDesignerModeController::CancelTask()
{
    std::int32_t running = eTaskRunning;
    mTaskState.compare_exchange_strong(running, eTaskCancelRequested);
}

PresetBrowserController& SoundDesignerModeController::RequireBrowserController() const
{
    PresetBrowserController* browser =
        mPresetManager != nullptr ? mPresetManager->GetPresetBrowserController() : nullptr;
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowserController);
    // A task reaches the database from the worker thread: it needs a connection of its own.
    browser->ConnectCallingThread();
    return *browser;
}

bool SoundDesignerModeController::SelectPack(const std::string& name)
{
    SetStatus(eStatusSuccess, "Loading Pack " + name);
    PackSource chosen;
    chosen.mUseResultList = name == kFullResultList || name == kFromSelection;
    chosen.mSelectionOnly = name == kFromSelection;
    chosen.mName = chosen.mUseResultList ? std::string(kFullResultList) : name;
    {
        const std::lock_guard<std::mutex> guard(mStatusMutex);
        mPack = chosen;
    }
    // A running task keeps its own pack: the check is of the one just chosen.
    const bool found = !PresetsOf(chosen).empty();
    if (found)
        SetStatus(eStatusSuccess, "Selected Pack " + name);
    else
        SetStatus(eStatusError, "No Preset in bank " + name);
    NotifyPackSelected();
    ShowInfoBar();
    return found;
}

std::vector<std::string> SoundDesignerModeController::GetPackNames()
{
    std::vector<std::string> names =
        RequireBrowserController().GetBankNames(kAnyOrigin, kAnyMode, kProductInstrumentId);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<PresetDataId> SoundDesignerModeController::GetSelectedPresets()
{
    return PresetsOf(WorkingPack());
}

std::vector<PresetDataId> SoundDesignerModeController::PresetsOf(const PackSource& source)
{
    PresetBrowserController& browser = RequireBrowserController();
    const std::string& pack = source.mName;
    const bool selectionOnly = source.mSelectionOnly;
    if (!source.mUseResultList)
    {
        if (pack.empty())
        {
            SetStatus(eStatusError, "Please select a pack");
            return {};
        }
        return browser.GetPresetsByTypesAndPacks(kAnyMode, pack, kAnyOrigin, "", BrowserInstrumentFilter(),
                                                 "", {}, false);
    }
    // The browser's list belongs to the message thread: a task copies it under the message-manager lock.
    std::vector<std::string> paths;
    bool selected = true;
    const bool copied = RunWithMessageManagerLock(
        [&]
        {
            const PresetBrowserModel& model = browser.GetModel();
            if (!selectionOnly)
            {
                for (const PresetResultRow& row : model.GetResultRows())
                    paths.push_back(row.mFilePath);
            }
            else if (browser.IsListActivated() && !model.mSelectedRows.empty())
            {
                paths = model.GetFilePathsAt(model.mSelectedRows);
            }
            else
            {
                selected = false;
            }
        });
    if (!copied)
        return {};
    if (!selected)
    {
        SetStatus(eStatusError, "Unable to get presets from the result list selection");
        return {};
    }
    std::vector<PresetDataId> selection;
    for (const std::string& path : paths)
    {
        PresetDataId id;
        if (PresetData::ReadPresetId(path, id, PresetData::eReadDefault))
            selection.push_back(std::move(id));
    }
    return selection;
}

int SoundDesignerModeController::BrowserInstrumentFilter() const
{
    return mInstrumentId == kMultiHostInstrumentId ? static_cast<int>(PresetBrowserPlaces::kAllInstruments)
                                                   : mInstrumentId;
}

bool SoundDesignerModeController::RunWithMessageManagerLock(const std::function<void()>& work)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
    {
        PresetLog::Log("preset", LogLevel::Error, "No message thread to run the sound designer's work on");
        return false;
    }
    // On the message thread, which holds the lock already, the work runs at once.
    if (mMessageLock.Run(work))
        return true;
    PresetLog::Log("preset", LogLevel::Error,
                   "A sound designer task could not lock the message thread (the window closed)");
    return false;
}

bool SoundDesignerModeController::SavePresetLocked(const PresetData& preset)
{
    if (mPresetManager == nullptr)
        return false;
    bool saved = false;
    const bool locked = RunWithMessageManagerLock([&] { saved = SaveHoldingLock(preset); });
    if (!locked)
        PresetLog::Log("preset", LogLevel::Error, "The save of ", preset.mId.mName, " did not take place");
    return locked && saved;
}

bool SoundDesignerModeController::SaveHoldingLock(const PresetData& preset)
{
    try
    {
        if (PresetBrowserController* browser = mPresetManager->GetPresetBrowserController())
            browser->ConnectCallingThread();
        return mPresetManager->SavePresetFileAndUpdatePresetList(preset, 0, true, true).mOk;
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Saving ", preset.mId.mName, " failed: ", error.what());
        return false;
    }
}

void SoundDesignerModeController::DeletePresetByPath(const std::string& path)
{
    PresetBrowserController& browser = RequireBrowserController();
    const std::int64_t key = browser.GetModel().GetPresetKeyFromPath(path);
    browser.DeletePreset(std::to_string(key), path);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

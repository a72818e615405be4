#pragma once

#include "Preset/PresetData.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetDataId.h"
#include "Preset/Validation/ValidationReport.h"
#include "PresetBrowser/PresetResultRow.h"
#include "PresetBrowser/SoundDesign/AbortableMessageLock.h"
#include "PresetBrowser/SoundDesign/CsvTable.h"
#include "PresetBrowser/SoundDesign/HunspellSpellChecker.h"
#include "PresetBrowser/SoundDesign/ISoundDesignInfoBar.h"
#include "PresetBrowser/SoundDesign/ObserverSoundDesigner.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class PresetBrowserController;
class PresetManager;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The state and the operations of the sound-designer mode: the pack being
/// worked on, the status line and progress of the window's information bar,
/// the issues of the last validation, the spell checker, and one long task at
/// a time on a worker thread of its own.
///
/// Threads: created, used and destroyed on the JUCE message thread. A task
/// started asynchronously runs on the worker thread; the task state, the
/// progress and the status are safe to read and write from both.
class SoundDesignerModeController
{
public:
    /// Status codes of the status line.
    enum StatusCode : std::int32_t
    {
        eStatusError = 0,
        eStatusSuccess = 1,
        eStatusProgress = 2, ///< in progress, or a warning
        eStatusBusy = 3,
        eStatusHelp = 4, ///< the information bar's help texts
    };

    /// Task states.
    enum TaskState : std::int32_t
    {
        eTaskIdle = 0,
        eTaskCancelRequested = 1,
        eTaskRunning = 2,
        eTaskFinished = 3, ///< until the information bar acknowledges it
    };

    /// Pages of the window.
    enum Page : std::int32_t
    {
        ePageValidation = 0,
        ePageUtilities = 1,
        ePageExport = 2,
    };

    /// The status line as one value.
    struct Status
    {
        std::int32_t mCode = eStatusError;
        std::string mText;
    };

    using Task = std::function<void()>;

    /// Where the presets of an operation come from: a pack, or the browser's result list.
    struct PackSource
    {
        std::string mName; ///< "Full Result List" for both result-list sources
        bool mUseResultList = false;
        bool mSelectionOnly = false;
    };

    static constexpr std::int32_t kProductInstrumentId = 5;
    static constexpr const char* kFullResultList = "Full Result List";
    static constexpr const char* kFromSelection = "From Selection";
    static constexpr const char* kNoBrowserController = IPresetManager::kNoBrowserControllerText;
    /// The slot-0 setting that holds the export folder (the desktop when unset).
    static constexpr const char* kExportFolderSetting = "SoundDesign_export_folder_path";
    /// The period of the information bar's timer while a task shows.
    static constexpr int kInfoBarTimerMs = 3;
    /// The answer to a request that would work on the presets a running task works on.
    static constexpr const char* kTaskRunningText = "A task is running. Wait or cancel it";

    // ---- Controller: construction, tasks, status, packs, preset access ----------------------
    /// `presetManager` is not owned (null: every preset access raises the missing-browser error).
    SoundDesignerModeController(PresetManager* presetManager, std::int32_t instrumentId);
    /// Cancels the running task and waits for it; a task waiting for the
    /// message-manager lock gives up (its save does not happen).
    virtual ~SoundDesignerModeController();
    /// Cancels the running task and waits for its thread, a save waiting for
    /// the message-manager lock giving up; no task starts afterwards. The
    /// window calls it before its views go, so no task reaches a deleted view.
    void StopTasks();
    SoundDesignerModeController(const SoundDesignerModeController&) = delete;
    SoundDesignerModeController& operator=(const SoundDesignerModeController&) = delete;

    /// Called for each preset the validation could read, after its rules ran.
    virtual void ValidatePresetHook(ValidationReport& errors, ValidationReport& warnings, PresetData& preset);

    /// Starts the task with the export folder taken from its setting (see ResolveExportFolder).
    void RunTask(Task task, bool asynchronous = true);
    /// True, with the refusal on the status line, while a task runs or is
    /// still finishing: work started from the message thread then would touch
    /// the lists and files the task is writing.
    bool RefuseWhileTaskRuns();
    void SetStatus(std::int32_t code, const std::string& text);
    Status GetStatus() const;
    void ShowInfoBar();
    bool SelectPack(const std::string& name);
    std::vector<std::string> GetPackNames();
    std::vector<PresetDataId> GetSelectedPresets();
    /// True when GetSelectedPresets gave nothing because it failed (no pack
    /// chosen, no rows selected): its error is on the status line, and an
    /// export must neither write a file nor report success over it.
    bool SelectionFailed(const std::vector<PresetDataId>& presets) const;
    bool SavePresetLocked(const PresetData& preset);
    void DeletePresetByPath(const std::string& path);

    void AddObserver(ObserverSoundDesigner* observer) { mObservers.push_back(observer); }
    /// A view that goes before the controller leaves the observers first.
    void RemoveObserver(ObserverSoundDesigner* observer);
    void NotifyPackSelected();
    void NotifyTaskFinished();
    /// The information bar registers itself (null: none).
    void SetInfoBar(ISoundDesignInfoBar* infoBar) { mInfoBar = infoBar; }
    /// The information bar's acknowledgement of a finished task: tells the
    /// observers and makes the controller idle. False when no task had finished.
    bool AcknowledgeFinishedTask();
    /// The "CANCEL" button: a running task stops at its next check.
    void CancelTask();
    std::int32_t GetTaskState() const { return mTaskState.load(); }
    void SetTaskState(std::int32_t state) { mTaskState.store(state); }
    bool IsCancelRequested() const { return mTaskState.load() == eTaskCancelRequested; }
    double GetProgress() const { return mProgress.load(); }
    void SetProgress(double progress) { mProgress.store(progress); }
    void AddProgress(double step);

    /// The pack of the running task (the one chosen when it started), else the chosen one.
    std::string GetPackName() const;
    std::int32_t GetInstrumentId() const { return mInstrumentId; }
    PresetManager* GetPresetManager() const { return mPresetManager; }
    /// The preset manager's browser controller; throws std::runtime_error
    /// kNoBrowserController without one.
    PresetBrowserController& RequireBrowserController() const;
    ISpellChecker* GetSpellChecker() const { return mSpellChecker.get(); }
    ValidationReport& GetErrors() { return mErrors; }
    ValidationReport& GetWarnings() { return mWarnings; }
    /// The pack the last validation listed its issues for; before any
    /// validation, the chosen one. A pack chosen since names none of them.
    std::string GetValidatedPackName() const;
    std::int32_t& GetCurrentPage() { return mCurrentPage; }
    void SetCurrentPage(std::int32_t page) { mCurrentPage = page; }
    const std::string& GetResourcesFolder() const { return mResourcesFolder; }
    /// The export folder taken when the last task started, or set since.
    std::string GetExportFolder() const;
    /// The file and bank of the next import. The export page stores them even while a
    /// task runs (which then refuses the import); a running import keeps those it started with.
    std::string GetImportFilePath() const;
    void SetImportFilePath(const std::string& path);
    std::string GetImportBankName() const;
    void SetImportBankName(const std::string& name);
    bool IsSameInstrument() const { return mSameInstrument.load(); }
    /// The first preset of the last instrument check: the one whose instrument
    /// the same-instrument flag describes, whichever pack is chosen since.
    std::optional<PresetDataId> GetCheckedFirstPreset() const;
    bool IsHostInstrument() const { return mHostInstrument.load(); }
    bool IsUsingResultList() const { return WorkingPack().mUseResultList; }
    bool IsSelectionOnly() const { return WorkingPack().mSelectionOnly; }

    // ---- Pack validation and repair ----------------------------------------------------------
    void ValidatePack();
    bool FixIssue(ValidationIssue& record);
    bool SaveFixedPreset(ValidationIssue& record, bool report);
    /// "Fix" on one row: repairs the record and saves it with a report. A repair
    /// that did not remove the issue saves nothing, keeps the issue listed and
    /// reports the failure, so a fix that did nothing never shows as done.
    /// Refused while a task runs.
    bool FixAndSave(ValidationIssue& record);
    bool FixAll(std::vector<ValidationIssue> records);

    // ---- Preset rewrite operations -----------------------------------------------------------
    void SetAffix(bool prefix, bool add, const std::string& affix);
    void CapitalizeNames();
    void SetInstrumentId(std::int32_t instrumentId);
    void SetParameterForAll(const std::string& name, const std::string& value, bool create);
    void CheckSameInstrument();
    /// The file of a selected preset (empty when the database has none).
    std::string GetPresetPathOf(const PresetDataId& id);
    /// Reads the selected preset's file with the legacy conversions; `path` receives its file.
    bool ReadSelectedPreset(const PresetDataId& id, PresetData& record, std::string& path);
    /// Replaces the preset at `oldPath` by `record` (its database rows too; its tags stay). The
    /// old file is kept aside until the new one is saved and put back when the
    /// save fails, so a failed rewrite loses nothing. A record whose save would
    /// replace another preset's file (a rename onto an existing name) is refused.
    /// All of it runs holding the message-manager lock: nothing on the message
    /// thread sees the preset gone between its removal and its save.
    bool RewritePreset(const std::string& oldPath, const PresetData& record);

    // ---- Multi-instrument and variation conversions ------------------------------------------
    void ConvertToMulti();
    void DuplicateFx(const std::string& baseName);
    void ConvertToVariation(const std::string& variation);
    static std::string FormatConversionCounts(std::size_t created, std::size_t replaced, std::size_t total);

    // ---- Macro tools -------------------------------------------------------------------------
    void ResetMacros(std::optional<std::uint64_t> macro);
    void ResetPresetMacros(PresetData& record, std::optional<std::uint64_t> macro);
    void RenameMacros(std::optional<std::uint64_t> macro);
    void ReformatMacroNames();

    // ---- Pack exports ------------------------------------------------------------------------
    void ExportPackInfoYaml();
    void ExportInApp();
    void ExportPackCsv();
    /// The export folder from the setting "SoundDesign_export_folder_path", else the desktop.
    /// Message thread only: the setting lives in the front end's settings, which have no lock.
    void ResolveExportFolder();

    // ---- Bank import as default or factory presets -------------------------------------------
    void ImportAsDefaultBank();
    void ImportAsFactoryBank();
    /// Makes the preset's samples match the checkout's factory samples; the report of what
    /// could not be resolved (empty when all is well or without a checkout).
    std::string CheckFactorySamples(PresetData& preset, bool& changed);

    // ---- Comment, artist and spelling files --------------------------------------------------
    /// Stores the export folder setting and takes it as the export folder.
    void SetExportFolder(const std::string& folder);
    void ExportComments();
    void ImportComments();
    void ExportArtists();
    void ExportSpellIssues();

    // ---- Preset filters into the result list -------------------------------------------------
    /// The factory presets of every bank of the instrument.
    std::vector<PresetDataId> GetAllPresets();
    void FilterBySoundDesigner(const std::string& designer);
    /// `code` is a ParameterComparison.
    void FilterByParameter(const std::string& name, int code, float number);

    // ---- Preset comparison CSV ---------------------------------------------------------------
    /// The file paths of the rows selected in the browser's result list; none without a browser
    /// controller or an activated result list. Read on the message thread, which owns the list.
    using ResultSelection = std::optional<std::vector<std::string>>;
    ResultSelection TakeResultListSelection() const;
    /// Writes the presets of `selection`, taken from the result list as the export was asked for.
    void ExportSelectionToCsv(const boost::filesystem::path& path, bool compare,
                              const ResultSelection& selection);
    /// Adds column `column` to the table: the identity `id` and the entries of `record`
    /// that belong to `slot` (0 the preset itself, 1 or 2 a part of a host preset).
    void AddPresetColumn(CsvTable& table, const PresetData& record, const PresetDataId& id, unsigned slot,
                         std::size_t column);

    // ---- Recommendation lists ----------------------------------------------------------------
    /// Writes the recommendation list (and the data set) below `folder`/recommendation. A
    /// check run succeeds when no preset needs generating, a generation run when it went
    /// through and wrote its list; `forceFalse` makes it fail.
    bool GenerateRecommendationLists(const boost::filesystem::path& folder, bool all, bool check,
                                     bool dataSet, bool forceFalse);

protected:
    /// Runs a task body, turning an exception into an error status (and a log line).
    void RunGuarded(const Task& task);
    /// ConvertToVariation for the product of another catalogue row.
    void ConvertToVariationOf(std::int32_t productId, const std::string& variation);

private:
    /// What a pass over the selected presets shows, and what it does with a
    /// preset it cannot read, around the step each read preset takes.
    struct SelectionPass
    {
        /// What an unreadable preset does to the pass, once its error is shown.
        enum class Unreadable
        {
            kStop,  ///< the pass ends
            kCount, ///< it counts as done
            kSkip,  ///< it is passed over
        };
        using ErrorText = std::function<std::string(const PresetDataId& id, const PresetData& record,
                                                    const std::string& path)>;

        std::string mProgress; ///< shown as the pass starts, when not empty
        ErrorText mUnreadableError;
        Unreadable mUnreadable = Unreadable::kStop;
        /// Presets passed over unread.
        std::function<bool(const PresetDataId& id)> mPassOver;
        bool mCancellable = false;
        bool mCountsProgress = true;
    };
    /// What one read preset came to: done (its share of the progress), passed over, or the end of the pass.
    enum class PassStep
    {
        kDone,
        kPassed,
        kStop,
    };
    enum class PassEnd
    {
        kFinished,
        kCancelled,
        kStopped,
    };
    using PassBody =
        std::function<PassStep(const PresetDataId& id, PresetData& record, const std::string& path)>;
    /// Reads each selected preset in turn and hands it to `body`, by the pass's rules.
    /// `selected` (when given) receives how many presets were selected.
    PassEnd RunSelectionPass(const SelectionPass& pass, const PassBody& body,
                             std::size_t* selected = nullptr);
    /// The pass over presets already selected (its progress text not shown).
    PassEnd RunPassOver(const std::vector<PresetDataId>& selection, const SelectionPass& pass,
                        const PassBody& body);
    /// The unreadable-preset error: `prefix` and the preset's name.
    static SelectionPass::ErrorText NamedError(const std::string& prefix);
    /// The unreadable-preset error: always `text`.
    static SelectionPass::ErrorText PlainError(const std::string& text);
    /// A rename pass over the selected presets: `rename` edits each name.
    using Rename = std::function<void(const PresetDataId& id, std::string& name)>;
    void RenameSelection(const std::string& progress, const std::string& done, const Rename& rename);
    /// Sets one parameter or data entry of a preset; passed over (the error shown) when refused.
    PassStep SetParameterOf(PresetData& record, const std::string& name, const std::string& value,
                            bool create);
    /// A macro pass: stops at the first preset it cannot read or write. `notRewritten`
    /// (when given) counts the presets its body left as they were.
    void RunMacroPass(const std::string& progress, const std::string& done, const PassBody& body,
                      const std::size_t* notRewritten = nullptr);
    /// Every value of the instrument, as a save collects them.
    static constexpr int kCollectAll = 0;
    /// Ends a pass that rewrote presets: with `done` (when given), or with how many
    /// presets were left as they were when there are any.
    void EndRewritePass(std::size_t notRewritten, const std::optional<std::string>& done);
    /// RewritePreset's work; the caller holds the message-manager lock.
    bool ReplacePresetLocked(const std::string& oldPath, const PresetData& record);
    /// Saves the preset and files it in the database; the caller holds the message-manager lock.
    bool SaveHoldingLock(const PresetData& preset);
    /// Gives the preset once at `oldPath`, now at `newPath`, its tags back: their files and
    /// rows. The caller holds the message-manager lock.
    void ReattachTags(const std::vector<std::string>& tags, const std::string& oldPath,
                      const std::string& newPath);
    /// Writes the preset in place; the end of the pass (the error shown) when that fails.
    PassStep WriteMacroNames(PresetData& record, const std::string& path);

    /// The identity a save files the preset under: the preset manager files
    /// it as factory exactly in the sound-design mode, whatever its own flag.
    PresetDataId FiledIdentity(const PresetDataId& id) const;
    /// Whether saving the record would write over a file that is there now (checked
    /// once the old file is set aside, so it is another preset's).
    bool OverwritesAnotherPreset(const PresetData& record) const;
    /// Whether the pack name can begin a file name of the export folder; the error shown when not.
    bool CanNameExportFile(const std::string& pack);
    bool PackageInAppPreset(const PresetDataId& id, const boost::filesystem::path& datedFolder,
                            std::vector<PresetData>& kept);
    /// Zips the package; `packaged` tells whether every preset went into it and its archive was written.
    void CompressInApp(const boost::filesystem::path& datedFolder, const std::string& pack, bool packaged);
    /// Reads the import file into `presets`; `bank` receives the bank name stored when it began.
    bool OpenImportFile(const std::string& what, std::vector<PresetData>& presets, std::size_t& refused,
                        std::string& bank);
    bool WriteFactoryPreset(PresetData& preset);
    bool CheckHostPresetSamples(PresetData& preset, bool& samplesMissing);
    static bool IsPresetPathInside(const std::string& root, const std::string& path);
    bool MakeResultRow(const PresetDataId& id, PresetResultRow& row);
    /// The instrument the browser's preset queries keep: this controller's, every one for the host.
    int BrowserInstrumentFilter() const;
    /// Replaces the browser's result rows under the message-manager lock, after `before`.
    void PublishResultRows(std::vector<PresetResultRow> rows, const std::function<void()>& before);
    std::string FilterParameterKey(const std::string& name) const;
    void WriteParameterFile(const std::string& key, const std::vector<std::string>& names,
                            const std::vector<float>& values);
    static bool IsHostPreset(const PresetDataId& id);
    static const std::string& SlotPrefix(unsigned slot);
    bool TakesComparedEntry(const std::string& name, unsigned slot, bool host, std::string& shownName) const;
    static void CompareTable(CsvTable& table, std::size_t count, bool twoWay);
    std::vector<PresetDataId> GetRecommendationPresets(bool all);

    void StartWorker(Task task);
    void JoinWorker();
    /// The running task's pack, else the chosen one.
    PackSource WorkingPack() const;
    /// A task starting takes the chosen pack as its own; ending, it lets it go.
    void TakeTaskPack();
    void ReleaseTaskPack();
    /// The presets `source` names (see GetSelectedPresets).
    std::vector<PresetDataId> PresetsOf(const PackSource& source);
    /// The FixAll steps, one record per message-thread callback.
    void FixNextRecord(std::shared_ptr<std::vector<ValidationIssue>> records, std::size_t index, bool failed);
    void FinishFixAll(std::size_t count, bool failed);
    /// The status, information bar and observers after one row's fix.
    void ReportFix(bool fixed, const std::string& name);
    /// Runs the work holding the JUCE message-manager lock (at once on the
    /// message thread). A wait for the lock gives up when the controller
    /// goes; false then, or without a message thread, and the work did not run.
    bool RunWithMessageManagerLock(const std::function<void()>& work);
    /// Runs the callback on the message thread while this controller lives.
    void PostToMessageThread(std::function<void()> callback);
    /// Lets the running instrument repair the preset's macro ranges; false when it changed nothing.
    bool FixMacroRanges(PresetData& preset);

    PresetManager* mPresetManager = nullptr;
    std::int32_t mInstrumentId = 0;
    std::vector<ObserverSoundDesigner*> mObservers;
    ISoundDesignInfoBar* mInfoBar = nullptr;
    std::atomic<bool> mSameInstrument{false};
    std::atomic<bool> mHostInstrument{false};
    ValidationReport mErrors;
    ValidationReport mWarnings;
    std::string mImportFilePath;
    std::string mImportBankName;
    /// Guards the status, which tasks write on the worker, and the packs and the import's
    /// file and bank, which the message thread writes while a task may read them.
    mutable std::mutex mStatusMutex;
    Status mStatus;
    /// The pack chosen in the toolbar.
    PackSource mPack;
    /// The pack chosen when the running task started: a pack chosen meanwhile is for the
    /// next task, so a task never mixes two packs (nor names a file after the other one).
    std::optional<PackSource> mTaskPack;
    /// What the issue lists and the instrument flags were found for (see their getters).
    std::optional<std::string> mValidatedPack;
    std::optional<PresetDataId> mCheckedFirstPreset;
    std::thread mWorker;
    std::mutex mValidationMutex;
    std::atomic<std::int32_t> mTaskState{eTaskIdle};
    std::atomic<double> mProgress{0.0};
    std::string mResourcesFolder;
    /// The root under which the issue lists form file paths.
    std::string mPresetsRoot;
    std::string mExportFolder;
    std::int32_t mCurrentPage = ePageValidation;
    std::unique_ptr<HunspellSpellChecker> mSpellChecker;

    /// Saves from the worker wait for the message thread through this.
    AbortableMessageLock mMessageLock;
    /// Set by StopTasks: no task starts any more.
    std::atomic<bool> mTasksStopped{false};
    /// Posted callbacks hold a weak reference and do nothing once it is gone.
    std::shared_ptr<SoundDesignerModeController*> mAlive =
        std::make_shared<SoundDesignerModeController*>(this);
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

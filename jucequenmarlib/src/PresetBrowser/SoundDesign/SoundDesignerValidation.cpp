// Pack validation and the repairs of its issues.
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetClassificationTables.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "Preset/Validation/InstrumentCheckers.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SoundDesign/PackExportTexts.h"
#include "PresetBrowser/SoundDesign/PresetNameCase.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/utils.h"

#include <juce_events/juce_events.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>
#include <locale>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
namespace fs = boost::filesystem;

/// Issue types with a repair.
enum IssueType : int
{
    eCommentCapital = 0,
    eCommentPeriod = 1,
    eNameOpeningSpace = 2,
    eNameClosingSpace = 3,
    eNameUnderscore = 4,
    eNameCapitals = 5,
    ePackUnderscore = 6,
    eVariation = 7,
    eFactory = 8,
    eFavorite = 9,
    eStyles = 10,
    eSubtype = 11,
    eMacroRange = 12,
    eMainSlotMacro = 13,
    eHostPartsOff = 14,
    eReservedState = 15,
    eHardwareMapping = 16,
    ePackCapitals = 18,
    eNewerFileVersion = 37,
    eUnreadable = 43,
};

/// Archive versions above this one are not read by the released instruments.
constexpr int kReleasedArchiveVersion = 7;
/// The share of the progress bar the validation itself fills.
constexpr double kValidationProgressShare = 0.75;
/// The pause given to the message loop between two repairs of "Fix All".
constexpr int kFixAllPauseMs = 100;
/// The instrument whose comments may start with ".IN".
constexpr std::int32_t kDotInCommentInstrument = 26;
constexpr unsigned kMacroCount = 4;
/// The host preset's part switches are off at or below this value.
constexpr float kPartOffThreshold = 0.5f;

const std::string kNewerFileVersionText =
    ". This file will not be readbale into released LUMO6 CV3 version. You should convert the bank by "
    "calling Export To LUMO6 Format from the menu and then revalidate your pack";

bool IsDigitAscii(char c)
{
    return c >= '0' && c <= '9';
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// The path with its last occurrence of `old` and what follows replaced by `replacement`.
std::string ReplaceTail(const std::string& path, const std::string& old, const std::string& replacement)
{
    const std::size_t at = path.rfind(old);
    return (at == std::string::npos ? path : path.substr(0, at)) + replacement;
}

bool IsEffect(std::int32_t instrumentId)
{
    return instrumentId > 0 && InstrumentTables::GetDefault().IsEffect(static_cast<unsigned>(instrumentId));
}

/// Removes every issue of the record's type that was found in the record's file.
void RemoveFindingsOfFile(ValidationReport& report, const ValidationIssue& record)
{
    const auto inFile = [&record](const ValidationIssue& other)
    { return other.mFiledPath == record.mFiledPath; };
    for (;;)
    {
        const auto& issues = report.GetIssues();
        const auto list = issues.find(record.mType);
        if (list == issues.end() || std::none_of(list->second.begin(), list->second.end(), inFile))
            return;
        report.RemoveIssue(record);
    }
}

/// Whether the folder exists and holds nothing.
bool IsEmptyFolder(const fs::path& folder)
{
    boost::system::error_code error;
    return fs::is_directory(folder, error) && fs::is_empty(folder, error) && !error;
}
} // namespace

void SoundDesignerModeController::ValidatePack()
{
    const std::string pack = GetPackName();
    SetStatus(eStatusProgress, "Validating Pack " + pack);
    mErrors = ValidationReport(mPresetsRoot);
    mWarnings = ValidationReport(mPresetsRoot);
    {
        const std::lock_guard<std::mutex> guard(mStatusMutex);
        mValidatedPack = pack;
    }
    PresetBrowserController& browser = RequireBrowserController();
    const std::vector<PresetDataId> selection = GetSelectedPresets();
    // Nothing was validated: the status stays "Validating Pack" or the selection's own message.
    if (selection.empty())
        return;
    const double step = kValidationProgressShare / static_cast<double>(selection.size());
    for (const PresetDataId& id : selection)
    {
        if (IsCancelRequested())
            break;
        const std::lock_guard<std::mutex> guard(mValidationMutex);
        const std::string path = browser.GetPresetPath(id, true);
        PresetData preset;
        const bool read = !path.empty() && PresetData::ReadPresetFile(path, preset, PresetData::eReadDefault);
        if (!read)
        {
            PresetData identity;
            identity.mId = id;
            const std::string display = PackExportTexts::RelativePresetPath(identity.mId);
            mErrors.AddIssue(eUnreadable, display, identity);
            SetStatus(eStatusError, "Can't read " + display);
            AddProgress(step);
            continue;
        }
        const std::string display = PackExportTexts::RelativePresetPath(preset.mId);
        if (mErrors.ReadPresetFileVersion(path) > kReleasedArchiveVersion)
            mErrors.AddIssue(eNewerFileVersion, display + kNewerFileVersionText, preset);
        const bool effect = IsEffect(preset.mId.mInstrumentId);
        bool modified = false;
        ValidatePreset(mErrors, mWarnings, preset, GetPresetTypeTable(effect),
                       GetCharacteristicsVocabulary(effect), {pack}, modified);
        CheckPresetName(preset, mErrors, fs::path(display).filename().string());
        // The sample check of this product's preset manager finds nothing to report.
        if (mSpellChecker != nullptr)
        {
            mWarnings.CheckCommentSpelling(preset, *mSpellChecker);
            mWarnings.CheckNameSpelling(preset, *mSpellChecker);
        }
        CheckInstrumentPreset(mErrors, mWarnings, preset, modified);
        ValidatePresetHook(mErrors, mWarnings, preset);
        AddProgress(step);
    }
    mProgress.store(1.0);
    if (IsCancelRequested())
        SetStatus(eStatusProgress, "Validation cancelled");
    else if (!mErrors.GetIssues().empty() || !mWarnings.GetIssues().empty())
        SetStatus(eStatusProgress, pack + " is not valid");
    else
        SetStatus(eStatusSuccess, pack + " is valid !");
}

bool SoundDesignerModeController::FixIssue(ValidationIssue& record)
{
    PresetDataId& id = record.mPreset.mId;
    if (id.mName.empty() || id.mPack.empty())
        return false;
    const std::string oldName = id.mName;
    const std::string oldPack = id.mPack;
    switch (record.mType)
    {
    case eCommentCapital:
    {
        std::string& comment = id.mComment;
        if (!comment.empty())
            comment[0] = stlutils::ToUpperAscii(comment[0]);
        return !comment.empty() &&
               (stlutils::IsAsciiUpper(comment[0]) || IsDigitAscii(comment[0]) ||
                (id.mInstrumentId == kDotInCommentInstrument && comment.rfind(".IN", 0) == 0));
    }
    case eCommentPeriod:
    {
        std::string& comment = id.mComment;
        const std::locale& locale = std::locale::classic();
        while (!comment.empty() &&
               (std::isspace(comment.back(), locale) || std::isblank(comment.back(), locale)))
            comment.pop_back();
        comment += ".";
        return true;
    }
    case eNameOpeningSpace:
    case eNameClosingSpace:
    case eNameUnderscore:
    {
        static const std::map<int, std::pair<std::string, std::string>> kReplacements = {
            {eNameOpeningSpace, {"( ", "("}},
            {eNameClosingSpace, {" )", ")"}},
            {eNameUnderscore, {"_", " "}}};
        const auto& [from, to] = kReplacements.at(record.mType);
        stlutils::ReplaceAllInPlace(id.mName, from, to);
        record.mPath = ReplaceTail(record.mPath, oldName, id.mName);
        return id.mName.find(from) == std::string::npos;
    }
    case eNameCapitals:
        id.mName = CapitalizeWords(oldName);
        record.mPath = ReplaceTail(record.mPath, oldName, id.mName);
        return AreWordsCapitalized(id.mName);
    case ePackUnderscore:
    case ePackCapitals:
    {
        std::string pack = oldPack;
        if (record.mType == ePackUnderscore)
        {
            stlutils::ReplaceAllInPlace(pack, "_", " ");
            pack = Trim(pack);
        }
        else
        {
            pack = CapitalizeWords(pack);
        }
        id.mPack = pack;
        record.mPath = ReplaceTail(record.mPath, oldPack + "/" + oldName, pack + "/" + oldName);
        return record.mType == ePackUnderscore ? pack.find('_') == std::string::npos
                                               : AreWordsCapitalized(pack);
    }
    case eVariation:
        for (int part = 0; part <= 2; ++part)
        {
            if (!record.mPreset.IsVariationConsistent(part))
            {
                record.mPreset.FixVariationIndex(part);
                break;
            }
        }
        return true;
    case eFactory:
        if (id.mIsFactory)
            return true;
        id.mIsFactory = true;
        record.mPath = ReplaceTail(record.mPath, "User/" + oldPack + "/" + oldName,
                                   "Factory/" + oldPack + "/" + oldName);
        return true;
    case eFavorite:
        id.mIsFavorite = false;
        return true;
    case eStyles:
        id.FilterCharacteristics();
        return true;
    case eSubtype:
        id.UpdateTypeFromSubtype();
        return true;
    case eMacroRange:
        return FixMacroRanges(record.mPreset);
    case eMainSlotMacro:
        record.mPreset.RemoveMacrosParameters(0);
        return true;
    case eHostPartsOff:
        if (id.mInstrumentId != kMultiHostInstrumentId)
            return false;
        for (const char* name : {"Part1_OnOff", "Part2_OnOff"})
        {
            const auto found = record.mPreset.mParams.find(name);
            if (found != record.mPreset.mParams.end() && found->second <= kPartOffThreshold)
                found->second = 1.0f;
        }
        return true;
    case eReservedState:
        record.mPreset.RemoveReservedStateKeys();
        return true;
    case eHardwareMapping:
        record.mPreset.RemoveKeys(
            {"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"}, {});
        return true;
    default:
        return true;
    }
}

bool SoundDesignerModeController::FixMacroRanges(PresetData& preset)
{
    if (mPresetManager == nullptr)
        return false;
    PresetData applied = preset;
    if (!mPresetManager->ApplyPresetDataToController(applied, false))
        return false;
    const int lastSlot = preset.mId.mInstrumentId == kMultiHostInstrumentId ? 2 : 0;
    bool changed = false;
    for (int slot = 0; slot <= lastSlot; ++slot)
        for (unsigned macro = 0; macro < kMacroCount; ++macro)
            changed = mPresetManager->FixMacroMappings(slot, macro) || changed;
    if (!changed)
        return false;
    // The repairs live in the instrument's values, not in the record it loaded.
    const PresetData state = mPresetManager->CollectCurrentPresetData(kCollectAll);
    preset.mParams = state.mParams;
    preset.mData = state.mData;
    return true;
}

bool SoundDesignerModeController::SaveFixedPreset(ValidationIssue& record, bool report)
{
    const bool saved = RewritePreset(record.mFiledPath, record.mPreset);
    if (saved)
    {
        const fs::path folder = fs::path(record.mFiledPath).parent_path();
        if (IsEmptyFolder(folder))
        {
            boost::system::error_code error;
            fs::remove(folder, error);
        }
        // The other issues of the file follow the preset to where the save
        // really filed it, so their own repairs replace it there.
        record.mPreset.mId = FiledIdentity(record.mPreset.mId);
        record.mPath = record.mPreset.mId.GetPresetFileUnder(mPresetsRoot).string();
        mErrors.UpdateIssues(record);
        mWarnings.UpdateIssues(record);
        // A repair mends every finding of its type in the preset (all its characteristics,
        // macro ranges or parts): none of them stays listed as still to fix.
        RemoveFindingsOfFile(mErrors, record);
        RemoveFindingsOfFile(mWarnings, record);
    }
    else
    {
        // Nothing was saved: the other issues still belong to the old file.
        mErrors.RemoveIssue(record);
        mWarnings.RemoveIssue(record);
    }
    PresetBrowserController& browser = RequireBrowserController();
    browser.CleanUnusedEntries(true);
    browser.RequestRefilter();
    browser.RefreshPresetList(true, false);
    if (report)
        ReportFix(saved, record.mPreset.mId.mName);
    return saved;
}

bool SoundDesignerModeController::FixAndSave(ValidationIssue& record)
{
    // A validation running on the worker rewrites the issue lists this save updates.
    if (RefuseWhileTaskRuns())
        return false;
    const std::string name = record.mPreset.mId.mName;
    if (FixIssue(record))
        return SaveFixedPreset(record, true);
    ReportFix(false, name);
    return false;
}

void SoundDesignerModeController::ReportFix(bool fixed, const std::string& name)
{
    if (fixed)
        SetStatus(eStatusSuccess, "Fixed " + name);
    else
        SetStatus(eStatusError, "Error when trying to fix " + name);
    ShowInfoBar();
    NotifyTaskFinished();
}

bool SoundDesignerModeController::FixAll(std::vector<ValidationIssue> records)
{
    // Two runs at once would both write the task state and the same files.
    if (RefuseWhileTaskRuns())
        return false;
    SetStatus(eStatusSuccess, "Fixing...");
    mProgress.store(0.0);
    mTaskState.store(eTaskRunning);
    ShowInfoBar();
    FixNextRecord(std::make_shared<std::vector<ValidationIssue>>(std::move(records)), 0, false);
    return true;
}

void SoundDesignerModeController::FixNextRecord(std::shared_ptr<std::vector<ValidationIssue>> records,
                                                std::size_t index, bool failed)
{
    if (IsCancelRequested() || index >= records->size())
    {
        FinishFixAll(records->size(), failed);
        return;
    }
    ValidationIssue& record = (*records)[index];
    try
    {
        const bool fixed = FixIssue(record) && SaveFixedPreset(record, false);
        failed = failed || !fixed;
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Fixing ", record.mPreset.mId.mName,
                       " failed: ", error.what());
        failed = true;
    }
    AddProgress(1.0 / static_cast<double>(records->size()));
    // The message loop runs between two records, so the window stays alive.
    const std::weak_ptr<SoundDesignerModeController*> alive = mAlive;
    juce::Timer::callAfterDelay(kFixAllPauseMs,
                                [alive, this, records, index, failed]
                                {
                                    if (alive.lock() != nullptr)
                                        FixNextRecord(records, index + 1, failed);
                                });
}

void SoundDesignerModeController::FinishFixAll(std::size_t count, bool failed)
{
    mProgress.store(1.0);
    if (IsCancelRequested())
        SetStatus(eStatusProgress, "Fixing cancelled");
    else if (!failed)
        SetStatus(eStatusSuccess, "Fixed " + std::to_string(count) + " Presets");
    else
        SetStatus(eStatusProgress, "Some Fixes failed");
    NotifyTaskFinished();
    mTaskState.store(eTaskFinished);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

// The batch rewrites of the selected presets and the rewrite step they share.
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SoundDesign/PresetNameCase.h"
#include "PresetBrowser/TagsListModel.h"
#include "stlutils/FileReplacement.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"

#include <boost/filesystem.hpp>

#include <juce_core/juce_core.h>

#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
namespace fs = boost::filesystem;

const std::string kLoadError = "Error when loading preset";
/// Where a preset waits, beside the presets, while its replacement is saved.
const std::string kBackupFolder = "tmp";

std::string NotRewrittenText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " preset" : " presets") + " could not be rewritten";
}

std::string BackupFolderName()
{
    return "sounddesign-" + juce::Uuid().toString().toStdString();
}

/// Moves a file; across file systems as a copy and a removal. False (logged) on failure.
bool MoveFile(const fs::path& from, const fs::path& to)
{
    boost::system::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return true;
    std::error_code copyError;
    if (!CopyFileSafely(from.string(), to.string(), CopyMode::ReplaceExisting, copyError))
    {
        PresetLog::Log("preset", LogLevel::Error, "Could not move ", from.string(), " to ", to.string(), ": ",
                       copyError.message());
        return false;
    }
    fs::remove(from, error);
    return true;
}
} // namespace

std::string SoundDesignerModeController::GetPresetPathOf(const PresetDataId& id)
{
    return RequireBrowserController().GetModel().GetPresetPath(id, true);
}

bool SoundDesignerModeController::ReadSelectedPreset(const PresetDataId& id, PresetData& record,
                                                     std::string& path)
{
    path = GetPresetPathOf(id);
    record = PresetData();
    return !path.empty() && PresetData::ReadPresetFile(path, record, PresetData::eReadConvert);
}

PresetDataId SoundDesignerModeController::FiledIdentity(const PresetDataId& id) const
{
    PresetDataId filed = id;
    if (mPresetManager != nullptr)
        filed.mIsFactory = mPresetManager->IsSoundDesignMode();
    return filed;
}

bool SoundDesignerModeController::OverwritesAnotherPreset(const PresetData& record) const
{
    return mPresetManager != nullptr && mPresetManager->PresetFileExists(FiledIdentity(record.mId));
}

void SoundDesignerModeController::ReattachTags(const std::vector<std::string>& tags,
                                               const std::string& oldPath, const std::string& newPath)
{
    PresetBrowserController& browser = RequireBrowserController();
    for (const std::string& tag : tags)
    {
        try
        {
            // The tag's file names the preset by path; writing the new path
            // rebuilds the tag's rows for the new row too.
            TagListEntry entry;
            entry.mName = tag;
            browser.GetTagsModel().ReplacePresetInTag(oldPath, newPath, entry);
        }
        catch (const std::exception& failure)
        {
            PresetLog::Log("preset", LogLevel::Error, "Tag ", tag, " lost ", newPath, ": ", failure.what());
        }
    }
}

void SoundDesignerModeController::EndRewritePass(std::size_t notRewritten,
                                                 const std::optional<std::string>& done)
{
    if (notRewritten > 0)
        SetStatus(eStatusError, NotRewrittenText(notRewritten));
    else if (done)
        SetStatus(eStatusSuccess, *done);
}

bool SoundDesignerModeController::RewritePreset(const std::string& oldPath, const PresetData& record)
{
    // The message thread saves, refreshes the list and edits tags on the same rows: the rewrite
    // waits for it and keeps it waiting from the removal of the old rows to the new ones, so it
    // never lists the preset as gone and a tag given meanwhile is among those carried over.
    bool rewritten = false;
    if (!RunWithMessageManagerLock([&] { rewritten = ReplacePresetLocked(oldPath, record); }))
    {
        PresetLog::Log("preset", LogLevel::Error, "The rewrite of ", oldPath, " did not take place");
        return false;
    }
    return rewritten;
}

bool SoundDesignerModeController::ReplacePresetLocked(const std::string& oldPath, const PresetData& record)
{
    PresetBrowserController& browser = RequireBrowserController();
    const fs::path old(oldPath);
    boost::system::error_code error;
    const bool hadFile = fs::is_regular_file(old, error);
    fs::path backup;
    if (hadFile)
    {
        backup = fs::path(mPresetsRoot) / kBackupFolder / BackupFolderName() / old.filename();
        fs::create_directories(backup.parent_path(), error);
        if (error || !MoveFile(old, backup))
        {
            PresetLog::Log("preset", LogLevel::Error, "Could not set ", oldPath,
                           " aside; it stays as it was");
            return false;
        }
    }
    if (OverwritesAnotherPreset(record))
    {
        PresetLog::Log("preset", LogLevel::Error, "A preset named ", record.mId.mName,
                       " already exists in bank ", record.mId.mPack, "; ", oldPath, " stays as it was");
        if (hadFile && MoveFile(backup, old))
            fs::remove_all(backup.parent_path(), error);
        return false;
    }
    // Deleting the rows takes the preset's tags with them: they go back on the saved row. Its
    // like needs nothing, since the record read from the file carries it into the save.
    const std::vector<std::string> tags = browser.GetModel().GetPresetTags(oldPath);
    DeletePresetByPath(oldPath);
    const bool saved = SaveHoldingLock(record);
    if (saved)
        ReattachTags(tags, oldPath, GetPresetPathOf(FiledIdentity(record.mId)));
    if (!hadFile)
        return saved;
    if (saved)
    {
        fs::remove_all(backup.parent_path(), error);
        return true;
    }
    // The new file was not written: the old one comes back, with its database rows.
    PresetLog::Log("preset", LogLevel::Error, "Saving ", record.mId.mName, " failed; ", oldPath,
                   " is restored");
    if (MoveFile(backup, old))
    {
        fs::remove_all(backup.parent_path(), error);
        PresetDataId restored;
        if (PresetData::ReadPresetId(old, restored, PresetData::eReadDefault))
        {
            browser.AddPresetToDatabase(restored, oldPath, 0, true);
            ReattachTags(tags, oldPath, oldPath);
        }
    }
    return false;
}

SoundDesignerModeController::SelectionPass::ErrorText
SoundDesignerModeController::NamedError(const std::string& prefix)
{
    return [prefix](const PresetDataId&, const PresetData& record, const std::string&)
    { return prefix + record.mId.mName; };
}

SoundDesignerModeController::PassEnd SoundDesignerModeController::RunSelectionPass(const SelectionPass& pass,
                                                                                   const PassBody& body,
                                                                                   std::size_t* selected)
{
    if (!pass.mProgress.empty())
        SetStatus(eStatusProgress, pass.mProgress);
    const std::vector<PresetDataId> selection = GetSelectedPresets();
    if (selected != nullptr)
        *selected = selection.size();
    return RunPassOver(selection, pass, body);
}

SoundDesignerModeController::PassEnd
SoundDesignerModeController::RunPassOver(const std::vector<PresetDataId>& selection,
                                         const SelectionPass& pass, const PassBody& body)
{
    for (const PresetDataId& id : selection)
    {
        if (pass.mCancellable && IsCancelRequested())
            return PassEnd::kCancelled;
        if (pass.mPassOver && pass.mPassOver(id))
            continue;
        PresetData record;
        std::string path;
        PassStep step = PassStep::kDone;
        if (ReadSelectedPreset(id, record, path))
            step = body(id, record, path);
        else
        {
            SetStatus(eStatusError, pass.mUnreadableError(id, record, path));
            step = pass.mUnreadable == SelectionPass::Unreadable::kStop    ? PassStep::kStop
                   : pass.mUnreadable == SelectionPass::Unreadable::kCount ? PassStep::kDone
                                                                           : PassStep::kPassed;
        }
        if (step == PassStep::kStop)
            return PassEnd::kStopped;
        if (step == PassStep::kDone && pass.mCountsProgress)
            AddProgress(1.0 / static_cast<double>(selection.size()));
    }
    return PassEnd::kFinished;
}

SoundDesignerModeController::SelectionPass::ErrorText
SoundDesignerModeController::PlainError(const std::string& text)
{
    return [text](const PresetDataId&, const PresetData&, const std::string&) { return text; };
}

void SoundDesignerModeController::RenameSelection(const std::string& progress, const std::string& done,
                                                  const Rename& rename)
{
    SelectionPass pass;
    pass.mProgress = progress;
    pass.mUnreadableError = PlainError(kLoadError);
    pass.mUnreadable = SelectionPass::Unreadable::kCount;
    pass.mCancellable = true;
    std::size_t notRewritten = 0;
    const auto step = [&](const PresetDataId& id, PresetData& record, const std::string& path)
    {
        rename(id, record.mId.mName);
        if (!RewritePreset(path, record))
            ++notRewritten;
        return PassStep::kDone;
    };
    if (RunSelectionPass(pass, step) == PassEnd::kFinished)
        EndRewritePass(notRewritten, done);
}

void SoundDesignerModeController::SetAffix(bool prefix, bool add, const std::string& affix)
{
    RenameSelection("Setting Affix", "Affix Changed",
                    [&](const PresetDataId& id, std::string& name)
                    {
                        if (add)
                            name.insert(prefix ? 0 : std::min(id.mName.size(), name.size()), affix);
                        else if (const std::size_t at = name.find(affix);
                                 !affix.empty() && at != std::string::npos)
                            name.erase(at, affix.size());
                    });
}

void SoundDesignerModeController::CapitalizeNames()
{
    RenameSelection("Setting AAA -> Aaa", "Conversion Done",
                    [](const PresetDataId&, std::string& name) { name = LowerCapitalsInsideWords(name); });
}

void SoundDesignerModeController::SetInstrumentId(std::int32_t instrumentId)
{
    SelectionPass pass;
    pass.mUnreadableError = PlainError(kLoadError);
    pass.mUnreadable = SelectionPass::Unreadable::kSkip;
    pass.mCountsProgress = false;
    std::size_t notRewritten = 0;
    RunSelectionPass(pass,
                     [&](const PresetDataId&, PresetData& record, const std::string& path)
                     {
                         record.mId.mInstrumentId = instrumentId;
                         if (!RewritePreset(path, record))
                             ++notRewritten;
                         const std::string name =
                             instrumentId >= 0 ? GetInstrumentName(static_cast<unsigned>(instrumentId), false)
                                               : std::string();
                         SetStatus(eStatusSuccess,
                                   "Instrument ID changed to " + name + " - Please reload the bank");
                         return PassStep::kDone;
                     });
    EndRewritePass(notRewritten, std::nullopt);
}

SoundDesignerModeController::PassStep SoundDesignerModeController::SetParameterOf(PresetData& record,
                                                                                  const std::string& name,
                                                                                  const std::string& value,
                                                                                  bool create)
{
    const std::string refusal = "Can't set the value : " + value + " to parameter: " + name;
    if (IsFloatString(value))
    {
        // Read in the C locale: a host may have set another one.
        const float number = StrToFloat(value.c_str());
        if (number < 0.0f || number > 1.0f)
        {
            SetStatus(eStatusError, "The value must be between 0 and 1");
            return PassStep::kPassed;
        }
        if (record.mParams.count(name) == 0 && !create)
        {
            SetStatus(eStatusError, refusal);
            return PassStep::kPassed;
        }
        record.mParams[name] = number;
        return PassStep::kDone;
    }
    const auto found = record.mData.find(name);
    if (found == record.mData.end())
    {
        SetStatus(eStatusError, refusal);
        return PassStep::kPassed;
    }
    found->second = value;
    return PassStep::kDone;
}

void SoundDesignerModeController::SetParameterForAll(const std::string& name, const std::string& value,
                                                     bool create)
{
    SelectionPass pass;
    pass.mProgress = "Setting all the presets for the parameter " + name;
    pass.mUnreadableError = PlainError(kLoadError);
    pass.mUnreadable = SelectionPass::Unreadable::kSkip;
    pass.mCountsProgress = false;
    std::size_t selected = 0;
    std::size_t notRewritten = 0;
    RunSelectionPass(
        pass,
        [&](const PresetDataId&, PresetData& record, const std::string& path)
        {
            const PassStep step = SetParameterOf(record, name, value, create);
            if (step == PassStep::kDone && !RewritePreset(path, record))
                ++notRewritten;
            return step;
        },
        &selected);
    EndRewritePass(notRewritten,
                   name + "  changed to " + value + " for " + std::to_string(selected) + " presets");
}

void SoundDesignerModeController::CheckSameInstrument()
{
    std::int32_t reference = 0;
    const std::vector<PresetDataId> selection = GetSelectedPresets();
    {
        const std::lock_guard<std::mutex> guard(mStatusMutex);
        mCheckedFirstPreset.reset();
        if (!selection.empty())
            mCheckedFirstPreset = selection.front();
    }
    for (const PresetDataId& id : selection)
    {
        PresetData record;
        std::string path;
        ReadSelectedPreset(id, record, path);
        const std::int32_t instrument = record.mId.mInstrumentId;
        if (reference == 0)
        {
            reference = instrument;
        }
        else if (instrument != reference)
        {
            mSameInstrument.store(false);
            mHostInstrument.store(false);
            return;
        }
    }
    mSameInstrument.store(true);
    mHostInstrument.store(reference == kMultiHostInstrumentId);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

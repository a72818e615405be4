// The batch rewrites of the selected presets and the rewrite step they share.
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SoundDesign/PresetNameCase.h"
#include "stlutils/FileReplacement.h"
#include "stlutils/utils.h"

#include <boost/filesystem.hpp>

#include <juce_core/juce_core.h>

#include <locale>
#include <sstream>
#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
namespace fs = boost::filesystem;

const std::string kLoadError = "Error when loading preset";
/// Where a preset waits, beside the presets, while its replacement is saved.
const std::string kBackupFolder = "tmp";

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

/// The number of a text that IsFloatString accepted, read in the C locale (hosts may change the locale).
float ParseFloat(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    stream >> value;
    return value;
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

bool SoundDesignerModeController::RewritePreset(const std::string& oldPath, const PresetData& record)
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
    DeletePresetByPath(oldPath);
    const bool saved = SavePresetLocked(record);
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
            browser.AddPresetToDatabase(restored, oldPath, 0, true);
    }
    return false;
}

void SoundDesignerModeController::SetAffix(bool prefix, bool add, const std::string& affix)
{
    SetStatus(eStatusProgress, "Setting Affix");
    const std::vector<PresetDataId> selection = GetSelectedPresets();
    for (const PresetDataId& id : selection)
    {
        if (IsCancelRequested())
            return;
        PresetData record;
        std::string path;
        if (!ReadSelectedPreset(id, record, path))
        {
            SetStatus(eStatusError, kLoadError);
        }
        else
        {
            std::string& name = record.mId.mName;
            if (add)
                name.insert(prefix ? 0 : std::min(id.mName.size(), name.size()), affix);
            else if (const std::size_t at = name.find(affix); !affix.empty() && at != std::string::npos)
                name.erase(at, affix.size());
            RewritePreset(path, record);
        }
        AddProgress(1.0 / static_cast<double>(selection.size()));
    }
    SetStatus(eStatusSuccess, "Affix Changed");
}

void SoundDesignerModeController::CapitalizeNames()
{
    SetStatus(eStatusProgress, "Setting AAA -> Aaa");
    const std::vector<PresetDataId> selection = GetSelectedPresets();
    for (const PresetDataId& id : selection)
    {
        if (IsCancelRequested())
            return;
        PresetData record;
        std::string path;
        if (!ReadSelectedPreset(id, record, path))
        {
            SetStatus(eStatusError, kLoadError);
        }
        else
        {
            record.mId.mName = LowerCapitalsInsideWords(record.mId.mName);
            RewritePreset(path, record);
        }
        AddProgress(1.0 / static_cast<double>(selection.size()));
    }
    SetStatus(eStatusSuccess, "Conversion Done");
}

void SoundDesignerModeController::SetInstrumentId(std::int32_t instrumentId)
{
    for (const PresetDataId& id : GetSelectedPresets())
    {
        PresetData record;
        std::string path;
        if (!ReadSelectedPreset(id, record, path))
        {
            SetStatus(eStatusError, kLoadError);
            continue;
        }
        record.mId.mInstrumentId = instrumentId;
        RewritePreset(path, record);
        const std::string name =
            instrumentId >= 0 ? GetInstrumentName(static_cast<unsigned>(instrumentId), false) : std::string();
        SetStatus(eStatusSuccess, "Instrument ID changed to " + name + " - Please reload the bank");
    }
}

void SoundDesignerModeController::SetParameterForAll(const std::string& name, const std::string& value,
                                                     bool create)
{
    SetStatus(eStatusProgress, "Setting all the presets for the parameter " + name);
    const std::vector<PresetDataId> selection = GetSelectedPresets();
    const std::string refusal = "Can't set the value : " + value + " to parameter: " + name;
    for (const PresetDataId& id : selection)
    {
        PresetData record;
        std::string path;
        if (!ReadSelectedPreset(id, record, path))
        {
            SetStatus(eStatusError, kLoadError);
            continue;
        }
        if (IsFloatString(value))
        {
            const float number = ParseFloat(value);
            if (number < 0.0f || number > 1.0f)
            {
                SetStatus(eStatusError, "The value must be between 0 and 1");
                continue;
            }
            if (record.mParams.count(name) == 0 && !create)
            {
                SetStatus(eStatusError, refusal);
                continue;
            }
            record.mParams[name] = number;
        }
        else
        {
            const auto found = record.mData.find(name);
            if (found == record.mData.end())
            {
                SetStatus(eStatusError, refusal);
                continue;
            }
            found->second = value;
        }
        RewritePreset(path, record);
    }
    SetStatus(eStatusSuccess,
              name + "  changed to " + value + " for " + std::to_string(selection.size()) + " presets");
}

void SoundDesignerModeController::CheckSameInstrument()
{
    std::int32_t reference = 0;
    for (const PresetDataId& id : GetSelectedPresets())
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
    mHostInstrument.store(reference == kHostInstrumentId);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

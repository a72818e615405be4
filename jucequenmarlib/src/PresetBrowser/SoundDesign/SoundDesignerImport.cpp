// Imports of a designer's preset export file as the instrument's default
// preset or as a factory bank, with the check of the samples they use.
#include "PresetBrowser/SoundDesign/FactorySampleCheck.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Export/PresetExport.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "Samples/SampleHelper.h"
#include "resources/Resources.h"

#include <boost/filesystem.hpp>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace fs = boost::filesystem;

namespace
{
constexpr unsigned kHostSlots[] = {1, 2};

fs::path FactoryTarget(const std::string& presetsRoot, const PresetDataId& id)
{
    // Written as a factory preset whatever its own flag says.
    return id.GetPresetFilePath(presetsRoot + "/" + id.GetInstrumentFolderName(), true);
}
} // namespace

std::string SoundDesignerModeController::GetImportFilePath() const
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    return mImportFilePath;
}

void SoundDesignerModeController::SetImportFilePath(const std::string& path)
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    mImportFilePath = path;
}

std::string SoundDesignerModeController::GetImportBankName() const
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    return mImportBankName;
}

void SoundDesignerModeController::SetImportBankName(const std::string& name)
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    mImportBankName = name;
}

bool SoundDesignerModeController::OpenImportFile(const std::string& what, std::vector<PresetData>& presets,
                                                 std::size_t& refused, std::string& bank)
{
    // Taken once: a later choice on the export page is for the next import, not this one.
    bank = GetImportBankName();
    const fs::path source = fs::path(GetImportFilePath());
    SetStatus(eStatusBusy, "Importing as " + what + " " + bank);
    // Saving the imported presets files them in the database from this thread.
    RequireBrowserController();
    bool read = false;
    refused = 0;
    const bool ran = RunWithMessageManagerLock(
        [&]
        {
            try
            {
                std::vector<PresetDataId> failed;
                ImportFolders folders;
                folders.mPackImages = mPresetManager->GetPackImagesFolder();
                const bool whole =
                    Import(source, presets, failed, mPresetManager->GetImportAdjuster(), folders);
                refused = failed.size();
                // A file the reader finds damaged (a preset's sample files cut short or
                // beyond the limits) would make factory content of presets without their
                // samples; one that gives no preset (missing, not an export file, or every
                // entry refused) imports nothing.
                read = whole && !presets.empty();
                if (read)
                {
                    mPresetManager->AddPresetsToDataBase(presets, true);
                }
            }
            catch (const std::exception& error)
            {
                PresetLog::Log("preset", LogLevel::Error, "Import of ", source.string(),
                               " failed: ", error.what());
                read = false;
            }
        });
    if (!ran || !read)
    {
        SetStatus(eStatusError, "Error when trying to open file");
        return false;
    }
    return true;
}

bool SoundDesignerModeController::WriteFactoryPreset(PresetData& preset)
{
    const fs::path target = FactoryTarget(mPresetManager->GetPresetsRoot(), preset.mId);
    boost::system::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Cannot create ", target.parent_path().string(), ": ",
                       error.message());
        return false;
    }
    // Written beside the old file and renamed over it: a failed write keeps the old preset.
    return PresetData::WritePresetFile(target.string(), preset);
}

void SoundDesignerModeController::ImportAsDefaultBank()
{
    std::vector<PresetData> presets;
    std::size_t refused = 0;
    std::string bank;
    if (!OpenImportFile("default bank", presets, refused, bank))
    {
        return;
    }
    if (presets.size() != 1)
    {
        SetStatus(eStatusError, "Should have only one preset");
        return;
    }
    PresetData& preset = presets.front();
    PresetDataId& id = preset.mId;
    id.mIsFactory = true;
    id.mIsFavorite = false;
    id.mName = "Default";
    id.mPack = "Factory";
    id.mType = "Template";
    id.mSubtype.clear();
    id.mCharacteristics.clear();
    if (WriteFactoryPreset(preset))
    {
        SetStatus(eStatusSuccess, "Successfully imported as Default preset");
    }
    else
    {
        SetStatus(eStatusError, "Cannot write Default preset");
    }
}

std::string SoundDesignerModeController::CheckFactorySamples(PresetData& preset, bool& changed)
{
    changed = false;
    const FactorySampleFolders folders =
        GetFactorySampleFolders(Resources::GetInstance().GetModulePath(),
                                Resources::GetInstance().GetResourcesFolder(), preset.mId.mInstrumentId);
    // Only a machine with the checkout has a sample description to read; elsewhere
    // nothing is checked (and no missing description is reported for every preset).
    boost::system::error_code error;
    if (!fs::exists(folders.mFactorySampleFolder, error))
    {
        return {};
    }
    SampleDescription description;
    try
    {
        if (!GetSampleHelper(preset.mId.mInstrumentId, description))
        {
            return {};
        }
    }
    catch (const std::exception& exception)
    {
        PresetLog::Log("sample", LogLevel::Error,
                       "The sample description cannot be read: ", exception.what());
        return {};
    }
    std::vector<SampleSlot> slots;
    for (const SampleDescription::Sample& sample : description.mSamples)
    {
        slots.push_back({sample.mParam, sample.mPreview == 1});
    }
    return SoundDesignManager::CheckFactorySamples(preset, slots, folders, changed);
}

bool SoundDesignerModeController::CheckHostPresetSamples(PresetData& preset, bool& samplesMissing)
{
    for (const unsigned slot : kHostSlots)
    {
        PresetData single = preset;
        if (!single.ConvertCorvaneSlotToPluginSingle(slot, false))
        {
            SetStatus(eStatusError,
                      "Invalid Slot " + std::to_string(slot) + "  for preset " + preset.mId.mName);
            return false;
        }
        bool changed = false;
        samplesMissing = !CheckFactorySamples(single, changed).empty() || samplesMissing;
        if (changed)
        {
            preset.ReplaceCorvaneSlotWithPluginSingle(single, slot);
        }
    }
    return true;
}

void SoundDesignerModeController::ImportAsFactoryBank()
{
    std::vector<PresetData> presets;
    std::size_t refused = 0;
    std::string bank;
    if (!OpenImportFile("factory bank", presets, refused, bank))
    {
        return;
    }
    bool samplesMissing = false;
    std::size_t unwritten = 0;
    for (PresetData& preset : presets)
    {
        if (preset.mId.mInstrumentId == kMultiHostInstrumentId)
        {
            if (!CheckHostPresetSamples(preset, samplesMissing))
            {
                return;
            }
        }
        else
        {
            bool changed = false;
            samplesMissing = !CheckFactorySamples(preset, changed).empty() || samplesMissing;
        }
        preset.mId.mIsFactory = true;
        preset.mId.mIsFavorite = false;
        preset.mId.mPack = bank;
        if (!WriteFactoryPreset(preset))
        {
            PresetLog::Log("preset", LogLevel::Error, "Cannot write the factory preset ", preset.mId.mName);
            ++unwritten;
        }
        if (IsCancelRequested())
        {
            SetProgress(1.0);
            SetStatus(eStatusProgress, "Import cancelled");
            return;
        }
        AddProgress(1.0 / static_cast<double>(presets.size()));
    }
    if (unwritten > 0)
    {
        SetStatus(eStatusError, "Cannot write " + std::to_string(unwritten) + " of " +
                                    std::to_string(presets.size()) +
                                    " factory presets, please check the logs");
    }
    else if (refused > 0)
    {
        SetStatus(eStatusError, std::to_string(refused) +
                                    " presets of the file could not be imported, please check the logs");
    }
    else if (samplesMissing)
    {
        SetStatus(eStatusProgress, "Samples not found in imported presets, please check the logs");
    }
    else
    {
        SetStatus(eStatusSuccess, "Successfully imported as Factory");
    }
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

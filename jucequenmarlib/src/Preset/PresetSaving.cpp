#include "Preset/PresetSaving.h"

#include "constants/FrameworkConstants.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManagerCore.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"

#include "resources/Resources.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/FileReplacement.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

namespace
{
const char* const kCategory = "preset";
constexpr std::size_t kMaxPackLength = 24;

SaveCheckResult Refuse(const std::string& title, const std::string& message)
{
    return {false, title, message};
}

/// A preset files under its instrument's folder and is listed under it: one
/// without a known instrument has neither.
constexpr const char* kNoInstrumentMessage = "The preset has no instrument to be saved for";

} // namespace

std::string WithoutNumberSuffix(const std::string& name)
{
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos || underscore + 1 == name.size())
        return name;
    const bool digits = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, name.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    return digits ? name.substr(0, underscore) : name;
}

SaveCheckResult PresetManagerCore::CheckPresetSaveInfo(const PresetDataId& id) const
{
    if (id.mName.empty())
        return Refuse("Missing information", "Preset's name is mandatory");
    if (id.mSoundDesigner.empty())
        return Refuse("Missing information", "Author's name is mandatory");
    if (id.mPack.empty())
        return Refuse("Missing information", "Bank's name is mandatory");
    if (id.GetInstrumentFolderName().empty())
        return Refuse("Missing information", kNoInstrumentMessage);
    const bool defaultTemplate = id.mType == "Template" && id.mPack == "Factory" && id.mName == "Default";
    if (id.mType.empty() && !(defaultTemplate && IsSoundDesignMode()))
        return Refuse("Missing information", "Type's name is mandatory");
    if (!IsSoundDesignMode() && stlutils::ToLowerAscii(id.mPack) == "factory")
        return Refuse("Reserved bank name", id.mPack + " is a reserved bank name");
    if (const NameValidity code = ValidateName(id.mPack); code != eNameValid)
        return Refuse("Action canceled", GetNameValidityMessage("bank", code));
    if (const NameValidity code = ValidateName(id.mName); code != eNameValid)
        return Refuse("Action canceled", GetNameValidityMessage("preset", code));
    // Names become a folder and a file: separators and control characters never pass.
    if (!IsSafePathElement(id.mPack))
        return Refuse("Action canceled", GetNameValidityMessage("bank", 6));
    if (!IsSafePathElement(id.mName))
        return Refuse("Action canceled", GetNameValidityMessage("preset", 6));
    return {};
}

bool PresetManagerCore::SavePreset(const PresetData& identity, unsigned part, bool makeCurrent)
{
    PresetData preset = CollectPresetData(part, 0);
    preset.mId = identity.mId;
    if (!IsSoundDesignMode())
        preset.mId.mArtist.clear();
    preset.mChildren = identity.mChildren;
    preset.mChildGroups = identity.mChildGroups;
    const SaveResult result = SavePresetFileAndUpdatePresetList(preset, part, false, makeCurrent);
    if (!result.mOk)
        return false;
    if (makeCurrent)
    {
        // A new identity is a change of the current preset that undo can take back.
        const PresetDataId& current = mCurrentPreset.mId;
        const bool renamed = preset.mId.mName != current.mName || preset.mId.mPack != current.mPack ||
                             preset.mId.mInstrumentId != current.mInstrumentId;
        if (renamed)
            BeginPresetUndoStep(0);
        SetCurrentPreset(preset, result.mPath, part);
        if (renamed)
            EndPresetUndoStep();
    }
    return true;
}

SaveResult PresetManagerCore::SavePresetFileAndUpdatePresetList(const PresetData& data, unsigned part,
                                                                bool valuesFinal, bool scrollToPreset)
{
    PresetData copy = data;
    copy.mId.mIsFactory = IsSoundDesignMode();
    // Part 0 is the preset itself: the conversion declines it with its info line.
    copy.ConvertCorvaneSlotToPluginSingle(part, false);
    copy.UpdateVariationIndex();
    copy.UpdatePartFields();
    if (!valuesFinal)
    {
        RequirePresetParamWrapper();
        mPresetParamWrapper->UpdateInstrumentVersions(copy);
    }
    std::string path;
    bool written = false;
    if (copy.mId.mPlaylistPreset != 0)
    {
        path = GetCurrentPlaylistEntryPath();
        written = !path.empty() && copy.SaveToFileFromFullPath(path);
    }
    else
    {
        const std::string instrument = copy.mId.GetInstrumentFolderName();
        if (instrument.empty())
        {
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error, kNoInstrumentMessage, " ",
                               copy.mId.ToDebugString());
            return {};
        }
        written = copy.SaveToFile((fs::path(GetPresetsRoot()) / instrument).generic_string());
        path = copy.mId.GetPresetFileUnder(GetPresetsRoot()).generic_string();
    }
    if (!written)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "could not save to file ", copy.mId.ToDebugString());
        return {};
    }
    if (mPresetDatabase != nullptr)
    {
        mPresetDatabase->AddPresetToDatabase(copy.mId, path, 0, true);
        if (!mSuppressListRefresh)
        {
            mPresetDatabase->UpdateSmartFilledControllers(false);
            mPresetDatabase->RefreshPresetList(true, scrollToPreset);
        }
    }
    mSuppressListRefresh = false;
    return {true, path};
}

void PresetManagerCore::MakeUniqueBankName(std::string& pack)
{
    const std::string base = WithoutNumberSuffix(pack);
    for (int n = 1; mPresetDatabase != nullptr && mPresetDatabase->BankExists(pack); ++n)
    {
        const std::string suffix = "_" + std::to_string(n);
        pack = base.substr(0, kMaxPackLength - suffix.size()) + suffix;
    }
}

void PresetManagerCore::MakeUniquePresetName(PresetDataId& id)
{
    const std::string base = WithoutNumberSuffix(id.mName);
    for (int n = 1; mPresetDatabase != nullptr && mPresetDatabase->PresetNameExists(id.mName); ++n)
        id.mName = base + "_" + std::to_string(n);
}

fs::path PresetManagerCore::GetPackImagesFolder() const
{
    try
    {
        return fs::path(GetSharedPackImagesFolder());
    }
    catch (const std::exception&)
    {
        return {};
    }
}

fs::path PackImagePath(const fs::path& imagesFolder, const std::string& bank)
{
    // The name comes from an imported file: it must stay one entry of the folder.
    if (imagesFolder.empty() || !IsSafePathElement(bank))
        return {};
    return imagesFolder / (bank + ".png");
}

void PresetManagerCore::AddPresetsToDataBase(std::vector<PresetData>& presets, bool valuesFinal)
{
    if (presets.empty())
        return;
    std::string bank = presets.front().mId.mPack;
    if (mPresetDatabase != nullptr)
    {
        for (const PresetData& preset : presets)
        {
            if (mPresetDatabase->PresetExists(preset.mId, false))
            {
                MakeUniqueBankName(bank);
                break;
            }
        }
    }
    const fs::path images = GetPackImagesFolder();
    const fs::path bankImage = PackImagePath(images, bank);
    if (!images.empty() && fs::exists(images / std::string(kBankImageKey)) && bankImage.empty())
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Import : the bank name ", bank,
                           " is no file name, its picture is not kept");
    else if (!images.empty() && fs::exists(images / std::string(kBankImageKey)))
    {
        std::error_code error;
        if (CopyFileSafely((images / std::string(kBankImageKey)).string(), bankImage.string(),
                           CopyMode::ReplaceExisting, error))
        {
            boost::system::error_code ignored;
            fs::remove(images / std::string(kBankImageKey), ignored);
        }
        else
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "could not rename bank png file to ", bank,
                               ".png ", error.message());
    }
    for (PresetData& preset : presets)
    {
        preset.mId.mPack = bank;
        if (mPresetDatabase != nullptr && mPresetDatabase->PresetExists(preset.mId, true))
            MakeUniquePresetName(preset.mId);
        preset.mId.mIsFactory = false;
        // An exported playlist copy keeps its playlist mark, which would send the save to the
        // loaded playlist entry's file: imported, it is a preset of the bank like the others.
        preset.mId.mPlaylistPreset = 0;
        for (PresetDataId& part : preset.mChildren)
            part.mPlaylistPreset = 0;
        mSuppressListRefresh = true;
        if (!SavePresetFileAndUpdatePresetList(preset, 0, valuesFinal, false).mOk)
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Import : could not save to file ",
                               preset.mId.ToDebugString());
    }
    mSuppressListRefresh = false;
    if (mPresetDatabase != nullptr)
        mPresetDatabase->UpdateSmartFilledControllers(true);
}

ExportResult PresetManagerCore::ExportPresets(const fs::path& target, std::vector<PresetData>& presets)
{
    if (mPresetParamWrapper != nullptr)
    {
        const auto current = std::find_if(presets.begin(), presets.end(),
                                          [this](const PresetData& preset) {
                                              return preset.mId.mPack == mCurrentPreset.mId.mPack &&
                                                     preset.mId.mName == mCurrentPreset.mId.mName;
                                          });
        if (current != presets.end())
            *current = CollectPresetData(0, 0);
    }
    return Export(
        target, presets,
        [this](PresetData& preset, std::vector<FileToExport>& files)
        { CollectExportFiles(preset, files, kPlainExportFlag); },
        GetPackImagesFolder());
}

std::optional<PresetData> PresetManagerCore::LoadPresetFromBrowser(const PresetDataId& id)
{
    if (mPresetDatabase == nullptr)
        return std::nullopt;
    const std::string path = mPresetDatabase->GetPresetPath(id, true);
    if (path.empty())
        return std::nullopt;
    PresetData preset;
    if (!PresetData::ReadPresetFile(path, preset, PresetData::eReadDefault))
        return std::nullopt;
    return preset;
}

bool PresetManagerCore::PresetFileExists(const PresetDataId& id) const
{
    boost::system::error_code error;
    return fs::exists(id.GetPresetFileUnder(GetPresetsRoot()), error);
}

PresetDataId PresetSaveAsHelper::MakePresetToSave()
{
    PresetDataId out = mSourceId;
    out.mSaveTime = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    if (mPresetManager != nullptr && mPresetManager->IsSoundDesignMode())
    {
        PresetLog::Log(kCategory, LogLevel::Notice, "Sound Design Mode : save into Factory");
        out.mIsFactory = true;
        return out;
    }
    out.mIsFactory = false;
    if (mSourceId.mIsFactory)
    {
        out.mOriginalFactory = true;
        out.mOriginalPackName = mSourceId.mPack;
        out.mOriginalPresetName = mSourceId.mName;
    }
    return out;
}

InternalModeFlags::InternalModeFlags(const fs::path& makerFolder)
{
    boost::system::error_code error;
    const bool validator = fs::exists(makerFolder / "validatormode.txt", error);
    const fs::path soundDesign = makerFolder / "sounddesignmode.txt";
    if (!fs::exists(soundDesign, error))
    {
        mValidatorMode = validator;
        return;
    }
    mSoundDesignFilePresent = true;
    fs::ifstream in(soundDesign, std::ios::binary);
    char first = 0;
    mSoundDesignMode = !(in.get(first) && first == '0');
    mValidatorMode = false;
}

} // namespace Quenmar::JuceQuenmarLib

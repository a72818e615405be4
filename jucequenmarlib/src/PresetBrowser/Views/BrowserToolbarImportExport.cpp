// The toolbar's export of the current preset or of a bank to a file the user
// chooses, and the import of the files the user chooses (preset archives,
// playlist archives, system-exclusive bank dumps, routed by their extension).
// The file choosers are asynchronous: each operation ends in a Finish step
// when the user answers. A playlist archive is read on the playlist
// controller's worker; the files after it are imported when it has ended.
#include "PresetBrowser/Views/BrowserToolbarPreset.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Export/PresetExport.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "Preset/PresetNameValidity.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SmartFilledController.h"
#include "PresetBrowser/Views/PresetTransferNames.h"
#include "UserPresets/PlaylistController.h"
#include "log/CLog.h"
#include "widgets/panels/ATopLevelComponent.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/textbox/TextBox.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <ctime>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
using PresetTransferNames::ImportKind;

constexpr int kUsageRevision = 1;
constexpr unsigned kOwnInstrument = PresetBrowserController::kOwnInstrumentId;
/// A preset imported alone is loaded at once, checked against the disk.
constexpr int kSynchronousLoad = 0;
constexpr int kImportLoadReadFlags = 1;
/// Bank lookups: any preset mode, both bank kinds or the user's only.
constexpr int kAnyMode = 2;
constexpr int kBothBankKinds = 2;
constexpr int kUserBanks = 1;
constexpr const char* kImportErrorPrefix = "An error occured while importing ";

juce::File ToFile(const std::string& path)
{
    return juce::File(juce::String::fromUTF8(path.c_str()));
}
} // namespace

std::string BrowserToolbarPreset::FormatBackupTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return PresetTransferNames::FormatTimestamp(localtime_r(&now, &local));
}

void BrowserToolbarPreset::ShowProgress(int kind, const std::string& title, const std::string& text)
{
    if (MessagePopup* popup = GetMessagePopup())
        ShowPopupProgress(*popup, kind, title, text);
}

void BrowserToolbarPreset::ShowTransferMessage(int kind, const std::string& title, const std::string& text,
                                               bool signalImport)
{
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
    {
        CLog::GetInstance().Log("preset", LogLevel::Warning, title, ": ", text);
        return;
    }
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    ShowPopupNotice(*popup, kind, title, text,
                    [self, signalImport]
                    {
                        if (signalImport && self != nullptr)
                            self->mImportSuccessful();
                        return true;
                    });
}

void BrowserToolbarPreset::HideMessage()
{
    if (MessagePopup* popup = GetMessagePopup())
        popup->Hide();
}

void BrowserToolbarPreset::LaunchChooser(const std::string& title, const juce::File& initial,
                                         const std::string& filter, int flags,
                                         std::function<void(const juce::Array<juce::File>&)> done)
{
    mFileChooser = std::make_unique<juce::FileChooser>(juce::String::fromUTF8(title.c_str()), initial,
                                                       juce::String::fromUTF8(filter.c_str()));
    // Asynchronous: a host runs no nested dialog loop, and the editor may close meanwhile.
    mFileChooser->launchAsync(flags,
                              [self = juce::Component::SafePointer<BrowserToolbarPreset>(this),
                               done = std::move(done)](const juce::FileChooser& chooser)
                              {
                                  if (self != nullptr)
                                      done(chooser.getResults());
                              });
}

void BrowserToolbarPreset::LaunchExportChooser(const std::string& title, const std::string& fileName,
                                               std::function<void(const std::string&)> done)
{
    LaunchChooser(title, ToFile(mLastFolder.string()).getChildFile(fileName.c_str()),
                  RequireController().GetImportFilePattern(),
                  juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                      juce::FileBrowserComponent::warnAboutOverwriting,
                  [done = std::move(done),
                   extension = RequireController().GetPresetExtension()](const juce::Array<juce::File>& files)
                  {
                      done(files.isEmpty() ? std::string()
                                           : PresetTransferNames::WithExportExtension(
                                                 files[0].getFullPathName().toStdString(), extension));
                  });
}

// ---- Export --------------------------------------------------------------------------------------

void BrowserToolbarPreset::ExportPreset()
{
    RequireController();
    const PresetData& current = mPresetManager->GetCurrentPreset();
    const std::string instrument = GetInstrumentName(
        static_cast<unsigned>(std::max<std::int32_t>(0, current.GetPartInstrument().first)), false);
    const std::string name =
        PresetTransferNames::PresetFileName(instrument, current.mId.mName, FormatBackupTimestamp());
    const std::string relative =
        PresetTransferNames::RelativePath(current.mId.mIsFactory, current.mId.mPack, current.mId.mName);
    ShowProgress(IMessagePopup::kInfo, "Export Preset", "Exporting , please wait . . .");
    // The copy is taken now: a preset loaded while the chooser is open (a
    // program change from the host) is not what the title and name offered.
    LaunchExportChooser("Export Preset " + relative, name,
                        [this, copy = current](const std::string& path) { FinishExportPreset(path, copy); });
}

bool BrowserToolbarPreset::FinishExportPreset(const std::string& path, const PresetData& preset)
{
    if (path.empty() || mPresetManager == nullptr)
    {
        HideMessage();
        return false;
    }
    std::vector<PresetData> presets{preset};
    mLastFolder = boost::filesystem::path(path).parent_path();
    mPresetManager->AddUsageEventWithContent("Preset", "Export", presets.front().mId.ToJson(),
                                             kUsageRevision);
    return ReportExport(mPresetManager->ExportPresets(path, presets),
                        "An error occured while exporting the preset(s).");
}

void BrowserToolbarPreset::ExportBank(const std::string& bank)
{
    RequireController();
    const std::string name = PresetTransferNames::BankFileName(GetInstrumentName(kOwnInstrument, true), bank,
                                                               FormatBackupTimestamp());
    ShowProgress(IMessagePopup::kInfo, "Export Bank", "Exporting, please wait . . .");
    // The current preset's kind names the folder, not the bank's.
    const std::string relative =
        PresetTransferNames::RelativePath(mPresetManager->GetCurrentPreset().mId.mIsFactory, bank);
    LaunchExportChooser("Export Bank " + relative, name,
                        [this, bank](const std::string& path) { FinishExportBank(bank, path); });
}

bool BrowserToolbarPreset::FinishExportBank(const std::string& bank, const std::string& path)
{
    if (path.empty())
    {
        HideMessage();
        return false;
    }
    PresetBrowserController& controller = RequireController();
    const bool soundDesign = mPresetManager->IsSoundDesignMode();
    std::vector<PresetData> presets;
    // A bank name may also hold other instruments' presets: this instrument exports its own.
    for (const PresetDataId& id :
         controller.GetPresetsByTypesAndPacks(kAnyMode, bank, soundDesign ? kBothBankKinds : kUserBanks, "",
                                              static_cast<int>(kOwnInstrument), "", {}, false))
    {
        // A preset that cannot be read is left out; none left is the writer's refusal.
        if (std::optional<PresetData> preset = mPresetManager->LoadPresetFromBrowser(id))
            presets.push_back(std::move(*preset));
    }
    mLastFolder = boost::filesystem::path(path).parent_path();
    mPresetManager->AddUsageEventWithContent("Preset", "Export Bank", nlohmann::json(bank), kUsageRevision);
    return ReportExport(mPresetManager->ExportPresets(path, presets),
                        "An error occured while exporting the bank.");
}

bool BrowserToolbarPreset::ReportExport(const ExportResult& result, const std::string& fallback)
{
    if (result.mSuccess)
    {
        HideMessage();
        return true;
    }
    ShowTransferMessage(IMessagePopup::kError, "", result.mMessage.empty() ? fallback : result.mMessage,
                        false);
    return false;
}

// ---- Import --------------------------------------------------------------------------------------

void BrowserToolbarPreset::OpenImportDialog(const std::string& pattern)
{
    RequireController();
    const std::string filters =
        PresetTransferNames::ImportFilters(pattern, mPresetManager->HasSysexConverter());
    // An import in progress is not closed by a stray click or key.
    if (MessagePopup* popup = GetMessagePopup())
        popup->SetOptions(static_cast<std::uint8_t>(
            popup->GetOptions() & ~(ATopLevelComponent::kCloseOnClick | ATopLevelComponent::kCloseOnEscape)));
    ShowProgress(IMessagePopup::kInfo, "", "Importing, please wait . . .");
    int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    if (mPresetManager->IsSoundDesignMode())
        flags |= juce::FileBrowserComponent::canSelectMultipleItems;
    LaunchChooser("Import", ToFile(mLastFolder.string()), filters, flags,
                  [this](const juce::Array<juce::File>& files)
                  {
                      std::vector<std::string> paths;
                      for (const juce::File& file : files)
                          paths.push_back(file.getFullPathName().toStdString());
                      FinishImport(paths);
                  });
}

bool BrowserToolbarPreset::FinishImport(const std::vector<std::string>& paths)
{
    if (paths.empty())
    {
        HideMessage();
        return false;
    }
    return ImportFrom(std::make_shared<const std::vector<std::string>>(paths), 0, true);
}

bool BrowserToolbarPreset::ImportFrom(std::shared_ptr<const std::vector<std::string>> paths, std::size_t next,
                                      bool allImported)
{
    for (std::size_t index = next; index < paths->size(); ++index)
    {
        const std::string& path = (*paths)[index];
        mLastFolder = boost::filesystem::path(path).parent_path();
        // A failing file does not stop the others.
        if (PresetTransferNames::ClassifyImportFile(path, mBackupExtension) != ImportKind::ePlaylist)
        {
            allImported = Import(path) && allImported;
            continue;
        }
        const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
        if (StartPlaylistImport(path,
                                [self, paths, index, allImported](bool imported)
                                {
                                    if (self != nullptr)
                                        self->ImportFrom(paths, index + 1, allImported && imported);
                                }))
            return allImported;
        allImported = false;
    }
    if (!allImported)
        return false;
    ShowTransferMessage(IMessagePopup::kInfo, "", "Presets imported successfully.", true);
    RequireController().RefreshPresetList(true, true);
    return true;
}

bool BrowserToolbarPreset::Import(const std::string& path)
{
    PresetBrowserController& controller = RequireController();
    switch (PresetTransferNames::ClassifyImportFile(path, mBackupExtension))
    {
    case ImportKind::eSysex:
        return ImportSysex(path);
    case ImportKind::ePlaylist:
        return StartPlaylistImport(path, {});
    case ImportKind::eBackup:
        ImportBackupFile(path);
        return false;
    case ImportKind::eArchive:
        break;
    }
    return ImportArchive(controller, path);
}

bool BrowserToolbarPreset::StartPlaylistImport(const std::string& path, std::function<void(bool)> done)
{
    // The playlists' own controller reads their archives; a replacement that is not one reads none.
    auto* playlists = dynamic_cast<PlaylistController*>(RequireController().GetPlaylistController());
    const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    const bool started =
        playlists != nullptr &&
        playlists->ImportPlaylistFile(path,
                                      [self, path, done = std::move(done)](bool imported, const std::string&)
                                      {
                                          if (self == nullptr)
                                              return;
                                          if (!imported)
                                              self->ShowImportFailure(path);
                                          if (done)
                                              done(imported);
                                      });
    if (!started)
        ShowImportFailure(path);
    return started;
}

void BrowserToolbarPreset::ShowImportFailure(const std::string& path)
{
    ShowTransferMessage(IMessagePopup::kError, "", kImportErrorPrefix + path, false);
    PRESET_LOG_LOCATED("playlist", LogLevel::Error, kImportErrorPrefix, path);
}

bool BrowserToolbarPreset::ImportSysex(const std::string& path)
{
    std::vector<PresetData> presets;
    boost::system::error_code error;
    if (boost::filesystem::exists(path, error))
    {
        mPresetManager->AddUsageEvent("Preset", "Import Sysex", kUsageRevision);
        mPresetManager->ImportSysexPresets(path, presets, boost::filesystem::path(path).stem().string());
    }
    if (!AnyPresetSaved(presets))
    {
        ShowInfoMessage("Error", "The Sysex file could not be converted.");
        return false;
    }
    return true;
}

bool BrowserToolbarPreset::AnyPresetSaved(const std::vector<PresetData>& presets) const
{
    // The manager lists every converted patch, also one whose name no file can carry.
    const bool factory = mPresetManager->IsSoundDesignMode();
    return std::any_of(presets.begin(), presets.end(),
                       [this, factory](const PresetData& preset)
                       {
                           PresetDataId saved = preset.mId;
                           saved.mIsFactory = factory;
                           return IsSafePathElement(saved.mPack) && IsSafePathElement(saved.mName) &&
                                  mPresetManager->PresetFileExists(saved);
                       });
}

void BrowserToolbarPreset::ShowInfoMessage(const std::string& title, const std::string& text)
{
    ShowTransferMessage(IMessagePopup::kInfo, title, text, false);
}

bool BrowserToolbarPreset::ImportArchive(PresetBrowserController& controller, const std::string& path)
{
    mPresetManager->AddUsageEvent("Preset", "Import Files", kUsageRevision);
    std::vector<PresetData> presets;
    std::vector<PresetDataId> failed;
    bool ok = false;
    try
    {
        ImportFolders folders;
        folders.mPackImages = mPresetManager->GetPackImagesFolder();
        ok = JuceQuenmarLib::Import(path, presets, failed, mPresetManager->GetImportAdjuster(), folders);
        // A file the archive reader finds nothing in (not an archive at all) imported nothing.
        if (presets.empty() && failed.empty())
            ok = false;
        if (ok)
            mPresetManager->AddPresetsToDataBase(presets, true);
        if (ok && !presets.empty())
            ok = ShowImportedPresets(controller, presets);
    }
    catch (const std::exception& error)
    {
        PRESET_LOG_LOCATED("preset", LogLevel::Error, kImportErrorPrefix, path, " : ", error.what());
        ok = false;
    }
    if (!ok)
        ShowInfoMessage("Error", kImportErrorPrefix + path);
    if (!failed.empty())
    {
        std::string names;
        for (const PresetDataId& id : failed)
            names += id.mName + "\n";
        const std::string message = kImportErrorPrefix + path + ". List of preset in error :";
        MessagePopup* popup = GetMessagePopup();
        TextBox* details = popup != nullptr ? popup->GetDetails() : nullptr;
        // A pop-up without its second text lists the names below the message.
        ShowTransferMessage(IMessagePopup::kError, "", details != nullptr ? message : message + "\n" + names,
                            true);
        if (details != nullptr)
        {
            details->SetTextBoxText(names);
            details->setVisible(true);
        }
        controller.RefreshPresetList(true, true);
        return false;
    }
    return ok;
}

bool BrowserToolbarPreset::ShowImportedPresets(PresetBrowserController& controller,
                                               const std::vector<PresetData>& presets)
{
    if (mUpdateFiltersAfterImport)
    {
        std::vector<std::string> banks;
        for (const PresetData& preset : presets)
            banks.push_back(preset.mId.mPack);
        SmartFilledController& packs = controller.GetPacksFilter();
        packs.SetSelectedNames(banks, true);
        if (DeclarativeUI::SmartComponent* browser = FindBrowser())
        {
            // The panel shows the first bank with its picture, as when the bank is picked there.
            const auto emit = [browser](const char* name, const std::string& text)
            {
                DeclarativeUI::SignalSlotEntry entry;
                if (browser->GetSignal(name, entry))
                    if (auto* const* signal =
                            boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(
                                &entry.mValue))
                        (**signal)(text);
            };
            emit("SetBankName", banks.front());
            emit("SetBankImage", packs.GetImageForName(banks.front()));
        }
    }
    if (presets.size() != 1)
        return true;
    const PresetDataId& imported = presets.front().mId;
    const std::int32_t current = mPresetManager->GetCurrentPreset().mId.mInstrumentId;
    // A preset of another instrument stays imported, but this sound cannot play it.
    if (current != kMultiHostInstrumentId && current != imported.mInstrumentId)
        return false;
    const boost::filesystem::path root =
        boost::filesystem::path(mPresetManager->GetPresetsFolder()) / imported.GetInstrumentFolderName();
    controller.LoadPresetFromPath(
        kSynchronousLoad, 0, imported.GetPresetFilePath(root, mPresetManager->IsSoundDesignMode()).string(),
        kImportLoadReadFlags, false);
    return true;
}

void BrowserToolbarPreset::ImportBackupFile(const std::string& path)
{
    (void)path;
}

} // namespace Quenmar::JuceQuenmarLib

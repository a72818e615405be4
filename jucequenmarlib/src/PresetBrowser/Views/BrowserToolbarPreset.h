#pragma once

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/MessageThreadRefresh.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/IBankExporter.h"
#include "PresetBrowser/IBrowserToolbar.h"
#include "PresetBrowser/Views/BrowserPopupAdapters.h"
#include "PresetBrowser/Views/IToolbarGuiLink.h"
#include "PresetBrowser/Views/PresetPopupMenu.h"
#include "PresetBrowser/Views/SavePopupListener.h"
#include "Utils/XMLUtils.h"
#include "dialogs/PopupsHelper.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

namespace SoundDesignManager
{
class SoundDesignerWindow;
}

namespace DeclarativeUI
{
class SShared;
}
class ATopLevelComponent;
class PresetManager;
struct ExportResult;
class PresetData;
class PresetBrowserController;
class PresetSavePopup;

/// The preset toolbar over the panel ("ToolbarPreset" in the GUI
/// description). The GUI builder keeps it after a build so the browser's
/// save and tutorial paths can reach it without a search by name.
///
/// Its children, found by name: the current preset's name (a label, kept up
/// to date, the preset manager's modified mark "*" after it while edited),
/// previous and next buttons that step through the browser's list and load
/// the preset there, and a button that shows and hides the browser panel
/// (the component named by "browser", "Smart_preset_browser" unless given),
/// the favourite mark of the current preset, and the menu that saves and
/// deletes it (its questions on the GUI's shared pop-ups).
/// Each child is optional. Previous and next show the neighbouring preset's
/// name at once and load it when the reload timer ("preset-load-delay", 10 ms
/// unless given) fires, so quick steps load only the last preset. A GUI with
/// a shared "PresetToolbarPopup Container" shows that panel for a click on
/// the name instead of the menu. Message thread only: the preset manager may
/// tell it of a change on any thread, and it shows the change on this one.
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             public IBrowserToolbar,
                             public IBankExporter,
                             private DeclarativeUI::ISmartComponentListener,
                             private IPresetManager::IListener,
                             private PopupsHelper,
                             public SavePopupListener,
                             private juce::MultiTimer
{
public:
    static constexpr const char* kNameLabel = "Toolbar_Preset_Preset";
    static constexpr const char* kPreviousButton = "Toolbar_Preset_Previous";
    static constexpr const char* kNextButton = "Toolbar_Preset_Next";
    static constexpr const char* kBrowserButton = "ToolbarPreset Browser";
    static constexpr const char* kFavoriteButton = "Toolbar_Preset_Favorite";
    static constexpr const char* kSettingsButton = "Toolbar_Settings_Button";
    /// Takes the keyboard focus for the slot FocusToolbar.
    static constexpr const char* kLibButton = "Toolbar_Preset_Lib";
    /// Shows the instrument's name, when the GUI has it.
    static constexpr const char* kBanner = "Toolbar_banner";
    static constexpr const char* kDefaultBrowserName = "Smart_preset_browser";
    static constexpr const char* kPopupContainerName = "PresetToolbarPopup Container";
    static constexpr const char* kSavePopupName = "PresetSavePopup";
    /// The shared picture of the preset information, which follows the preset's type.
    static constexpr const char* kPresetInfoImageName = "preset info viewer image background";
    static constexpr int kDefaultPresetLoadDelayMs = 10;

    /// Host kinds that change the main menu (the plug-in front end's numbering).
    static constexpr int kHostKindLive = 1;
    static constexpr int kHostKindProTools = 7;

    /// Without a preset manager the toolbar shows and does nothing. Toolbar
    /// index 0 is the main toolbar; n >= 1 shows part n of a multi preset and
    /// loads into that part (a slot toolbar).
    explicit BrowserToolbarPreset(const std::string& name, PresetManager* manager = nullptr,
                                  std::string browserName = kDefaultBrowserName, int toolbarIndex = 0);
    ~BrowserToolbarPreset() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    /// Down and Up step to the next and previous preset; Ctrl+L (without Alt)
    /// toggles the favourite mark as a click on the heart does; Ctrl+1 to
    /// Ctrl+9 go to the browser panel's result list (its tag keys).
    bool keyPressed(const juce::KeyPress& key) override;
    /// How the tutorial editor window is offered and opened; set by the
    /// plug-in, which knows the GUI's builder, once the GUI is built. `available` says whether the
    /// developer menu offers it; `open` makes the window and gives it the
    /// close action to install.
    struct TutoEditorHook
    {
        std::function<bool()> available;
        std::function<std::unique_ptr<juce::Component>(BrowserToolbarPreset&, std::function<void()> close)>
            open;
    };
    void SetTutoEditorHook(TutoEditorHook hook) { mTutoEditorHook = std::move(hook); }
    /// Opens the tutorial editor window, or brings the open one to the front.
    void OpenTutoEditor();
    /// Deletes the tutorial editor window (its close action).
    void CloseTutoEditor();
    juce::Component* GetTutoEditorWindow() const { return mTutoEditorWindow.get(); }

    /// What a click on the tutorials entry does: emits "TutoClicked", which
    /// the GUI connects to whatever opens the tutorials.
    void ClickTutorials() { mTutoClicked(); }

    /// Selects the neighbouring preset of the browser's list (with
    /// wrap-around), shows its name and arms the reload timer (-1 previous,
    /// +1 next). In playlist mode the playlist steps and loads by itself.
    void LoadRelativePreset(int steps);
    void LoadNextPreset() { LoadRelativePreset(1); }
    void LoadPreviousPreset() { LoadRelativePreset(-1); }
    /// The path the armed reload timer will load; empty before any step.
    const std::string& GetPendingPresetPath() const { return mPendingPresetPath; }
    bool IsReloadArmed() const { return isTimerRunning(kReloadTimer); }
    int GetPresetLoadDelay() const { return mPresetLoadDelay; }
    /// A load asked from a slot: part 0 with an empty path is ignored.
    void LoadPresetFromSlotToolbar(const std::string& path, int part);
    /// The loader's result for a queued load (a code of PresetLoadResult):
    /// 0 emits StartLoadPreset, a failure shows its message while the
    /// toolbar is visible.
    void OnPresetLoadResult(int code) override;
    /// Hides the shared popup container when the GUI has one.
    void HidePopupContainer() override;
    bool IsPresetListShown() const override;
    /// The result lists of the toolbar and of its popup container that are visible and on screen
    /// select the stepped row and scroll to it; hidden ones are left as they are.
    void OnPresetStepped(int row) override;
    void ShowModelsCurrentPreset() override;
    void SetFavoriteButton(bool favorite) override;
    /// Emits Save(1), which the GUI description connects to its save path
    /// (the editor's save command); a GUI that connects none saves here.
    void RequestSave();
    /// Shows the browser panel when hidden, else hides it.
    void ToggleBrowser();
    bool IsBrowserShowing() const;
    /// The text the name label shows.
    std::string GetShownPresetName() const;
    DeclarativeUI::SmartComponent* GetBrowserPanel() const { return mBrowser.getComponent(); }

    /// Saves over the current preset's file when it may, else (and for
    /// "save as") asks for the name and metadata in the GUI's save pop-up
    /// ("PresetSavePopup"), or for a name in the text-input pop-up in a GUI
    /// without one. True when it wrote the preset at once, without asking.
    bool SavePreset(bool saveAs);
    /// The save pop-up's confirmation: saves the live sound under the id.
    void PopupSaveOk(const PresetDataId& id, bool fromPopup) override;
    void PopupClosed() override;
    PresetSavePopup* GetSavePopup() const;
    /// The save pop-up, or the question it asks, is on screen.
    bool IsSavePopupShowing() const;
    /// Asks whether to delete the displayed preset; a factory preset outside
    /// the sound-design mode is refused.
    void RequestDelete();
    /// Deletes the displayed preset's file and row; true when it was deleted.
    bool DeleteDisplayedPreset();
    /// Marks the displayed preset as a favourite or not.
    void SetFavorite(bool favorite);
    bool IsFavoriteShown() const;
    /// The settings button's menu, built afresh at each opening; every item
    /// carries its action. Throws std::runtime_error without a browser controller.
    juce::PopupMenu BuildMainMenu();
    /// The current preset's menu (slot PresetInfoMenuClicked).
    juce::PopupMenu BuildPresetMenu();
    /// Shows the main menu under the settings button, which is on while it shows.
    void ShowMainMenu();
    /// Asks whether to replace the opening preset with the current sound.
    void ConfirmOpeningPreset();
    /// Writes the current sound as the opening preset; false when it could not be written.
    bool WriteOpeningPreset();
    /// Where the opening preset is written (the library's default unless set).
    void SetOpeningPresetPath(std::string path) { mOpeningPresetPath = std::move(path); }
    void SetHostKind(int kind) { mHostKind = kind; }

    // Export and import through the user's file choosers (asynchronous: each
    // ends in its Finish step, which the chooser's answer calls). Each throws
    // std::runtime_error without a browser controller.
    void ExportPreset();
    /// An empty path is a cancelled chooser. True when the archive was written.
    /// The preset is the one current when the chooser opened, which its
    /// title and file name show.
    bool FinishExportPreset(const std::string& path, const PresetData& preset);
    /// Also what a bank list's menu runs through the browser controller.
    void ExportBank(const std::string& bank) override;
    bool FinishExportBank(const std::string& bank, const std::string& path);
    /// The chooser of files to import, filtered by `pattern` and the playlist files.
    void OpenImportDialog(const std::string& pattern);
    /// Imports the files one after another; once the last has ended and every
    /// one was imported, the success message. A playlist file's import ends
    /// later on the message thread, and the files after it wait for it. False
    /// for no file or when a file failed before this returns.
    bool FinishImport(const std::vector<std::string>& paths);
    /// Imports one file by the kind its extension names; a failure is shown.
    /// A playlist file's import ends later (its failure shown then): true
    /// here when it started.
    bool Import(const std::string& path);
    /// The folder every chooser opens in: the last one a file was chosen in.
    const boost::filesystem::path& GetLastFolder() const { return mLastFolder; }
    /// The local time as export file names carry it ("%Y%m%d_%Hh%M").
    static std::string FormatBackupTimestamp();
    /// A message of the kind Info under `title`.
    void ShowInfoMessage(const std::string& title, const std::string& text);
    void SetStandalone(bool standalone) { mIsStandalone = standalone; }
    /// Whether a menu of the toolbar offers to delete the displayed preset
    /// itself (attribute "inline-delete").
    bool IsInlineDelete() const { return mInlineDelete; }
    void SetInlineDelete(bool inlineDelete) { mInlineDelete = inlineDelete; }

    /// The menu of presets a click on the name shows.
    PresetPopupMenu& GetPresetMenu() { return mPresetMenu; }
    /// Applies the preset menu's result: the chosen preset becomes the
    /// browser's current one (a type chosen narrows the browser to it) and
    /// is loaded. Nothing for a dismissed menu.
    void ApplyPresetMenuChoice(int result);

    /// The editor's link to the builder of this GUI (not owned; null: none),
    /// for the window sizes, skins and developer items of the main menu.
    void SetGuiLink(IToolbarGuiLink* link) { mGuiLink = link; }
    IToolbarGuiLink* GetGuiLink() const { return mGuiLink; }
    int GetToolbarIndex() const { return mToolbarIndex; }
    /// The preset this toolbar shows: the current one for the main toolbar,
    /// part n of it for slot toolbar n (the current one when it has fewer parts).
    PresetDataId GetDisplayedPresetId() const;
    /// The name and modified mark shortened with "..." to the name child's
    /// width in its font (the shortest is "..." and the mark).
    std::string FitPresetNameToButton(const std::string& name, const std::string& mark) const;
    /// The folder of the preset-information pictures, relative to the resource folders.
    static constexpr const char* kPresetInfoImagesFolder = "images/lumo8_images/bmp/";
    /// The picture sub-folder of a preset: one of its type's numbered folders,
    /// the same for the same name, else "Default/".
    std::string PickPresetInfoImage(const PresetDataId& id) const;
    /// Counts the numbered folders of each type under "preset_bg" of the size folder.
    void ScanPresetInfoImages(const std::string& sizeFolder);
    /// The files a tag or playlist item acts on: the browser's selected rows
    /// when two or more are selected, else the preset's own file.
    std::vector<std::string> GetPresetsToActOn(const PresetDataId& id) const;
    /// Opens the sound-design window, replacing one already open ("Open Sound Design Window ").
    void OpenSoundDesignWindow();
    SoundDesignManager::SoundDesignerWindow* GetSoundDesignWindow() const { return mSoundDesignWindow.get(); }

protected:
    // The groups of the menus, in the order the main menu adds them.
    virtual bool AddNewPresetItem(juce::PopupMenu& menu);
    virtual void AddSaveItems(juce::PopupMenu& menu);
    virtual void AddDeleteItem(juce::PopupMenu& menu);
    /// The preset menu's search for presets that sound like the current one.
    virtual void AddDiscoverSimilarItem(juce::PopupMenu& menu);
    virtual void AddOpeningPresetItem(juce::PopupMenu& menu);
    virtual void AddImportExportItems(juce::PopupMenu& menu);
    virtual void AddResizeWindowMenu(juce::PopupMenu& menu);
    virtual void AddThemeMenu(juce::PopupMenu& menu);
    virtual void AddAudioMidiSettingsItem(juce::PopupMenu& menu);
    virtual void AddTutorialsItem(juce::PopupMenu& menu);
    virtual void AddHelpMenu(juce::PopupMenu& menu);
    virtual void AddAboutItem(juce::PopupMenu& menu);
    virtual void AddDeveloperItems(juce::PopupMenu& menu);
    /// A hook for variants; empty here.
    virtual void AddExtraItems(juce::PopupMenu& menu);
    virtual void AddTagItems(juce::PopupMenu& menu, const PresetDataId& id);
    virtual void AddPlaylistMenu(juce::PopupMenu& menu, const PresetDataId& id);
    /// Files with the backup extension; nothing here (the import counts as failed).
    virtual void ImportBackupFile(const std::string& path);

    /// A click on the preset's name: the types menu of presets.
    virtual void OnPresetNameClicked();
    /// The child that shows the preset's name, or null.
    DeclarativeUI::SmartComponent* GetNameComponent() const { return mNameLabel.getComponent(); }
    /// The controller with a database connection on this thread, or null (logged).
    PresetBrowserController* GetConnectedController() const;
    /// The same, or std::runtime_error "The preset Browser Controller hasn't been created yet".
    PresetBrowserController& RequireController() const;
    PresetManager* GetPresetManager() const { return mPresetManager; }
    /// Reads the attributes this toolbar and its variants share (the GUI's constants resolved).
    void ApplyAttributes(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);

    /// What the creator takes from the element and the builder context before the toolbar exists.
    struct Creation
    {
        PresetManager* mManager = nullptr;
        std::string mBrowserName;
        int mToolbarIndex = 0;
    };
    static Creation ReadCreation(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    /// The creator's work on the new toolbar: the shared attributes and the GUI's playlists flag.
    void FinishCreation(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    /// The creator of this toolbar and of its variants: `Toolbar` is built as this toolbar is.
    template <class Toolbar>
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    CreateAs(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
    {
        const Creation creation = ReadCreation(node, shared);
        auto toolbar =
            std::make_unique<Toolbar>(name, creation.mManager, creation.mBrowserName, creation.mToolbarIndex);
        toolbar->FinishCreation(node, shared);
        return toolbar;
    }

private:
    static constexpr int kReloadTimer = 0;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void timerCallback(int timerId) override;
    void RegisterSignalsAndSlots();
    /// The current preset's signals, in the order the GUI description expects them.
    void EmitCurrentPresetSignals();
    /// The shown name and mark, as the single or the multi preset's name signal.
    void EmitCurrentPresetName();
    // IPresetManager::IListener: loads, conversions between single and multi
    // presets and the edits of a part reach the toolbar this way.
    void PresetManagerChanged() override;
    void CurrentPresetChanged() override;
    void PartPresetChanged(const PresetDataId& id, unsigned part, int child) override;
    /// Emits "PresetLoadedAllDone" once the manager has applied a load.
    void PresetLoadingFinished() override;
    /// Shows the preset of the preset information picture.
    void UpdatePresetInfoImage(const PresetDataId& id);
    /// Chooses a theme entry: stores the skin and rebuilds the GUI with it.
    void ChooseSkin(const std::string& name);
    /// The name and the favourite mark of the current preset.
    void ShowCurrentPreset();
    /// A new current preset: its name, mark and signals, and the steps and the
    /// toolbar enabled again (a GUI may disable them while a load runs).
    void ShowPresetChange();
    void ShowPresetName();
    /// The component that carries the name's accessible title: the name, or
    /// the toolbar while the name takes no mouse.
    juce::Component& TitleHolder(DeclarativeUI::SmartComponent& label);
    void UpdateBanner();
    void ShowFavorite();
    /// The preset menu at the mouse position.
    void ShowPresetMenu();
    /// The factory preset "Default" that "New Preset" starts from; empty when none.
    std::string FindNewPresetTemplate() const;
    /// The delete signal of the GUI, or the toolbar's own question when none is connected.
    void DeleteFromMenu(const PresetDataId& id);
    /// Keeps the model's current preset as the one to load and shows its name.
    void ShowSelectedPreset(const PresetBrowserController& controller);
    void ShowSelectedPresetAndArmReload(PresetBrowserController& controller);
    void FindPopupContainer();
    void FindSavePopup();
    void ShowProgress(int kind, const std::string& title, const std::string& text);
    /// A result with one "Ok" that closes (and emits ImportSuccessful when asked).
    void ShowTransferMessage(int kind, const std::string& title, const std::string& text, bool signalImport);
    void HideMessage();
    void LaunchChooser(const std::string& title, const juce::File& initial, const std::string& filter,
                       int flags, std::function<void(const juce::Array<juce::File>&)> done);
    /// Asks where to export `fileName` (in the last folder), confirming an
    /// overwrite; `done` gets the chosen path, empty when the user cancels.
    void LaunchExportChooser(const std::string& title, const std::string& fileName,
                             std::function<void(const std::string&)> done);
    bool ReportExport(const ExportResult& result, const std::string& fallback);
    /// Imports paths[next] and the files after it; `allImported` tells of the files before.
    bool ImportFrom(std::shared_ptr<const std::vector<std::string>> paths, std::size_t next,
                    bool allImported);
    /// Starts the playlist controller's import; `done` runs on the message thread
    /// when it has ended. False (not started) when there is no playlist
    /// controller or it refuses. A failure is shown either way.
    bool StartPlaylistImport(const std::string& path, std::function<void(bool imported)> done);
    void ShowImportFailure(const std::string& path);
    bool ImportSysex(const std::string& path);
    /// Whether any of the presets reached its file (an import saves them as user presets).
    bool AnyPresetSaved(const std::vector<PresetData>& presets) const;
    bool ImportArchive(PresetBrowserController& controller, const std::string& path);
    /// The banks of the imported presets in the browser; one preset is loaded
    /// when this sound can play it (false when it cannot).
    bool ShowImportedPresets(PresetBrowserController& controller, const std::vector<PresetData>& presets);
    /// The database path of the displayed preset; empty when it has none.
    std::string GetDisplayedPresetPath(PresetBrowserController& controller) const;
    /// Saves the live sound under the id; a refusal is shown. True when written.
    bool WriteSave(const PresetDataId& id);
    void ShowRefusal(const std::string& title, const std::string& message);
    /// The browser panel, looked up once it exists.
    DeclarativeUI::SmartComponent* FindBrowser();
    /// A component of the whole GUI by its name, or null.
    DeclarativeUI::SmartComponent* FindInGui(const std::string& name);
    void Listen(DeclarativeUI::SmartComponent* child);
    /// Whether the main toolbar found the name, menu, step and favourite
    /// buttons it cannot work without (a missing one is logged).
    bool IsMandatoryButtonsDefined() const;

    PresetManager* mPresetManager;
    std::string mBrowserName;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mNameLabel;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mPrevious;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mNext;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBrowserButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBrowser;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mFavorite;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSettings;
    juce::Component::SafePointer<ATopLevelComponent> mPopupContainer;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSavePopup;
    int mSavePart = 0;
    BrowserPopups mPopups;
    int mPresetLoadDelay = kDefaultPresetLoadDelayMs;
    std::string mPendingPresetPath;
    bool mPresetMenuShown = false;
    /// A step announced the name: the change of preset that follows does not tell it again.
    bool mSkipNextTitleNotice = false;
    /// Only a stand-alone application has audio and MIDI settings to open: in a
    /// host the item would do nothing, so it waits for the application to say so.
    bool mAudioSettingsEnabled = false;
    bool mEnableSave = true;
    bool mUsingPlaylists = true;
    bool mIsStandalone = false;
    int mHostKind = 0;
    std::string mOpeningPresetPath;
    boost::filesystem::path mLastFolder;
    std::string mBackupExtension;
    bool mUpdateFiltersAfterImport = true;
    std::unique_ptr<juce::FileChooser> mFileChooser;
    std::unique_ptr<SoundDesignManager::SoundDesignerWindow> mSoundDesignWindow;
    TutoEditorHook mTutoEditorHook;
    std::unique_ptr<juce::Component> mTutoEditorWindow;

    boost::signals2::signal<void(int)> mCustomItemClicked;
    boost::signals2::signal<void()> mLoadAnyPreset;
    boost::signals2::signal<void()> mLoadPreset;
    boost::signals2::signal<void()> mLoadPresetMulti;
    boost::signals2::signal<void(int)> mIsPlaylistPreset;
    boost::signals2::signal<void(const std::string&)> mChangeCurrentPresetName;
    boost::signals2::signal<void(const std::string&)> mChangeCurrentPresetMultiName;
    boost::signals2::signal<void()> mStartLoadPresetMulti;
    boost::signals2::signal<void()> mStopLoadPresetMulti;
    boost::signals2::signal<void()> mStartLoadPreset;
    boost::signals2::signal<void()> mStopLoadPreset;
    boost::signals2::signal<void()> mOpenAudioSettings;
    boost::signals2::signal<void()> mOpenAbout;
    boost::signals2::signal<void()> mImportSuccessful;
    boost::signals2::signal<void(int)> mSave;
    boost::signals2::signal<void()> mSaveDone;
    boost::signals2::signal<void()> mTutoClicked;
    boost::signals2::signal<void()> mZoomIn;
    boost::signals2::signal<void()> mZoomOut;
    IToolbarGuiLink* mGuiLink = nullptr;
    int mToolbarIndex = 0;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mPresetInfoImage;
    /// Numbered picture folders per type folder, counted once.
    std::map<std::string, int> mPresetInfoFolderCounts;
    boost::signals2::signal<void()> mPresetLoadedAllDone;
    boost::signals2::signal<void()> mDeletePreset;
    boost::signals2::signal<void()> mDeletePlaylistPreset;
    boost::signals2::signal<void(int)> mIsStandaloneSignal;
    boost::signals2::signal<void()> mCreateNewPlaylist;
    boost::signals2::signal<void()> mPresetSelectedInToolbar;
    boost::signals2::signal<void()> mDiscoverSimilarPresets;
    bool mInlineDelete = false;
    /// The types that the preset menu splits into their subtypes.
    std::vector<std::string> mSubtypeTypes;
    bool mShowSubtype = false;
    PresetPopupMenu mPresetMenu;
    /// A host's parameter edit marks the preset edited on the host's thread,
    /// and a load from a host's state ends on it: the toolbar shows either
    /// on the message thread.
    DeclarativeUI::MessageThreadRefresh mNameRefresh{[this] { ShowPresetChange(); }};
    DeclarativeUI::MessageThreadRefresh mLoadFinishedRelay{[this] { mPresetLoadedAllDone(); }};
};

} // namespace Quenmar::JuceQuenmarLib

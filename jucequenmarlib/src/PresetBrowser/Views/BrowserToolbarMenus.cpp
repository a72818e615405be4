// The toolbar's two menus: the main menu of the settings button and the
// preset menu of the current preset. Each is built afresh at every opening
// from groups of items; every item carries its action, which runs once the
// menu has closed.
#include "PresetBrowser/Views/BrowserToolbarPreset.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "Utils/WebLink.h"
#include "PresetBrowser/SoundDesign/Views/SoundDesignerWindow.h"
#include "PresetBrowser/PlaylistViews/TagColourIcon.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "log/CLog.h"
#include "constants/FrameworkConstants.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <set>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kTemplateName = "Default";
/// Factory presets only, in the controller's preset lookups.
constexpr int kFactoryPresets = 0;
constexpr int kAnyInstrument = 0;
/// A template is looked for among every preset, hidden ones too.
constexpr bool kIncludeHidden = true;
/// "New Preset" loads its template at once, read as a menu choice is.
constexpr int kSynchronousLoad = 0;
constexpr int kTemplateReadFlags = 3;
constexpr const char* kOpeningTitle = "Default Preset";
constexpr const char* kOpeningQuestion = "Are you sure you want to change the opening preset?";
/// Shortcuts shown beside the zoom items where the editor's keys reach them.
constexpr const char* kZoomOutShortcut = " (Ctrl -)";
constexpr const char* kZoomInShortcut = " (Ctrl +)";
/// Bank lists of the export menu: both kinds in sound-design mode, else the user's; any preset mode.
constexpr int kBothBankKinds = 2;
constexpr int kUserBanks = 1;
constexpr int kAnyMode = 2;
/// The developer marker files whose items the menu offers.
constexpr const char* kNks2Key = "nks2";
constexpr const char* kDebugKey = "debug";
constexpr const char* kSkinSetting = "__SKIN__";
constexpr bool kSaveSetting = true;
/// The help items and the description keys of their web pages.
constexpr std::pair<const char*, const char*> kHelpItems[] = {{"User Manual", kResourcesUrlKey.data()},
                                                              {"FAQ", kFAQUrlKey.data()}};

/// An item whose action runs only while the toolbar still exists.
juce::PopupMenu::Item MakeItem(BrowserToolbarPreset& toolbar, const std::string& text, bool enabled,
                               std::function<void(BrowserToolbarPreset&)> action, bool ticked = false)
{
    juce::PopupMenu::Item item(juce::String::fromUTF8(text.c_str()));
    item.setEnabled(enabled);
    item.setTicked(ticked);
    item.setAction(
        [self = juce::Component::SafePointer<BrowserToolbarPreset>(&toolbar), action = std::move(action)]
        {
            if (self != nullptr)
                action(*self);
        });
    return item;
}
} // namespace

PresetBrowserController& BrowserToolbarPreset::RequireController() const
{
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr)
        throw std::runtime_error(IPresetManager::kNoBrowserControllerText);
    return *controller;
}

std::string BrowserToolbarPreset::FindNewPresetTemplate() const
{
    std::vector<FoundPreset> found;
    RequireController().FindPresets(found, "", kFactoryPresets, kAnyInstrument, kIncludeHidden);
    for (const FoundPreset& preset : found)
        if (preset.mName == kTemplateName)
            return preset.mPath;
    return {};
}

bool BrowserToolbarPreset::AddNewPresetItem(juce::PopupMenu& menu)
{
    const std::string path = FindNewPresetTemplate();
    boost::system::error_code error;
    if (path.empty() || !boost::filesystem::exists(path, error))
        return false;
    menu.addItem(MakeItem(*this, "New Preset", true,
                          [path](BrowserToolbarPreset& toolbar)
                          {
                              PresetBrowserController& controller = toolbar.RequireController();
                              controller.LoadPresetFromPath(kSynchronousLoad, 0, path, kTemplateReadFlags,
                                                            false);
                              controller.SetCurrentPresetFavorite(false);
                          }));
    return true;
}

void BrowserToolbarPreset::AddSaveItems(juce::PopupMenu& menu)
{
    PresetBrowserController& controller = RequireController();
    const bool soundDesign = mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
    menu.addItem(MakeItem(*this, soundDesign ? "Save (SD)" : "Save Preset", controller.CanSavePreset(),
                          [](BrowserToolbarPreset& toolbar) { toolbar.RequestSave(); }));
    menu.addItem(MakeItem(*this, "Save Preset As...", controller.HasSingleSelection(),
                          [](BrowserToolbarPreset& toolbar) { toolbar.SavePreset(true); }));
}

void BrowserToolbarPreset::AddDiscoverSimilarItem(juce::PopupMenu& menu)
{
    menu.addItem(MakeItem(*this, "Discover Similar Presets", true,
                          [](BrowserToolbarPreset& toolbar) { toolbar.mDiscoverSimilarPresets(); }));
}

void BrowserToolbarPreset::AddDeleteItem(juce::PopupMenu& menu)
{
    PresetBrowserController& controller = RequireController();
    // Outside the sound-design mode a factory preset (not of a playlist) stays as it is.
    if (!controller.CanOverwriteCurrentPreset() || mPresetManager == nullptr)
        return;
    const PresetDataId id = mPresetManager->GetCurrentPreset().mId;
    // A single preset shown as a multi preset exists as such only in memory: there is no such file.
    if (id.mConvertedToMulti)
        return;
    // The default sound of a new instance has no file to delete.
    const bool stored = !GetDisplayedPresetPath(controller).empty();
    menu.addItem(MakeItem(*this, "Delete Preset", stored,
                          [id](BrowserToolbarPreset& toolbar) { toolbar.DeleteFromMenu(id); }));
}

void BrowserToolbarPreset::DeleteFromMenu(const PresetDataId& id)
{
    auto& signal = id.mPlaylistPreset != 0 ? mDeletePlaylistPreset : mDeletePreset;
    // A GUI that connects no deletion of its own gets the toolbar's question.
    if (signal.empty())
        RequestDelete();
    else
        signal();
}

void BrowserToolbarPreset::AddOpeningPresetItem(juce::PopupMenu& menu)
{
    PresetBrowserController& controller = RequireController();
    if (mIsStandalone || mHostKind == kHostKindProTools)
        return;
    menu.addItem(MakeItem(*this, "Save as Opening Preset", controller.HasSingleSelection(),
                          [](BrowserToolbarPreset& toolbar) { toolbar.ConfirmOpeningPreset(); }));
}

void BrowserToolbarPreset::AddImportExportItems(juce::PopupMenu& menu)
{
    PresetBrowserController& controller = RequireController();
    menu.addItem(MakeItem(*this, "Import...", true,
                          [](BrowserToolbarPreset& toolbar)
                          {
                              PresetBrowserController& browser = toolbar.RequireController();
                              toolbar.OpenImportDialog(browser.GetImportFilePattern());
                              browser.GetActiveFiltersModel().Refresh();
                          }));
    juce::PopupMenu exports;
    exports.addItem(MakeItem(*this, "Export Preset...", true,
                             [](BrowserToolbarPreset& toolbar) { toolbar.ExportPreset(); }));
    juce::PopupMenu banks;
    const bool soundDesign = mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
    for (const std::string& bank :
         controller.GetBankNames(soundDesign ? kBothBankKinds : kUserBanks, kAnyMode, kProductInstrumentId))
        banks.addItem(
            MakeItem(*this, bank, true, [bank](BrowserToolbarPreset& toolbar) { toolbar.ExportBank(bank); }));
    exports.addSubMenu("Export Bank", banks);
    menu.addSubMenu("Export", exports);
}

void BrowserToolbarPreset::AddResizeWindowMenu(juce::PopupMenu& menu)
{
    const bool withKeys = mIsStandalone || mHostKind == kHostKindLive;
    juce::PopupMenu sizes;
    sizes.addItem(MakeItem(*this, std::string("Zoom Out") + (withKeys ? kZoomOutShortcut : ""), true,
                           [](BrowserToolbarPreset& toolbar) { toolbar.mZoomOut(); }));
    sizes.addItem(MakeItem(*this, std::string("Zoom In") + (withKeys ? kZoomInShortcut : ""), true,
                           [](BrowserToolbarPreset& toolbar) { toolbar.mZoomIn(); }));
    if (mGuiLink != nullptr)
    {
        const std::string current = mGuiLink->GetCurrentWindowSize();
        for (const std::string& size : mGuiLink->GetWindowSizes())
            sizes.addItem(MakeItem(
                *this, size, true,
                [size](BrowserToolbarPreset& toolbar)
                {
                    if (toolbar.mGuiLink != nullptr)
                        toolbar.mGuiLink->SetWindowSize(size);
                },
                size == current));
    }
    menu.addSubMenu("Resize Window", sizes);
}

void BrowserToolbarPreset::AddThemeMenu(juce::PopupMenu& menu)
{
    if (mGuiLink == nullptr)
        return;
    const std::vector<IToolbarGuiLink::Skin> skins = mGuiLink->GetSkins();
    if (skins.size() < 2)
        return;
    const std::string current = mGuiLink->GetCurrentSkin();
    juce::PopupMenu themes;
    for (const IToolbarGuiLink::Skin& skin : skins)
        themes.addItem(MakeItem(
            *this, skin.mDisplayName, true,
            [name = skin.mName](BrowserToolbarPreset& toolbar) { toolbar.ChooseSkin(name); },
            skin.mName == current));
    menu.addSubMenu("Theme", themes);
}

void BrowserToolbarPreset::ChooseSkin(const std::string& name)
{
    if (mGuiLink == nullptr || name == mGuiLink->GetCurrentSkin())
        return;
    const std::vector<IToolbarGuiLink::Skin> skins = mGuiLink->GetSkins();
    // A skin gone since the menu was built is no choice.
    if (std::none_of(skins.begin(), skins.end(),
                     [&name](const IToolbarGuiLink::Skin& skin) { return skin.mName == name; }))
        return;
    if (mPresetManager != nullptr)
        mPresetManager->SetSlotDataValue(kSkinSetting, name, kSaveSetting, mGuiLink->GetSlotIndex());
    mGuiLink->RequestGuiRebuild();
}

void BrowserToolbarPreset::AddAudioMidiSettingsItem(juce::PopupMenu& menu)
{
    if (mAudioSettingsEnabled)
        menu.addItem(MakeItem(*this, "Audio Midi Settings", true,
                              [](BrowserToolbarPreset& toolbar) { toolbar.mOpenAudioSettings(); }));
}

void BrowserToolbarPreset::AddTutorialsItem(juce::PopupMenu& menu)
{
    menu.addItem(
        MakeItem(*this, "Tutorials", true, [](BrowserToolbarPreset& toolbar) { toolbar.ClickTutorials(); }));
}

void BrowserToolbarPreset::AddHelpMenu(juce::PopupMenu& menu)
{
    juce::PopupMenu help;
    for (const auto& [text, key] : kHelpItems)
        help.addItem(MakeItem(*this, text, true,
                              [key = std::string(key)](BrowserToolbarPreset& toolbar)
                              {
                                  const DescriptionProvider provider =
                                      toolbar.mGuiLink != nullptr ? toolbar.mGuiLink->GetDescriptionProvider()
                                                                  : DescriptionProvider();
                                  // Only an http or https link comes back, and the opener gets it as
                                  // one argument with no shell between.
                                  if (const std::optional<std::string> url =
                                          GetUrlFromDescription(provider, kProductDescriptionId, key))
                                      OpenWebLink(*url);
                              }));
    menu.addSubMenu("Help", help);
}

void BrowserToolbarPreset::AddAboutItem(juce::PopupMenu& menu)
{
    menu.addItem(MakeItem(*this, "About", true, [](BrowserToolbarPreset& toolbar) { toolbar.mOpenAbout(); }));
}

void BrowserToolbarPreset::OpenTutoEditor()
{
    if (mTutoEditorWindow != nullptr)
    {
        mTutoEditorWindow->toFront(true);
        return;
    }
    if (!mTutoEditorHook.open)
        return;
    mTutoEditorWindow = mTutoEditorHook.open(*this,
                                             [safe = juce::Component::SafePointer<BrowserToolbarPreset>(this)]
                                             {
                                                 if (safe != nullptr)
                                                     safe->CloseTutoEditor();
                                             });
}

void BrowserToolbarPreset::CloseTutoEditor()
{
    mTutoEditorWindow.reset();
}

void BrowserToolbarPreset::AddDeveloperItems(juce::PopupMenu& menu)
{
    // The first developer item brings the separator: none trails a user's menu.
    bool first = true;
    const auto add = [&menu, &first](juce::PopupMenu::Item item)
    {
        if (std::exchange(first, false))
            menu.addSeparator();
        menu.addItem(std::move(item));
    };
    if (mPresetManager != nullptr && mPresetManager->IsSoundDesignModeAvailable())
        add(MakeItem(
            *this, "Sound Designer Mode ", true,
            [](BrowserToolbarPreset& toolbar)
            {
                PresetManager* manager = toolbar.GetPresetManager();
                manager->SetSoundDesignMode(!manager->IsSoundDesignMode());
                // What may be saved and deleted has changed, and the GUI shows the mode.
                toolbar.ShowCurrentPreset();
                if (toolbar.mGuiLink != nullptr)
                    toolbar.mGuiLink->RequestGuiRebuild();
            },
            mPresetManager->IsSoundDesignMode()));
    if (mPresetManager != nullptr &&
        (mPresetManager->IsSoundDesignMode() || mPresetManager->IsValidatorMode()))
        add(MakeItem(*this, "Open Sound Design Window ", true,
                     [](BrowserToolbarPreset& toolbar) { toolbar.OpenSoundDesignWindow(); }));
    // The plug-in's opener looks for the tutorial editor's marker file itself.
    if (mTutoEditorHook.open && mTutoEditorHook.available && mTutoEditorHook.available())
        add(MakeItem(*this, "Open Tuto Editor Window ", true,
                     [](BrowserToolbarPreset& toolbar) { toolbar.OpenTutoEditor(); }));
    if (mGuiLink == nullptr)
        return;
    if (mGuiLink->IsModeFilePresent(kNks2Key))
        add(MakeItem(*this, "NKS2 Viewer ", true,
                     [](BrowserToolbarPreset& toolbar)
                     {
                         if (PresetManager* manager = toolbar.GetPresetManager())
                             manager->DumpNksInfo();
                     }));
    if (mGuiLink->IsModeFilePresent(kDebugKey))
        add(MakeItem(*this, "Open Debug Window ", true,
                     [](BrowserToolbarPreset& toolbar)
                     {
                         if (toolbar.mGuiLink != nullptr)
                             toolbar.mGuiLink->OpenDebugWindow();
                     }));
}

void BrowserToolbarPreset::OpenSoundDesignWindow()
{
    using SoundDesignManager::SoundDesignerWindow;
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "No main display for the sound design window");
        return;
    }
    const int width = display->userArea.getWidth();
    const int height = display->userArea.getHeight();
    mSoundDesignWindow.reset();
    mSoundDesignWindow = std::make_unique<SoundDesignerWindow>(
        mPresetManager, mIsStandalone, static_cast<float>(width), static_cast<float>(height));
    mSoundDesignWindow->BuildContent();
    mSoundDesignWindow->mCloseCallback = [self = juce::Component::SafePointer<BrowserToolbarPreset>(this)]
    {
        if (self == nullptr || self->mSoundDesignWindow == nullptr)
            return;
        // The close button's own click is still on the stack: the window goes right after it.
        std::shared_ptr<SoundDesignerWindow> closing(self->mSoundDesignWindow.release());
        closing->setVisible(false);
        juce::MessageManager::callAsync([closing]() mutable { closing.reset(); });
    };
    mSoundDesignWindow->setBounds(SoundDesignerWindow::BoundsForArea(width, height));
    mSoundDesignWindow->setUsingNativeTitleBar(true);
    mSoundDesignWindow->setVisible(true);
}

void BrowserToolbarPreset::AddExtraItems(juce::PopupMenu& menu)
{
    (void)menu;
}

std::vector<std::string> BrowserToolbarPreset::GetPresetsToActOn(const PresetDataId& id) const
{
    PresetBrowserController& controller = RequireController();
    const PresetBrowserModel& model = controller.GetModel();
    // Without the panel nothing is selected.
    const IPresetBrowserPanel* panel = controller.GetBrowserPanel();
    if (panel != nullptr && panel->GetSelectedRowCount() >= 2)
        return model.GetFilePathsAt(model.mSelectedRows);
    return {controller.GetPresetPath(id, true)};
}

void BrowserToolbarPreset::AddTagItems(juce::PopupMenu& menu, const PresetDataId& id)
{
    PresetBrowserController& controller = RequireController();
    if (InstrumentTables::GetDefault().IsEffect(kProductInstrumentId) || id.mPlaylistPreset != 0)
        return;
    menu.addSeparator();
    // Every tag, those hidden from the tag list too: applying one from here is how it shows there.
    const std::vector<TagListEntry> tags = controller.GetModel().GetTags(false);
    const std::set<std::string> applied = controller.GetModel().GetTagsOfPresets(GetPresetsToActOn(id));
    for (const TagListEntry& tag : tags)
    {
        const bool ticked = applied.count(tag.mName) != 0;
        juce::PopupMenu::Item item = MakeItem(
            *this, tag.mDisplayName.empty() ? tag.mName : tag.mDisplayName, true,
            [id, tag, ticked](BrowserToolbarPreset& toolbar)
            {
                // The selection at the time of the click.
                const std::vector<std::string> paths = toolbar.GetPresetsToActOn(id);
                TagsListModel& model = toolbar.RequireController().GetTagsModel();
                if (ticked)
                    model.RemovePresetsFromTag(paths, tag);
                else
                    model.AddPresetsToTag(paths, tag);
            },
            ticked);
        // The tag's swatch: a ring of its colour, filled while the tag is applied.
        item.setImage(std::make_unique<juce::DrawableImage>(MakeTagColourIcon(tag.mColor, ticked)));
        menu.addItem(std::move(item));
    }
}

void BrowserToolbarPreset::AddPlaylistMenu(juce::PopupMenu& menu, const PresetDataId& id)
{
    if (!mUsingPlaylists || id.mPlaylistPreset != 0)
        return;
    PresetBrowserController& controller = RequireController();
    const IPlaylistController* playlistController = controller.GetPlaylistController();
    const std::vector<std::string> names =
        playlistController != nullptr ? playlistController->GetPlaylistNames() : std::vector<std::string>();
    menu.addSeparator();
    juce::PopupMenu playlists;
    for (const std::string& name : names)
        playlists.addItem(MakeItem(*this, name, true,
                                   [id, name](BrowserToolbarPreset& toolbar)
                                   {
                                       auto* playlists = dynamic_cast<PlaylistController*>(
                                           toolbar.RequireController().GetPlaylistController());
                                       if (playlists != nullptr)
                                           playlists->AddPresetFiles(toolbar.GetPresetsToActOn(id), name);
                                   }));
    playlists.addSeparator();
    playlists.addItem(MakeItem(*this, "+ New Playlist", true,
                               [](BrowserToolbarPreset& toolbar) { toolbar.mCreateNewPlaylist(); }));
    menu.addSubMenu("Add To Playlist", playlists);
}

juce::PopupMenu BrowserToolbarPreset::BuildMainMenu()
{
    juce::PopupMenu menu;
    if (AddNewPresetItem(menu))
        menu.addSeparator();
    if (mEnableSave)
    {
        AddSaveItems(menu);
        AddOpeningPresetItem(menu);
        AddImportExportItems(menu);
        menu.addSeparator();
    }
    AddResizeWindowMenu(menu);
    AddThemeMenu(menu);
    AddAudioMidiSettingsItem(menu);
    menu.addSeparator();
    AddTutorialsItem(menu);
    AddHelpMenu(menu);
    AddAboutItem(menu);
    // The developer items bring their own separator: none trails a user's menu.
    AddDeveloperItems(menu);
    AddExtraItems(menu);
    return menu;
}

juce::PopupMenu BrowserToolbarPreset::BuildPresetMenu()
{
    juce::PopupMenu menu;
    AddSaveItems(menu);
    AddDeleteItem(menu);
    if (mPresetManager != nullptr && mPresetManager->IsSimilarPresetsDiscoveryAvailable())
        AddDiscoverSimilarItem(menu);
    const PresetDataId id =
        mPresetManager != nullptr ? mPresetManager->GetCurrentPreset().mId : PresetDataId();
    AddTagItems(menu, id);
    AddPlaylistMenu(menu, id);
    return menu;
}

void BrowserToolbarPreset::ShowMainMenu()
{
    juce::PopupMenu menu;
    try
    {
        menu = BuildMainMenu();
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "The toolbar's menu cannot open: ", error.what());
        return;
    }
    auto* button = dynamic_cast<Button*>(mSettings.getComponent());
    if (button != nullptr)
        button->SetToggleState(true);
    // Shown without waiting: a host's run loop must keep turning under it.
    juce::PopupMenu::Options options;
    if (button != nullptr)
        options = options.withTargetComponent(button).withMinimumWidth(button->getWidth());
    menu.showMenuAsync(options,
                       [self = juce::Component::SafePointer<BrowserToolbarPreset>(this)](int)
                       {
                           if (self == nullptr)
                               return;
                           if (auto* shown = dynamic_cast<Button*>(self->mSettings.getComponent()))
                               shown->SetToggleState(false);
                       });
}

void BrowserToolbarPreset::ShowPresetMenu()
{
    try
    {
        BuildPresetMenu().showMenuAsync(juce::PopupMenu::Options().withMousePosition());
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "The preset menu cannot open: ", error.what());
    }
}

void BrowserToolbarPreset::ConfirmOpeningPreset()
{
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
    {
        CLog::GetInstance().Log("preset", LogLevel::Notice,
                                "the opening preset needs a message pop-up to ask");
        return;
    }
    AskOkCancel(
        popup, *this, kOpeningTitle, kOpeningQuestion, [this] { return WriteOpeningPreset(); },
        IMessagePopup::kSave, "Overwrite");
}

bool BrowserToolbarPreset::WriteOpeningPreset()
{
    if (mPresetManager == nullptr)
        return false;
    PresetData state;
    try
    {
        // The sound as it plays now, edits included, under the current preset's name.
        state = mPresetManager->CollectCurrentPresetData(0);
        state.mId = mPresetManager->GetCurrentPreset().mId;
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("preset", LogLevel::Error,
                                "The opening preset cannot be made: ", error.what());
        return false;
    }
    // This instrument lists no variations: its opening preset has no suffix.
    return PresetData::WritePresetFile(
        mOpeningPresetPath.empty() ? GetDefaultPresetPath("") : mOpeningPresetPath, state);
}

} // namespace Quenmar::JuceQuenmarLib

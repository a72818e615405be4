#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/MessageThreadRefresh.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManagerListener.h"
#include "PresetBrowser/Views/BrowserPopupAdapters.h"
#include "PresetBrowser/Views/PresetPopupMenu.h"
#include "Utils/XMLUtils.h"
#include "dialogs/PopupsHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class PresetManager;
class PresetBrowserController;

/// The preset toolbar over the panel ("ToolbarPreset" in the GUI
/// description). The GUI builder keeps it after a build so the browser's
/// save and tutorial paths can reach it without a search by name.
///
/// Its children, found by name: the current preset's name (a label, kept up
/// to date, the preset manager's modified mark "*" after it while edited),
/// previous and next buttons that step through the browser's list and load
/// the preset there, and a button that shows and hides the browser panel
/// (the component named by "browser", "Smart_preset_browser" unless given),
/// the favourite mark of the current preset, and the menu that saves,
/// renames and deletes it (its questions on the GUI's shared pop-ups).
/// Each child is optional. Message thread only: the preset manager may tell
/// it of a change on any thread, and it shows the change on this one.
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             private DeclarativeUI::ISmartComponentListener,
                             private IPresetManagerListener,
                             private PopupsHelper
{
public:
    static constexpr const char* kNameLabel = "ToolbarPreset Name";
    static constexpr const char* kPreviousButton = "ToolbarPreset Previous";
    static constexpr const char* kNextButton = "ToolbarPreset Next";
    static constexpr const char* kBrowserButton = "ToolbarPreset Browser";
    static constexpr const char* kFavoriteButton = "Toolbar_Preset_Favorite";
    static constexpr const char* kSettingsButton = "Toolbar_Settings_Button";
    static constexpr const char* kDefaultBrowserName = "Smart_preset_browser";

    /// The items of the toolbar's menu, by their result ids.
    enum MenuItem : int
    {
        eMenuSave = 1,
        eMenuSaveAs = 2,
        eMenuRename = 3,
        eMenuDelete = 4,
    };

    /// Without a preset manager the toolbar shows and does nothing.
    explicit BrowserToolbarPreset(const std::string& name, PresetManager* manager = nullptr,
                                  std::string browserName = kDefaultBrowserName);
    ~BrowserToolbarPreset() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;

    /// Steps through the browser's list and loads the preset there (-1 previous, +1 next).
    void LoadRelativePreset(int steps);
    /// Shows the browser panel when hidden, else hides it.
    void ToggleBrowser();
    bool IsBrowserShowing() const;
    /// The text the name label shows.
    std::string GetShownPresetName() const;
    DeclarativeUI::SmartComponent* GetBrowserPanel() const { return mBrowser.getComponent(); }

    /// Saves over the current preset's file when it may, else (and for
    /// "save as") asks for a name in the text-input pop-up first.
    void SavePreset(bool saveAs);
    /// Asks for the displayed preset's new name, then renames it.
    void RequestRename();
    /// Renames the displayed user preset (its file and its row); a refusal is
    /// shown in the message pop-up. True when renamed.
    bool RenameDisplayedPreset(const std::string& name);
    /// Asks whether to delete the displayed preset; a factory preset outside
    /// the sound-design mode is refused.
    void RequestDelete();
    /// Deletes the displayed preset's file and row; true when it was deleted.
    bool DeleteDisplayedPreset();
    /// Marks the displayed preset as a favourite or not.
    void SetFavorite(bool favorite);
    bool IsFavoriteShown() const;
    /// The menu of the settings button, built afresh at each opening.
    juce::PopupMenu BuildMenu() const;
    void RunMenuItem(int item);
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

protected:
    /// A click on the preset's name: the types menu of presets.
    virtual void OnPresetNameClicked();
    /// The child that shows the preset's name, or null.
    DeclarativeUI::SmartComponent* GetNameComponent() const { return mNameLabel.getComponent(); }
    /// The controller with a database connection on this thread, or null (logged).
    PresetBrowserController* GetConnectedController() const;
    PresetManager* GetPresetManager() const { return mPresetManager; }
    /// Reads the attributes this toolbar and its variants share.
    void ApplyAttributes(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style);

private:
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void OnCurrentPresetChanged() override;
    /// The name and the favourite mark of the current preset.
    void ShowCurrentPreset();
    void ShowPresetName();
    void ShowFavorite();
    void OpenMenu();
    /// The database path of the displayed preset; empty when it has none.
    std::string GetDisplayedPresetPath(PresetBrowserController& controller) const;
    void ShowRefusal(const std::string& title, const std::string& message);
    /// The browser panel, looked up once it exists.
    DeclarativeUI::SmartComponent* FindBrowser();
    /// A component of the whole GUI by its name, or null.
    DeclarativeUI::SmartComponent* FindInGui(const std::string& name);
    void Listen(DeclarativeUI::SmartComponent* child);

    PresetManager* mPresetManager;
    std::string mBrowserName;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mNameLabel;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mPrevious;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mNext;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBrowserButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBrowser;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mFavorite;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSettings;
    BrowserPopups mPopups;
    bool mInlineDelete = false;
    /// The types that the preset menu splits into their subtypes.
    std::vector<std::string> mSubtypeTypes;
    bool mShowSubtype = false;
    PresetPopupMenu mPresetMenu;
    /// A host's parameter edit marks the preset edited on the host's thread,
    /// and a load from a host's state ends on it: the toolbar shows either
    /// on the message thread.
    DeclarativeUI::MessageThreadRefresh mNameRefresh{[this] { ShowCurrentPreset(); }};
};

} // namespace Quenmar::JuceQuenmarLib

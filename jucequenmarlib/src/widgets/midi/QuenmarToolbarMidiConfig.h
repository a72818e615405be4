#pragma once

// The toolbar element through which the user manages MIDI configurations:
// the name of the current configuration (marked "*" while modified), the
// menu "MIDI Controller Configs" (save, save as, delete, the connected
// controller's default, import, export, and the factory and user
// configurations to switch to), the save pop-up and the confirmation
// prompts, and the controller chooser of the settings panel. Every time
// another configuration becomes current it announces the removal of the
// old assignments and each new one through the assignment-notice parameter.
// It always edits the current configuration (never the fallback one). Menus,
// prompts and file choosers are asynchronous and hold safe pointers.
// Message thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "Midi/MidiAssignmentNotice.h"
#include "Midi/MidiConfigManager.h"

namespace Quenmar::JuceQuenmarLib
{

class Button;
class Combobox;
class IMessagePopup;
class IMidiAssignmentManager;
class TextBox;

namespace DeclarativeUI
{
class SShared;
}

class QuenmarToolbarMidiConfig : public DeclarativeUI::SmartComponent,
                                 public DeclarativeUI::SmartViewOwner,
                                 public DeclarativeUI::IViewControlled,
                                 public DeclarativeUI::ISmartComponentListener,
                                 public MidiConfigManager::IListener,
                                 public juce::TextEditor::Listener,
                                 public juce::MultiTimer
{
public:
    static constexpr const char* kMenuButton = "Toolbar_MidiConfig_MidiMenu";
    static constexpr const char* kNameLabel = "Toolbar_MidiConfig_ConfigName";
    static constexpr const char* kSavePopup = "MidiSavePopup";
    static constexpr const char* kSaveNameEditor = "Save MidiConfig Name Editor";
    static constexpr const char* kSaveOk = "MidiConfig Save Buttons Ok";
    static constexpr const char* kSaveCancel = "MidiConfig Save Buttons Cancel";
    static constexpr const char* kSaveDiscard = "MidiConfig Save Buttons Discard";
    static constexpr const char* kSaveNameLabel = "Save MidiConfig Name Label";
    static constexpr const char* kSaveTitle = "MidiConfig_Save Title";
    static constexpr const char* kControllerChooser = "Midi_Settings_Select_MidiController";
    static constexpr const char* kMessagePopup = "MessagePopup";

    enum TimerId : int
    {
        kStartEditingTimer = 0,
        kButtonHoverTimer = 1,
    };
    static constexpr int kStartEditingDelayMs = 500;
    static constexpr int kRefocusDelayMs = 200;
    static constexpr int kButtonHoverDelayMs = 200;

    /// Items of the configuration menu (the configurations follow from kFirstConfigItem).
    enum MenuItem : int
    {
        kSaveAsItem = 1,
        kSaveItem,
        kDeleteItem,
        kSetDefaultItem,
        kResetDefaultItem,
        kImportItem,
        kExportItem,
        kFirstConfigItem = 100,
    };

    QuenmarToolbarMidiConfig(const std::string& name, IMidiAssignmentManager& manager, std::string extension,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             DeclarativeUI::SShared* shared);
    ~QuenmarToolbarMidiConfig() override;

    /// The creator of "toolbar_midiconfig" (optional attribute "extension").
    static std::unique_ptr<QuenmarToolbarMidiConfig>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    // ---- Operations -----------------------------------------------------------------------------------
    void RefreshNameLabel();
    /// One notice for every assignment of the current configuration, then the lists rebuild.
    void AnnounceAllAssignments();
    void AnnounceRemovalOfAllAssignments();
    void SwitchToConfig(const MidiConfigKey& key);
    void OpenConfigMenu();
    /// The items of the configuration menu as it would be shown (ids as MenuItem).
    juce::PopupMenu BuildConfigMenu();
    void OpenSavePopup();
    void SaveAs();
    void SaveUnder(const std::string& name);
    void AskToDelete();
    void DeleteCurrentConfig();
    /// The prompt before the current configuration's changes are lost;
    /// "Discard" runs the continuation once the prompt's handler returned.
    void AskAboutUnsavedChanges(std::function<void()> continuation);
    void Import();
    void Export();
    /// Import and export once the file is known (what the file choosers end with).
    void ImportFile(const juce::File& file);
    void ExportFile(const juce::File& file);
    /// The display order of the controller chooser's items (see the .cpp).
    static std::vector<int> ControllerChooserOrder(const std::vector<std::string>& itemTexts);
    void OnFallbackConfigLoaded();

    const std::string& GetExtension() const { return mExtension; }
    std::optional<juce::File> GetLastExportFolder() const { return mLastExportFolder; }
    /// What the file choosers are shown (tests read them).
    juce::String GetFilePattern() const;
    juce::File GetSuggestedExportFile() const;
    bool HasOpenFileChooser() const { return mFileChooser != nullptr; }

    // ---- Overrides -------------------------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int) override {}
    void timerCallback(int timerId) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;

    void OnMIDIConfigChanged() override { RefreshNameLabel(); }
    void OnLearnParamChanged(int32_t, bool) override {}
    void OnAssignmentChanged(int32_t, int32_t, int32_t, float, float, bool) override { RefreshNameLabel(); }
    void OnMinMaxChanged(int32_t, int32_t, float, float, bool) override { RefreshNameLabel(); }
    void OnRelativeChanged(int32_t, bool) override { RefreshNameLabel(); }
    void OnFallbackConfigChanged() override { OnFallbackConfigLoaded(); }

private:
    void WriteNotice(const MidiAssignmentNotice& notice);
    void ForgetWatchedComponents();
    void Watch(DeclarativeUI::SmartComponent* component);
    void HideSavePopup();
    void ClearNameEditor();
    void OnControllerChooserClicked();
    void OpenControllerChooserMenu();
    void AddConfigSection(juce::PopupMenu& menu, bool factory, int& nextId);
    void RunMenuItem(int item);
    bool IsMissing() const;

    IMidiAssignmentManager& mManager;
    std::string mExtension;
    DeclarativeUI::SShared* mShared;
    Button* mMenuButton = nullptr;
    DeclarativeUI::SmartComponent* mNameLabel = nullptr;
    DeclarativeUI::SmartComponent* mSavePopup = nullptr;
    TextBox* mNameEditor = nullptr;
    Button* mOkButton = nullptr;
    Button* mCancelButton = nullptr;
    Button* mDiscardButton = nullptr;
    DeclarativeUI::SmartComponent* mSaveNameLabel = nullptr;
    DeclarativeUI::SmartComponent* mSaveTitle = nullptr;
    Combobox* mControllerChooser = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    std::string mDefaultTitle;
    std::string mDefaultLabel;
    std::function<void()> mAfterSave = [] {};
    std::optional<juce::File> mLastExportFolder;
    /// The configurations of the open menu, by item id.
    std::vector<MidiConfigKey> mMenuConfigs;
    std::unique_ptr<juce::FileChooser> mFileChooser;
    IntSignal mShowHideFader;
    IntSignal mShowHideMidiAssign;
};

} // namespace Quenmar::JuceQuenmarLib

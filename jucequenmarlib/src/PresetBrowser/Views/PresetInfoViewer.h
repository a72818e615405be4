#pragma once

#include <boost/signals2.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

namespace Quenmar::JuceQuenmarLib
{

class BrowserCombobox;
class CharacteristicChoices;
class MessagePopup;
class SmartFilledComponent;
class TextBox;

/// The panel that shows and edits the information of the loaded preset, or
/// of the presets selected together in the browser's list ("preset-viewer"):
/// name, comment, sound designer, artist, type, bank and characteristics.
/// Its editors are widgets of the GUI description found by name; edits are
/// written to the preset files and the database through the browser
/// controller when an edit ends with Return or a characteristic is toggled.
/// A save the controller refuses is explained and the editors show the
/// stored information again. It also asks before the selected presets are
/// deleted. Message thread only.
class PresetInfoViewer : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public IPresetManager::IListener
{
public:
    static constexpr const char* kSummaryList = "preset_viewer_characteristics";
    static constexpr const char* kNameEditor = "Preset Name Editor";
    static constexpr const char* kCommentsEditor = "Preset Comments Editor";
    static constexpr const char* kSoundDesignerEditor = "Preset Sound Designer Editor";
    static constexpr const char* kArtistEditor = "Preset Artist Editor";
    static constexpr const char* kTypeSelector = "Preset Type Selector";
    static constexpr const char* kPackSelector = "Preset Pack Selector";
    static constexpr const char* kPlaylistTitle = "Preset Playlist Title";
    static constexpr const char* kMultipleSelection = "Multiple Selection";
    static constexpr const char* kRefusedTitle = "Operation canceled";
    /// Categories and the names of their lists in the shared registry.
    static const std::vector<std::pair<std::string, std::string>> kSetLists;

    PresetInfoViewer(const std::string& name, IPresetManager* manager);
    ~PresetInfoViewer() override;

    /// The viewer of the tag; throws std::runtime_error without a browser controller.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void InitAsynchronouslyAtTheEnd() override;
    bool keyPressed(const juce::KeyPress& key) override;

    /// Shows the loaded preset, or the presets selected together.
    void UpdateInfo();
    /// Writes the editors' texts and the chosen characteristics; false when
    /// nothing was written (no browser, no preset shown, or refused).
    bool SaveChanges();
    /// Makes the editors editable or read-only.
    void SetEditable(bool editable);
    /// Asks before the shown presets are deleted (or says they may not be).
    void AskToDelete();
    /// A characteristic chosen or taken back in a list, then saved.
    void ToggleCharacteristic(const std::string& name, bool on);

    const PresetInfoFields& GetInfo() const { return mInfo; }
    bool IsEditable() const { return mEditable; }
    /// Whether the shown presets may be edited (several with a factory one
    /// outside sound-design mode may not; else the controller decides).
    bool CanEdit() const;

    // ---- Editors -------------------------------------------------------------------------------
    void onSmartComponentEditingFinished(DeclarativeUI::SmartComponent* component, bool accepted) override;

    // ---- IPresetManager::IListener ---------------------------------------------------------------
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override {}
    void PartPresetChanged(const PresetDataId& id, unsigned part, int child) override;

private:
    struct SetList
    {
        std::string mCategory;
        SmartFilledComponent* mList = nullptr;
        std::unique_ptr<CharacteristicChoices> mChoices;
    };

    PresetBrowserController& RequireController() const;
    void RegisterSignalsAndSlots();
    void BindEditors();
    int SelectedRowCount() const;
    std::vector<std::string> SelectedKeys() const;
    PresetInfoFields InfoOfCurrentPreset();
    /// The playlist's entry of the current preset: its file, and the song and
    /// preset in the playlist title.
    void TakePlaylistEntry(PresetInfoFields& info);
    void FindKeyOfCurrentPreset(PresetInfoFields& info);
    /// The characteristics of these presets as the database holds them.
    std::map<std::string, std::vector<std::string>>
    StoredCharacteristics(const std::vector<std::string>& keys) const;
    void FillEditors(const PresetInfoFields& info);
    /// The type selector's text, current type and previous type from the record.
    void ShowStoredType(const PresetInfoFields& info);
    void ShowCharacteristics(const std::map<std::string, std::vector<std::string>>& shown);
    /// The summary list shows the names chosen in the set lists.
    void ShowChosenInSummary();
    void RefreshEditability();
    void SetNameRestriction(bool withModifiedMark, int instrumentId);
    /// The type and subtype of a save: the chosen type, or the first type
    /// whose subtypes hold the typed text; the typed text when it is not the type.
    std::pair<std::string, std::string> TypeAndSubtypeToSave();
    PresetInfoFields MakeRecordToSave();
    bool SaveCharacteristics();
    void SavePreset(int save);
    void ShowRefusal(const std::string& message);
    void FocusResultListIfInside();
    /// The presets the delete question counted: the list's selection when it
    /// holds them, else each shown preset by its key.
    void DeleteShownPresets();
    void LoadNextPreset();

    IPresetManager* mManager;
    PresetBrowserController* mController;
    PresetInfoFields mInfo;
    TextBox* mName = nullptr;
    TextBox* mComments = nullptr;
    TextBox* mSoundDesigner = nullptr;
    TextBox* mArtist = nullptr;
    BrowserCombobox* mType = nullptr;
    BrowserCombobox* mPack = nullptr;
    DeclarativeUI::SmartComponent* mPlaylistTitle = nullptr;
    SmartFilledComponent* mSummaryList = nullptr;
    std::unique_ptr<CharacteristicChoices> mSummary;
    std::vector<SetList> mSetLists;
    std::map<std::string, std::vector<std::string>> mCatalogue;
    MessagePopup* mMessagePopup = nullptr;
    bool mEditable = false;
    /// Whether the description gives the summary list an extra last item.
    bool mSummaryOffersLastElement = false;
    /// The characteristics the user ticked (true) or unticked since the
    /// presets were shown: all that a save changes in several presets.
    std::map<std::string, bool> mToggled;

    boost::signals2::signal<void()> mSaveSignal;
    boost::signals2::signal<void()> mSaveAsSignal;
    boost::signals2::signal<void()> mDisableEditSignal;
};

} // namespace Quenmar::JuceQuenmarLib

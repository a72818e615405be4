#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "Preset/PresetSaving.h"
#include "PresetBrowser/Views/SavePopupListener.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/panels/ATopLevelComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class BrowserCombobox;
class ButtonBase;
class CharacteristicChoices;
class SmartFilledComponent;
class PresetBrowserController;
class TextBox;

/// The "Save As" dialog of the preset browser ("preset-save-popup"): the
/// user names the preset and fills in its author, artist, bank and type
/// before it is written. It checks the entries (the preset manager's save
/// checks), refuses a name that the disk takes for another preset's file,
/// asks before an existing preset is overwritten, and hands the finished id
/// to its listener, which writes the file. Its children are found by the
/// pop-up's name followed by a fixed suffix. Message thread only.
class PresetSavePopup : public ATopLevelComponent,
                        public PresetSaveAsHelper,
                        public PopupsHelper,
                        private juce::Timer
{
public:
    using Node = rapidxml::xml_node<>;

    static constexpr int kFocusDelayMs = 500;
    static constexpr const char* kNameSuffix = " Save Preset Name Editor";
    static constexpr const char* kAuthorSuffix = " Save Author Name Editor";
    static constexpr const char* kArtistSuffix = " Save Artist Name Editor";
    static constexpr const char* kPackSuffix = " Save Pack Selector";
    static constexpr const char* kTypeSuffix = " Save Type Selector";
    static constexpr const char* kCommentSuffix = " Save Comment Name Editor";
    static constexpr const char* kCancelSuffix = " Save Buttons Cancel";
    static constexpr const char* kOkSuffix = " Save Buttons Ok";
    static constexpr const char* kTitleSuffix = " Toolbar_Save Title";
    /// The characteristics lists: category and the suffix of the list's name.
    static constexpr const char* kCharacteristicsSuffix = " Save Viewer Characteristics ";
    static constexpr const char* kCharacteristicCategories[] = {"Styles", "Genres", "Characteristics"};

    PresetSavePopup(const std::string& name, IPresetManager* manager);
    ~PresetSavePopup() override;

    static std::unique_ptr<PresetSavePopup> Create(const Node& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    /// Finds the children and the shared pop-ups; a missing required child
    /// is a CException. Nothing in a hosted GUI.
    void InitAfterAllGUILoaded() override;
    /// Fills the fields for the preset to save (part 0: the whole preset,
    /// n: part n); the caller shows the pop-up next.
    void Open(const PresetDataId& preset, SavePopupListener* listener, int part);
    void Show() override;
    void Hide() override;
    /// Builds and checks the preset and hands it to the listener.
    void Save();

    bool PresetExists(const PresetDataId& preset);
    std::vector<std::string> GetSelectableBanks();
    std::map<std::string, std::vector<std::string>> GetCharacteristicsByCategory();

    // ---- PresetSaveAsHelper --------------------------------------------------------------------
    PresetDataId MakePresetToSave() override;
    bool CheckPresetInformation(const PresetDataId& id) override;
    bool CheckCaseSensitiveOverwrite(const PresetDataId& id) override;
    bool ConfirmFactoryOverwrite(const PresetDataId& id) override;
    bool ConfirmOverwrite(const PresetDataId& id) override;

    // ---- Children callbacks --------------------------------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentEditingFinished(DeclarativeUI::SmartComponent* component, bool accepted) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;

    TextBox* GetNameField() const { return mName; }
    TextBox* GetAuthorField() const { return mAuthor; }
    TextBox* GetArtistField() const { return mArtist; }
    TextBox* GetCommentField() const { return mComment; }
    BrowserCombobox* GetBankSelector() const { return mBank; }
    BrowserCombobox* GetTypeSelector() const { return mType; }
    DeclarativeUI::SmartComponent* GetTitle() const { return mTitle; }
    ButtonBase* GetOkButton() const { return mOk; }
    ButtonBase* GetCancelButton() const { return mCancel; }
    SavePopupListener* GetListener() const { return mListener; }
    const PresetDataId& GetOpenedPreset() const { return mSourceId; }
    /// The list of that category (null when the pop-up has none).
    SmartFilledComponent* GetCharacteristicsList(const std::string& category) const;
    /// The choices behind the list of that category (null when the pop-up has none).
    CharacteristicChoices* GetCharacteristicChoices(const std::string& category) const;

private:
    void timerCallback() override;
    PresetBrowserController& RequireController() const;
    void FindChildren();
    /// Asks before an overwrite: "Ok" saves without further checks, "Cancel"
    /// brings the pop-up back with the same entries.
    void AskOverwrite(const std::string& question);
    std::string MakeTitle(int part) const;
    std::string BankToShow(const PresetDataId& preset);
    void FindCharacteristicsLists();
    /// Offers each list its category's names and chooses the preset's.
    void FillCharacteristics(const PresetDataId& preset);

    /// One characteristics list present in the pop-up and the choices it shows.
    struct CharacteristicsList
    {
        std::string mCategory;
        SmartFilledComponent* mList = nullptr;
        std::unique_ptr<CharacteristicChoices> mChoices;
    };

    SavePopupListener* mListener = nullptr;
    TextBox* mName = nullptr;
    TextBox* mAuthor = nullptr;
    TextBox* mArtist = nullptr;
    BrowserCombobox* mBank = nullptr;
    BrowserCombobox* mType = nullptr;
    TextBox* mComment = nullptr;
    ButtonBase* mCancel = nullptr;
    ButtonBase* mOk = nullptr;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    bool mEditableCharacteristics = true;
    std::vector<CharacteristicsList> mCharacteristics;
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetDataId.h"
#include "PresetBrowser/Views/SavePopupListener.h"
#include "Utils/XMLUtils.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class ButtonBase;
class MessagePopup;
class PresetData;
class PresetLoaderComponent;
class PresetManager;
class PresetSavePopup;

/// The attributes of "presetmultiloader", read from the element itself.
struct PresetMultiLoaderAttributes
{
    /// "nb-child": how many voices the GUI gives a loader to.
    int mVoiceCount = 0;
    /// "single-type": the word the reset question names a voice with.
    std::string mSingleType = "single";
    /// "reset-preset-name": the factory preset a reset loads; empty: defaults.
    std::string mResetPresetName;
};

/// One voice of the loader: its children in the GUI (each but the loader
/// optional, none owned), the preset it holds and the group it is in.
struct PresetMultiLoaderVoice
{
    int mIndex = -1;
    ButtonBase* mNext = nullptr;
    ButtonBase* mPrevious = nullptr;
    ButtonBase* mSave = nullptr;
    ButtonBase* mReset = nullptr;
    ButtonBase* mSingle = nullptr;
    PresetLoaderComponent* mLoader = nullptr;
    PresetDataId mPreset;
    DeclarativeUI::SmartComponent* mGroupLabel = nullptr;
    int mGroup = -1;
    /// The preset's name carries a group suffix this loader added.
    bool mNameSuffixed = false;
};

/// The container ("presetmultiloader") that edits the parts of the current
/// preset, one voice per part: a preset chosen in a voice's loader is loaded
/// into every voice of its group, voices of equal preset names share a group
/// (the group label's menu moves a voice), one group is current, and a voice
/// is saved, reset or stepped through its loader's menu with its own
/// buttons. An instrument of one part has one voice: its single preset is
/// group 1 and the current one. Each change reaches the preset manager and
/// its undo history. Message thread only; the manager outlives the widget.
class PresetMultiLoaderComponent : public DeclarativeUI::SmartComponent,
                                   private DeclarativeUI::ISmartComponentListener,
                                   private IPresetManager::IListener,
                                   public SavePopupListener,
                                   private PresetMultiLoaderAttributes
{
public:
    static constexpr const char* kTag = "presetmultiloader";
    static constexpr const char* kLoaderPrefix = "PresetMultiLoader_Preset_Single";
    static constexpr const char* kSinglePrefix = "PresetMultiLoader_Button_Single";
    static constexpr const char* kPreviousPrefix = "PresetMultiLoader_Button_previous";
    static constexpr const char* kNextPrefix = "PresetMultiLoader_Button_next";
    static constexpr const char* kSavePrefix = "PresetMultiLoader_Button_save";
    static constexpr const char* kResetPrefix = "PresetMultiLoader_Button_reset";
    static constexpr const char* kGroupPrefix = "PresetMultiLoader_SC_Group";

    PresetMultiLoaderComponent(const std::string& name, PresetManager* manager,
                               const PresetMultiLoaderAttributes& attributes, int slot);
    ~PresetMultiLoaderComponent() override;

    static PresetMultiLoaderAttributes ReadAttributes(const rapidxml::xml_node<>& node,
                                                      const DeclarativeUI::SShared& shared,
                                                      const std::string& name);
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;

    const std::vector<PresetMultiLoaderVoice>& GetVoices() const { return mVoices; }
    int GetCurrentGroup() const { return mCurrentGroup; }

    /// The voice's loader named `loaderName` chose a preset: it goes into
    /// every voice of that voice's group, as one undo transaction.
    void OnPresetChosen(const std::string& loaderName);
    /// Moves voice `voice` into group `group` (a free group opens a new one).
    void AssignVoiceToGroup(int voice, int group);
    /// Renames the presets of voice `voice`'s group.
    void SetSingleName(const std::string& name, int voice);
    /// Voice `voice` back to the reset preset, or to its defaults.
    void ResetVoice(int voice);
    void SelectNextGroup();
    void SelectPreviousGroup();
    /// A part of the current preset was edited: its loaders show the mark.
    void OnPartModified(int voice);
    /// The group table: entry g describes group g through its first voice.
    std::vector<PresetMultiLoaderVoice> BuildGroupTable() const;
    /// The group label's menu for `voice` (its ids are group numbers + 1).
    juce::PopupMenu BuildGroupMenu() const;

    void PopupSaveOk(const PresetDataId& id, bool fromPopup) override;

private:
    void PresetManagerChanged() override;
    void CurrentPresetChanged() override;
    void PartPresetChanged(const PresetDataId& id, unsigned part, int child) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    void RegisterSignalsAndSlots();
    PresetMultiLoaderVoice BuildVoice(int number);
    /// The component's preset and the list its voices edit (step of a change).
    const PresetDataId& GetComponentPreset() const;
    std::vector<PresetDataId>* GetChildren() const;
    void RebuildGroups();
    void SendVoiceStates();
    void CommitVoicePresets();
    void ShowOnLoader(PresetMultiLoaderVoice& voice, const PresetDataId& id);
    PresetMultiLoaderVoice* FindVoice(int index);
    void OnSingleClicked();
    void OnGroupLabelClicked(PresetMultiLoaderVoice& voice);
    void StepVoice(PresetMultiLoaderVoice& voice, bool next);
    void OnSaveClicked(const PresetMultiLoaderVoice& voice);
    void OnResetClicked(int voice);
    void SaveVoicePreset(PresetData& data);
    void SetCurrentGroup(int group);
    /// The group of the table's enabled entry for group `group`, or else the
    /// next enabled group after that group's entry.
    std::optional<int> FindEnabledGroup(int group) const;
    /// The first enabled group of another group than entry `from`'s, after
    /// it and then round from the table's start.
    static std::optional<int> NextEnabledGroup(const std::vector<PresetMultiLoaderVoice>& table,
                                               std::size_t from);
    std::string CurrentGroupName() const;
    void SetLabelGroup(PresetMultiLoaderVoice& voice);

    PresetManager* mPresetManager;
    /// The registry of the build that made the widget, where its shared pop-ups are.
    const DeclarativeUI::SShared* mRegistry = nullptr;
    PresetSavePopup* mSavePopup = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    int mVoiceBeingSaved = -1;
    int mSlot;
    std::vector<PresetMultiLoaderVoice> mVoices;
    int mCurrentGroup = -1;
    boost::signals2::signal<void(int, int)> mChildrenStateChanged;
    boost::signals2::signal<void(const std::string&)> mCurrentGroupName;
    boost::signals2::signal<void(const std::string&)> mCurrentGroupId;
    boost::signals2::signal<void(int)> mSingleWasReset;
};

} // namespace Quenmar::JuceQuenmarLib

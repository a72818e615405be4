#pragma once

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "Preset/IPresetManager.h"
#include "Tutorials/ITutorialReaderContext.h"
#include "Tutorials/TutorialData.h"
#include "Tutorials/TutorialPreSignals.h"
#include "Tutorials/Views/ITutorialListOwner.h"

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class MessagePopup;
class MultipleStepComponentAnimator;
class TutoFocusComponent;
class TutoListComponent;
class TutoTextDisplay;
class ZoomableComponent;

/// Owns the editor's tutorials and runs one at a time: each step loads its
/// preset, sets its parameters through the action's own controllers, calls
/// the named slots, then shows its text.
///
/// A step's preset is loaded asynchronously: its values arrive after the
/// load request returns. The step's settings and slot calls wait for the
/// preset manager to report the load finished, so the preset does not
/// overwrite them. Message thread only.
class TutorialAction : public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::IViewControlled,
                       public DeclarativeUI::Slots,
                       public DeclarativeUI::Signals,
                       public IPresetManager::IListener,
                       public ITutorialListOwner
{
public:
    static constexpr const char* kTag = "tuto_action";
    static constexpr const char* kTutorialFolder = "gui_xml/tutorials";
    static constexpr const char* kTextDisplaySuffix = "_TextDisplay";
    static constexpr const char* kFocusSuffix = "_Focus";
    static constexpr const char* kMainSuffix = "_Main";
    static constexpr const char* kTitleSuffix = "_Title";
    static constexpr const char* kListName = "Tuto_List";
    static constexpr const char* kViewportName = "Tuto Text Viewport";
    /// The instrument's list title (an effect would read "Explore The Effect").
    static constexpr const char* kInstrumentTitle = "Explore The Instrument";
    static constexpr const char* kStartOnLaunch = "StartTutoOnLaunch";
    static constexpr const char* kStartNews = "StartNewsTuto";
    /// "StartNewsTuto" once the update pop-up was shown.
    static constexpr int kNewsSeen = 3;
    static constexpr const char* kFirstStartPopup = "First Start MessagePopup";
    static constexpr const char* kMessagePopup = "MessagePopup";
    static constexpr const char* kLibraryToggle = "Toolbar_Preset_Lib";
    static constexpr const char* kPresetToolbar = "ToolbarPreset";
    /// The slot whose preferences hold the start flags.
    static constexpr unsigned kPreferenceSlotIndex = 0;

    /// Asks for a preset to be loaded; false when the request is refused.
    using PresetRequest = std::function<bool(const std::string& preset)>;
    /// Category and the names of its tutorials.
    using Category = std::pair<std::string, std::vector<std::string>>;

    struct Setup
    {
        std::string mName;
        std::string mFolder;
        std::vector<int> mParamIds;
        std::vector<TutorialData> mTutorials;
        bool mHasCategory = false;
        std::string mNewsTutorialName;
        std::string mTitle = kInstrumentTitle;
    };

    /// presetManager may be null (no listening then); generator may be null
    /// when ids is empty.
    TutorialAction(Setup setup, DeclarativeUI::IParameterControllerGenerator* generator,
                   DeclarativeUI::SShared& registry, IPresetManager* presetManager, PresetRequest loadPreset);
    ~TutorialAction() override;

    /// The creator of "tuto_action": the catalogue read from the resource
    /// folder's tutorials. Reader faults raise CException.
    static std::unique_ptr<TutorialAction> Create(const rapidxml::xml_node<>& element,
                                                  const std::string& name, DeclarativeUI::SShared& registry);

    void onAllGUILoaded() override;
    /// Finds the editor's tutorial panels and animators by name (the first
    /// part of onAllGUILoaded). A missing panel raises CException unless the
    /// build tolerates missing components.
    void BindComponents();
    void UpdateViewFromModel(int paramId) override;
    /// The signal table's creation hook: the pre-signals a step fires, made
    /// in the action's own table on first request.
    bool CreateSignal(const std::string& name) override;

    // ---- Catalogue --------------------------------------------------------------------------
    void ReloadTutorials(ITutorialReaderContext& context);
    const std::vector<TutorialData>& GetTutorials() const { return mTutorials; }
    /// The folder the tutorial files are read from.
    const std::string& GetFolder() const { return mFolder; }
    bool HasCategory() const override { return mHasCategory; }
    const std::string& GetTitle() const override { return mTitle; }
    const std::string& GetNewsTutorialName() const { return mNewsTutorialName; }
    /// -1 (logged) when no tutorial has the name.
    int GetTutoIdFromName(const std::string& name) const;
    std::vector<std::string> GetTutoNames() const;
    std::vector<Category> GetTutosByCategory() const;
    const std::string& GetHostName() const override { return mHostName; }

    // ---- Running ----------------------------------------------------------------------------
    /// Closes any running tutorial, then starts the one named (RequestLaunch);
    /// an unknown name (logged) shows the error pop-up. True when it started
    /// at once.
    bool LaunchTutoByName(const std::string& name) override;
    /// Asks first in the message pop-up when the current preset has unsaved
    /// changes; true when the tutorial started at once.
    bool RequestLaunch(int index);
    /// index must be valid.
    bool LoadTuto(int index);
    /// Does nothing (false) unless the focus overlay, the main panel, the
    /// list panel and the text viewport all exist.
    bool GoToStep(bool forward) override;
    /// Loads the step's preset; its settings and slot calls follow the load.
    bool ExecuteAction(const TutorialStep& step);
    bool CloseTuto() override;

    int GetCurrentIndex() const { return mCurrentIndex; }
    /// -1 when no step is shown.
    int GetStepIndex() const { return mHasStep ? static_cast<int>(mStepIndex) : -1; }
    /// Whether a step's settings wait for its preset.
    bool IsWaitingForPreset() const { return mPending.has_value(); }
    bool SendPreSignal(const PreSignal& entry) { return mPreSignals.SendPreSignal(entry); }

    // IPresetManager::IListener
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override {}
    void PresetLoadingFinished() override;

    TutoListComponent* GetListPanel() const { return mListPanel; }

private:
    /// The component of that name and class; missing: CException with the
    /// message, unless the build tolerates missing components (null then).
    template <class T> T* LookUp(const std::string& name, const std::string& message) const;
    /// Gives the list every category and lays it out.
    void FillList();
    /// The welcome pop-up on a first start, else the update pop-up for a news tutorial.
    void OfferFirstPopup();
    MessagePopup& RequiredPopup(const char* name) const;
    void ShowLoadError(const std::string& name);
    void TurnLibraryToggleOff();
    /// Next and Prev, the text and the step counter of the step shown.
    void UpdateTextBox(const TutorialStep& step);
    float NamedValue(const char* key) const;
    /// The step's settings and slot calls, in order; false when a slot call failed.
    bool ApplyStep(const TutorialStep& step);
    float NormalizedValue(const TutorialParamSetting& setting) const;
    void ShowStep(const TutorialStep& step);
    bool HasStepPanels() const;
    void ApplyPending();
    /// Forgets the waiting step; a posted application for it does nothing.
    void DropPending();

    std::string mFolder;
    std::string mTitle;
    std::vector<TutorialData> mTutorials;
    bool mHasCategory = false;
    std::string mNewsTutorialName;
    std::string mHostName;
    int mHostParamId = -1;
    int mLastTutorial = -1;
    int mCurrentIndex = -1;
    std::vector<TutorialStep> mWorkingSteps;
    bool mHasStep = false;
    std::size_t mStepIndex = 0;
    /// The step waiting for its preset to finish loading.
    std::optional<TutorialStep> mPending;
    /// Set while the load request runs: a load that finishes inside it is
    /// applied when the request returns.
    bool mRequesting = false;
    bool mLoadedDuringRequest = false;
    /// Changes whenever the waiting step does.
    std::uint64_t mPendingTicket = 0;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    DeclarativeUI::SShared& mRegistry;
    IPresetManager* mPresetManager;
    PresetRequest mLoadPreset;
    TutoTextDisplay* mTextDisplay = nullptr;
    TutoFocusComponent* mFocusOverlay = nullptr;
    DeclarativeUI::SmartComponent* mMainPanel = nullptr;
    TutoListComponent* mListPanel = nullptr;
    DeclarativeUI::SmartComponent* mTitleText = nullptr;
    ZoomableComponent* mTextViewport = nullptr;
    /// The GUI's multi-step animators: a running tutorial has them jump.
    std::vector<MultipleStepComponentAnimator*> mAnimators;
    void SetAnimatorsJump(bool jump);
    TutorialPreSignals mPreSignals;
    boost::signals2::signal<void(int)> mLaunched;
    boost::signals2::signal<void()> mLaunchedVoid;
    boost::signals2::signal<void()> mClosedVoid;
    boost::signals2::signal<void()> mHelpLaunched;
};

} // namespace Quenmar::JuceQuenmarLib

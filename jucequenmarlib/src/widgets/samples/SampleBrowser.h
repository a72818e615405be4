#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/samples/SampleBankList.h"
#include "widgets/samples/SampleBankOwner.h"
#include "widgets/samples/SampleBrowserForms.h"
#include "widgets/samples/SampleBrowserRoles.h"
#include "widgets/samples/SampleBrowserSettings.h"
#include "widgets/samples/SampleGuardedCall.h"
#include "widgets/samples/SampleList.h"
#include "widgets/samples/SampleListOwner.h"

namespace Quenmar::JuceQuenmarLib
{

class IMessagePopup;

/// The sample browser: the library banks (Factory and User below the samples
/// folder) or the explorer's folders, and their samples; a chosen sample's
/// full path goes into the current slot's sample-path parameter, a cued one
/// into the cue parameter. Imports copy into the samples folder; removals
/// delete only inside it. `Form` is the component it is and names how it
/// differs: SampleBrowserPopupForm or SampleBrowserPanelForm. Message
/// thread only.
template <class Form>
class SampleBrowserOf : public Form,
                        public DeclarativeUI::SmartViewOwner,
                        public DeclarativeUI::IViewControlled,
                        public juce::MessageListener,
                        public SampleBankOwner,
                        public SampleListOwner
{
public:
    using Banks = SampleBankList;
    using Samples = SampleList;
    using Settings = SampleBrowserSettings;
    using Roles = SampleBrowserRoles;

    static constexpr const char* kFactory = SampleBrowserSettings::kFactory;
    static constexpr const char* kUser = SampleBrowserSettings::kUser;
    static constexpr const char* kEmptyName = "Empty";

    static std::unique_ptr<SampleBrowserOf> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);
    /// `ids` are given to the view in this order.
    SampleBrowserOf(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& ids, Roles roles, Settings settings,
                    DeclarativeUI::SShared* shared);
    ~SampleBrowserOf() override;

    // ---- SmartComponent -------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Show() override;
    void Hide() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void UpdateViewFromModel(int paramId) override;
    /// The browser's named signals and slots, made on their first request.
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

    // ---- Owners of the lists --------------------------------------------------------------
    void BankSelected(const std::string& name, bool isFactory) override;
    void RemoveBank(const std::string& name) override;
    void FocusSampleList() override;
    void FocusBankList() override;
    void SampleChosen(const std::string& path, bool isDefault, std::uint64_t depth) override;
    void SampleCued(const std::string& path, std::uint64_t depth) override;
    /// Deletes a sample file inside the samples folder; refused outside it.
    void DeleteSample(const std::string& path) override;
    void CloseAfterChoice(const std::string& name) override;

    // ---- Operations -----------------------------------------------------------------------
    /// `updateSamples` and `selectCue` count for the panel only: the pop-up
    /// always shows the shown bank's samples and has no cue.
    void RefreshLists(bool reloadBanks, bool reloadSamples, bool updateSamples, bool selectCue);
    void ShowCategory(bool isFactory);
    /// 1: the Factory banks, 0: the explorer's folders (the panel) or the User banks (the pop-up).
    void ViewFactoryBankList(int n);
    void SwitchBankList(bool isFactory, const std::string& bank);
    /// `confirm` and `useSelection` count for the panel only, whose sample
    /// list tells a chosen row from a cued one.
    void LoadRelative(int step, bool confirm, bool useSelection);
    void LoadInSampleRoot(const std::string& text);
    void ClearLoadedSelection();
    void ImportFolder(const std::string& path, bool refresh);
    void ImportSample(const std::string& path, bool refresh, bool select);
    /// Imports each file of the ";"-separated list; only a single one is chosen.
    void AddSamples(const std::string& list);
    /// Imports the folders and accepted files of the list; the last piece, a file, is chosen.
    void ImportMultiple(const std::string& list);
    void AddExplorerFolder(const std::string& path);
    void RemoveExplorerFolder(const std::string& path);
    void ShowLoadingFailed(const std::string& reason);
    /// The pop-up's user-sample flag: off for a factory bank shown with a trigger, on otherwise.
    void AdditionalParamTrigger(int value);
    /// The pop-up's user-sample flag: on unless the default factory bank is selected.
    void FactoryButtonClicked();
    /// Rebuilds the lists once a removal's confirmation has returned.
    void handleMessage(const juce::Message& message) override;

    int GetCurrentSlot() const;
    int GetCurrentPathParamId() const;
    int GetSampleCount() const { return static_cast<int>(mRoles.mSamplePaths.size()); }
    const std::string& GetLoadedCategory() const { return mLoadedCategory; }
    const std::string& GetLoadedBank() const { return mLoadedBank; }
    /// The loaded sample as the sample list matches it: its name in the
    /// pop-up, its full path in the panel.
    const std::string& GetLoadedSample() const { return mLoadedSample; }
    const std::string& GetShownCategory() const { return mShownCategory; }
    const std::string& GetShownBank() const { return mShownBank; }
    bool IsFactoryShown() const { return mFactoryShown; }
    bool IsExplorerView() const { return mExplorerView; }
    Banks* GetCurrentBankList() const { return mBankList; }
    Banks* GetFactoryBankList() const { return mFactoryList; }
    Banks* GetUserBankList() const { return mUserList; }
    Samples* GetSampleList() const { return mSampleList; }
    /// The sound-design mode: imports may go into factory banks, and the
    /// lists' rows made from now on offer removal.
    void SetSoundDesignMode(bool on)
    {
        mSettings.mSoundDesignMode = on;
        for (Banks* list : {mFactoryList, mUserList})
            if (list != nullptr)
                list->SetSoundDesignMode(on);
        if (mSampleList != nullptr)
            mSampleList->SetSoundDesignMode(on);
    }

    boost::signals2::signal<void(const std::string&)> mFileNameChanged;
    boost::signals2::signal<void(const std::string&, int)> mFileNameChangedOnIdx;
    boost::signals2::signal<void(const std::string&)> mSamplePathChanged;
    boost::signals2::signal<void()> mOpenFolderNavigator;
    boost::signals2::signal<void()> mOpenFileNavigator;
    boost::signals2::signal<void(const std::string&)> mRemovedSample;
    boost::signals2::signal<void(const std::string&)> mRemovedFolder;
    boost::signals2::signal<void(int)> mSwitchedToFactoryBankList;
    boost::signals2::signal<void(int)> mAdditionalDisplaySelected;
    boost::signals2::signal<void()> mSampleDoubleClicked;

private:
    using List = SampleBrowserList;

    /// Gives the lists found their owner and settings.
    void SetUpLists();
    /// Finds the lists and buttons named after the browser and listens to
    /// the buttons; throws when one is missing.
    void FindChildren();
    void StopListening();
    /// Fires the navigator signal of an import button; false for another component.
    bool OpenNavigatorOf(const DeclarativeUI::SmartComponent* component);
    /// Follows the sample path (or the cue path) `paramId` holds.
    void FollowPath(int paramId);
    /// The bank list that shows the category (the explorer's in explorer view).
    Banks* BankListFor(bool isFactory) const;
    std::string CategoryName(bool isFactory) const;
    std::filesystem::path ShownBankFolder(const std::string& bank) const;
    void Activate(List& list, std::int64_t row, bool confirm);
    /// Activates the next (or, `step` < 0, the previous) bank with samples; false when none is left.
    bool StepBank(int step, bool confirm);
    /// Shows the lists again after a bank was removed.
    void ShowAfterBankRemoval();
    /// Shows another bank in place of the shown one, just removed.
    void LeaveRemovedBank();
    /// Removes the user bank: a shown one gives way, a loaded one leaves the
    /// default factory bank loaded; the lists are rebuilt once the
    /// confirmation has returned and the receivers told.
    void RemoveLibraryBank(const std::string& name);
    std::filesystem::path ExplorerFile() const;
    std::vector<std::string> Extensions() const;
    /// Writes the text into the path parameter (at most the longest path); whether written.
    bool WritePath(int paramId, const std::string& text);
    /// The pop-up's flag of the current slot set to `value`.
    void WriteAdditional(float value);
    /// The pop-up shows the loaded sample's category and bank.
    void ShowSampleLocation();
    /// Registers the slot `name`, which calls `action` guarded.
    template <class... Args>
    void RegisterGuarded(const char* name, void (*action)(SampleBrowserOf&, Args...));
    template <class Function> void Guarded(const char* what, Function&& function) noexcept
    {
        GuardedCall(mStyle.mLogPrefix, what, std::forward<Function>(function));
    }
    /// Fires a signal; with the style's guard what a receiver throws is
    /// logged and the browser's own work goes on.
    template <class Signal, class... Args> void Tell(const char* what, Signal& signal, const Args&... args)
    {
        if (mStyle.mGuardsSignals)
            Guarded(what, [&] { signal(args...); });
        else
            signal(args...);
    }

    DeclarativeUI::SShared* mShared;
    Roles mRoles;
    Settings mSettings;
    SampleBrowserStyle mStyle;
    std::string mLoadedCategory;
    std::string mLoadedBank;
    std::string mLoadedSample;
    std::string mCueSamplePath;
    std::string mShownCategory;
    std::string mShownBank;
    Banks* mBankList = nullptr;
    Samples* mSampleList = nullptr;
    Banks* mFactoryList = nullptr;
    Banks* mUserList = nullptr;
    DeclarativeUI::SmartComponent* mClose = nullptr;
    DeclarativeUI::SmartComponent* mImportFolder = nullptr;
    DeclarativeUI::SmartComponent* mImportSample = nullptr;
    bool mListening = false;
    IMessagePopup* mPopup = nullptr;
    std::uint64_t mDepth = 0;
    bool mFactoryShown = true;
    bool mExplorerView = false;
    bool mSwitching = false;
    bool mUpdating = false;
};

using SampleBrowser = SampleBrowserOf<SampleBrowserPopupForm>;
using NewSampleBrowser = SampleBrowserOf<SampleBrowserPanelForm>;

// What each form does its own way (SampleBrowserPopup.cpp, SampleBrowserPanel.cpp).
template <>
std::unique_ptr<SampleBrowser> SampleBrowser::Create(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared);
template <>
std::unique_ptr<NewSampleBrowser> NewSampleBrowser::Create(const rapidxml::xml_node<>& node,
                                                           const std::string& name,
                                                           DeclarativeUI::SShared& shared);
template <> void SampleBrowser::SetUpLists();
template <> void NewSampleBrowser::SetUpLists();
template <> void SampleBrowser::UpdateViewFromModel(int paramId);
template <> void NewSampleBrowser::UpdateViewFromModel(int paramId);
template <> void SampleBrowser::FollowPath(int paramId);
template <> void NewSampleBrowser::FollowPath(int paramId);
template <> void SampleBrowser::RefreshLists(bool reloadBanks, bool reloadSamples, bool, bool);
template <>
void NewSampleBrowser::RefreshLists(bool reloadBanks, bool reloadSamples, bool updateSamples, bool selectCue);
template <> bool SampleBrowser::StepBank(int step, bool confirm);
template <> bool NewSampleBrowser::StepBank(int step, bool confirm);
template <> void SampleBrowser::LoadRelative(int step, bool confirm, bool useSelection);
template <> void NewSampleBrowser::LoadRelative(int step, bool confirm, bool useSelection);
template <> void SampleBrowser::Show();
template <> void NewSampleBrowser::Show();
template <> bool SampleBrowser::keyPressed(const juce::KeyPress& key);
template <> bool NewSampleBrowser::keyPressed(const juce::KeyPress& key);
template <> void SampleBrowser::ShowAfterBankRemoval();
template <> void NewSampleBrowser::ShowAfterBankRemoval();
template <> void SampleBrowser::LeaveRemovedBank();
template <> void SampleBrowser::ShowSampleLocation();
template <> void NewSampleBrowser::LeaveRemovedBank();

extern template class SampleBrowserOf<SampleBrowserPopupForm>;
extern template class SampleBrowserOf<SampleBrowserPanelForm>;

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/samples/NewSampleBankList.h"
#include "widgets/samples/NewSampleList.h"
#include "widgets/samples/SampleBrowserRoles.h"
#include "widgets/samples/SampleBrowserSettings.h"

namespace Quenmar::JuceQuenmarLib
{

/// The sample browser panel: library banks (Factory and User below the
/// samples folder) or explorer folders, and their samples; a chosen sample's
/// full path goes into the current slot's sample-path parameter. Imports
/// copy into the samples folder; removals delete only inside it. Message
/// thread only.
class NewSampleBrowser : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::SmartViewOwner,
                         public DeclarativeUI::IViewControlled,
                         public NewSampleBankList::Owner,
                         public NewSampleList::Owner,
                         public juce::MessageListener
{
public:
    static constexpr const char* kFactory = SampleBrowserSettings::kFactory;
    static constexpr const char* kUser = SampleBrowserSettings::kUser;
    static constexpr const char* kEmptyName = "Empty";

    using Settings = SampleBrowserSettings;
    using Roles = SampleBrowserRoles;

    static std::unique_ptr<NewSampleBrowser> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);
    NewSampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const Roles& roles, Settings settings, DeclarativeUI::SShared* shared);
    ~NewSampleBrowser() override;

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
    void handleMessage(const juce::Message& message) override;
    /// The panel's named signals and slots, made on their first request.
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

    // ---- Owners of the lists --------------------------------------------------------------
    void BankSelected(const std::string& name, bool isFactory) override;
    void RemoveBank(const std::string& name) override;
    void FocusSampleList() override;
    void FocusBankList() override;
    void SampleChosen(const std::string& path, bool isDefault, std::uint64_t depth) override;
    void SampleCued(const std::string& path, std::uint64_t depth) override;
    void DeleteSample(const std::string& path) override;
    void CloseAfterDoubleClick(const std::string& name) override;

    // ---- Operations -----------------------------------------------------------------------
    void RefreshLists(bool reloadBanks, bool reloadSamples, bool updateSamples, bool selectCue);
    void ShowCategory(bool isFactory);
    void ViewFactoryBankList(int n);
    void SwitchBankList(bool isFactory, const std::string& bank);
    void ShowLoadingFailed(const std::string& reason);
    void LoadRelative(int step, bool confirm, bool useSelection);
    void LoadInSampleRoot(const std::string& text);
    void ClearLoadedSelection();
    void ImportFolder(const std::string& path, bool refresh);
    void ImportSample(const std::string& path, bool refresh, bool select);
    void ImportMultiple(const std::string& list);
    void AddSamples(const std::string& list);
    void AddExplorerFolder(const std::string& path);
    void RemoveExplorerFolder(const std::string& path);

    int GetCurrentSlot() const;
    int GetCurrentPathParamId() const;
    const std::string& GetLoadedCategory() const { return mLoadedCategory; }
    const std::string& GetLoadedBank() const { return mLoadedBank; }
    const std::string& GetLoadedSamplePath() const { return mLoadedSamplePath; }
    const std::string& GetCueSamplePath() const { return mCueSamplePath; }
    const std::string& GetShownCategory() const { return mShownCategory; }
    const std::string& GetShownBank() const { return mShownBank; }
    bool IsExplorerView() const { return mExplorerView; }
    NewSampleBankList* GetCurrentBankList() const { return mBankList; }
    NewSampleBankList* GetFactoryBankList() const { return mFactoryList; }
    NewSampleBankList* GetUserBankList() const { return mUserList; }
    NewSampleList* GetSampleList() const { return mSampleList; }
    void SetMessagePopup(IMessagePopup* popup) { mPopup = popup; }
    void SetSoundDesignMode(bool on) { mSettings.mSoundDesignMode = on; }

    boost::signals2::signal<void(const std::string&)> mFileNameChanged;
    boost::signals2::signal<void(const std::string&)> mSamplePathChanged;
    boost::signals2::signal<void()> mOpenFolderNavigator;
    boost::signals2::signal<void()> mOpenFileNavigator;
    boost::signals2::signal<void(const std::string&)> mRemovedSample;
    boost::signals2::signal<void(const std::string&)> mRemovedFolder;
    boost::signals2::signal<void(int)> mSwitchedToFactoryBankList;
    boost::signals2::signal<void()> mSampleDoubleClicked;

private:
    /// Fires a signal; what a receiver throws is logged and the panel's own
    /// work goes on.
    template <class Signal, class... Args> void Fire(const char* what, Signal& signal, const Args&... args)
    {
        NewSampleBrowserGuarded(what, [&] { signal(args...); });
    }
    std::filesystem::path ExplorerFile() const;
    std::filesystem::path ShownBankFolder(const std::string& bank) const;
    /// The sample list's extensions, the default ones without a list.
    std::vector<std::string> Extensions() const;
    void FollowPath(int paramId, const std::string& path);
    void WritePath(int paramId, const std::string& text);
    void Activate(NewSampleBrowserList& list, std::int64_t row, bool confirm);
    bool StepBank(bool back, bool confirm);

    DeclarativeUI::SShared* mShared;
    Roles mRoles;
    Settings mSettings;
    std::string mLoadedCategory;
    std::string mLoadedBank;
    std::string mLoadedSamplePath;
    std::string mCueSamplePath;
    std::string mShownCategory;
    std::string mShownBank;
    bool mShownBankIsFactory = true;
    NewSampleBankList* mBankList = nullptr;
    NewSampleList* mSampleList = nullptr;
    NewSampleBankList* mFactoryList = nullptr;
    NewSampleBankList* mUserList = nullptr;
    DeclarativeUI::SmartComponent* mClose = nullptr;
    DeclarativeUI::SmartComponent* mImportFolder = nullptr;
    DeclarativeUI::SmartComponent* mImportSample = nullptr;
    IMessagePopup* mPopup = nullptr;
    bool mSwitching = false;
    bool mExplorerView = false;
    std::uint64_t mDepth = 0;
};

} // namespace Quenmar::JuceQuenmarLib

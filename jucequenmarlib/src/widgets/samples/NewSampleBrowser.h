#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/samples/NewSampleBankList.h"
#include "widgets/samples/NewSampleList.h"
#include "widgets/samples/SampleBrowserCore.h"

namespace Quenmar::JuceQuenmarLib
{

/// The sample browser panel: library banks (Factory and User below the
/// samples folder) or explorer folders, and their samples; a chosen sample's
/// full path goes into the current slot's sample-path parameter, a cued
/// one into the cue parameter. Imports copy into the samples folder;
/// removals delete only inside it. Message thread only.
class NewSampleBrowser : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public SampleBrowserCore<NewSampleBankList, NewSampleList>,
                         public NewSampleBankList::Owner,
                         public NewSampleList::Owner
{
public:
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
    /// The panel's named signals and slots, made on their first request.
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

    // ---- Owners of the lists --------------------------------------------------------------
    void BankSelected(const std::string& name, bool isFactory) override;
    void RemoveBank(const std::string& name) override;
    void FocusSampleList() override;
    void FocusBankList() override { SampleBrowserCore::FocusBankList(); }
    void SampleChosen(const std::string& path, bool isDefault, std::uint64_t depth) override;
    void SampleCued(const std::string& path, std::uint64_t depth) override;
    void DeleteSample(const std::string& path) override { SampleBrowserCore::DeleteSample(path); }
    void CloseAfterDoubleClick(const std::string& name) override;

    // ---- Operations -----------------------------------------------------------------------
    void RefreshLists(bool reloadBanks, bool reloadSamples, bool updateSamples, bool selectCue);
    void ShowCategory(bool isFactory);
    void ViewFactoryBankList(int n);
    void SwitchBankList(bool isFactory, const std::string& bank) override;
    void LoadRelative(int step, bool confirm, bool useSelection);
    void LoadInSampleRoot(const std::string& text);
    void ClearLoadedSelection();
    void ImportFolder(const std::string& path, bool refresh) override;
    void ImportSample(const std::string& path, bool refresh, bool select) override;
    void AddExplorerFolder(const std::string& path);
    void RemoveExplorerFolder(const std::string& path);

    const std::string& GetLoadedSamplePath() const { return mLoadedSamplePath; }
    const std::string& GetCueSamplePath() const { return mCueSamplePath; }
    bool IsExplorerView() const { return mExplorerView; }

    boost::signals2::signal<void(const std::string&)> mSamplePathChanged;
    boost::signals2::signal<void()> mSampleDoubleClicked;

protected:
    void Reload(bool banks, bool samples) override { RefreshLists(banks, samples, true, false); }
    void ChooseImported(const std::string& path) override { SampleChosen(path, false, 0); }
    void ShowAfterBankRemoval() override { RefreshLists(true, false, true, false); }
    /// The default factory bank: the panel lists all banks at once.
    void LeaveRemovedBank() override { SwitchBankList(true, mSettings.mDefaultBank); }
    void ForgetLoadedSample() override { mLoadedSamplePath.clear(); }

private:
    std::filesystem::path ExplorerFile() const;
    std::filesystem::path ShownBankFolder(const std::string& bank) const;
    void FollowPath(int paramId, const std::string& path);
    void Activate(NewSampleBrowserList& list, std::int64_t row, bool confirm);
    bool StepBank(bool back, bool confirm);

    std::string mLoadedSamplePath;
    std::string mCueSamplePath;
    bool mShownBankIsFactory = true;
    bool mExplorerView = false;
    std::uint64_t mDepth = 0;
};

} // namespace Quenmar::JuceQuenmarLib

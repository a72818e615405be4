#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "widgets/panels/ATopLevelComponent.h"
#include "widgets/samples/SampleBrowserCore.h"
#include "widgets/samples/SampleBrowserList.h"

namespace Quenmar::JuceQuenmarLib
{

/// The pop-up sample browser: factory and user banks of the samples folder
/// and their samples; a chosen sample's full path goes into the current
/// slot's sample-path parameter. User banks and samples are imported by
/// copying into the samples folder and removed from it; nothing outside
/// that folder is ever written or deleted.
class SampleBrowser : public ATopLevelComponent,
                      public SampleBrowserCore<SampleBankList, SampleList>,
                      public SampleBankList::Owner,
                      public SampleList::Owner
{
public:
    static std::unique_ptr<SampleBrowser> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);
    SampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<int>& ids, Settings settings, DeclarativeUI::SShared* shared);
    ~SampleBrowser() override;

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

    // ---- Owners of the lists --------------------------------------------------------------
    void BankSelected(const std::string& name, bool isFactory) override;
    void RemoveBank(const std::string& name) override;
    void FocusSampleList() override;
    void FocusBankList() override { SampleBrowserCore::FocusBankList(); }
    void SampleChosen(const std::string& path, bool isDefault) override;
    void DeleteSample(const std::string& path) override { SampleBrowserCore::DeleteSample(path); }
    void CloseBrowser() override;

    // ---- Operations -----------------------------------------------------------------------
    void ShowSampleLocation();
    void SwitchBankList(bool isFactory, const std::string& bank) override;
    void ShowCategory(bool isFactory);
    void RefreshLists(bool reloadBanks, bool reloadSamples);
    void LoadRelative(int step);
    void ImportFolder(const std::string& path, bool refresh) override;
    void ImportSample(const std::string& path, bool refresh, bool load) override;
    void LoadInSampleRoot(const std::string& text);

    int GetSampleCount() const { return static_cast<int>(mRoles.mSamplePaths.size()); }
    const std::string& GetLoadedSample() const { return mLoadedSample; }
    bool IsFactoryShown() const { return mFactoryShown; }

    boost::signals2::signal<void(const std::string&, int)> mFileNameChangedOnIdx;
    boost::signals2::signal<void(int)> mAdditionalDisplaySelected;

protected:
    void Reload(bool banks, bool samples) override { RefreshLists(banks, samples); }
    void ChooseImported(const std::string& path) override { SampleChosen(path, false); }
    void ShowAfterBankRemoval() override { ShowCategory(false); }
    /// The default user bank: the pop-up stays in the user banks.
    void LeaveRemovedBank() override;
    void ForgetLoadedSample() override { mLoadedSample.clear(); }

private:
    std::string PathText(int paramId) const;
    void ShowPathOf(int paramId);
    void WriteAdditional(float value);
    /// Activates the bank b by the stepping rule; false when no bank is left.
    bool StepBank(int step, int attempts);
    void Activate(SampleBrowserList& list, std::int64_t row);
    void RegisterSlots();
    template <class Function> void Guarded(const char* what, Function&& function) noexcept;

    std::string mLoadedSample;
    bool mFactoryShown = true;
    bool mUpdating = false;
};

} // namespace Quenmar::JuceQuenmarLib

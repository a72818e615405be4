#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/panels/ATopLevelComponent.h"
#include "widgets/samples/SampleBrowserList.h"
#include "widgets/samples/SampleBrowserRoles.h"
#include "widgets/samples/SampleBrowserSettings.h"

namespace Quenmar::JuceQuenmarLib
{

/// The pop-up sample browser: factory and user banks of the samples folder
/// and their samples; a chosen sample's full path goes into the current
/// slot's sample-path parameter. User banks and samples are imported by
/// copying into the samples folder and removed from it; nothing outside
/// that folder is ever written or deleted.
class SampleBrowser : public ATopLevelComponent,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlled,
                      public SampleBankList::Owner,
                      public SampleList::Owner,
                      public juce::MessageListener
{
public:
    static constexpr const char* kFactory = SampleBrowserSettings::kFactory;
    static constexpr const char* kUser = SampleBrowserSettings::kUser;
    static constexpr const char* kEmptyName = "Empty";

    using Settings = SampleBrowserSettings;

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
    void handleMessage(const juce::Message& message) override;

    // ---- Owners of the lists --------------------------------------------------------------
    void BankSelected(const std::string& name, bool factoryRow) override;
    void RemoveBank(const std::string& name) override;
    void FocusSampleList() override;
    void FocusBankList() override;
    void SampleChosen(const std::string& path, bool isDefault) override;
    void DeleteSample(const std::string& path) override;
    void CloseBrowser() override;

    // ---- Operations -----------------------------------------------------------------------
    void ShowSampleLocation();
    void SwitchBankList(bool isFactory, const std::string& bank);
    void ShowCategory(bool isFactory);
    void RefreshLists(bool reloadBanks, bool reloadSamples);
    void ShowLoadingFailed(const std::string& reason);
    void LoadRelative(int step);
    void ImportFolder(const std::string& path, bool refresh);
    void ImportSample(const std::string& path, bool refresh, bool load);
    void ImportMultiple(const std::string& list);
    void AddSamples(const std::string& list);
    void LoadInSampleRoot(const std::string& text);

    int GetSampleCount() const { return static_cast<int>(mRoles.mSamplePaths.size()); }
    int GetCurrentSlot() const;
    int GetCurrentPathParamId() const;
    const std::string& GetLoadedCategory() const { return mLoadedCategory; }
    const std::string& GetLoadedBank() const { return mLoadedBank; }
    const std::string& GetLoadedSample() const { return mLoadedSample; }
    const std::string& GetShownCategory() const { return mShownCategory; }
    const std::string& GetShownBank() const { return mShownBank; }
    bool IsFactoryShown() const { return mFactoryShown; }
    SampleBankList* GetCurrentBankList() const { return mBankList; }
    SampleBankList* GetFactoryBankList() const { return mFactoryList; }
    SampleBankList* GetUserBankList() const { return mUserList; }
    SampleList* GetSampleList() const { return mSampleList; }
    void SetMessagePopup(IMessagePopup* popup) { mPopup = popup; }
    void SetSoundDesignMode(bool on) { mSettings.mSoundDesignMode = on; }

    boost::signals2::signal<void(const std::string&)> mFileNameChanged;
    boost::signals2::signal<void(const std::string&, int)> mFileNameChangedOnIdx;
    boost::signals2::signal<void()> mOpenFolderNavigator;
    boost::signals2::signal<void()> mOpenFileNavigator;
    boost::signals2::signal<void(const std::string&)> mRemovedSample;
    boost::signals2::signal<void(const std::string&)> mRemovedFolder;
    boost::signals2::signal<void(int)> mSwitchedToFactoryBankList;
    boost::signals2::signal<void(int)> mAdditionalDisplaySelected;

private:
    std::string PathText(int paramId) const;
    /// The sample list's extensions, the default ones without a list.
    std::vector<std::string> Extensions() const;
    void ShowPathOf(int paramId);
    void WriteAdditional(float value);
    /// Activates the bank b by the stepping rule; false when no bank is left.
    bool StepBank(int step, int attempts);
    void Activate(SampleBrowserList& list, std::int64_t row);
    void RegisterSlots();
    template <class Function> void Guarded(const char* what, Function&& function) noexcept;

    DeclarativeUI::SShared* mShared;
    SampleBrowserRoles mRoles;
    Settings mSettings;
    std::string mLoadedCategory;
    std::string mLoadedBank;
    std::string mLoadedSample;
    std::string mShownCategory;
    std::string mShownBank;
    bool mFactoryShown = true;
    SampleBankList* mBankList = nullptr;
    SampleList* mSampleList = nullptr;
    SampleBankList* mFactoryList = nullptr;
    SampleBankList* mUserList = nullptr;
    DeclarativeUI::SmartComponent* mClose = nullptr;
    DeclarativeUI::SmartComponent* mImportFolder = nullptr;
    DeclarativeUI::SmartComponent* mImportSample = nullptr;
    IMessagePopup* mPopup = nullptr;
    bool mUpdating = false;
    bool mSwitching = false;
};

} // namespace Quenmar::JuceQuenmarLib

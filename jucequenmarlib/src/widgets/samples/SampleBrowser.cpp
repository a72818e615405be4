#include "widgets/samples/SampleBrowser.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserPopup.h"
#include "widgets/samples/SampleBrowserSteps.h"
#include "widgets/samples/SampleGuardedCall.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace Steps = SampleBrowserSteps;
namespace fs = std::filesystem;

constexpr float kOnThreshold = 0.5f;

SampleBrowserRoles PositionalRoles(const std::vector<int>& ids, bool additional)
{
    if (ids.empty())
        QUENMAR_THROW("SampleBrowser : at least one parameter is needed.");
    return SampleBrowserRoles::FromPositions(ids, additional);
}

std::string StemOf(const std::string& path)
{
    return Folders::FromUtf8(path).stem().u8string();
}

} // namespace

template <class Function> void SampleBrowser::Guarded(const char* what, Function&& function) noexcept
{
    GuardedCall("SampleBrowser : ", what, std::forward<Function>(function));
}

std::unique_ptr<SampleBrowser> SampleBrowser::Create(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const std::vector<int> ids = binding.ListWithMainId();
    Settings settings = Settings::Read(node, shared);
    settings.mAdditionalParameters = XMLUtils::GetBoolAttribute("additional-parameters", &node, nullptr,
                                                                false, shared.GetDoubleConstants());
    auto browser = std::make_unique<SampleBrowser>(name, shared.GetParamControllerGenerator(), ids,
                                                   std::move(settings), &shared);
    browser->ReadAttributes(node, name, shared);
    return browser;
}

SampleBrowser::SampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& ids, Settings settings, DeclarativeUI::SShared* shared)
    : ATopLevelComponent(name, kCloseOnEscape | kCenterOnOpening),
      SampleBrowserCore(static_cast<SmartComponent&>(*this), generator, ids,
                        PositionalRoles(ids, settings.mAdditionalParameters), std::move(settings), shared,
                        SampleBrowserStyle{})
{
    using Text = const std::string&;
    RegisterSignal<Text>("FileNameChanged", &mFileNameChanged);
    RegisterSignal<Text, int>("FileNameChangedOnIdx", &mFileNameChangedOnIdx);
    RegisterSignal<>("OpenFolderNavigator", &mOpenFolderNavigator);
    RegisterSignal<>("OpenFileNavigator", &mOpenFileNavigator);
    RegisterSignal<Text>("RemovedSample", &mRemovedSample);
    RegisterSignal<Text>("RemovedFolder", &mRemovedFolder);
    RegisterSignal<int>("SwitchedToFactoryBankList", &mSwitchedToFactoryBankList);
    RegisterSignal<int>("AdditionalDisplaySelected", &mAdditionalDisplaySelected);
    RegisterSlots();
}

void SampleBrowser::RegisterSlots()
{
    using Text = const std::string&;
    const auto text = [this](const char* name, std::function<void(Text)> body)
    {
        RegisterSlot<Text>(name, std::function<void(Text)>([this, name, body](Text value)
                                                           { Guarded(name, [&] { body(value); }); }));
    };
    const auto none = [this](const char* name, std::function<void()> body)
    { RegisterSlot<>(name, std::function<void()>([this, name, body] { Guarded(name, body); })); };
    const auto number = [this](const char* name, std::function<void(int)> body)
    {
        RegisterSlot<int>(name, std::function<void(int)>([this, name, body](int value)
                                                         { Guarded(name, [&] { body(value); }); }));
    };
    text("AddFolder", [this](Text path) { ImportFolder(path, true); });
    text("AddSample", [this](Text path) { ImportSample(path, true, true); });
    text("AddSamples", [this](Text list) { AddSamples(list); });
    text("AddMultipleSamples", [this](Text list) { ImportMultiple(list); });
    text("LoadInSampleRoot", [this](Text value) { LoadInSampleRoot(value); });
    none("LoadPrevious", [this] { LoadRelative(-1); });
    none("LoadNext", [this] { LoadRelative(1); });
    none("LoadingFailed", [this] { ShowLoadingFailed({}); });
    number("ViewFactoryBankList", [this](int value) { ShowCategory(value > 0); });
    if (!mSettings.mAdditionalParameters)
        return;
    number("AdditionalParamTrigger",
           [this](int value) { WriteAdditional(value != 0 && mFactoryShown ? 0.0f : 1.0f); });
    none("FactoryButtonClicked",
         [this]
         {
             const bool other =
                 mFactoryList != nullptr && mFactoryList->GetSelectedName() != mSettings.mDefaultBank;
             WriteAdditional(other ? 1.0f : 0.0f);
         });
}

SampleBrowser::~SampleBrowser()
{
    StopListening();
    EndConnections();
}

std::string SampleBrowser::PathText(int paramId) const
{
    return GetParameterController(paramId).GetDataValueAsString();
}

void SampleBrowser::WriteAdditional(float value)
{
    const int id = mRoles.CurrentAdditional(*this);
    if (id != -1)
        GetParameterController(id).SetValue(value, true);
}

// ---- Children -------------------------------------------------------------------------------------

void SampleBrowser::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    FindChildren(*this);
    for (SampleBankList* list : {mFactoryList, mUserList})
    {
        if (list == nullptr)
            continue;
        list->SetOwner(this);
        list->SetDefaultUserBank(mSettings.mDefaultUserBank);
        list->SetBankSubfolder(mSettings.mBankSubfolder);
        list->SetCategories(list == mFactoryList, list == mUserList);
    }
    mSampleList->SetOwner(this);
    mSampleList->SetDefaultSampleName(mSettings.mDefaultSample);
}

void SampleBrowser::InitAfterAllGUILoaded()
{
    ATopLevelComponent::InitAfterAllGUILoaded();
    UpdateViewFromModel(GetCurrentPathParamId());
    FindPopup();
}

void SampleBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                            const juce::MouseEvent& event)
{
    Guarded("click",
            [&]
            {
                if (IsCloseButton(component))
                    Hide();
                else if (!OpenNavigatorOf(component))
                    ATopLevelComponent::onSmartComponentClicked(component, event);
            });
}

void SampleBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    ForgetChild(component);
    ATopLevelComponent::onSmartComponentDeleted(component);
}

// ---- The model ------------------------------------------------------------------------------------

void SampleBrowser::UpdateViewFromModel(int paramId)
{
    Guarded("UpdateViewFromModel",
            [&]
            {
                if (mRoles.mSlot != -1 && paramId == mRoles.mSlot)
                {
                    mUpdating = true;
                    if (mSettings.mAdditionalParameters)
                    {
                        const int additional = mRoles.CurrentAdditional(*this);
                        const float value =
                            additional == -1 ? 0.0f : GetParameterController(additional).GetValue();
                        if (value < kOnThreshold)
                        {
                            mLoadedCategory = mSettings.FactoryCategory();
                            mLoadedBank = mSettings.mDefaultBank;
                            SwitchBankList(true, mSettings.mDefaultBank);
                            RefreshLists(true, true);
                            mUpdating = false;
                            return;
                        }
                        if (mLoadedBank == mSettings.mDefaultBank &&
                            mLoadedCategory == mSettings.FactoryCategory())
                        {
                            mLoadedBank = kFactory;
                            SwitchBankList(true, kFactory);
                        }
                    }
                    ShowPathOf(GetCurrentPathParamId());
                    mUpdating = false;
                    return;
                }
                if (paramId == GetCurrentPathParamId())
                {
                    ShowPathOf(paramId);
                    return;
                }
                const int slot = mRoles.SlotOfPath(paramId);
                if (mRoles.mSlot != -1 && slot >= 0)
                {
                    const std::string path = PathText(paramId);
                    mFileNameChangedOnIdx(path.empty() ? std::string(kEmptyName) : StemOf(path), slot);
                }
            });
}

void SampleBrowser::ShowPathOf(int paramId)
{
    const std::string path = PathText(paramId);
    const fs::path root = mSettings.RootPath();
    bool located = false;
    if (!path.empty())
    {
        const fs::path full = Folders::FromUtf8(path);
        mLoadedSample = full.stem().u8string();
        if (Folders::LiesUnder(full, root))
        {
            const fs::path bank = full.parent_path();
            fs::path category = bank.parent_path();
            if (!mSettings.mBankSubfolder.empty())
                category = category.parent_path();
            mLoadedBank = bank.filename().u8string();
            mLoadedCategory = category.filename().u8string() + mSettings.Suffix();
            located =
                mLoadedCategory == mSettings.FactoryCategory() || mLoadedCategory == mSettings.UserCategory();
        }
        if (!located)
        {
            mLoadedBank = mSettings.mDefaultBank;
            mLoadedCategory = mSettings.FactoryCategory();
        }
    }
    else
    {
        if (!mSettings.mDefaultSample.empty())
        {
            mLoadedCategory = mSettings.FactoryCategory();
            mLoadedBank = mSettings.mDefaultBank;
        }
        mLoadedSample = mSettings.mDefaultSample;
    }
    if (!mUpdating || mRoles.mSlot == -1)
        ShowSampleLocation();
    RefreshLists(false, false);
    const std::string name = mLoadedSample.empty() ? std::string(kEmptyName) : mLoadedSample;
    mFileNameChanged(name);
    mFileNameChangedOnIdx(name, GetCurrentSlot());
}

void SampleBrowser::ShowSampleLocation()
{
    if (!mSettings.mAdditionalParameters || !mLoadedCategory.empty() || !mLoadedBank.empty())
        SwitchBankList(mLoadedCategory == mSettings.FactoryCategory(), mLoadedBank);
    else
        SwitchBankList(true, mSettings.mDefaultBank);
}

void SampleBrowser::SwitchBankList(bool isFactory, const std::string& bank)
{
    mShownCategory = isFactory ? mSettings.FactoryCategory() : mSettings.UserCategory();
    mBankList = !isFactory && mUserList != nullptr ? mUserList : mFactoryList;
    mShownBank = bank;
    mSwitching = true;
    mSwitchedToFactoryBankList(isFactory ? 1 : 0);
    mSwitching = false;
}

void SampleBrowser::ShowCategory(bool isFactory)
{
    if (mSwitching)
        return;
    mShownCategory = isFactory ? mSettings.FactoryCategory() : mSettings.UserCategory();
    mBankList = !isFactory && mUserList != nullptr ? mUserList : mFactoryList;
    const std::string selected = mBankList != nullptr ? mBankList->GetSelectedName() : std::string();
    mShownBank =
        !selected.empty() ? selected : (isFactory ? mSettings.mDefaultBank : mSettings.mDefaultUserBank);
    RefreshLists(true, true);
}

void SampleBrowser::RefreshLists(bool reloadBanks, bool reloadSamples)
{
    if (mSettings.mAdditionalParameters)
    {
        const int id = mRoles.CurrentAdditional(*this);
        mAdditionalDisplaySelected(id != -1 && GetParameterController(id).GetValue() != 0.0f ? 1 : 0);
    }
    if (mBankList != nullptr)
    {
        mBankList->SetRootFolder(mSettings.mRootFolder, reloadBanks, mBankList == mFactoryList, false);
        mBankList->SelectByName(mShownBank);
    }
    mFactoryShown = mBankList == mFactoryList;
    if (mSampleList == nullptr)
        return;
    const bool withDefault =
        mFactoryShown && mShownBank == mSettings.mDefaultBank && !mSettings.mDefaultSample.empty();
    if (Folders::IsSingleName(mShownBank))
    {
        const fs::path bank = Steps::BankFolder(mSettings, mShownCategory, mShownBank);
        mSampleList->SetRootFolder(Folders::ToUtf8(bank), reloadSamples, mFactoryShown, withDefault);
    }
    if (mLoadedCategory != mShownCategory || mLoadedBank != mShownBank)
        mSampleList->ClearSelection();
    else
        mSampleList->SelectByName(mLoadedSample);
}

// ---- The owners' calls ----------------------------------------------------------------------------

void SampleBrowser::BankSelected(const std::string& name, bool /*factoryRow*/)
{
    mShownBank = name;
    RefreshLists(false, false);
}

void SampleBrowser::FocusSampleList()
{
    if (mSampleList == nullptr)
        return;
    if (mSampleList->GetSelectedIndex() < 0)
        mSampleList->SetSelectedIndex(0);
    const std::int64_t row = mSampleList->GetSelectedIndex();
    if (row >= 0 && row < static_cast<std::int64_t>(mSampleList->GetRows().size()))
        mSampleList->OnItemSelected(*mSampleList->GetRows()[static_cast<std::size_t>(row)]);
}

void SampleBrowser::SampleChosen(const std::string& path, bool isDefault)
{
    if (!WritePath(GetCurrentPathParamId(), isDefault ? std::string() : path))
        return;
    if (!hasKeyboardFocus(true) && isShowing())
        grabKeyboardFocus();
}

void SampleBrowser::CloseBrowser()
{
    Hide();
}

// ---- Stepping -------------------------------------------------------------------------------------

void SampleBrowser::Activate(SampleBrowserList& list, std::int64_t row)
{
    if (row < 0 || row >= static_cast<std::int64_t>(list.GetRows().size()))
        return;
    list.OnItemSelected(*list.GetRows()[static_cast<std::size_t>(row)]);
    list.SetSelectedIndex(row);
}

bool SampleBrowser::StepBank(int step, int attempts)
{
    const auto count = static_cast<std::int64_t>(mBankList->GetRows().size());
    if (count == 0)
        return false;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const std::int64_t b = mBankList->GetSelectedIndex();
        if (step < 0 && attempt > 0 && b == 0)
            return false; // no further step back from the first bank
        const std::int64_t next = step < 0 ? (b == 0    ? count - 1
                                              : b == -1 ? 0
                                                        : b - 1)
                                           : (b == -1 ? 0 : (b + 1) % count);
        Activate(*mBankList, next);
        if (!mSampleList->GetRows().empty())
            return true;
    }
    return false;
}

void SampleBrowser::LoadRelative(int step)
{
    if (mShownCategory != mLoadedCategory || mShownBank != mLoadedBank)
    {
        ShowSampleLocation();
        RefreshLists(false, false);
    }
    if (mSampleList == nullptr || mBankList == nullptr)
        return;
    const std::int64_t sel = mSampleList->GetSelectedIndex();
    const auto n = static_cast<std::int64_t>(mSampleList->GetRows().size());
    const std::int64_t t = sel + step;
    const int attempts = static_cast<int>(mBankList->GetRows().size()) + 1;
    if (t < 0)
    {
        if (!StepBank(-1, attempts))
            return;
        const std::int64_t s = mSampleList->GetSelectedIndex();
        Activate(*mSampleList, s <= 0 ? static_cast<std::int64_t>(mSampleList->GetRows().size()) - 1 : s);
    }
    else if (t >= n)
    {
        if (!StepBank(1, attempts))
            return;
        const std::int64_t s = mSampleList->GetSelectedIndex();
        Activate(*mSampleList, s < 0 ? 0 : s + 1);
    }
    else
        Activate(*mSampleList, t);
}

// ---- Show, hide, keys ---------------------------------------------------------------------------

void SampleBrowser::Show()
{
    Guarded("Show",
            [&]
            {
                if (mShownCategory.empty() || mShownBank.empty())
                    ShowSampleLocation();
                RefreshLists(true, true);
                setWantsKeyboardFocus(true);
                ATopLevelComponent::Show();
                FocusBankList();
            });
}

void SampleBrowser::Hide()
{
    setWantsKeyboardFocus(false);
    ATopLevelComponent::Hide();
}

bool SampleBrowser::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::upKey) || key.isKeyCode(juce::KeyPress::downKey))
    {
        Guarded("key", [&] { LoadRelative(key.isKeyCode(juce::KeyPress::upKey) ? -1 : 1); });
        return true;
    }
    return ATopLevelComponent::keyPressed(key);
}

// ---- Import and removal ---------------------------------------------------------------------------

void SampleBrowser::ImportFolder(const std::string& path, bool refresh)
{
    ImportLibraryFolder(path, refresh);
}

void SampleBrowser::ImportSample(const std::string& path, bool refresh, bool load)
{
    ImportLibrarySample(path, refresh, load);
}

void SampleBrowser::LoadInSampleRoot(const std::string& text)
{
    if (text.find("//") != std::string::npos)
        return;
    const auto location = Steps::RootLocation(text);
    if (!location)
        return;
    BankSelected(location->first, false);
    const fs::path file =
        Steps::BankFolder(mSettings, mShownCategory, location->first) / Folders::FromUtf8(location->second);
    SampleChosen(Folders::ToUtf8(file), location->second == mSettings.mDefaultSample);
}

void SampleBrowser::RemoveBank(const std::string& name)
{
    if (mBankList == nullptr || mBankList != mUserList)
        return;
    RemoveLibraryBank(name);
}

void SampleBrowser::LeaveRemovedBank()
{
    SwitchBankList(false, mSettings.mDefaultUserBank);
    mBankList->SelectByName(mSettings.mDefaultUserBank);
}

} // namespace Quenmar::JuceQuenmarLib

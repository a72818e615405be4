#include "widgets/samples/NewSampleBrowser.h"

#include <algorithm>
#include <stdexcept>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserPopup.h"
#include "widgets/samples/SampleBrowserSteps.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace Steps = SampleBrowserSteps;
namespace fs = std::filesystem;

constexpr const char* kLogCategory = "sample";

std::string Forward(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string StemAfterLastSlash(const std::string& path)
{
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

/// The panel needs all its children, keeps the empty pieces of an import
/// list and guards every signal it fires.
SampleBrowserStyle PanelStyle()
{
    SampleBrowserStyle style;
    style.mLogPrefix = "NewSampleBrowser : ";
    style.mUserChildrenRequired = true;
    style.mKeepsEmptyPieces = true;
    style.mGuardsSignals = true;
    return style;
}

} // namespace

std::unique_ptr<NewSampleBrowser> NewSampleBrowser::Create(const rapidxml::xml_node<>& node,
                                                           const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    Settings settings = Settings::Read(node, shared);
    if (const IPresetManager* presets = shared.GetPresetManager(); presets != nullptr)
        settings.mSoundDesignMode = presets->IsSoundDesignMode();
    auto browser = std::make_unique<NewSampleBrowser>(name, shared.GetParamControllerGenerator(),
                                                      Roles::FromTitles(binding.ids, binding.titles),
                                                      std::move(settings), &shared);
    return browser;
}

NewSampleBrowser::NewSampleBrowser(const std::string& name,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const Roles& roles, Settings settings, DeclarativeUI::SShared* shared)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      SampleBrowserCore(static_cast<SmartComponent&>(*this), generator, roles.All(), roles,
                        std::move(settings), shared, PanelStyle())
{
}

NewSampleBrowser::~NewSampleBrowser()
{
    StopListening();
    EndConnections();
}

fs::path NewSampleBrowser::ExplorerFile() const
{
    return mSettings.RootPath() / NewSampleBankList::kExplorerFile;
}

fs::path NewSampleBrowser::ShownBankFolder(const std::string& bank) const
{
    return Steps::BankFolder(mSettings, mShownCategory, bank);
}

// ---- Children -------------------------------------------------------------------------------------

void NewSampleBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    FindChildren(*this);
    for (NewSampleBankList* list : {mFactoryList, mUserList})
    {
        list->SetOwner(this);
        list->SetDefaultUserBank(mSettings.mDefaultUserBank);
        list->SetBankSubfolder(mSettings.mBankSubfolder);
        list->SetSource(list == mFactoryList);
        list->SetSoundDesignMode(mSettings.mSoundDesignMode);
    }
    mSampleList->SetOwner(this);
    mSampleList->SetNoneRowText(mSettings.mDefaultSample);
    mSampleList->SetSoundDesignMode(mSettings.mSoundDesignMode);
}

void NewSampleBrowser::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    UpdateViewFromModel(GetCurrentPathParamId());
    FindPopup();
}

void NewSampleBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                               const juce::MouseEvent& /*event*/)
{
    NewSampleBrowserGuarded("click",
                            [&]
                            {
                                if (IsCloseButton(component))
                                    Hide();
                                else
                                    OpenNavigatorOf(component);
                            });
}

void NewSampleBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    ForgetChild(component);
}

// ---- Following the parameters ---------------------------------------------------------------------

void NewSampleBrowser::UpdateViewFromModel(int paramId)
{
    NewSampleBrowserGuarded("UpdateViewFromModel",
                            [&]
                            {
                                if (paramId == mRoles.mSlot && mRoles.mSlot != -1)
                                {
                                    UpdateViewFromModel(GetCurrentPathParamId());
                                    return;
                                }
                                if (paramId != GetCurrentPathParamId() &&
                                    (paramId != mRoles.mCue || paramId == -1))
                                    return;
                                FollowPath(paramId, GetParameterController(paramId).GetDataValueAsString());
                            });
}

void NewSampleBrowser::FollowPath(int paramId, const std::string& path)
{
    const bool current = paramId == GetCurrentPathParamId();
    if (path.empty())
    {
        if (!mSettings.mDefaultSample.empty())
        {
            mLoadedCategory = mSettings.FactoryCategory();
            mLoadedBank = mSettings.mDefaultBank;
        }
        if (current)
            mLoadedSamplePath = mSettings.mDefaultSample;
    }
    else
    {
        const std::string forward = Forward(path);
        const bool underRoot = Folders::LiesUnder(Folders::FromUtf8(forward), mSettings.RootPath());
        (current ? mLoadedSamplePath : mCueSamplePath) = forward;
        fs::path folder = Folders::FromUtf8(forward).parent_path();
        for (std::uint64_t level = 0; mExplorerView && level < mDepth; ++level)
            folder = folder.parent_path();
        mLoadedBank = mExplorerView ? Folders::ToUtf8(folder) : folder.filename().u8string();
        const fs::path up = folder.parent_path();
        if (mSettings.mBankSubfolder.empty())
        {
            if (mRoles.mCue == -1)
                mLoadedCategory = up.filename().u8string();
        }
        else
            mLoadedCategory = mExplorerView ? Folders::ToUtf8(up)
                                            : up.parent_path().filename().u8string() + mSettings.Suffix();
        if (underRoot && mLoadedCategory != mSettings.FactoryCategory() &&
            mLoadedCategory != mSettings.UserCategory())
        {
            mLoadedBank = mSettings.mDefaultBank;
            mLoadedCategory = mSettings.FactoryCategory();
        }
    }
    if (!current)
    {
        RefreshLists(false, false, false, true);
        return;
    }
    RefreshLists(false, false, false, false);
    const std::string name =
        mLoadedSamplePath.empty() ? std::string(kEmptyName) : StemAfterLastSlash(mLoadedSamplePath);
    Tell("FileNameChanged", mFileNameChanged, name);
    if (!mLoadedSamplePath.empty())
        Tell("SamplePathChanged", mSamplePathChanged, mLoadedSamplePath);
}

// ---- Lists ----------------------------------------------------------------------------------------

void NewSampleBrowser::RefreshLists(bool reloadBanks, bool reloadSamples, bool updateSamples, bool selectCue)
{
    const std::string bank = mShownBank.empty() ? mSettings.mDefaultBank : mShownBank;
    if (mBankList != nullptr)
    {
        mBankList->SetRootFolder(mSettings.mRootFolder, reloadBanks, true, false);
        mBankList->SelectByName(bank);
        if (const NewSampleBrowserItem* row = mBankList->RowAt(mBankList->GetSelectedIndex(true)))
            mShownBankIsFactory = row->IsFactory();
    }
    if (mSampleList == nullptr)
        return;
    if (updateSamples)
    {
        if (mExplorerView)
        {
            // Explorer banks are absolute folders; anything else (the default
            // bank's name) would be read relative to the working folder.
            const bool absolute = Folders::FromUtf8(bank).is_absolute();
            mSampleList->SetRootFolder(absolute ? bank : std::string(), reloadSamples, false, false);
        }
        else if (Folders::IsSingleName(bank))
        {
            const bool withNone =
                mShownBankIsFactory && bank == mSettings.mDefaultBank && !mSettings.mDefaultSample.empty();
            mSampleList->SetRootFolder(Folders::ToUtf8(ShownBankFolder(bank)), reloadSamples,
                                       mShownBankIsFactory, withNone);
        }
    }
    if (selectCue)
    {
        if ((mExplorerView || mLoadedCategory == mShownCategory) && mLoadedBank == bank)
            mSampleList->SelectByName(mCueSamplePath, true);
        return;
    }
    if ((mExplorerView || mLoadedCategory == mShownCategory) && mLoadedBank == bank)
        mSampleList->SelectByName(mLoadedSamplePath);
    else
        mSampleList->ClearSelection();
}

void NewSampleBrowser::ViewFactoryBankList(int n)
{
    mExplorerView = n == 0;
    if (mSampleList != nullptr)
        mSampleList->SetFolderMode(mExplorerView);
    ShowCategory(n > 0);
}

void NewSampleBrowser::ShowCategory(bool isFactory)
{
    if (mSwitching)
        return;
    const std::string category = isFactory ? mSettings.FactoryCategory() : mSettings.UserCategory();
    NewSampleBankList* list = mExplorerView ? mUserList : mFactoryList;
    std::string bank = mBankList != nullptr ? mBankList->GetSelectedName() : std::string();
    if (bank.empty())
        bank = isFactory ? mSettings.mDefaultBank : mSettings.mDefaultUserBank;
    if (category == mShownCategory && list == mBankList && bank == mShownBank)
        return;
    mShownCategory = category;
    mBankList = list;
    mShownBank = bank;
    RefreshLists(true, true, true, false);
}

void NewSampleBrowser::SwitchBankList(bool isFactory, const std::string& bank)
{
    mShownCategory = isFactory ? mSettings.FactoryCategory() : mSettings.UserCategory();
    mBankList = mExplorerView ? mUserList : mFactoryList;
    mShownBank = bank;
    mSwitching = true;
    Tell("SwitchedToFactoryBankList", mSwitchedToFactoryBankList, isFactory ? 1 : 0);
    mSwitching = false;
}

void NewSampleBrowser::BankSelected(const std::string& name, bool isFactory)
{
    mShownBank = name;
    mShownCategory = (isFactory ? std::string(kFactory) : std::string(kUser)) + mSettings.Suffix();
    RefreshLists(false, false, true, false);
}

void NewSampleBrowser::FocusSampleList()
{
    if (mSampleList == nullptr)
        return;
    if (mSampleList->GetSelectedIndex(true) == -1)
        mSampleList->SetSelectedIndex(0, true);
    if (NewSampleBrowserItem* row = mSampleList->RowAt(mSampleList->GetSelectedIndex(true)))
        mSampleList->OnItemSelected(row, true);
}

// ---- Choosing -------------------------------------------------------------------------------------

void NewSampleBrowser::SampleChosen(const std::string& path, bool isDefault, std::uint64_t depth)
{
    mDepth = depth;
    WritePath(GetCurrentPathParamId(), isDefault ? std::string() : path);
}

void NewSampleBrowser::SampleCued(const std::string& path, std::uint64_t depth)
{
    mDepth = depth;
    if (mRoles.mCue == -1)
    {
        // A list that cues in a panel with nowhere to put the cue: said once
        // in the log instead of raising into the list's key or click.
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "SampleBrowser : no cue-sample-path parameter for ", path);
        return;
    }
    WritePath(mRoles.mCue, path);
    setWantsKeyboardFocus(true);
    if (!hasKeyboardFocus(true) && isShowing())
        grabKeyboardFocus();
}

void NewSampleBrowser::CloseAfterDoubleClick(const std::string& /*name*/)
{
    Hide();
    Tell("SampleDoubleClicked", mSampleDoubleClicked);
}

void NewSampleBrowser::ClearLoadedSelection()
{
    mLoadedSamplePath.clear();
    RefreshLists(true, true, true, false);
}

void NewSampleBrowser::LoadInSampleRoot(const std::string& text)
{
    const auto location = Steps::RootLocation(text);
    if (!location)
        return;
    BankSelected(location->first, true);
    const bool isDefault = location->second == mSettings.mDefaultSample;
    SampleChosen(Folders::ToUtf8(ShownBankFolder(location->first) / Folders::FromUtf8(location->second)),
                 isDefault, 0);
}

// ---- Stepping -------------------------------------------------------------------------------------

void NewSampleBrowser::Activate(NewSampleBrowserList& list, std::int64_t row, bool confirm)
{
    if (NewSampleBrowserItem* item = list.RowAt(row))
    {
        list.OnItemSelected(item, confirm);
        list.SetSelectedIndex(row, confirm);
    }
}

bool NewSampleBrowser::StepBank(bool back, bool confirm)
{
    const auto m = static_cast<std::int64_t>(mBankList->GetRows().size());
    if (m == 0)
        return false;
    for (std::int64_t attempt = 0; attempt <= m; ++attempt)
    {
        const std::int64_t b = mBankList->GetSelectedIndex(true);
        if (back)
        {
            if (b == 0 && attempt == 0)
                mBankList->SelectRelative(m, confirm, false);
            else if (b == 0)
                return false;
            else
                Activate(*mBankList, b == -1 ? 0 : b - 1, confirm);
        }
        else
            Activate(*mBankList, b == -1 ? 0 : b == 0 ? (m == 1 ? 0 : 1) : (b + 1) % m, confirm);
        mBankList->SelectByName(mShownBank);
        if (!mSampleList->GetRows().empty())
            return true;
    }
    return false;
}

void NewSampleBrowser::LoadRelative(int step, bool confirm, bool useSelection)
{
    if (mSampleList == nullptr || mBankList == nullptr)
        return;
    std::int64_t sel = mSampleList->GetSelectedIndex(confirm);
    if (sel == -1)
    {
        mShownCategory = mLoadedCategory;
        mShownBank = mLoadedBank;
        RefreshLists(true, true, true, false);
        sel = mSampleList->GetSelectedIndex(confirm);
    }
    const auto n = static_cast<std::int64_t>(mSampleList->GetRows().size());
    const std::int64_t t = sel + step;
    if (t < 0)
    {
        if (!StepBank(true, confirm))
            return;
        mSampleList->SelectRelative(static_cast<std::int64_t>(mSampleList->GetRows().size()), confirm, false);
    }
    else if (t >= n)
    {
        if (!StepBank(false, confirm))
            return;
        const auto rows = static_cast<std::int64_t>(mSampleList->GetRows().size());
        const std::int64_t s = mSampleList->GetSelectedIndex(useSelection);
        Activate(*mSampleList, s == -1 ? 0 : s == 0 ? (rows == 1 ? 0 : 1) : (s + 1) % rows, confirm);
    }
    else
        mSampleList->SelectRelative(step, confirm, useSelection);
}

// ---- Show, hide, keys, messages -------------------------------------------------------------------

void NewSampleBrowser::Show()
{
    NewSampleBrowserGuarded("Show",
                            [&]
                            {
                                mShownCategory = mLoadedCategory;
                                mShownBank = mLoadedBank;
                                RefreshLists(true, true, true, false);
                                FocusBankList();
                                SmartComponent::Show();
                                if (!hasKeyboardFocus(true))
                                {
                                    setWantsKeyboardFocus(true);
                                    if (isShowing())
                                        grabKeyboardFocus();
                                }
                            });
}

void NewSampleBrowser::Hide()
{
    setWantsKeyboardFocus(false);
    SmartComponent::Hide();
}

bool NewSampleBrowser::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
        Hide();
    if (mExplorerView)
        return mSampleList != nullptr && mSampleList->keyPressed(key);
    bool consumed = true;
    NewSampleBrowserGuarded("key",
                            [&]
                            {
                                if (key.isKeyCode(juce::KeyPress::upKey))
                                    LoadRelative(-1, false, false);
                                else if (key.isKeyCode(juce::KeyPress::downKey))
                                    LoadRelative(1, false, false);
                                else if (key.isKeyCode(juce::KeyPress::rightKey))
                                    LoadRelative(0, false, false);
                                else if (key.isKeyCode(juce::KeyPress::returnKey))
                                {
                                    if (mSampleList != nullptr && mBankList != nullptr)
                                    {
                                        const std::int64_t pre =
                                            std::max<std::int64_t>(mSampleList->GetSelectedIndex(false), 0);
                                        Activate(*mSampleList, pre, true);
                                    }
                                }
                                else
                                    consumed = false;
                            });
    return consumed;
}

} // namespace Quenmar::JuceQuenmarLib

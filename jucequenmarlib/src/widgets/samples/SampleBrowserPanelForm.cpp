// What the sample browser panel does its own way: parameters named by title,
// one bank list for the Factory and User banks beside the explorer's
// folders, samples matched by full path and cued before they are chosen,
// stepping between a chosen and a cued row, and the keys of an embedded
// panel.

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "widgets/samples/SampleBrowser.h"
#include "widgets/samples/SampleBrowserFolders.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace fs = std::filesystem;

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

} // namespace

template <>
std::unique_ptr<NewSampleBrowser> NewSampleBrowser::Create(const rapidxml::xml_node<>& node,
                                                           const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    Settings settings = Settings::Read(node, shared);
    Roles roles = Roles::FromTitles(binding.ids, binding.titles);
    const std::vector<int> ids = roles.All();
    return std::make_unique<NewSampleBrowser>(name, shared.GetParamControllerGenerator(), ids,
                                              std::move(roles), std::move(settings), &shared);
}

template <> void NewSampleBrowser::SetUpLists()
{
    for (SampleBankList* list : {mFactoryList, mUserList})
    {
        list->SetOwner(this);
        list->SetDefaultUserBank(mSettings.mDefaultUserBank);
        list->SetBankSubfolder(mSettings.mBankSubfolder);
        list->SetSource(list == mFactoryList);
    }
    mSampleList->SetOwner(this);
    mSampleList->SetNoneRowText(mSettings.mDefaultSample);
    SetSoundDesignMode(mSettings.mSoundDesignMode);
}

// ---- Following the parameters ---------------------------------------------------------------------

template <> void NewSampleBrowser::UpdateViewFromModel(int paramId)
{
    Guarded("UpdateViewFromModel",
            [&]
            {
                if (paramId == mRoles.mSlot && mRoles.mSlot != -1)
                {
                    UpdateViewFromModel(GetCurrentPathParamId());
                    return;
                }
                if (paramId != GetCurrentPathParamId() && (paramId != mRoles.mCue || paramId == -1))
                    return;
                FollowPath(paramId);
            });
}

template <> void NewSampleBrowser::FollowPath(int paramId)
{
    const std::string path = GetParameterController(paramId).GetDataValueAsString();
    const bool current = paramId == GetCurrentPathParamId();
    if (path.empty())
    {
        if (!mSettings.mDefaultSample.empty())
        {
            mLoadedCategory = mSettings.FactoryCategory();
            mLoadedBank = mSettings.mDefaultBank;
        }
        if (current)
            mLoadedSample = mSettings.mDefaultSample;
    }
    else
    {
        const std::string forward = Forward(path);
        // Only an existing samples folder holds the path: under a missing
        // one the path keeps the bank and category its folders give.
        std::error_code error;
        const bool underRoot = fs::exists(mSettings.RootPath(), error) &&
                               Folders::LiesUnder(Folders::FromUtf8(forward), mSettings.RootPath());
        (current ? mLoadedSample : mCueSamplePath) = forward;
        fs::path folder = Folders::FromUtf8(forward).parent_path();
        for (std::uint64_t level = 0; mExplorerView && level < mDepth; ++level)
            folder = folder.parent_path();
        mLoadedBank = mExplorerView ? Folders::ToUtf8(folder) : folder.filename().u8string();
        const fs::path up = folder.parent_path();
        // The category follows the path as the bank does, a cued one too:
        // kept from before, a user sample would seem to lie in a factory bank.
        if (mSettings.mBankSubfolder.empty())
            mLoadedCategory = up.filename().u8string();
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
        mLoadedSample.empty() ? std::string(kEmptyName) : StemAfterLastSlash(mLoadedSample);
    Tell("FileNameChanged", mFileNameChanged, name);
    if (!mLoadedSample.empty())
        Tell("SamplePathChanged", mSamplePathChanged, mLoadedSample);
}

// ---- Lists ----------------------------------------------------------------------------------------

template <>
void NewSampleBrowser::RefreshLists(bool reloadBanks, bool reloadSamples, bool updateSamples, bool selectCue)
{
    // Nothing shown yet (a panel never opened, a slot with neither a sample
    // nor a default one): the default bank stands in, and it is a factory
    // bank, so its samples are listed and an imported file goes to the user's.
    if (mShownBank.empty() && !mExplorerView)
        mShownCategory = mSettings.FactoryCategory();
    const std::string bank = mShownBank.empty() ? mSettings.mDefaultBank : mShownBank;
    if (mBankList != nullptr)
    {
        mBankList->SetRootFolder(mSettings.mRootFolder, reloadBanks, true, false);
        mBankList->SelectBank(bank, mShownCategory == mSettings.FactoryCategory());
        if (const SampleBrowserItem* row = mBankList->RowAt(mBankList->GetSelectedIndex(true)))
            mFactoryShown = row->IsFactory();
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
                mFactoryShown && bank == mSettings.mDefaultBank && !mSettings.mDefaultSample.empty();
            mSampleList->SetRootFolder(Folders::ToUtf8(ShownBankFolder(bank)), reloadSamples, mFactoryShown,
                                       withNone);
        }
        else
        {
            // An explorer folder, still shown when the library view comes
            // back, is no bank of a category: its samples must not stay listed.
            mSampleList->SetRootFolder(std::string(), reloadSamples, false, false);
        }
    }
    const bool shown = (mExplorerView || mLoadedCategory == mShownCategory) && mLoadedBank == bank;
    if (selectCue)
    {
        if (shown)
            mSampleList->SelectByName(mCueSamplePath, true);
        return;
    }
    if (shown)
        mSampleList->SelectByName(mLoadedSample);
    else
        mSampleList->ClearSelection();
}

// ---- Stepping -------------------------------------------------------------------------------------

template <> bool NewSampleBrowser::StepBank(int step, bool confirm)
{
    const auto m = static_cast<std::int64_t>(mBankList->GetRows().size());
    if (m == 0)
        return false;
    for (std::int64_t attempt = 0; attempt <= m; ++attempt)
    {
        const std::int64_t b = mBankList->GetSelectedIndex(true);
        if (step < 0)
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
        mBankList->SelectBank(mShownBank, mShownCategory == mSettings.FactoryCategory());
        if (!mSampleList->GetRows().empty())
            return true;
    }
    return false;
}

template <> void NewSampleBrowser::LoadRelative(int step, bool confirm, bool useSelection)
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
        if (!StepBank(-1, confirm))
            return;
        mSampleList->SelectRelative(static_cast<std::int64_t>(mSampleList->GetRows().size()), confirm, false);
    }
    else if (t >= n)
    {
        if (!StepBank(1, confirm))
            return;
        const auto rows = static_cast<std::int64_t>(mSampleList->GetRows().size());
        const std::int64_t s = mSampleList->GetSelectedIndex(useSelection);
        Activate(*mSampleList, s == -1 ? 0 : s == 0 ? (rows == 1 ? 0 : 1) : (s + 1) % rows, confirm);
    }
    else
        mSampleList->SelectRelative(step, confirm, useSelection);
}

// ---- Show, keys, removals -------------------------------------------------------------------------

template <> void NewSampleBrowser::Show()
{
    Guarded("Show",
            [&]
            {
                mShownCategory = mLoadedCategory;
                mShownBank = mLoadedBank;
                RefreshLists(true, true, true, false);
                FocusBankList();
                SampleBrowserPanelForm::Show();
                if (!hasKeyboardFocus(true))
                {
                    setWantsKeyboardFocus(true);
                    if (isShowing())
                        grabKeyboardFocus();
                }
            });
}

template <> bool NewSampleBrowser::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
        Hide();
    if (mExplorerView)
        return mSampleList != nullptr && mSampleList->keyPressed(key);
    bool consumed = true;
    Guarded("key",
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
                        Activate(*mSampleList,
                                 std::max<std::int64_t>(mSampleList->GetSelectedIndex(false), 0), true);
                }
                else
                    consumed = false;
            });
    return consumed;
}

template <> void NewSampleBrowser::ShowAfterBankRemoval()
{
    RefreshLists(true, false, true, false);
}

/// The default factory bank: the panel lists all banks at once.
template <> void NewSampleBrowser::LeaveRemovedBank()
{
    SwitchBankList(true, mSettings.mDefaultBank);
}

} // namespace Quenmar::JuceQuenmarLib

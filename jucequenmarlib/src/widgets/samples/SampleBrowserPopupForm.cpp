// What the pop-up sample browser does its own way: positional parameters and
// the user-sample flag of a slot, one bank list per category, samples matched
// by name, stepping that wraps round the banks, and the keys of a top-level
// panel.

#include <filesystem>
#include <utility>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/samples/SampleBrowser.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserSteps.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace Steps = SampleBrowserSteps;
namespace fs = std::filesystem;

constexpr float kOnThreshold = 0.5f;

std::string StemOf(const std::string& path)
{
    return Folders::FromUtf8(path).stem().u8string();
}

} // namespace

template <>
std::unique_ptr<SampleBrowser> SampleBrowser::Create(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const std::vector<int> ids = binding.ListWithMainId();
    if (ids.empty())
        QUENMAR_THROW("SampleBrowser : at least one parameter is needed.");
    Settings settings = Settings::Read(node, shared);
    settings.mAdditionalParameters = XMLUtils::GetBoolAttribute("additional-parameters", &node, nullptr,
                                                                false, shared.GetDoubleConstants());
    Roles roles = Roles::FromPositions(ids, settings.mAdditionalParameters);
    auto browser = std::make_unique<SampleBrowser>(name, shared.GetParamControllerGenerator(), ids,
                                                   std::move(roles), std::move(settings), &shared);
    browser->ReadAttributes(node, name, shared);
    return browser;
}

template <> void SampleBrowser::SetUpLists()
{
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
    mSampleList->SetNoneRowText(mSettings.mDefaultSample);
    SetSoundDesignMode(mSettings.mSoundDesignMode);
}

// ---- The model ------------------------------------------------------------------------------------

template <> void SampleBrowser::UpdateViewFromModel(int paramId)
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
                            RefreshLists(true, true, true, false);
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
                    FollowPath(GetCurrentPathParamId());
                    mUpdating = false;
                    return;
                }
                if (paramId == GetCurrentPathParamId())
                {
                    FollowPath(paramId);
                    return;
                }
                const int slot = mRoles.SlotOfPath(paramId);
                if (mRoles.mSlot != -1 && slot >= 0)
                {
                    const std::string path = GetParameterController(paramId).GetDataValueAsString();
                    mFileNameChangedOnIdx(path.empty() ? std::string(kEmptyName) : StemOf(path), slot);
                }
            });
}

template <> void SampleBrowser::FollowPath(int paramId)
{
    const std::string path = GetParameterController(paramId).GetDataValueAsString();
    const fs::path root = mSettings.RootPath();
    bool located = false;
    if (!path.empty())
    {
        const fs::path full = Folders::FromUtf8(path);
        mLoadedSample = full.stem().u8string();
        // As written: a bank linked in from elsewhere still lies in its category.
        if (Folders::NamesPlaceUnder(full, root))
        {
            const fs::path bank = full.lexically_normal().parent_path();
            fs::path category = bank.parent_path();
            // One level up for each folder of the bank sub-folder.
            for (const fs::path& level : Folders::FromUtf8(mSettings.mBankSubfolder))
                if (!level.empty())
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
    RefreshLists(false, false, true, false);
    const std::string name = mLoadedSample.empty() ? std::string(kEmptyName) : mLoadedSample;
    mFileNameChanged(name);
    mFileNameChangedOnIdx(name, GetCurrentSlot());
}

template <> void SampleBrowser::ShowSampleLocation()
{
    if (!mSettings.mAdditionalParameters || !mLoadedCategory.empty() || !mLoadedBank.empty())
        SwitchBankList(mLoadedCategory == mSettings.FactoryCategory(), mLoadedBank);
    else
        SwitchBankList(true, mSettings.mDefaultBank);
}

// ---- Lists ----------------------------------------------------------------------------------------

template <> void SampleBrowser::RefreshLists(bool reloadBanks, bool reloadSamples, bool, bool)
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
        mSampleList->SetRootFolder(Folders::ToUtf8(ShownBankFolder(mShownBank)), reloadSamples, mFactoryShown,
                                   withDefault);
    if (mLoadedCategory != mShownCategory || mLoadedBank != mShownBank)
        mSampleList->ClearSelection();
    else
        mSampleList->SelectByName(mLoadedSample);
}

// ---- Stepping -------------------------------------------------------------------------------------

template <> bool SampleBrowser::StepBank(int step, bool confirm)
{
    const auto count = static_cast<std::int64_t>(mBankList->GetRows().size());
    if (count == 0)
        return false;
    // Every bank once, and back to the first one.
    for (std::int64_t attempt = 0; attempt <= count; ++attempt)
    {
        const std::int64_t b = mBankList->GetSelectedIndex(true);
        if (step < 0 && attempt > 0 && b == 0)
            return false; // no further step back from the first bank
        const std::int64_t next = step < 0 ? (b == 0    ? count - 1
                                              : b == -1 ? 0
                                                        : b - 1)
                                           : (b == -1 ? 0 : (b + 1) % count);
        Activate(*mBankList, next, confirm);
        if (!mSampleList->GetRows().empty())
            return true;
    }
    return false;
}

template <> void SampleBrowser::LoadRelative(int step, bool confirm, bool /*useSelection*/)
{
    if (mShownCategory != mLoadedCategory || mShownBank != mLoadedBank)
    {
        ShowSampleLocation();
        RefreshLists(false, false, true, false);
    }
    if (mSampleList == nullptr || mBankList == nullptr)
        return;
    const std::int64_t target = mSampleList->GetSelectedIndex(true) + step;
    if (target < 0)
    {
        if (!StepBank(-1, confirm))
            return;
        const std::int64_t s = mSampleList->GetSelectedIndex(true);
        Activate(*mSampleList, s <= 0 ? static_cast<std::int64_t>(mSampleList->GetRows().size()) - 1 : s,
                 confirm);
    }
    else if (target >= static_cast<std::int64_t>(mSampleList->GetRows().size()))
    {
        if (!StepBank(1, confirm))
            return;
        // The row after the selection, round to the first: the bank reached
        // may be the one just left, its last sample still selected.
        const auto rows = static_cast<std::int64_t>(mSampleList->GetRows().size());
        const std::int64_t s = mSampleList->GetSelectedIndex(true);
        Activate(*mSampleList, s < 0 ? 0 : (s + 1) % rows, confirm);
    }
    else
        Activate(*mSampleList, target, confirm);
}

// ---- Show, keys, removals -------------------------------------------------------------------------

template <> void SampleBrowser::Show()
{
    Guarded("Show",
            [&]
            {
                if (mShownCategory.empty() || mShownBank.empty())
                    ShowSampleLocation();
                RefreshLists(true, true, true, false);
                setWantsKeyboardFocus(true);
                SampleBrowserPopupForm::Show();
                FocusBankList();
            });
}

template <> bool SampleBrowser::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::upKey) || key.isKeyCode(juce::KeyPress::downKey))
    {
        Guarded("key", [&] { LoadRelative(key.isKeyCode(juce::KeyPress::upKey) ? -1 : 1, false, false); });
        return true;
    }
    return SampleBrowserPopupForm::keyPressed(key);
}

template <> void SampleBrowser::ShowAfterBankRemoval()
{
    ShowCategory(false);
}

/// The default user bank: the pop-up stays in the user banks.
template <> void SampleBrowser::LeaveRemovedBank()
{
    SwitchBankList(false, mSettings.mDefaultUserBank);
    mBankList->SelectByName(mSettings.mDefaultUserBank);
}

} // namespace Quenmar::JuceQuenmarLib

// What the sample browser does alike in both its forms: its children, the
// owners' calls, the switches between banks and categories, the choice of a
// sample and what the model tells it.

#include "widgets/samples/SampleBrowser.h"

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserPopup.h"
#include "widgets/samples/SampleBrowserSteps.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace Steps = SampleBrowserSteps;

constexpr const char* kLogCategory = "sample";

} // namespace

template <class Form>
SampleBrowserOf<Form>::SampleBrowserOf(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& ids, Roles roles, Settings settings,
                                       DeclarativeUI::SShared* shared)
    : Form(name), SmartViewOwner(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      IViewControlled(generator, ids, static_cast<DeclarativeUI::SmartViewOwner*>(this)), mShared(shared),
      mRoles(std::move(roles)), mSettings(std::move(settings)), mStyle(Form::Style())
{
    mRoles.Check(*this);
    mSettings.Check("SampleBrowser");
}

template <class Form> SampleBrowserOf<Form>::~SampleBrowserOf()
{
    StopListening();
    this->EndConnections();
}

template <class Form> int SampleBrowserOf<Form>::GetCurrentSlot() const
{
    return mRoles.CurrentSlot(*this);
}

template <class Form> int SampleBrowserOf<Form>::GetCurrentPathParamId() const
{
    return mRoles.CurrentPath(*this);
}

// ---- Children -------------------------------------------------------------------------------------

template <class Form> void SampleBrowserOf<Form>::UpdateAfterChildrenLoading()
{
    Form::UpdateAfterChildrenLoading();
    FindChildren();
    SetUpLists();
}

template <class Form> void SampleBrowserOf<Form>::FindChildren()
{
    const std::string name = this->getName().toStdString();
    const bool required = mStyle.mUserChildrenRequired;
    mFactoryList = dynamic_cast<Banks*>(this->FindChild(name + "_FactoryBankList", true));
    mUserList = dynamic_cast<Banks*>(this->FindChild(name + "_UserBankList", true));
    mSampleList = dynamic_cast<Samples*>(this->FindChild(name + "_SampleList", true));
    mClose = this->FindChild(name + "_Close", true);
    mImportFolder = this->FindChild(name + "_ImportFolder", true);
    mImportSample = this->FindChild(name + "_ImportSample", true);
    if (mFactoryList == nullptr)
        QUENMAR_THROW("SampleBrowser : couldn't find sample factory bank list component.");
    if (required && mUserList == nullptr)
        QUENMAR_THROW("SampleBrowser : couldn't find sample user bank list component.");
    if (mSampleList == nullptr)
        QUENMAR_THROW("SampleBrowser : couldn't find sample list component.");
    if (mClose == nullptr)
        QUENMAR_THROW("SampleBrowser : couldn't find close button.");
    if (required && mImportFolder == nullptr)
        QUENMAR_THROW("SampleBrowser : couldn't find import folder button.");
    if (required && mImportSample == nullptr)
        QUENMAR_THROW("SampleBrowser : couldn't find import sample button.");
    const int present = (mUserList != nullptr) + (mImportFolder != nullptr) + (mImportSample != nullptr);
    if (present != 0 && present != 3)
        QUENMAR_THROW("SampleBrowser : To support user sample, define all children " + name +
                      "_UserBankList, " + name + "_ImportFolder, " + name +
                      "_ImportSample. Define none of them to support only Factory samples");
    mListening = true;
    for (DeclarativeUI::SmartComponent* child : {mClose, mImportFolder, mImportSample})
        if (child != nullptr)
            child->AddListener(this);
    mBankList = mFactoryList;
}

template <class Form> void SampleBrowserOf<Form>::StopListening()
{
    if (mListening)
        for (DeclarativeUI::SmartComponent* child : {mClose, mImportFolder, mImportSample})
            if (child != nullptr)
                child->RemoveListener(this);
    mListening = false;
}

template <class Form> void SampleBrowserOf<Form>::InitAfterAllGUILoaded()
{
    Form::InitAfterAllGUILoaded();
    UpdateViewFromModel(GetCurrentPathParamId());
    if (mShared != nullptr)
        mPopup = &SampleBrowserPopup::FindRequired(*mShared);
}

template <class Form>
void SampleBrowserOf<Form>::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                    const juce::MouseEvent& event)
{
    Guarded("click",
            [&]
            {
                if (component != nullptr && component == mClose)
                    Hide();
                else if (!OpenNavigatorOf(component))
                    Form::onSmartComponentClicked(component, event);
            });
}

template <class Form>
bool SampleBrowserOf<Form>::OpenNavigatorOf(const DeclarativeUI::SmartComponent* component)
{
    if (component == nullptr)
        return false;
    if (component == mImportFolder)
        Tell("OpenFolderNavigator", mOpenFolderNavigator);
    else if (component == mImportSample)
        Tell("OpenFileNavigator", mOpenFileNavigator);
    else
        return false;
    return true;
}

template <class Form>
void SampleBrowserOf<Form>::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (DeclarativeUI::SmartComponent** child : {&mClose, &mImportFolder, &mImportSample})
        if (*child == component)
            *child = nullptr;
    Form::onSmartComponentDeleted(component);
}

template <class Form> void SampleBrowserOf<Form>::Hide()
{
    this->setWantsKeyboardFocus(false);
    Form::Hide();
}

// ---- Banks and categories -------------------------------------------------------------------------

template <class Form> std::string SampleBrowserOf<Form>::CategoryName(bool isFactory) const
{
    return isFactory ? mSettings.FactoryCategory() : mSettings.UserCategory();
}

template <class Form> SampleBankList* SampleBrowserOf<Form>::BankListFor(bool isFactory) const
{
    if constexpr (Form::kExplorer)
        return mExplorerView ? mUserList : mFactoryList;
    else
        return !isFactory && mUserList != nullptr ? mUserList : mFactoryList;
}

template <class Form>
std::filesystem::path SampleBrowserOf<Form>::ShownBankFolder(const std::string& bank) const
{
    return Steps::BankFolder(mSettings, mShownCategory, bank);
}

template <class Form> void SampleBrowserOf<Form>::SwitchBankList(bool isFactory, const std::string& bank)
{
    mShownCategory = CategoryName(isFactory);
    mBankList = BankListFor(isFactory);
    mShownBank = bank;
    mSwitching = true;
    Tell("SwitchedToFactoryBankList", mSwitchedToFactoryBankList, isFactory ? 1 : 0);
    mSwitching = false;
}

template <class Form> void SampleBrowserOf<Form>::ViewFactoryBankList(int n)
{
    if constexpr (Form::kExplorer)
    {
        mExplorerView = n == 0;
        if (mSampleList != nullptr)
            mSampleList->SetFolderMode(mExplorerView);
    }
    ShowCategory(n > 0);
}

template <class Form> void SampleBrowserOf<Form>::ShowCategory(bool isFactory)
{
    if (mSwitching)
        return;
    const std::string category = CategoryName(isFactory);
    Banks* list = BankListFor(isFactory);
    // The pop-up names the bank its category's list has selected; the
    // panel, whose library banks share one list, the bank it was showing.
    const Banks* naming = Form::kExplorer ? mBankList : list;
    std::string bank = naming != nullptr ? naming->GetSelectedName() : std::string();
    if (bank.empty())
        bank = isFactory ? mSettings.mDefaultBank : mSettings.mDefaultUserBank;
    // The panel, always on screen, keeps its lists when nothing changes;
    // the pop-up reads them again whenever it is asked.
    if (!Form::kTopLevel && category == mShownCategory && list == mBankList && bank == mShownBank)
        return;
    mShownCategory = category;
    mBankList = list;
    mShownBank = bank;
    RefreshLists(true, true, true, false);
}

template <class Form> void SampleBrowserOf<Form>::FocusBankList()
{
    if (mBankList != nullptr && !mBankList->hasKeyboardFocus(true) && mBankList->isShowing())
        mBankList->grabKeyboardFocus();
}

template <class Form> void SampleBrowserOf<Form>::FocusSampleList()
{
    if (mSampleList == nullptr)
        return;
    if (mSampleList->GetSelectedIndex(true) == -1)
        mSampleList->SetSelectedIndex(0, true);
    if (auto* row = mSampleList->RowAt(mSampleList->GetSelectedIndex(true)))
        mSampleList->OnItemSelected(row, true);
}

template <class Form> void SampleBrowserOf<Form>::Activate(List& list, std::int64_t row, bool confirm)
{
    if (auto* item = list.RowAt(row))
    {
        list.OnItemSelected(item, confirm);
        list.SetSelectedIndex(row, confirm);
    }
}

// ---- The owners' calls ----------------------------------------------------------------------------

template <class Form> void SampleBrowserOf<Form>::BankSelected(const std::string& name, bool isFactory)
{
    mShownBank = name;
    // The pop-up's lists each show one category; the panel's bank list both.
    if constexpr (Form::kExplorer)
        mShownCategory = CategoryName(isFactory);
    RefreshLists(false, false, true, false);
}

template <class Form>
void SampleBrowserOf<Form>::SampleChosen(const std::string& path, bool isDefault, std::uint64_t depth)
{
    mDepth = depth;
    if (!WritePath(GetCurrentPathParamId(), isDefault ? std::string() : path))
        return;
    // The pop-up keeps the keys for stepping on through the samples.
    if (Form::kTopLevel && !this->hasKeyboardFocus(true) && this->isShowing())
        this->grabKeyboardFocus();
}

template <class Form> void SampleBrowserOf<Form>::SampleCued(const std::string& path, std::uint64_t depth)
{
    mDepth = depth;
    if (mRoles.mCue == -1)
    {
        // A list that cues in a browser with nowhere to put the cue: said once
        // in the log instead of raising into the list's key or click.
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "SampleBrowser : no cue-sample-path parameter for ", path);
        return;
    }
    WritePath(mRoles.mCue, path);
    this->setWantsKeyboardFocus(true);
    if (!this->hasKeyboardFocus(true) && this->isShowing())
        this->grabKeyboardFocus();
}

template <class Form> void SampleBrowserOf<Form>::CloseAfterChoice(const std::string& /*name*/)
{
    Hide();
    Tell("SampleDoubleClicked", mSampleDoubleClicked);
}

template <class Form> void SampleBrowserOf<Form>::ClearLoadedSelection()
{
    mLoadedSample.clear();
    RefreshLists(true, true, true, false);
}

template <class Form> void SampleBrowserOf<Form>::LoadInSampleRoot(const std::string& text)
{
    const auto location = Steps::RootLocation(text);
    if (!location)
        return;
    BankSelected(location->first, true);
    const bool isDefault = location->second == mSettings.mDefaultSample;
    SampleChosen(Folders::ToUtf8(ShownBankFolder(location->first) / Folders::FromUtf8(location->second)),
                 isDefault, 0);
}

template <class Form> void SampleBrowserOf<Form>::ShowLoadingFailed(const std::string& reason)
{
    if (mPopup != nullptr)
        SampleBrowserPopup::ShowLoadingFailed(*mPopup, reason);
}

template <class Form> bool SampleBrowserOf<Form>::WritePath(int paramId, const std::string& text)
{
    return Steps::WritePath(this->GetParameterController(paramId), text, mPopup);
}

template <class Form> void SampleBrowserOf<Form>::WriteAdditional(float value)
{
    const int id = mRoles.CurrentAdditional(*this);
    if (id != -1)
        this->GetParameterController(id).SetValue(value, true);
}

template class SampleBrowserOf<SampleBrowserPopupForm>;
template class SampleBrowserOf<SampleBrowserPanelForm>;

} // namespace Quenmar::JuceQuenmarLib

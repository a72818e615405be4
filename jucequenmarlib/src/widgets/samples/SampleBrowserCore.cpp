#include "widgets/samples/SampleBrowserCore.h"

#include "error/CException.h"
#include "widgets/samples/NewSampleBankList.h"
#include "widgets/samples/NewSampleList.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserList.h"
#include "widgets/samples/SampleBrowserPopup.h"
#include "widgets/samples/SampleBrowserSteps.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace Steps = SampleBrowserSteps;

} // namespace

template <class Banks, class Samples>
SampleBrowserCore<Banks, Samples>::SampleBrowserCore(DeclarativeUI::SmartComponent& self,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     const std::vector<int>& ids, Roles roles,
                                                     Settings settings, DeclarativeUI::SShared* shared,
                                                     SampleBrowserStyle style)
    : SmartViewOwner(self), IViewControlled(generator, ids, this), mSelf(self), mShared(shared),
      mRoles(std::move(roles)), mSettings(std::move(settings)), mStyle(style)
{
    mRoles.Check(*this);
    mSettings.Check("SampleBrowser");
}

template <class Banks, class Samples> void SampleBrowserCore<Banks, Samples>::StopListening()
{
    if (mListener != nullptr)
        for (DeclarativeUI::SmartComponent* child : {mClose, mImportFolder, mImportSample})
            if (child != nullptr)
                child->RemoveListener(mListener);
    mListener = nullptr;
}

template <class Banks, class Samples> int SampleBrowserCore<Banks, Samples>::GetCurrentSlot() const
{
    return mRoles.CurrentSlot(*this);
}

template <class Banks, class Samples> int SampleBrowserCore<Banks, Samples>::GetCurrentPathParamId() const
{
    return mRoles.CurrentPath(*this);
}

// ---- Children -------------------------------------------------------------------------------------

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::FindChildren(DeclarativeUI::ISmartComponentListener& listener)
{
    const std::string name = mSelf.getName().toStdString();
    const bool required = mStyle.mUserChildrenRequired;
    mFactoryList = dynamic_cast<Banks*>(mSelf.FindChild(name + "_FactoryBankList", true));
    mUserList = dynamic_cast<Banks*>(mSelf.FindChild(name + "_UserBankList", true));
    mSampleList = dynamic_cast<Samples*>(mSelf.FindChild(name + "_SampleList", true));
    mClose = mSelf.FindChild(name + "_Close", true);
    mImportFolder = mSelf.FindChild(name + "_ImportFolder", true);
    mImportSample = mSelf.FindChild(name + "_ImportSample", true);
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
    mListener = &listener;
    for (DeclarativeUI::SmartComponent* child : {mClose, mImportFolder, mImportSample})
        if (child != nullptr)
            child->AddListener(&listener);
    mBankList = mFactoryList;
}

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::ForgetChild(DeclarativeUI::SmartComponent* component)
{
    for (DeclarativeUI::SmartComponent** child : {&mClose, &mImportFolder, &mImportSample})
        if (*child == component)
            *child = nullptr;
}

template <class Banks, class Samples> void SampleBrowserCore<Banks, Samples>::FindPopup()
{
    if (mShared != nullptr)
        mPopup = &SampleBrowserPopup::FindRequired(*mShared);
}

template <class Banks, class Samples>
bool SampleBrowserCore<Banks, Samples>::IsCloseButton(const DeclarativeUI::SmartComponent* component) const
{
    return component != nullptr && component == mClose;
}

template <class Banks, class Samples>
bool SampleBrowserCore<Banks, Samples>::OpenNavigatorOf(const DeclarativeUI::SmartComponent* component)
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

// ---- Shared operations ----------------------------------------------------------------------------

template <class Banks, class Samples> void SampleBrowserCore<Banks, Samples>::FocusBankList()
{
    if (mBankList != nullptr && !mBankList->hasKeyboardFocus(true) && mBankList->isShowing())
        mBankList->grabKeyboardFocus();
}

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::ShowLoadingFailed(const std::string& reason)
{
    if (mPopup != nullptr)
        SampleBrowserPopup::ShowLoadingFailed(*mPopup, reason);
}

template <class Banks, class Samples>
bool SampleBrowserCore<Banks, Samples>::WritePath(int paramId, const std::string& text)
{
    return Steps::WritePath(GetParameterController(paramId), text, mPopup);
}

template <class Banks, class Samples>
std::vector<std::string> SampleBrowserCore<Banks, Samples>::Extensions() const
{
    return mSampleList != nullptr ? mSampleList->GetExtensions() : Steps::DefaultExtensions();
}

// ---- Imports and removals -------------------------------------------------------------------------

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::ImportLibraryFolder(const std::string& path, bool refresh)
{
    const std::string bank = Steps::ImportUserBank(mSettings, path, Extensions());
    if (bank.empty())
        return; // logged: the new bank could not be made
    SwitchBankList(false, bank);
    if (refresh)
        Reload(true, true);
}

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::ImportLibrarySample(const std::string& path, bool refresh,
                                                            bool select)
{
    // Outside the sound-design mode nothing is copied into a factory bank.
    if (!mSettings.mSoundDesignMode && mShownCategory == mSettings.FactoryCategory())
        SwitchBankList(false, mSettings.mDefaultUserBank);
    const std::filesystem::path copy = Steps::ImportIntoBank(mSettings, path, mShownCategory, mShownBank);
    if (!copy.empty() && select)
        ChooseImported(Folders::ToUtf8(copy));
    if (refresh)
        Reload(false, true);
}

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::AddSamples(const std::string& list)
{
    const std::vector<std::string> pieces = Steps::ListPieces(list, false);
    const bool single = pieces.size() == 1;
    for (const std::string& piece : pieces)
        ImportSample(piece, single, single);
    Reload(false, true);
}

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::ImportMultiple(const std::string& list)
{
    Steps::ForEachImport(
        Steps::ListPieces(list, mStyle.mKeepsEmptyPieces), Extensions(),
        [this](const std::string& folder) { ImportFolder(folder, false); },
        [this](const std::string& file, bool last) { ImportSample(file, false, last); });
    Reload(true, true);
}

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::RemoveLibraryBank(const std::string& name)
{
    const std::filesystem::path folder = Steps::RemoveUserBank(mSettings, name);
    if (folder.empty())
        return;
    if (name == mShownBank)
        LeaveRemovedBank();
    if (name == mLoadedBank)
    {
        mLoadedCategory = mSettings.FactoryCategory();
        mLoadedBank = mSettings.mDefaultBank;
        ForgetLoadedSample();
    }
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kBankRemoved));
    Tell("RemovedFolder", mRemovedFolder, Folders::ToUtf8(folder));
}

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::DeleteSample(const std::string& path)
{
    if (!Folders::RemoveSampleUnder(path, mSettings.RootPath()))
        return;
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kSampleRemoved));
    Tell("RemovedSample", mRemovedSample, path);
}

template <class Banks, class Samples>
void SampleBrowserCore<Banks, Samples>::handleMessage(const juce::Message& message)
{
    const auto* own = dynamic_cast<const SampleBrowserMessage*>(&message);
    if (own == nullptr)
        return;
    GuardedCall(mStyle.mLogPrefix, "handleMessage",
                [&]
                {
                    if (own->GetKind() == SampleBrowserMessage::kBankRemoved)
                        ShowAfterBankRemoval();
                    else if (own->GetKind() == SampleBrowserMessage::kSampleRemoved)
                        Reload(false, true);
                });
}

template class SampleBrowserCore<SampleBankList, SampleList>;
template class SampleBrowserCore<NewSampleBankList, NewSampleList>;

} // namespace Quenmar::JuceQuenmarLib

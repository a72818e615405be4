// Imports into and removals from the samples folder, and the explorer's
// folders, of the sample browser. Copies never overwrite, and nothing
// outside the samples folder is ever written or deleted.

#include <filesystem>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/samples/NewSampleExplorerFile.h"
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

constexpr const char* kLogCategory = "sample";

} // namespace

template <class Form> std::vector<std::string> SampleBrowserOf<Form>::Extensions() const
{
    return mSampleList != nullptr ? mSampleList->GetExtensions() : Steps::DefaultExtensions();
}

template <class Form> void SampleBrowserOf<Form>::ImportFolder(const std::string& path, bool refresh)
{
    if (mExplorerView)
    {
        if (mSampleList != nullptr)
            mSampleList->SetRootFolder(path, refresh, false, false);
        AddExplorerFolder(path);
        mShownBank = path;
        RefreshLists(true, true, false, false);
        return;
    }
    const std::string bank = Steps::ImportUserBank(mSettings, path, Extensions());
    if (bank.empty())
        return; // logged: the new bank could not be made
    SwitchBankList(false, bank);
    if (refresh)
        RefreshLists(true, true, true, false);
}

template <class Form>
void SampleBrowserOf<Form>::ImportSample(const std::string& path, bool refresh, bool select)
{
    if (mExplorerView)
    {
        // The explorer shows folders it does not own: nothing is copied there.
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot import ", Folders::Quoted(Folders::FromUtf8(path)),
                    " while the explorer folders are shown");
        return;
    }
    // Outside the sound-design mode nothing is copied into a factory bank;
    // with no bank shown the file goes where it would from a factory bank.
    const bool intoFactory = !mSettings.mSoundDesignMode && mShownCategory == mSettings.FactoryCategory();
    if (intoFactory || mShownBank.empty())
        SwitchBankList(false, mSettings.mDefaultUserBank);
    const fs::path copy = Steps::ImportIntoBank(mSettings, path, mShownCategory, mShownBank);
    if (!copy.empty() && select)
        SampleChosen(Folders::ToUtf8(copy), false, 0);
    if (refresh)
        RefreshLists(false, true, true, false);
}

template <class Form> void SampleBrowserOf<Form>::AddSamples(const std::string& list)
{
    const std::vector<std::string> pieces = Steps::ListPieces(list, false);
    const bool single = pieces.size() == 1;
    for (const std::string& piece : pieces)
        ImportSample(piece, single, single);
    RefreshLists(false, true, true, false);
}

template <class Form> void SampleBrowserOf<Form>::ImportMultiple(const std::string& list)
{
    Steps::ForEachImport(
        Steps::ListPieces(list, mStyle.mKeepsEmptyPieces), Extensions(),
        [this](const std::string& folder) { ImportFolder(folder, false); },
        [this](const std::string& file, bool last) { ImportSample(file, false, last); });
    RefreshLists(true, true, true, false);
}

template <class Form> fs::path SampleBrowserOf<Form>::ExplorerFile() const
{
    return mSettings.RootPath() / SampleBankList::kExplorerFile;
}

template <class Form> void SampleBrowserOf<Form>::AddExplorerFolder(const std::string& path)
{
    NewSampleExplorerFile::LogFailure(NewSampleExplorerFile::Add(ExplorerFile(), path));
}

template <class Form> void SampleBrowserOf<Form>::RemoveExplorerFolder(const std::string& path)
{
    const NewSampleExplorerFile::Result result = NewSampleExplorerFile::Remove(ExplorerFile(), path);
    NewSampleExplorerFile::LogFailure(result);
    if (result == NewSampleExplorerFile::Result::kChanged)
        Tell("RemovedFolder", mRemovedFolder, path);
}

template <class Form> void SampleBrowserOf<Form>::RemoveBank(const std::string& name)
{
    if (mExplorerView)
    {
        RemoveExplorerFolder(name);
        // The shown folder is cleared when it is the removed one or lies
        // inside it, compared component by component: "/a/Kick" is not
        // inside "/a/Kick 2".
        if (Folders::LiesUnder(Folders::FromUtf8(mShownBank), Folders::FromUtf8(name)))
            mShownBank.clear();
        RefreshLists(true, true, true, false);
        if (mBankList != nullptr && (name == mLoadedBank || mBankList->GetRows().empty()))
            mLoadedBank.clear();
        return;
    }
    // The pop-up removes banks from its user list only.
    if (!Form::kExplorer && (mBankList == nullptr || mBankList != mUserList))
        return;
    RemoveLibraryBank(name);
}

template <class Form> void SampleBrowserOf<Form>::RemoveLibraryBank(const std::string& name)
{
    const fs::path folder = Steps::RemoveUserBank(mSettings, name);
    if (folder.empty())
        return;
    // Only the user bank is gone: a factory bank of the same name stays shown and loaded.
    const std::string user = mSettings.UserCategory();
    if (name == mShownBank && mShownCategory == user)
        LeaveRemovedBank();
    if (name == mLoadedBank && mLoadedCategory == user)
    {
        mLoadedCategory = mSettings.FactoryCategory();
        mLoadedBank = mSettings.mDefaultBank;
        mLoadedSample.clear();
    }
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kBankRemoved));
    Tell("RemovedFolder", mRemovedFolder, Folders::ToUtf8(folder));
}

template <class Form> void SampleBrowserOf<Form>::DeleteSample(const std::string& path)
{
    if (!Folders::RemoveSampleUnder(path, mSettings.RootPath()))
        return;
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kSampleRemoved));
    Tell("RemovedSample", mRemovedSample, path);
}

template <class Form> void SampleBrowserOf<Form>::handleMessage(const juce::Message& message)
{
    const auto* own = dynamic_cast<const SampleBrowserMessage*>(&message);
    if (own == nullptr)
        return;
    Guarded("handleMessage",
            [&]
            {
                if (own->GetKind() == SampleBrowserMessage::kBankRemoved)
                    ShowAfterBankRemoval();
                else if (own->GetKind() == SampleBrowserMessage::kSampleRemoved)
                    RefreshLists(false, true, true, false);
            });
}

template class SampleBrowserOf<SampleBrowserPopupForm>;
template class SampleBrowserOf<SampleBrowserPanelForm>;

} // namespace Quenmar::JuceQuenmarLib

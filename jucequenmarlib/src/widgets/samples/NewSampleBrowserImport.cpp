// Imports into and removals from the samples folder, and the explorer
// folders, of the sample browser panel. Copies never overwrite, and nothing
// outside the samples folder is ever written or deleted.

#include <filesystem>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/samples/NewSampleBrowser.h"
#include "widgets/samples/NewSampleExplorerFile.h"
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

void NewSampleBrowser::ImportFolder(const std::string& path, bool refresh)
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

void NewSampleBrowser::ImportSample(const std::string& path, bool refresh, bool select)
{
    const fs::path source = Folders::FromUtf8(path);
    if (mExplorerView)
    {
        // The explorer shows folders it does not own: nothing is copied there.
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot import ", Folders::Quoted(source),
                    " while the explorer folders are shown");
        return;
    }
    if (!mSettings.mSoundDesignMode && mShownCategory == mSettings.FactoryCategory())
        SwitchBankList(false, mSettings.mDefaultUserBank);
    const fs::path copy = Steps::ImportIntoBank(mSettings, path, mShownCategory, mShownBank);
    if (!copy.empty() && select)
        SampleChosen(Folders::ToUtf8(copy), false, 0);
    if (refresh)
        RefreshLists(false, true, true, false);
}

void NewSampleBrowser::AddSamples(const std::string& list)
{
    const std::vector<std::string> pieces = Steps::ListPieces(list, false);
    const bool single = pieces.size() == 1;
    for (const std::string& piece : pieces)
        ImportSample(piece, single, single);
    RefreshLists(false, true, true, false);
}

void NewSampleBrowser::ImportMultiple(const std::string& list)
{
    Steps::ForEachImport(
        Steps::ListPieces(list, true), Extensions(),
        [this](const std::string& folder) { ImportFolder(folder, false); },
        [this](const std::string& file, bool last) { ImportSample(file, false, last); });
    RefreshLists(true, true, true, false);
}

void NewSampleBrowser::AddExplorerFolder(const std::string& path)
{
    NewSampleExplorerFile::LogFailure(NewSampleExplorerFile::Add(ExplorerFile(), path));
}

void NewSampleBrowser::RemoveExplorerFolder(const std::string& path)
{
    const NewSampleExplorerFile::Result result = NewSampleExplorerFile::Remove(ExplorerFile(), path);
    NewSampleExplorerFile::LogFailure(result);
    if (result == NewSampleExplorerFile::Result::kChanged)
        Fire("RemovedFolder", mRemovedFolder, path);
}

void NewSampleBrowser::RemoveBank(const std::string& name)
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
    const fs::path folder = Steps::RemoveUserBank(mSettings, name);
    if (folder.empty())
        return;
    if (name == mShownBank)
        SwitchBankList(true, mSettings.mDefaultBank);
    if (name == mLoadedBank)
    {
        mLoadedCategory = mSettings.FactoryCategory();
        mLoadedBank = mSettings.mDefaultBank;
        mLoadedSamplePath.clear();
    }
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kBankRemoved));
    Fire("RemovedFolder", mRemovedFolder, Folders::ToUtf8(folder));
}

void NewSampleBrowser::DeleteSample(const std::string& path)
{
    if (!Folders::RemoveSampleUnder(path, mSettings.RootPath()))
        return;
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kSampleRemoved));
    Fire("RemovedSample", mRemovedSample, path);
}

} // namespace Quenmar::JuceQuenmarLib

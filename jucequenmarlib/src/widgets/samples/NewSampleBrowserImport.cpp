// Imports into and removals from the samples folder, and the explorer
// folders, of the sample browser panel. Copies never overwrite, and nothing
// outside the samples folder is ever written or deleted.

#include <filesystem>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/samples/NewSampleBrowser.h"
#include "widgets/samples/NewSampleExplorerFile.h"
#include "widgets/samples/SampleBrowserFolders.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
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
    ImportLibraryFolder(path, refresh);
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
    ImportLibrarySample(path, refresh, select);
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
        Tell("RemovedFolder", mRemovedFolder, path);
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
    RemoveLibraryBank(name);
}

} // namespace Quenmar::JuceQuenmarLib

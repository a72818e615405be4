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

std::vector<std::string> Pieces(const std::string& list, bool keepEmpty)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= list.size())
    {
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (keepEmpty || end > start)
            pieces.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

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
    const std::vector<std::string> extensions =
        mSampleList != nullptr ? mSampleList->GetExtensions() : std::vector<std::string>{".wav"};
    const fs::path users = mSettings.RootPath() / Folders::FromUtf8(mSettings.UserCategory());
    const fs::path bank = Folders::ImportUserBank(path, users, extensions);
    if (bank.empty())
        return; // logged: the new bank could not be made
    SwitchBankList(false, bank.filename().u8string());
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
    const fs::path target = ShownBankFolder(mShownBank);
    if (!Folders::IsSingleName(mShownBank) || source.filename().empty() ||
        !Folders::LiesUnder(target, mSettings.RootPath()))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot import ", Folders::Quoted(source), " into bank ",
                    mShownBank, ": not a bank of the sample folder");
        return;
    }
    const fs::path copy = Folders::ImportFile(source, target);
    if (!copy.empty() && select)
        SampleChosen(Folders::ToUtf8(copy), false, 0);
    if (refresh)
        RefreshLists(false, true, true, false);
}

void NewSampleBrowser::AddSamples(const std::string& list)
{
    const std::vector<std::string> pieces = Pieces(list, false);
    const bool single = pieces.size() == 1;
    for (const std::string& piece : pieces)
        ImportSample(piece, single, single);
    RefreshLists(false, true, true, false);
}

void NewSampleBrowser::ImportMultiple(const std::string& list)
{
    const std::vector<std::string> pieces = Pieces(list, true);
    const std::vector<std::string> extensions =
        mSampleList != nullptr ? mSampleList->GetExtensions() : std::vector<std::string>{".wav"};
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        const fs::path piece = Folders::FromUtf8(pieces[i]);
        std::error_code error;
        if (pieces[i].empty())
            continue;
        if (fs::is_directory(piece, error))
            ImportFolder(pieces[i], false);
        else if (fs::is_regular_file(piece, error) && Folders::IsAccepted(piece, extensions))
            ImportSample(pieces[i], false, i + 1 == pieces.size());
    }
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
    if (!Folders::IsSingleName(name))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Refused to delete bank ", name, ": not a bank name");
        return;
    }
    const fs::path folder =
        mSettings.RootPath() / Folders::FromUtf8(mSettings.UserCategory()) / Folders::FromUtf8(name);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error)) || !Folders::RemoveTree(folder))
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

// Downloading and installing packs through a fake installer service that
// copies fixture pack folders: a good pack is installed and joins the
// database; a tampered pack, hostile layouts and links are refused before
// anything is copied, and nothing outside the pack's own files changes.
#include "StoreTestSupport.h"

#include "basictools/tests/SingletonLogCapture.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "SoundStore/PackDescription.h"
#include "SoundStore/PackManifest.h"
#include "../Preset/QuietPresetManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

using namespace SoundStoreTest;

namespace
{
constexpr std::int32_t kPackId = 1001;
const std::string kPackName = "Neon Pads";

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path.string(), std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WritePreset(const fs::path& path, const std::string& name)
{
    PresetData preset;
    preset.mId = PresetDataId(kPackName, name, "Pad", "Pell Ashwyne");
    preset.mId.mIsFactory = true;
    preset.mId.mInstrumentId = kProductInstrumentId;
    preset.mParams["Filter_Cutoff"] = 0.5f;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(PresetData::WritePresetFile(path, preset));
}

/// Lists every regular file below `folder` with its SHA-256 in the manifest, signed with the test key.
void WriteManifest(const fs::path& folder)
{
    nlohmann::json files = nlohmann::json::object();
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (fs::is_regular_file(entry.path()) && entry.path().filename() != PackManifest::kFileName &&
            entry.path().filename() != PackSignature::kFileName)
            files[entry.path().lexically_relative(folder).generic_string()] =
                FileSha256(entry.path().string());
    const std::string manifest = nlohmann::json{{"files", files}}.dump();
    WriteBytes(folder / PackManifest::kFileName, manifest);
    WriteBytes(folder / PackSignature::kFileName, SignWithTestKey(manifest));
}

/// Every file below a folder with its bytes (the preset database's own files left out).
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.path().filename().string().rfind("db.db3", 0) == 0)
            continue;
        files[entry.path().string()] =
            fs::is_regular_file(entry.path()) ? ReadBytes(entry.path()) : "<folder>";
    }
    return files;
}
} // namespace

class PackInstallTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        PurchasableContent item = Item(kPackId, kPackName);
        Sync({item});
        mController->SetOwnedProducts({kPackId});
        mController->OnStoreShown(true);
        // The user's own presets and samples, which no pack may touch.
        WriteBytes(Presets() / "Tarvex3" / "User" / "My Bank" / "Mine", "user preset");
        WriteBytes(Samples() / "kick.wav", "user sample");
        mService.mPackFolders[kPackId] = ServedPack();
        BuildPack(ServedPack());
    }

    fs::path ServedPack() const { return Root() / "served" / std::to_string(kPackId); }

    void BuildPack(const fs::path& folder)
    {
        WritePreset(folder / "Presets" / "Tarvex3" / "Factory" / kPackName / "Glass", "Glass");
        WritePreset(folder / "Presets" / "Tarvex3" / "Factory" / kPackName / "Mist", "Mist");
        WriteBytes(folder / "Presets" / PackDescriptionFileName(kPackId), "{\"version\":\"1.0\"}");
        WriteBytes(folder / "Samples" / "Neon" / "pad.wav", "RIFF pad");
        WriteBytes(folder / "Shared" / "Neon" / "notes.txt", "shared notes");
        WriteManifest(folder);
    }

    /// Downloads the pack and lets the install queue install it.
    bool DownloadAndInstall()
    {
        EXPECT_TRUE(mController->DownloadPack(kPackId));
        mController->OnPackDownloadDone(kPackId, true, "");
        EXPECT_TRUE(mController->InstallNextQueuedPack());
        return mController->IsPackInstalled(kPackId);
    }
};

TEST_F(PackInstallTest, AnOwnedDownloadIsInstalledByTheQueueTimer)
{
    StoreTimers& timers = mController->GetTimers();
    ASSERT_TRUE(mController->DownloadPack(kPackId));
    mController->OnPackDownloadDone(kPackId, true, "");
    EXPECT_EQ(timers.GetPeriod(SoundStoreController::kTimerInstallQueue), 50);
    timers.Advance(49);
    EXPECT_FALSE(mController->IsPackInstalled(kPackId));
    timers.Advance(1);
    EXPECT_TRUE(mController->IsPackInstalled(kPackId));
    EXPECT_FALSE(timers.IsRunning(SoundStoreController::kTimerInstallQueue)) << "the queue is empty";
}

TEST_F(PackInstallTest, WhatAKilledInstallationLeftIsRemovedAtTheNextStart)
{
    ASSERT_TRUE(DownloadAndInstall());
    const fs::path bank = Presets() / "Tarvex3" / "Factory" / kPackName;
    // A copy killed before its rename leaves its file beside the target, named as the copy names it.
    const fs::path leftovers[] = {bank / "Glass.partial-a1B2c3", bank / "Nova.partial-ZZZZZZ",
                                  Samples() / "Neon" / "pad.wav.partial-000000",
                                  Shared() / "Neon" / "notes.txt.partial-Qw3rty"};
    for (const fs::path& leftover : leftovers)
        WriteBytes(leftover, "half a copy");
    // Names that only look alike, a folder and a link stay: the installer makes none of them.
    const fs::path kept[] = {bank / "Glass.partial-abc",    bank / "Glass.partial-abcdefg",
                             bank / "Glass.partial-ab_cd!", bank / "Glass.partial_a1B2c3",
                             Samples() / "partial-a1B2c3",  Samples() / "Neon" / "take.partial-a1B2c3.wav"};
    for (const fs::path& file : kept)
        WriteBytes(file, "the user's");
    fs::create_directories(Samples() / "Drums.partial-a1B2c3");
    fs::create_symlink(Samples() / "kick.wav", Samples() / "kick.wav.partial-a1B2c3");
    const auto destinations = [this]
    {
        std::map<std::string, std::string> files;
        for (const fs::path& folder : {Presets(), Samples(), Shared()})
            files.merge(Snapshot(folder));
        return files;
    };
    const std::map<std::string, std::string> before = destinations();

    Start();
    for (const fs::path& leftover : leftovers)
        EXPECT_FALSE(fs::exists(fs::symlink_status(leftover))) << leftover;
    std::map<std::string, std::string> expected = before;
    for (const fs::path& leftover : leftovers)
        expected.erase(leftover.string());
    EXPECT_EQ(destinations(), expected) << "the installed pack, the user's files and the look-alikes stay";
    EXPECT_TRUE(fs::is_symlink(Samples() / "kick.wav.partial-a1B2c3"));
}

TEST_F(PackInstallTest, AGoodPackIsInstalledAndJoinsTheDatabase)
{
    ASSERT_TRUE(DownloadAndInstall());
    ASSERT_EQ(mService.mDownloads.size(), 1u);
    EXPECT_EQ(mService.mDownloads[0].mKind, "");
    EXPECT_EQ(mService.mDownloads[0].mDestination, mController->GetTemporaryFolder() + "/1001");
    EXPECT_TRUE(fs::is_regular_file(Presets() / "Tarvex3" / "Factory" / kPackName / "Glass"));
    EXPECT_EQ(ReadBytes(Samples() / "Neon" / "pad.wav"), "RIFF pad");
    EXPECT_EQ(ReadBytes(Shared() / "Neon" / "notes.txt"), "shared notes");
    EXPECT_EQ(ReadBytes(Presets() / "Tarvex3" / "User" / "My Bank" / "Mine"), "user preset");
    EXPECT_EQ(ReadBytes(Samples() / "kick.wav"), "user sample");
    // The download's pack folders are gone; the installed description lists what it wrote.
    EXPECT_FALSE(fs::exists(fs::path(mController->GetPackDownloadFolder(kPackId)) / "Presets"));
    PresetPackDescription installed;
    ASSERT_TRUE(installed.Read((Presets() / "1001.json").string()));
    EXPECT_EQ(installed.mVersion, "1.0");
    EXPECT_EQ(installed.mFiles.size(), 5u);
    EXPECT_EQ(Rows(Db(), "SELECT COUNT(*) FROM Preset_Id p JOIN Packs k ON k.key_id = p.pack WHERE k.name = "
                         "'Neon Pads' AND p.hide_in_browser = 0"),
              (std::vector<std::string>{"2"}));
    EXPECT_EQ(mController->GetPackState(kPackId), PackState::Installed);

    // A new version of the same pack replaces the files it wrote before.
    BuildPack(ServedPack());
    WriteBytes(ServedPack() / "Samples" / "Neon" / "pad.wav", "RIFF pad v2");
    WriteManifest(ServedPack());
    mService.DownloadPresetPack(kPackId, mController->GetPackDownloadFolder(kPackId), "");
    PackInstaller installer(TestDestinations(Presets(), Samples(), Shared()));
    const PackInstallOutcome again = installer.Install(kPackId, mController->GetPackDownloadFolder(kPackId));
    EXPECT_TRUE(again.mInstalled) << again.mProblem;
    EXPECT_EQ(ReadBytes(Samples() / "Neon" / "pad.wav"), "RIFF pad v2");
}

TEST_F(PackInstallTest, DownloadedPreviewsAreListedOnlyWhileTheStoreIsOpen)
{
    EXPECT_TRUE(mController->DownloadPack(kPackId));
    mController->OnPackDownloadDone(kPackId, true, "presets");
    const std::string hidden = "SELECT COUNT(*) FROM Preset_Id pi WHERE ";
    EXPECT_EQ(Rows(Db(), hidden + "pi.hide_in_browser = 1"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Rows(Db(), hidden + mController->GetVisibilityCondition(0)), (std::vector<std::string>{"2"}));
    mController->OnStoreShown(false);
    mController->GetTimers().Advance(SoundStoreController::kCloseMs);
    EXPECT_EQ(Rows(Db(), hidden + mController->GetVisibilityCondition(0)), (std::vector<std::string>{"0"}));
}

TEST_F(PackInstallTest, ATemporaryFolderThatCannotBeReadHidesThePreviewsAndIsLogged)
{
    EXPECT_TRUE(mController->DownloadPack(kPackId));
    mController->OnPackDownloadDone(kPackId, true, "presets");
    // The folder was replaced by a link to itself: its status cannot be read.
    const fs::path folder = mController->GetTemporaryFolder();
    fs::remove_all(folder);
    fs::create_symlink(folder.filename(), folder);
    StoreLogCapture log;
    EXPECT_EQ(Rows(Db(), "SELECT COUNT(*) FROM Preset_Id pi WHERE " + mController->GetVisibilityCondition(0)),
              (std::vector<std::string>{"0"}));
    EXPECT_EQ(log.Count("SoundStoreController: temporary directory error: "), 1u) << log.All();
    fs::remove(folder);
}

TEST_F(PackInstallTest, ATamperedPackIsRefusedWhole)
{
    const std::map<std::string, std::string> before = Snapshot(Presets());
    const std::map<std::string, std::string> samplesBefore = Snapshot(Samples());
    // One byte differs from what the manifest says.
    const fs::path sample = ServedPack() / "Samples" / "Neon" / "pad.wav";
    WriteBytes(sample, "RIFF paD");
    StoreLogCapture log;
    EXPECT_FALSE(DownloadAndInstall());
    EXPECT_EQ(log.Count("checksum mismatch: Samples/Neon/pad.wav"), 1u);
    EXPECT_EQ(Snapshot(Presets()), before);
    EXPECT_EQ(Snapshot(Samples()), samplesBefore);
    EXPECT_NE(mController->GetPackState(kPackId), PackState::Installed);
}

TEST_F(PackInstallTest, OnlyAManifestSignedWithTheTrustedKeyIsBelieved)
{
    const fs::path manifest = ServedPack() / PackManifest::kFileName;
    const fs::path signature = ServedPack() / PackSignature::kFileName;
    struct Case
    {
        const char* mName;
        std::function<void()> mSpoil;
        const char* mProblem;
    };
    const Case cases[] = {
        {"files and manifest rewritten together",
         [&]
         {
             const std::string old = ReadBytes(signature);
             WriteBytes(ServedPack() / "Samples" / "Neon" / "pad.wav", "RIFF evil");
             WriteManifest(ServedPack());
             WriteBytes(signature, old);
         },
         "the manifest signature is not valid"},
        {"no signature", [&] { fs::remove(signature); }, "the manifest is not signed"},
        {"a signature of other bytes", [&] { WriteBytes(signature, SignWithTestKey("other")); },
         "the manifest signature is not valid"},
        {"a cut signature", [&] { WriteBytes(signature, ReadBytes(signature).substr(1)); },
         "the manifest signature is not valid"},
        {"a signature that is a link",
         [&]
         {
             const fs::path real = Root() / "real.sig";
             fs::rename(signature, real);
             fs::create_symlink(real, signature);
         },
         "the manifest is not signed"},
    };
    const std::map<std::string, std::string> presetsBefore = Snapshot(Presets());
    const std::map<std::string, std::string> samplesBefore = Snapshot(Samples());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        BuildPack(ServedPack());
        c.mSpoil();
        StoreLogCapture log;
        EXPECT_FALSE(DownloadAndInstall());
        EXPECT_EQ(log.Count(c.mProblem), 1u);
        EXPECT_EQ(Snapshot(Presets()), presetsBefore);
        EXPECT_EQ(Snapshot(Samples()), samplesBefore);
        const std::vector<StoreMessage> messages = mController->TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.front().mText, SoundStoreController::kInstallErrorText);
    }
    // The plug-in itself trusts only the maker's key, not the tests' one.
    fs::remove(signature);
    BuildPack(ServedPack());
    mService.DownloadPresetPack(kPackId, mController->GetPackDownloadFolder(kPackId), "");
    const PackInstallOutcome outcome =
        PackInstaller({Presets().string(), Samples().string(), Shared().string()})
            .Install(kPackId, mController->GetPackDownloadFolder(kPackId));
    EXPECT_FALSE(outcome.mInstalled);
    EXPECT_NE(outcome.mProblem.find("the manifest signature is not valid"), std::string::npos)
        << outcome.mProblem;
}

TEST_F(PackInstallTest, HostileLayoutsAreRefusedBeforeAnythingIsCopied)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(const fs::path& pack, const fs::path& presets)> mArrange;
        const char* mProblem;
    };
    const std::vector<Case> cases = {
        {"a file in place of the user's folder",
         [](const fs::path& pack, const fs::path&)
         { WriteBytes(pack / "Presets" / "Tarvex3" / "User", "x"); },
         "would replace what is not a plain file"},
        {"a user's preset overwritten",
         [](const fs::path& pack, const fs::path&)
         { WriteBytes(pack / "Presets" / "Tarvex3" / "User" / "My Bank" / "Mine", "pack's"); },
         "would replace a file the pack does not own"},
        {"a link inside the pack",
         [](const fs::path& pack, const fs::path& presets)
         { fs::create_symlink(presets / "Tarvex3", pack / "Presets" / "Tarvex3" / "Factory" / "link"); },
         "not a plain file"},
        {"a link at the destination",
         [](const fs::path&, const fs::path& presets)
         {
             fs::create_directories(presets / "Elsewhere");
             fs::create_directories(presets / "Tarvex3" / "Factory");
             fs::create_directory_symlink(presets / "Elsewhere", presets / "Tarvex3" / "Factory" / kPackName);
         },
         "would replace what is not a folder"},
        {"an unlisted file",
         [](const fs::path& pack, const fs::path&) { WriteBytes(pack / "Shared" / "extra", "x"); },
         "not in the manifest"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        fs::remove_all(ServedPack());
        fs::remove_all(Presets() / "Tarvex3" / "Factory");
        fs::remove_all(Presets() / "Elsewhere");
        fs::remove(Presets() / "1001.json");
        BuildPack(ServedPack());
        c.mArrange(ServedPack(), Presets());
        if (std::string(c.mProblem) != "not in the manifest")
            WriteManifest(ServedPack());
        const std::map<std::string, std::string> presetsBefore = Snapshot(Presets());
        const std::map<std::string, std::string> samplesBefore = Snapshot(Samples());
        const std::map<std::string, std::string> sharedBefore = Snapshot(Shared());
        StoreLogCapture log;
        EXPECT_FALSE(DownloadAndInstall());
        EXPECT_EQ(log.Count(c.mProblem), 1u);
        EXPECT_EQ(Snapshot(Presets()), presetsBefore);
        EXPECT_EQ(Snapshot(Samples()), samplesBefore);
        EXPECT_EQ(Snapshot(Shared()), sharedBefore);
    }
}

TEST_F(PackInstallTest, ADownloadThatIsALinkIsNeitherInstalledNorEmptied)
{
    // The service left a link where the pack's folder belongs, to a folder
    // that happens to hold a whole, valid pack.
    ASSERT_TRUE(mController->DownloadPack(kPackId));
    const fs::path download = mController->GetPackDownloadFolder(kPackId);
    const fs::path elsewhere = Root() / "elsewhere";
    fs::rename(download, elsewhere);
    fs::create_directory_symlink(elsewhere, download);
    const std::map<std::string, std::string> elsewhereBefore = Snapshot(elsewhere);
    const std::map<std::string, std::string> presetsBefore = Snapshot(Presets());

    PackInstaller installer(TestDestinations(Presets(), Samples(), Shared()));
    const PackInstallOutcome outcome = installer.Install(kPackId, download.string());
    EXPECT_FALSE(outcome.mInstalled);
    EXPECT_NE(outcome.mProblem.find("not a plain folder"), std::string::npos) << outcome.mProblem;
    EXPECT_EQ(Snapshot(elsewhere), elsewhereBefore);
    EXPECT_EQ(Snapshot(Presets()), presetsBefore);

    // Taking the store down removes its folder and the link, not the target.
    const fs::path temporary = mController->GetTemporaryFolder();
    mController.reset();
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(Snapshot(elsewhere), elsewhereBefore);
}

TEST_F(PackInstallTest, TheTemporaryFolderIsPrivateAndRequired)
{
    struct stat status
    {
    };
    ASSERT_EQ(::stat(mController->GetTemporaryFolder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(fs::path(mController->GetTemporaryFolder()).parent_path(), Root() / "work");

    // Without a folder to make it in, nothing is asked of the service, and the
    // owned pack does not show a download that never started.
    SoundStoreController homeless((Root() / "other.db3").string(), nullptr, {"Tarvex3"}, kInstrument,
                                  &mService, {Presets().string(), Samples().string(), Shared().string()}, "");
    homeless.Init(false);
    PurchasableCatalogue catalogue(kProductText, InstrumentName);
    catalogue.OnContentReply(true, {Item(kPackId, kPackName)});
    homeless.SyncPurchasablePacks(catalogue.ConvertContent());
    homeless.SetOwnedProducts({kPackId});
    homeless.OnStoreShown(true);
    ASSERT_EQ(homeless.GetPackState(kPackId), PackState::Owned);
    mService.mDownloads.clear();
    StoreLogCapture log;
    EXPECT_FALSE(homeless.DownloadPack(kPackId));
    EXPECT_EQ(log.Count("Can't download pack \"Neon Pads\": no temporary folder"), 1u);
    EXPECT_TRUE(mService.mDownloads.empty());
    EXPECT_TRUE(homeless.GetTemporaryFolder().empty());
    EXPECT_EQ(homeless.GetPackState(kPackId), PackState::Owned);
    EXPECT_FALSE(homeless.IsPackDownloading(kPackId));
}

TEST_F(PackInstallTest, ADownloadItCannotAskForNamesEveryReasonAndSendsNothing)
{
    // A store built without the service that downloads for it.
    SoundStoreController unserved((Root() / "unserved.db3").string(), nullptr, {"Tarvex3"}, kInstrument,
                                  nullptr, {Presets().string(), Samples().string(), Shared().string()}, "");
    unserved.Init(false);
    StoreLogCapture log;
    EXPECT_FALSE(unserved.DownloadPack(0));
    EXPECT_EQ(
        log.Count("Can't download pack \"\" product id 0 : - bad product id - bad name - no preset manager"),
        1u);
    EXPECT_FALSE(mController->DownloadPack(0));
    EXPECT_EQ(log.Count("Can't download pack \"\" product id 0 : - bad product id - bad name"), 2u);
    EXPECT_TRUE(mService.mDownloads.empty());
}

TEST_F(PackInstallTest, AFolderTheScanCannotReadStopsTheScanNotTheStore)
{
    // A link that points at itself makes the preset scan raise a file-system error.
    const struct
    {
        const char* mWhere;
        bool mInDownload;
    } cases[] = {{"in the download", true}, {"in the preset folder", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhere);
        fs::remove_all(Presets() / "Tarvex3" / "Factory");
        fs::remove(Presets() / PackDescriptionFileName(kPackId));
        BuildPack(ServedPack());
        const fs::path loop = c.mInDownload ? ServedPack() / "Presets" / "Tarvex3" / "Factory" / "Loop"
                                            : Presets() / "Tarvex3" / "User" / "Loop";
        fs::create_symlink(loop.filename(), loop);
        StoreLogCapture log;
        ASSERT_TRUE(mController->DownloadPack(kPackId));
        EXPECT_NO_THROW(mController->OnPackDownloadDone(kPackId, true, ""));
        EXPECT_NO_THROW(mController->InstallNextQueuedPack());
        EXPECT_EQ(log.Count("Error when adding presets from downloaded pack:"), 1u);
        EXPECT_FALSE(mController->IsPackDownloading(kPackId)) << "the report and the installation went on";
        fs::remove(loop);
    }
}

TEST_F(PackInstallTest, APackInstalledWhileTheStoreIsClosedIsListedByTheBrowser)
{
    ASSERT_TRUE(mController->DownloadPack(kPackId));
    mController->OnStoreShown(false);
    mController->GetTimers().Advance(SoundStoreController::kCloseMs);
    ASSERT_FALSE(mController->IsStoreOpen());
    const auto listed = [this]
    {
        std::vector<std::string> names;
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            names.push_back(row.mId.mName);
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_TRUE(listed().empty());
    mController->OnPackDownloadDone(kPackId, true, "");
    EXPECT_TRUE(listed().empty()) << "the download's presets are hidden";
    ASSERT_TRUE(mController->InstallNextQueuedPack());
    ASSERT_TRUE(mController->IsPackInstalled(kPackId));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Glass", "Mist"}));
}

TEST_F(PackInstallTest, InstalledTestsNeverDelete)
{
    WriteBytes(Presets() / "1001.json", "{\"version\":\"1.0\"}");
    // No preset of the pack is in the database: not installed, but the file stays.
    EXPECT_FALSE(mController->IsPackInstalled(kPackId));
    EXPECT_TRUE(fs::exists(Presets() / "1001.json"));
}

TEST_F(PackInstallTest, InstallingTheCurrentPackDropsAStaleInstalledMark)
{
    // The pack's first download fails: it is selected again, with nothing on disk.
    mService.mPackFolders.erase(kPackId);
    mController->SelectPack(StoreList::AllPacks, kPackName);
    ASSERT_EQ(mController->GetPackStep(), PackStep::Downloading);
    mController->OnPackDownloadDone(kPackId, false, "");
    ASSERT_EQ(mController->GetPackStep(), PackStep::Selected);
    // An installation's mark whose presets are gone from the database.
    const fs::path mark = Presets() / PackDescriptionFileName(kPackId);
    WriteBytes(mark, "{\"version\":\"0.9\"}");
    ASSERT_FALSE(mController->IsPackInstalled(kPackId));

    mService.mDownloads.clear();
    mService.mPackFolders[kPackId] = ServedPack();
    mController->InstallCurrentPack();
    ASSERT_EQ(mService.mDownloads.size(), 1u) << "the download starts again";
    EXPECT_FALSE(fs::exists(mark)) << "the stale mark is deleted before the download";

    // The download arrives and the pack is installed: its files are copied, its mark is its own.
    mController->OnPackDownloadDone(kPackId, true, "");
    EXPECT_TRUE(mController->IsPackInstalled(kPackId));
    EXPECT_EQ(mController->GetPackStep(), PackStep::Installed);
    EXPECT_TRUE(fs::exists(Presets() / "Tarvex3" / "Factory" / kPackName / "Glass"));
    EXPECT_NE(ReadBytes(mark).find("\"version\":\"1.0\""), std::string::npos) << ReadBytes(mark);
}

TEST_F(PackInstallTest, InstallingAnotherPackDropsAStaleInstalledMarkBeforeItsDownload)
{
    // An installation's mark whose presets are gone from the database; the pack is not the current one.
    const fs::path mark = Presets() / PackDescriptionFileName(kPackId);
    WriteBytes(mark, "{\"version\":\"0.9\"}");
    ASSERT_FALSE(mController->IsPackInstalled(kPackId));

    // The grid's download button: installing a pack that is not there downloads it first.
    EXPECT_FALSE(mController->InstallPack(kPackId));
    ASSERT_EQ(mService.mDownloads.size(), 1u);
    EXPECT_FALSE(fs::exists(mark)) << "the stale mark is deleted before the download";

    // The downloaded presets reach the database hidden; the queue then installs the pack for real.
    mController->OnPackDownloadDone(kPackId, true, "");
    EXPECT_TRUE(mController->InstallNextQueuedPack());
    EXPECT_TRUE(mController->IsPackInstalled(kPackId));
    EXPECT_TRUE(fs::exists(Presets() / "Tarvex3" / "Factory" / kPackName / "Glass"));
    EXPECT_NE(ReadBytes(mark).find("\"version\":\"1.0\""), std::string::npos) << ReadBytes(mark);
}

TEST_F(PackInstallTest, SelectingAnInstalledPackRemovesItsDownloadedCopy)
{
    ASSERT_TRUE(DownloadAndInstall());
    // A full copy of the installed pack arrives again; the queue has nothing to install.
    ASSERT_TRUE(mController->DownloadPack(kPackId));
    mController->OnPackDownloadDone(kPackId, true, "");
    mController->InstallNextQueuedPack();
    const fs::path download = mController->GetPackDownloadFolder(kPackId);
    ASSERT_TRUE(fs::exists(download / "Presets"));

    mController->SelectPack(StoreList::AllPacks, kPackName);
    EXPECT_EQ(mController->GetPackStep(), PackStep::Installed);
    for (const char* folder : {"Presets", "Samples", "Shared"})
        EXPECT_FALSE(fs::exists(download / folder)) << folder;
    // The installed pack itself is left as it was.
    EXPECT_TRUE(mController->IsPackInstalled(kPackId));
    EXPECT_EQ(ReadBytes(Presets() / "Tarvex3" / "Factory" / kPackName / "Glass").empty(), false);
    EXPECT_EQ(ReadBytes(Samples() / "Neon" / "pad.wav"), "RIFF pad");
}

TEST_F(PackInstallTest, PresetsUnderAnOldInstrumentNameJoinTheInstrumentsFolder)
{
    struct Case
    {
        const char* mGlassFolder;
        const char* mMistFolder;
    };
    const Case cases[] = {
        {"Tarvex2", "Tarvex2"}, // the old name alone
        {"Tarvex2", "Tarvex3"}, // beside the instrument's own folder
        {"Tarvex", "Tarvex V"}, // two old names of one instrument
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.mGlassFolder) + "+" + c.mMistFolder;
        SCOPED_TRACE(name);
        const fs::path pack = Root() / "layouts" / name;
        const fs::path bank = fs::path("Factory") / kPackName;
        WritePreset(pack / "Presets" / c.mGlassFolder / bank / "Glass", "Glass");
        WritePreset(pack / "Presets" / c.mMistFolder / bank / "Mist", "Mist");
        WriteBytes(pack / "Presets" / PackDescriptionFileName(kPackId), "{\"version\":\"1.0\"}");
        WriteManifest(pack);
        const fs::path installed = Root() / "installed" / name;
        WriteBytes(installed / "Presets" / "Tarvex3" / "User" / "Mine", "user preset");
        fs::create_directories(installed / "Samples");
        fs::create_directories(installed / "Shared");

        PackInstaller installer(
            TestDestinations(installed / "Presets", installed / "Samples", installed / "Shared"));
        const PackInstallOutcome outcome = installer.Install(kPackId, pack.string());
        EXPECT_TRUE(outcome.mInstalled) << outcome.mProblem;
        for (const char* preset : {"Glass", "Mist"})
            EXPECT_TRUE(fs::is_regular_file(installed / "Presets" / "Tarvex3" / bank / preset)) << preset;
        for (const char* old : {"Tarvex", "Tarvex V", "Tarvex2"})
            EXPECT_FALSE(fs::exists(installed / "Presets" / old)) << old;
        EXPECT_EQ(ReadBytes(installed / "Presets" / "Tarvex3" / "User" / "Mine"), "user preset");
        EXPECT_TRUE(fs::is_regular_file(installed / "Presets" / PackDescriptionFileName(kPackId)));
    }
}

TEST_F(PackInstallTest, AnInstallationThatFailsHalfWayLeavesThePackToInstallAgain)
{
    // A sample whose name leaves no room for the name its copy is written
    // under fails after the presets were copied.
    constexpr std::size_t kLongName = 250;
    WriteBytes(ServedPack() / "Samples" / "Neon" / std::string(kLongName, 'a'), "RIFF long");
    WriteManifest(ServedPack());
    EXPECT_FALSE(DownloadAndInstall());
    EXPECT_TRUE(fs::is_regular_file(Presets() / "Tarvex3" / "Factory" / kPackName / "Glass"));
    EXPECT_FALSE(fs::exists(Presets() / PackDescriptionFileName(kPackId))) << "no installed mark";
    EXPECT_EQ(mController->GetPackState(kPackId), PackState::Owned);

    // On its page the pack waits to be installed; its download is kept for that.
    mController->SelectPack(StoreList::AllPacks, kPackName);
    EXPECT_EQ(mController->GetPackStep(), PackStep::ReadyToInstall);
    const fs::path download = mController->GetPackDownloadFolder(kPackId);
    for (const char* folder : {"Presets", "Samples", "Shared"})
        EXPECT_TRUE(fs::exists(download / folder)) << folder;
    EXPECT_EQ(ReadBytes(Samples() / "kick.wav"), "user sample");
}

TEST(PackManifestTest, Sha256AndPaths)
{
    Quenmar::Testing::TempFolder folder;
    const fs::path root(folder.String());
    const fs::path file = root / "abc";
    WriteBytes(file, "abc");
    EXPECT_EQ(FileSha256(file.string()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    fs::create_symlink(file, root / "link");
    EXPECT_EQ(FileSha256((root / "link").string()), "");
    for (const char* bad : {"", "/abs", "a/../b", "..", "./a", "a//b", "a\\b", "a/", "a\nb"})
        EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
    EXPECT_TRUE(IsSafeRelativePath("Presets/Tarvex3/Factory/Neon Pads/Glass"));
}

namespace
{
/// Keeps the usage events the store reports.
class UsageRecorder : public Testing::QuietPresetManager
{
public:
    void AddUsageEventWithContent(const std::string& category, const std::string& event,
                                  const nlohmann::json& content, int revision) override
    {
        mEvents.push_back(category + "/" + event + "/" + std::to_string(revision) + "/" + content.dump());
    }
    std::vector<std::string> mEvents;
};
} // namespace

class PackInstallUsageTest : public PackInstallTest
{
protected:
    void SetUp() override
    {
        mManager = &mUsage;
        PackInstallTest::SetUp();
        mUsage.mEvents.clear();
    }
    /// The installation's own events, in order.
    std::vector<std::string> InstallEvents() const
    {
        std::vector<std::string> found;
        for (const std::string& event : mUsage.mEvents)
            if (event.find("Install") != std::string::npos)
                found.push_back(event);
        return found;
    }
    UsageRecorder mUsage;
};

TEST_F(PackInstallUsageTest, AnInstalledPackIsReported)
{
    StoreLogCapture log;
    ASSERT_TRUE(DownloadAndInstall());
    EXPECT_EQ(InstallEvents(), (std::vector<std::string>{"Store/Install Pack/1/\"Neon Pads\""}));
    EXPECT_EQ(log.Count("[SoundStore] Install pack Neon Pads starting..."), 1u);
    EXPECT_EQ(log.Count("[SoundStore] Install pack Neon PadsOK"), 1u);
}

TEST_F(PackInstallUsageTest, AnInstallationIsTimed)
{
    Quenmar::Testing::SingletonLogCapture timings{"LogInRelease 1\ntiming info\n"};
    const auto timed = [&timings](const std::string& label)
    {
        std::size_t count = 0;
        for (const std::string& message : timings.Messages())
            count += message.rfind(label + " : ", 0) == 0 ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(DownloadAndInstall());
    EXPECT_EQ(timed("[SoundStore] InstallPack"), 1u) << "one stopwatch line for the one installation";
    // The download's presets join the database hidden, then again from where they were installed.
    EXPECT_EQ(timed("[SoundStore] AddPackPresetsToDB 1001"), 2u);
    EXPECT_EQ(timed("[SoundStore] Processing Files 1001"), 2u);
    mController->InstallCurrentPack();
    EXPECT_EQ(timed("[SoundStore] InstallCurrentPack"), 1u);
}

TEST_F(PackInstallUsageTest, AFailedInstallationIsReportedAsAnError)
{
    WriteBytes(ServedPack() / "Samples" / "Neon" / "pad.wav", "RIFF paD");
    StoreLogCapture log;
    EXPECT_FALSE(DownloadAndInstall());
    EXPECT_EQ(InstallEvents(), (std::vector<std::string>{"Store/Error Installing/1/\"Neon Pads\""}));
    EXPECT_EQ(log.Count("[SoundStore] Install pack Neon PadsNOK"), 1u);
}

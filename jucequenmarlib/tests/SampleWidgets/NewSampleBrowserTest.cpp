// The sample browser panel and its lists built by the real node builder over
// a sample folder the tests lay out: the parameters' roles, what the lists
// show, where a stored path is shown, importing by copy, removing, the
// explorer folder file, and what never reaches outside the sample folder.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "SampleWidgetsTestSupport.h"
#include "widgets/samples/SampleBankList.h"
#include "widgets/samples/SampleBrowser.h"
#include "widgets/samples/NewSampleExplorerFile.h"
#include "widgets/samples/SampleList.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleFolderExplorer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;
namespace Folders = SampleBrowserFolders;

constexpr int kPathId = 11;
constexpr int kSecondPathId = 12;
constexpr int kSlotId = 20;
constexpr int kCueId = 21;

std::vector<std::string> Labels(const SampleBrowserList& list)
{
    std::vector<std::string> labels;
    for (const SampleBrowserItem* row : list.GetRows())
        labels.push_back(row->GetLabel());
    return labels;
}

/// What a sample list tells its owner, one line per call.
struct SampleOwnerRecorder : SampleList::Owner
{
    void FocusBankList() override { calls.push_back("focus"); }
    void SampleChosen(const std::string& name, bool, std::uint64_t) override
    {
        calls.push_back("chosen " + name);
    }
    void SampleCued(const std::string& name, std::uint64_t) override { calls.push_back("cued " + name); }
    void DeleteSample(const std::string& path) override { calls.push_back("delete " + path); }
    void CloseAfterChoice(const std::string& name) override { calls.push_back("close " + name); }
    std::vector<std::string> calls;
};

class NewSampleBrowserTest : public ButtonFixture
{
protected:
    NewSampleBrowserTest()
    {
        fs::remove_all(mSamples);
        fs::remove_all(mOutside);
        for (const char* bank : {"Basic", "Drums", "Hidden"})
            fs::create_directories(mSamples / "Factory" / bank);
        fs::create_directories(mSamples / "Other" / "Odd");
        fs::create_directories(mOutside / "Loops" / "nested");
        WriteWav(mSamples / "Factory" / "Basic" / "b.wav", 400, 8000);
        WriteWav(mSamples / "Factory" / "Basic" / "a.wav", 400, 8000, Shape::kNoise);
        WriteWav(mSamples / "Factory" / "Drums" / "kick.wav", 400, 8000, Shape::kImpulse);
        WriteWav(mSamples / "Other" / "Odd" / "odd.wav", 400, 8000);
        WriteWav(mOutside / "Loops" / "loop.wav", 400, 8000);
        WriteWav(mOutside / "Loops" / "LOUD.WAV", 400, 8000, Shape::kNoise);
        WriteWav(mOutside / "Loops" / "nested" / "deep.wav", 400, 8000);
        std::ofstream(mOutside / "Loops" / "notes.txt") << "not a sample";
        WriteWav(mOutside / "single.wav", 400, 8000, Shape::kImpulse);
        mRegistry.SetParamControllerGenerator(&mParamModel);
        mRegistry.SetSamplesManager(&mManager);
        for (int id : {kPathId, kSecondPathId, kCueId})
            mParamModel.mParams[id].isData = true;
    }
    ~NewSampleBrowserTest() override
    {
        mRoot->DeleteAllSmartChildren();
        mRegistry.SetSamplesManager(nullptr);
    }

    std::string Children() const
    {
        return R"(<zoomablecomponent title="nbzf" x="0" y="0" w="200" h="200" attached_comp="nb_FactoryBankList" zooming="false">)"
               R"(<newsamplebanklist title="nb_FactoryBankList" x="0" y="0" w="200" h="100" ignore-banks="Hidden,Nope"/>)"
               R"(</zoomablecomponent>)"
               R"(<zoomablecomponent title="nbzu" x="0" y="200" w="200" h="100" attached_comp="nb_UserBankList" zooming="false">)"
               R"(<newsamplebanklist title="nb_UserBankList" x="0" y="0" w="200" h="100"/>)"
               R"(</zoomablecomponent>)"
               R"(<zoomablecomponent title="nbzs" x="200" y="0" w="200" h="200" attached_comp="nb_SampleList" zooming="false">)"
               R"(<newsamplelist title="nb_SampleList" x="0" y="0" w="200" h="100" item-height="20" wildcard=")" +
               mWildcard +
               R"("/>)"
               R"(</zoomablecomponent>)"
               R"(<smartcomponent title="nb_Close" x="380" y="0" w="20" h="20"/>)"
               R"(<smartcomponent title="nb_ImportFolder" x="220" y="270" w="20" h="20"/>)"
               R"(<smartcomponent title="nb_ImportSample" x="250" y="270" w="20" h="20"/>)";
    }

    /// A folder explorer on its own, 200 x 100, with the given attributes.
    SampleFolderExplorer& Explorer(const std::string& attributes = {})
    {
        const std::string text =
            R"(<components><zoomablecomponent title="z" x="0" y="0" w="200" h="200" attached_comp="tree" )"
            R"(zooming="false"><samplefolderexplorer title="tree" x="0" y="0" w="200" h="100" )" +
            attributes + R"(/></zoomablecomponent></components>)";
        mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
        auto* tree = dynamic_cast<SampleFolderExplorer*>(mRoot->FindChild("tree", true));
        if (tree == nullptr)
            throw std::runtime_error("no explorer");
        return *tree;
    }

    static std::string Param(int id, const std::string& title)
    {
        return R"(<multiple_params param=")" + std::to_string(id) + R"(" title=")" + title + R"("/>)";
    }

    NewSampleBrowser& Panel(const std::string& params = Param(kPathId, "sample-path"),
                            const std::string& extra = {})
    {
        const std::string text = R"(<components><newsamplebrowser title="nb" x="0" y="0" w="400" h="300" )"
                                 R"(default-bank="Basic" default-sample=")" +
                                 mDefaultSample + R"(" default-user-bank="My Samples" )" + extra + ">" +
                                 params + Children() + "</newsamplebrowser></components>";
        mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
        auto* panel = dynamic_cast<NewSampleBrowser*>(mRoot->FindChild("nb", false));
        if (panel == nullptr)
            throw std::runtime_error("no panel");
        panel->UpdateViewFromModel(panel->GetCurrentPathParamId());
        panel->mFileNameChanged.connect([this](const std::string& name) { mNames.push_back(name); });
        panel->mSamplePathChanged.connect([this](const std::string& path) { mPaths.push_back(path); });
        panel->mRemovedFolder.connect([this](const std::string& path) { mRemoved.push_back(path); });
        panel->mRemovedSample.connect([this](const std::string& path) { mRemoved.push_back(path); });
        return *panel;
    }

    std::string PanelError(const std::string& params, const std::string& extra = {})
    {
        return ErrorOf([&] { Panel(params, extra); });
    }

    std::string In(const fs::path& folder, const std::string& file) const
    {
        return Folders::ToUtf8(folder / file);
    }

    std::string mWildcard = "*.WAV;*.AIF";
    std::string mDefaultSample = "Init";
    fs::path mSamples = mResources / "new-sample-browser";
    fs::path mOutside = mResources / "new-sample-browser-outside";
    FolderOnlySamples mManager{mSamples.string()};
    NotifyingDataModel mParamModel;
    std::vector<std::string> mNames;
    std::vector<std::string> mPaths;
    std::vector<std::string> mRemoved;
};

TEST_F(NewSampleBrowserTest, TitlesGiveTheParametersTheirRoles)
{
    const NewSampleBrowser::Roles roles = NewSampleBrowser::Roles::FromTitles(
        {12, 20, 11, 21}, {"sample-path-b", "current-sample", "sample-path-a", "cue-sample-path"});
    EXPECT_EQ(roles.mSamplePaths, (std::vector<int>{11, 12}));
    EXPECT_EQ(roles.mSlot, 20);
    EXPECT_EQ(roles.mCue, 21);

    const std::string two = Param(kSecondPathId, "sample-path-2") + Param(kPathId, "sample-path-1") +
                            Param(kSlotId, "current-sample") + Param(kCueId, "cue-sample-path");
    mParamModel.mParams[kSlotId].items = {"one", "two", "three"};
    EXPECT_NE(PanelError(two).find("SampleBrowser : Invalid correspondance"), std::string::npos);
    mParamModel.mParams[kSlotId].items = {"one", "two"};
    mParamModel.mParams[kSlotId].value = 0.75f;
    NewSampleBrowser& panel = Panel(two);
    EXPECT_EQ(panel.GetCurrentPathParamId(), kSecondPathId);
    EXPECT_NE(PanelError(Param(5, "something")).find("sample-path"), std::string::npos);
    // The bank level below the categories stays inside the sample folder.
    EXPECT_NE(PanelError(Param(kPathId, "sample-path"), R"(bank-subfolder="../../elsewhere")")
                  .find("bank-subfolder"),
              std::string::npos);
}

TEST_F(NewSampleBrowserTest, EveryChildIsRequired)
{
    // The panel has no factory-only form: a missing button is named.
    std::string children = Children();
    const std::string button = R"(<smartcomponent title="nb_ImportSample" x="250" y="270" w="20" h="20"/>)";
    children.erase(children.find(button), button.size());
    const std::string text = R"(<components><newsamplebrowser title="nb" x="0" y="0" w="400" h="300" )"
                             R"(default-bank="Basic" default-sample="Init" default-user-bank="My Samples">)" +
                             Param(kPathId, "sample-path") + children + "</newsamplebrowser></components>";
    EXPECT_NE(ErrorOf([&] { mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0); })
                  .find("couldn't find import sample button"),
              std::string::npos);
}

TEST_F(NewSampleBrowserTest, TheListsShowBanksAndSamplesFromDisk)
{
    fs::create_directories(mSamples / "User" / "Alpha");
    NewSampleBrowser& panel = Panel();
    SampleBankList& banks = *panel.GetFactoryBankList();
    // Factory banks (the ignored one left out), then the default user bank
    // first among the user banks although "Alpha" sorts before it.
    EXPECT_EQ(Labels(banks), (std::vector<std::string>{"Basic", "Drums", "My Samples", "Alpha"}));
    EXPECT_TRUE(fs::is_directory(mSamples / "User" / "My Samples"));
    EXPECT_EQ(banks.GetRows()[0]->GetRemoveButton(), nullptr);
    EXPECT_NE(banks.GetRows()[3]->GetRemoveButton(), nullptr);
    EXPECT_TRUE(banks.GetRows()[2]->IsDefault());

    // The empty path: the default factory bank with the none row, selected.
    EXPECT_EQ(panel.GetLoadedBank(), "Basic");
    EXPECT_EQ(panel.GetLoadedSample(), "Init");
    SampleList& samples = *panel.GetSampleList();
    panel.Show();
    EXPECT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b"}));
    EXPECT_EQ(samples.GetSelectedIndex(true), 0);
    EXPECT_TRUE(samples.GetRows()[0]->IsDefault());
    EXPECT_EQ(samples.GetRows()[0]->GetRemoveButton(), nullptr);

    // Both patterns, any letter case.
    WriteWav(mSamples / "Factory" / "Drums" / "snare.Aif", 10, 8000);
    std::ofstream(mSamples / "Factory" / "Drums" / "readme.txt") << "x";
    panel.BankSelected("Drums", true);
    EXPECT_EQ(Labels(samples), (std::vector<std::string>{"kick", "snare"}));
    EXPECT_EQ(samples.GetRemoveConfirmationText(In(mSamples / "Factory" / "Drums", "kick.wav")),
              "Are you sure you want to delete sample kick? This will affect all presets using this sample.\n"
              "If this sample was used in the current preset, it will be removed as well.");
}

// In the sound-design mode the factory samples offer removal, but a row the
// lists cannot remove (a factory bank, the none row) shows no remove button.
TEST_F(NewSampleBrowserTest, TheSoundDesignModeOffersRemovalOnlyWhereItCanRemove)
{
    NewSampleBrowser& panel = Panel();
    panel.SetSoundDesignMode(true);
    SampleBankList& banks = *panel.GetFactoryBankList();
    banks.SetRootFolder(banks.GetRootFolder(), true, true, false);
    ASSERT_EQ(Labels(banks), (std::vector<std::string>{"Basic", "Drums", "My Samples"}));
    EXPECT_EQ(banks.GetRows()[0]->GetRemoveButton(), nullptr);
    EXPECT_EQ(banks.GetRows()[1]->GetRemoveButton(), nullptr);
    EXPECT_NE(banks.GetRows()[2]->GetRemoveButton(), nullptr);

    SampleList& samples = *panel.GetSampleList();
    samples.SetRootFolder(Folders::ToUtf8(mSamples / "Factory" / "Basic"), true, true, true);
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b"}));
    EXPECT_EQ(samples.GetRows()[0]->GetRemoveButton(), nullptr) << "the none row";
    EXPECT_NE(samples.GetRows()[1]->GetRemoveButton(), nullptr);
    EXPECT_NE(samples.GetRows()[2]->GetRemoveButton(), nullptr);
}

/// Takes this thread's power to override folder permissions away for a
/// scope (a root user has it), so that a folder without read permission
/// cannot be listed by the code under test.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        if (syscall(SYS_capget, &mHeader, mSaved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {mSaved[0], mSaved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        mDropped = syscall(SYS_capset, &mHeader, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (mDropped)
            syscall(SYS_capset, &mHeader, mSaved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
    bool Dropped() const { return mDropped; }

private:
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2] = {};
    bool mDropped = false;
};

TEST_F(NewSampleBrowserTest, AUserFolderThatCannotBeMadeOrListedIsLoggedAndTheFactoryBanksStay)
{
    const std::string line = "Failed to create sample default user bank directory: ";
    const fs::path users = mSamples / "User";
    // A file where the user folder belongs: it cannot be made.
    std::ofstream(users) << "no folder";
    NewSampleBrowser& panel = Panel();
    SampleBankList& banks = *panel.GetFactoryBankList();
    EXPECT_EQ(Labels(banks), (std::vector<std::string>{"Basic", "Drums"}));
    EXPECT_EQ(mSmartLog.LinesWith(line), 1);

    // A user folder that can be entered but not listed.
    fs::remove(users);
    fs::create_directories(users / "My Samples");
    fs::permissions(users, fs::perms::owner_write | fs::perms::owner_exec);
    bool dropped = false;
    {
        WithoutPermissionOverride reader;
        dropped = reader.Dropped();
        if (dropped)
            panel.RefreshLists(true, false, false, false);
    }
    fs::permissions(users, fs::perms::owner_all);
    if (!dropped)
        GTEST_SKIP() << "the permission override cannot be dropped here";
    EXPECT_EQ(Labels(banks), (std::vector<std::string>{"Basic", "Drums"}));
    EXPECT_EQ(mSmartLog.LinesWith(line), 2);
    EXPECT_EQ(mSmartLog.LinesWith(line + std::error_code(EACCES, std::generic_category()).message()), 1);
}

TEST_F(NewSampleBrowserTest, TheStoredPathDecidesTheLoadedLocation)
{
    NewSampleBrowser& panel = Panel();
    fs::create_directories(mSamples / "User" / "My Bank");
    WriteWav(mSamples / "User" / "My Bank" / "kick.wav", 10, 8000);
    const struct
    {
        std::string path;
        const char* name;
        const char* category;
        const char* bank;
    } cases[] = {
        {In(mSamples / "User" / "My Bank", "kick.wav"), "kick", "User", "My Bank"},
        {In(mSamples / "Factory" / "Drums", "kick.wav"), "kick", "Factory", "Drums"},
        {In(mSamples / "Other" / "Odd", "odd.wav"), "odd", "Factory", "Basic"}, // no category of ours
        {In(mOutside / "Loops", "loop.wav"), "loop", "new-sample-browser-outside", "Loops"},
        {"", "Init", "Factory", "Basic"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        mNames.clear();
        mPaths.clear();
        mParamModel.SetText(kPathId, c.path);
        EXPECT_EQ(mNames, std::vector<std::string>{c.name});
        EXPECT_EQ(mPaths, std::vector<std::string>{c.path.empty() ? std::string("Init") : c.path});
        EXPECT_EQ(panel.GetLoadedCategory(), c.category);
        EXPECT_EQ(panel.GetLoadedBank(), c.bank);
    }

    // A chosen path of 256 bytes is written; one of 257 is not.
    const std::string base = Folders::ToUtf8(mOutside) + "/";
    const std::string fits = base + std::string(256 - base.size(), 'x');
    panel.SampleChosen(fits, false, 0);
    EXPECT_EQ(mParamModel.Text(kPathId), fits);
    panel.SampleChosen(fits + "y", false, 0);
    EXPECT_EQ(mParamModel.Text(kPathId), fits);

    panel.LoadInSampleRoot("Basic/Init");
    EXPECT_EQ(mParamModel.Text(kPathId), "");
    panel.LoadInSampleRoot("Drums/kick.wav");
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Drums", "kick.wav"));
    // Exactly two pieces that are plain names; empty pieces do not count.
    for (const char* text : {"a/b/c", "../Drums", "Drums", ""})
    {
        panel.LoadInSampleRoot(text);
        EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Drums", "kick.wav")) << text;
    }
    for (const char* text : {"Basic//Init", "/Basic/Init", "Basic/Init/"})
    {
        panel.LoadInSampleRoot("Drums/kick.wav");
        panel.LoadInSampleRoot(text);
        EXPECT_EQ(mParamModel.Text(kPathId), "") << text;
        EXPECT_EQ(panel.GetShownBank(), "Basic") << text;
    }
    panel.LoadInSampleRoot("//Drums///kick.wav");
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Drums", "kick.wav"));
}

TEST_F(NewSampleBrowserTest, TheCurrentSlotDecidesWhichPathIsFollowedAndWrittenAndTheCueIsNoSlot)
{
    const std::string params = Param(kSecondPathId, "sample-path-2") + Param(kPathId, "sample-path-1") +
                               Param(kSlotId, "current-sample") + Param(kCueId, "cue-sample-path");
    mParamModel.mParams[kSlotId].items = {"one", "two"};
    const std::string kick = In(mSamples / "Factory" / "Drums", "kick.wav");
    const std::string a = In(mSamples / "Factory" / "Basic", "a.wav");
    const std::string b = In(mSamples / "Factory" / "Basic", "b.wav");
    mParamModel.mParams[kSecondPathId].data.assign(kick.begin(), kick.end());
    NewSampleBrowser& panel = Panel(params);
    EXPECT_EQ(panel.GetLoadedSample(), "Init") << "slot 0 is the lower id, still empty";

    // The slot moves to the second path: it is followed at once.
    mParamModel.mParams[kSlotId].value = 1.0f;
    panel.UpdateViewFromModel(kSlotId);
    EXPECT_EQ(mNames, std::vector<std::string>{"kick"});
    EXPECT_EQ(mPaths, std::vector<std::string>{kick});
    EXPECT_EQ(panel.GetLoadedBank(), "Drums");

    // The other slot's path changing tells nothing; a choice goes into the current slot.
    mParamModel.SetText(kPathId, b);
    EXPECT_EQ(mNames, std::vector<std::string>{"kick"});
    panel.SampleChosen(a, false, 0);
    EXPECT_EQ(mParamModel.Text(kSecondPathId), a);
    EXPECT_EQ(mParamModel.Text(kPathId), b);
    EXPECT_EQ(mNames, (std::vector<std::string>{"kick", "a"}));

    // A cue writes the cue parameter only and names no loaded file.
    panel.SampleCued(b, 0);
    EXPECT_EQ(mParamModel.Text(kCueId), b);
    EXPECT_EQ(mParamModel.Text(kSecondPathId), a);
    EXPECT_EQ(mNames, (std::vector<std::string>{"kick", "a"}));
    EXPECT_EQ(panel.GetLoadedSample(), a);
}

// With a cue parameter the category still follows the path, as the bank
// does: a chosen user sample is shown again in its user bank (not in an
// empty "Factory" folder of the bank's name), and a cue is marked in the
// user bank shown as well as in a factory one.
TEST_F(NewSampleBrowserTest, WithACueTheCategoryFollowsThePathToo)
{
    fs::create_directories(mSamples / "User" / "My Bank");
    WriteWav(mSamples / "User" / "My Bank" / "kick.wav", 400, 8000);
    WriteWav(mSamples / "User" / "My Bank" / "snare.wav", 400, 8000);
    NewSampleBrowser& panel = Panel(Param(kPathId, "sample-path") + Param(kCueId, "cue-sample-path"));
    const std::string kick = In(mSamples / "User" / "My Bank", "kick.wav");
    mParamModel.SetText(kPathId, kick);
    EXPECT_EQ(panel.GetLoadedCategory(), "User");
    EXPECT_EQ(panel.GetLoadedBank(), "My Bank");
    panel.Show();
    SampleList& samples = *panel.GetSampleList();
    EXPECT_EQ(Labels(samples), (std::vector<std::string>{"kick", "snare"}));
    EXPECT_EQ(samples.GetSelectedIndex(true), 0);

    panel.BankSelected("Drums", true);
    panel.SampleCued(In(mSamples / "Factory" / "Drums", "kick.wav"), 0);
    EXPECT_EQ(samples.GetSelectedIndex(false), 0);
    panel.BankSelected("My Bank", false);
    panel.SampleCued(In(mSamples / "User" / "My Bank", "snare.wav"), 0);
    EXPECT_EQ(samples.GetSelectedIndex(false), 1);
    EXPECT_EQ(panel.GetLoadedSample(), kick);
}

TEST_F(NewSampleBrowserTest, OnlyAnExistingSampleFolderMovesAPathToTheDefaultBank)
{
    NewSampleBrowser& panel = Panel();
    const std::string odd = In(mSamples / "Other" / "Odd", "odd.wav");
    mParamModel.SetText(kPathId, odd);
    EXPECT_EQ(panel.GetLoadedCategory(), "Factory");
    EXPECT_EQ(panel.GetLoadedBank(), "Basic");
    // The samples folder is gone: the path lies in no folder of ours and
    // keeps the category and bank its own folders give.
    fs::remove_all(mSamples);
    mParamModel.SetText(kPathId, "");
    mParamModel.SetText(kPathId, odd);
    EXPECT_EQ(panel.GetLoadedCategory(), "Other");
    EXPECT_EQ(panel.GetLoadedBank(), "Odd");
    EXPECT_EQ(panel.GetLoadedSample(), odd);
}

TEST_F(NewSampleBrowserTest, ImportsCopyIntoTheSampleFolderWithoutOverwriting)
{
    NewSampleBrowser& panel = Panel();
    panel.Show();
    const fs::path users = mSamples / "User";
    const std::string loops = Folders::ToUtf8(mOutside / "Loops");
    panel.ImportFolder(loops, true);
    panel.ImportFolder(loops, true);
    panel.ImportFolder(loops, true);
    for (const char* bank : {"Loops", "Loops(1)", "Loops(2)"})
    {
        SCOPED_TRACE(bank);
        EXPECT_TRUE(fs::exists(users / bank / "loop.wav"));
        EXPECT_TRUE(fs::exists(users / bank / "LOUD.WAV"));
        EXPECT_FALSE(fs::exists(users / bank / "notes.txt"));
        EXPECT_FALSE(fs::exists(users / bank / "nested"));
    }
    EXPECT_EQ(panel.GetShownBank(), "Loops(2)");
    EXPECT_EQ(Labels(*panel.GetSampleList()), (std::vector<std::string>{"LOUD", "loop"}));

    // A file while a factory bank is shown goes to the default user bank; the
    // second copy of the same name gets "(1)" and is the one chosen.
    panel.BankSelected("Basic", true);
    const std::string single = Folders::ToUtf8(mOutside / "single.wav");
    panel.ImportSample(single, true, true);
    panel.BankSelected("Basic", true);
    panel.ImportSample(single, true, true);
    EXPECT_TRUE(fs::exists(users / "My Samples" / "single.wav"));
    EXPECT_EQ(mParamModel.Text(kPathId), In(users / "My Samples", "single(1).wav"));
    EXPECT_EQ(panel.GetShownBank(), "My Samples");
    EXPECT_EQ(panel.GetLoadedBank(), "My Samples");

    // In the sound-design mode a file goes into the shown factory bank.
    panel.SetSoundDesignMode(true);
    panel.BankSelected("Drums", true);
    panel.ImportSample(single, true, true);
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Drums", "single.wav"));
    panel.SetSoundDesignMode(false);

    // A list ending in a folder chooses nothing; not a folder: ignored.
    panel.ImportMultiple(single + ";" + loops);
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Drums", "single.wav"));
    EXPECT_TRUE(fs::exists(users / "Loops(3)"));
    panel.ImportFolder(single, true);
    EXPECT_FALSE(fs::exists(users / "single.wav"));
}

TEST_F(NewSampleBrowserTest, RemovalDeletesOnlyInsideTheSampleFolder)
{
    NewSampleBrowser& panel = Panel();
    panel.Show();
    const fs::path users = mSamples / "User";
    panel.ImportFolder(Folders::ToUtf8(mOutside / "Loops"), true);
    panel.SampleChosen(In(users / "Loops", "loop.wav"), false, 0);
    EXPECT_EQ(panel.GetLoadedBank(), "Loops");

    // Names that climb out of the user category, and files outside, are refused.
    panel.RemoveBank("../Factory");
    panel.RemoveBank("..");
    panel.DeleteSample(Folders::ToUtf8(mOutside / "single.wav"));
    panel.DeleteSample(In(users / "Loops" / ".." / ".." / ".." / "new-sample-browser-outside", "single.wav"));
    EXPECT_TRUE(fs::exists(mSamples / "Factory" / "Basic" / "a.wav"));
    EXPECT_TRUE(fs::exists(mOutside / "single.wav"));
    EXPECT_TRUE(mRemoved.empty());

    panel.DeleteSample(In(users / "Loops", "LOUD.WAV"));
    EXPECT_FALSE(fs::exists(users / "Loops" / "LOUD.WAV"));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return Labels(*panel.GetSampleList()) == std::vector<std::string>{"loop"}; }, 5000));

    panel.RemoveBank("Loops");
    EXPECT_FALSE(fs::exists(users / "Loops"));
    EXPECT_EQ(panel.GetShownBank(), "Basic");
    EXPECT_EQ(panel.GetLoadedBank(), "Basic");
    EXPECT_EQ(panel.GetLoadedCategory(), "Factory");
    EXPECT_EQ(panel.GetLoadedSample(), "");
    EXPECT_EQ(mRemoved,
              (std::vector<std::string>{In(users / "Loops", "LOUD.WAV"), Folders::ToUtf8(users / "Loops")}));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] {
            return Labels(*panel.GetFactoryBankList()) ==
                   std::vector<std::string>{"Basic", "Drums", "My Samples"};
        },
        5000));
}

TEST_F(NewSampleBrowserTest, ExplorerFoldersAreListedNotCopied)
{
    NewSampleBrowser& panel = Panel();
    panel.ViewFactoryBankList(0);
    ASSERT_TRUE(panel.IsExplorerView());
    const std::string loops = Folders::ToUtf8(mOutside / "Loops");
    panel.ImportFolder(loops, true);
    panel.ImportFolder(loops, true);
    panel.AddExplorerFolder(Folders::ToUtf8(mOutside / "LOOPS"));
    panel.RefreshLists(true, false, false, false);
    NewSampleExplorerFile::Entries entries;
    ASSERT_TRUE(NewSampleExplorerFile::Read(mSamples / "folder_explorer_path.xml", entries));
    EXPECT_EQ(entries, (std::vector<std::string>{loops, Folders::ToUtf8(mOutside / "LOOPS")}));
    EXPECT_FALSE(fs::exists(mSamples / "User" / "Loops"));
    EXPECT_EQ(Labels(*panel.GetUserBankList()), (std::vector<std::string>{"Loops", "LOOPS"}));

    panel.RemoveBank(loops);
    EXPECT_TRUE(fs::exists(mOutside / "Loops" / "loop.wav"));
    EXPECT_EQ(mRemoved, std::vector<std::string>{loops});
    EXPECT_EQ(Labels(*panel.GetUserBankList()), std::vector<std::string>{"LOOPS"});

    // A broken file is left as it is.
    std::ofstream(mSamples / "folder_explorer_path.xml") << "<rootnode><folderpath path=";
    EXPECT_EQ(NewSampleExplorerFile::Add(mSamples / "folder_explorer_path.xml", loops),
              NewSampleExplorerFile::Result::kParseFailed);
}

TEST_F(NewSampleBrowserTest, TheExplorerListTakesEveryEntryAndLogsAFileItCannotUse)
{
    const fs::path file = mSamples / "folder_explorer_path.xml";
    const std::string loops = Folders::ToUtf8(mOutside / "Loops");
    const std::string nested = Folders::ToUtf8(mOutside / "Loops" / "nested");
    // From the first "folderpath" on, every element is an entry, whatever its name.
    std::ofstream(file) << R"(<rootnode><before path="skipped"/><folderpath path=")" + loops +
                               R"("/><other path=")" + nested + R"("/></rootnode>)";
    NewSampleBrowser& panel = Panel();
    panel.ViewFactoryBankList(0);
    ASSERT_TRUE(panel.IsExplorerView());
    EXPECT_EQ(Labels(*panel.GetUserBankList()), (std::vector<std::string>{"Loops", "nested"}));
    const std::string line = "Cannot parse " + Folders::ToUtf8(file);
    EXPECT_EQ(mSmartLog.LinesWith(line), 0);

    struct Case
    {
        const char* mWhat;
        std::function<void()> mLayOut;
    };
    const Case cases[] = {
        {"broken text", [&] { std::ofstream(file) << "<rootnode><folderpath path="; }},
        {"a folder in its place",
         [&]
         {
             fs::remove(file);
             fs::create_directories(file);
         }},
    };
    int logged = 0;
    for (const Case& c : cases)
    {
        c.mLayOut();
        panel.RefreshLists(true, false, false, false);
        EXPECT_EQ(Labels(*panel.GetUserBankList()), std::vector<std::string>{}) << c.mWhat;
        EXPECT_EQ(mSmartLog.LinesWith(line), ++logged) << c.mWhat;
    }
}

TEST_F(NewSampleBrowserTest, SelectionAndStepsFollowTheListRules)
{
    NewSampleBrowser& panel = Panel();
    panel.Show();
    SampleList& samples = *panel.GetSampleList();
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b"}));
    // Names with backslashes select the row written with slashes.
    std::string backslashed = In(mSamples / "Factory" / "Basic", "b.wav");
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    samples.SampleBrowserList::SelectByName(backslashed);
    EXPECT_EQ(samples.GetSelectedIndex(true), 2);

    // SelectRelative: (selection, step) -> the row activated, or none.
    const struct
    {
        std::int64_t from;
        std::int64_t step;
        std::int64_t to; // -1: nothing happens
    } cases[] = {{-1, 1, 0}, {-1, -1, 0}, {0, 1, 1}, {0, 3, 2}, {2, 1, 0}, {1, -1, 0}, {0, -1, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.step));
        mParamModel.SetText(kPathId, "never chosen");
        samples.SetSelectedIndex(c.from, true);
        samples.SelectRelative(c.step, true, true);
        const std::string expected = c.to < 0 ? std::string("never chosen")
                                     : c.to == 0
                                         ? std::string()
                                         : samples.GetRows()[static_cast<std::size_t>(c.to)]->GetFullName();
        EXPECT_EQ(mParamModel.Text(kPathId), expected);
    }

    // LoadNext past the last sample goes on to the next bank with samples;
    // LoadPrevious before the first of bank 0 goes to the last bank's last.
    mParamModel.SetText(kPathId, In(mSamples / "Factory" / "Basic", "b.wav"));
    panel.LoadRelative(1, true, true);
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Drums", "kick.wav"));
    panel.LoadRelative(1, true, true); // the user banks are empty: round to Basic
    EXPECT_EQ(panel.GetShownBank(), "Basic");
    mParamModel.SetText(kPathId, "");
    panel.Show();
    // From the none row of bank 0 back to the last bank ("My Samples", empty),
    // then one further back over it.
    panel.LoadRelative(-1, true, true);
    EXPECT_EQ(panel.GetShownBank(), "Drums");
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Drums", "kick.wav"));

    // The bank list's keys: Down on the last row wraps, Up on the first stays.
    SampleBankList& banks = *panel.GetFactoryBankList();
    panel.BankSelected("Basic", true);
    ASSERT_EQ(banks.GetSelectedIndex(true), 0);
    EXPECT_TRUE(banks.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(panel.GetShownBank(), "Basic");
    EXPECT_TRUE(banks.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(panel.GetShownBank(), "Drums");
    EXPECT_FALSE(banks.keyPressed(juce::KeyPress('x')));
}

TEST_F(NewSampleBrowserTest, ASelectedColourGivenThroughASlotShowsOnTheSelectedRowAtOnce)
{
    NewSampleBrowser& panel = Panel();
    panel.Show();
    panel.BankSelected("Basic", true);
    using Item = SampleBrowserItem;
    const struct
    {
        const char* mSlot;
        juce::Colour (Item::*mShown)() const;
    } cases[] = {
        {"SetTextColorSelected", &Item::GetTextColour},
        {"SetBorderColorSelected", &Item::GetBorderColour},
        {"SetBgColorSelected", &Item::GetBackgroundColour},
    };
    const juce::Colour given(0xFF123456u);
    for (SampleBrowserList* list : {static_cast<SampleBrowserList*>(panel.GetSampleList()),
                                    static_cast<SampleBrowserList*>(panel.GetFactoryBankList())})
    {
        ASSERT_EQ(list->GetSelectedIndex(true), 0);
        const Item& selected = *list->GetRows()[0];
        const Item& other = *list->GetRows()[1];
        for (const auto& c : cases)
        {
            SCOPED_TRACE(list->getName().toStdString() + " " + c.mSlot);
            const juce::Colour before = (other.*c.mShown)();
            DeclarativeUI::SignalSlotEntry entry;
            ASSERT_TRUE(list->GetSlot(c.mSlot, entry));
            boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)("FF123456");
            EXPECT_EQ((selected.*c.mShown)(), given);
            EXPECT_EQ((other.*c.mShown)(), before) << "the other rows keep their look";
        }
    }
}

TEST_F(NewSampleBrowserTest, ACueListCuesOnKeysAndChoosesOnReturn)
{
    const std::string text =
        R"(<components><zoomablecomponent title="z" x="0" y="0" w="200" h="200" attached_comp="cues" zooming="false">)"
        R"(<newsamplelist title="cues" x="0" y="0" w="200" h="100" use-cue-item="true" display-icon="false"/>)"
        R"(</zoomablecomponent></components>)";
    mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
    auto* list = dynamic_cast<SampleList*>(mRoot->FindChild("cues", true));
    ASSERT_NE(list, nullptr);
    SampleOwnerRecorder owner;
    list->SetOwner(&owner);
    list->SetRootFolder(Folders::ToUtf8(mSamples / "Factory" / "Basic"), true, true, false);
    ASSERT_EQ(list->GetRows().size(), 2u);
    EXPECT_EQ(list->GetRows()[0]->GetLogo(), nullptr) << "display-icon off";
    const std::string a = In(mSamples / "Factory" / "Basic", "a.wav");
    const std::string b = In(mSamples / "Factory" / "Basic", "b.wav");
    list->SelectByName(a, false);
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    list->onSmartComponentDoubleClicked(list->GetRows()[1], Event(*list->GetRows()[1]));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"cued " + a, "cued " + b, "chosen " + a, "focus",
                                                     "chosen " + b, "close " + b}));
    mRoot->DeleteAllSmartChildren();
}

TEST_F(NewSampleBrowserTest, ReturnChoosesTheSelectedRowAndTheNoneRowMeansNoSample)
{
    NewSampleBrowser& panel = Panel();
    panel.Show();
    SampleList& samples = *panel.GetSampleList();
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b"}));
    const struct
    {
        std::string stored;
        std::int64_t row; // the row the stored path selects
    } cases[] = {
        {"", 0}, // the none row: Return keeps the sample empty, never its label as a path
        {In(mSamples / "Factory" / "Basic", "b.wav"), 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        mParamModel.SetText(kPathId, c.stored);
        ASSERT_EQ(samples.GetSelectedIndex(true), c.row);
        const int writes = mParamModel.mParams[kPathId].writes;
        EXPECT_TRUE(samples.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
        EXPECT_EQ(mParamModel.mParams[kPathId].writes, writes + 1);
        EXPECT_EQ(mParamModel.Text(kPathId), c.stored);
        EXPECT_EQ(samples.GetSelectedIndex(true), c.row);
    }
}

// The arrow keys step on from the row they last reached; once the list shows
// other samples (another bank, or the same one read again after a removal)
// they go on from that sample where it is still listed, else from the top.
TEST_F(NewSampleBrowserTest, TheArrowKeysStartAfreshInABankShownAnew)
{
    WriteWav(mSamples / "Factory" / "Drums" / "snare.wav", 10, 8000);
    WriteWav(mSamples / "Factory" / "Basic" / "c.wav", 10, 8000);
    NewSampleBrowser& panel = Panel();
    panel.Show();
    SampleList& samples = *panel.GetSampleList();
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b", "c"}));
    const auto down = [&]
    {
        EXPECT_TRUE(samples.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
        return mParamModel.Text(kPathId);
    };
    const fs::path basic = mSamples / "Factory" / "Basic";
    down();
    down();
    EXPECT_EQ(down(), In(basic, "b.wav"));

    panel.BankSelected("Drums", true);
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"kick", "snare"}));
    EXPECT_EQ(down(), In(mSamples / "Factory" / "Drums", "kick.wav")) << "the new bank's first sample";

    // Back in Basic on b, a removal above it reads the bank again: Down goes
    // on to the sample after b.
    panel.BankSelected("Basic", true);
    down();
    down();
    ASSERT_EQ(down(), In(basic, "b.wav"));
    fs::remove(basic / "a.wav");
    panel.RefreshLists(false, true, true, false);
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"Init", "b", "c"}));
    EXPECT_EQ(down(), In(basic, "c.wav"));
}

TEST_F(NewSampleBrowserTest, ImportsTakeWhatTheSampleListAccepts)
{
    // The list's wildcard accepts files without an extension: so do the imports.
    mWildcard = "*.wav;";
    const fs::path source = mOutside / "Raw";
    fs::create_directories(source);
    WriteWav(source / "a.wav", 10, 8000);
    std::ofstream(source / "take") << "no extension";
    std::ofstream(source / "notes.txt") << "not a sample";
    NewSampleBrowser& panel = Panel();
    panel.Show();
    panel.ImportFolder(Folders::ToUtf8(source), true);
    const fs::path bank = mSamples / "User" / "Raw";
    EXPECT_TRUE(fs::exists(bank / "a.wav"));
    EXPECT_TRUE(fs::exists(bank / "take"));
    EXPECT_FALSE(fs::exists(bank / "notes.txt"));
    EXPECT_EQ(Labels(*panel.GetSampleList()), (std::vector<std::string>{"a", "take"}));

    panel.ImportMultiple(Folders::ToUtf8(source / "notes.txt") + ";" + Folders::ToUtf8(source / "take"));
    EXPECT_EQ(mParamModel.Text(kPathId), In(bank, "take(1)")) << "the last piece, chosen";
}

TEST_F(NewSampleBrowserTest, AMixedImportChoosesOnlyAFileThatIsItsLastPiece)
{
    WriteWav(mOutside / "second.wav", 10, 8000);
    NewSampleBrowser& panel = Panel();
    panel.Show();
    const fs::path users = mSamples / "User";
    const std::string loops = Folders::ToUtf8(mOutside / "Loops");
    const std::string single = Folders::ToUtf8(mOutside / "single.wav");
    const std::string second = Folders::ToUtf8(mOutside / "second.wav");
    // Files go into the bank shown at their turn: a folder before them has
    // just become that bank. An empty last piece, like a folder, chooses nothing.
    const struct
    {
        std::string list;
        std::string chosen;
    } cases[] = {
        {loops + ";" + single + ";" + second, In(users / "Loops", "second.wav")},
        {loops + ";" + single + ";", "never chosen"},
        {second + ";" + single, In(users / "Loops(1)", "single(1).wav")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.list);
        mParamModel.SetText(kPathId, "never chosen");
        panel.ImportMultiple(c.list);
        EXPECT_EQ(mParamModel.Text(kPathId), c.chosen);
    }
    EXPECT_TRUE(fs::exists(users / "Loops" / "single.wav"));
    EXPECT_TRUE(fs::exists(users / "Loops(1)" / "second.wav"));
    EXPECT_EQ(panel.GetShownBank(), "Loops(1)");
}

TEST_F(NewSampleBrowserTest, AFactoryBankNamedLikeTheDefaultUserBankOpensTheUserBank)
{
    for (const char* category : {"Factory", "User"})
        fs::create_directories(mSamples / category / "My Samples");
    WriteWav(mSamples / "Factory" / "My Samples" / "factory.wav", 10, 8000);
    WriteWav(mSamples / "User" / "My Samples" / "mine.wav", 10, 8000);
    NewSampleBrowser& panel = Panel();
    panel.Show();
    SampleBankList& banks = *panel.GetFactoryBankList();
    ASSERT_EQ(Labels(banks), (std::vector<std::string>{"Basic", "Drums", "My Samples", "My Samples"}));
    ASSERT_TRUE(banks.GetRows()[2]->IsFactory());
    banks.OnItemSelected(banks.GetRows()[2], true);
    EXPECT_EQ(panel.GetShownCategory(), "User");
    EXPECT_EQ(Labels(*panel.GetSampleList()), std::vector<std::string>{"mine"});
}

// A user folder imported under the name of a factory bank ("Drums") is a
// bank of its own: its row is the one selected, its samples can be removed,
// stepping goes on from it, and removing it leaves a loaded factory sample
// of the same bank name where it is.
TEST_F(NewSampleBrowserTest, AUserBankNamedLikeAFactoryBankIsTheUserOne)
{
    fs::create_directories(mSamples / "User" / "Drums");
    WriteWav(mSamples / "User" / "Drums" / "mine.wav", 400, 8000);
    NewSampleBrowser& panel = Panel();
    panel.Show();
    SampleBankList& banks = *panel.GetFactoryBankList();
    ASSERT_EQ(Labels(banks), (std::vector<std::string>{"Basic", "Drums", "My Samples", "Drums"}));
    ASSERT_FALSE(banks.GetRows()[3]->IsFactory());

    banks.OnItemSelected(banks.GetRows()[3], true);
    EXPECT_EQ(panel.GetShownCategory(), "User");
    EXPECT_EQ(banks.GetSelectedIndex(true), 3);
    EXPECT_FALSE(panel.IsFactoryShown());
    SampleList& samples = *panel.GetSampleList();
    ASSERT_EQ(Labels(samples), std::vector<std::string>{"mine"});
    EXPECT_NE(samples.GetRows()[0]->GetRemoveButton(), nullptr);

    // Past the user Drums' last sample: round to the first bank.
    panel.SampleChosen(In(mSamples / "User" / "Drums", "mine.wav"), false, 0);
    panel.LoadRelative(1, true, true);
    EXPECT_EQ(panel.GetShownBank(), "Basic");

    panel.SampleChosen(In(mSamples / "Factory" / "Drums", "kick.wav"), false, 0);
    panel.BankSelected("Drums", true);
    ASSERT_EQ(banks.GetSelectedIndex(true), 1);
    panel.RemoveBank("Drums");
    EXPECT_FALSE(fs::exists(mSamples / "User" / "Drums"));
    EXPECT_TRUE(fs::exists(mSamples / "Factory" / "Drums" / "kick.wav"));
    EXPECT_EQ(panel.GetShownCategory(), "Factory");
    EXPECT_EQ(panel.GetShownBank(), "Drums");
    EXPECT_EQ(panel.GetLoadedCategory(), "Factory");
    EXPECT_EQ(panel.GetLoadedBank(), "Drums");
    EXPECT_EQ(panel.GetLoadedSample(), In(mSamples / "Factory" / "Drums", "kick.wav"));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] {
            return Labels(banks) == std::vector<std::string>{"Basic", "Drums", "My Samples"};
        },
        5000));
    EXPECT_EQ(Labels(samples), std::vector<std::string>{"kick"});
    EXPECT_EQ(samples.GetSelectedIndex(true), 0);
}

TEST_F(NewSampleBrowserTest, EveryPieceOfTheWildcardIsAnExtension)
{
    const fs::path folder = mOutside / "Mixed";
    fs::create_directories(folder);
    WriteWav(folder / "b.wav", 10, 8000);
    WriteWav(folder / "c.AIF", 10, 8000);
    std::ofstream(folder / "raw") << "no extension";
    std::ofstream(folder / "notes.txt") << "not a sample";
    // An empty piece, wherever it stands, takes the files without an extension.
    const struct
    {
        const char* wildcard;
        std::vector<std::string> labels;
    } cases[] = {
        {"*.WAV;*.AIF", {"b", "c"}}, {"*.wav;", {"b", "raw"}}, {"*.wav;;*.aif", {"b", "c", "raw"}},
        {";*.aif", {"c", "raw"}},    {"*.wav", {"b"}},
    };
    int built = 0;
    for (const auto& c : cases)
        for (const char* tag : {"newsamplelist", "samplefolderexplorer"})
        {
            SCOPED_TRACE(std::string(tag) + " " + c.wildcard);
            // Names stay taken in the registry: each list gets its own.
            const std::string name = "list" + std::to_string(++built);
            const std::string text = R"(<components><zoomablecomponent title="z)" + name +
                                     R"(" x="0" y="0" w="200" h="200" attached_comp=")" + name +
                                     R"(" zooming="false"><)" + tag + R"( title=")" + name +
                                     R"(" x="0" y="0" w="200" h="100" wildcard=")" + c.wildcard +
                                     R"("/></zoomablecomponent></components>)";
            mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
            auto* list = dynamic_cast<SampleList*>(mRoot->FindChild(name, true));
            ASSERT_NE(list, nullptr);
            list->SetRootFolder(Folders::ToUtf8(folder), true, false, false);
            EXPECT_EQ(Labels(*list), c.labels);
            mRoot->DeleteAllSmartChildren();
        }
}

TEST_F(NewSampleBrowserTest, TheExplorerOpensFoldersAsATree)
{
    const fs::path top = mOutside / "Tree";
    for (const char* folder : {"Zeta", "Alpha/Inner", "Alpha/x"})
        fs::create_directories(top / folder);
    WriteWav(top / "root.wav", 10, 8000);
    WriteWav(top / "Alpha" / "in.wav", 10, 8000);
    WriteWav(top / "Alpha" / "Inner" / "deep.wav", 10, 8000);
    WriteWav(top / "Alpha" / "x" / "tiny.wav", 10, 8000);
    SampleFolderExplorer* tree = &Explorer(R"(folder-item-offsetx="10")");
    tree->SetFolderMode(true);
    const std::string root = Folders::ToUtf8(top);
    tree->SetRootFolder(root, true, false, false);
    EXPECT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "Zeta", "root"}));
    EXPECT_EQ(tree->GetRows()[0]->GetRemoveButton(), nullptr) << "no removal in folder mode";
    ASSERT_NE(tree->GetRows()[0]->GetFolderIcon(), nullptr);

    tree->OnItemSelected(tree->GetRows()[0], true); // open Alpha
    EXPECT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "Inner", "x", "in", "Zeta", "root"}));
    EXPECT_EQ(tree->GetRows()[1]->getX(), 10);
    tree->OnItemSelected(tree->GetRows()[1], true); // open Alpha/Inner
    EXPECT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "Inner", "deep", "x", "in", "Zeta", "root"}));
    EXPECT_EQ(tree->GetExpandedPath(), (std::vector<std::string>{"Alpha", "Inner"}));

    // Rebuilt, the last opened path opens again.
    tree->SetRootFolder(root, true, false, false);
    EXPECT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "Inner", "deep", "x", "in", "Zeta", "root"}));
    // Closing Alpha removes every deeper row below it.
    tree->OnItemSelected(tree->GetRows()[0], true);
    EXPECT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "Zeta", "root"}));
    // A one-letter folder is not remembered, so it does not open again.
    tree->OnItemSelected(tree->GetRows()[0], true);
    tree->OnItemSelected(tree->GetRows()[2], true); // x
    EXPECT_EQ(tree->GetExpandedPath(), std::vector<std::string>{"Alpha"});
    tree->SetRootFolder(root, true, false, false);
    EXPECT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "Inner", "x", "in", "Zeta", "root"}));

    // The cursor: Up on the first row stays but is consumed.
    tree->OnItemSelected(tree->GetRows()[0], true);
    tree->OnItemSelected(tree->GetRows()[0], true);
    EXPECT_EQ(tree->GetCursorIndex(), 0);
    EXPECT_TRUE(tree->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(tree->GetCursorIndex(), 0);
    EXPECT_TRUE(tree->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(tree->GetCursorIndex(), 1);
    mRoot->DeleteAllSmartChildren();
}

TEST_F(NewSampleBrowserTest, TheExplorersMarksStayOnTheirSamplesAsFoldersOpenAndClose)
{
    const fs::path top = mOutside / "Marks";
    fs::create_directories(top / "Alpha" / "Inner");
    for (const fs::path& file :
         {top / "cue.wav", top / "root.wav", top / "Alpha" / "in.wav", top / "Alpha" / "Inner" / "deep.wav"})
        WriteWav(file, 10, 8000);
    SampleFolderExplorer* tree = &Explorer();
    const juce::Colour chosen(0xFFE04030u);
    tree->GetStyle().mSelectedTextColour = chosen;
    tree->GetStyle().mTextColour = juce::Colours::white;
    tree->SetFolderMode(true);
    tree->SetRootFolder(Folders::ToUtf8(top), true, false, false);
    ASSERT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "cue", "root"}));
    tree->SelectByName(In(top, "root.wav"));
    tree->SelectByName(In(top, "cue.wav"), true);
    const auto shownChosen = [&]
    {
        std::vector<std::string> labels;
        for (const SampleBrowserItem* row : tree->GetRows())
            if (row->GetTextColour() == chosen)
                labels.push_back(row->GetLabel());
        return labels;
    };

    tree->OnItemSelected(tree->GetRows()[0], true); // open Alpha above the marks
    ASSERT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "Inner", "in", "cue", "root"}));
    EXPECT_EQ(tree->GetSelectedIndex(true), 4);
    EXPECT_EQ(tree->GetSelectedIndex(false), 3) << "the cue stays on its sample";
    EXPECT_EQ(shownChosen(), std::vector<std::string>{"root"});
    juce::Image shot(juce::Image::ARGB, tree->getWidth(), tree->getHeight(), true);
    {
        juce::Graphics g(shot);
        g.fillAll(juce::Colour(0xFF1C1E22u));
        tree->paintEntireComponent(g, true);
    }
    SavePng(shot, "sample_explorer_marks.png");
    const auto reddish = [&](const SampleBrowserItem& row)
    {
        int count = 0;
        const juce::Rectangle<int> area = row.getBounds().getIntersection(shot.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const juce::Colour c = shot.getPixelAt(x, y);
                count += c.getRed() > 150 && c.getGreen() < 120 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(reddish(*tree->GetRows()[4]), 10) << "the chosen sample's label is drawn in the chosen colour";
    EXPECT_EQ(reddish(*tree->GetRows()[2]), 0);

    tree->OnItemSelected(tree->GetRows()[1], true); // open Inner
    tree->SelectByName(In(top / "Alpha" / "Inner", "deep.wav"));
    tree->OnItemSelected(tree->GetRows()[0], true); // close Alpha: the chosen sample's row goes
    ASSERT_EQ(Labels(*tree), (std::vector<std::string>{"Alpha", "cue", "root"}));
    EXPECT_EQ(tree->GetSelectedIndex(true), -1);
    EXPECT_EQ(tree->GetSelectedIndex(false), 1);
    EXPECT_TRUE(shownChosen().empty());
    mRoot->DeleteAllSmartChildren();
}

TEST_F(NewSampleBrowserTest, RowBordersKeepTheCueAndTheCursorThroughALayout)
{
    const fs::path top = mOutside / "Borders";
    fs::create_directories(top / "Alpha" / "Inner");
    for (const fs::path& file : {top / "cue.wav", top / "root.wav", top / "Alpha" / "Inner" / "deep.wav"})
        WriteWav(file, 10, 8000);
    const std::string text =
        R"(<components><zoomablecomponent title="z" x="0" y="0" w="200" h="200" attached_comp="tree" zooming="false">)"
        R"(<samplefolderexplorer title="tree" x="0" y="0" w="200" h="100" use-cue-item="true"/>)"
        R"(</zoomablecomponent>)"
        R"(<zoomablecomponent title="zc" x="200" y="0" w="200" h="200" attached_comp="cues" zooming="false">)"
        R"(<newsamplelist title="cues" x="0" y="0" w="200" h="100" use-cue-item="true"/>)"
        R"(</zoomablecomponent></components>)";
    mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
    const juce::Colour plain(0xFF202020u);
    const juce::Colour marked(0xFF30C0F0u);
    const auto marks = [&](const SampleList& list)
    {
        std::vector<std::string> labels;
        for (const SampleBrowserItem* row : list.GetRows())
            if (row->GetBorderColour() == marked)
                labels.push_back(row->GetLabel());
        return labels;
    };
    const auto prepare = [&](const char* name, const fs::path& folder) -> SampleList&
    {
        auto* list = dynamic_cast<SampleList*>(mRoot->FindChild(name, true));
        if (list == nullptr)
            throw std::runtime_error(std::string("no ") + name);
        list->GetStyle().mBorderColour = plain;
        list->GetStyle().mSelectedBorderColour = marked;
        list->SetRootFolder(Folders::ToUtf8(folder), true, false, false);
        // With a cue, choosing leaves the borders: only the cued row is marked.
        list->SelectByName(In(top, "root.wav"));
        list->SelectByName(In(top, "cue.wav"), true);
        return *list;
    };

    // A resize lays the plain list's rows out again.
    SampleList& cues = prepare("cues", top);
    ASSERT_EQ(Labels(cues), (std::vector<std::string>{"cue", "root"}));
    cues.setSize(cues.getWidth() + 20, cues.getHeight());
    cues.LayoutItems();
    EXPECT_EQ(marks(cues), std::vector<std::string>{"cue"});

    auto& tree = dynamic_cast<SampleFolderExplorer&>(prepare("tree", top));
    ASSERT_EQ(Labels(tree), (std::vector<std::string>{"Alpha", "cue", "root"}));
    tree.OnItemSelected(tree.GetRows()[0], true); // open Alpha: the cue keeps its mark
    ASSERT_EQ(Labels(tree), (std::vector<std::string>{"Alpha", "Inner", "cue", "root"}));
    EXPECT_EQ(marks(tree), std::vector<std::string>{"cue"});
    // The keyboard cursor moves onto Inner, then opens it: its mark stays on it.
    EXPECT_TRUE(tree.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(tree.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    ASSERT_EQ(Labels(tree), (std::vector<std::string>{"Alpha", "Inner", "deep", "cue", "root"}));
    EXPECT_EQ(tree.GetCursorIndex(), 1);
    EXPECT_EQ(marks(tree), (std::vector<std::string>{"Inner", "cue"}));
    mRoot->DeleteAllSmartChildren();
}

TEST_F(NewSampleBrowserTest, ReturnAndRightOnASampleNeverOpenAFolderInstead)
{
    const fs::path top = mOutside / "Keys";
    fs::create_directories(top / "Alpha");
    for (const fs::path& file : {top / "one.wav", top / "two.wav", top / "Alpha" / "in.wav"})
        WriteWav(file, 10, 8000);
    SampleFolderExplorer* tree = &Explorer();
    SampleOwnerRecorder owner;
    tree->SetOwner(&owner);
    tree->SetFolderMode(true);
    tree->SetRootFolder(Folders::ToUtf8(top), true, false, false);
    const std::vector<std::string> closed{"Alpha", "one", "two"};
    ASSERT_EQ(Labels(*tree), closed);
    const std::string one = In(top, "one.wav");
    const std::string two = In(top, "two.wav");

    // A click on a sample of a list that does not cue chooses it and puts
    // the cursor there; nothing is cued, and the first row is a folder.
    tree->OnItemSelected(tree->GetRows()[1], false);
    ASSERT_EQ(tree->GetCursorIndex(), 1);
    for (const int key : {juce::KeyPress::returnKey, juce::KeyPress::rightKey})
    {
        SCOPED_TRACE(key);
        EXPECT_TRUE(tree->keyPressed(juce::KeyPress(key)));
        EXPECT_EQ(Labels(*tree), closed) << "the folder at the top stays closed";
        EXPECT_FALSE(tree->GetRows()[0]->mExpanded);
        EXPECT_EQ(tree->GetCursorIndex(), 1);
    }
    EXPECT_EQ(owner.calls, std::vector<std::string>{"chosen " + one});

    // With a cued sample, Return chooses that one.
    tree->SelectByName(two, true);
    owner.calls.clear();
    EXPECT_TRUE(tree->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(owner.calls, std::vector<std::string>{"chosen " + two});
    EXPECT_EQ(tree->GetSelectedIndex(true), 2);
    EXPECT_EQ(Labels(*tree), closed);
    mRoot->DeleteAllSmartChildren();
}

TEST_F(NewSampleBrowserTest, AFactoryBanksInnerFoldersStayFactoryContent)
{
    const fs::path basic = mSamples / "Factory" / "Basic";
    fs::create_directories(basic / "Layers" / "Soft");
    WriteWav(basic / "Layers" / "pad.wav", 10, 8000);
    WriteWav(basic / "Layers" / "Soft" / "air.wav", 10, 8000);
    SampleFolderExplorer* tree = &Explorer();
    const auto removable = [&]
    {
        std::vector<std::string> labels;
        for (const SampleBrowserItem* row : tree->GetRows())
            if (row->GetRemoveButton() != nullptr || !row->IsFactory())
                labels.push_back(row->GetLabel());
        return labels;
    };
    tree->SetRootFolder(Folders::ToUtf8(basic), true, true, false);
    ASSERT_EQ(Labels(*tree), (std::vector<std::string>{"Layers", "a", "b"}));
    EXPECT_TRUE(removable().empty());
    tree->OnItemSelected(tree->GetRows()[0], true); // open Layers
    tree->OnItemSelected(tree->GetRows()[1], true); // open Layers/Soft
    ASSERT_EQ(Labels(*tree), (std::vector<std::string>{"Layers", "Soft", "air", "pad", "a", "b"}));
    EXPECT_TRUE(removable().empty()) << "opening a folder offers no removal of factory samples";
    // Read again, the opened path opens again, and its rows are factory ones too.
    tree->SetRootFolder(Folders::ToUtf8(basic), true, true, false);
    ASSERT_EQ(Labels(*tree), (std::vector<std::string>{"Layers", "Soft", "air", "pad", "a", "b"}));
    EXPECT_TRUE(removable().empty());

    // A user bank's inner rows keep offering removal.
    const fs::path user = mSamples / "User" / "Mine";
    fs::create_directories(user / "Takes");
    WriteWav(user / "Takes" / "t.wav", 10, 8000);
    tree->SetRootFolder(Folders::ToUtf8(user), true, false, false);
    tree->OnItemSelected(tree->GetRows()[0], true);
    ASSERT_EQ(Labels(*tree), (std::vector<std::string>{"Takes", "t"}));
    EXPECT_EQ(removable(), (std::vector<std::string>{"Takes", "t"}));
    mRoot->DeleteAllSmartChildren();
}

TEST_F(NewSampleBrowserTest, LinkedBanksThatLeadOutsideAreRefused)
{
    NewSampleBrowser& panel = Panel();
    panel.Show();
    const fs::path users = mSamples / "User";
    fs::create_directories(mOutside / "Elsewhere");
    WriteWav(mOutside / "Elsewhere" / "keep.wav", 10, 8000);
    fs::create_directory_symlink(mOutside / "Elsewhere", users / "Linked");
    panel.BankSelected("Linked", false);
    panel.ImportSample(Folders::ToUtf8(mOutside / "single.wav"), true, true);
    EXPECT_FALSE(fs::exists(mOutside / "Elsewhere" / "single.wav")) << "no copy through the link";
    panel.DeleteSample(In(users / "Linked", "keep.wav"));
    EXPECT_TRUE(fs::exists(mOutside / "Elsewhere" / "keep.wav")) << "no deletion through the link";
    // Removing the linked bank removes the link, not what it points to.
    panel.RemoveBank("Linked");
    EXPECT_FALSE(fs::exists(fs::symlink_status(users / "Linked")));
    EXPECT_TRUE(fs::exists(mOutside / "Elsewhere" / "keep.wav"));
}

TEST_F(NewSampleBrowserTest, SlotsAndSignalsAreMadeOnTheirFirstRequest)
{
    NewSampleBrowser& panel = Panel();
    DeclarativeUI::SignalSlotEntry entry;
    for (const char* name :
         {"AddFolder", "AddSample", "AddSamples", "AddMultipleSamples", "LoadPrevious", "LoadNext",
          "LoadingFailed", "LoadInSampleRoot", "ViewFactoryBankList", "CloseBrowser", "ClearSelection"})
        EXPECT_TRUE(panel.GetSlot(name, entry)) << name;
    for (const char* name :
         {"FileNameChanged", "SamplePathChanged", "OpenFolderNavigator", "OpenFileNavigator", "RemovedSample",
          "RemovedFolder", "SwitchedToFactoryBankList", "SampleDoubleClicked"})
        EXPECT_TRUE(panel.GetSignal(name, entry)) << name;
    EXPECT_FALSE(panel.GetSlot("NoSuchSlot", entry));

    ASSERT_TRUE(panel.GetSlot("ViewFactoryBankList", entry));
    boost::any_cast<std::function<void(int)>>(entry.mValue)(0);
    EXPECT_TRUE(panel.IsExplorerView());
    EXPECT_TRUE(panel.GetSampleList()->IsFolderMode());
    // A slot whose operation throws (a receiver of the signal it fires)
    // logs it and returns to the signal that called it.
    panel.mRemovedFolder.connect([](const std::string&) { throw std::runtime_error("receiver failed"); });
    panel.AddExplorerFolder(Folders::ToUtf8(mOutside / "Loops"));
    ASSERT_TRUE(panel.GetSlot("AddFolder", entry));
    EXPECT_NO_THROW(boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(
        Folders::ToUtf8(mOutside / "single.wav")));
    EXPECT_NO_THROW(panel.RemoveBank(Folders::ToUtf8(mOutside / "Loops")));
}

// "AddSamples" chooses the imported sample only when the list holds one
// path; empty pieces are no paths. "ClearSelection" forgets the chosen one.
TEST_F(NewSampleBrowserTest, TheListSlotImportsEveryPathAndChoosesOnlyASingleOne)
{
    NewSampleBrowser& panel = Panel();
    panel.Show();
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(panel.GetSlot("AddSamples", entry));
    const auto addSamples = boost::any_cast<std::function<void(const std::string&)>>(entry.mValue);
    const fs::path users = mSamples / "User" / "My Samples";
    const std::string loop = Folders::ToUtf8(mOutside / "Loops" / "loop.wav");
    const std::string loud = Folders::ToUtf8(mOutside / "Loops" / "LOUD.WAV");
    const std::string single = Folders::ToUtf8(mOutside / "single.wav");
    const std::string before = mParamModel.Text(kPathId);

    addSamples(";" + loop + ";;" + loud + ";");
    EXPECT_TRUE(fs::exists(users / "loop.wav"));
    EXPECT_TRUE(fs::exists(users / "LOUD.WAV"));
    EXPECT_EQ(mParamModel.Text(kPathId), before) << "several paths choose none";
    EXPECT_EQ(Labels(*panel.GetSampleList()), (std::vector<std::string>{"LOUD", "loop"}));

    addSamples(";" + single + ";");
    EXPECT_EQ(mParamModel.Text(kPathId), In(users, "single.wav")) << "one path is chosen";
    EXPECT_EQ(panel.GetLoadedSample(), In(users, "single.wav"));
    SampleList& samples = *panel.GetSampleList();
    EXPECT_EQ(Labels(samples), (std::vector<std::string>{"LOUD", "loop", "single"}));
    EXPECT_EQ(samples.GetSelectedIndex(true), 2);

    ASSERT_TRUE(panel.GetSlot("ClearSelection", entry));
    boost::any_cast<std::function<void()>>(entry.mValue)();
    EXPECT_EQ(panel.GetLoadedSample(), "");
    EXPECT_EQ(samples.GetSelectedIndex(true), -1);
}

TEST_F(NewSampleBrowserTest, ExplorerPathsCompareWholeFolders)
{
    NewSampleBrowser& panel = Panel();
    panel.ViewFactoryBankList(0);
    // Nothing shown yet: the default bank's name is no folder of the
    // explorer, and nothing is listed from the working folder.
    panel.RefreshLists(true, true, true, false);
    EXPECT_TRUE(panel.GetSampleList()->GetRows().empty());

    fs::create_directories(mOutside / "Kick 2");
    WriteWav(mOutside / "Kick 2" / "k.wav", 10, 8000);
    fs::create_directories(mOutside / "Kick");
    const std::string kick = Folders::ToUtf8(mOutside / "Kick");
    const std::string kick2 = Folders::ToUtf8(mOutside / "Kick 2");
    panel.ImportFolder(kick, true);
    panel.ImportFolder(kick2, true);
    EXPECT_EQ(panel.GetShownBank(), kick2);
    // Removing ".../Kick" keeps ".../Kick 2" shown.
    panel.RemoveBank(kick);
    EXPECT_EQ(panel.GetShownBank(), kick2);
    EXPECT_EQ(Labels(*panel.GetSampleList()), std::vector<std::string>{"k"});
    panel.RemoveBank(kick2);
    EXPECT_EQ(panel.GetShownBank(), "");
    EXPECT_EQ(mRemoved, (std::vector<std::string>{kick, kick2}));
}

TEST_F(NewSampleBrowserTest, BackInTheLibraryAnExplorerFoldersSamplesAreGone)
{
    NewSampleBrowser& panel = Panel();
    panel.ViewFactoryBankList(0);
    const std::string loops = Folders::ToUtf8(mOutside / "Loops");
    panel.ImportFolder(loops, true);
    ASSERT_EQ(panel.GetShownBank(), loops);
    ASSERT_FALSE(panel.GetSampleList()->GetRows().empty());

    // The explorer folder is no bank of either category: the library shows
    // no samples until a bank is chosen, whichever category it opens on.
    for (const int category : {1, -1})
    {
        panel.ViewFactoryBankList(0);
        panel.BankSelected(loops, false);
        panel.ViewFactoryBankList(category);
        EXPECT_FALSE(panel.IsExplorerView()) << category;
        EXPECT_EQ(panel.GetShownBank(), loops) << category;
        EXPECT_EQ(Labels(*panel.GetSampleList()), std::vector<std::string>{}) << category;
    }
    panel.BankSelected("Drums", true);
    EXPECT_EQ(Labels(*panel.GetSampleList()), std::vector<std::string>{"kick"});
}

TEST_F(NewSampleBrowserTest, ReceiversAndListsThatThrowAreLogged)
{
    NewSampleBrowser& panel = Panel();
    panel.Show();
    panel.mFileNameChanged.connect([](const std::string&) { throw std::runtime_error("receiver failed"); });
    SampleList& list = *panel.GetSampleList();
    ASSERT_GE(list.GetRows().size(), 2u);
    EXPECT_NO_THROW(list.onSmartComponentClicked(list.GetRows()[1], Event(*list.GetRows()[1])));
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Basic", "a.wav"));
    ASSERT_FALSE(mPaths.empty());
    EXPECT_EQ(mPaths.back(), In(mSamples / "Factory" / "Basic", "a.wav")) << "the next signal still fires";
    EXPECT_EQ(list.GetSelectedIndex(true), 1);
    // Cueing with no cue parameter bound.
    EXPECT_NO_THROW(panel.SampleCued(In(mSamples / "Factory" / "Basic", "b.wav"), 0));
    EXPECT_NO_THROW(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
}

/// A slot with no sample and no default sample, opened; and a panel that was
/// never opened at all.
struct NothingShown
{
    const char* mDefaultSample;
    bool mOpened;
};

class NewSampleBrowserNothingShownTest : public NewSampleBrowserTest,
                                         public ::testing::WithParamInterface<NothingShown>
{
};

TEST_P(NewSampleBrowserNothingShownTest, TheDefaultFactoryBankIsShownAndImportsGoToTheUsers)
{
    mDefaultSample = GetParam().mDefaultSample;
    NewSampleBrowser& panel = Panel();
    if (GetParam().mOpened)
    {
        panel.Show();
        EXPECT_EQ(panel.GetFactoryBankList()->GetSelectedName(), "Basic");
        EXPECT_EQ(Labels(*panel.GetSampleList()), (std::vector<std::string>{"a", "b"}));
    }
    panel.ImportSample(Folders::ToUtf8(mOutside / "single.wav"), true, true);
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "User" / "My Samples", "single.wav"));
    EXPECT_EQ(panel.GetShownBank(), "My Samples");
    EXPECT_EQ(Labels(*panel.GetSampleList()), std::vector<std::string>{"single"});
}

INSTANTIATE_TEST_SUITE_P(Panels, NewSampleBrowserNothingShownTest,
                         ::testing::Values(NothingShown{"", true}, NothingShown{"Init", false}),
                         [](const ::testing::TestParamInfo<NothingShown>& info)
                         { return std::string(info.param.mOpened ? "OpenedOnAnEmptySlot" : "NeverOpened"); });

TEST_F(NewSampleBrowserTest, SteppingBackIntoABankStartsAtItsLastSampleWhateverTheKeysMarkedBefore)
{
    for (const char* name : {"kick2.wav", "kick3.wav", "kick4.wav"})
        WriteWav(mSamples / "Factory" / "Drums" / name, 10, 8000);
    fs::create_directories(mSamples / "Factory" / "Many");
    for (const char* name : {"m1.wav", "m2.wav", "m3.wav", "m4.wav"})
        WriteWav(mSamples / "Factory" / "Many" / name, 10, 8000);
    NewSampleBrowser& panel = Panel();
    panel.Show();
    panel.BankSelected("Many", true);
    // The arrow keys of the list go down to m3, the previous-sample steps back to m1 and on.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(panel.GetSampleList()->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    ASSERT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Many", "m3.wav"));
    for (int i = 0; i < 2; ++i)
        panel.LoadRelative(-1, true, true);
    ASSERT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Many", "m1.wav"));
    panel.LoadRelative(-1, true, true);
    EXPECT_EQ(panel.GetShownBank(), "Drums");
    EXPECT_EQ(mParamModel.Text(kPathId), In(mSamples / "Factory" / "Drums", "kick4.wav"));
}

TEST_F(NewSampleBrowserTest, AnEmptyExplorerFileTakesTheFirstFolderAdded)
{
    const fs::path file = mSamples / "folder_explorer_path.xml";
    std::ofstream{file};
    NewSampleBrowser& panel = Panel();
    panel.ViewFactoryBankList(0);
    const std::string loops = Folders::ToUtf8(mOutside / "Loops");
    panel.ImportFolder(loops, true);
    EXPECT_EQ(Labels(*panel.GetUserBankList()), std::vector<std::string>{"Loops"});
    NewSampleExplorerFile::Entries entries;
    ASSERT_TRUE(NewSampleExplorerFile::Read(file, entries));
    EXPECT_EQ(entries, std::vector<std::string>{loops});
}

TEST_F(NewSampleBrowserTest, RowsOfAHugeItemHeightStillStackInsideTheirList)
{
    // Broken descriptions: a row height, and a gap, past any int once scaled.
    const struct
    {
        const char* mTag;
        const char* mLook;
    } lists[] = {
        {"samplelist", R"(item-height="1000000000000")"},
        {"newsamplelist", R"(item-height="1000000000000" item-padding-y="1000000*1000000*1000000")"},
    };
    std::string text = "<components>";
    for (std::size_t i = 0; i < std::size(lists); ++i)
    {
        const std::string n = std::to_string(i);
        text += R"(<zoomablecomponent title="z)" + n + R"(" x="0" y="0" w="200" h="200" attached_comp="l)" +
                n + R"(" zooming="false"><)" + lists[i].mTag + R"( title="l)" + n +
                R"(" x="0" y="0" w="200" h="100" )" + lists[i].mLook + "/></zoomablecomponent>";
    }
    mBuilder.BuildComponentsNode(Parse(text + "</components>"), *mRoot, 0);
    for (std::size_t i = 0; i < std::size(lists); ++i)
    {
        SCOPED_TRACE(lists[i].mTag);
        auto* list = dynamic_cast<SampleList*>(mRoot->FindChild("l" + std::to_string(i), true));
        ASSERT_NE(list, nullptr);
        list->SetRootFolder(Folders::ToUtf8(mSamples / "Factory" / "Basic"), true, true, false);
        const std::vector<SampleBrowserItem*>& rows = list->GetRows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_GT(rows[0]->getHeight(), 0);
        EXPECT_GE(rows[1]->getY(), rows[0]->getBottom());
        EXPECT_GE(list->getHeight(), rows[1]->getBottom());
    }
    mRoot->DeleteAllSmartChildren();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

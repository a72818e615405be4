// The file navigator with a chooser that records what it was asked and
// answers like a closed dialog: the parameter block, the signals, the
// validation before anything is written, and the dialog's settings.

#include <fstream>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "basictools/tests/TestFolders.h"
#include "resources/Resources.h"
#include "widgets/external/FileNavigator.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kPath = 7;

/// A data parameter of the navigator's block size that keeps what is written.
class PathController : public FakeParameterController
{
public:
    PathController(int id, std::vector<std::uint8_t>& bytes, int& writes)
        : FakeParameterController(id, {}), mBytes(bytes), mWrites(writes)
    {
    }
    bool IsData() const override { return true; }
    int GetDataSize() const override { return static_cast<int>(FileNavigator::kPathBlockSize); }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {mBytes.data(), mBytes.size()};
    }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool) override
    {
        mBytes = block;
        ++mWrites;
    }

private:
    std::vector<std::uint8_t>& mBytes;
    int& mWrites;
};

class PathModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled*) override
    {
        return std::make_unique<PathController>(id, mBytes, mWrites);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    std::string Text() const
    {
        return std::string(reinterpret_cast<const char*>(mBytes.data()), mBytes.size());
    }

    std::vector<std::uint8_t> mBytes;
    int mWrites = 0;
};

class FileNavigatorTest : public ButtonFixture
{
protected:
    FileNavigatorTest()
    {
        mRegistry.SetParamControllerGenerator(&mPaths);
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            std::ofstream(mFolder.Path() / name) << "x";
        std::filesystem::create_directories(mFolder.Path() / "sub");
    }

    FileNavigator& Navigator(const std::string& attributes = R"(param="7")", const std::string& children = "")
    {
        FileNavigator& navigator =
            Build<FileNavigator>(R"(<file_navigator x="0" y="0" w="50" h="20" )" + attributes +
                                 (children.empty() ? "/>" : ">" + children + "</file_navigator>"));
        navigator.SetChooser(
            [this](const FileNavigator::Request& request,
                   std::function<void(const FileNavigator::Results&)> done)
            {
                mRequests.push_back(request);
                mPending = std::move(done);
            });
        DeclarativeUI::SignalSlotEntry entry;
        for (const char* name : {"FileChanged", "MultiFileChanged", "FolderChanged"})
            if (navigator.GetSignal(name, entry))
                boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)
                    ->connect([this, name](const std::string& text)
                              { mSignals.push_back(std::string(name) + " " + text); });
        if (navigator.GetSignal("FileChangedVoid", entry))
            boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                ->connect([this] { mSignals.push_back("void"); });
        return navigator;
    }

    /// The dialog closes with these files (names below the test folder; empty: cancelled).
    void Close(const std::vector<std::string>& names)
    {
        ASSERT_TRUE(mPending) << "no dialog open";
        FileNavigator::Results results;
        for (const std::string& name : names)
            results.add(juce::File(juce::String((mFolder.Path() / name).string())));
        auto done = std::move(mPending);
        mPending = nullptr;
        done(results);
    }

    std::string Full(const std::string& name) const { return (mFolder.Path() / name).string(); }

    static void Slot(FileNavigator& navigator, const char* name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(navigator.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void()>>(entry.mValue)();
    }

    Quenmar::Testing::TempFolder mFolder;
    PathModel mPaths;
    std::vector<FileNavigator::Request> mRequests;
    std::function<void(const FileNavigator::Results&)> mPending;
    std::vector<std::string> mSignals;
};

TEST_F(FileNavigatorTest, EachDialogAcceptsItsKindWritesTheBlockAndSignals)
{
    FileNavigator& navigator = Navigator();
    Slot(navigator, "OpenFileBrowser");
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mRequests[0].kind, FileNavigator::Kind::File);
    EXPECT_EQ(mRequests[0].title, "Please select a file to load...");
    EXPECT_TRUE(mSignals.empty()) << "nothing before the dialog closes";
    Close({"a.wav"});
    EXPECT_EQ(mSignals, (std::vector<std::string>{"FileChanged " + Full("a.wav"), "void"}));
    ASSERT_EQ(mPaths.mBytes.size(), FileNavigator::kPathBlockSize);
    EXPECT_EQ(std::string(mPaths.Text().c_str()), Full("a.wav"));
    EXPECT_EQ(mPaths.mBytes.back(), 0u);
    EXPECT_EQ(navigator.GetCurrentPath(), Full("a.wav"));

    mSignals.clear();
    Slot(navigator, "OpenMultiFileBrowser");
    EXPECT_EQ(mRequests.back().kind, FileNavigator::Kind::MultipleFiles);
    Close({"a.wav", "b.wav", "c.wav"});
    EXPECT_EQ(mSignals, (std::vector<std::string>{"MultiFileChanged " + Full("a.wav") + ";" + Full("b.wav") +
                                                      ";" + Full("c.wav") + ";",
                                                  "void"}));
    EXPECT_EQ(navigator.GetCurrentPath(), Full("a.wav")) << "several files leave the current path";

    mSignals.clear();
    Slot(navigator, "OpenFolderBrowser");
    EXPECT_EQ(mRequests.back().kind, FileNavigator::Kind::Folder);
    Close({"sub"});
    EXPECT_EQ(mSignals, (std::vector<std::string>{"FolderChanged " + Full("sub"), "void"}));
    EXPECT_EQ(std::string(mPaths.Text().c_str()), Full("sub"));
}

TEST_F(FileNavigatorTest, AClickOnTheSelectorChildOpensTheFileDialogWithTheTitlesGiven)
{
    FileNavigator& navigator = Navigator(
        R"(param="7" selector-name="pick" multifile-navigator-title="Many" folder-navigator-title="Dir")",
        R"(<smartcomponent title="other" x="0" y="0" w="20" h="20"/>)"
        R"(<smartcomponent title="pick" x="25" y="0" w="20" h="20"/>)");
    auto* other = navigator.FindChild("other", false);
    auto* pick = navigator.FindChild("pick", false);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(pick, nullptr);
    Click(*other);
    EXPECT_TRUE(mRequests.empty()) << "only the selector opens the dialog";
    Click(*pick);
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mRequests[0].kind, FileNavigator::Kind::File);
    EXPECT_EQ(mRequests[0].title, "Please select a file to load...");
    Close({"c.wav"});
    EXPECT_EQ(mSignals, (std::vector<std::string>{"FileChanged " + Full("c.wav"), "void"}));
    Slot(navigator, "OpenMultiFileBrowser");
    EXPECT_EQ(mRequests.back().title, "Many");
    Close({});
    Slot(navigator, "OpenFolderBrowser");
    EXPECT_EQ(mRequests.back().title, "Dir");
}

TEST_F(FileNavigatorTest, TheDefaultPathMayStartAtTheMachinesProgramDataFolder)
{
    Resources& resources = Resources::GetInstance();
    const std::string saved = resources.GetProgramDataPath();
    resources.SetProgramDataPath(mFolder.Path().string());
    FileNavigator& navigator = Navigator(R"(param="7" default-path="__PROGRAM_DATA__/sub")");
    resources.SetProgramDataPath(saved);
    EXPECT_EQ(navigator.GetDefaultPath().getFullPathName().toStdString(), Full("sub"));
}

TEST_F(FileNavigatorTest, RefusedChoicesWriteNothingAndSignalNothing)
{
    const struct
    {
        const char* slot;
        std::vector<std::string> names;
    } cases[] = {
        {"OpenFileBrowser", {}},                      // cancelled
        {"OpenFileBrowser", {"sub"}},                 // a folder as a file
        {"OpenFileBrowser", {"missing.wav"}},         // gone
        {"OpenMultiFileBrowser", {"a.wav", "sub"}},   // a folder among the files
        {"OpenFolderBrowser", {"a.wav"}},             // a file as a folder
        {"OpenFileBrowser", {std::string(300, 'n')}}, // longer than the block (the name need not exist)
        {"OpenMultiFileBrowser", {std::string(300, 'n'), "a.wav"}}, // the written one is too long
    };
    for (const auto& c : cases)
    {
        FileNavigator& navigator = Navigator();
        mPaths.mWrites = 0;
        mSignals.clear();
        Slot(navigator, c.slot);
        Close(c.names);
        EXPECT_EQ(mPaths.mWrites, 0) << c.slot << " " << (c.names.empty() ? "" : c.names.back());
        EXPECT_TRUE(mSignals.empty()) << c.slot;
    }
}

TEST_F(FileNavigatorTest, APathOfTheBlocksSizeIsRefusedAndOneByteLessKeepsItsTerminator)
{
    // A real file whose full path is exactly 255 bytes, and one of 256.
    const std::string base = Full("");
    for (const std::size_t length : {FileNavigator::kMaxPathBytes, FileNavigator::kPathBlockSize})
    {
        const std::size_t room = length - base.size();
        const std::string dir(room / 2, 'd');
        const std::string file(room - dir.size() - 1, 'f');
        std::filesystem::create_directories(mFolder.Path() / dir);
        std::ofstream(mFolder.Path() / dir / file) << "x";
        ASSERT_EQ(Full(dir + "/" + file).size(), length);
        FileNavigator& navigator = Navigator();
        mPaths.mWrites = 0;
        Slot(navigator, "OpenFileBrowser");
        Close({dir + "/" + file});
        const bool fits = length == FileNavigator::kMaxPathBytes;
        EXPECT_EQ(mPaths.mWrites, fits ? 1 : 0) << length;
        if (fits)
        {
            EXPECT_EQ(std::string(mPaths.Text().c_str()).size(), length);
            EXPECT_EQ(mPaths.mBytes.back(), 0u) << "the terminator is kept";
        }
    }
}

TEST_F(FileNavigatorTest, OfSeveralFilesOnlyTheWrittenFirstMustFitTheBlock)
{
    // The later paths reach the signal only: a long one does not refuse the choice.
    const std::string longName(300, 'n');
    FileNavigator& navigator = Navigator();
    mPaths.mWrites = 0;
    Slot(navigator, "OpenMultiFileBrowser");
    Close({"a.wav", longName, "b.wav"});
    EXPECT_EQ(mSignals, (std::vector<std::string>{"MultiFileChanged " + Full("a.wav") + ";" + Full(longName) +
                                                      ";" + Full("b.wav") + ";",
                                                  "void"}));
    EXPECT_EQ(mPaths.mWrites, 1);
    EXPECT_EQ(std::string(mPaths.Text().c_str()), Full("a.wav"));
}

TEST_F(FileNavigatorTest, TheDialogStartsAtTheParametersPathOrTheDefaultAndFiltersByTheWildcard)
{
    const std::string attributes =
        R"(param="7" wildcard="   " default-path="/no/such/place" default-path=")" + Full("sub") +
        R"(" default-path=")" + Full("") + R"(" file-navigator-title="Pick")";
    FileNavigator& navigator = Navigator(attributes);
    EXPECT_EQ(navigator.GetFilter(), "*");
    EXPECT_EQ(navigator.GetDefaultPath().getFullPathName().toStdString(), Full("sub"))
        << "the first that exists";
    Slot(navigator, "OpenFileBrowser");
    Close({"b.wav"});
    // The parameter's path is where the next dialog starts, unless the default is asked for.
    navigator.UpdateViewFromModel(kPath);
    Slot(navigator, "OpenFileBrowser");
    EXPECT_EQ(mRequests.back().start.getFullPathName().toStdString(), Full("b.wav"));
    EXPECT_EQ(mRequests.back().title, "Pick");
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(navigator.GetSlot("UseDefaultPath", entry));
    const auto useDefault = boost::any_cast<std::function<void(int)>>(entry.mValue);
    for (const auto& [value, expected] : std::vector<std::pair<int, std::string>>{
             {1, Full("sub")}, {0, Full("b.wav")}, {5, Full("sub")}, {-2, Full("b.wav")}})
    {
        useDefault(value);
        EXPECT_EQ(navigator.GetStartLocation().getFullPathName().toStdString(), expected) << value;
    }
}

TEST_F(FileNavigatorTest, WithoutAParameterNothingIsWrittenAndADialogClosingLateIsIgnored)
{
    FileNavigator& navigator = Navigator("");
    Slot(navigator, "OpenFileBrowser");
    Close({"a.wav"});
    EXPECT_EQ(mPaths.mWrites, 0);
    EXPECT_EQ(mSignals.size(), 2u);

    Slot(navigator, "OpenFileBrowser");
    auto late = std::move(mPending);
    mRoot->DeleteAllSmartChildren();
    FileNavigator::Results results;
    results.add(juce::File(juce::String(Full("a.wav"))));
    late(results); // the navigator is gone: nothing happens
    EXPECT_EQ(mSignals.size(), 2u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

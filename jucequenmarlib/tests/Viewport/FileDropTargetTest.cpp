// The file drop target built from its element: which drags it accepts (kind,
// number, pattern), its highlight and the signals of a drop.
#include "ViewportTestSupport.h"

#include <fstream>

#include "basictools/tests/LocaleTestSupport.h"
#include "basictools/tests/TestFolders.h"
#include "error/CException.h"
#include "widgets/FileDropTarget.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// Also records the drop positions, in the order the signals come.
class DropRecorder : public DeclarativeUI::Testing::Recorder
{
public:
    DropRecorder()
    {
        RegisterSlot<const std::string&, int, int>(
            "Coords",
            std::function<void(const std::string&, int, int)>(
                [this](const std::string& path, int x, int y)
                { mCalls.push_back("Coords" + path + "@" + std::to_string(x) + "," + std::to_string(y)); }));
    }
};

class FileDropTargetTest : public ViewportTestBase
{
protected:
    FileDropTargetTest()
    {
        const std::filesystem::path root(mFolder.String());
        std::filesystem::create_directories(root / "Kits");
        for (const char* name : {"kick.WAV", "snare.wav", "loop.wav.bak", "HIT.AIF"})
            std::ofstream(root / name) << "x";
    }

    FileDropTarget& Target(const std::string& attributes)
    {
        Build(R"(<filedroptarget title="Drop" x="10" y="10" w="200" h="80" bg-color="0xFF203040"
                   fg-color="0x00000000" text="Drop samples here" text-color="0xFFFFFFFF" font="DejaVuSans.ttf"
                   font-size="14" fg-color-drag="0x804080FF" drag-text="Release to load" )" +
                  attributes + "/>",
              220, 100);
        return Find<FileDropTarget>("Drop");
    }
    std::string Path(const std::string& name) const
    {
        return (std::filesystem::path(mFolder.String()) / name).string();
    }
    juce::StringArray Paths(std::initializer_list<const char*> names) const
    {
        juce::StringArray paths;
        for (const char* name : names)
            paths.add(Path(name));
        return paths;
    }

    Quenmar::Testing::TempFolder mFolder;
};

struct DragCase
{
    const char* attributes;
    std::vector<std::vector<const char*>> accepted;
    std::vector<std::vector<const char*>> refused;
};

class FileDragTest : public FileDropTargetTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(FileDragTest, AcceptsTheKindsNumbersAndNamesItSays)
{
    FileDropTarget& target = Target(GetParam().attributes);
    const auto paths = [&](const std::vector<const char*>& names)
    {
        juce::StringArray list;
        for (const char* name : names)
            list.add(Path(name));
        return list;
    };
    for (const auto& drag : GetParam().accepted)
        EXPECT_TRUE(target.isInterestedInFileDrag(paths(drag))) << GetParam().attributes << " " << drag[0];
    for (const auto& drag : GetParam().refused)
        EXPECT_FALSE(target.isInterestedInFileDrag(paths(drag))) << GetParam().attributes << " " << drag[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDragTest,
    ::testing::Values(
        DragCase{"", {{"snare.wav"}, {"loop.wav.bak"}}, {{"Kits"}, {"snare.wav", "kick.WAV"}}},
        DragCase{R"(accept-folder="1" accept-file="0")", {{"Kits"}}, {{"snare.wav"}}},
        DragCase{R"(accept-folder="1" wildcard="*.wav" accept-multiple="1")",
                 {{"Kits"}, {"kick.WAV", "snare.wav"}, {"Kits", "kick.WAV"}},
                 {{"loop.wav.bak"}, {"snare.wav", "loop.wav.bak"}}},
        DragCase{R"(regex=".*/(kick|snare)\.wav")", {{"kick.WAV"}, {"snare.wav"}}, {{"loop.wav.bak"}}},
        DragCase{R"(accept-file="0")", {}, {{"snare.wav"}, {"Kits"}}}));

class CaseBlindPatternTest : public FileDropTargetTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(CaseBlindPatternTest, IgnoresTheCaseOfLettersInASingleByteLocale)
{
    // A host may set a Turkish locale, where the locale's lower case of 'I' is the dotless i.
    const Quenmar::Testing::ScopedTurkishLocale turkish;
    if (!turkish.Available())
        GTEST_SKIP() << "the tr_TR.ISO-8859-9 locale cannot be generated here";
    EXPECT_TRUE(Target(GetParam()).isInterestedInFileDrag(Paths({"HIT.AIF"})));
}

INSTANTIATE_TEST_SUITE_P(WildcardAndRegex, CaseBlindPatternTest,
                         ::testing::Values(R"(wildcard="*.aif")", R"(regex=".*/hit\.aif")"));

TEST_F(FileDropTargetTest, BadPatternsStopTheBuild)
{
    const struct
    {
        const char* attributes;
        const char* message;
    } cases[] = {
        {R"(wildcard="*.wav" regex=".*")", "filedroptarget: pattern and regex are mutually exclusive."},
        {R"(regex="[abc")", "Bad regex in filedroptarget: \"[abc\" : "}};
    for (const auto& c : cases)
    {
        try
        {
            Target(c.attributes);
            ADD_FAILURE() << c.attributes;
        }
        catch (const CException& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        mRoot.reset();
    }
    EXPECT_EQ(FileDropTargetAttributes::WildcardToRegex("*.wav;a?(1)"), ".*\\.wav|a.\\(1\\)");
}

TEST_F(FileDropTargetTest, AHoverHighlightsAndADropRestoresAndSignalsEveryPath)
{
    FileDropTarget& target = Target(R"(accept-multiple="1")");
    DropRecorder recorder;
    for (const char* signal : {"FileDropped", "FileDroppedVoid", "MultipleFilesDropped"})
        ASSERT_TRUE(recorder.Listen(target, signal, signal));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(target, recorder).Connect("FileDroppedCoords", "Coords"));
    const juce::StringArray two = Paths({"kick.WAV", "snare.wav"});
    const juce::Colour before = target.GetOverlay().GetColour();
    target.fileDragEnter(two, 20, 30);
    EXPECT_EQ(target.GetText(), "Release to load");
    EXPECT_EQ(target.GetOverlay().GetColour(), juce::Colour(0x804080FF));
    PumpMessages(100);
    Screenshot("file-drop-hover.png", 220, 100);
    target.fileDragExit(two);
    EXPECT_EQ(target.GetOverlay().GetColour(), before);
    EXPECT_EQ(target.GetText(), "Drop samples here");

    target.fileDragEnter(two, 20, 30);
    target.filesDropped(two, 20, 30);
    EXPECT_EQ(target.GetText(), "Drop samples here") << "a drop ends the highlight";
    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{
                  "FileDropped" + Path("kick.WAV"), "Coords" + Path("kick.WAV") + "@20,30",
                  "FileDropped" + Path("snare.wav"), "Coords" + Path("snare.wav") + "@20,30",
                  "FileDroppedVoid", "MultipleFilesDropped" + Path("kick.WAV") + ";" + Path("snare.wav")}));
}

// With "use-opengl-overlay" a hover shows an overlay laid over the whole target with the target's
// look and effects, the drag colour and text its own, and leaves the target as it was. The
// overlay is drawn in the OpenGL pass only, which this window has not: its state is what is read.
TEST_F(FileDropTargetTest, AHoverShowsAnOverlayWithTheTargetsLookAndEffects)
{
    FileDropTarget& target = Target(
        R"(use-opengl-overlay="1" border-color="0xFF00FF00" fx1="drop-shadow" fx1-drop-shadow-radius="6")");
    DeclarativeUI::SmartComponent* overlay = target.GetOverlayComponent();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getBounds(), target.getLocalBounds());
    ASSERT_EQ(target.GetEffectCount(), 1u);
    EXPECT_EQ(overlay->GetEffectCount(), 1u);
    EXPECT_EQ(overlay->FindRenderContext(), target.FindRenderContext());
    EXPECT_EQ(overlay->GetMainDrawable().GetBorderPart().GetColour(), juce::Colour(0xFF00FF00));
    EXPECT_FALSE(overlay->isVisible());

    const juce::StringArray one = Paths({"snare.wav"});
    target.fileDragEnter(one, 20, 30);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->GetText(), "Release to load");
    EXPECT_EQ(overlay->GetOverlay().GetColour(), juce::Colour(0x804080FF));
    EXPECT_EQ(target.GetText(), "Drop samples here");
    target.fileDragExit(one);
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

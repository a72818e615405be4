// Skins, developer-mode markers and the confined copying of the GUI files a
// developer's rebuild puts in place.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Views/DeveloperMode.h"
#include "Editor/Builder/SkinLoader.h"
#include "Editor/Views/XmlFileList.h"
#include "error/CException.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SkinsTest : public SmartComponentTest
{
protected:
    void Skin(const std::string& file, const std::string& body = "", int version = 1)
    {
        WriteText(mResources / "gui_xml" / "skins" / file,
                  "<gui syntax_version=\"" + std::to_string(version) + "\">" + body + "</gui>");
    }

    static std::vector<std::string> Names(const SkinLoader::Result& result)
    {
        std::vector<std::string> names;
        for (const SkinLoader::Skin& skin : result.mSkins)
            names.push_back(skin.mName);
        return names;
    }
};

TEST_F(SkinsTest, SkinsAreSortedByNameAndOnlyXmlFilesOfTheSyntaxVersionCount)
{
    Skin("b.xml");
    Skin("A.xml", "<skin display-name=\"Big A\"/>");
    Skin("a.xml");
    Skin("v2.xml", "", 2);
    Skin("CAPS.XML");
    fs::create_directories(mResources / "gui_xml" / "skins" / "folder.xml");
    const SkinLoader::Result v1 = SkinLoader::LoadSkins(1, std::nullopt, 0);
    EXPECT_EQ(Names(v1), (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_EQ(v1.mSkins[0].mDisplayName, "Big A");
    EXPECT_FALSE(v1.mDefinesConstant);
    EXPECT_EQ(Names(SkinLoader::LoadSkins(2, std::nullopt, 0)), (std::vector<std::string>{"v2"}));
}

TEST_F(SkinsTest, ASubskinBelongsToItsSkinAndSelectsIt)
{
    Skin("dark.xml", "<skin><subskin filename=\"dark_large\"/></skin>");
    Skin("dark_large.xml");
    Skin("light.xml");
    const SkinLoader::Result result = SkinLoader::LoadSkins(1, std::string("dark_large"), 0);
    EXPECT_EQ(Names(result), (std::vector<std::string>{"dark", "light"}));
    EXPECT_EQ(result.mCurrent, "dark");
    EXPECT_TRUE(result.mDefinesConstant);
}

TEST_F(SkinsTest, AStoredSkinThatIsGoneFallsBackToTheDefaultSkin)
{
    Skin("blue.xml");
    Skin("default.xml");
    Skin("red.xml");
    SkinLoader::Result first;
    EXPECT_NO_THROW(first = SkinLoader::LoadSkins(1, std::string("removed"), 0));
    EXPECT_EQ(first.mCurrent, "default");
    EXPECT_TRUE(first.mDefinesConstant);
    EXPECT_TRUE(LoggedEndingWith("[UIBuilder] Default value for __SKIN__ macro is not a valid skin "
                                 "(removed); using the skin 'default'"));
    // Another slot: the only skin, or none among several.
    EXPECT_EQ(SkinLoader::LoadSkins(1, std::string("removed"), 1).mCurrent, "");
    fs::remove(mResources / "gui_xml" / "skins" / "blue.xml");
    fs::remove(mResources / "gui_xml" / "skins" / "default.xml");
    EXPECT_EQ(SkinLoader::LoadSkins(1, std::string("removed"), 1).mCurrent, "red");
    // Without a "default" skin the first one is the default.
    Skin("green.xml");
    EXPECT_EQ(SkinLoader::LoadSkins(1, std::string("removed"), 0).mCurrent, "green");
}

TEST_F(SkinsTest, BrokenSkinFilesEndTheBuildWithTheirMessage)
{
    Skin("bad.xml", "<skin><subskin/></skin>");
    EXPECT_THROW(SkinLoader::LoadSkins(1, std::nullopt, 0), CException);
    fs::remove(mResources / "gui_xml" / "skins" / "bad.xml");
    WriteText(mResources / "gui_xml" / "skins" / "garbage.xml", "not xml at all <<<");
    try
    {
        SkinLoader::LoadSkins(1, std::nullopt, 0);
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_NE(std::string(error.what()).find("Failed to parse file: "), std::string::npos)
            << error.what();
    }
}

/// Skin files anyone may drop in the user's own folder, and the text that each
/// one holds: none of them may stop the GUI from opening.
class UserSkinsTest : public SkinsTest
{
protected:
    UserSkinsTest()
    {
        // The user folder of this test program is the test's own.
        Resources& resources = Resources::GetInstance();
        mUserGui = fs::path(resources.GetProgramDataPath()) / Resources::kMakerFolder /
                   resources.GetProductName() / "gui_xml";
        fs::remove_all(mUserGui);
    }
    ~UserSkinsTest() override { fs::remove_all(mUserGui); }

    fs::path UserSkin(const std::string& file, const std::string& text) const
    {
        const fs::path path = mUserGui / "skins" / file;
        WriteText(path, text);
        return path;
    }

    /// An element inside another depth times (the parse would recurse per level).
    static std::string Nested(int depth)
    {
        std::string text = "<gui>";
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text + "</gui>";
    }

    fs::path mUserGui;
};

TEST_F(UserSkinsTest, CraftedFilesAreLoggedAndSkippedAndTheOthersStay)
{
    constexpr int kCraftedDepth = 30000;
    const std::vector<std::pair<std::string, std::string>> crafted = {
        {"deep.xml", Nested(kCraftedDepth)},
        {"garbage.xml", "not xml at all <<<"},
        {"unclosed.xml", "<gui><skin display-name=\"Half\">"},
        {"empty.xml", ""},
        {"lost.xml", "<gui><skin><subskin/></skin></gui>"},
    };
    std::vector<fs::path> paths;
    for (const auto& [file, text] : crafted)
        paths.push_back(UserSkin(file, text));
    UserSkin("fine.xml", "<gui><skin display-name=\"Fine\"/></gui>");

    SkinLoader::Result result;
    ASSERT_NO_THROW(result = SkinLoader::LoadSkins(1, std::string("fine"), 0));
    EXPECT_EQ(Names(result), (std::vector<std::string>{"fine"}));
    EXPECT_EQ(result.mSkins.front().mDisplayName, "Fine");
    EXPECT_EQ(result.mCurrent, "fine");
    for (const fs::path& path : paths)
    {
        bool logged = false;
        for (const std::string& message : mSmartLog.Messages())
            logged = logged || message.find("Skin file " + path.string() + " skipped: ") != std::string::npos;
        EXPECT_TRUE(logged) << path;
    }
    // A skin file installed with the plug-in, found first, still ends the build.
    Skin("bad.xml", "<skin><subskin/></skin>");
    EXPECT_THROW(SkinLoader::LoadSkins(1, std::nullopt, 0), CException);
}

TEST_F(SkinsTest, NoSkinsFolderMeansNoSkins)
{
    const SkinLoader::Result result = SkinLoader::LoadSkins(1, std::string("any"), 0);
    EXPECT_TRUE(result.mSkins.empty());
    EXPECT_FALSE(result.mDefinesConstant);
}

// ---- Developer-mode markers -----------------------------------------------------------------------

class DeveloperModeTest : public ::testing::Test
{
protected:
    Quenmar::Testing::TempFolder mData;
    fs::path Maker() const { return mData.Path() / "Quenmar"; }
};

TEST_F(DeveloperModeTest, AMarkerCountsOnlyInAFolderNoOtherUserCanWrite)
{
    const std::string root = mData.Path().string();
    EXPECT_FALSE(DeveloperMode::IsModeFilePresentIn(root, "debug")) << "no maker folder";
    fs::create_directories(Maker());
    fs::permissions(Maker(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(DeveloperMode::IsModeFilePresentIn(root, "debug")) << "no marker";
    WriteText(Maker() / "debugmode.txt", "");
    fs::permissions(Maker() / "debugmode.txt", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(DeveloperMode::IsModeFilePresentIn(root, "debug")) << "an empty marker counts";
    EXPECT_FALSE(DeveloperMode::IsModeFilePresentIn(root, "tutoeditor"));

    fs::permissions(Maker(), fs::perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(DeveloperMode::IsModeFilePresentIn(root, "debug"));
    EXPECT_NE(DeveloperMode::RefusalOf(root, "debug").find("writable by other users"), std::string::npos);
    fs::permissions(Maker(), fs::perms::others_write, fs::perm_options::remove);
    fs::permissions(Maker() / "debugmode.txt", fs::perms::group_write, fs::perm_options::add);
    EXPECT_FALSE(DeveloperMode::IsModeFilePresentIn(root, "debug"));
}

TEST_F(DeveloperModeTest, ALinkedMarkerDoesNotCount)
{
    fs::create_directories(Maker());
    fs::permissions(Maker(), fs::perms::owner_all);
    WriteText(mData.Path() / "elsewhere.txt", "");
    fs::create_symlink(mData.Path() / "elsewhere.txt", Maker() / "debugmode.txt");
    EXPECT_FALSE(DeveloperMode::IsModeFilePresentIn(mData.Path().string(), "debug"));
}

// ---- The GUI files a rebuild copies ----------------------------------------------------------------

class XmlFilesTest : public SmartComponentTest
{
protected:
    fs::path List() const { return mResources / "tmp" / "xml_files.txt"; }
    std::string R(const std::string& relative) const { return (mResources / relative).string(); }
    Quenmar::Testing::TempFolder mOutside;
};

TEST_F(XmlFilesTest, TheListPairsSourcesWithSetsOfDestinations)
{
    WriteText(List(), "a;b;c\na;d\na;d\nno separator\n\nx;y\r\n");
    XmlFileList list;
    list.Read();
    ASSERT_EQ(list.GetEntries().size(), 2u);
    EXPECT_EQ(list.GetEntries().at("a"), (std::set<std::string>{"b;c", "d"}));
    EXPECT_EQ(list.GetEntries().at("x"), (std::set<std::string>{"y"}));
    XmlFileList empty;
    empty.ReadFrom(R("nothing-here.txt"));
    EXPECT_TRUE(empty.GetEntries().empty());
}

TEST_F(XmlFilesTest, CopiesOverwriteOnlyInsideTheResourceFoldersAndOnlyInDeveloperMode)
{
    WriteText(mResources / "gui_xml" / "new.xml", "<new/>");
    WriteText(mResources / "gui_xml" / "main.xml", "<old/>");
    WriteText(mOutside.Path() / "victim.txt", "keep me");
    fs::create_directories(mResources / "links");
    fs::create_symlink(mOutside.Path(), mResources / "links" / "out");
    WriteText(List(), R("gui_xml/new.xml") + ";" + R("gui_xml/main.xml") + "\n" +           //
                          R("gui_xml/new.xml") + ";" + R("gui_xml/semi;colon.xml") + "\n" + //
                          R("gui_xml/new.xml") + ";" + (mOutside.Path() / "victim.txt").string() + "\n" +
                          R("gui_xml/new.xml") + ";" + R("gui_xml/../../escape.txt") + "\n" + //
                          R("gui_xml/new.xml") + ";" + R("links/out/victim.txt") + "\n" +     //
                          (mOutside.Path() / "victim.txt").string() + ";" + R("gui_xml/stolen.txt") + "\n" +
                          R("gui_xml/missing.xml") + ";" + R("gui_xml/other.xml") + "\n");
    XmlFileList list;
    list.Read();
    const std::vector<std::string> folders{mResources.string()};

    EXPECT_EQ(list.CopyAll(false, folders), 0);
    EXPECT_EQ(ReadText(mResources / "gui_xml" / "main.xml"), "<old/>");

    EXPECT_EQ(list.CopyAll(true, folders), 2);
    EXPECT_EQ(ReadText(mResources / "gui_xml" / "main.xml"), "<new/>");
    EXPECT_EQ(ReadText(mResources / "gui_xml" / "semi;colon.xml"), "<new/>");
    EXPECT_EQ(ReadText(mOutside.Path() / "victim.txt"), "keep me");
    EXPECT_FALSE(fs::exists(mResources / "gui_xml" / "stolen.txt"));
    EXPECT_FALSE(fs::exists(mFolder.Path() / "escape.txt"));
    EXPECT_TRUE(LoggedEndingWith("Refused to copy xml file " + R("gui_xml/new.xml") + " to " +
                                 (mOutside.Path() / "victim.txt").string() +
                                 ": both must lie inside the resource folders"));
    // A missing source inside the folders: one error line, the others still copied.
    bool missingLogged = false;
    for (const std::string& message : mSmartLog.Messages())
        missingLogged =
            missingLogged ||
            message.rfind("Error while copying xml file " + R("gui_xml/missing.xml") + " to ", 0) == 0;
    EXPECT_TRUE(missingLogged);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing

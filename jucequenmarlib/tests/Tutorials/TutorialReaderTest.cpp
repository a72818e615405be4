#include "Tutorials/TutorialReader.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "error/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
using Testing::TempFolder;

/// A GUI build of the test's own: constants written "${NAME}", integer
/// expressions that are plain numbers after substitution, children as they
/// stand, and two parameters by name.
class FakeBuild : public ITutorialReaderContext
{
public:
    explicit FakeBuild(std::string presets) : mPresets(std::move(presets)) {}

    std::string SubstituteConstants(const std::string& text) override
    {
        std::string result = text;
        for (const auto& [name, value] : mConstants)
            for (std::size_t at = result.find("${" + name + "}"); at != std::string::npos;
                 at = result.find("${" + name + "}"))
                result.replace(at, name.size() + 3, value);
        return result;
    }
    int EvaluateInteger(const std::string&, const std::string& expression) override
    {
        try
        {
            return std::stoi(SubstituteConstants(expression));
        }
        catch (const std::exception&)
        {
            QUENMAR_THROW("Unknown character or missing operator");
        }
    }
    std::vector<const xml_tools::Node*> ExpandChildren(const xml_tools::Node& node) override
    {
        std::vector<const xml_tools::Node*> children;
        for (const xml_tools::Node* child = node.first_node(); child; child = child->next_sibling())
            children.push_back(child);
        return children;
    }
    int ReadParamIndex(const xml_tools::Node& node) override
    {
        const auto* param = node.first_attribute("param");
        if (!param)
            QUENMAR_THROW("No parameter attribute for node multiple_params");
        const auto found = mParams.find(param->value());
        return found == mParams.end() ? -1 : found->second;
    }
    std::string GetPresetsFolder() override { return mPresets; }

    std::map<std::string, std::string> mConstants{{"W", "120"}, {"HIDDEN", "1"}};
    std::map<std::string, int> mParams{{"Cutoff", 12}, {"Resonance", 1000013}};
    std::string mPresets;
};

class TutorialReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder.Write("presets/Factory/Init/Saw.cvn", "x");
        CLog::GetInstance().SetCategoryLevel("gui", LogLevel::Notice);
    }

    std::string Write(const std::string& relative, const std::string& screens)
    {
        return mFolder.Write("tutorials/" + relative, screens);
    }
    /// Reads every file written so far.
    std::vector<TutorialData> Read()
    {
        std::vector<TutorialData> tutorials;
        mParamIds.clear();
        TutorialReader::GetTutosAndParams(ListTutorialFiles(mFolder.String() + "/tutorials"), tutorials,
                                          mHasCategory, mParamIds, mNews, mBuild);
        return tutorials;
    }
    /// The tutorials' error lines, without their source-location prefix.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& message : mLog.Messages())
            if (const std::size_t at = message.find("Tutorials - "); at != std::string::npos)
                errors.push_back(message.substr(at));
        return errors;
    }

    Testing::SingletonLogCapture mLog;
    TempFolder mFolder;
    FakeBuild mBuild{mFolder.String() + "/presets"};
    bool mHasCategory = true;
    std::vector<int> mParamIds;
    std::string mNews = "unchanged";
};

std::string Root(const std::string& children)
{
    return "<?xml version=\"1.0\"?>\n<rootnode>" + children + "</rootnode>";
}

const std::string kGoodScreen = "<screen cond=\"next\" title=\"Hello\"/>";

TEST_F(TutorialReaderTest, FilesAreFoundByTheirExactEndingAndReadInNameOrder)
{
    Write("b.xml", Root(kGoodScreen));
    Write("sub/a.xml", Root(kGoodScreen));
    Write("Intro.XML", Root(kGoodScreen));
    Write("notes.xml.bak", Root(kGoodScreen));
    Write("norootnode.xml", "<other>" + kGoodScreen + "</other>");
    Write("empty.xml", "");
    const std::vector<TutorialData> tutorials = Read();
    ASSERT_EQ(tutorials.size(), 2u);
    EXPECT_EQ(tutorials[0].mName, "a");
    EXPECT_EQ(tutorials[0].mPath, mFolder.String() + "/tutorials/sub/a.xml");
    EXPECT_EQ(tutorials[1].mName, "b");
    EXPECT_FALSE(mHasCategory);
    EXPECT_TRUE(Errors().empty()) << "a file without rootnode, or an empty one, is passed over silently";
    EXPECT_TRUE(mLog.HasMessage("Parsing tutorials"));

    EXPECT_TRUE(ListTutorialFiles(mFolder.String() + "/missing").empty());
    EXPECT_TRUE(ListTutorialFiles(mFolder.String() + "/tutorials/b.xml").empty()) << "a file is no folder";
}

/// What listing a folder gave: the tutorials' names, sorted, and the log's messages.
struct Listing
{
    std::vector<std::string> mNames;
    std::vector<std::string> mMessages;
};

Listing ListWith(const Testing::SingletonLogCapture& log, const std::string& folder)
{
    Listing listing;
    for (const TutorialFile& file : ListTutorialFiles(folder))
        listing.mNames.push_back(file.mName);
    std::sort(listing.mNames.begin(), listing.mNames.end());
    listing.mMessages = log.Messages();
    return listing;
}

/// The listing as a user who is not root gets it. Root reads whatever the
/// modes say, so then the tree goes to "nobody" and a child process that has
/// become nobody lists it and sends back one line per name ('n') and message ('m').
Listing ListAsUser(const Testing::SingletonLogCapture& log, const std::string& tree,
                   const std::string& folder)
{
    if (::geteuid() != 0)
        return ListWith(log, folder);
    constexpr uid_t kNobody = 65534;
    ::lchown(tree.c_str(), kNobody, kNobody);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
        ::lchown(entry.path().c_str(), kNobody, kNobody);
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(channel[0]);
        std::string out = "mcould not become nobody\n";
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
        {
            const Listing listing = ListWith(log, folder);
            out.clear();
            for (const std::string& name : listing.mNames)
                out += "n" + name + "\n";
            for (const std::string& message : listing.mMessages)
                out += "m" + message + "\n";
        }
        for (std::size_t sent = 0; sent < out.size();)
        {
            const ssize_t wrote = ::write(channel[1], out.data() + sent, out.size() - sent);
            if (wrote <= 0)
                break;
            sent += static_cast<std::size_t>(wrote);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Listing listing;
    for (std::size_t start = 0, end; (end = received.find('\n', start)) != std::string::npos; start = end + 1)
        (received[start] == 'n' ? listing.mNames : listing.mMessages)
            .push_back(received.substr(start + 1, end - start - 1));
    return listing;
}

TEST_F(TutorialReaderTest, AnUnreadableFolderIsLoggedAndEverythingElseIsListed)
{
    for (const char* file : {"01_Intro.xml", "basics/02_Osc.xml", "basics/more/03_Filter.xml",
                             "zz/04_Env.xml", "locked/05_Hidden.xml", "basics/shut/06_Hidden.xml"})
        Write(file, Root(kGoodScreen));
    const std::string tutorials = mFolder.String() + "/tutorials";
    const std::vector<std::string> locked = {tutorials + "/locked", tutorials + "/basics/shut"};
    for (const std::string& folder : locked)
        std::filesystem::permissions(folder, std::filesystem::perms::none);
    const Listing listing = ListAsUser(mLog, mFolder.String(), tutorials);
    for (const std::string& folder : locked)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);

    EXPECT_EQ(listing.mNames, (std::vector<std::string>{"01_Intro", "02_Osc", "03_Filter", "04_Env"}));
    for (const std::string& folder : locked)
        EXPECT_TRUE(std::any_of(listing.mMessages.begin(), listing.mMessages.end(),
                                [&folder](const std::string& message) {
                                    return message.find("cannot read the folder \"" + folder + "\"") !=
                                           std::string::npos;
                                }))
            << folder << " in " << ::testing::PrintToString(listing.mMessages);
}

TEST_F(TutorialReaderTest, DisplayNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"02_Filters", "Filters"},
        {"Routing_Help", "Routing"},
        {"Plain", "Plain"},
        {"", ""},
        {"__03__Env", "Env"},
        {"7", "7"},
        {"99999999999_X", "99999999999"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(GetTutoDisplayName(name), shown) << name;
}

TEST_F(TutorialReaderTest, AFullStepIsReadInDocumentOrder)
{
    Write("01_First.xml",
          Root("<category title=\"Sound design\"/>"
               "<set><multiple_params param=\"Cutoff\" title=\"SetToMapped:440\"/>"
               "<multiple_params param=\"Resonance\" title=\"Set: 0.5\"/>"
               "<multiple_params param=\"Cutoff\" title=\"0.5\"/>"
               "<multiple_params param=\"Nope\" title=\"Set:1\"/>"
               "<signal dest=\"Panel\" slot=\"Show\" value=\"${W}\"/></set>"
               "<screen cond=\"next\" title=\"Step ${W}\" text=\"Intro\" preset=\"/Factory/Init/Saw.cvn\" "
               "components=\"Osc1;Filter\" is-news-tuto=\"true\">"
               "<body style=\"tips\" text=\"Try it\"/><body style=\"image\" path=\"pic.png\"/>"
               "<body style=\"body\" text=\"gone\" hide=\"${HIDDEN}\"/><body style=\"body\" text=\"kept\" "
               "hide=\"-1\"/>"
               "<signal dest=\"Osc1\" slot=\"Blink\"/>"
               "<zone id=\"z\" x=\"1\" y=\"2\" w=\"3\" h=\"4\" parent=\"Panel\" offset-y=\" -7px\"/>"
               "<zone x=\"9\" y=\"9\" w=\"9\" h=\"9\" hide=\"1\"/><zone x=\"8\" y=\"8\" w=\"8\" h=\"8\" "
               "hide=\"-1\"/>"
               "<tooltip id=\"z\" text=\"Two\\nlines\" x=\"5\" y=\"6\" w=\"7\"/><tooltip id=\"z\" "
               "text=\"Free\"/>"
               "</screen>"));
    const std::vector<TutorialData> tutorials = Read();
    ASSERT_EQ(tutorials.size(), 1u) << ::testing::PrintToString(Errors());
    const TutorialData& tutorial = tutorials[0];
    EXPECT_EQ(tutorial.mCategory, "Sound design");
    EXPECT_TRUE(mHasCategory);
    EXPECT_EQ(mNews, "01_First");
    EXPECT_EQ(mParamIds, (std::vector<int>{12, 1000013, 12}));
    ASSERT_EQ(tutorial.mSteps.size(), 1u);
    const TutorialStep& step = tutorial.mSteps[0];
    EXPECT_EQ(step.mPreset, "/Factory/Init/Saw.cvn");
    ASSERT_EQ(step.mSettings.size(), 2u);
    EXPECT_EQ(step.mSettings[0].mParamId, 12);
    EXPECT_FLOAT_EQ(step.mSettings[0].mValue, 440.0f);
    EXPECT_TRUE(step.mSettings[0].mToMapped);
    EXPECT_FLOAT_EQ(step.mSettings[1].mValue, 0.5f);
    EXPECT_FALSE(step.mSettings[1].mToMapped);
    ASSERT_EQ(step.mSignals.size(), 2u);
    EXPECT_EQ(step.mSignals[0].mDest, "Panel");
    EXPECT_EQ(step.mSignals[0].mValue, "120");
    EXPECT_EQ(step.mSignals[1].mSlot, "Blink");
    const TutorialScreen& screen = step.mScreen;
    EXPECT_EQ(screen.mTitle, "Step 120");
    EXPECT_EQ(screen.mCondition, TutorialCondition::kNext);
    EXPECT_EQ(screen.mComponents, "Osc1;Filter");
    std::vector<std::pair<int, std::string>> items;
    for (const TutorialTextItem& item : screen.mItems)
        items.emplace_back(item.mStyle, item.mText);
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{
                         {0, "Step 120"}, {2, "Intro"}, {7, "Try it"}, {8, "pic.png"}, {2, "kept"}}));
    ASSERT_EQ(screen.mZones.size(), 1u) << "hide 1 and hide -1 both skip a zone";
    EXPECT_EQ(screen.mZones[0].mId, "z");
    EXPECT_EQ(screen.mZones[0].mRect, (TutorialRect{1, 2, 3, 4}));
    EXPECT_EQ(screen.mZones[0].mParent, "Panel");
    EXPECT_EQ(screen.mZones[0].mOffsetY, -7);
    ASSERT_EQ(screen.mTooltips.at("z").size(), 2u);
    EXPECT_EQ(screen.mTooltips.at("z")[0].mText, "Two\nlines");
    EXPECT_EQ(screen.mTooltips.at("z")[0].mRect, (TutorialRect{5, 6, 7, 1}));
    EXPECT_FALSE(screen.mTooltips.at("z")[0].mUnplaced);
    EXPECT_TRUE(screen.mTooltips.at("z")[1].mUnplaced);
}

TEST_F(TutorialReaderTest, FaultsOfAFileAreLoggedAndDropOnlyThatFile)
{
    struct FaultCase
    {
        std::string mChildren;
        std::vector<std::string> mErrors;
    };
    const FaultCase cases[] = {
        {"<screen title=\"T\"/>",
         {"Tutorials - No condition has been specified to go to the next step : T f"}},
        {"<screen cond=\"later\"><zone x=\"1\"/></screen>",
         {"Tutorials - The specified condition is unknownlater f"}},
        {"<set/><category title=\"C\"/>", {"Tutorials - The node 'Set' isn't followed by a node 'Screen'f"}},
        {"<set/><screen cond=\"next\" skip=\"1\"/><category/><other/>",
         {"Tutorials - The node 'Set' isn't followed by a node 'Screen'f",
          "Tutorials - The node 'Set' isn't followed by a node 'Screen'f"}},
        {"<screen cond=\"next\" title=\"T\"><body style=\"loud\" text=\"x\"/><body text=\"y\"/></screen>",
         {"Tutorials - Style doesn't exists  : loud f", "Tutorials - Style doesn't exists  :  f"}},
        {"<screen cond=\"next\" title=\"T\"><zone x=\"1\" y=\"1\" w=\"1\"/><zone/></screen>",
         {"Tutorials - A zone is missing a mandatory argument for step T f"}},
        {"<screen cond=\"next\" title=\"T\"><tooltip id=\"a\"/><tooltip/></screen>",
         {"Tutorials - A tooltip is missing a mandatory argument for step T f"}},
        {"<screen cond=\"next\" title=\"T\"><tooltip id=\"a\" text=\"1\"/><tooltip id=\"a\" "
         "text=\"2\"/></screen>",
         {"Tutorials - This tooltip already has empty coords T f"}},
        {"<screen cond=\"next\" preset=\"/Factory/Init/Missing.cvn\"/>",
         {"Tutorials - Preset not found  : /Factory/Init/Missing.cvn f"}},
        {"<screen cond=\"next\"", {}}, // broken XML: see below
    };
    for (const FaultCase& c : cases)
    {
        TempFolder folder;
        const std::string bad = folder.Write("f.xml", Root(c.mChildren));
        const std::string good = folder.Write("g.xml", Root(kGoodScreen));
        std::vector<TutorialData> tutorials;
        const std::size_t before = Errors().size();
        TutorialReader::GetTutosAndParams({{"f", bad}, {"g", good}}, tutorials, mHasCategory, mParamIds,
                                          mNews, mBuild);
        ASSERT_EQ(tutorials.size(), 1u) << c.mChildren;
        EXPECT_EQ(tutorials[0].mName, "g") << "the next file is read normally: " << c.mChildren;
        std::vector<std::string> errors = Errors();
        errors.erase(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(before));
        if (c.mErrors.empty())
        {
            ASSERT_EQ(errors.size(), 1u) << c.mChildren;
            EXPECT_EQ(errors[0].rfind("Tutorials - Error parsing the XML document f\n", 0), 0u) << errors[0];
        }
        else
            EXPECT_EQ(errors, c.mErrors) << c.mChildren;
    }
}

TEST_F(TutorialReaderTest, CategoriesAreInheritedFromThePreviousFile)
{
    Write("1.xml", Root(kGoodScreen));
    Write("2.xml", Root("<category title=\"FX\"/>" + kGoodScreen));
    Write("3.xml", Root(kGoodScreen));
    const std::vector<TutorialData> tutorials = Read();
    ASSERT_EQ(tutorials.size(), 3u);
    EXPECT_EQ(tutorials[0].mCategory, "Main Panel");
    EXPECT_EQ(tutorials[1].mCategory, "FX");
    EXPECT_EQ(tutorials[2].mCategory, "FX");
    EXPECT_TRUE(mHasCategory);
    EXPECT_EQ(mNews, "unchanged");
}

TEST_F(TutorialReaderTest, AttributesTheBuildCannotReadEndTheReading)
{
    const std::string cases[] = {
        "<set><multiple_params title=\"Set:1\"/></set>" + kGoodScreen,
        "<screen cond=\"next\"><signal dest=\"x\"/></screen>",
        "<screen cond=\"next\"><body style=\"body\"/></screen>",
        "<screen cond=\"next\" is-news-tuto=\"yes\"/>",
        "<screen cond=\"next\" skip=\"many\"/>",
        "<screen cond=\"next\"><zone x=\"1\" y=\"1\" w=\"1\" h=\"1\" parent=\"P\" offset-y=\"up\"/></screen>",
    };
    for (const std::string& children : cases)
    {
        TempFolder folder;
        const std::string first = folder.Write("a.xml", Root(kGoodScreen));
        const std::string failing = folder.Write("b.xml", Root(children));
        const std::string later = folder.Write("c.xml", Root(kGoodScreen));
        std::vector<TutorialData> tutorials;
        EXPECT_THROW(TutorialReader::GetTutosAndParams({{"c", later}, {"b", failing}, {"a", first}},
                                                       tutorials, mHasCategory, mParamIds, mNews, mBuild),
                     CException)
            << children;
        ASSERT_EQ(tutorials.size(), 1u) << children;
        EXPECT_EQ(tutorials[0].mName, "a") << "read before the failing file: " << children;
    }
}

/// Only elements are children of "rootnode": text between them (a stray word
/// after a "set") breaks no rule and adds no step.
TEST_F(TutorialReaderTest, TextBetweenTheChildrenIsNoChild)
{
    Write("t.xml", Root("Intro<set><signal dest=\"a\" slot=\"b\"/></set> then <screen cond=\"next\" "
                        "title=\"One\">words<body style=\"body\" text=\"x\"/></screen>end"));
    const std::vector<TutorialData> tutorials = Read();
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    ASSERT_EQ(tutorials.size(), 1u);
    ASSERT_EQ(tutorials[0].mSteps.size(), 1u);
    EXPECT_EQ(tutorials[0].mSteps[0].mSignals.size(), 1u) << "the set's call belongs to the screen after it";
    EXPECT_EQ(tutorials[0].mSteps[0].mScreen.mItems.size(), 2u);
}

TEST_F(TutorialReaderTest, ATrailingSetAddsNoStep)
{
    Write("t.xml", Root(kGoodScreen + "<set><signal dest=\"a\" slot=\"b\"/></set>"));
    const std::vector<TutorialData> tutorials = Read();
    ASSERT_EQ(tutorials.size(), 1u);
    EXPECT_EQ(tutorials[0].mSteps.size(), 1u);
}

/// The instrument's own tutorials read without a fault, and every parameter
/// they set is one of the instrument's.
TEST_F(TutorialReaderTest, TheInstrumentsTutorialsReadWithoutFaults)
{
    const std::string resources = std::string(TARVEX_SOURCE_DIR) + "/resources";
    const std::string description = xml_tools::ReadFileToString(resources + "/Tarvex3.xml");
    mBuild.mParams.clear();
    for (const char* name :
         {"Patch_FilterAudioIn1", "Filter_Cutoff", "Filter_Resonance", "Env1_Attack", "Env1_Release"})
    {
        ASSERT_NE(description.find(std::string("<param name=\"") + name + "\""), std::string::npos) << name;
        mBuild.mParams[name] = static_cast<int>(mBuild.mParams.size());
    }
    // The first step names its starting patch where the factory bank installs it.
    mFolder.Write("presets/Tarvex3/Factory/Factory/Default", "x");
    std::vector<TutorialData> tutorials;
    TutorialReader::GetTutosAndParams(ListTutorialFiles(resources + "/gui_xml/tutorials"), tutorials,
                                      mHasCategory, mParamIds, mNews, mBuild);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    ASSERT_EQ(tutorials.size(), 1u);
    ASSERT_FALSE(tutorials[0].mSteps.empty());
    EXPECT_EQ(tutorials[0].mSteps[0].mPreset, "/Tarvex3/Factory/Factory/Default");
    const std::string bank = xml_tools::ReadFileToString(resources + "/presets/factory_presets.json");
    EXPECT_NE(bank.find("\"pack\": \"Factory\",\n   \"name\": \"Default\""), std::string::npos)
        << "the factory bank ships the starting patch";
    EXPECT_EQ(GetTutoDisplayName(tutorials[0].mName), "First Patch");
    EXPECT_EQ(tutorials[0].mCategory, "Getting Started");
    EXPECT_EQ(tutorials[0].mSteps.size(), 5u);
    EXPECT_EQ(mParamIds.size(), 5u) << "each setting names a parameter the build knows";
    // Every picture a step shows is one the project draws.
    int pictures = 0;
    for (const TutorialStep& step : tutorials[0].mSteps)
        for (const TutorialTextItem& item : step.mScreen.mItems)
            if (item.mStyle == static_cast<int>(TutorialTextStyle::kImage))
            {
                ++pictures;
                EXPECT_TRUE(std::filesystem::is_regular_file(resources + "/bitmap/tutorials/" + item.mText))
                    << item.mText;
            }
    EXPECT_EQ(pictures, 3);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib

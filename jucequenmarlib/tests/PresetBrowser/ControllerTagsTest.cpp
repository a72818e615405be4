#include "PresetDatabaseTestSupport.h"
#include "PresetFillSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "../Preset/QuietPresetManager.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/DefaultTags.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/TagFile.h"
#include "PresetBrowser/TagsListModel.h"

#include "error/CException.h"
#include "resources/Resources.h"
#include "../Preset/HeldMessageThread.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using namespace PresetDatabaseTest;
using Quenmar::JuceQuenmarLib::Testing::HeldMessageThread;

namespace
{

using PresetLogCapture = Quenmar::Testing::ObservedLogCapture<PresetLog::Channel>;

std::string ReadFile(const boost::filesystem::path& path)
{
    std::ifstream stream(path.string(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void WriteFile(const boost::filesystem::path& path, const std::string& text)
{
    boost::filesystem::create_directories(path.parent_path());
    std::ofstream(path.string(), std::ios::binary) << text;
}

class ControllerTagsTest : public ::testing::Test
{
protected:
    boost::filesystem::path Folder() const { return mController.GetModel().GetPresetsFolder(); }
    boost::filesystem::path TagPath(const std::string& name) const
    {
        return Folder() / "Shared" / "Tags" / (name + ".json");
    }
    /// A preset file on disk with its database row; returns its full path.
    std::string AddPreset(const std::string& name)
    {
        const std::string path = (Folder() / "Tarvex3" / "User" / "Bank" / name).generic_string();
        WriteFile(path, "x");
        PresetDataId id("Bank", name, "Bass", "Tarvex Sound Team");
        id.mInstrumentId = kProductInstrumentId;
        mController.GetModel().AddOrUpdatePreset(id, path, 100);
        return path;
    }
    int Count(const std::string& sql) { return mController.GetModel().GetDatabase().QueryInt(sql); }

    TempDatabase mFile;
    PresetBrowserController mController{mFile.Path(), nullptr, {"Tarvex3"}};
};

} // namespace

TEST_F(ControllerTagsTest, TheControllerOwnsTheModelOfItsDatabase)
{
    EXPECT_EQ(mController.GetModel().GetPresetsFolder(), boost::filesystem::canonical(mFile.Folder()));
    EXPECT_EQ(mController.GetModel().GetInstrumentKeys(), std::vector<std::string>{"5"});
    EXPECT_THROW(PresetBrowserController((boost::filesystem::path(mFile.Folder()) / "no" / "db.db3").string(),
                                         nullptr, {"Tarvex3"}),
                 DatabaseError)
        << "no controller without its database";
}

TEST_F(ControllerTagsTest, DefaultTagsGetTheirFilesAndRowsAndNothingElseStays)
{
    PresetBrowserModel& model = mController.GetModel();
    model.InsertTag("Mine", "Mine", 9, true, "000000");
    mController.InitDefaultTags();
    EXPECT_EQ(model.GetTags(true),
              (std::vector<TagListEntry>{
                  {"Red", "Red", "E41D1D"}, {"Orange", "Orange", "CE6300"}, {"Yellow", "Yellow", "FFB628"}}));
    ASSERT_EQ(model.GetTags(false).size(), kDefaultTagCount);
    EXPECT_EQ(model.GetTagKey("Mine"), 0);
    for (const JsonData::Tag& tag : kDefaultTags)
    {
        EXPECT_TRUE(boost::filesystem::exists(TagPath(tag.mName))) << tag.mName;
    }
    EXPECT_EQ(ReadFile(TagPath("Red")), R"({"color":"E41D1D","display_name":"Red","idx":0,"name":"Red",)"
                                        R"("presets":[],"show_in_menu":true,"version":1})");
    mController.InitDefaultTags();
    EXPECT_EQ(model.GetTags(false).size(), kDefaultTagCount) << "a second run adds nothing";
}

// The file is the tag's truth: its label and presets come back into the
// database, the fixed colour wins, and a preset whose file is gone leaves the
// database but stays tagged in the file, to be shown again when it comes back.
TEST_F(ControllerTagsTest, TagFilesAreMirroredAndRepaired)
{
    const std::string kept = AddPreset("Kept");
    const std::string gone = AddPreset("Gone");
    boost::filesystem::remove(gone);
    const std::string folder = Folder().generic_string();
    WriteFile(TagPath("Blue"), R"({"color":"123456","display_name":"Bl'ue","idx":4,"name":"Blue","presets":[)"
                               R"({"date_added":7,"name":"Kept","path":")" +
                                   kept.substr(folder.size()) +
                                   R"("},{"date_added":8,"name":"Gone","path":")" +
                                   gone.substr(folder.size()) + R"("}],"show_in_menu":false,"version":1})");
    WriteFile(TagPath("Green"), "{not json");
    PresetLogCapture log;
    mController.InitDefaultTags();

    PresetBrowserModel& model = mController.GetModel();
    EXPECT_EQ(model.GetTagName("Bl'ue"), "Blue");
    EXPECT_EQ(model.GetPresetTags(kept), std::vector<std::string>{"Blue"});
    EXPECT_EQ(model.GetPresetKeyFromPath(gone), 0) << "the vanished preset's rows are deleted";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Tags_V2"), 1);
    EXPECT_TRUE(log.Contains("Couldn't find preset key or file : /Tarvex3/User/Bank/Gone"));
    const auto invalid = log.Find("[INVALID JSON] The json file is not valid ");
    EXPECT_EQ(invalid.mText, "[INVALID JSON] The json file is not valid " +
                                 boost::filesystem::weakly_canonical(TagPath("Green")).generic_string());
    EXPECT_EQ(invalid.mCategory, "preset");
    EXPECT_EQ(invalid.mLevel, Quenmar::LogLevel::Error);

    JsonData::Tag blue;
    nlohmann::json document;
    TagFile::ParseJsonFile(TagPath("Blue").string(), document, blue);
    EXPECT_EQ(blue.mColor, "0087CC");
    EXPECT_EQ(blue.mDisplayName, "Bl'ue");
    ASSERT_EQ(blue.mPresets.size(), 2u);
    EXPECT_EQ(blue.mPresets[0].mName, "Kept");
    EXPECT_EQ(blue.mPresets[0].mDateAdded, 7u);
    EXPECT_EQ(blue.mPresets[1].mName, "Gone");
    EXPECT_EQ(model.GetTagName("Green"), "Green") << "an unreadable file falls back to the table";
    EXPECT_EQ(ReadFile(TagPath("Green")), "{not json") << "and is left as it is";
    EXPECT_EQ(ReadFile(TagPath("Green").string() + ".unreadable"), "{not json");
}

// A label another tag already has cannot be stored: that tag gets no row,
// and its presets are neither mirrored under a missing tag nor is its file rewritten.
TEST_F(ControllerTagsTest, ATagWhoseLabelClashesIsNotMirrored)
{
    const std::string kept = AddPreset("Kept");
    const std::string text = R"({"color":"0087CC","display_name":"Red","idx":4,"name":"Blue","presets":[)"
                             R"({"date_added":7,"name":"Kept","path":"/Tarvex3/User/Bank/Kept"}],)"
                             R"("show_in_menu":true,"version":1})";
    WriteFile(TagPath("Blue"), text);
    PresetLogCapture log;
    mController.InitDefaultTags();
    EXPECT_EQ(mController.GetModel().GetTagKey("Blue"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Tags_V2"), 0);
    EXPECT_EQ(ReadFile(TagPath("Blue")), text);
    EXPECT_TRUE(log.Contains("Tag Blue has no database row"));
}

// A file written by another program may list a preset twice: the tag still
// shows it once and takes later edits.
TEST_F(ControllerTagsTest, APresetListedTwiceIsMirroredOnceAndTheTagStaysEditable)
{
    const std::string kept = AddPreset("Kept");
    const std::string other = AddPreset("Other");
    const std::string entry = R"({"date_added":7,"name":"Kept","path":"/Tarvex3/User/Bank/Kept"})";
    WriteFile(TagPath("Blue"),
              R"({"color":"0087CC","display_name":"Blue","idx":4,"name":"Blue","presets":[)" + entry + "," +
                  entry + R"(],"show_in_menu":true,"version":1})");
    mController.InitDefaultTags();
    PresetBrowserModel& model = mController.GetModel();
    EXPECT_EQ(model.GetPresetTags(kept), std::vector<std::string>{"Blue"});

    mController.GetTagsModel().AddPresetsToTag({other}, {"Blue", "Blue", "0087CC"});
    EXPECT_EQ(model.GetPresetTags(other), std::vector<std::string>{"Blue"});
    EXPECT_NE(ReadFile(TagPath("Blue")).find("/Tarvex3/User/Bank/Other"), std::string::npos);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Tags_V2"), 2);
}

// A tag file holds UTF-8 only: a preset whose file name is other bytes is
// not tagged, and the other presets tagged with it are kept across starts.
TEST_F(ControllerTagsTest, APresetWhosePathIsNoUtf8IsNotTaggedAndTheOthersAreKept)
{
    const std::string good = AddPreset("Good");
    const std::string latin = AddPreset("Caf\xe9");
    const TagListEntry blue{"Blue", "Blue", "0087CC"};
    PresetLogCapture log;
    mController.GetTagsModel().AddPresetsToTag({latin, good}, blue);
    EXPECT_TRUE(log.Contains("Tag Blue not given to a preset whose path is not UTF-8")) << log.All();
    EXPECT_NE(ReadFile(TagPath("Blue")).find("/Tarvex3/User/Bank/Good"), std::string::npos);

    mController.InitDefaultTags();
    PresetBrowserModel& model = mController.GetModel();
    EXPECT_EQ(model.GetPresetTags(good), std::vector<std::string>{"Blue"}) << "kept at the next start";
    EXPECT_TRUE(model.GetPresetTags(latin).empty());
}

// ---- Tag files across starts ------------------------------------------------------------------

namespace
{

constexpr std::size_t kTaggedCount = 100;

/// A presets folder of kTaggedCount preset files, all tagged "Blue" (with
/// its own label), and the plug-in's starts on it.
class TagStartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string folder = Folder().generic_string();
        JsonData::Tag blue{1, 4, "Blue", "Deep Blue", "0087CC", true, {}};
        for (const GeneratedPreset& preset : MakePresetTree(folder, kTaggedCount, true))
            blue.mPresets.push_back({preset.mId.mName, preset.mPath.substr(folder.size()), 7});
        mText = JsonData::ToJson(blue).dump();
        WriteFile(TagPath(), mText);
    }

    boost::filesystem::path Folder() const { return boost::filesystem::canonical(mFile.Folder()); }
    boost::filesystem::path TagPath() const { return Folder() / "Shared" / "Tags" / "Blue.json"; }
    std::string TagText() const { return ReadFile(TagPath()); }
    std::size_t TaggedInFile() const
    {
        return JsonData::TagFromJson(nlohmann::json::parse(TagText())).mPresets.size();
    }
    /// Starts the plug-in's browser once: the population, tags included.
    /// Returns the number of presets that show under the tag.
    int Start(std::string* label = nullptr)
    {
        PresetBrowserController controller(mFile.Path(), nullptr, {"Tarvex3"});
        controller.Init(false);
        PresetBrowserModel& model = controller.GetModel();
        if (label != nullptr)
            *label = model.GetDatabase().QueryText(
                SqlStatement{"SELECT display_name FROM Tags_V2 WHERE name = ?", {std::string("Blue")}});
        return model.GetDatabase().QueryInt(
            SqlStatement{"SELECT COUNT(*) FROM Preset_Tags_V2 WHERE tag_key = ?", {model.GetTagKey("Blue")}});
    }
    struct Shown
    {
        std::string mLabel; ///< empty when the tags list leaves the tag out
        std::size_t mTagged = 0;
    };
    /// Starts the browser as the plug-in does, on its worker, and reads the
    /// tag's label and presets as the browser shows them once it is ready.
    Shown StartOnWorker()
    {
        Testing::QuietPresetManager manager;
        PresetBrowserController controller(mFile.Path(), &manager, {"Tarvex3"}, DatabaseOpening::kOnWorker);
        controller.Init(true);
        controller.OnDatabaseReady();
        Shown shown;
        for (const TagListEntry& tag : controller.GetTagsModel().GetTags())
            if (tag.mName == "Blue")
                shown.mLabel = tag.mDisplayName;
        PresetBrowserModel& model = controller.GetModel();
        shown.mTagged = static_cast<std::size_t>(model.GetDatabase().QueryInt(SqlStatement{
            "SELECT COUNT(*) FROM Preset_Tags_V2 WHERE tag_key = ?", {model.GetTagKey("Blue")}}));
        return shown;
    }
    /// Every file the tags folder holds.
    std::vector<std::string> TagFolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : boost::filesystem::directory_iterator(TagPath().parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDatabase mFile;
    std::string mText;
};

} // namespace

TEST_F(TagStartsTest, PresetsMissingForOneStartStayTagged)
{
    ASSERT_EQ(Start(), static_cast<int>(kTaggedCount));
    // The presets' folder is away for one start (an unmounted drive, a move
    // undone): they do not show, and the tag keeps them.
    const boost::filesystem::path presets = Folder() / "Tarvex3" / "Factory";
    const Quenmar::Testing::TempFolder elsewhere;
    const boost::filesystem::path away = boost::filesystem::path(elsewhere.String()) / "Factory";
    boost::filesystem::rename(presets, away);
    PresetLogCapture log;
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(TaggedInFile(), kTaggedCount);
    boost::filesystem::rename(away, presets);
    EXPECT_EQ(Start(), static_cast<int>(kTaggedCount));
    EXPECT_EQ(TaggedInFile(), kTaggedCount);
    EXPECT_EQ(TagText(), mText);
}

TEST_F(TagStartsTest, ATagFileIsWrittenOnlyWhenItsTextChanges)
{
    ASSERT_EQ(Start(), static_cast<int>(kTaggedCount));
    const std::vector<std::string> files = TagFolderNames();
    const std::time_t old = std::time(nullptr) - 3600;
    for (const std::string& name : files)
        boost::filesystem::last_write_time(TagPath().parent_path() / name, old);
    Start();
    for (const std::string& name : files)
        EXPECT_EQ(boost::filesystem::last_write_time(TagPath().parent_path() / name), old) << name;
    EXPECT_EQ(TagFolderNames(), files) << "no temporary file is left";

    // A change is written.
    WriteFile(TagPath(), mText.substr(0, mText.size() - 1) + " }");
    boost::filesystem::last_write_time(TagPath(), old);
    Start();
    EXPECT_EQ(TagText(), mText);
}

// A tag file that does not read (cut, a value of the wrong kind) keeps its
// content: it is copied beside once, never written over, and the presets
// mirrored at the last start that read it still show with their label.
TEST_F(TagStartsTest, ADamagedTagFileIsKeptAndNotWrittenOver)
{
    const auto replaced = [](std::string text, const std::string& from, const std::string& to)
    { return text.replace(text.find(from), from.size(), to); };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"one byte short", mText.substr(0, mText.size() - 1)},
        {"one bad date", replaced(mText, R"("date_added":7)", R"("date_added":-7)")},
        {"one text of the wrong kind", replaced(mText, R"("name":"Blue")", R"("name":5)")},
        {"no json", "\x00\x01garbage"},
    };
    for (const auto& [what, damaged] : cases)
    {
        SCOPED_TRACE(what);
        WriteFile(TagPath(), mText);
        for (const std::string& name : TagFolderNames())
            if (name.find(".unreadable") != std::string::npos)
                boost::filesystem::remove(TagPath().parent_path() / name);
        ASSERT_EQ(Start(), static_cast<int>(kTaggedCount));

        WriteFile(TagPath(), damaged);
        PresetLogCapture log;
        std::string label;
        EXPECT_EQ(Start(&label), static_cast<int>(kTaggedCount));
        EXPECT_EQ(label, "Deep Blue");
        EXPECT_EQ(TagText(), damaged);
        EXPECT_EQ(ReadFile(TagPath().string() + ".unreadable"), damaged);
        EXPECT_TRUE(log.Contains("could not be read: it is kept as it is")) << log.All();
        Start();
        EXPECT_EQ(TagText(), damaged);
        const std::vector<std::string> names = TagFolderNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "Blue.json.unreadable"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "Blue.json.unreadable-1"), 0)
            << "a file that stays damaged is copied once";
    }
}

// The plug-in starts its browser on a worker, and a host often starts
// instances moments apart: a start that finds the database freshly filled
// skips the scan of the preset files, yet still reads every tag file again.
TEST_F(TagStartsTest, ATagFileChangedBetweenStartsShowsAtTheNextStart)
{
    const auto replaced = [](std::string text, const std::string& from, const std::string& to)
    { return text.replace(text.find(from), from.size(), to); };
    const JsonData::Tag blue = JsonData::TagFromJson(nlohmann::json::parse(mText));
    JsonData::Tag halved = blue;
    halved.mPresets.resize(kTaggedCount / 2);
    struct Case
    {
        const char* mWhat;
        std::string mText;
        std::string mLabel;
        std::size_t mTagged;
    };
    const Case cases[] = {
        {"relabelled", replaced(mText, R"("display_name":"Deep Blue")", R"("display_name":"Sea")"), "Sea",
         kTaggedCount},
        {"half the presets untagged", JsonData::ToJson(halved).dump(), "Deep Blue", kTaggedCount / 2},
        {"the file removed: the tag is back to its hidden default", "", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        WriteFile(TagPath(), mText);
        ASSERT_EQ(StartOnWorker().mTagged, kTaggedCount);
        if (c.mText.empty())
            boost::filesystem::remove(TagPath());
        else
            WriteFile(TagPath(), c.mText);
        const Shown shown = StartOnWorker();
        EXPECT_EQ(shown.mLabel, c.mLabel);
        EXPECT_EQ(shown.mTagged, c.mTagged);
        EXPECT_TRUE(boost::filesystem::exists(TagPath()));
    }
}

TEST_F(ControllerTagsTest, EditingATagFile)
{
    const std::string a = AddPreset("A");
    const std::string b = AddPreset("B");
    PresetBrowserModel& model = mController.GetModel();
    {
        TagFile purple("Purple", mController);
        EXPECT_FALSE(purple.GetData().mShowInMenu);
        purple.AddPreset(a);
        purple.AddPreset(a);
        EXPECT_EQ(purple.GetData().mPresets.size(), 1u) << "a preset is tagged once";
        EXPECT_TRUE(purple.GetData().mShowInMenu) << "the first preset shows a hidden tag";
        EXPECT_EQ(model.GetTags(true).back().mName, "Purple");
        EXPECT_EQ(purple.GetData().mPresets[0].mPath, "/Tarvex3/User/Bank/A");
        purple.ReplacePreset(a, b);
        EXPECT_EQ(purple.GetData().mPresets[0].mPath, "/Tarvex3/User/Bank/B");
        purple.AddPreset(a);
        purple.ReplacePreset(a, b);
        EXPECT_EQ(purple.GetData().mPresets.size(), 1u) << "already tagged under the new path";
        purple.SetDisplayName("Violet");
        purple.Save(true);
    }
    EXPECT_EQ(model.GetPresetTags(b), std::vector<std::string>{"Purple"});
    EXPECT_EQ(model.GetTagName("Violet"), "Purple");
    TagFile again("Purple", mController);
    EXPECT_EQ(again.GetData().mDisplayName, "Violet");
    again.RemovePreset(b);
    EXPECT_TRUE(again.GetData().mPresets.empty());
    EXPECT_TRUE(again.GetData().mShowInMenu) << "removing the last preset keeps the tag shown";
    EXPECT_TRUE(again.SyncDatabase());
    EXPECT_TRUE(model.GetPresetTags(b).empty());

    PresetLogCapture log;
    EXPECT_THROW(TagFile("Magenta", mController), Quenmar::CException);
}

TEST_F(ControllerTagsTest, DescriptionsComeFromTheResourcesFolder)
{
    Quenmar::Resources& resources = Quenmar::Resources::GetInstance();
    const std::string previous = resources.GetResourcesFolderIfSet();
    const boost::filesystem::path folder = boost::filesystem::path(mFile.Folder()) / "resources";
    boost::filesystem::create_directories(folder);
    resources.SetResourcesFolder(folder.string());
    EXPECT_FALSE(mController.LoadDescriptions()) << "no descriptions.xml";
    WriteFile(folder / "descriptions.xml", R"(<?xml version="1.0" encoding="utf-8"?>)"
                                           R"(<rootnode><item table_display_name="Types" name="Bass")"
                                           R"( description="Low &amp; round."/></rootnode>)");
    EXPECT_TRUE(mController.LoadDescriptions());
    resources.SetResourcesFolder(previous);
    EXPECT_EQ(mController.GetModel().GetDatabase().QueryText(
                  {"SELECT description FROM Descriptions WHERE table_display_name = ? AND name = ?",
                   {std::string("Types"), std::string("Bass")}}),
              "Low & round.");
}

TEST(TagFileJson, ReadingRules)
{
    const std::string valid =
        R"({"color":"E41D1D","display_name":"Red","idx":IDX,"name":"Red",)"
        R"("presets":[{"date_added":DATE,"name":"n","path":"/p"}],"show_in_menu":SHOW,"version":1})";
    const auto make = [&valid](const std::string& idx, const std::string& date, const std::string& show)
    {
        std::string text = valid;
        text.replace(text.find("IDX"), 3, idx);
        text.replace(text.find("DATE"), 4, date);
        text.replace(text.find("SHOW"), 4, show);
        return nlohmann::json::parse(text);
    };
    EXPECT_EQ(JsonData::TagFromJson(make("true", "5", "true")).mIdx, 1);
    EXPECT_EQ(JsonData::TagFromJson(make("2.7", "5.9", "false")).mIdx, 2);
    EXPECT_EQ(JsonData::TagFromJson(make("2", "5.9", "false")).mPresets[0].mDateAdded, 5u);
    EXPECT_ANY_THROW(JsonData::TagFromJson(make("0", "5", "1"))) << "show_in_menu must be a boolean";
    EXPECT_ANY_THROW(JsonData::TagFromJson(make("0", "true", "true"))) << "a date is no boolean";
    EXPECT_ANY_THROW(JsonData::TagFromJson(make("0", "-1", "true")));
    EXPECT_ANY_THROW(JsonData::TagFromJson(make("\"0\"", "5", "true")));
    nlohmann::json missing = make("0", "5", "true");
    missing.erase("color");
    EXPECT_ANY_THROW(JsonData::TagFromJson(missing));

    const JsonData::Tag tag = JsonData::TagFromJson(make("4", "9", "true"));
    EXPECT_EQ(JsonData::TagFromJson(JsonData::ToJson(tag)), tag);
    EXPECT_EQ(JsonData::ToJson(tag).dump().substr(0, 21), R"({"color":"E41D1D","di)");
}

TEST(DescriptionLinks, OnlyWebLinksOfTheProductTable)
{
    const std::map<std::string, std::string> links = {{"ResourcesUrl", "https://example.org/res"},
                                                      {"FAQUrl", ""},
                                                      {"OverviewUrl", "javascript:alert(1)"},
                                                      {"BuyProductUrl", "HTTP://example.org/buy"}};
    int askedId = -1;
    const DescriptionProvider provider = [&](int id, DescriptionValue& value)
    {
        askedId = id;
        if (id != kProductDescriptionId)
        {
            return false;
        }
        value = links;
        return true;
    };
    EXPECT_EQ(GetUrlFromDescription(provider, kProductDescriptionId, "ResourcesUrl"),
              "https://example.org/res");
    EXPECT_EQ(askedId, kProductDescriptionId);
    EXPECT_EQ(GetUrlFromDescription(provider, kProductDescriptionId, "BuyProductUrl"),
              "HTTP://example.org/buy");
    EXPECT_EQ(GetUrlFromDescription(provider, kProductDescriptionId, "FAQUrl"), std::nullopt);
    EXPECT_EQ(GetUrlFromDescription(provider, kProductDescriptionId, "OverviewUrl"), std::nullopt);
    EXPECT_EQ(GetUrlFromDescription(provider, kProductDescriptionId, "Nope"), std::nullopt);
    EXPECT_EQ(GetUrlFromDescription(provider, 4, "ResourcesUrl"), std::nullopt);
    const DescriptionProvider text = [](int, DescriptionValue& value)
    {
        value = std::string("https://example.org");
        return true;
    };
    EXPECT_EQ(GetUrlFromDescription(text, kProductDescriptionId, "ResourcesUrl"), std::nullopt);
    EXPECT_EQ(GetUrlFromDescription(DescriptionProvider{}, kProductDescriptionId, "ResourcesUrl"),
              std::nullopt);
}

// ---- The end of the population ------------------------------------------------------------------

namespace
{

/// A preset manager that counts the database-ready calls.
class ReadyManager : public Testing::QuietPresetManager
{
public:
    void OnDatabaseReady() override { ++mReady; }
    int mReady = 0;
};

class RecordingTagsList : public ITagsListView
{
public:
    void ShowTags(const std::vector<TagListEntry>& tags, const std::string& current) override
    {
        mNames.clear();
        for (const TagListEntry& tag : tags)
            mNames.push_back(tag.mName);
        mCurrent = current;
        ++mShown;
    }
    std::vector<std::string> mNames;
    std::string mCurrent;
    int mShown = 0;
};

TEST(ControllerDatabaseReadyTest, TheEndOfThePopulationTellsTheManagerAndRefreshesTagsAndFavourites)
{
    TempDatabase file;
    ReadyManager manager;
    HeldMessageThread thread;
    manager.SetMessageThread(&thread);
    RecordingTagsList list;
    const std::vector<std::string> menuTags = {"Red", "Orange", "Yellow"};
    {
        PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
        controller.GetTagsModel().SetListView(&list);
        controller.SetCurrentTagName("Orange");
        controller.Init(true);
        controller.OnDatabaseReady();
        EXPECT_FALSE(controller.IsPopulationRunning());
        EXPECT_EQ(manager.mReady, 1);
        std::vector<std::string> loaded;
        for (const TagListEntry& tag : controller.GetTagsModel().GetTags())
            loaded.push_back(tag.mName);
        EXPECT_EQ(loaded, menuTags);
        EXPECT_EQ(list.mShown, 0) << "the list is refreshed by a posted message";
        thread.RunAll();
        EXPECT_EQ(list.mShown, 1);
        EXPECT_EQ(list.mNames, menuTags);
        EXPECT_EQ(list.mCurrent, "Orange");

        // The favourites branch of the hardware browsing holds the liked sounds and the menu's tags.
        const Subvisitable* favorites = controller.GetBrowseRoot().FindChild(eBrowseMyFavorites);
        ASSERT_NE(favorites, nullptr);
        std::vector<std::string> entries;
        for (int i = 0; i < favorites->ChildCount(); ++i)
            entries.push_back(favorites->ChildAt(i)->mName);
        EXPECT_EQ(entries, (std::vector<std::string>{"Liked Sounds", "Red", "Orange", "Yellow"}));
    }
    {
        // A message still queued when its controller is gone does nothing.
        PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
        controller.GetTagsModel().SetListView(&list);
        controller.Init(true);
        controller.OnDatabaseReady();
        EXPECT_EQ(manager.mReady, 2);
    }
    thread.RunAll();
    EXPECT_EQ(list.mShown, 1);
}

} // namespace

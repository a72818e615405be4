// The tags model over the controller's tag files: renaming a tag's label with
// its refusals, the current tag's label (the liked pseudo tag included), and
// tagging that brings a hidden tag into the list and untagging.
#include "BrowserControllerFixture.h"

#include "Preset/PresetLog.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/TagsListModel.h"

#include "basictools/tests/ObservedLogCapture.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <functional>
#include <sstream>

using namespace PresetDatabaseTest;

namespace
{

using PresetLogCapture = Quenmar::Testing::ObservedLogCapture<PresetLog::Channel>;

class RecordingTagsView : public ITagsListView
{
public:
    void ShowTags(const std::vector<TagListEntry>& tags, const std::string&) override
    {
        mShown.clear();
        for (const TagListEntry& tag : tags)
            mShown.push_back(tag.mDisplayName);
    }
    std::vector<std::string> mShown;
};

class TagsListModelTest : public BrowserControllerFixture
{
protected:
    TagsListModel& Tags() { return mController.GetTagsModel(); }

    boost::filesystem::path TagFilePath(const std::string& name) const
    {
        return Root() / "Shared" / "Tags" / (name + ".json");
    }

    std::string TagFileText(const std::string& name) const
    {
        std::ifstream stream(TagFilePath(name).string(), std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    /// The tags that the hardware browsing's favourites category offers.
    std::vector<std::string> FavoriteTags()
    {
        std::vector<std::string> names;
        const Subvisitable* favorites = mController.GetBrowseRoot().FindChild(eBrowseMyFavorites);
        for (int i = 0; favorites != nullptr && i < favorites->ChildCount(); ++i)
            if (favorites->ChildAt(i)->mKind == eBrowseTag)
                names.push_back(favorites->ChildAt(i)->mName);
        return names;
    }

    std::vector<std::string> Labels()
    {
        std::vector<std::string> labels;
        for (const TagListEntry& tag : Tags().GetTags())
            labels.push_back(tag.mDisplayName);
        return labels;
    }
};

TEST_F(TagsListModelTest, RenamingALabelRefusesUnknownTakenAndInvalidNames)
{
    Tags().ReloadTags();
    const TagListEntry red = Tags().GetTags().front();
    ASSERT_EQ("Red", red.mName);
    const std::string before = TagFileText("Red");
    const struct
    {
        const char* mOld;
        const char* mNew;
        bool mDone;
        const char* mError;
    } cases[] = {
        {"Red", "Red", true, ""},
        {"Nope", "Crimson", false, "This tag does not exist"},
        {"Red", "Orange", false, "This tag already exists"},
        {"Red", "", false, nullptr},
        {"Red", "a/b", false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mOld) + " -> " + c.mNew);
        std::string error;
        EXPECT_EQ(c.mDone, Tags().RenameTag(red, c.mOld, c.mNew, error));
        if (c.mError != nullptr)
            EXPECT_EQ(c.mError, error);
        else
            EXPECT_FALSE(error.empty()) << "the name check's message";
        EXPECT_EQ(before, TagFileText("Red")) << "nothing is written";
    }

    RecordingTagsView view;
    Tags().SetListView(&view);
    std::string error;
    ASSERT_TRUE(Tags().RenameTag(red, "Red", "Crimson", error)) << error;
    EXPECT_EQ((std::vector<std::string>{"Crimson", "Orange", "Yellow"}), Labels());
    EXPECT_EQ((std::vector<std::string>{"Crimson", "Orange", "Yellow"}), view.mShown) << "the list shows it";
    EXPECT_EQ((std::vector<std::string>{"Crimson", "Orange", "Yellow"}), FavoriteTags())
        << "and so do the favourites of the hardware browsing";
    EXPECT_NE(std::string::npos, TagFileText("Red").find("\"display_name\":\"Crimson\""));
    Tags().SetListView(nullptr);
}

TEST_F(TagsListModelTest, TheCurrentLabelFollowsTheTagAndTheLikedPseudoTag)
{
    Tags().ReloadTags();
    const struct
    {
        const char* mCurrent;
        const char* mLabel;
    } cases[] = {{"Liked", "Liked"}, {"Orange", "Orange"}, {"", ""}, {"Gone", ""}};
    for (const auto& c : cases)
    {
        Tags().SetCurrentTagName(c.mCurrent);
        EXPECT_EQ(c.mLabel, Tags().GetCurrentTagDisplayName()) << c.mCurrent;
    }
    EXPECT_EQ(1u, Tags().FindTag("Orange"));
    EXPECT_FALSE(Tags().FindTag("Purple")) << "hidden tags are not listed outside edit mode";
}

TEST_F(TagsListModelTest, TaggingAHiddenTagListsItAndUntaggingDropsTheRows)
{
    Tags().ReloadTags();
    ASSERT_EQ((std::vector<std::string>{"Red", "Orange", "Yellow"}), Labels());
    RecordingTagsView view;
    Tags().SetListView(&view);
    const std::string amber = FileOf("Voltage Garden", "Amber Bass", true).generic_string();
    const TagListEntry purple{"Purple", "Purple", "A751FF"};
    const std::string rows =
        "SELECT COUNT(*) FROM Preset_Tags_V2 pt INNER JOIN Tags_V2 t ON t.key_id = pt.tag_key "
        "WHERE t.name = 'Purple'";

    Tags().AddPresetsToTag({amber, amber}, purple);
    EXPECT_EQ(1, Count(rows)) << "a preset is tagged once";
    EXPECT_EQ((std::vector<std::string>{"Red", "Orange", "Yellow", "Purple"}), Labels());
    EXPECT_EQ(Labels(), view.mShown);
    EXPECT_EQ(Labels(), FavoriteTags()) << "the favourites of the hardware browsing offer it too";
    EXPECT_NE(std::string::npos, TagFileText("Purple").find("Amber Bass"));

    Tags().RemovePresetsFromTag({amber}, purple);
    EXPECT_EQ(0, Count(rows));
    EXPECT_EQ(std::string::npos, TagFileText("Purple").find("Amber Bass"));
    Tags().SetListView(nullptr);
}

// A damaged tag file is kept for the user to mend, so an edit of its presets
// cannot be kept: the log says so, and neither the file nor the rows change.
TEST_F(TagsListModelTest, EditingATagWhoseFileDoesNotReadIsLoggedAndChangesNothing)
{
    Tags().ReloadTags();
    const TagListEntry red = Tags().GetTags().front();
    ASSERT_EQ("Red", red.mName);
    const std::string amber = FileOf("Voltage Garden", "Amber Bass", true).generic_string();
    const std::string drift = FileOf("Patch Stories", "Drift Bass", true).generic_string();
    const std::string rows =
        "SELECT COUNT(*) FROM Preset_Tags_V2 pt INNER JOIN Tags_V2 t ON t.key_id = pt.tag_key "
        "WHERE t.name = 'Red'";
    Tags().AddPresetsToTag({amber}, red);
    ASSERT_EQ(1, Count(rows));
    const std::string damaged = TagFileText("Red").substr(1);
    std::ofstream(TagFilePath("Red").string(), std::ios::binary | std::ios::trunc) << damaged;

    const struct
    {
        const char* mWhat;
        std::function<void()> mEdit;
    } cases[] = {
        {"tagging", [&] { Tags().AddPresetsToTag({drift}, red); }},
        {"untagging", [&] { Tags().RemovePresetsFromTag({amber}, red); }},
        {"a moved preset", [&] { Tags().ReplacePresetInTag(amber, drift, red); }},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        PresetLogCapture log;
        test.mEdit();
        EXPECT_TRUE(log.Contains("The presets of tag Red were not changed: its file " +
                                 TagFilePath("Red").generic_string() +
                                 " could not be read and is kept as it is"))
            << log.All();
        EXPECT_EQ(damaged, TagFileText("Red"));
        EXPECT_EQ(1, Count(rows)) << "the rows of the last file that read stay";
    }
}

// Tagging a hidden tag shows it only when the tag then holds the preset: a
// damaged file keeps nothing, so the tag stays out of the menus.
TEST_F(TagsListModelTest, TaggingAHiddenTagWhoseFileDoesNotReadLeavesItHidden)
{
    Tags().ReloadTags();
    const TagListEntry purple{"Purple", "Purple", "A751FF"};
    boost::filesystem::create_directories(TagFilePath("Purple").parent_path());
    std::ofstream(TagFilePath("Purple").string(), std::ios::binary | std::ios::trunc) << "{damaged";
    PresetLogCapture log;
    Tags().AddPresetsToTag({FileOf("Voltage Garden", "Amber Bass", true).generic_string()}, purple);
    EXPECT_TRUE(log.Contains("The presets of tag Purple were not changed")) << log.All();
    EXPECT_EQ("{damaged", TagFileText("Purple"));
    Tags().ReloadTags();
    EXPECT_EQ((std::vector<std::string>{"Red", "Orange", "Yellow"}), Labels());
    EXPECT_EQ(0, Count("SELECT COUNT(*) FROM Tags_V2 WHERE name = 'Purple' AND show_in_menu = 1"));
}

} // namespace

// The browser's tags in the shipped editor on a 1280x800 screen: its TAGS
// button shows them over the filter lists, a click on a tag lists the
// presets by that tag, the liked row chooses the liked presets, and EDIT
// shows every tag with its switch.

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PresetBrowser/TagsListModel.h"
#include "PresetBrowser/Views/TagsListComponent.h"
#include "widgets/buttons/Button.h"
#include "jucequenmarlib/tests/GraphicsMedia/GraphicsTestSupport.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::TagsListComponent;

constexpr const char* kToggle = "Browser Tags Button";
constexpr const char* kPanel = "Tags Panel";
constexpr const char* kEdit = "Tags Edit Button";
constexpr const char* kTagged = "Amber Keys";
constexpr const char* kUntagged = "Blue Drone";
/// Light pixels a row's name draws at the least (its few letters at the opening size).
constexpr int kNamePixels = 20;
/// Pixels beyond a tag's dot that still belong to its ring, and the contrast its edge needs.
constexpr int kDotClearance = 3;
constexpr float kDotContrast = 3.0f;

class ShippedTagsTest : public ShippedEditorTest
{
protected:
    JuceQuenmarLib::PresetBrowserController& Browser()
    {
        return mController->GetPresetManager()->RequirePresetBrowserController();
    }
    /// The rows' display names, in order.
    std::vector<std::string> Rows(TagsListComponent& list)
    {
        std::vector<std::string> names;
        RunOnMessageThread(
            [&]
            {
                for (std::size_t i = 0; i < list.GetItemCount(); ++i)
                    names.push_back(list.GetItem(i)->GetText());
            });
        return names;
    }
    /// The names the browser's result list shows.
    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>("PRL Body");
        if (results == nullptr)
            return names;
        RunOnMessageThread(
            [&]
            {
                for (const auto& row : results->GetRows())
                    names.push_back(row.mName);
            });
        return names;
    }
    std::string CurrentTag()
    {
        std::string tag;
        RunOnMessageThread([&] { tag = Browser().GetTagsModel().GetCurrentTagName(); });
        return tag;
    }
    /// Puts the preset file into the first tag after the liked row, and gives that tag.
    JuceQuenmarLib::TagListEntry TagWithTheFirstTag(const std::filesystem::path& preset)
    {
        JuceQuenmarLib::TagListEntry tag;
        RunOnMessageThread(
            [&]
            {
                tag = Browser().GetTagsModel().GetTags().at(1);
                Browser().GetTagsModel().AddPresetsToTag({preset.generic_string()}, tag);
            });
        return tag;
    }
};

TEST_F(ShippedTagsTest, TheTagsFilterTheBrowserAndEditShowsEveryTag)
{
    const std::filesystem::path tagged = WritePreset(kTagged, "Stage", false, "Me");
    const std::filesystem::path untagged = WritePreset(kUntagged, "Stage", false, "Me");
    Click("ToolbarPreset Browser");
    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); })) << "the browser's TAGS shows the tags";
    auto* list = Find<TagsListComponent>("Tags List");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> shownInMenus;
    RunOnMessageThread(
        [&]
        {
            for (const JuceQuenmarLib::TagListEntry& tag : Browser().GetTagsModel().GetTags())
                shownInMenus.push_back(tag.mDisplayName);
        });
    ASSERT_FALSE(shownInMenus.empty());
    ASSERT_EQ(Rows(*list), shownInMenus) << "one row per tag shown in menus";
    ExpectInsideEditor(ScreenBounds("Tags List"), "the tags");
    Picture("tags-list.png");

    // A tag: the browser lists its presets alone, and its row is the current one.
    std::string tagName;
    RunOnMessageThread(
        [&]
        {
            const JuceQuenmarLib::TagListEntry tag = Browser().GetTagsModel().GetTags().at(1);
            tagName = tag.mName;
            Browser().GetTagsModel().AddPresetsToTag({tagged.generic_string()}, tag);
        });
    Click(*list->GetItem(1));
    EXPECT_TRUE(WaitFor([&] { return Browser().GetBrowserMode() == TagsListComponent::kTagBrowseMode; }));
    EXPECT_EQ(CurrentTag(), tagName);
    EXPECT_TRUE(WaitFor([&] { return Listed() == std::vector<std::string>{kTagged}; }))
        << Listed().size() << " listed";
    const juce::Image chosen = Picture("tags-chosen.png");
    juce::Rectangle<int> chosenRow;
    RunOnMessageThread([&] { chosenRow = list->GetItem(1)->getScreenBounds(); });
    EXPECT_GT(Count(chosen, chosenRow,
                    [](juce::Colour c) { return c.getBrightness() > 0.9f && c.getSaturation() < 0.2f; }),
              kNamePixels)
        << "the current tag's row still shows its name";
    // The chosen tag's dot on the row's highlight: its edge stands out of the highlight around it.
    juce::Point<int> dotCentre;
    int dotRadius = 0;
    RunOnMessageThread(
        [&]
        {
            auto* row = dynamic_cast<JuceQuenmarLib::TagDetailComponent*>(list->GetItem(1));
            ASSERT_NE(row, nullptr);
            const int size = row->getHeight() / 3;
            dotRadius = size / 2;
            dotCentre = row->localPointToGlobal(juce::Point<int>(row->mDotX + dotRadius, size + dotRadius));
        });
    const juce::Colour highlight = chosen.getPixelAt(dotCentre.x - dotRadius - kDotClearance, dotCentre.y);
    float dotEdge = 1.0f;
    for (int dx = 0; dx <= dotRadius + kDotClearance; ++dx)
        dotEdge = std::max(dotEdge, JuceQuenmarLib::Testing::ContrastRatio(
                                        chosen.getPixelAt(dotCentre.x + dx, dotCentre.y), highlight));
    EXPECT_GE(dotEdge, kDotContrast) << "the current tag's dot against its row's highlight";
    // Another tag while the browser lists by tag: its presets (none) replace the first's.
    Click(*list->GetItem(0));
    EXPECT_TRUE(WaitFor([&] { return Listed().empty(); })) << Listed().size() << " listed";

    // The liked row above the tags.
    Click("Liked Sounds Button");
    EXPECT_TRUE(WaitFor([&] { return CurrentTag() == JuceQuenmarLib::kLikedTagName; })) << CurrentTag();

    // EDIT: every tag, each with its switch; the button says how to leave.
    Click(kEdit);
    auto* edit = Find<JuceQuenmarLib::Button>(kEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(WaitFor([&] { return edit->GetText() == "Done"; }));
    EXPECT_TRUE(WaitFor([&] { return list->GetItemCount() > shownInMenus.size(); }))
        << "edit mode lists the tags menus hide too";
    ExpectInsideEditor(ScreenBounds("Tags List"), "every tag");
    Picture("tags-edit.png");
    Click(kEdit);
    EXPECT_TRUE(WaitFor([&] { return edit->GetText() == "Edit"; }));
    std::filesystem::remove(tagged);
    std::filesystem::remove(untagged);
}

/// A way a user leaves the filter of a chosen tag (or of the liked row).
enum class Leave
{
    kCloseTags,
    kCloseTagsAfterLiked,
    kHideTheChosenTag
};

TEST_F(ShippedTagsTest, EveryWayOutOfAChosenTagListsEveryPresetAgain)
{
    const std::filesystem::path tagged = WritePreset(kTagged, "Stage", false, "Me");
    const std::filesystem::path untagged = WritePreset(kUntagged, "Stage", false, "Me");
    const std::pair<const char*, Leave> ways[] = {
        {"closing TAGS", Leave::kCloseTags},
        {"closing TAGS after the liked row", Leave::kCloseTagsAfterLiked},
        {"hiding the chosen tag from menus", Leave::kHideTheChosenTag},
    };
    const auto listsBoth = [&]
    {
        const std::vector<std::string> listed = Listed();
        return std::count(listed.begin(), listed.end(), kTagged) == 1 &&
               std::count(listed.begin(), listed.end(), kUntagged) == 1;
    };
    for (const auto& each : ways)
    {
        SCOPED_TRACE(each.first);
        const Leave way = each.second;
        if (!Showing(kPanel))
        {
            if (!Showing("Smart_preset_browser"))
                Click("ToolbarPreset Browser");
            Click(kToggle);
        }
        ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); }));
        auto* list = Find<TagsListComponent>("Tags List");
        ASSERT_NE(list, nullptr);
        const JuceQuenmarLib::TagListEntry tag = TagWithTheFirstTag(tagged);
        Click(*list->GetItem(1));
        ASSERT_TRUE(WaitFor([&] { return Listed() == std::vector<std::string>{kTagged}; }))
            << "the tag filters the list: " << Listed().size() << " listed";
        if (way == Leave::kCloseTagsAfterLiked)
        {
            Click("Liked Sounds Button");
            EXPECT_TRUE(WaitFor([&] { return Browser().GetBrowserMode() == 1; }))
                << "the liked row lists the liked presets";
            EXPECT_TRUE(WaitFor(
                [&]
                {
                    const std::vector<std::string> listed = Listed();
                    return std::count(listed.begin(), listed.end(), kUntagged) == 0;
                }))
                << "a preset nobody liked is not listed";
        }
        switch (way)
        {
        case Leave::kCloseTags:
        case Leave::kCloseTagsAfterLiked:
            Click(kToggle);
            break;
        case Leave::kHideTheChosenTag:
        {
            // EDIT lists every tag with its switch; a click on the chosen tag's row hides it
            // from menus, and DONE leaves the list without it.
            const std::size_t inMenus = list->GetItemCount();
            Click(kEdit);
            JuceQuenmarLib::TagDetailComponent* row = nullptr;
            ASSERT_TRUE(WaitFor(
                [&]
                {
                    row = nullptr;
                    for (std::size_t i = 0; list->GetItemCount() > inMenus && i < list->GetItemCount(); ++i)
                        if (auto* each = dynamic_cast<JuceQuenmarLib::TagDetailComponent*>(list->GetItem(i));
                            each != nullptr && each->mTag.mName == tag.mName && each->mShowSwitch)
                            row = each;
                    return row != nullptr;
                }));
            Click(*row);
            Click(kEdit);
            break;
        }
        }
        EXPECT_TRUE(WaitFor([&] { return Browser().GetBrowserMode() == 0; })) << Browser().GetBrowserMode();
        EXPECT_TRUE(WaitFor([&] { return CurrentTag().empty(); })) << CurrentTag();
        EXPECT_TRUE(WaitFor(listsBoth)) << "every preset is listed again: " << Listed().size() << " listed";
        EXPECT_TRUE(WaitFor(
            [&]
            {
                auto* liked = Find<JuceQuenmarLib::Button>("Liked Sounds Button");
                bool chosen = liked == nullptr || liked->GetToggleState();
                for (std::size_t i = 0; i < list->GetItemCount(); ++i)
                    chosen = chosen || list->GetItem(i)->GetToggleState();
                return !chosen;
            }))
            << "no row shows a filter still chosen";
        if (way == Leave::kHideTheChosenTag)
            RunOnMessageThread([&] { Browser().GetTagsModel().SetTagShownInMenu(tag.mName, true); });
        RunOnMessageThread(
            [&] { Browser().GetTagsModel().RemovePresetsFromTag({tagged.generic_string()}, tag); });
    }
    Picture("tags-left.png");
    std::filesystem::remove(tagged);
    std::filesystem::remove(untagged);
}

// A tag (or the liked row) chosen, then the GUI built again as a skin or zoom
// change does: the list still shows only what the choice filters, so TAGS
// comes back lit with its panel open and the choice marked in it.
TEST_F(ShippedTagsTest, AChosenTagComesBackShownWhenTheGuiIsBuiltAgain)
{
    const std::filesystem::path tagged = WritePreset(kTagged, "Stage", false, "Me");
    const std::filesystem::path untagged = WritePreset(kUntagged, "Stage", false, "Me");
    const bool likedChoices[] = {false, true};
    for (const bool liked : likedChoices)
    {
        SCOPED_TRACE(liked ? "the liked row" : "a tag");
        if (!Showing("Smart_preset_browser"))
            Click("ToolbarPreset Browser");
        if (!Showing(kPanel))
            Click(kToggle);
        ASSERT_TRUE(WaitFor([&] { return Showing(kPanel) && Lit(kToggle); }));
        auto* list = Find<TagsListComponent>("Tags List");
        ASSERT_NE(list, nullptr);
        const JuceQuenmarLib::TagListEntry tag = TagWithTheFirstTag(tagged);
        if (liked)
            Click("Liked Sounds Button");
        else
            Click(*list->GetItem(1));
        const std::string chosen = liked ? JuceQuenmarLib::kLikedTagName : tag.mName;
        ASSERT_TRUE(WaitFor([&] { return CurrentTag() == chosen; })) << CurrentTag();
        const std::vector<std::string> filtered = Listed();
        if (!liked)
            ASSERT_EQ(filtered, std::vector<std::string>{kTagged}) << "the tag filters the list";

        ASSERT_NO_FATAL_FAILURE(Rebuild());
        if (!Showing("Smart_preset_browser"))
            Click("ToolbarPreset Browser");
        EXPECT_EQ(CurrentTag(), chosen) << "the choice outlives the build";
        EXPECT_TRUE(WaitFor([&] { return Showing(kPanel) && Lit(kToggle); }))
            << "TAGS lit with its panel open: shown " << Showing(kPanel) << ", lit " << Lit(kToggle);
        EXPECT_TRUE(WaitFor([&] { return Listed() == filtered; }))
            << "the list still shows the choice's presets: " << Listed().size() << " listed";
        list = Find<TagsListComponent>("Tags List");
        ASSERT_NE(list, nullptr);
        auto* likedRow = Find<JuceQuenmarLib::Button>("Liked Sounds Button");
        ASSERT_NE(likedRow, nullptr);
        bool marked = false;
        RunOnMessageThread(
            [&]
            {
                marked = liked ? likedRow->GetToggleState()
                               : list->GetItemCount() > 1 && list->GetItem(1)->GetToggleState();
            });
        EXPECT_TRUE(marked) << "the panel marks the choice";
        Picture(liked ? "tags-liked-rebuilt.png" : "tags-chosen-rebuilt.png");
        Click(kToggle);
        EXPECT_TRUE(WaitFor([&] { return CurrentTag().empty() && !Lit(kToggle); }))
            << "closing TAGS leaves the choice";
        RunOnMessageThread(
            [&] { Browser().GetTagsModel().RemovePresetsFromTag({tagged.generic_string()}, tag); });
    }
    std::filesystem::remove(tagged);
    std::filesystem::remove(untagged);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing

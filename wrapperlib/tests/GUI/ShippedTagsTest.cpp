// The browser's tags in the shipped editor on a 1280x800 screen: its TAGS
// button shows them over the filter lists, a click on a tag lists the
// presets by that tag, the liked row chooses the liked presets, and EDIT
// shows every tag with its switch.

#include <string>
#include <vector>

#include "PresetBrowser/TagsModel.h"
#include "PresetBrowser/Views/TagsListComponent.h"
#include "widgets/buttons/Button.h"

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
    std::string CurrentTag()
    {
        std::string tag;
        RunOnMessageThread([&] { tag = Browser().GetTagsModel().GetCurrentTagName(); });
        return tag;
    }
};

TEST_F(ShippedTagsTest, TheTagsFilterTheBrowserAndEditShowsEveryTag)
{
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

    // A tag: the browser lists by it, and its row is the current one.
    Click(*list->GetItem(1));
    EXPECT_TRUE(WaitFor([&] { return Browser().GetBrowserMode() == TagsListComponent::kTagBrowseMode; }));
    std::string tagName;
    RunOnMessageThread([&] { tagName = Browser().GetTagsModel().GetTags().at(1).mName; });
    EXPECT_EQ(CurrentTag(), tagName);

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
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing

// The column titles over the shipped browser's preset list, on a 1280x800
// screen: a click on a title sorts the list by that column, a second click
// turns the order round, the arrow of the sorted column shows which way it
// goes, and the third column's chooser switches it between designer and bank.

#include <algorithm>
#include <string>
#include <vector>

#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/PresetBrowserResultListHeader.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kResults = "PRL Body";
constexpr const char* kHeader = "PRL Header";
constexpr const char* kNamePrefix = "Header ";
/// A title that can be read is drawn with at least this many pixels of its colour; an arrow with these.
constexpr int kLegibleTitlePixels = 12;
constexpr int kArrowPixels = 6;

/// Three presets whose names, types, banks and designers each sort them in another order.
struct SortedPreset
{
    const char* mName;
    const char* mType;
    const char* mBank;
    const char* mDesigner;
};
constexpr SortedPreset kPresets[] = {
    {"Header Alpha", "Pad", "Voltage Garden", "Mo"},
    {"Header Bravo", "Bass", "Effects And Noise", "Zed"},
    {"Header Charlie", "Keys", "Brass And Strings", "Amy"},
};

std::string Title(int column)
{
    return std::string(kHeader) + " Header Component " + std::to_string(column);
}

std::string SortButton(int column)
{
    return std::string(kHeader) + " Sort Button " + std::to_string(column);
}

class ShippedResultHeaderTest : public ShippedEditorTest
{
protected:
    void SetUp() override
    {
        ShippedEditorTest::SetUp();
        for (const SortedPreset& preset : kPresets)
            WritePreset(preset.mName, preset.mBank, true, preset.mDesigner, preset.mType);
        Click(kBrowseButton);
        ASSERT_TRUE(WaitFor([&] { return Showing(kResults); })) << "the toolbar opens the browser";
        mList = Find<JuceQuenmarLib::PresetBrowserResultList>(kResults);
        mTitles = Find<JuceQuenmarLib::PresetBrowserResultListHeader>(kHeader);
        ASSERT_NE(mList, nullptr);
        ASSERT_NE(mTitles, nullptr);
    }

    /// The three presets in the order the list shows them: "name/third column" (with "/type" when asked).
    std::vector<std::string> Order(bool withType = false)
    {
        std::vector<std::string> order;
        RunOnMessageThread(
            [&]
            {
                for (const JuceQuenmarLib::SBrowserRow& row : mList->GetRows())
                    if (row.mName.rfind(kNamePrefix, 0) == 0)
                        order.push_back(row.mName.substr(std::string(kNamePrefix).size()) + "/" + row.mThird +
                                        (withType ? "/" + row.mType : ""));
            });
        return order;
    }

    testing::AssertionResult ShowsInOrder(const std::vector<std::string>& expected)
    {
        if (WaitFor([&] { return Order() == expected; }))
            return testing::AssertionSuccess();
        std::string shown;
        for (const std::string& row : Order(true))
            shown += " " + row;
        return testing::AssertionFailure() << "the list shows" << shown;
    }

    std::string TextOf(const std::string& name)
    {
        std::string text;
        RunOnMessageThread([&] { text = Find(name)->GetText(); });
        return text;
    }

    std::string Arrow(int column) { return TextOf(SortButton(column)); }

    JuceQuenmarLib::PresetBrowserResultList* mList = nullptr;
    JuceQuenmarLib::PresetBrowserResultListHeader* mTitles = nullptr;
};

const std::string kUp =
    juce::String::charToString(JuceQuenmarLib::ResultListHeader::kAscendingGlyph).toStdString();
const std::string kDown =
    juce::String::charToString(JuceQuenmarLib::ResultListHeader::kDescendingGlyph).toStdString();

TEST_F(ShippedResultHeaderTest, TheTitlesSortTheListAndTheThirdColumnChoosesWhatItShows)
{
    ASSERT_TRUE(ShowsInOrder({"Alpha/Mo", "Bravo/Zed", "Charlie/Amy"})) << "by name at first";
    // The header gives the titles their texts as it draws.
    EXPECT_TRUE(WaitFor([&] { return TextOf(Title(1)) == "NAME"; })) << TextOf(Title(1));
    EXPECT_EQ(TextOf(Title(2)), "TYPE");
    EXPECT_EQ(TextOf(Title(3)), "DESIGNER");
    EXPECT_TRUE(Showing(SortButton(1)));
    EXPECT_FALSE(Showing(SortButton(2))) << "only the sorted column shows its arrow";

    // The type's title: the list by type, its arrow up; again: the other way round.
    Click(Title(2));
    EXPECT_TRUE(ShowsInOrder({"Bravo/Zed", "Charlie/Amy", "Alpha/Mo"})) << "by type";
    EXPECT_TRUE(Showing(SortButton(2)));
    EXPECT_FALSE(Showing(SortButton(1)));
    EXPECT_EQ(Arrow(2), kUp);
    Click(Title(2));
    EXPECT_TRUE(ShowsInOrder({"Alpha/Mo", "Charlie/Amy", "Bravo/Zed"})) << "by type, the other way";
    EXPECT_EQ(Arrow(2), kDown);
    // The arrow itself turns the order round too.
    Click(SortButton(2));
    EXPECT_TRUE(ShowsInOrder({"Bravo/Zed", "Charlie/Amy", "Alpha/Mo"}));
    EXPECT_EQ(Arrow(2), kUp);

    // The designer's title, then the chooser beside it: the banks, in their order.
    Click(Title(3));
    EXPECT_TRUE(ShowsInOrder({"Charlie/Amy", "Alpha/Mo", "Bravo/Zed"})) << "by designer";
    Click(std::string(kHeader) + " Sel Button 3");
    juce::Component* menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; }))
        << "the chooser opens its menu";
    RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, 2); });
    EXPECT_TRUE(
        ShowsInOrder({"Charlie/Brass And Strings", "Bravo/Effects And Noise", "Alpha/Voltage Garden"}))
        << "the third column shows the banks, sorted";
    EXPECT_TRUE(WaitFor([&] { return TextOf(Title(3)) == "BANK"; })) << TextOf(Title(3));
    EXPECT_EQ(mTitles->GetThirdColumnKind(), 1);

    // Back to the names.
    Click(Title(1));
    EXPECT_TRUE(
        ShowsInOrder({"Alpha/Voltage Garden", "Bravo/Effects And Noise", "Charlie/Brass And Strings"}));
    EXPECT_FALSE(Showing(SortButton(3)));

    // The titles are drawn where they can be read: the sorted one brighter than the others.
    const juce::Image picture = Picture("browser-header-sorted.png");
    const auto bright = [](juce::Colour c) { return c.getBrightness() > 0.8f; };
    const auto grey = [](juce::Colour c) { return c.getBrightness() > 0.4f && c.getBrightness() < 0.6f; };
    EXPECT_GT(Count(picture, ScreenBounds(Title(1)), bright), kLegibleTitlePixels) << "NAME, sorted";
    EXPECT_GT(Count(picture, ScreenBounds(Title(2)), grey), kLegibleTitlePixels) << "TYPE";
    EXPECT_LT(Count(picture, ScreenBounds(Title(2)), bright), kLegibleTitlePixels) << "TYPE is not sorted";
    EXPECT_GT(Count(picture, ScreenBounds(SortButton(1)), bright), kArrowPixels) << "the arrow is drawn";
}

// The order belongs to the browser, which outlives its views: a GUI built again, as a skin
// chosen from the toolbar builds it, shows the order the list keeps, and goes on from there.
TEST_F(ShippedResultHeaderTest, AGuiBuiltAgainShowsTheOrderTheListKeeps)
{
    ASSERT_TRUE(ShowsInOrder({"Alpha/Mo", "Bravo/Zed", "Charlie/Amy"}));
    Click(Title(2));
    ASSERT_TRUE(ShowsInOrder({"Bravo/Zed", "Charlie/Amy", "Alpha/Mo"}));
    Click(Title(2));
    ASSERT_TRUE(ShowsInOrder({"Alpha/Mo", "Charlie/Amy", "Bravo/Zed"})) << "by type, the other way";

    ASSERT_NO_FATAL_FAILURE(Rebuild());
    if (!Showing(kResults))
        Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kResults); }));
    mList = Find<JuceQuenmarLib::PresetBrowserResultList>(kResults);
    ASSERT_NE(mList, nullptr);
    EXPECT_TRUE(ShowsInOrder({"Alpha/Mo", "Charlie/Amy", "Bravo/Zed"})) << "the list keeps its order";
    EXPECT_TRUE(Showing(SortButton(2))) << "the sorted column shows its arrow";
    EXPECT_FALSE(Showing(SortButton(1)));
    EXPECT_EQ(Arrow(2), kDown);
    Click(Title(2));
    EXPECT_TRUE(ShowsInOrder({"Bravo/Zed", "Charlie/Amy", "Alpha/Mo"})) << "a click turns that order round";
    EXPECT_EQ(Arrow(2), kUp);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
